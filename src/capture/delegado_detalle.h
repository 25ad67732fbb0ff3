#pragma once

#include "comun/delegado_confirmable.h"

#include <QPersistentModelIndex>

class ModeloDetalle;

// The cell editors of the capture grid. Enter commits the cell: a value the
// capture model refuses keeps the editor open with what was typed (its
// message was shown by the model); otherwise the editor closes and
// enterConfirmado() lets the window move on.
class DelegadoDetalle : public DelegadoConfirmable {
    Q_OBJECT

public:
    DelegadoDetalle(ModeloDetalle& modelo, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

Q_SIGNALS:
    // celda: where Enter was pressed; tecleado: a new value was typed there
    // (not empty, not the cell's own).
    void enterConfirmado(const QModelIndex& celda, bool tecleado);

protected:
    bool rechazada() const override;
    void antesDeConfirmar() override;
    void devuelveValor(QWidget* editor) override;
    void confirmadoConEnter() override;

private:
    ModeloDetalle& m_modelo;
    mutable bool m_guardando = false; // a commit that moves the cursor must not run twice
    mutable bool m_tecleado = false;
    mutable QPersistentModelIndex m_celda;
};
