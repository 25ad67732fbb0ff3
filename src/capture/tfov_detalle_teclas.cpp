/*
 * Handles the capture window's keyboard and keeps the grid's cursor in step with the model's
 * current row. eventFilter takes key presses aimed at this window or its children before the
 * focused control gets them, runs teclaVentana under EjecutaConAviso, and a true result swallows
 * the key. teclaVentana maps modifier combinations and function keys to buttons or model actions,
 * hands grid keys to teclaRejilla, and sends Enter from the header fields to the grid. GridEnter
 * moves the cursor along a row by column, and ultimaFilaEnBlanco, vObsEnter and vObsArriba move
 * between the observations and the blank last row.
 */
#include "capture/tfov_detalle.h"

#include "capture/captura.h"
#include "capture/modelo_detalle.h"
#include "comun/ejecuta_con_aviso.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

// The keys of the capture window and where they move the cursor.

namespace {

bool esEnter(int tecla)
{
    // Return is the main keyboard key and Enter the keypad one; both count.
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
}

// Presses an enabled button; a disabled one lets the key go on.
bool pulsa(QAction* boton)
{
    // A key works through the button's action, so the action's enabled state and its slot decide,
    // as a click would.
    if (!boton->isEnabled())
        return false;
    boton->trigger();
    return true;
}

} // namespace

// --- Cursor and focus ----------------------------------------------------------

int Tfov_detalle::filaActual() const
{
    // The grid's cursor comes first; the model's current row is used only when the grid has no
    // valid current index.
    return cxGridDB->currentIndex().isValid() ? cxGridDB->currentIndex().row() : m_captura->mDetalle().filaActual();
}

void Tfov_detalle::irACelda(int fila, ColumnaDetalle columna)
{
    int c = m_modelo->columnaDe(columna);
    if (c < 0) // the hidden discount column
        c = m_modelo->columnaDe(ColumnaDetalle::Precio);
    // A row out of range leaves the focus where it was; for example, ultima of -1 from an empty
    // detail does nothing.
    if (fila < 0 || fila >= m_modelo->rowCount())
        return;
    cxGridDB->setFocus();
    cxGridDB->setCurrentIndex(m_modelo->index(fila, c));
}

void Tfov_detalle::enfoca(const FocoCaptura& foco)
{
    switch (foco.control) {
    case FocoCaptura::Control::Rejilla:
        // A negative row in the focus request means staying on the current row.
        irACelda(foco.fila >= 0 ? foco.fila : filaActual(), foco.columna);
        return;
    case FocoCaptura::Control::Cliente:
        vCliente->setFocus();
        return;
    case FocoCaptura::Control::Observaciones:
        vObs->setFocus();
        return;
    // Ninguno leaves the focus untouched.
    case FocoCaptura::Control::Ninguno:
        break;
    }
}

void Tfov_detalle::rejillaMovida(const QModelIndex& actual)
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    // Nothing to do when the grid has no cell or is already on the model's row.
    if (!actual.isValid() || actual.row() == detalle.filaActual())
        return;
    // Leaving a row made with Insert drops it, and the rows below move up:
    // the grid's cursor is the one that knows where the user went.
    m_siguiendoRejilla = true;
    // The model moves to the chosen row before cursorMovido runs, and m_siguiendoRejilla is set
    // only while that call runs.
    detalle.irA(actual.row());
    EjecutaConAviso([&] { m_captura->cursorMovido(actual.row()); });
    m_siguiendoRejilla = false;
    // For example, leaving an inserted row 3 for row 5 drops row 3, the grid's cursor shifts up to
    // row 4, and the model is set to row 4.
    detalle.irA(cxGridDB->currentIndex().row());
    muestraLinea();
}

// --- Keys ------------------------------------------------------------------------

bool Tfov_detalle::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only key presses for widgets go through the window's handling; every other event goes to
    // TMForm.
    if (evento->type() != QEvent::KeyPress || !objeto->isWidgetType())
        return TMForm::eventFilter(objeto, evento);
    auto* receptor = static_cast<QWidget*>(objeto);
    // Keys for widgets outside this window pass on untouched.
    if (receptor != this && !isAncestorOf(receptor))
        return false;
    bool usada = false;
    // A key whose work failed has still been taken.
    if (!EjecutaConAviso([&] { usada = teclaVentana(receptor, static_cast<QKeyEvent*>(evento)); }))
        return true;
    return usada;
}

