#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Envío de documento por correo electrónico.": the recipients of a document,
// several separated by ";".
class TfDirCorreo : public QDialog {
    Q_OBJECT

public:
    explicit TfDirCorreo(const QString& correoCliente, QWidget* parent = nullptr);

    // The addresses accepted, without blanks.
    QString direcciones() const;

    QLineEdit* vCorreo = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void bAceptarClick();
};
