#pragma once

#include <QString>
#include <QStringList>

class Sesion;

// The schema version this program installs and expects.
inline const QString kVersionEsquema = QStringLiteral("000017");
// Newest ERP version supported (first three digits of version_sis).
constexpr int kVersionErpMaxima = 721;

enum class EstadoEsquema {
    Actual,
    ErpNoSoportado, // the ERP version is newer than supported
    SinEsquema,     // ZRT_REGISTRO does not exist
    Anterior,       // stored version older or empty: needs the update
    Incompleto,     // current version, but objects of the schema are missing: needs the update
    Posterior,      // stored version newer: needs a newer program
};

// Reads the ERP version from the metadata database; true when supported.
bool VersionMicrosipValida(Sesion& sesion, QString& VersionMicrosip);
// "7210315" is shown as "7.21.15".
QString TextoVersionMicrosip(const QString& version);

bool ExisteTabla(Sesion& sesion, const QString& nombre);
bool ExisteCampo(Sesion& sesion, const QString& tabla, const QString& campo);

// The stored schema version (root value Ordenea_Zrt_DB); a missing value is
// created empty; a read error gives "0".
QString VersionEsquemaGuardada(Sesion& sesion);

// What the company database lacks of the schema the scripts define (tables,
// columns and their widths, sequences, indexes, procedures, triggers,
// rights), one Spanish line each; empty when complete.
QStringList FaltantesEsquema(Sesion& sesion);

// The check without messages. A current version is not enough: the schema
// must also be complete.
EstadoEsquema EstadoBaseDatos(Sesion& sesion, QString* versionErp = nullptr);

// The check with its messages (some shown also when silent). An unsupported
// ERP version ends the program through sesion.terminaAplicacion.
bool VerificaBaseDatos(Sesion& sesion, bool Silencioso);
