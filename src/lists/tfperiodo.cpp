/*
 * A dialog that chooses the viewing period of the lists from six radio buttons, two counts and a
 * date range. muestra loads a PeriodoVista into the inputs, eleccion reads them back as a
 * PeriodoLista::Eleccion, and habilita, run on every toggle, enables only the inputs of the
 * checked button. The event filter moves Enter from the first date to the second and adjusts the
 * end date when it gets focus; accept completes a reversed range before closing.
 */
#include "lists/tfperiodo.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QDate ultimoDelMes(const QDate& f)
{
    // Same year and month, with the month's length as the day, so February of a leap year gives
    // the 29th.
    return QDate(f.year(), f.month(), f.daysInMonth());
}

QSpinBox* cuenta(QWidget* parent)
{
    // Counts run from 1 to 999, so zero months or days cannot be entered.
    auto* s = new QSpinBox(parent);
    s->setRange(1, 999);
    s->setValue(1);
    return s;
}

QDateEdit* fecha(QWidget* parent)
{
    auto* f = new QDateEdit(QDate::currentDate(), parent);
    f->setCalendarPopup(true);
    f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return f;
}

} // namespace

TfPeriodo::TfPeriodo(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Período a mostrar"));
    auto* grupo = new QGroupBox(QStringLiteral("Mostrar documentos"), this);
    g1 = new QRadioButton(QStringLiteral("Últimos:"), grupo);
    g2 = new QRadioButton(QStringLiteral("Últimos:"), grupo);
    g3 = new QRadioButton(QStringLiteral("Período:"), grupo);
    g4 = new QRadioButton(QStringLiteral("Período de captura"), grupo);
    g5 = new QRadioButton(QStringLiteral("Hoy"), grupo);
    g0 = new QRadioButton(QStringLiteral("Todos los meses"), grupo);
    // Every toggle re-runs habilita, which reads the spin boxes and date editors created below, so
    // no button may be checked before they exist.
    const std::pair<QRadioButton*, int> tags[] = {{g0, 0}, {g1, 1}, {g2, 2}, {g3, 3}, {g4, 4}, {g5, 5}};
    for (const auto& [boton, tag] : tags) {
        boton->setProperty("Tag", tag);
        connect(boton, &QRadioButton::toggled, this, &TfPeriodo::habilita);
    }
    vMeses = cuenta(grupo);
    vDias = cuenta(grupo);
    vInicial = fecha(grupo);
    vFinal = fecha(grupo);
    vInicial->installEventFilter(this);
    vFinal->installEventFilter(this);

    auto* rejilla = new QGridLayout(grupo);
    rejilla->addWidget(g1, 0, 0);
    rejilla->addWidget(vMeses, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("meses"), grupo), 0, 2);
    rejilla->addWidget(g2, 1, 0);
    rejilla->addWidget(vDias, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("días"), grupo), 1, 2);
    rejilla->addWidget(g3, 2, 0);
    rejilla->addWidget(vInicial, 2, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("al"), grupo), 2, 2);
    rejilla->addWidget(vFinal, 2, 3);
    rejilla->addWidget(g4, 3, 0, 1, 4);
    rejilla->addWidget(g5, 4, 0, 1, 4);
    rejilla->addWidget(g0, 5, 0, 1, 4);

    auto* botones = new QDialogButtonBox(this);
    botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole)->setDefault(true);
    botones->addButton(QStringLiteral("Ca&ncelar"), QDialogButtonBox::RejectRole);
    connect(botones, &QDialogButtonBox::accepted, this, &TfPeriodo::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &TfPeriodo::reject);

    auto* columna = new QVBoxLayout(this);
    columna->addWidget(grupo);
    columna->addWidget(botones);
    g0->setChecked(true);
    habilita();
}

void TfPeriodo::muestra(const PeriodoVista& p)
{
    vMeses->setValue(qMax(1, p.cMeses));
    vDias->setValue(qMax(1, p.cDias));
    // Dates load only when NumeroDia gives cfecha1 a positive number; otherwise both editors keep
    // what they had, which is today's date after construction.
    if (NumeroDia(p.cfecha1) > 0) {
        vInicial->setDate(p.cfecha1);
        vFinal->setDate(p.cfecha2);
    }
    // Indexed by cPeriodo; a value outside 0 to 5 checks g0.
    QRadioButton* const porTipo[] = {g0, g1, g3, g2, g4, g5};
    porTipo[(p.cPeriodo >= 0 && p.cPeriodo <= 5) ? p.cPeriodo : 0]->setChecked(true);
    habilita();
}

PeriodoLista::Eleccion TfPeriodo::eleccion() const
{
    PeriodoLista::Eleccion e;
    // With g0 checked, tipo keeps the value a new Eleccion has; all four inputs are copied
    // whatever the type, enabled or not.
    if (g1->isChecked())
        e.tipo = PeriodoVista::Meses;
    else if (g2->isChecked())
        e.tipo = PeriodoVista::Dias;
    else if (g3->isChecked())
        e.tipo = PeriodoVista::Rango;
    else if (g4->isChecked())
        e.tipo = PeriodoVista::Captura;
    else if (g5->isChecked())
        e.tipo = PeriodoVista::Hoy;
    e.meses = vMeses->value();
    e.dias = vDias->value();
    e.inicial = vInicial->date();
    e.final = vFinal->date();
    return e;
}

void TfPeriodo::habilita()
{
    vMeses->setEnabled(g1->isChecked());
    vDias->setEnabled(g2->isChecked());
    vInicial->setEnabled(g3->isChecked());
    vFinal->setEnabled(g3->isChecked());
}

void TfPeriodo::vFinalEnter()
{
    // A start on the 1st turns the end into that month's last day, replacing any end already
    // chosen; otherwise an end before the start is raised to it. In a 30-day month, start 1st
    // gives end 30th; start 10th with end 5th gives end 10th.
    const QDate inicial = vInicial->date();
    if (inicial.day() == 1)
        vFinal->setDate(ultimoDelMes(inicial));
    else if (vFinal->date() < inicial)
        vFinal->setDate(inicial);
}

void TfPeriodo::accept()
{
    // Only for the range choice: a start after the end moves the end to the start's month end,
    // which is never before the start because both share the month.
    if (g3->isChecked() && vInicial->date() > vFinal->date())
        vFinal->setDate(ultimoDelMes(vInicial->date()));
    QDialog::accept();
}

bool TfPeriodo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vInicial && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true keeps Enter from reaching the dialog, where it would press the default
        // Aceptar button, so Enter in the first date only moves on to the second.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            vFinal->setFocus();
            return true;
        }
    }
    if (objeto == vFinal && evento->type() == QEvent::FocusIn)
        vFinalEnter();
    return QDialog::eventFilter(objeto, evento);
}
