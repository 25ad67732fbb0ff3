/*
 * Gives hosted module windows their shared behaviour: empty defaults for the hooks subclasses
 * override, function keys that press tagged buttons, sizing and date setup once on the first show,
 * and a close that asks FormCloseQuery before calling OnClose.
 */
#include "shell/tmform.h"

#include "comun/ejecuta_con_aviso.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>

TMForm::TMForm(QWidget* parent)
    : QWidget(parent)
    , MainMenu(new QMenuBar(this))
{
    // The menu bar is made for subclasses to fill but is hidden inside the window itself.
    MainMenu->hide();
    // Hosted windows cover the background and the windows beneath them.
    setAutoFillBackground(true);
}

TMForm::~TMForm() = default;

void TMForm::DoIt(const QString&) {}

void TMForm::DoFiltroChange(QObject*) {}

bool TMForm::FormKeyDown(QKeyEvent*)
{
    return false;
}

bool TMForm::FormKeyPress(QKeyEvent*)
{
    return false;
}

bool TMForm::FormKeyUp(QKeyEvent* evento)
{
    const int tecla = evento->key();
    // F1 to F4 and auto-repeated keys are left alone, so holding a key presses the button only
    // once.
    if (tecla < Qt::Key_F5 || tecla > Qt::Key_F12 || evento->isAutoRepeat())
        return false;
    // Each key maps to minus its F number: F5 gives -5, F12 gives -12. The first enabled button
    // found with that Tag is clicked.
    const int tag = -(tecla - Qt::Key_F1 + 1);
    const QList<QAbstractButton*> botones = findChildren<QAbstractButton*>();
    for (QAbstractButton* boton : botones) {
        const QVariant t = boton->property("Tag");
        if (t.isValid() && t.toInt() == tag && boton->isEnabled()) {
            boton->click();
            return true;
        }
    }
    return false;
}

bool TMForm::FormCloseQuery()
{
    return true;
}

void TMForm::showEvent(QShowEvent* evento)
{
    // Subclasses build their controls in their constructors: the first show
    // is the first moment every date picker exists.
    if (!m_mostrada) {
        m_mostrada = true;
        AjustaAPantalla();
        InicializaFechas();
    }
    QWidget::showEvent(evento);
}

void TMForm::closeEvent(QCloseEvent* evento)
{
    bool cerrar = false;
    EjecutaConAviso([&] { cerrar = FormCloseQuery(); }); // after an error the window stays
    if (!cerrar) {
        evento->ignore();
        return;
    }
    evento->accept();
    if (OnClose)
        OnClose(this);
}

void TMForm::InicializaFechas()
{
    const QDate hoy = QDate::currentDate();
    const QDate primero(hoy.year(), hoy.month(), 1);
    const QList<QDateEdit*> fechas = findChildren<QDateEdit*>();
    for (QDateEdit* fecha : fechas) {
        switch (fecha->property("Tag").toInt()) {
        // Tag 1 gets the first day of the current month and tag 2 its last day, found as the first
        // of next month minus one, e.g. the 29th in February of a leap year; every other picker
        // gets today.
        case 1:
            fecha->setDate(primero);
            break;
        case 2:
            fecha->setDate(primero.addMonths(1).addDays(-1));
            break;
        default:
            fecha->setDate(hoy);
            break;
        }
    }
}

void TMForm::AjustaAPantalla()
{
    const QScreen* pantalla = screen();
    // Only the width is cut to the screen's available width; the height is kept.
    if (pantalla && width() > pantalla->availableGeometry().width())
        resize(pantalla->availableGeometry().width(), height());
}
