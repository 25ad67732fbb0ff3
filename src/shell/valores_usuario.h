#pragma once

#include <QString>

#include <memory>

class Sesion;
namespace db {
class Query;
}

// The four values that tie a user (or, with Ordenes.ini, a workstation) to
// a cash register, cashier, branch and warehouse, read the one way every
// reader takes them: -1 for all four when the user has no record (nothing
// configured yet), 0 for a value that is missing, empty or not a number.
struct ValoresUsuario {
    static constexpr int kSinRegistro = -1;

    int caja = kSinRegistro;     // CajaID
    int cajero = kSinRegistro;   // CajeroID
    int sucursal = kSinRegistro; // SucursalASUsuario
    int almacen = kSinRegistro;  // AlmacenUsuario
};

// "Ordenes.ini" in the working folder; when it exists it replaces the
// per-user values of every user of this workstation.
QString rutaOrdenesIni();
bool usaOrdenesIni();

// registro_id of the user's record ("USUORDENES" + id, valor = user name); 0 when absent.
int registroUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario);

// Both throw db::Error; writing throws std::runtime_error when Ordenes.ini cannot be saved.
ValoresUsuario leeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario);
// Only the warehouse (AlmacenUsuario), in one statement: the capture
// window asks for it before every stock look-up, keeping the statement
// prepared in *preparada. 0 when missing.
int leeAlmacenUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario,
                      std::unique_ptr<db::Query>& preparada);
void escribeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario, const ValoresUsuario& v);
