#pragma once

#include "lists/selector_fechas.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QRadioButton;
class QSpinBox;

// The four date selectors of the search dialogs. Changing a control selects
// its selector; either way rangoCambiado() asks the dialog to reload, except
// while the controls are being set by code (Editing).
class PanelFechas : public QWidget {
    Q_OBJECT

public:
    explicit PanelFechas(const QDate& hoy, QWidget* parent = nullptr);

    const SelectorFechas& selector() const { return m_selector; }
    std::pair<QDate, QDate> rango() const { return m_selector.rango(); }

    QRadioButton* rSemana = nullptr;
    QRadioButton* rFecha = nullptr;
    QRadioButton* rMes = nullptr;
    QRadioButton* rAnio = nullptr;
    QComboBox* vSemana = nullptr;
    QDateEdit* vFecha = nullptr;
    QComboBox* vMes = nullptr;
    QSpinBox* vAnioMes = nullptr;
    QSpinBox* vAnio = nullptr;

    bool Editing = false;

Q_SIGNALS:
    void rangoCambiado();

private:
    void elige(SelectorFechas::Selector selector);
    void cambia(SelectorFechas::Selector selector);

    SelectorFechas m_selector;
};
