/*
 * Keeps one price policy and its three tier grids in step with the policy list. Abre loads the
 * list's current row and reads each tab's tiers with one query per tab; Nuevo and PreparaNueva
 * start a blank policy in edit mode; Arriba and Abajo move the list and reopen. Saving drops blank
 * rows, validates, checks the name and duplicate tiers, writes with EscribePolitica and confirms
 * the update scope only after the write returns. The list is refreshed after each save or delete
 * attempt, and after a successful save it is positioned on the saved id.
 */
#include "catalogs/edicion_politica.h"

#include "catalogs/escritura_politica.h"
#include "catalogs/lista_politicas.h"
#include "catalogs/validacion_politica.h"
#include "comun/mensaje.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/sesion.h"

#include <cmath>
#include <exception>

namespace {

// The tiers of one tab; the articles tab also brings the article's main key.
QString consultaNiveles(Pestana pestana)
{
    // Every query returns the same six leading columns in the order leeNiveles reads them: tier
    // id, name, price name, quantity, tipo_precio_id, precio_id. The tipo column picks the tab's
    // rows: 'ZG' groups, 'L' lines, 'A' articles.
    switch (pestana) {
    case Pestana::Grupos:
        return QStringLiteral("SELECT p.ZRT_PRECIO_CAS_DET_id,g.nombre,e.nombre,p.cantidad,p.tipo_precio_id,p.precio_id\n"
                              "FROM ZRT_PRECIO_CAS_DET p\n"
                              "  JOIN grupos_lineas g on p.tipo_precio_id=g.grupo_linea_id\n"
                              "  JOIN precios_empresa e on p.precio_id=e.precio_empresa_id\n"
                              "WHERE p.ZRT_PRECIO_CAS_id=:id AND p.tipo='ZG'\n"
                              "ORDER BY p.ZRT_PRECIO_CAS_DET_id");
    case Pestana::Lineas:
        return QStringLiteral("SELECT p.ZRT_PRECIO_CAS_DET_id,l.nombre,e.nombre,p.cantidad,p.tipo_precio_id,p.precio_id\n"
                              "FROM ZRT_PRECIO_CAS_DET p\n"
                              "  JOIN lineas_articulos l on p.tipo_precio_id=l.linea_articulo_id\n"
                              "  JOIN precios_empresa e on p.precio_id=e.precio_empresa_id\n"
                              "WHERE p.ZRT_PRECIO_CAS_id=:id AND p.tipo='L'\n"
                              "ORDER BY p.ZRT_PRECIO_CAS_DET_id");
    case Pestana::Articulos:
        break;
    }
    // The articles query adds a seventh column: one key of the article, ordered by es_ppal
    // descending so a main-role key comes first when there is one. An article with no key gives
    // null there.
    return QStringLiteral("SELECT p.ZRT_PRECIO_CAS_DET_id,a.nombre,e.nombre,p.cantidad,p.tipo_precio_id,p.precio_id,\n"
                          "  (SELECT FIRST 1 c.clave_articulo\n"
                          "     FROM claves_articulos c\n"
                          "     JOIN roles_claves_articulos r on r.rol_clave_art_id = c.rol_clave_art_id\n"
                          "    WHERE c.articulo_id = a.articulo_id\n"
                          "    ORDER BY r.es_ppal desc) as clave\n"
                          "FROM ZRT_PRECIO_CAS_DET p\n"
                          "  JOIN articulos a on p.tipo_precio_id=a.articulo_id\n"
                          "  JOIN precios_empresa e on p.precio_id=e.precio_empresa_id\n"
                          "WHERE p.ZRT_PRECIO_CAS_id=:id AND p.tipo='A'\n"
                          "ORDER BY p.ZRT_PRECIO_CAS_DET_id");
}

} // namespace

EdicionPolitica::EdicionPolitica(Sesion& sesion, ListaPoliticas& lista, quint32 acceso)
    : m_sesion(sesion)
    , m_lista(lista)
    , m_acceso(acceso)
    , m_catalogos(sesion)
{
}

