#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Notas adicionales del artículo": the note of one line (a serial or lot
// number). Read-only unless the document is in edit mode.
class Tfodc_nota : public QDialog {
    Q_OBJECT

public:
    Tfodc_nota(const QString& articulo, const QString& nota, bool edicion, QWidget* parent = nullptr);

    QString nota() const;

    QLineEdit* txtArticulo = nullptr;
    QPlainTextEdit* vNota = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void bAceptarClick();
};
