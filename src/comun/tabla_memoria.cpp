#include "comun/tabla_memoria.h"

#include "money/money.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace {

int comparaValores(const QVariant& a, const QVariant& b, QMetaType::Type tipo)
{
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    if (a.metaType() == QMetaType::fromType<Money>() && b.metaType() == QMetaType::fromType<Money>()) {
        const qint64 x = a.value<Money>().raw();
        const qint64 y = b.value<Money>().raw();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool: {
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime x = a.toDateTime();
        const QDateTime y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default:
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    }
}

double numeroDe(const QVariant& valor)
{
    return valor.metaType() == QMetaType::fromType<Money>() ? valor.value<Money>().toDouble() : valor.toDouble();
}

} // namespace

TablaMemoria::TablaMemoria(QObject* parent)
    : QObject(parent)
{
}

int TablaMemoria::agregaCampo(const QString& nombre, QMetaType::Type tipo)
{
    m_campos.push_back({nombre, tipo});
    for (QVariantList& registro : m_registros)
        registro.append(QVariant());
    vistaObsoleta();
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
    QVariantList registro = valores.mid(0, numeroCampos());
    while (registro.size() < numeroCampos())
        registro.append(QVariant());
    m_registros.push_back(registro);
    vistaObsoleta();
    return numeroRegistros() - 1;
}

void TablaMemoria::asigna(int registro, int campo, const QVariant& valor)
{
    m_registros.at(size_t(registro))[campo] = valor;
    vistaObsoleta();
}

void TablaMemoria::eliminaRegistro(int registro)
{
    const int fila = filaActual();
    const bool eraActual = registro == m_registroActual;
    m_registros.erase(m_registros.begin() + registro);
    if (m_registroActual > registro)
        --m_registroActual;
    else if (eraActual)
        m_registroActual = -1;
    vistaObsoleta();
    if (eraActual)
        irAFila(fila); // the row that took its place
}

void TablaMemoria::vacia()
{
    m_registros.clear();
    m_registroActual = -1;
    vistaObsoleta();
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
    const int destino = n == 0 ? -1 : std::clamp(fila, 0, n - 1);
    const int registro = destino < 0 ? -1 : m_vista[size_t(destino)];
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
    const QMetaType::Type tipo = m_campos[size_t(m_campoOrden)].tipo;
    bool esNumero = false;
    const double numero = texto.toDouble(&esNumero);
    const QVariant buscado = esNumerico(tipo) && esNumero ? QVariant(numero) : QVariant(texto);
    const QMetaType::Type tipoComparacion = esNumerico(tipo) && esNumero ? QMetaType::Double : QMetaType::QString;
    construyeVista();
    const auto it = std::lower_bound(m_vista.begin(), m_vista.end(), buscado, [&](int registro, const QVariant& v) {
        const QVariant& propio = valorRegistro(registro, m_campoOrden);
        QVariant comparable;
        if (!propio.isNull())
            comparable = tipoComparacion == QMetaType::Double ? QVariant(numeroDe(propio)) : QVariant(textoValor(propio));
        return comparaValores(comparable, v, tipoComparacion) < 0;
    });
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
    if (valor.isNull())
        return QString();
    if (valor.metaType() == QMetaType::fromType<Money>())
        return valor.value<Money>().toString(2);
    switch (valor.typeId()) {
    case QMetaType::Double:
        return QString::number(valor.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default:
        return valor.toString();
    }
}

void TablaMemoria::vistaObsoleta()
{
    m_vistaVigente = false;
    Q_EMIT vistaCambiada();
}

void TablaMemoria::construyeVista() const
{
    if (m_vistaVigente)
        return;
    m_vistaVigente = true;
    m_vista.clear();
    for (int r = 0; r < numeroRegistros(); ++r) {
        if (!m_filtrado || !m_filtro || m_filtro(*this, r))
            m_vista.push_back(r);
    }
    if (m_campoOrden >= 0)
        std::stable_sort(m_vista.begin(), m_vista.end(), [this](int a, int b) { return compara(a, b) < 0; });
    m_filaDe.assign(m_registros.size(), -1);
    for (size_t fila = 0; fila < m_vista.size(); ++fila)
        m_filaDe[size_t(m_vista[fila])] = int(fila);
    if (m_registroActual < 0 || m_filaDe[size_t(m_registroActual)] < 0)
        m_registroActual = m_vista.empty() ? -1 : m_vista.front();
}

int TablaMemoria::compara(int registroA, int registroB) const
{
    return comparaValores(valorRegistro(registroA, m_campoOrden), valorRegistro(registroB, m_campoOrden),
                          m_campos[size_t(m_campoOrden)].tipo);
}
