#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the name of a module's option; refuses a blank one.
class TfCheckButton : public QDialog {
    Q_OBJECT

public:
    explicit TfCheckButton(QWidget* parent = nullptr);

    QLineEdit* vValor = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;

private:
    void bAceptarClick();
};
