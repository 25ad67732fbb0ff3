#pragma once

#include "printing/documento_reporte.h"
#include "printing/funcion_reporte.h"
#include "printing/funciones_reporte.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class Sesion;
namespace db {
class Transaction;
}

// The report engine as printing runs a format: the report function library
// of the session (with the SAT catalogues of the ERP's installation) and the
// time limit of its scripts. The print window and quilvas-admin's trial of a
// format share it.
class MotorFormas {
public:
    explicit MotorFormas(Sesion& sesion);
    MotorFormas(const MotorFormas&) = delete;
    MotorFormas& operator=(const MotorFormas&) = delete;

    // Runs the template on the transaction that holds the document handed
    // over; every parameter of its SQL takes valorParametros. Throws
    // ErrorReporte, and ReporteCancelado once *cancelado is set.
    DocumentoReporte genera(const QString& forma, const QByteArray& plantilla, db::Transaction& transaccion,
                            int valorParametros, const std::atomic_bool* cancelado = nullptr) const;

private:
    EstadoFuncionesReporte m_estado;
    RegistroFunciones m_funciones;
};
