#pragma once

#include "printing/documento_reporte.h"
#include "printing/motor_formas.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>

class Sesion;
namespace db {
class Transaction;
}

// What the print window knows without its widgets: the formats of a report
// folder, the one wanted (quick printing's configured name or the user's last
// choice), remembering the choice, and running the chosen format on the
// caller's transaction.
class SeleccionForma {
public:
    struct Forma {
        QString Nombre;
        int id = 0;
    };

    explicit SeleccionForma(Sesion& sesion);

    // Where the last chosen format is remembered (per user).
    QString Sistema = QStringLiteral("Quilvas");
    QString Ventana = QStringLiteral("Órdenes Quilvas");
    QString Documento;
    int ID = 0;
    int FolderID = 0;
    QString CorreoCli;
    bool bNom = false;

    // Lists the folder's formats and finds the wanted one: with quick printing
    // ("impresion rapida") the configured "nombre reporte", otherwise the
    // remembered "Forma". Only an exact match counts. Quick printing with a
    // name not found shows its notice. Throws db::Error.
    void CargaFormas(int folderId);
    bool rapida() const { return m_rapida; }
    // The formats in name order; the current one (-1 when there is none).
    const std::vector<Forma>& mForma() const { return m_formas; }
    int actual() const { return m_actual; }
    void setActual(int fila);
    // The name found by CargaFormas (bNom), for the format field.
    const QString& nombreEncontrado() const { return m_encontrado; }

    // Remembers the format field's text for the user under Sistema/Ventana.
    void GuardaForma(const QString& forma);
    // The template of the current format; nothing, after the deleted-format
    // notice, when it is no longer stored. Throws db::Error.
    std::optional<QByteArray> PreparaReporte();
    // Runs the template on the transaction that holds the document handed
    // over; every parameter of its SQL takes ID. Throws ErrorReporte.
    DocumentoReporte genera(const QByteArray& plantilla, db::Transaction& transaccion,
                            const std::atomic_bool* cancelado = nullptr);

private:
    Sesion& m_sesion;
    MotorFormas m_motor;
    std::vector<Forma> m_formas;
    int m_actual = -1;
    bool m_rapida = false;
    QString m_encontrado;
};
