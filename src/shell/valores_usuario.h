#pragma once

#include <QString>

class Sesion;

// The four values that tie a user (or, with Ordenes.ini, a workstation) to
// a cash register, cashier, branch and warehouse.
struct ValoresUsuario {
    QString caja;     // CajaID
    QString cajero;   // CajeroID
    QString sucursal; // SucursalASUsuario
    QString almacen;  // AlmacenUsuario
};

// "Ordenes.ini" in the working folder; when it exists it replaces the
// per-user values of every user of this workstation.
QString rutaOrdenesIni();
bool usaOrdenesIni();

// registro_id of the user's record ("USUORDENES" + id, valor = user name); 0 when absent.
int registroUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario);

// Absent values read as empty.
ValoresUsuario leeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario);
void escribeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario, const ValoresUsuario& v);
