/*
 * Keeps two in-memory tables for a document search: the documents, filtered by the words typed for
 * one field, and the lines of the focused document. Every change of data, search field, words or
 * focus ends in sincronizaLineas. It compares the focused record with the one whose lines are
 * shown and, when they differ, empties the lines table and has the subclass's leeLineas refill it,
 * normally through agregaLineas. Subclasses load the documents themselves and then call
 * documentosCargados, so that sorting, focus and lines follow.
 */
#include "lists/busqueda_con_lineas.h"

#include "comun/busqueda_palabras.h"
#include "db/query.h"
#include "money/money.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QSignalBlocker>

BusquedaConLineas::BusquedaConLineas(Sesion& sesion, QMetaType::Type tipoFolio)
    : m_sesion(sesion)
{
    const QMetaType::Type money = QMetaType::Type(qMetaTypeId<Money>());
    m_documentos.agregaCampo(QStringLiteral("FOLIO"), tipoFolio);
    m_documentos.agregaCampo(QStringLiteral("FECHA"), QMetaType::QDate);
    m_documentos.agregaCampo(QStringLiteral("NOMBRE"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("TOTAL"), money);
    m_documentos.agregaCampo(QStringLiteral("USUARIO"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("OBSERVACIONES"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("ESTATUS"), QMetaType::QString);
    m_documentos.agregaCampo(QStringLiteral("TIPO_PRECIO"), QMetaType::Int);
    m_documentos.setFiltroRegistro([this](const TablaMemoria&, int registro) { return pasaFiltro(registro); });
    m_documentos.setFiltrado(true);
    // campoOrden is not called here: an override would not be reached during construction, so a
    // new search starts sorted by the searched field, FOLIO.
    m_documentos.ordenaPor(m_campoBusqueda);

    m_lineas.agregaCampo(QStringLiteral("CLAVE_ARTICULO"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("NOMBRE"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("UNIDAD_VENTA"), QMetaType::QString);
    m_lineas.agregaCampo(QStringLiteral("UNIDADES"), money);
    m_lineas.agregaCampo(QStringLiteral("PRECIO_UNITARIO_IMPTO"), money);
    m_lineas.agregaCampo(QStringLiteral("PCTJE_DSCTO"), QMetaType::Double);
    m_lineas.agregaCampo(QStringLiteral("IVA"), QMetaType::Double);

    m_cIVA = m_sesion.registro().leeSN(QStringLiteral("precio captura con iva"));
}

BusquedaConLineas::~BusquedaConLineas() = default;

void BusquedaConLineas::documentosCargados()
{
    m_documentos.ordenaPor(campoOrden());
    m_documentos.refresca();
    m_documentos.ultimo();
    // Without this, a new load whose last row had the same record number as before would keep the
    // old document's lines, since sincronizaLineas compares record numbers only.
    m_registroLineas = kLineasPorLeer; // the records are new, whatever their numbers
    sincronizaLineas();
}

void BusquedaConLineas::enfoca(int fila)
{
    m_documentos.irAFila(fila);
    sincronizaLineas();
}

void BusquedaConLineas::setCampoBusqueda(int campo)
{
    m_campoBusqueda = campo;
    m_palabras.clear();
    m_documentos.ordenaPor(campoOrden());
    m_documentos.refresca();
    sincronizaLineas();
}

void BusquedaConLineas::busca(const QString& texto)
{
    m_palabras = PalabrasBusqueda(texto);
    m_palabras.removeAll(QString());
    m_documentos.refresca();
    sincronizaLineas();
}

bool BusquedaConLineas::pasaFiltro(int registro) const
{
    // With no words every record passes; otherwise the searched field's text, normalised by
    // TextoBusqueda, must satisfy PasaFiltroPalabras.
    return m_palabras.isEmpty()
        || PasaFiltroPalabras(TextoBusqueda(m_documentos.textoRegistro(registro, m_campoBusqueda)), m_palabras);
}

bool BusquedaConLineas::aceptarHabilitado() const
{
    const int registro = m_documentos.registroActual();
    return registro >= 0 && m_documentos.textoRegistro(registro, Comun::ESTATUS) != QLatin1String("S");
}

void BusquedaConLineas::sincronizaLineas()
{
    const int registro = m_documentos.registroActual();
    if (registro == m_registroLineas)
        return;
    m_lineas.vacia();
    // Marked unread before reading: if leeLineas throws, the next call still differs from the
    // focused record and reads again, instead of taking the empty table for its lines.
    m_registroLineas = kLineasPorLeer;
    if (registro >= 0)
        leeLineas(registro);
    m_registroLineas = registro;
    m_lineas.refresca();
}

void BusquedaConLineas::agregaLineas(db::Query& q, int desde)
{
    const auto dinero = [&q, desde](int c) { return q.isNull(desde + c) ? Money{} : q.toMoney(desde + c); };
    const auto numero = [&q, desde](int c) { return q.isNull(desde + c) ? 0.0 : q.toDouble(desde + c); };
    // All rows are read before any is added, so a query that throws midway leaves the lines table
    // untouched.
    QList<QVariantList> filas;
    while (q.next()) {
        const Money precio = dinero(5);
        const double iva = numero(6);
        QVariantList fila{q.string(desde), q.string(desde + 1), q.string(desde + 2), QVariant::fromValue(dinero(3)),
                          QVariant::fromValue(m_cIVA ? precio * (1 + iva) : precio), numero(4), iva};
        // Leading columns, such as the article id at column 0 when desde is 1, go after the tax.
        for (int c = 0; c < desde; ++c)
            fila << q.value(c);
        filas.append(fila);
    }
    const QSignalBlocker silencio(m_lineas);
    for (const QVariantList& fila : filas)
        m_lineas.agregaRegistro(fila);
}
