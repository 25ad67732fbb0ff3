// The "Google" button of the e-mail page: the Gmail account authorised in
// the browser.
#include "admin/tfconfiguracion.h"

#include "printing/cuenta_correo.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace {
// The OAuth client of this installation, asked for once and kept in the
// settings; the secret is typed masked.
bool PideClienteGoogle(QWidget* padre, Registro& registro, CuentaCorreo& cuenta)
{
    const QString titulo = QStringLiteral("Cliente de Google");
    bool ok = false;
    const QString id = QInputDialog::getText(padre, titulo, QStringLiteral("Identificador del cliente OAuth de Google:"),
                                             QLineEdit::Normal, cuenta.clienteId, &ok)
                           .trimmed();
    // A cancelled or blank identifier stops before the secret is asked, and nothing is written.
    if (!ok || id.isEmpty())
        return false;
    const QString secreto = QInputDialog::getText(padre, titulo, QStringLiteral("Secreto del cliente OAuth de Google:"),
                                                  QLineEdit::Password, QString(), &ok)
                                .trimmed();
    if (!ok || secreto.isEmpty())
        return false;
    // Both values are written only after both were given, so cancelling the secret prompt leaves
    // the stored client unchanged.
    registro.escribe(clave_correo::kClienteId, id);
    registro.escribe(clave_correo::kClienteSecreto, secreto);
    cuenta.clienteId = id;
    cuenta.clienteSecreto = secreto;
    return true;
}
} // namespace

void TfConfiguracion::leeCuentaGuardada()
{
    // The saved account file sits next to the executable; an empty saved address leaves whatever
    // sender is already typed in the field.
    m_cuentaGuardada = LeeCuentaGuardada(QCoreApplication::applicationDirPath() + QStringLiteral("/tokens.txt"));
    if (!m_cuentaGuardada.correo.isEmpty())
        vCorreoRem->setText(m_cuentaGuardada.correo);
}

void TfConfiguracion::btnGoogleClick()
{
    // tomaCampos runs first, so the sender, host and port on screen override those stored in the
    // settings for this authorisation.
    tomaCampos();
    Registro& registro = m_sesion.registro();
    CuentaCorreo cuenta = LeeCuentaCorreo(registro);
    cuenta.CorreoRem = m_edicion.CorreoRem;
    cuenta.Host = m_edicion.Host;
    cuenta.Puerto = m_edicion.Puerto;
    bool enfocaCorreo = false;
    // AutorizaGmail gets two callbacks: one asks for the OAuth client when needed, the other
    // persists the returned tokens. It also sets enfocaCorreo to report whether the sender address
    // was the problem.
    const auto tokens = AutorizaGmail(
        cuenta, m_cuentaGuardada, navegadorGoogle,
        [this, &registro](CuentaCorreo& c) { return PideClienteGoogle(this, registro, c); },
        [&registro, &cuenta](const TokensGoogle& t) { GuardaAutorizacionGmail(registro, cuenta, t); }, &enfocaCorreo);
    // On failure the sender field gets focus only when AutorizaGmail flagged it; otherwise the
    // window stays as it was.
    if (!tokens) {
        if (enfocaCorreo)
            vCorreoRem->setFocus();
        return;
    }
    // The access token becomes the password both in the editing state and in the masked field, so
    // a later save keeps them consistent.
    m_edicion.Password = tokens->acceso;
    vPass->setText(tokens->acceso);
}
