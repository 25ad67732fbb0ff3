/*
 * A small tool dialog that asks for an option name. Aceptar closes it as accepted only when
 * DisenoSeguridad::NombreOpcionValido approves the text; otherwise focus returns to the field and
 * the dialog stays open. Cancelar rejects without any check, and the caller reads vValor after an
 * accepted close.
 */
#include "admin/tfcheckbutton.h"

#include "admin/diseno_seguridad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfCheckButton::TfCheckButton(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Definición de la seguridad"));
    setWindowFlag(Qt::Tool);
    auto* etiqueta = new QLabel(QStringLiteral("Nombre de la opción:"), this);
    vValor = new QLineEdit(this);
    vValor->setMinimumWidth(280);
    etiqueta->setBuddy(vValor);
    bAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    // As the default button, Enter goes through the same check in bAceptarClick.
    bAceptar->setDefault(true);
    bCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(bAceptar);
    botones->addWidget(bCancelar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(etiqueta);
    columna->addWidget(vValor);
    columna->addLayout(botones);

    connect(bAceptar, &QPushButton::clicked, this, &TfCheckButton::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    vValor->setFocus();
}

void TfCheckButton::bAceptarClick()
{
    if (!DisenoSeguridad::NombreOpcionValido(vValor->text())) {
        vValor->setFocus();
        return;
    }
    accept();
}
