/*
 * Computes, for one field of a table, a sort key per record and the stable order of all records by
 * that key, and tells whether a record comes before a typed value for the binary search of
 * TablaMemoria::localizaCercano. The constructor picks a key class from the field type,
 * calculaClaves fills the null flags and the one key vector of that class, indexed by record
 * number, and menor compares two records through those vectors only. The keys hold the records as
 * they were at construction.
 */
#include "comun/orden_campo.h"

#include "comun/busqueda_palabras.h"
#include "comun/tabla_memoria.h"
#include "money/money.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

const QCollator& collatorEspanol()
{
    // Built once and shared by the sort keys and antesDe, so the order and the search agree.
    static const QCollator collator(QLocale(QLocale::Spanish, QLocale::Mexico));
    return collator;
}

bool esMoney(int tipo)
{
    return tipo == QMetaType::fromType<Money>().id();
}

bool esEntero(int tipo)
{
    return tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Bool;
}

bool esFecha(int tipo)
{
    return tipo == QMetaType::QDate || tipo == QMetaType::QDateTime;
}

Money comoMoney(const QVariant& v)
{
    // A non-Money value goes through a double before becoming Money.
    return esMoney(v.typeId()) ? v.value<Money>() : Money::fromDouble(v.toDouble());
}

double comoReal(const QVariant& v)
{
    return esMoney(v.typeId()) ? v.value<Money>().toDouble() : v.toDouble();
}

// Dates, date-times and times as one integer each, in their order.
qint64 instante(const QVariant& v, int tipo)
{
    // A time becomes milliseconds since midnight.
    if (tipo == QMetaType::QTime)
        return v.toTime().msecsSinceStartOfDay();
    // Dates compare by the start of their day, in line with antesDe, which compares against
    // fecha.startOfDay().
    return v.toDateTime().toMSecsSinceEpoch();
}

} // namespace

OrdenCampo::OrdenCampo(const TablaMemoria& tabla, int campo)
    : m_tabla(tabla)
    , m_campo(campo)
{
    const int tipo = tabla.campo(campo).tipo;
    // Money, Int, LongLong, Bool, dates and times all get integer keys; Double gets real keys;
    // every other type sorts as text.
    if (esMoney(tipo) || esEntero(tipo) || esFecha(tipo) || tipo == QMetaType::QTime)
        m_clase = Clase::Entero;
    else if (tipo == QMetaType::Double)
        m_clase = Clase::Real;
    else
        m_clase = Clase::Texto;
    calculaClaves();
    // Records numbered 0..n-1; stable_sort keeps insertion order among equal keys.
    m_registros.resize(size_t(tabla.numeroRegistros()));
    std::iota(m_registros.begin(), m_registros.end(), 0);
    std::stable_sort(m_registros.begin(), m_registros.end(), [this](int a, int b) { return menor(a, b); });
}

void OrdenCampo::calculaClaves()
{
    const int tipo = m_tabla.campo(m_campo).tipo;
    const int n = m_tabla.numeroRegistros();
    // Only the vector of m_clase gets pushed to, so it ends with exactly n keys, one per record
    // number.
    m_nulos.resize(size_t(n));
    for (int r = 0; r < n; ++r) {
        const QVariant& v = m_tabla.valorRegistro(r, m_campo);
        // Invalid dates and times count as null, so they sort first with the nulls.
        const bool nulo = v.isNull() || (esFecha(tipo) && !v.toDateTime().isValid())
            || (tipo == QMetaType::QTime && !v.toTime().isValid());
        m_nulos[size_t(r)] = nulo;
        switch (m_clase) {
        case Clase::Entero:
            m_enteros.push_back(nulo              ? 0
                                : esMoney(tipo)   ? comoMoney(v).raw()
                                : esEntero(tipo)  ? v.toLongLong()
                                                  : instante(v, tipo));
            break;
        case Clase::Real:
            m_reales.push_back(nulo ? 0.0 : comoReal(v));
            break;
        case Clase::Texto:
            // The key comes from the display text of the record.
            m_textos.push_back(collatorEspanol().sortKey(nulo ? QString() : m_tabla.textoRegistro(r, m_campo)));
            break;
        }
    }
}

bool OrdenCampo::menor(int a, int b) const
{
    const size_t i = size_t(a);
    const size_t j = size_t(b);
    // Nulls first: a null is below any value, and two nulls are equal (false both ways), which
    // keeps their insertion order. Example: a null, b not: menor(a,b) is true, menor(b,a) false.
    if (m_nulos[i] || m_nulos[j])
        return m_nulos[i] && !m_nulos[j];
    switch (m_clase) {
    case Clase::Entero:
        return m_enteros[i] < m_enteros[j];
    case Clase::Real:
        return m_reales[i] < m_reales[j];
    case Clase::Texto:
        return m_textos[i].compare(m_textos[j]) < 0;
    }
    return false;
}

bool OrdenCampo::antesDe(int registro, const QString& texto) const
{
    const int tipo = m_tabla.campo(m_campo).tipo;
    const QVariant& v = m_tabla.valorRegistro(registro, m_campo);
    const QString buscado = texto.trimmed();
    bool valido = true;
    bool antes = false;
    if (esMoney(tipo)) {
        Money m;
        valido = Money::parse(buscado, &m);
        // When parsing fails valido is false and the record is never before the text.
        antes = m_enteros[size_t(registro)] < m.raw();
    } else if (esEntero(tipo) || tipo == QMetaType::Double) {
        // Integers and doubles compare as doubles; "12" puts a record of 7 before it and one of 12
        // not.
        antes = comoReal(v) < buscado.toDouble(&valido);
    } else if (esFecha(tipo)) {
        const QDate fecha = QDate::fromString(buscado, QStringLiteral("d/M/yyyy"));
        valido = fecha.isValid();
        // Dates are typed as d/M/yyyy and compare with the start of that day.
        antes = m_enteros[size_t(registro)] < fecha.startOfDay().toMSecsSinceEpoch();
    } else if (tipo == QMetaType::QTime) {
        const QTime hora = QTime::fromString(buscado, QStringLiteral("H:mm"));
        valido = hora.isValid();
        antes = m_enteros[size_t(registro)] < hora.msecsSinceStartOfDay();
    } else {
        // Letters only, as the list's search sees them: the first level of the order.
        antes = collatorEspanol().compare(TextoBusqueda(m_tabla.textoRegistro(registro, m_campo)), TextoBusqueda(texto)) < 0;
    }
    // Nulls count as before any valid value, matching their place at the start, so the search
    // skips them; for text that is not a valid value every record gives false and the search lands
    // on row 0.
    return valido && (m_nulos[size_t(registro)] || antes);
}
