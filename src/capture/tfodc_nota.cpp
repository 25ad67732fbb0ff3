/*
 * A dialog that shows the note of one line and, in edit mode, lets the user edit it, with the
 * article name shown read-only. Aceptar closes the dialog with accept only when the note has text;
 * nota() gives the text after the dialog closes.
 */
#include "capture/tfodc_nota.h"

#include "comun/mensaje.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfodc_nota::Tfodc_nota(const QString& articulo, const QString& nota, bool edicion, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Notas adicionales del artículo"));
    txtArticulo = new QLineEdit(articulo, this);
    txtArticulo->setReadOnly(true);
    txtArticulo->setFocusPolicy(Qt::NoFocus);
    vNota = new QPlainTextEdit(nota, this);
    vNota->setReadOnly(!edicion);
    // Tab leaves the note instead of inserting a tab character.
    vNota->setTabChangesFocus(true);
    vNota->setPlaceholderText(QStringLiteral("Número de serie o lote"));

    auto* botones = new QDialogButtonBox(this);
    bAceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    bCancelar = botones->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    bAceptar->setEnabled(edicion);
    // Buttons do not become default by taking focus; Aceptar is the default button only in edit
    // mode.
    bAceptar->setDefault(edicion);
    bAceptar->setAutoDefault(false);
    bCancelar->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Artículo:"), txtArticulo);
    campos->addRow(QStringLiteral("Nota:"), vNota);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(campos);
    columna->addWidget(botones);
    resize(480, 200);

    connect(bAceptar, &QPushButton::clicked, this, &Tfodc_nota::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QString Tfodc_nota::nota() const
{
    return vNota->toPlainText();
}

void Tfodc_nota::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Focus goes to the note on each show, after the base handler has run.
    vNota->setFocus();
}

void Tfodc_nota::bAceptarClick()
{
    // Whitespace alone counts as empty; the dialog stays open with focus back on the note.
    if (vNota->toPlainText().trimmed().isEmpty()) {
        Mensaje(QStringLiteral("Es necesario capturar el número de serio o lote"), kAvisoSistema);
        vNota->setFocus();
        return;
    }
    accept();
}
