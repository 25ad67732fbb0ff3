#pragma once

#include "shell/conexion_login.h"
#include "shell/conexiones_erp.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class Sesion;

// "Quilvas": the login. Lists the ERP connections of the workstation,
// proposes the last user and connection, and on "&Aceptar" opens the ERP
// databases with the user's credentials and lets the user choose a company.
// Accepted only once connected (and, for users other than SYSDBA, with the
// schema current).
class TfConecta : public QDialog {
    Q_OBJECT

public:
    explicit TfConecta(Sesion& sesion, QWidget* parent = nullptr);

    // The user name as used for the connection (blanks removed).
    const QString& userid() const { return m_login.userid(); }

    QLineEdit* vUsuario = nullptr;
    QComboBox* vConexiones = nullptr;
    QLineEdit* vPass = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

    void bOkClick();

protected:
    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormShow();
    void Conecta();
    void Habilita();
    const ConexionErp* conexionElegida() const;

    Sesion& m_sesion;
    ConfiguracionErp m_config;
    ConexionLogin m_login;
};
