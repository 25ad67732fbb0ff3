/*
 * Drives the policy editor as a user would. llenaPolitica starts a new policy and writes each tier
 * into the grid of its tab. creaPolitica builds its own list and editor, fills them and saves. The
 * two SQL helpers count or delete rows, each in a transaction they commit themselves.
 */
#include "politica_prueba.h"

#include "catalogs/edicion_politica.h"
#include "catalogs/lista_politicas.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/sesion.h"

void llenaPolitica(EdicionPolitica& edicion, const PoliticaPrueba& politica)
{
    edicion.Nuevo();
    edicion.Nombre = politica.nombre;
    edicion.Activa = politica.activa;
    edicion.Vigencia = politica.vigencia;
    edicion.VigenciaIni = politica.inicio;
    edicion.VigenciaFin = politica.fin;
    // Tabs already written. A tab's first tier goes into row 0, the blank row the editor starts
    // with. Each later tier of the same tab goes into the row agregaEnBlanco returns.
    QList<Pestana> usadas;
    for (const NivelPrueba& n : politica.niveles) {
        NivelesPolitica& niveles = edicion.niveles(n.pestana);
        const int fila = usadas.contains(n.pestana) ? niveles.agregaEnBlanco() : 0;
        usadas << n.pestana;
        // An objetivo of 0 gives an empty name, and 7 gives "OBJETIVO 7". On the article tab the
        // tier also gets the code "C7", or an empty code for 0.
        const QString nombre = n.objetivo ? QStringLiteral("OBJETIVO %1").arg(n.objetivo) : QString();
        if (n.pestana == Pestana::Articulos)
            niveles.asignaArticulo(fila, n.objetivo, n.objetivo ? QStringLiteral("C%1").arg(n.objetivo) : QString(), nombre);
        else
            niveles.asignaObjetivo(fila, n.objetivo, nombre);
        niveles.asignaPrecio(fila, n.lista, QStringLiteral("LISTA %1").arg(n.lista));
        niveles.asignaCantidad(fila, n.cantidad);
    }
}

int creaPolitica(Sesion& sesion, const PoliticaPrueba& politica)
{
    ListaPoliticas lista(sesion);
    EdicionPolitica edicion(sesion, lista, 15);
    llenaPolitica(edicion, politica);
    FocoPolitica foco;
    // Guarda takes a focus out-parameter for a refused save. A refusal returns 0 instead of an id.
    return edicion.Guarda(&foco) ? edicion.id() : 0;
}

int cuentaFilas(Sesion& sesion, const QString& tabla)
{
    db::Transaction tr(sesion.fbDatabase);
    db::Query q(sesion.fbDatabase, tr);
    // The count comes back as a single scalar and is read as an int.
    const int n = q.scalar(QStringLiteral("select count(*) from ") + tabla).toInt();
    tr.commit();
    return n;
}

void borraPoliticas(Sesion& sesion)
{
    db::Transaction tr(sesion.fbDatabase);
    db::Query q(sesion.fbDatabase, tr);
    // Only the policy table is cleared here.
    q.exec(QStringLiteral("delete from zrt_precio_cas"));
    tr.commit();
}