NivelesPolitica& EdicionPolitica::niveles(Pestana pestana)
{
    // Grupos and Lineas have their own grids; every other value falls through to the articles
    // grid, so a reference is always returned.
    switch (pestana) {
    case Pestana::Grupos:
        return mGrupos;
    case Pestana::Lineas:
        return mLineas;
    case Pestana::Articulos:
        break;
    }
    return mArticulos;
}

const NivelesPolitica& EdicionPolitica::niveles(Pestana pestana) const
{
    // The const overload reuses the non-const one; the cast only selects a grid and nothing is
    // modified.
    return const_cast<EdicionPolitica*>(this)->niveles(pestana);
}

void EdicionPolitica::reiniciaEncabezado()
{
    // Dates reset to today and tomorrow on each opening; Abre overwrites them only for a policy
    // with a validity period, so one without it shows today to tomorrow.
    VigenciaIni = QDate::currentDate();
    VigenciaFin = VigenciaIni.addDays(1);
    // The catalogs are read once per editor, on the first Nuevo or Abre.
    if (!m_catalogosLeidos) {
        m_catalogos.Carga();
        m_catalogosLeidos = true;
    }
}

void EdicionPolitica::Nuevo()
{
    reiniciaEncabezado();
    m_id = 0;
    Nombre.clear();
    Activa = false;
    // Each grid gets one blank row to type into; guardaEnTransaccion drops rows left blank before
    // validating.
    for (Pestana p : kPestanas) {
        niveles(p).vacia();
        niveles(p).agregaEnBlanco();
    }
    m_editando = true;
}

void EdicionPolitica::PreparaNueva()
{
    // Nuevo sets Activa to false, so both flags are kept across it; after saving an active policy
    // with "Guardar y nuevo", the next one starts active too.
    const bool activa = Activa;
    const bool vigencia = Vigencia;
    Nuevo();
    Activa = activa;
    Vigencia = vigencia;
}

void EdicionPolitica::Abre()
{
    reiniciaEncabezado();
    const ListaPoliticas::Politica p = m_lista.actual();
    m_id = p.id;
    Nombre = p.nombre.toUpper();
    Activa = p.activa;
    Vigencia = p.vigencia;
    if (p.vigencia) {
        VigenciaIni = p.inicio;
        VigenciaFin = p.fin;
    }
    for (Pestana pestana : kPestanas)
        leeNiveles(pestana);
    m_editando = false;
}

void EdicionPolitica::leeNiveles(Pestana pestana)
{
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(consultaNiveles(pestana));
    q.setParam(QStringLiteral("id"), m_id);
    q.execute();
    std::vector<NivelPolitica> filas;
    while (q.next()) {
        NivelPolitica n;
        n.NOMBRE = q.string(1).toUpper();
        n.PRECIO = q.string(2).toUpper();
        // A null quantity leaves CANTIDAD at its default; otherwise it is rounded to the nearest
        // integer, halves away from zero, e.g. 2.5 becomes 3.
        if (!q.isNull(3))
            n.CANTIDAD = int(std::lround(q.toDouble(3)));
        n.IDCBO = q.toInt(4);
        n.IDPREC = q.toInt(5);
        if (pestana == Pestana::Articulos)
            n.CLAVE = q.string(6);
        filas.push_back(n);
    }
    niveles(pestana).carga(std::move(filas));
}

bool EdicionPolitica::Arriba()
{
    // Refused while editing; when mueve returns false at the list's edge the current policy stays
    // loaded.
    if (!PuedeNavegar() || !m_lista.mueve(-1))
        return false;
    Abre();
    return true;
}

bool EdicionPolitica::Abajo()
{
    if (!PuedeNavegar() || !m_lista.mueve(1))
        return false;
    Abre();
    return true;
}

bool EdicionPolitica::AsignaClave(int fila, const QString& clave)
{
    // An empty key clears the row's article: id 0, empty key and name.
    if (clave.isEmpty()) {
        mArticulos.asignaArticulo(fila, 0, QString(), QString());
        return true;
    }
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(QStringLiteral("SELECT a.nombre, c.articulo_id\n"
                             "FROM articulos a\n"
                             "  JOIN claves_articulos c on a.articulo_id=c.articulo_id\n"
                             "WHERE c.clave_articulo=:clave"));
    q.setParam(QStringLiteral("clave"), clave);
    q.execute();
    // Only the first matching row is used.
    if (!q.next()) {
        Mensaje(QStringLiteral("El artículo no existe."), QStringLiteral("Artículo repetido"),
                mb::Ok | mb::IconInformation);
        return false;
    }
    mArticulos.asignaArticulo(fila, q.toInt(1), clave, q.string(0).toUpper());
    return true;
}

