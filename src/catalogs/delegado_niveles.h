#pragma once

#include <QStyledItemDelegate>

class ModeloNiveles;

// The cell editors of a tier grid: drop-downs of names and price lists
// (with an empty first choice that clears), the units as a whole number, the
// article key as text. Enter in an editor commits the cell; a refused value
// (an unknown key) keeps the editor open with what was typed, otherwise the
// editor closes and enterConfirmado() lets the window move on.
class DelegadoNiveles : public QStyledItemDelegate {
    Q_OBJECT

public:
    DelegadoNiveles(ModeloNiveles& modelo, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Commits and closes the editor, as Enter does; false when the value was refused.
    bool confirma(QWidget* editor);

Q_SIGNALS:
    void enterConfirmado();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    ModeloNiveles& m_modelo;
    bool m_confirmando = false; // a message box of the commit must not commit again
};
