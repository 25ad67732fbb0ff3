#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The splash window (Tipo 0: no border, closes after a second) and the about
// window (Tipo 1: "Acerca de...", closes after 45 seconds or on a click).
class TfPresentacion : public QDialog {
    Q_OBJECT

public:
    explicit TfPresentacion(int Tipo, QWidget* parent = nullptr);

    // "Versión " + the program version, major.minor.release.build.
    static QString TextoVersion();
    static const QString kDireccionWeb;

    QLabel* lVersion = nullptr;
    QLabel* lLiga = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    int Tipo;
    QTimer* m_cierre = nullptr;
};
