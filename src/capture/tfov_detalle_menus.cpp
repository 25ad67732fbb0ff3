/*
 * Builds the customer menu and the grid's pop-up menu, and applies the grid's colours. The
 * customer actions are created once and then shared. They appear under bEditCte and in the grid's
 * pop-up menu, and the window's keys trigger them as well, so each handler repeats its own check
 * of edit mode and permission. Colours reach the grid through the colours dialog's
 * coloresGuardados signal.
 */
#include "capture/tfov_detalle.h"

#include "capture/captura.h"
#include "capture/modelo_detalle.h"
#include "catalogs/colores_captura.h"
#include "catalogs/tfcat_clientes.h"
#include "catalogs/tfov_colores.h"
#include "comun/ejecuta_con_aviso.h"
#include "shell/sesion.h"

#include <QAction>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

// The customer menu of the capture window, and the colours of its grid.

void Tfov_detalle::creaMenus()
{
    pmClientes = new QMenu(this);
    // The text after the tab is only shown; the keys themselves are handled in teclaVentana.
    aModificaCliente = pmClientes->addAction(QStringLiteral("&Modificar los datos del cliente\tCtrl+Mayús+M"));
    aAgregaCliente = pmClientes->addAction(QStringLiteral("&Agregar un cliente nuevo\tCtrl+Mayús+C"));
    aNotas = pmClientes->addAction(QStringLiteral("&Notas adicionales del artículo\tCtrl+A"));
    aColores = new QAction(QStringLiteral("Colores..."), this);
    aColores->setToolTip(QStringLiteral("Letra y colores de las partidas y del importe"));

    // The grid's pop-up menu: the same entries, and the colours. Their keys
    // are handled with the window's.
    auto* separador = new QAction(this);
    separador->setSeparator(true);
    // With ActionsContextMenu the grid shows its own actions as its pop-up menu, in the order they
    // are added.
    cxGridDB->setContextMenuPolicy(Qt::ActionsContextMenu);
    cxGridDB->addActions({aModificaCliente, aAgregaCliente, aNotas, separador, aColores});

    connect(aModificaCliente, &QAction::triggered, this, &Tfov_detalle::ModificaCliente);
    connect(aAgregaCliente, &QAction::triggered, this, &Tfov_detalle::AgregaCliente);
    connect(aNotas, &QAction::triggered, this, &Tfov_detalle::Notas);
    connect(aColores, &QAction::triggered, this, &Tfov_detalle::Colores);
}

void Tfov_detalle::bEditCteClick()
{
    // The menu opens just below the button.
    if (m_captura->modoEdicion() && m_captura->puedeEditarClientes())
        pmClientes->popup(bEditCte->mapToGlobal(QPoint(0, bEditCte->height())));
}

void Tfov_detalle::AgregaCliente()
{
    if (!m_captura->modoEdicion() || !m_captura->puedeEditarClientes())
        return;
    ResultadoCliente cliente;
    // One editor serves both adding and modifying: true with id 0 asks for a new customer, and the
    // flag after the id says whether the user may change the payment term.
    if (TfCat_Clientes::edita(m_sesion, true, 0, m_captura->tieneAcceso(Captura::kCambiarPlazo), &cliente, this))
        EjecutaConAviso([&] { m_captura->clienteAgregado(cliente); });
}

void Tfov_detalle::ModificaCliente()
{
    // A header without a customer, with an id of 0 or less, has nothing to modify.
    const int id = m_captura->encabezado().CveCte;
    if (!m_captura->modoEdicion() || id <= 0 || !m_captura->puedeEditarClientes())
        return;
    ResultadoCliente cliente;
    if (TfCat_Clientes::edita(m_sesion, false, id, m_captura->tieneAcceso(Captura::kCambiarPlazo), &cliente, this))
        EjecutaConAviso([&] { m_captura->clienteModificado(cliente); });
}

void Tfov_detalle::Colores()
{
    Tfov_colores dialogo(m_sesion.NomEmp, ArchivoColores(), this);
    // Colours are applied each time the dialog emits coloresGuardados while it is open.
    connect(&dialogo, &Tfov_colores::coloresGuardados, this, &Tfov_detalle::aplicaColores);
    dialogo.exec();
}

void Tfov_detalle::aplicaColores(const ColoresCaptura& colores)
{
    QFont fuente(colores.fuente);
    fuente.setPointSize(colores.fuente_tam);
    cxGridDB->setFont(fuente);
    QPalette paleta = cxGridDB->palette();
    paleta.setColor(QPalette::Text, colores.fuente_color);
    paleta.setColor(QPalette::Base, colores.fondo_color);
    // Alternate rows use the background darkened by a factor of 104, about 4 percent.
    paleta.setColor(QPalette::AlternateBase, colores.fondo_color.darker(104));
    cxGridDB->setPalette(paleta);
    m_modelo->contado = {colores.contado_fuente_color, colores.contado_color};
    m_modelo->credito = {colores.credito_fuente_color, colores.credito_color};
    // The viewport is repainted so the font, the palette and the model's new cash and credit pairs
    // show at once.
    cxGridDB->viewport()->update();
}
