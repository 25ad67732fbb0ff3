#pragma once

#include "admin/diseno_seguridad.h"
#include "shell/tmform.h"

class ModeloTablaMemoria;
class QAction;
class QLineEdit;
class QMenu;
class QTableView;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class Sesion;

// "Diseño de la seguridad": the tree of menu entries, the modules placed
// under the selected entry and the numbered options of the current module,
// each bit of a permission mask being one option.
class Tfsis_diseno : public TMForm {
    Q_OBJECT

public:
    explicit Tfsis_diseno(Sesion& sesion, QWidget* parent = nullptr);

    DisenoSeguridad& diseno() { return m_diseno; }
    // The menu key of a tree node.
    static int Clave(const QTreeWidgetItem* nodo);

    QTreeWidget* Lista = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* bNew = nullptr;
    QToolButton* bEdit = nullptr;
    QToolButton* bDel = nullptr;
    QToolButton* bSave = nullptr;
    QToolButton* bCancel = nullptr;
    QMenu* pmAdd = nullptr;
    QAction* mAdd = nullptr;
    QAction* mAddInd = nullptr;
    QTableView* gBotones = nullptr;
    QToolButton* bAddServ = nullptr;
    QToolButton* bDelServ = nullptr;
    QTableView* gOpciones = nullptr;
    QToolButton* BitBtn1 = nullptr;
    QToolButton* BitBtn2 = nullptr;
    QToolButton* BitBtn3 = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void PrimeraActivacion();
    void CargaArbol();
    void agregaHijos(QTreeWidgetItem* padre, int depende);
    QTreeWidgetItem* nodo(int clave) const;
    int claveSeleccionada() const;
    void ListaChange();
    void EstadoBotones();
    void RefrescaModulos();
    void muestraFilaModulo();
    void muestraFilaOpcion();

    void bNewClick();
    void Agregar(int depende);
    void bEditClick();
    void bSaveClick();
    void bCancelClick();
    void bDelClick();
    void bAddServClick();
    void bDelServClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    Sesion& m_sesion;
    DisenoSeguridad m_diseno;
    ModeloTablaMemoria* m_modelModulos = nullptr;
    ModeloTablaMemoria* m_modelOpciones = nullptr;
    bool FirstTime = true;
    bool m_refrescando = false;
};
