#include "capture/delegado_detalle.h"

#include "capture/modelo_detalle.h"
#include "comun/ejecuta_con_aviso.h"

#include <QKeyEvent>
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
    : QStyledItemDelegate(parent)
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

bool DelegadoDetalle::confirma(QWidget* editor)
{
    m_confirmando = true;
    m_tecleado = false;
    m_celda = QPersistentModelIndex();
    Q_EMIT commitData(editor);
    m_confirmando = false;
    if (m_modelo.ultimaRechazada()) {
        editor->setFocus();
        return false;
    }
    // The model may have moved the cursor, and the view closed the editor already.
    if (editor->isVisible())
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool DelegadoDetalle::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (!editor)
        return QStyledItemDelegate::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusOut || evento->type() == QEvent::Hide) {
        if (m_confirmando)
            return true;
        m_confirmando = true;
        const bool usado = QStyledItemDelegate::eventFilter(objeto, evento);
        m_confirmando = false;
        return usado;
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (confirma(editor))
                Q_EMIT enterConfirmado(m_celda, m_tecleado);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}
