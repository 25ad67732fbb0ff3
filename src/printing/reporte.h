#pragma once

#include "printing/documento_reporte.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <atomic>
#include <chrono>

namespace db {
class Transaction;
}
class RegistroFunciones;

// One run of a format: reads its template, its data on the caller's
// transaction (every SQL parameter bound to valorParametros) and lays the
// pages out. Throws ErrorReporte, before anything is painted, when the
// template, a view, a field, a picture or a script fails, and
// ReporteCancelado as soon as it sees *cancelado set (another thread may set it).
DocumentoReporte GeneraReporte(const QString& forma, const QByteArray& plantilla, db::Transaction& transaccion,
                               const QVariant& valorParametros, const RegistroFunciones* funciones,
                               std::chrono::milliseconds limiteScript = std::chrono::seconds(10),
                               const std::atomic_bool* cancelado = nullptr);
