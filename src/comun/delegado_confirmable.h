#pragma once

#include <QStyledItemDelegate>

// Cell editors that commit with Enter and stay open when the model refuses
// the value (the model has shown why): the editor keeps what was typed.
// Otherwise the editor closes and confirmadoConEnter() lets the window move
// on. Leaving the editor commits as usual, but a message box shown by a
// commit does not commit again when it takes the focus.
class DelegadoConfirmable : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Commits and closes the editor, as Enter does; false when the value was refused.
    bool confirma(QWidget* editor);

protected:
    // The model refused the value of the last commit.
    virtual bool rechazada() const = 0;
    virtual void antesDeConfirmar() {}
    // After a refused value: the editor shows the cell's own value again.
    virtual void devuelveValor(QWidget*) {}
    virtual void confirmadoConEnter() = 0;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    bool m_confirmando = false;
};
