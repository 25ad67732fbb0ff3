/*
 * Declares the configuration window: a TMForm whose controls are public pointers built by the
 * crea* page methods, with their values held in an EdicionConfiguracion. muestra and its helpers
 * put that state into the widgets. tomaCampos copies the widgets back into it before anything
 * reads the edited values, as btnGoogleClick does. The price and exempt-article grids use models
 * built over parts of m_edicion. The "Google" button stores its access token back into the same
 * state.
 */
#pragma once

#include "admin/edicion_configuracion.h"
#include "printing/autoriza_gmail.h"
#include "shell/tmform.h"

#include <QHash>

class ModeloPreciosMostrados;
class ModeloTablaMemoria;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class Sesion;

// "Configuración" (module 10): the company-wide settings, the display of the
// price lists, a user's cash register, cashier, branch and warehouse, the
// sender e-mail account and the exempt articles. Read-only until
// "Modificar"; "Guardar y cerrar" validates and saves.
class TfConfiguracion : public TMForm {
    Q_OBJECT

public:
    explicit TfConfiguracion(Sesion& sesion, QWidget* parent = nullptr,
                             std::function<QStringList()> puertos = {});

    // Returns the live editing state by reference, so changes made through it are the ones the
    // window saves.
    EdicionConfiguracion& edicion() { return m_edicion; }

    // Toolbar actions created by creaBarra; bEdit is checkable, and its checked state is what
    // bEditClick receives.
    QAction* bSave = nullptr;
    QAction* bEdit = nullptr;
    QTabWidget* Paginas = nullptr;

    QComboBox* vPrecio1 = nullptr;
    QComboBox* vPrecios2 = nullptr;
    QLabel* lUsuario = nullptr;
    QComboBox* vUsuario = nullptr;
    QComboBox* vCaja = nullptr;
    QCheckBox* chCajaDisplay = nullptr;
    QComboBox* vPtoTorre = nullptr;
    QComboBox* vCajero = nullptr;
    QLineEdit* vClientes = nullptr;
    QToolButton* bBuscaCliente = nullptr;
    QLineEdit* edSerieC = nullptr;
    QComboBox* vAlmac = nullptr;
    QComboBox* vSucursal = nullptr;
    QTableView* gPrecios = nullptr;

    // Filled by creaPaginaGeneral with one checkbox per entry of BanderasConfiguracion; a repeated
    // key keeps only the last checkbox here.
    QHash<QString, QCheckBox*> cBanderas; // by settings key
    QLineEdit* edNombre = nullptr;

    QLineEdit* vCorreoRem = nullptr;
    QLineEdit* vPass = nullptr;
    QLineEdit* vHost = nullptr;
    QLineEdit* vPuerto = nullptr;
    QComboBox* CBTipoCorreo = nullptr;
    QPushButton* btnGoogle = nullptr;
    // How "Google" opens the browser and how long it waits (tests stand in).
    NavegadorAutorizacion navegadorGoogle;

    QTableView* gArticulos = nullptr;
    QPushButton* bAddArt = nullptr;
    QPushButton* bDelArt = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* creaBarra();
    QWidget* creaPaginaOrdenes();
    QWidget* creaGrupoPrecios();
    QWidget* creaGrupoCaja();
    QWidget* creaGrupoClientes();
    QWidget* creaPaginaGeneral();
    QWidget* creaPaginaCorreo();
    QWidget* creaPaginaArticulos();
    QComboBox* lista(const QString& vacio);
    void conecta();

    void muestra();
    void muestraValoresUsuario();
    void muestraUsuarios();
    void muestraTipoCorreo();
    void aplicaEdicion();
    void tomaCampos();
    void enfoca(CampoConfiguracion campo);

    void bEditClick(bool pulsado);
    void bSaveClick();
    void vUsuarioChange();
    void vCajaChange();
    void chCajaDisplayClick(bool marcado);
    void BanderaClick(const QString& clave, bool marcado);
    void CBTipoCorreoChange();
    void leeCuentaGuardada();
    void btnGoogleClick();
    void bBuscaClienteClick();
    void bAddArtClick();
    void bDelArtClick();

    // Held by reference, so the session must outlive the window.
    Sesion& m_sesion;
    EdicionConfiguracion m_edicion;
    CuentaGuardada m_cuentaGuardada; // tokens.txt beside the program
    // Created in creaPaginaOrdenes over m_edicion.Precios and parented to the window, which
    // deletes it.
    ModeloPreciosMostrados* m_modeloPrecios = nullptr;
    // Created in creaPaginaArticulos over m_edicion.mArticulos(), parented to the window.
    ModeloTablaMemoria* m_modeloArticulos = nullptr;
    bool PrimeraVez = true;
};
