#include "capture/delegado_detalle.h"

#include "capture/modelo_detalle.h"
#include "comun/ejecuta_con_aviso.h"

#include <QLineEdit>

namespace {

int largoMaximo(ColumnaDetalle columna)
{
    switch (columna) {
    case ColumnaDetalle::Clave:
        return 35;
    case ColumnaDetalle::Articulo:
        return 100;
    default:
        break;
    }
    return 20;
}

} // namespace

DelegadoDetalle::DelegadoDetalle(ModeloDetalle& modelo, QObject* parent)
    : DelegadoConfirmable(parent)
    , m_modelo(modelo)
{
}

QWidget* DelegadoDetalle::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setMaxLength(largoMaximo(m_modelo.columna(index.column())));
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    return editor;
}

void DelegadoDetalle::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Once the user has typed, a repaint of the line must not undo it.
    auto* texto = static_cast<QLineEdit*>(editor);
    if (!texto->isModified())
        texto->setText(index.data(Qt::EditRole).toString());
}

void DelegadoDetalle::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (m_guardando)
        return;
    const QString valor = static_cast<QLineEdit*>(editor)->text();
    m_celda = index;
    m_tecleado = !valor.trimmed().isEmpty() && valor.trimmed() != index.data(Qt::EditRole).toString();
    m_guardando = true;
    // Runs inside Qt's event handling: a failed look-up is shown here.
    EjecutaConAviso([&] { model->setData(index, valor); });
    m_guardando = false;
}

bool DelegadoDetalle::rechazada() const
{
    return m_modelo.ultimaRechazada();
}

void DelegadoDetalle::antesDeConfirmar()
{
    m_tecleado = false;
    m_celda = QPersistentModelIndex();
}

// The line keeps its value: the cell shows it, selected, so that what is
// typed next replaces it.
void DelegadoDetalle::devuelveValor(QWidget* editor)
{
    auto* texto = static_cast<QLineEdit*>(editor);
    texto->setText(m_celda.data(Qt::EditRole).toString());
    texto->setModified(false);
    texto->selectAll();
}

void DelegadoDetalle::confirmadoConEnter()
{
    Q_EMIT enterConfirmado(m_celda, m_tecleado);
}
