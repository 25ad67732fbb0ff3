/*
 * Shows a document list's table in a grid of seven columns, leaving out docto_id and Descripcion.
 * The display text of the status and type letters comes from the list's own textoEstatus and
 * textoTipo, so orders and quotes word the same letter differently. The amount header is
 * right-aligned. The model holds a reference to the list, which must outlive it.
 */
#include "lists/modelo_lista_documentos.h"

#include "comun/formato_numerico.h"
#include "lists/lista_documentos.h"
#include "money/money.h"

ModeloListaDocumentos::ModeloListaDocumentos(ListaDocumentos& lista, QObject* parent)
    : ModeloTablaMemoria(lista.mOyC(), parent)
    , m_lista(lista)
{
    setColumnas({{ListaDocumentos::Folio, QStringLiteral("Folio")},
                 {ListaDocumentos::Fecha, QStringLiteral("Fecha")},
                 {ListaDocumentos::Nombre, QStringLiteral("Nombre")},
                 {ListaDocumentos::Importe_neto, QStringLiteral("Importe neto")},
                 {ListaDocumentos::Estatus, QStringLiteral("Estatus")},
                 {ListaDocumentos::TipoDoc, QStringLiteral("Tipo")},
                 {ListaDocumentos::Referencia, QStringLiteral("Referencia")}});
}

QVariant ModeloListaDocumentos::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return ModeloTablaMemoria::data(index, role);
    const int campo = columnas().at(index.column()).campo;
    const TablaMemoria& t = tabla();
    switch (campo) {
    case ListaDocumentos::Estatus:
        // A virtual call: status 'C' reads "Cancelada" for orders and empty for quotes.
        return m_lista.textoEstatus(t.texto(index.row(), campo));
    case ListaDocumentos::TipoDoc:
        return m_lista.textoTipo(t.texto(index.row(), campo));
    case ListaDocumentos::Importe_neto:
        // The amount is stored as Money inside the variant and shown with two decimals and
        // thousands separators.
        return FormatoImporte(QStringLiteral("#,##0.00"), t.valor(index.row(), campo).value<Money>());
    default:
        return ModeloTablaMemoria::data(index, role);
    }
}

QVariant ModeloListaDocumentos::headerData(int section, Qt::Orientation orientation, int role) const
{
    // value() does not fail on a section outside the columns.
    if (role == Qt::TextAlignmentRole && orientation == Qt::Horizontal
        && columnas().value(section).campo == ListaDocumentos::Importe_neto)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return ModeloTablaMemoria::headerData(section, orientation, role);
}
