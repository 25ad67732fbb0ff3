#pragma once

#include "shell/derechos.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Acceso al sistema": another user logs in to authorise one action. The
// program installs one as the SolicitudAcceso of the rights checks.
class TfAcceso : public QDialog, public SolicitudAcceso {
    Q_OBJECT

public:
    explicit TfAcceso(QWidget* parent = nullptr);

    bool solicita(bool soloSysdba, const Conecta& conecta) override;

    QLineEdit* vUser = nullptr;
    QLineEdit* vPass = nullptr;
    QPushButton* bOk = nullptr;
    QPushButton* bCancel = nullptr;

    void bOkClick();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Conecta m_conecta;
};
