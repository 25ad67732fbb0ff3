#pragma once

#include <QString>

#include <memory>
#include <stdexcept>

class Captura;
namespace db {
class Query;
}

// The statements that write an order of the capture into the ERP's
// point-of-sale tables and the system's shadow rows, on the session's update
// transaction (the caller holds the scoped save): header, shadow header,
// offer records, lines with their kit components, shadow lines, "aplicado",
// the ERP's totals and the customer key. Throws db::Error; a failure while
// writing a kit's components throws ErrorComponentes.
class EscrituraOrden {
public:
    struct ErrorComponentes : std::runtime_error {
        explicit ErrorComponentes(const QString& mensaje) : std::runtime_error(mensaje.toStdString()), texto(mensaje) {}
        QString texto;
    };

    explicit EscrituraOrden(Captura& captura);
    ~EscrituraOrden();

    // id and folio (stored form) of the order; the rows of a re-saved order
    // have been deleted by the caller.
    void escribe(int id, const QString& folio);

private:
    void encabezado(int id, const QString& folio);
    void sombra(int id, const QString& folio);
    void ofertas(int id);
    void lineas(int id);
    void componentes(int id, int lineaId, int juegoId);
    void totales(int id);
    db::Query& consulta();
    int nuevoIdDoctos();

    Captura& m_captura;
    bool m_sucursal = false;
    std::unique_ptr<db::Query> m_generador;
};
