/*
 * Quote picker built on DialogoBusqueda with a quotes search. It adds Eliminar both as a button
 * and as the grid's context-menu action, and both run the same handler. elige runs the dialog
 * modally and returns the current row's folio only when the dialog is accepted.
 */
#include "lists/tfov_buscacotiz.h"

#include "comun/ejecuta_con_aviso.h"
#include "lists/busqueda_cotizaciones.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

Tfov_BuscaCOTIZ::Tfov_BuscaCOTIZ(Sesion& sesion, QWidget* parent, const QDate& hoy)
    : DialogoBusqueda(std::make_unique<BusquedaCotizaciones>(sesion),
                      {QStringLiteral("Seleccione una cotización"), QStringLiteral("C&liente"), {},
                       {62, 90, 240, 90, 170, 90}, QSize(900, 600)},
                      parent, hoy)
{
    mEliminar = new QAction(QStringLiteral("Eliminar"), cxDocumentos);
    cxDocumentos->addAction(mEliminar);
    // ActionsContextMenu makes the grid's right-click menu list its actions, so Eliminar appears
    // there.
    cxDocumentos->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(mEliminar, &QAction::triggered, this, &Tfov_BuscaCOTIZ::bEliminarClick);

    bEliminar = new QPushButton(QStringLiteral("Eliminar"), this);
    // Not auto-default, so the button never becomes the one that Enter presses.
    bEliminar->setAutoDefault(false);
    connect(bEliminar, &QPushButton::clicked, this, &Tfov_BuscaCOTIZ::bEliminarClick);
    m_botones->addWidget(bEliminar);
}

Tfov_BuscaCOTIZ::~Tfov_BuscaCOTIZ() = default;

std::optional<int> Tfov_BuscaCOTIZ::elige(Sesion& sesion, QWidget* parent, const QDate& hoy)
{
    Tfov_BuscaCOTIZ dialogo(sesion, parent, hoy);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialogo.FOLIO();
}

BusquedaCotizaciones& Tfov_BuscaCOTIZ::busqueda() const
{
    return static_cast<BusquedaCotizaciones&>(busquedaComun());
}

std::optional<int> Tfov_BuscaCOTIZ::FOLIO() const
{
    return busqueda().folioActual();
}

void Tfov_BuscaCOTIZ::bEliminarClick()
{
    // EjecutaConAviso reports any error from Elimina; either way the current row is shown again
    // and the focus goes back to the search box.
    EjecutaConAviso([this] { busqueda().Elimina(); });
    muestraActual();
    vBusca->setFocus();
}
