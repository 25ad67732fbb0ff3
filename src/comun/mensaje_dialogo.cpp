/*
 * Presents each Mensaje as a QMessageBox: the mb:: option bits pick the icon and the buttons, and
 * each button carries the mb:: answer it stands for. mostrar turns the text's line breaks into
 * line feeds, finds a parent window, builds the box with the system's own button texts, sets the
 * default and escape buttons, runs it modally and maps the clicked button back to an mb:: answer.
 */
#include "comun/mensaje_dialogo.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon iconoDe(unsigned opciones)
{
    // mb::icono keeps only the 0x00F0 bits, so at most one icon applies; no icon bits, or an
    // unlisted value, gives NoIcon.
    switch (mb::icono(opciones)) {
    case mb::IconError:
        return QMessageBox::Critical;
    case mb::IconQuestion:
        return QMessageBox::Question;
    case mb::IconWarning:
        return QMessageBox::Warning;
    case mb::IconInformation:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct Boton {
    QMessageBox::StandardButton boton;
    int respuesta;
    QString texto;
};

QList<Boton> botonesDe(unsigned opciones)
{
    // The system's own texts, whatever translation Qt has loaded.
    const Boton aceptar{QMessageBox::Ok, mb::IdOk, QStringLiteral("Aceptar")};
    const Boton si{QMessageBox::Yes, mb::IdYes, QStringLiteral("Sí")};
    const Boton no{QMessageBox::No, mb::IdNo, QStringLiteral("No")};
    const Boton cancelar{QMessageBox::Cancel, mb::IdCancel, QStringLiteral("Cancelar")};
    // Only the low four bits count: mb::Ok (0) and any unlisted value get a single Aceptar button.
    switch (mb::botones(opciones)) {
    case mb::OkCancel:
        return {aceptar, cancelar};
    case mb::YesNoCancel:
        return {si, no, cancelar};
    case mb::YesNo:
        return {si, no};
    default:
        return {aceptar};
    }
}

} // namespace

int PresentadorMensajesDialogo::mostrar(const QString& texto, const QString& titulo, unsigned opciones)
{
    // The texts break lines with a carriage return (alone or before a line feed).
    QString lineas = texto;
    // "\r\n" is replaced first, so a CR LF pair becomes one line feed and not two.
    lineas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QWidget* padre = QApplication::activeModalWidget();
    if (!padre)
        padre = QApplication::activeWindow();
    if (!padre)
        padre = m_ventana;
    QMessageBox caja(iconoDe(opciones), titulo, lineas, QMessageBox::NoButton, padre);
    const QList<Boton> botones = botonesDe(opciones);
    for (const Boton& b : botones)
        caja.addButton(b.boton)->setText(b.texto);
    // DefButton2 preselects the second button, e.g. No in YesNo or Cancelar in OkCancel; with only
    // Aceptar, index 1 does not exist and the first stays the default.
    const int porOmision = (opciones & mb::DefButton2) && botones.size() > 1 ? 1 : 0;
    caja.setDefaultButton(botones.at(porOmision).boton);
    // Esc answers the last button (Cancel or No), as the system's boxes do.
    caja.setEscapeButton(botones.last().boton);
    caja.exec();
    // Each Boton maps back through caja.button(), because addButton may return a different button
    // for a standard button than the caller keeps.
    const QAbstractButton* pulsado = caja.clickedButton();
    for (const Boton& b : botones) {
        if (pulsado == caja.button(b.boton))
            return b.respuesta;
    }
    // With no matching button, the answer is the last button's, the same one Esc gives.
    return botones.last().respuesta;
}
