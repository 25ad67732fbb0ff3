/*
 * Keeps the in-memory table behind the policy list. The constructor defines its seven fields in
 * the order of the Campo enum and installs a row filter on the name. RefreshGrid reloads the table
 * from the database, and busca replaces the search words and refilters. actual, mueve and
 * irAPolitica read or move the table's current row.
 */
#include "catalogs/lista_politicas.h"

#include "comun/busqueda_palabras.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <QSignalBlocker>

namespace {

// Vigencia is the database's own text of the two dates, empty when either is null.
const QString kPoliticas = QStringLiteral(
    "SELECT ZRT_PRECIO_CAS_id,nombre,vigencia_ini || ' al ' || vigencia_fin, vigencia_ini, vigencia_fin, "
    "aplica_desc, vig\n"
    "FROM ZRT_PRECIO_CAS\n"
    "ORDER BY ZRT_PRECIO_CAS_id");

} // namespace

ListaPoliticas::ListaPoliticas(Sesion& sesion)
    : m_sesion(sesion)
{
    // The field order must match Campo, since values are added in this order and read back by
    // those enum values.
    m_precios.agregaCampo(QStringLiteral("Preccasc_id"), QMetaType::Int);
    m_precios.agregaCampo(QStringLiteral("Nombre"), QMetaType::QString);
    m_precios.agregaCampo(QStringLiteral("Vigencia"), QMetaType::QString);
    m_precios.agregaCampo(QStringLiteral("vigencia_ini"), QMetaType::QDate);
    m_precios.agregaCampo(QStringLiteral("vigencia_fin"), QMetaType::QDate);
    m_precios.agregaCampo(QStringLiteral("Aplica_desc"), QMetaType::Bool);
    m_precios.agregaCampo(QStringLiteral("vig"), QMetaType::Bool);
    m_precios.setFiltroRegistro([this](const TablaMemoria& t, int registro) {
        // Tests the stored name, already upper-cased on load, against the current search words.
        return PasaFiltroPalabras(TextoBusqueda(t.textoRegistro(registro, Nombre)), m_palabras);
    });
    m_precios.setFiltrado(true);
}

void ListaPoliticas::RefreshGrid()
{
    // Remembers the current policy and row before the reload; the id is 0 when there is no current
    // row.
    const int politica = hayActual() ? actual().id : 0;
    const int fila = m_precios.filaActual();
    db::Query q(m_sesion.fbDatabase, m_sesion.fbViewTrans);
    q.setTrimText(true);
    q.prepare(kPoliticas);
    q.execute();
    {
        // Signals are blocked while the table is emptied and refilled; refresca below then updates
        // the views once.
        const QSignalBlocker silencio(m_precios);
        m_precios.vacia();
        while (q.next()) {
            // The name is upper-cased to match the upper-cased search words. Each flag column
            // becomes true only for "S".
            m_precios.agregaRegistro({q.toInt(0), q.string(1).toUpper(), q.string(2), q.value(3), q.value(4),
                                      q.string(5) == QLatin1String("S"), q.string(6) == QLatin1String("S")});
        }
    }
    m_precios.refresca();
    // Returns to the same policy when it is still listed; otherwise the previous row position is
    // restored.
    if (!irAPolitica(politica))
        m_precios.irAFila(fila);
}

void ListaPoliticas::busca(const QString& texto)
{
    m_palabras = PalabrasBusqueda(texto);
    m_precios.refresca();
}

ListaPoliticas::Politica ListaPoliticas::actual() const
{
    // All six values come from the same current record.
    const int r = m_precios.registroActual();
    Politica p;
    p.id = m_precios.valorRegistro(r, Preccasc_id).toInt();
    p.nombre = m_precios.textoRegistro(r, Nombre);
    p.activa = m_precios.valorRegistro(r, Aplica_desc).toBool();
    p.vigencia = m_precios.valorRegistro(r, vig).toBool();
    p.inicio = m_precios.valorRegistro(r, vigencia_ini).toDate();
    p.fin = m_precios.valorRegistro(r, vigencia_fin).toDate();
    return p;
}

bool ListaPoliticas::mueve(int filas)
{
    const int antes = m_precios.filaActual();
    m_precios.mueve(filas);
    // Compares the row before and after the move, so a move the table does not carry out reports
    // false.
    return m_precios.filaActual() != antes;
}

bool ListaPoliticas::irAPolitica(int id)
{
    // A linear search by id; the first matching row becomes current.
    for (int fila = 0; fila < m_precios.filas(); ++fila) {
        if (m_precios.valor(fila, Preccasc_id).toInt() == id) {
            m_precios.irAFila(fila);
            return true;
        }
    }
    return false;
}
