#pragma once

#include "catalogs/edicion_cliente.h"

#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class Sesion;

// The customer catalog window: one ERP customer with its main key, main
// address and tax data. It shows the editor's state and hands the fields
// to it on "Guardar"; a successful save closes it with OK.
class TfCat_Clientes : public QDialog {
    Q_OBJECT

public:
    // The editor has been opened (EdicionCliente::Abre). plazoEditable false
    // leaves the payment term read-only.
    TfCat_Clientes(EdicionCliente& edicion, bool plazoEditable, QWidget* parent = nullptr);

    // Opens the window for a new customer or the customer `id`; true after a
    // save, with what the caller needs of the customer in `resultado`.
    static bool edita(Sesion& sesion, bool nuevo, int id, bool plazoEditable, ResultadoCliente* resultado,
                      QWidget* parent = nullptr);

    QAction* bGuardar = nullptr;
    QLineEdit* vClave = nullptr;
    QLineEdit* vNombre = nullptr;
    QLineEdit* vContacto1 = nullptr;
    QLineEdit* vContacto2 = nullptr;
    QComboBox* cVendedor = nullptr;
    QComboBox* cPlazo = nullptr;
    QLineEdit* vCalle = nullptr;
    QLineEdit* vNumExterior = nullptr;
    QLineEdit* vNumInterior = nullptr;
    QLineEdit* vColonia = nullptr;
    QLineEdit* vReferencia = nullptr;
    QComboBox* cCiudad = nullptr;
    QLineEdit* vCodigoPostal = nullptr;
    QLineEdit* vTelefono1 = nullptr;
    QLineEdit* vTelefono2 = nullptr;
    QLineEdit* vFax = nullptr;
    QLineEdit* vEmail = nullptr;
    QLineEdit* vRFC = nullptr;
    QCheckBox* cSinRFC = nullptr;
    QComboBox* cTipoPersona = nullptr;
    QComboBox* cRegimen = nullptr;
    QLineEdit* vNombreFiscal = nullptr;
    QLineEdit* vDomicilioFiscal = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QWidget* creaBarra();
    QWidget* creaGenerales();
    QWidget* creaDireccion();
    QWidget* creaFiscales();
    QLineEdit* campo(int largo, bool mayusculas = true);
    QComboBox* lista();

    void llenaListas();
    void llenaRegimenes();
    void muestra();
    void tomaCampos();
    void enfoca(CampoCliente campo);

    void cTipoPersonaChange();
    void cSinRFCClick(bool sinRFC);
    void bGuardarClick();

    EdicionCliente& m_edicion;
    bool m_plazoEditable;
};