void EdicionPolitica::AsignaArticuloElegido(int fila)
{
    // Takes whatever record is current in mArtNom, so the pick list must be positioned before this
    // call.
    const TablaMemoria& articulos = m_catalogos.mArtNom();
    const int r = articulos.registroActual();
    mArticulos.asignaArticulo(fila, articulos.valorRegistro(r, CatalogosPolitica::ID).toInt(),
                              articulos.textoRegistro(r, CatalogosPolitica::CLAVE),
                              articulos.textoRegistro(r, CatalogosPolitica::NOMBRE));
}

bool EdicionPolitica::Guarda(FocoPolitica* foco)
{
    std::exception_ptr error;
    bool guardada = false;
    // Any exception is caught so the list refresh below always runs; it is rethrown afterwards, so
    // database errors still reach the caller.
    try {
        guardada = guardaEnTransaccion(foco);
    } catch (...) {
        error = std::current_exception();
    }
    m_lista.RefreshGrid();
    if (error)
        std::rethrow_exception(error);
    if (guardada)
        m_lista.irAPolitica(m_id);
    return guardada;
}

bool EdicionPolitica::guardaEnTransaccion(FocoPolitica* foco)
{
    // The scope is opened before the checks, so nombreExiste's query on the update transaction
    // runs inside it; the early returns leave it unconfirmed.
    Actualizacion guardado(m_sesion);
    for (Pestana p : kPestanas)
        niveles(p).quitaEnBlanco();
    if (!ValidaPolitica(m_sesion, *this, foco))
        return false;
    // Only a new policy's name is checked; the match is case-insensitive through upper on both
    // sides.
    if (esNueva() && nombreExiste()) {
        Mensaje(QStringLiteral("Ya existe una política con ese nombre."), kAvisoSistema, mb::Ok | mb::IconInformation);
        *foco = {FocoPolitica::Control::Nombre};
        return false;
    }
    for (Pestana p : kPestanas) {
        // duplicada gives the repeated row's index or a negative value; focus goes to that row's
        // name cell in that tab.
        const int repetida = niveles(p).duplicada();
        if (repetida >= 0) {
            Mensaje(QStringLiteral("El precio ya se encuentra asignado al artículo."), QStringLiteral("Precio repetido"),
                    mb::Ok | mb::IconInformation);
            *foco = {FocoPolitica::Control::Celda, p, repetida, ColumnaNivel::Nombre};
            return false;
        }
    }
    const int id = EscribePolitica(m_sesion, *this);
    guardado.Confirma();
    // m_id changes only after Confirma, so an exception from the write leaves a new policy still
    // new.
    m_id = id;
    return true;
}

bool EdicionPolitica::nombreExiste()
{
    db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
    q.prepare(QStringLiteral(" select *\n from zrt_precio_cas\n where  upper (nombre)  like upper( :nombre)"));
    q.setParam(QStringLiteral("nombre"), Nombre);
    q.execute();
    return q.next();
}

bool EdicionPolitica::Elimina()
{
    // The default button is No; any answer but Yes returns without touching the database or the
    // list.
    if (Mensaje(QStringLiteral("¿Desea eliminar el precio?"), QStringLiteral("Eliminar"),
                mb::YesNo | mb::IconQuestion | mb::DefButton2)
        != mb::IdYes)
        return false;
    bool eliminada = false;
    try {
        Actualizacion borrado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        q.exec(QStringLiteral("DELETE FROM zrt_precio_cas\nWHERE zrt_precio_cas_id = :id"), {{QStringLiteral("id"), m_id}});
        borrado.Confirma();
        eliminada = true;
    } catch (const db::Error& e) {
        Mensaje(QStringLiteral("Error: \n") + e.message(), kError, mb::Ok | mb::IconError);
    }
    m_lista.RefreshGrid();
    return eliminada;
}
