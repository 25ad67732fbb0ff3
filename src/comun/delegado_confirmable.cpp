/*
 * Enter reaches confirma through the event filter, which commits the editor's data and then either
 * puts the cell's value back on a refusal or closes the editor. m_confirmando is set while a
 * commit runs. A focus loss or hide caused by that commit, such as a message box, is swallowed
 * instead of committing a second time.
 */
#include "comun/delegado_confirmable.h"

#include <QKeyEvent>

bool DelegadoConfirmable::confirma(QWidget* editor)
{
    // The flag is raised before commitData so that a FocusOut caused by a message box during the
    // commit is eaten by eventFilter.
    m_confirmando = true;
    antesDeConfirmar();
    Q_EMIT commitData(editor);
    m_confirmando = false;
    // rechazada is read only after commitData returns, so a subclass must record the model's
    // refusal during the commit.
    if (rechazada()) {
        devuelveValor(editor);
        editor->setFocus();
        return false;
    }
    // The model may have moved the cursor, and the view closed the editor already.
    if (editor->isVisible())
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool DelegadoConfirmable::eventFilter(QObject* objeto, QEvent* evento)
{
    auto* editor = qobject_cast<QWidget*>(objeto);
    if (!editor)
        return QStyledItemDelegate::eventFilter(objeto, evento);
    if (evento->type() == QEvent::FocusOut || evento->type() == QEvent::Hide) {
        // A FocusOut or Hide that arrives while confirma or a base-class commit is running is
        // consumed here.
        if (m_confirmando)
            return true;
        // The base filter commits on focus-out; the flag also covers any focus event that its own
        // commit triggers.
        m_confirmando = true;
        const bool usado = QStyledItemDelegate::eventFilter(objeto, evento);
        m_confirmando = false;
        return usado;
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (confirma(editor))
                confirmadoConEnter();
            // Enter is consumed whether the value was accepted or refused, so the base delegate
            // never handles it again.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(objeto, evento);
}
