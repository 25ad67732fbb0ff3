#pragma once

#include "admin/edicion_permisos.h"
#include "shell/tmform.h"

#include <QHash>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class Sesion;
class TSafeCheckGroup;

// "Módulo de Seguridad" (module 2): an ERP user's options, module by module,
// as check boxes grouped under the entries of the system's menu. Read-only
// until "Modificar"; "Guardar" writes the modules that changed.
class TfModSeguridad : public TMForm {
    Q_OBJECT

public:
    static constexpr int kGrupos = 36;

    explicit TfModSeguridad(Sesion& sesion, QWidget* parent = nullptr);

    EdicionPermisos& edicion() { return m_edicion; }
    // The groups of the pool that show a module now, from the top.
    QList<TSafeCheckGroup*> gruposVisibles() const;

    QTreeWidget* tvMenus = nullptr;
    QLineEdit* vUsuario = nullptr;
    QToolButton* bPers = nullptr;
    QPushButton* bEditUsr = nullptr;
    QPushButton* bSaveUsr = nullptr;
    QPushButton* bCancelUsr = nullptr;
    QLabel* lTitulo = nullptr;
    QScrollArea* sbGrupos = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void creaGrupos();
    void CreaArbol();
    void agregaHijos(QTreeWidgetItem* padre, int clave);
    void MuestraValores();
    void habilitaGrupos();
    void anchoGrupos();

    void tvMenusChange(QTreeWidgetItem* nodo);
    void bPersClick();
    void bEditUsrClick();
    void bSaveUsrClick();
    void GrupoButtonClick(TSafeCheckGroup* grupo, int indice, bool marcado);

    Sesion& m_sesion;
    EdicionPermisos m_edicion;
    QWidget* m_contenido = nullptr;
    QList<TSafeCheckGroup*> m_grupos;
    QHash<TSafeCheckGroup*, QList<int>> m_lugares; // the option position of each box
    bool OkEnabled = false;
    bool Conectado = false;
    bool m_mostrada = false;
};
