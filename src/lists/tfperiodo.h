#pragma once

#include "lists/periodo_lista.h"

#include <QDialog>

class QDateEdit;
class QRadioButton;
class QSpinBox;

// "Período a mostrar": the choice of the viewing period of the lists.
class TfPeriodo : public QDialog {
    Q_OBJECT

public:
    explicit TfPeriodo(QWidget* parent = nullptr);

    // The inputs as the period stands, and the choice made.
    void muestra(const PeriodoVista& periodo);
    PeriodoLista::Eleccion eleccion() const;

    QRadioButton* g0 = nullptr;
    QRadioButton* g1 = nullptr;
    QRadioButton* g2 = nullptr;
    QRadioButton* g3 = nullptr;
    QRadioButton* g4 = nullptr;
    QRadioButton* g5 = nullptr;
    QSpinBox* vMeses = nullptr;
    QSpinBox* vDias = nullptr;
    QDateEdit* vInicial = nullptr;
    QDateEdit* vFinal = nullptr;

    void accept() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void habilita();
    void vFinalEnter();
};
