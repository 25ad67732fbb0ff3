/*
 * Builds the date panel: four radio buttons, each beside its controls, over a SelectorFechas that
 * holds the choice and the values. A change in any control writes its value into m_selector, then
 * through cambia checks the matching radio button and makes it the selector. Clicking a radio
 * button only changes the selector. Both paths emit rangoCambiado unless Editing is set. The
 * constructor sets Editing while loading the initial values, so building the panel emits nothing.
 */
#include "lists/panel_fechas.h"

#include "lists/periodo_vista.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

QSpinBox* anio(QWidget* parent)
{
    // Both year boxes share the selector's year limits.
    auto* s = new QSpinBox(parent);
    s->setRange(SelectorFechas::kPrimerAnio, SelectorFechas::kUltimoAnio);
    return s;
}

} // namespace

PanelFechas::PanelFechas(const QDate& hoy, QWidget* parent)
    : QWidget(parent)
    , m_selector(hoy)
{
    rSemana = new QRadioButton(QStringLiteral("Por &Semana:"), this);
    rFecha = new QRadioButton(QStringLiteral("Por &Fecha:"), this);
    rMes = new QRadioButton(QStringLiteral("por &Mes:"), this);
    rAnio = new QRadioButton(QStringLiteral("&por Año:"), this);
    vSemana = new QComboBox(this);
    vSemana->addItems(m_selector.semanas);
    vFecha = new QDateEdit(this);
    vFecha->setCalendarPopup(true);
    vFecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    vMes = new QComboBox(this);
    for (int mes = 1; mes <= 12; ++mes)
        vMes->addItem(NombreMes(mes));
    vAnioMes = anio(this);
    vAnio = anio(this);

    auto* rejilla = new QGridLayout(this);
    rejilla->addWidget(rSemana, 0, 0);
    rejilla->addWidget(vSemana, 0, 1, 1, 2);
    rejilla->addWidget(rFecha, 1, 0);
    rejilla->addWidget(vFecha, 1, 1, 1, 2);
    rejilla->addWidget(rMes, 2, 0);
    rejilla->addWidget(vMes, 2, 1);
    rejilla->addWidget(vAnioMes, 2, 2);
    rejilla->addWidget(rAnio, 3, 0);
    rejilla->addWidget(new QLabel(QStringLiteral("Año"), this), 3, 1, Qt::AlignRight);
    rejilla->addWidget(vAnio, 3, 2);

    const std::pair<QRadioButton*, SelectorFechas::Selector> botones[] = {
        {rSemana, SelectorFechas::Semana}, {rFecha, SelectorFechas::Fecha}, {rMes, SelectorFechas::Mes}, {rAnio, SelectorFechas::Anio}};
    // The capture selector = selector copies the binding, since structured bindings cannot be
    // captured directly before C++20.
    for (const auto& [boton, selector] : botones)
        connect(boton, &QRadioButton::clicked, this, [this, selector = selector] { elige(selector); });
    connect(vSemana, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // An index of -1 (an emptied combo) is taken as the first week.
        m_selector.semana = qMax(0, indice);
        cambia(SelectorFechas::Semana);
    });
    connect(vFecha, &QDateEdit::dateChanged, this, [this](const QDate& fecha) {
        m_selector.fecha = fecha;
        cambia(SelectorFechas::Fecha);
    });
    connect(vMes, &QComboBox::currentIndexChanged, this, [this](int indice) {
        // Index 0 is January, so the month is index + 1.
        m_selector.mes = indice + 1;
        cambia(SelectorFechas::Mes);
    });
    connect(vAnioMes, &QSpinBox::valueChanged, this, [this](int valor) {
        m_selector.anioMes = valor;
        cambia(SelectorFechas::Mes);
    });
    connect(vAnio, &QSpinBox::valueChanged, this, [this](int valor) {
        m_selector.anio = valor;
        cambia(SelectorFechas::Anio);
    });

    // Editing keeps the setters below from reselecting and emitting. The values come from a copy
    // because each setter's handler writes back into m_selector while they are set.
    Editing = true;
    const SelectorFechas inicio = m_selector;
    vSemana->setCurrentIndex(inicio.semana);
    vFecha->setDate(inicio.fecha);
    vMes->setCurrentIndex(inicio.mes - 1);
    vAnioMes->setValue(inicio.anioMes);
    vAnio->setValue(inicio.anio);
    rSemana->setChecked(true);
    Editing = false;
}

void PanelFechas::elige(SelectorFechas::Selector selector)
{
    m_selector.selector = selector;
    if (!Editing)
        Q_EMIT rangoCambiado();
}

void PanelFechas::cambia(SelectorFechas::Selector selector)
{
    if (Editing)
        return;
    // Indexed by the selector value, so this order must follow the Selector enum.
    QRadioButton* const botones[] = {rSemana, rFecha, rMes, rAnio};
    // setChecked does not emit clicked, so elige runs once, here.
    botones[selector]->setChecked(true);
    elige(selector);
}
