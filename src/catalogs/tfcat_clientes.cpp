/*
 * A modal dialog for one customer's data, working on an EdicionCliente owned by the caller. The
 * static edita opens the edit, shows the dialog and copies the result out only on acceptance. The
 * constructor builds the toolbar and three groups, fills the lists, shows the edit's values, and
 * only then connects the person-type and no-RFC handlers, so the initial filling does not fire
 * them. muestra moves values from the edit to the controls and tomaCampos moves them back. Saving
 * copies the controls, asks the edit to save, and on refusal focuses the field the edit names.
 */
#include "catalogs/tfcat_clientes.h"

#include "comun/ejecuta_con_aviso.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Selects the item whose data is `id`, or none.
void eligeDato(QComboBox* combo, const QVariant& id)
{
    // findData gives -1 when the id is not listed, which leaves the combo with no selection.
    combo->setCurrentIndex(combo->findData(id));
}

int idElegido(const QComboBox* combo)
{
    // Returns -1 for no selection, where currentData would give an invalid variant that reads as
    // 0.
    return combo->currentIndex() < 0 ? -1 : combo->currentData().toInt();
}

QLabel* etiqueta(const QString& texto, QWidget* control)
{
    // setBuddy lets the label's & mnemonic move focus to the control.
    auto* l = new QLabel(texto, control->parentWidget());
    l->setBuddy(control);
    return l;
}

} // namespace

