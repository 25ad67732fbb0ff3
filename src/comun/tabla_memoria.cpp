/*
 * Holds fields and records and derives, on demand, the view: the rows ordered by one field and,
 * while filtered, reduced by the record filter. Record changes go through registrosCambiados,
 * which also drops the cached OrdenCampo; order and filter changes go through vistaObsoleta. The
 * next read calls construyeVista, which rebuilds the row-to-record and record-to-row maps. The
 * current position is kept as a record number, so it survives reorders and refilters.
 */
#include "comun/tabla_memoria.h"

#include "money/money.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

TablaMemoria::TablaMemoria(QObject* parent)
    : QObject(parent)
{
}

int TablaMemoria::agregaCampo(const QString& nombre, QMetaType::Type tipo)
{
    // Each existing record gets a null for the new field, so every record stays as long as
    // m_campos.
    m_campos.push_back({nombre, tipo});
    for (QVariantList& registro : m_registros)
        registro.append(QVariant());
    registrosCambiados();
    return numeroCampos() - 1;
}

int TablaMemoria::indiceCampo(const QString& nombre) const
{
    for (size_t i = 0; i < m_campos.size(); ++i) {
        if (m_campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

bool TablaMemoria::esNumerico(QMetaType::Type tipo)
{
    return tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Double
        || tipo == QMetaType::Type(QMetaType::fromType<Money>().id());
}

int TablaMemoria::agregaRegistro(const QVariantList& valores)
{
    // Extra values are cut and missing ones padded with nulls: with three fields, {a} becomes {a,
    // null, null} and {a, b, c, d} becomes {a, b, c}.
    QVariantList registro = valores.mid(0, numeroCampos());
    while (registro.size() < numeroCampos())
        registro.append(QVariant());
    m_registros.push_back(registro);
    registrosCambiados();
    return numeroRegistros() - 1;
}

void TablaMemoria::asigna(int registro, int campo, const QVariant& valor)
{
    m_registros.at(size_t(registro))[campo] = valor;
    // The new value may move the record in the order, so the keys are dropped too.
    registrosCambiados();
}

void TablaMemoria::eliminaRegistro(int registro)
{
    // The row is taken before the erase, while the view still matches the records.
    const int fila = filaActual();
    const bool eraActual = registro == m_registroActual;
    m_registros.erase(m_registros.begin() + registro);
    // Record numbers above the erased one shift down: current 5, erase 2, current becomes 4.
    if (m_registroActual > registro)
        --m_registroActual;
    else if (eraActual)
        m_registroActual = -1;
    registrosCambiados();
    if (eraActual)
        irAFila(fila); // the row that took its place
}

void TablaMemoria::vacia()
{
    m_registros.clear();
    m_registroActual = -1;
    registrosCambiados();
}

const QVariant& TablaMemoria::valorRegistro(int registro, int campo) const
{
    return m_registros.at(size_t(registro)).at(campo);
}

QString TablaMemoria::textoRegistro(int registro, int campo) const
{
    return textoValor(valorRegistro(registro, campo));
}

int TablaMemoria::filas() const
{
    // Every row read rebuilds a stale view first.
    construyeVista();
    return int(m_vista.size());
}

int TablaMemoria::registroDeFila(int fila) const
{
    construyeVista();
    return m_vista.at(size_t(fila));
}

int TablaMemoria::filaActual() const
{
    construyeVista();
    // After construyeVista the current record is either -1 or in the view, so this row is never -1
    // for a current record.
    return m_registroActual < 0 ? -1 : m_filaDe[size_t(m_registroActual)];
}

int TablaMemoria::registroActual() const
{
    construyeVista();
    return m_registroActual;
}

void TablaMemoria::irAFila(int fila)
{
    const int n = filas();
    // With 10 rows, 25 goes to row 9 and -3 to row 0; an empty view gives -1.
    const int destino = n == 0 ? -1 : std::clamp(fila, 0, n - 1);
    const int registro = destino < 0 ? -1 : m_vista[size_t(destino)];
    // No signal when the record does not change.
    if (registro == m_registroActual)
        return;
    m_registroActual = registro;
    Q_EMIT filaActualCambiada(destino);
}

QVariant TablaMemoria::valorActual(const QString& campo) const
{
    const int registro = registroActual();
    const int indice = indiceCampo(campo);
    return registro < 0 || indice < 0 ? QVariant() : valorRegistro(registro, indice);
}

void TablaMemoria::ordenaPor(int campo)
{
    if (campo == m_campoOrden)
        return;
    m_campoOrden = campo;
    vistaObsoleta();
}

void TablaMemoria::localizaCercano(const QString& texto)
{
    if (m_campoOrden < 0)
        return;
    construyeVista();
    const OrdenCampo& o = orden();
    // partition_point needs antesDe true for a prefix of the view; the view follows OrdenCampo's
    // order and filtering keeps it, so it holds. When every row is before the text, irAFila clamps
    // to the last row.
    const auto it = std::partition_point(m_vista.begin(), m_vista.end(),
                                         [&](int registro) { return o.antesDe(registro, texto); });
    irAFila(int(it - m_vista.begin()));
}

void TablaMemoria::setFiltrado(bool filtrado)
{
    if (filtrado == m_filtrado)
        return;
    m_filtrado = filtrado;
    vistaObsoleta();
}

void TablaMemoria::setFiltroRegistro(FiltroRegistro filtro)
{
    m_filtro = std::move(filtro);
    vistaObsoleta();
}

void TablaMemoria::refresca()
{
    vistaObsoleta();
}

QString TablaMemoria::textoValor(const QVariant& valor)
{
    // A null value shows as empty text.
    if (valor.isNull())
        return QString();
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>().toString(2);
    switch (valor.typeId()) {
    case QMetaType::Double:
        // Up to 15 significant digits, no grouping: 1234567.5 shows as "1234567.5".
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return valor.toString();
    }
}

void TablaMemoria::registrosCambiados()
{
    // The order keys belong to the old records and must be recomputed.
    m_orden.reset();
    vistaObsoleta();
}

void TablaMemoria::vistaObsoleta()
{
    m_vistaVigente = false;
    Q_EMIT vistaCambiada();
}

void TablaMemoria::construyeVista() const
{
    // const because reads trigger it; everything it writes is mutable.
    if (m_vistaVigente)
        return;
    m_vistaVigente = true;
    m_vista.clear();
    const auto agrega = [this](int r) {
        // The filter applies only while filtrado is set and a filter is installed.
        if (!m_filtrado || !m_filtro || m_filtro(*this, r))
            m_vista.push_back(r);
    };
    if (m_campoOrden >= 0) {
        for (const int r : orden().registros())
            agrega(r);
    } else {
        for (int r = 0; r < numeroRegistros(); ++r)
            agrega(r);
    }
    // Records filtered out keep -1.
    m_filaDe.assign(m_registros.size(), -1);
    for (size_t fila = 0; fila < m_vista.size(); ++fila)
        m_filaDe[size_t(m_vista[fila])] = int(fila);
    // A current record that was filtered out, or none, becomes the first row.
    if (m_registroActual < 0 || m_filaDe[size_t(m_registroActual)] < 0)
        m_registroActual = m_vista.empty() ? -1 : m_vista.front();
}

const OrdenCampo& TablaMemoria::orden() const
{
    // Rebuilt after the records change or when the order field changed.
    if (!m_orden || m_orden->campo() != m_campoOrden)
        m_orden.emplace(*this, m_campoOrden);
    return *m_orden;
}

bool TablaMemoria::mueveConTecla(int tecla, int filasPorPagina)
{
    switch (tecla) {
    case Qt::Key_PageUp:
        // mueve clamps, so a page past either end stops at the first or last row.
        mueve(-filasPorPagina);
        return true;
    case Qt::Key_PageDown:
        mueve(filasPorPagina);
        return true;
    case Qt::Key_Home:
        primero();
        return true;
    case Qt::Key_End:
        ultimo();
        return true;
    case Qt::Key_Up:
        mueve(-1);
        return true;
    case Qt::Key_Down:
        mueve(1);
        return true;
    default:
        return false;
    }
}
