#pragma once

#include "db/attachment.h"

#include <QString>

#include <memory>

class Sesion;

// A folder with the files of a ready demo ERP (System/Config.fdb,
// System/Metadatos.fdb, DEMO.fdb), opened by the embedded engine or, with a
// host, by the Firebird server of this machine as SYSDBA.
struct CarpetaErp {
    QString host;  // empty: embedded
    QString ruta;  // the folder on this machine, absolute
    QString clave; // SYSDBA's password on the server

    db::ConnectionParams params(const QString& archivo) const;
    // A session on the three files as SYSDBA, with its rights, as a
    // workstation that logged in. Throws db::Error.
    std::unique_ptr<Sesion> conecta() const;
};

// Copies every file under `origen` into `destino` (made when missing), each
// readable and writable by the server. Throws std::runtime_error.
void copiaErp(const QString& origen, const QString& destino);
