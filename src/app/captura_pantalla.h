#pragma once

#include <QObject>

// Screenshots for reviewing the windows: with QUILVAS_CAPTURA=<folder> set,
// the screen is saved as <folder>/NN-<window class>.png shortly after each
// window appears or changes its caption. Does nothing without the variable.
class CapturaPantalla : public QObject {
    Q_OBJECT

public:
    explicit CapturaPantalla(QObject* parent = nullptr);
    ~CapturaPantalla() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void captura(const QString& nombre);

    QString m_carpeta;
    int m_numero = 0;
};