bool Tfov_detalle::teclaVentana(QWidget* receptor, const QKeyEvent* tecla)
{
    const int k = tecla->key();
    // Only Ctrl, Shift and Alt are compared, so the keypad flag does not spoil a match such as
    // Ctrl+Shift+Up.
    const Qt::KeyboardModifiers mods = tecla->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Cell editors sit inside the grid, so keys typed in an editor also count as in the grid.
    const bool enRejilla = receptor == cxGridDB || cxGridDB->isAncestorOf(receptor);
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (k == Qt::Key_Up)
            return pulsa(bUp);
        if (k == Qt::Key_Down)
            return pulsa(bDown);
        if (k == Qt::Key_C)
            return pulsa(aAgregaCliente);
        if (k == Qt::Key_M)
            return pulsa(aModificaCliente);
        // Any other Ctrl+Shift key goes on to the focused control.
        return false;
    }
    if (mods == Qt::ControlModifier) {
        switch (k) {
        case Qt::Key_B:
            // Ctrl+B deletes the current line directly, not through a button, and always swallows
            // the key.
            m_captura->EliminaLinea(filaActual());
            return true;
        case Qt::Key_M:
            return pulsa(bEdit);
        case Qt::Key_N:
            return pulsa(bNuevo);
        case Qt::Key_A:
            // Outside the grid Ctrl+A is left to the focused field, where a line edit selects all.
            if (!enRejilla)
                return false;
            Notas();
            return true;
        default:
            return false;
        }
    }
    // A plain key with no case here falls through to the grid and field handling below.
    if (mods == Qt::NoModifier) {
        switch (k) {
        case Qt::Key_F1:
            AplicaOfertas();
            return true;
        case Qt::Key_F2:
            return pulsa(bVend);
        case Qt::Key_F3:
            BuscaCliente();
            return true;
        case Qt::Key_Escape:
        case Qt::Key_F4:
            // Escape and F4 both press bLista; while it is disabled, Escape goes on to the focused
            // control.
            return pulsa(bLista);
        case Qt::Key_F5:
            // F5 outside the grid passes on.
            if (!enRejilla)
                return false;
            EligePrecio();
            return true;
        case Qt::Key_F9:
            Existencias();
            return true;
        case Qt::Key_F11:
            return pulsa(bSave);
        case Qt::Key_F12:
            return pulsa(bSaveNew);
        default:
            break;
        }
    }
    // Grid keys that are not window shortcuts are decided by teclaRejilla alone, so the field
    // cases below never see them.
    if (enRejilla)
        return teclaRejilla(receptor, tecla);
    if (receptor == vObs && mods == Qt::NoModifier) {
        if (esEnter(k)) {
            vObsEnter();
            return true;
        }
        if (k == Qt::Key_Up) {
            vObsArriba();
            return true;
        }
    }
    // Enter in the customer or term field jumps to the key column of the current row.
    if ((receptor == vCliente || receptor == vPlazo) && esEnter(k)) {
        irACelda(filaActual(), ColumnaDetalle::Clave);
        return true;
    }
    return false;
}

bool Tfov_detalle::teclaRejilla(QWidget* receptor, const QKeyEvent* tecla)
{
    // Keys typed into a cell editor are the editor's (Enter commits there).
    if (receptor != cxGridDB || tecla->modifiers() != Qt::NoModifier)
        return false;
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        GridEnter(cxGridDB->currentIndex(), false);
        return true;
    case Qt::Key_Insert:
        // Outside edit mode Insert passes on to the grid.
        if (!m_captura->modoEdicion())
            return false;
        m_captura->insertaFila(filaActual());
        return true;
    case Qt::Key_Down:
        // Down is swallowed only when bajaEnUltimaFila returns true; otherwise the grid moves the
        // cursor itself.
        return m_captura->bajaEnUltimaFila();
    default:
        break;
    }
    return false;
}

