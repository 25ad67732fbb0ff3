/*
 * Declares the modal dialog that edits one cascading price policy. It holds a reference to an
 * EdicionPolitica, shows that object's state and passes the user's edits to it. The crea* helpers
 * build a header, a toolbar of actions and one grid per tab. Each grid bundles a view, a model and
 * a delegate. The dialog does not own the edition it refers to, so that edition must outlive the
 * dialog.
 */
#pragma once

#include "catalogs/nivel_politica.h"

#include <QDialog>

class DelegadoNiveles;
class EdicionPolitica;
class ModeloNiveles;
class QAction;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class QTableView;
struct FocoPolitica;

// "Políticas": the modal editor of one cascading price policy. It shows
// the editor's state and forwards the user's work to it.
class TfPrecios_det : public QDialog {
    Q_OBJECT

public:
    explicit TfPrecios_det(EdicionPolitica& edicion, QWidget* parent = nullptr);

    QTableView* grid(Pestana pestana) const;

    QLineEdit* vNombre = nullptr;
    QCheckBox* cActiva = nullptr;
    QCheckBox* cVigencia = nullptr;
    QDateEdit* dInicio = nullptr;
    QDateEdit* dFin = nullptr;
    QTabWidget* pPestanas = nullptr;
    QAction* bGuardarCerrar = nullptr;
    QAction* bGuardarNuevo = nullptr;
    QAction* bEditar = nullptr;
    QAction* bEliminar = nullptr;
    QAction* bArriba = nullptr;
    QAction* bAbajo = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    // Keeps the view, model and delegate of one tier grid together, so a handler given a Grid can
    // reach all three.
    struct Grid {
        QTableView* vista = nullptr;
        ModeloNiveles* modelo = nullptr;
        DelegadoNiveles* delegado = nullptr;
    };

    QWidget* creaBarra();
    QWidget* creaEncabezado();
    void creaGrid(Pestana pestana, const QString& titulo);
    // Maps an event's target back to its Grid entry, which lets the single eventFilter serve every
    // grid view.
    const Grid* gridDe(const QObject* vista) const;

    void muestraEncabezado();
    void aplicaModo();
    void enfoca(const FocoPolitica& foco);
    bool confirmaCeldas();

    void vNombreEdited(const QString& texto);
    void Guarda(bool cerrar);
    void bEditarClick(bool editando);
    void bEliminarClick();
    void Navega(bool abajo);

    void GridEnter(const Grid& grid);
    void GridBorraFila(const Grid& grid);
    void GridEntra(const Grid& grid);
    void AbreListaArticulos(const Grid& grid);

    EdicionPolitica& m_edicion;
    // Has a fixed size of three entries, each filled through creaGrid for one Pestana.
    Grid m_grids[3];
};
