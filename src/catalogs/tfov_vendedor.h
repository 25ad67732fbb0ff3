#pragma once

#include "catalogs/eleccion_vendedor.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class Sesion;

// "Seleccione un vendedor": the salesperson's key, confirmed with Enter,
// shows the name; "Aceptar" closes with the salesperson found.
class Tfov_vendedor : public QDialog {
    Q_OBJECT

public:
    explicit Tfov_vendedor(Sesion& sesion, QWidget* parent = nullptr);

    // Shows the dialog; true with the id and name of the salesperson chosen.
    static bool elige(Sesion& sesion, QWidget* parent, int* id, QString* nombre);

    const EleccionVendedor& eleccion() const { return m_eleccion; }

    QLineEdit* vClave = nullptr;
    QLabel* lNombre = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void vClaveEnter();
    void bAceptarClick();

    EleccionVendedor m_eleccion;
};
