#pragma once

#include "shell/display_cliente.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class AreaModulos;
class Cinta;
class Despachador;
class QAction;
class Sesion;

// The main window: the ribbon, the caption strip and the panel that hosts
// the module windows. On its first activation it runs the login.
class TfMain : public QMainWindow {
    Q_OBJECT

public:
    explicit TfMain(Sesion& sesion, QWidget* parent = nullptr);
    ~TfMain() override;

    Sesion& sesion() { return m_sesion; }
    Despachador& despachador() { return *m_despachador; }
    AreaModulos* area() const { return m_area; }
    Cinta* cinta() const { return m_cinta; }
    DisplayCliente& ComPort() { return m_comPort; }
    // True once the first activation (the login) has finished.
    bool iniciada() const { return !FirstTime && !m_enAcceso; }

    // Ribbon actions; Tag in the dynamic property "Tag".
    QAction* acPedidos = nullptr;
    QAction* acCotiz = nullptr;
    QAction* AcPrecios = nullptr;
    QAction* aSisPermisosDes = nullptr;
    QAction* aSisPermisos = nullptr;
    QAction* acActualizaDB = nullptr;
    QAction* acOVConfig = nullptr;
    QAction* acAcercaDe = nullptr;
    QAction* aSisSalir = nullptr;

    // Runs the login; false when nobody is logged in.
    bool Acceso();
    // Opens a module from the ribbon after checking the schema.
    void NavegaMod(int Tag);
    // Enables each module button by the rights of the user.
    void HabilitaCinta();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CreaCinta();
    QAction* CreaAccionModulo(const QString& texto, int Tag);
    void PrimeraActivacion();
    void AbreDBScript();
    void AbreDiseno();
    void AcercaDe();
    void Termina(int codigo);

    Sesion& m_sesion;
    AreaModulos* m_area = nullptr;
    Cinta* m_cinta = nullptr;
    std::unique_ptr<Despachador> m_despachador;
    DisplayCliente m_comPort;
    QList<QAction*> m_accionesModulo;
    bool FirstTime = true;
    bool m_enAcceso = false;
    bool m_terminada = false;
};