// Moves the cursor after Enter according to the column it was pressed in: from the key to the
// quantity, from the quantity to the discount or the price, and down the price column to the blank
// last row; tecleado is false when it comes from teclaRejilla.
void Tfov_detalle::GridEnter(const QModelIndex& celda, bool tecleado)
{
    // From the cell where Enter was pressed: the model may have moved the cursor meanwhile.
    const QModelIndex desde = celda.isValid() ? celda : cxGridDB->currentIndex();
    if (!desde.isValid())
        return;
    const int fila = desde.row();
    const ColumnaDetalle columna = m_modelo->columna(desde.column());
    const DetalleCaptura& detalle = m_captura->mDetalle();
    // The row must exist in the detail as well as in the grid.
    if (fila < 0 || fila >= detalle.filas())
        return;
    const LineaDetalle& l = detalle.linea(fila);
    const AjustesCaptura& ajustes = m_captura->ajustes();
    const bool ultima = fila == detalle.filas() - 1;
    switch (columna) {
    case ColumnaDetalle::Clave:
        // An empty key ends the capture of lines: focus goes to the observations and the total
        // goes to the customer display.
        if (l.Clave.isEmpty()) {
            vObs->setFocus();
            totalDisplay();
        } else if (!tecleado && !ajustes.Agrupa && !ajustes.CapturaRapida) {
            irACelda(fila, ColumnaDetalle::Cantidad);
        }
        // A typed key went to the model, which chose where the cursor goes.
        return;
    case ColumnaDetalle::Articulo:
        irACelda(fila, ColumnaDetalle::Cantidad);
        return;
    case ColumnaDetalle::Cantidad: {
        if (!ajustes.Agrupa) {
            // The discount column is visited only when it is shown and the context allows changing
            // discounts.
            const bool descuento = m_modelo->columnaDe(ColumnaDetalle::Descuento) >= 0
                                   && m_captura->contexto().modificarDescuento;
            irACelda(fila, descuento ? ColumnaDetalle::Descuento : ColumnaDetalle::Precio);
            return;
        }
        // With grouping, Enter goes to the next row's quantity only if some row below has a key;
        // with rows 0 to 3 and keys only in 0 and 2, row 0 goes to row 1 and row 2 goes to the
        // blank row.
        bool hayMasClaves = false;
        for (int f = fila + 1; f < detalle.filas() && !hayMasClaves; ++f)
            hayMasClaves = !detalle.linea(f).Clave.isEmpty();
        if (hayMasClaves)
            irACelda(fila + 1, ColumnaDetalle::Cantidad);
        else
            ultimaFilaEnBlanco();
        return;
    }
    case ColumnaDetalle::Descuento:
        irACelda(fila, ColumnaDetalle::Precio);
        return;
    case ColumnaDetalle::Precio:
        // Enter on a price moves down the price column until the last row.
        if (!ultima) {
            irACelda(fila + 1, ColumnaDetalle::Precio);
            return;
        }
        // On the last row, a line with an article is sent to the customer display before the
        // cursor goes to the blank row.
        if (l.tieneArticulo())
            articuloDisplay(fila);
        ultimaFilaEnBlanco();
        return;
    default:
        // Other columns move down in the same column, and irACelda ignores a row past the end.
        irACelda(fila + 1, columna);
        return;
    }
}

// The key column of the blank row at the end, appended when the last row holds an article.
void Tfov_detalle::ultimaFilaEnBlanco()
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    const int ultima = detalle.filas() - 1;
    // ultima is -1 for an empty detail, and enBlanco is then false.
    const bool enBlanco = ultima >= 0 && !detalle.linea(ultima).tieneArticulo() && detalle.linea(ultima).Clave.isEmpty();
    // A blank last row is reused, and outside edit mode no row is added; the cursor goes to the
    // last row's key, which does nothing when the detail is empty.
    if (enBlanco || !m_captura->modoEdicion()) {
        irACelda(ultima, ColumnaDetalle::Clave);
        return;
    }
    // agregaBlanco returns the new row's index, which becomes the cursor's row.
    irACelda(detalle.agregaBlanco(), ColumnaDetalle::Clave);
}

void Tfov_detalle::vObsEnter()
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    // In edit mode an empty detail gets a blank row, so Enter has a cell to land on.
    if (detalle.vacio() && m_captura->modoEdicion())
        detalle.agregaBlanco();
    irACelda(filaActual(), ColumnaDetalle::Clave);
}

void Tfov_detalle::vObsArriba()
{
    DetalleCaptura& detalle = m_captura->mDetalle();
    if (detalle.vacio())
        return;
    const int ultima = detalle.filas() - 1;
    // Up from the observations goes to the last row; in edit mode, when that row holds an article,
    // a blank row is added after it first.
    if (detalle.linea(ultima).tieneArticulo() && m_captura->modoEdicion()) {
        irACelda(detalle.agregaBlanco(), ColumnaDetalle::Clave);
        return;
    }
    irACelda(ultima, ColumnaDetalle::Clave);
}
