/*
 * Writes the demo's bank and payment-method catalogue files into a folder, creating the folder
 * first. Each file goes through QSaveFile, so the target is replaced only when the whole write
 * commits.
 */
#include "catalogos_sat_demo.h"

#include "printing/catalogo_sat.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace {

void escribe(const QString& carpeta, const QString& archivo, const QStringList& lineas)
{
    QSaveFile f(QDir(carpeta).filePath(archivo));
    // Lines are joined by CRLF, with one more after the last, and encoded as Latin-1. A failed
    // open, write or commit throws with the file name and Qt's error text.
    if (!f.open(QIODevice::WriteOnly) || f.write((lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1()) < 0
        || !f.commit())
        throw std::runtime_error(QStringLiteral("No se pudo escribir %1: %2").arg(f.fileName(), f.errorString()).toStdString());
}

} // namespace

void EscribeCatalogosSat(const QString& carpeta)
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(carpeta))
        throw std::runtime_error(QStringLiteral("No se pudo crear la carpeta %1").arg(carpeta).toStdString());
    // 012 twice: the first line is the one that counts.
    escribe(carpeta, kCatalogoBancosSat,
            {QStringLiteral("002|BANAMEX|Banco Nacional de México, S.A.|BNM840515VB1"),
             QStringLiteral("006|BANCOMEXT|Banco Nacional de Comercio Exterior|BNC370628B32"),
             QStringLiteral("012|BBVA BANCOMER|BBVA Bancomer, S.A.|BBA830831LJ2"),
             QStringLiteral("014|SANTANDER|Banco Santander (México), S.A.|BSM970519DU8"),
             QStringLiteral("021|HSBC|HSBC México, S.A.|HMI950125KG8"),
             QStringLiteral("072|BANORTE|Banco Mercantil del Norte, S.A.|BMN930209927"),
             QStringLiteral("012|BANCOMER|Nombre anterior de BBVA Bancomer|BBA830831LJ2")});
    // Key 02 also appears twice, the second time further down.
    escribe(carpeta, kMetodosPagoSat,
            {QStringLiteral("01|Efectivo"), QStringLiteral("02|Cheque nominativo"),
             QStringLiteral("03|Transferencia electrónica de fondos"), QStringLiteral("04|Tarjeta de crédito"),
             QStringLiteral("28|Tarjeta de débito"), QStringLiteral("99|Otros"), QStringLiteral("02|Cheque")});
}
