/*
 * Carries out the capture window's commands. Each button or list handler hands its work to the
 * capture model inside EjecutaConAviso, whose bool result tells whether the work went through, and
 * then refreshes the buttons or the header. Saving first takes any value still open in a cell.
 * Lookups of customers, prices and stocks set the shared ColumnasLista just before ListaMemoria
 * shows a TablaMemoria, and only a result of 1 counts as a choice. The customer display helpers
 * write only when the capture context holds a display.
 */
#include "capture/tfov_detalle.h"

#include "capture/captura.h"
#include "capture/delegado_detalle.h"
#include "capture/tfodc_nota.h"
#include "catalogs/tfov_vendedor.h"
#include "comun/ejecuta_con_aviso.h"
#include "comun/lista_busqueda.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "comun/tflista.h"
#include "shell/display_cliente.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QProgressDialog>
#include <QSignalBlocker>
#include <QTableView>

// What the buttons, the lookup lists and the customer display of the capture window do.

// --- Buttons and lists -------------------------------------------------------------

bool Tfov_detalle::FormCloseQuery()
{
    // Outside edit mode nothing can be lost, so the window closes without asking.
    if (!m_captura->modoEdicion())
        return true;
    // The second button, No, is the default, so a stray Enter keeps the document open.
    return Mensaje(QStringLiteral("¿Desea cancelar la edición del documento?"), QStringLiteral("Salir"),
                   mb::YesNo | mb::IconQuestion | mb::DefButton2)
           == mb::IdYes;
}

// A value still being typed into a cell is taken first; a refused one stops the save.
bool Tfov_detalle::confirmaCelda()
{
    // indexWidget gives the editor open on the current cell, or null when no cell is being edited
    // and there is nothing to confirm.
    QWidget* editor = cxGridDB->indexWidget(cxGridDB->currentIndex());
    return !editor || m_delegado->confirma(editor);
}

// Returns false when the cell value was refused, when the work did not complete, or when Guarda
// itself returned false; nuevoDespues is passed straight to Guarda.
bool Tfov_detalle::guarda(bool nuevoDespues)
{
    if (!confirmaCelda())
        return false;
    bool guardado = false;
    // guardado keeps its false start if the guarded work does not complete, so a failed save
    // counts as not saved.
    EjecutaConAviso([&] { guardado = m_captura->Guarda(nuevoDespues); });
    return guardado;
}

// The order is saved as a quote; the window goes on with a new quote.
void Tfov_detalle::bSaveDocClick()
{
    if (!confirmaCelda())
        return;
    bool guardado = false;
    EjecutaConAviso([&] { guardado = m_captura->GuardaComoCotizacion(); });
    // The title changes only after a successful save, but the buttons are refreshed either way.
    if (guardado)
        setWindowTitle(QStringLiteral("Cotización"));
    habilitaBotones();
}

void Tfov_detalle::bCotizarClick()
{
    // Unlike the save buttons, no pending cell value is taken first.
    EjecutaConAviso([&] { m_captura->Cotizar(); });
    habilitaBotones();
}

void Tfov_detalle::bSaveClick()
{
    if (!guarda(false))
        return;
    // Saved: edit mode is released, so the window goes without asking.
    m_captura->setModoEdicion(false);
    close();
}

void Tfov_detalle::bSaveNewClick()
{
    // The result is not used here: the window stays open for the next document.
    guarda(true);
}

void Tfov_detalle::navega(int desplazamiento)
{
    EjecutaConAviso([&] { m_captura->navega(desplazamiento); });
}

void Tfov_detalle::EligeVendedor()
{
    int id = 0;
    QString nombre;
    // id and nombre are used only when the picker returns true.
    if (!Tfov_vendedor::elige(m_sesion, this, &id, &nombre))
        return;
    // Both calls share one guard, so a failure in asignaVendedor also skips the recalculation of
    // commissions.
    EjecutaConAviso([&] {
        m_captura->asignaVendedor(id, nombre);
        m_captura->RecalculaComisiones();
    });
}

void Tfov_detalle::bNuevoClick()
{
    if (Mensaje(QStringLiteral("¿Desea iniciar un documento nuevo?"), QStringLiteral("Nueva"),
                mb::YesNo | mb::IconQuestion | mb::DefButton2)
        != mb::IdYes)
        return;
    // The greeting goes to the customer display only when the new document started without
    // failure.
    if (EjecutaConAviso([this] { m_captura->NuevoDocumento(true); }))
        saludoDisplay();
}

void Tfov_detalle::bEditClick()
{
    // Starts from the current mode, so if pulsaEditar fails the button is set back to the mode the
    // model still holds.
    bool edicion = m_captura->modoEdicion();
    EjecutaConAviso([&] { edicion = m_captura->pulsaEditar(); });
    // The button shows the mode: it never stays down for a document that cannot be edited.
    const QSignalBlocker bloqueo(bEdit);
    bEdit->setChecked(edicion);
}

