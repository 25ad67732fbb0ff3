#pragma once

#include "comun/delegado_confirmable.h"

class ModeloNiveles;

// The cell editors of a tier grid: drop-downs of names and price lists
// (with an empty first choice that clears), the units as a whole number, the
// article key as text. Enter in an editor commits the cell; a refused value
// (an unknown key) keeps the editor open with what was typed, otherwise the
// editor closes and enterConfirmado() lets the window move on.
class DelegadoNiveles : public DelegadoConfirmable {
    Q_OBJECT

public:
    DelegadoNiveles(ModeloNiveles& modelo, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

Q_SIGNALS:
    void enterConfirmado();

protected:
    bool rechazada() const override;
    void confirmadoConEnter() override { Q_EMIT enterConfirmado(); }

private:
    ModeloNiveles& m_modelo;
};