TfCat_Clientes::TfCat_Clientes(EdicionCliente& edicion, bool plazoEditable, QWidget* parent)
    : QDialog(parent)
    , m_edicion(edicion)
    , m_plazoEditable(plazoEditable)
{
    setWindowTitle(edicion.esNuevo() ? QStringLiteral("Cliente nuevo") : QStringLiteral("Datos del cliente"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 8);
    columna->addWidget(creaBarra());
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(10, 6, 10, 0);
    cuerpo->addWidget(creaGenerales());
    cuerpo->addWidget(creaDireccion());
    cuerpo->addWidget(creaFiscales());
    columna->addLayout(cuerpo, 1);

    // The lists are filled before muestra, so eligeDato can find the items to select.
    llenaListas();
    muestra();
    // Connected only after muestra, so selecting the initial values does not run the handlers.
    connect(cTipoPersona, &QComboBox::currentIndexChanged, this, &TfCat_Clientes::cTipoPersonaChange);
    connect(cSinRFC, &QCheckBox::toggled, this, &TfCat_Clientes::cSinRFCClick);
}

bool TfCat_Clientes::edita(Sesion& sesion, bool nuevo, int id, bool plazoEditable, ResultadoCliente* resultado,
                           QWidget* parent)
{
    EdicionCliente edicion(sesion);
    // When opening the edit fails, the dialog is never shown and edita returns false.
    if (!EjecutaConAviso([&] { edicion.Abre(nuevo, id); }))
        return false;
    TfCat_Clientes ventana(edicion, plazoEditable, parent);
    // A rejected dialog leaves *resultado untouched.
    if (ventana.exec() != QDialog::Accepted)
        return false;
    *resultado = edicion.resultado();
    return true;
}

QWidget* TfCat_Clientes::creaBarra()
{
    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barra->setIconSize(QSize(20, 20));
    bGuardar = barra->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Guardar"));
    // F11 triggers the same slot as the toolbar button.
    bGuardar->setShortcut(QKeySequence(Qt::Key_F11));
    bGuardar->setToolTip(QStringLiteral("Guardar los datos del cliente (F11)"));
    connect(bGuardar, &QAction::triggered, this, &TfCat_Clientes::bGuardarClick);
    return barra;
}

QLineEdit* TfCat_Clientes::campo(int largo, bool mayusculas)
{
    auto* e = new QLineEdit(this);
    e->setMaxLength(largo);
    // The dialog filters keys of this control to turn Enter into moving to the next field.
    e->installEventFilter(this);
    // textEdited fires only for user input, not for setText, so this setText does not loop. Typing
    // "abc" shows "ABC", with the cursor kept where it was instead of jumping to the end.
    connect(e, &QLineEdit::textEdited, e, [e, mayusculas](const QString& texto) {
        const QString ajustado = mayusculas ? texto.toUpper() : texto.toLower();
        if (ajustado != texto) {
            const int cursor = e->cursorPosition();
            e->setText(ajustado);
            e->setCursorPosition(cursor);
        }
    });
    return e;
}

QComboBox* TfCat_Clientes::lista()
{
    auto* c = new QComboBox(this);
    // Combos get the same Enter handling as the text fields.
    c->installEventFilter(this);
    c->setMinimumContentsLength(20);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return c;
}

QWidget* TfCat_Clientes::creaGenerales()
{
    auto* grupo = new QGroupBox(QStringLiteral("Datos generales"), this);
    // Text fields are upper-case unless created with false, as the email field is.
    vClave = campo(20);
    vClave->setToolTip(QStringLiteral("Clave principal"));
    vClave->setMaximumWidth(160);
    vNombre = campo(100);
    vContacto1 = campo(50);
    vContacto2 = campo(50);
    cVendedor = lista();
    cPlazo = lista();
    auto* r = new QGridLayout(grupo);
    r->addWidget(etiqueta(QStringLiteral("Clav&e:"), vClave), 0, 0);
    r->addWidget(vClave, 0, 1);
    r->addWidget(etiqueta(QStringLiteral("&Nombre:"), vNombre), 1, 0);
    r->addWidget(vNombre, 1, 1, 1, 3);
    r->addWidget(etiqueta(QStringLiteral("Contacto &1:"), vContacto1), 2, 0);
    r->addWidget(vContacto1, 2, 1);
    r->addWidget(etiqueta(QStringLiteral("Contacto &2:"), vContacto2), 2, 2);
    r->addWidget(vContacto2, 2, 3);
    r->addWidget(etiqueta(QStringLiteral("&Vendedor:"), cVendedor), 3, 0);
    r->addWidget(cVendedor, 3, 1);
    r->addWidget(etiqueta(QStringLiteral("&Plazo:"), cPlazo), 3, 2);
    r->addWidget(cPlazo, 3, 3);
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    return grupo;
}

QWidget* TfCat_Clientes::creaDireccion()
{
    auto* grupo = new QGroupBox(QStringLiteral("Dirección principal"), this);
    vCalle = campo(50);
    vNumExterior = campo(10);
    vNumInterior = campo(10);
    vNumExterior->setMinimumWidth(90);
    vNumInterior->setMinimumWidth(90);
    vColonia = campo(50);
    vCodigoPostal = campo(10);
    vReferencia = campo(50);
    cCiudad = lista();
    vTelefono1 = campo(35);
    vTelefono2 = campo(35);
    vFax = campo(35);
    vEmail = campo(200, false);
    auto* r = new QGridLayout(grupo);
    r->addWidget(etiqueta(QStringLiteral("C&alle:"), vCalle), 0, 0);
    r->addWidget(vCalle, 0, 1, 1, 3);
    auto* numeros = new QHBoxLayout;
    numeros->addWidget(etiqueta(QStringLiteral("Núm Exterior:"), vNumExterior));
    numeros->addWidget(vNumExterior);
    numeros->addWidget(etiqueta(QStringLiteral("Núm Interior:"), vNumInterior));
    numeros->addWidget(vNumInterior);
    r->addLayout(numeros, 0, 4, 1, 2);
    r->addWidget(etiqueta(QStringLiteral("C&olonia:"), vColonia), 1, 0);
    r->addWidget(vColonia, 1, 1, 1, 3);
    r->addWidget(etiqueta(QStringLiteral("C.P.:"), vCodigoPostal), 1, 4);
    r->addWidget(vCodigoPostal, 1, 5);
    r->addWidget(etiqueta(QStringLiteral("Referencia:"), vReferencia), 2, 0);
    r->addWidget(vReferencia, 2, 1, 1, 5);
    r->addWidget(etiqueta(QStringLiteral("Ciuda&d:"), cCiudad), 3, 0);
    r->addWidget(cCiudad, 3, 1, 1, 5);
    r->addWidget(etiqueta(QStringLiteral("&Teléfono 1:"), vTelefono1), 4, 0);
    r->addWidget(vTelefono1, 4, 1);
    r->addWidget(etiqueta(QStringLiteral("Teléfono 2:"), vTelefono2), 4, 2);
    r->addWidget(vTelefono2, 4, 3);
    r->addWidget(etiqueta(QStringLiteral("&Fax:"), vFax), 4, 4);
    r->addWidget(vFax, 4, 5);
    r->addWidget(etiqueta(QStringLiteral("e&mail:"), vEmail), 5, 0);
    r->addWidget(vEmail, 5, 1, 1, 5);
    r->setColumnStretch(1, 2);
    r->setColumnStretch(3, 1);
    r->setColumnStretch(5, 1);
    return grupo;
}

QWidget* TfCat_Clientes::creaFiscales()
{
    auto* grupo = new QGroupBox(QStringLiteral("Datos fiscales"), this);
    vRFC = campo(18);
    cSinRFC = new QCheckBox(QStringLiteral("Sin RFC"), this);
    cTipoPersona = lista();
    // The item data "F" and "M" are matched against the edit's TipoPersona() in muestra.
    cTipoPersona->addItem(QStringLiteral("Física"), QStringLiteral("F"));
    cTipoPersona->addItem(QStringLiteral("Moral"), QStringLiteral("M"));
    cRegimen = lista();
    vNombreFiscal = campo(250);
    vDomicilioFiscal = campo(10);
    auto* r = new QGridLayout(grupo);
    r->addWidget(etiqueta(QStringLiteral("&R.F.C.:"), vRFC), 0, 0);
    auto* rfc = new QHBoxLayout;
    rfc->addWidget(vRFC, 1);
    rfc->addWidget(cSinRFC);
    r->addLayout(rfc, 0, 1);
    r->addWidget(etiqueta(QStringLiteral("&Tipo de persona:"), cTipoPersona), 0, 2);
    r->addWidget(cTipoPersona, 0, 3);
    r->addWidget(etiqueta(QStringLiteral("&Régimen fiscal del cliente:"), cRegimen), 1, 0);
    r->addWidget(cRegimen, 1, 1, 1, 3);
    r->addWidget(etiqueta(QStringLiteral("Nombre físcal:"), vNombreFiscal), 2, 0);
    r->addWidget(vNombreFiscal, 2, 1, 1, 3);
    r->addWidget(etiqueta(QStringLiteral("Domicilio físcal:"), vDomicilioFiscal), 3, 0);
    r->addWidget(vDomicilioFiscal, 3, 1);
    r->setColumnStretch(1, 1);
    r->setColumnStretch(3, 1);
    return grupo;
}

void TfCat_Clientes::llenaListas()
{
    const CatalogosCliente& c = m_edicion.catalogos();
    for (const OpcionCliente& v : c.vendedores())
        cVendedor->addItem(v.nombre, v.id);
    for (const OpcionCliente& p : c.plazos())
        cPlazo->addItem(p.nombre, p.id);
    for (const CiudadCliente& ciudad : c.ciudades())
        cCiudad->addItem(ciudad.Ciudad + QStringLiteral(", ") + ciudad.Estado + QStringLiteral(", ") + ciudad.Pais,
                         ciudad.cd_id);
    // The regimes are filled separately, because cTipoPersonaChange rebuilds them after a change
    // of person type.
    llenaRegimenes();
}

void TfCat_Clientes::llenaRegimenes()
{
    // Signals are blocked while the list is rebuilt; the edit's Regimen is then reselected, or
    // nothing when it is no longer listed.
    const QSignalBlocker silencio(cRegimen);
    cRegimen->clear();
    for (const RegimenFiscal& r : m_edicion.catalogos().regimenes())
        cRegimen->addItem(r.Clave + QStringLiteral(" - ") + r.Nombre, r.Clave);
    eligeDato(cRegimen, m_edicion.Regimen);
}

void TfCat_Clientes::muestra()
{
    const EdicionCliente& e = m_edicion;
    // Shown in the case they will be saved in.
    const auto texto = [](QLineEdit* control, const QString& valor) { control->setText(valor.toUpper()); };
    texto(vClave, e.Clave);
    // The key can be edited only when ClavesAdministradas allows it.
    vClave->setEnabled(e.ClavesAdministradas());
    texto(vNombre, e.Nombre);
    texto(vContacto1, e.Contacto1);
    texto(vContacto2, e.Contacto2);
    eligeDato(cVendedor, e.VendedorId);
    eligeDato(cPlazo, e.PlazoId);
    // The term is locked unless the caller allowed it to be edited.
    cPlazo->setEnabled(m_plazoEditable);
    texto(vCalle, e.Calle);
    texto(vNumExterior, e.NumExterior);
    texto(vNumInterior, e.NumInterior);
    texto(vColonia, e.Colonia);
    texto(vReferencia, e.Referencia);
    eligeDato(cCiudad, e.CiudadId);
    texto(vCodigoPostal, e.CodigoPostal);
    texto(vTelefono1, e.Telefono1);
    texto(vTelefono2, e.Telefono2);
    texto(vFax, e.Fax);
    // The email is the one field shown in lower case, matching its lower-casing field.
    vEmail->setText(e.Email.toLower());
    texto(vRFC, e.RFC);
    eligeDato(cTipoPersona, e.TipoPersona());
    eligeDato(cRegimen, e.Regimen);
    texto(vNombreFiscal, e.NombreFiscal);
    texto(vDomicilioFiscal, e.DomicilioFiscal);
    // Saving is disabled when the edit reports it cannot be saved.
    bGuardar->setEnabled(e.PuedeGuardar());
}

void TfCat_Clientes::tomaCampos()
{
    EdicionCliente& e = m_edicion;
    e.Clave = vClave->text();
    e.Nombre = vNombre->text();
    e.Contacto1 = vContacto1->text();
    e.Contacto2 = vContacto2->text();
    e.VendedorId = idElegido(cVendedor);
    // A list with no selection stores -1.
    e.PlazoId = idElegido(cPlazo);
    e.Calle = vCalle->text();
    e.NumExterior = vNumExterior->text();
    e.NumInterior = vNumInterior->text();
    e.Colonia = vColonia->text();
    e.Referencia = vReferencia->text();
    e.CiudadId = idElegido(cCiudad);
    e.CodigoPostal = vCodigoPostal->text();
    e.Telefono1 = vTelefono1->text();
    e.Telefono2 = vTelefono2->text();
    e.Fax = vFax->text();
    e.Email = vEmail->text();
    e.RFC = vRFC->text();
    // With no regime selected, this stores an empty string.
    e.Regimen = cRegimen->currentData().toString();
    e.NombreFiscal = vNombreFiscal->text();
    e.DomicilioFiscal = vDomicilioFiscal->text();
}

void TfCat_Clientes::enfoca(CampoCliente campo)
{
    QWidget* control = nullptr;
    switch (campo) {
    case CampoCliente::Clave:
        control = vClave;
        break;
    case CampoCliente::Nombre:
        control = vNombre;
        break;
    case CampoCliente::Vendedor:
        control = cVendedor;
        break;
    case CampoCliente::Plazo:
        control = cPlazo;
        break;
    case CampoCliente::Ciudad:
        control = cCiudad;
        break;
    case CampoCliente::RFC:
        // When no RFC is checked, the RFC field is disabled, so the checkbox takes the focus
        // instead.
        control = cSinRFC->isChecked() ? static_cast<QWidget*>(cSinRFC) : vRFC;
        break;
    // No field to focus; this also keeps control from staying null.
    case CampoCliente::Ninguno:
        return;
    }
    control->setFocus();
}

bool TfCat_Clientes::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // The key is consumed, so Enter moves focus instead of reaching the dialog's default
        // button.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfCat_Clientes::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Set after the base handler, so the name field gets the focus once the dialog is shown.
    vNombre->setFocus();
}

void TfCat_Clientes::cTipoPersonaChange()
{
    // The controls are copied into the edit first, so the type change works on the typed values.
    // This includes the chosen regime that llenaRegimenes reselects.
    tomaCampos();
    EjecutaConAviso([this] { m_edicion.setTipoPersona(cTipoPersona->currentData().toString()); });
    llenaRegimenes();
}

void TfCat_Clientes::cSinRFCClick(bool sinRFC)
{
    // Disables the RFC field while no RFC is checked, and shows the RFC the edit now holds.
    m_edicion.setSinRFC(sinRFC);
    vRFC->setEnabled(!sinRFC);
    if (sinRFC)
        vRFC->setText(m_edicion.RFC);
}

void TfCat_Clientes::bGuardarClick()
{
    // Guards the case where the slot runs while saving is disabled.
    if (!bGuardar->isEnabled())
        return;
    tomaCampos();
    CampoCliente foco = CampoCliente::Ninguno;
    // On refusal, Guarda sets foco to the field at fault. accept() closes the dialog as Accepted,
    // so edita copies the result.
    if (m_edicion.Guarda(&foco))
        accept();
    else
        enfoca(foco);
}
