#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// What a cashier does at a workstation (and the one thing the ERP does
// behind the counter's back), as the model drives the capture.
enum class Accion {
    Nuevo,             // bNuevo, or "Nuevo" in the orders list with no window open
    Clave,             // an article key typed in the blank last row
    Juego,             // a kit's key
    Cantidad,          // the quantity cell of a line
    Precio,            // the price cell
    Descuento,         // the discount cell
    Ofertas,           // F1
    Guardar,           // bSave: saves and closes the window
    GuardarYNuevo,     // bSaveNew
    GuardarCotizacion, // bSaveDoc: the order under capture saved as a quote
    AbrirOrden,        // a row of the orders list (pending, served or cancelled)
    AbrirCotizacion,   // a row of the quotes list (active or served)
    Arriba,            // bUp
    Abajo,             // bDown
    Editar,            // bEdit
    Imprimir,          // bPrint (the hand-over row; no printer)
    Correo,            // bMail (the hand-over row; nothing is sent)
    Convertir,         // bCotizar: a quote loaded into the order under capture
    Importar,          // bBuscarDocumento: the lines of another document
    Cerrar,            // the window closed without saving
    BajaCliente,       // the ERP marks a customer of a saved order as given up ('B')
};

QString nombreAccion(Accion accion);

// One step: who does it, what, and the number its choices (which row,
// which article, which value) are drawn from; the document or customer it
// picked the first time is kept, so that a replay after other steps were
// taken out picks the same one.
struct Paso {
    int estacion = 0;
    Accion accion = Accion::Nuevo;
    quint32 semilla = 0;
    QString eleccion; // empty: not done yet, or nothing picked
};

QString textoPaso(const Paso& paso);
// One step a line, numbered from 1.
QString textoPasos(const std::vector<Paso>& pasos);