void Tfov_detalle::BuscaCliente()
{
    if (!m_captura->modoEdicion())
        return;
    // This warning has its own guard, and its outcome does not stop the search.
    EjecutaConAviso([&] { m_captura->avisoCambioCliente(); });
    // Customers are loaded once, on the first search; if loading fails the list is not shown.
    if (!m_captura->clientesCargados() && !EjecutaConAviso([&] { cargaClientes(); }))
        return;
    TablaMemoria& clientes = m_captura->mClientes();
    // The lookups here share ColumnasLista, so each one sets its columns just before calling
    // ListaMemoria.
    ColumnasLista = QStringList{QStringLiteral("clave,,&Clave,130"), QStringLiteral("nombre,,No&mbre,400"),
                                QStringLiteral("rfc,,&RFC,150")};
    // On a choice, the chosen customer is the table's current row, and its id is read from it.
    if (ListaMemoria(clientes, QStringLiteral("Listado de clientes")) != 1)
        return;
    const int cliente = clientes.valorActual(QStringLiteral("id")).toInt();
    EjecutaConAviso([&] { m_captura->SeleccionaCliente(cliente); });
}

// The first search loads every customer, with a counter while it reads.
void Tfov_detalle::cargaClientes()
{
    // An empty cancel text and a 0 to 0 range give a busy bar with no cancel button, and a minimum
    // duration of 0 shows it at once.
    QProgressDialog avance(QStringLiteral("Cargando clientes"), QString(), 0, 0, this);
    avance.setWindowTitle(QStringLiteral("Clientes"));
    avance.setCancelButton(nullptr);
    avance.setMinimumDuration(0);
    avance.setWindowModality(Qt::WindowModal);
    avance.show();
    // One pass of the event loop paints the dialog before the load starts.
    QCoreApplication::processEvents();
    m_captura->CargaClientes([&](int leidos) {
        avance.setLabelText(QStringLiteral("Cargando clientes: %L1").arg(leidos));
        // User input is excluded, so keys and clicks cannot reach the window while customers are
        // read; painting still goes on.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
}

void Tfov_detalle::vPlazoClick(int elemento)
{
    // The term's code is taken from the item data, not from the item's position.
    const int condicion = vPlazo->itemData(elemento).toInt();
    EjecutaConAviso([&] { m_captura->CambiaPlazo(condicion); });
    muestraEncabezado(); // a refused change shows the term as it was
}

void Tfov_detalle::EligePrecio()
{
    const int fila = filaActual();
    std::unique_ptr<TablaMemoria> precios = m_captura->preciosArticulo(fila);
    // With no table there is nothing to choose, and no list is shown.
    if (!precios)
        return;
    ColumnasLista = QStringList{QStringLiteral("Nombre,-,Nombre,220"), QStringLiteral("Precio,-,Precio,100")};
    if (ListaMemoria(*precios, QStringLiteral("Seleccione un precio")) == 1)
        m_captura->EligePrecio(fila, *precios);
}

void Tfov_detalle::Existencias()
{
    const int fila = filaActual();
    QString titulo;
    bool porSucursal = false;
    std::unique_ptr<TablaMemoria> mExiste;
    // Stops when the query failed or gave no table; the title and the per-branch flag come back
    // through the pointers.
    if (!EjecutaConAviso([&] { mExiste = m_captura->existencias(fila, &titulo, &porSucursal); }) || !mExiste)
        return;
    // Only the first heading changes with porSucursal.
    ColumnasLista = QStringList{porSucursal ? QStringLiteral("Almacen,,Sucursal,300") : QStringLiteral("Almacen,,Almacén,300"),
                                QStringLiteral("Existencia,-,,85"), QStringLiteral("Disponible,-,,85")};
    // The list is only for looking, so its result is not used.
    ListaMemoria(*mExiste, titulo);
}

void Tfov_detalle::Notas()
{
    const int fila = filaActual();
    if (!m_captura->puedeAnotar(fila))
        return;
    const LineaDetalle& l = m_captura->mDetalle().linea(fila);
    Tfodc_nota nota(l.Articulo, l.Nota, m_captura->modoEdicion(), this);
    // The note is stored only when the dialog is accepted.
    if (nota.exec() == QDialog::Accepted)
        m_captura->asignaNota(fila, nota.nota());
}

void Tfov_detalle::AplicaOfertas()
{
    m_captura->AplicaOfertas();
}

// --- Customer display --------------------------------------------------------------

void Tfov_detalle::saludoDisplay()
{
    // Each display helper does nothing when the capture context has no customer display.
    if (DisplayCliente* display = m_captura->contexto().display)
        display->escribeSaludo();
}

void Tfov_detalle::totalDisplay()
{
    if (DisplayCliente* display = m_captura->contexto().display)
        display->escribeTotal(vTotal->text(), vObs->text().left(20));
}

void Tfov_detalle::articuloDisplay(int fila)
{
    DisplayCliente* display = m_captura->contexto().display;
    if (!display)
        return;
    const LineaDetalle& l = m_captura->mDetalle().linea(fila);
    // The article is cut to 20 characters, and the amount is the line's net amount.
    display->escribeArticulo(l.Articulo.left(20), l.Cantidad, l.ImporteNeto());
}
