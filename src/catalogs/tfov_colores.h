#pragma once

#include "catalogs/colores_captura.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

// "Cambiar colores": the font and colours of the capture grid and of its
// cash and credit totals, shown on three samples and saved to the local ini
// file. The window stays open after saving; whoever shows the grid listens
// to coloresGuardados.
class Tfov_colores : public QDialog {
    Q_OBJECT

public:
    // `tienda`: the short shop name shown by the general sample.
    Tfov_colores(const QString& tienda, const QString& ruta = ArchivoColores(), QWidget* parent = nullptr);

    const ColoresCaptura& colores() const { return m_colores; }

    QLabel* lMuestra = nullptr;
    QLabel* lContado = nullptr;
    QLabel* lCredito = nullptr;
    QSpinBox* eTamano = nullptr;
    QPushButton* bFuente = nullptr;
    QPushButton* bRestaurar = nullptr;
    QPushButton* bGuardar = nullptr;

Q_SIGNALS:
    void coloresGuardados(const ColoresCaptura& colores);

private:
    QWidget* creaMuestra(QLabel* muestra, const QString& titulo, QColor ColoresCaptura::*texto,
                         QColor ColoresCaptura::*fondo);
    void eligeColor(QColor ColoresCaptura::*campo);
    void muestra();
    void bFuenteClick();
    void bRestaurarClick();
    void bGuardarClick();

    QString m_ruta;
    ColoresCaptura m_colores;
};
