/*
 * A dialog that picks a salesperson through an `EleccionVendedor`. Typing in the key field calls
 * `CambiaClave` and clears the shown name. Enter, caught by the event filter, calls
 * `ConfirmaClave` and shows the name. "Aceptar" accepts only when `Acepta()` agrees. `elige` runs
 * the dialog modally and copies the ID and name out only when it is accepted.
 */
#include "catalogs/tfov_vendedor.h"

#include "comun/ejecuta_con_aviso.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfov_vendedor::Tfov_vendedor(Sesion& sesion, QWidget* parent)
    : QDialog(parent)
    , m_eleccion(sesion)
{
    setWindowTitle(QStringLiteral("Seleccione un vendedor"));
    vClave = new QLineEdit(this);
    vClave->setMaxLength(20);
    // The filter consumes Return and Enter on this field, so the dialog's own Enter handling never
    // sees them.
    vClave->installEventFilter(this);
    lNombre = new QLabel(this);
    lNombre->setMinimumWidth(280);
    QFont negrita = lNombre->font();
    negrita.setBold(true);
    lNombre->setFont(negrita);

    auto* botones = new QDialogButtonBox(this);
    bAceptar = botones->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    bCancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    // Enter confirms the key; only a click or Space presses "Aceptar".
    bAceptar->setAutoDefault(false);
    bCancelar->setAutoDefault(false);

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Clave:"), vClave);
    campos->addRow(QString(), lNombre);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(campos);
    columna->addStretch(1);
    columna->addWidget(botones);

    // Any edit drops the earlier confirmation, so a key typed but not confirmed with Enter is left
    // to `Acepta` to judge.
    connect(vClave, &QLineEdit::textChanged, this, [this] {
        m_eleccion.CambiaClave();
        lNombre->clear();
    });
    connect(bAceptar, &QPushButton::clicked, this, &Tfov_vendedor::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// `id` and `nombre` must point to valid storage. They are written only on acceptance and are left
// untouched on cancel.
bool Tfov_vendedor::elige(Sesion& sesion, QWidget* parent, int* id, QString* nombre)
{
    Tfov_vendedor dialogo(sesion, parent);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    *id = dialogo.eleccion().ID;
    *nombre = dialogo.eleccion().Nombre;
    return true;
}

bool Tfov_vendedor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == vClave && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            vClaveEnter();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void Tfov_vendedor::vClaveEnter()
{
    // `encontrado` starts false, so a call that fails inside `EjecutaConAviso` counts as not
    // found.
    bool encontrado = false;
    EjecutaConAviso([this, &encontrado] { encontrado = m_eleccion.ConfirmaClave(vClave->text().trimmed()); });
    // Whatever `m_eleccion` now holds as its name is shown, found or not. Focus then goes to
    // "Aceptar" on success, or back to the key on failure.
    lNombre->setText(m_eleccion.Nombre);
    if (encontrado)
        bAceptar->setFocus();
    else
        vClave->setFocus();
}

void Tfov_vendedor::bAceptarClick()
{
    // `Acepta` decides; a refusal keeps the dialog open with focus on the key.
    if (m_eleccion.Acepta())
        accept();
    else
        vClave->setFocus();
}
