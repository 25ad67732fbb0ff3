/*
 * Asks for the recipient addresses of a document, starting from the client's address that the
 * caller passes in. Return or Enter in the field is caught by the event filter and only moves
 * focus to "Aceptar". Clicking "Aceptar" refuses a blank field with a notice. Otherwise it hands
 * the text, after QuitaEspacios, to ValidaCorreos, and it closes with OK only when that check
 * passes.
 */
#include "printing/tfdircorreo.h"

#include "comun/correos.h"
#include "comun/mensaje.h"
#include "comun/texto.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfDirCorreo::TfDirCorreo(const QString& correoCliente, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Envío de documento por correo electrónico."));
    auto* etiqueta = new QLabel(QStringLiteral("Correo destinatario:"), this);
    vCorreo = new QLineEdit(correoCliente, this);
    etiqueta->setBuddy(vCorreo);
    auto* ayuda = new QLabel(QStringLiteral("(Dirección de correo electronico a donde será enviado el documento)"), this);
    bAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    bCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    // Enter in the field only moves to "Aceptar"; there it presses it.
    bCancelar->setAutoDefault(false);
    // The dialog receives the field's key presses before the field does, through eventFilter.
    vCorreo->installEventFilter(this);

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bAceptar);
    botones->addWidget(bCancelar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(etiqueta);
    l->addWidget(vCorreo);
    l->addWidget(ayuda);
    l->addLayout(botones);
    vCorreo->setMinimumWidth(420);

    connect(bAceptar, &QPushButton::clicked, this, &TfDirCorreo::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    vCorreo->setFocus();
}

QString TfDirCorreo::direcciones() const
{
    return QuitaEspacios(vCorreo->text());
}

bool TfDirCorreo::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vCorreo && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Returning true consumes the key, so neither the field nor the dialog acts on it. The
        // user must confirm with a second Enter, this time on "Aceptar".
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            bAceptar->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfDirCorreo::bAceptarClick()
{
    // The raw text is checked first so that an empty field gets its own notice. After that,
    // ValidaCorreos sees the stripped text. When it refuses, this code only gives focus back to
    // the field and shows no notice of its own.
    if (EsVacio(vCorreo->text())) {
        Mensaje(QStringLiteral("Es necesario especificar una dirección de correo válida."), kAvisoSistema,
                mb::Ok | mb::IconInformation);
        vCorreo->setFocus();
        return;
    }
    if (!ValidaCorreos(direcciones())) {
        vCorreo->setFocus();
        return;
    }
    accept();
}
