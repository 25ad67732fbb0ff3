#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class Sesion;

// "Actualizar base de datos": installs or upgrades the system's schema in
// the company database and shows the log as it runs, its end in view.
class TfDBScript : public QDialog {
    Q_OBJECT

public:
    explicit TfDBScript(Sesion& sesion, QWidget* parent = nullptr);

    QTabWidget* Paginas = nullptr;
    QPushButton* bActualizar = nullptr;
    QPlainTextEdit* Log = nullptr;
    QPushButton* bCerrar = nullptr;

    void bActualizarClick();

private:
    void AgregaBitacora(const QString& linea);

    Sesion& m_sesion;
};
