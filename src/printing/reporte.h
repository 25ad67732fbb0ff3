#pragma once

#include "printing/documento_reporte.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <chrono>

namespace db {
class Transaction;
}
class RegistroFunciones;

// One run of a format: reads its template, its data on the caller's
// transaction (every SQL parameter bound to valorParametros) and lays the
// pages out. Throws ErrorReporte, before anything is painted, when the
// template, a view, a field, a picture or a script fails.
DocumentoReporte GeneraReporte(const QString& forma, const QByteArray& plantilla, db::Transaction& transaccion,
                               const QVariant& valorParametros, const RegistroFunciones* funciones,
                               std::chrono::milliseconds limiteScript = std::chrono::seconds(10));
