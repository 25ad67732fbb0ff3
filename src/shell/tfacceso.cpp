/*
 * Builds the authorisation dialog and runs it. solicita stores the connect callback, presets or
 * clears the user name and runs the modal loop. bOkClick tries the callback and accepts only when
 * it connects; otherwise the dialog stays open for another try. Enter walks from the user to the
 * password and then to Aceptar.
 */
#include "shell/tfacceso.h"

#include "comun/ejecuta_con_aviso.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kLargoMaximo = 31;

} // namespace

TfAcceso::TfAcceso(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Acceso al sistema"));
    vUser = new QLineEdit(this);
    vUser->setMaxLength(kLargoMaximo);
    vPass = new QLineEdit(this);
    vPass->setMaxLength(kLargoMaximo);
    vPass->setEchoMode(QLineEdit::Password);
    bOk = new QPushButton(QStringLiteral("&Aceptar"), this);
    bCancel = new QPushButton(QStringLiteral("&Cancelar"), this);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuario:"), vUser);
    campos->addRow(QStringLiteral("Contraseña:"), vPass);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(bOk);
    botones->addWidget(bCancel);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(campos);
    columna->addLayout(botones);
    setMinimumWidth(300);

    // An upper-case edit: what is typed shows in capitals.
    connect(vUser, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // The cursor is saved because setText puts it at the end; restoring it lets the user type
        // in the middle of the name.
        const int cursor = vUser->cursorPosition();
        vUser->setText(texto.toUpper());
        vUser->setCursorPosition(cursor);
    });
    connect(bOk, &QPushButton::clicked, this, &TfAcceso::bOkClick);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    vUser->installEventFilter(this);
    vPass->installEventFilter(this);
}

bool TfAcceso::solicita(bool soloSysdba, const Conecta& conecta)
{
    // The callback is held only for this call and cleared after exec, so a later click outside a
    // request connects nothing.
    m_conecta = conecta;
    vUser->setText(soloSysdba ? QStringLiteral("SYSDBA") : QString());
    // With soloSysdba the name is fixed to SYSDBA and cannot be edited, so only its password is
    // asked.
    vUser->setReadOnly(soloSysdba);
    vPass->clear();
    vUser->setFocus();
    const bool confirmado = exec() == QDialog::Accepted;
    m_conecta = nullptr;
    // The password is wiped on every way out, accepted or cancelled, so it does not stay in the
    // widget.
    vPass->clear();
    return confirmado;
}

void TfAcceso::bOkClick()
{
    bool conectado = false;
    // A missing callback counts as a failed login; if the callback raises an error, the assignment
    // never happens and conectado stays false.
    EjecutaConAviso([&] { conectado = m_conecta && m_conecta(vUser->text(), vPass->text()); });
    if (conectado) {
        accept();
        return;
    }
    vUser->setFocus();
}

bool TfAcceso::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter is consumed here instead of pressing the dialog's default button: from the user it
        // moves to the password, from the password it only gives Aceptar the focus.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (objeto == vUser)
                vPass->setFocus();
            else
                bOk->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
