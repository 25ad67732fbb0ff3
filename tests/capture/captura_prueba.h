#pragma once

#include "capture/captura.h"
#include "db/transaction.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <memory>

// The key the tests give their main article, and money as a number to compare.
inline const QString kClave = QStringLiteral("MART-16");
inline double d(Money m)
{
    return m.toDouble();
}

// Register 1 of the demo ERP as its cashier opens a capture: register,
// cashier, warehouse, branch and price lists.
ContextoCaptura contextoCaja1();

// A capture on a fresh copy of the demo ERP (schema installed, SYSDBA with
// every right): the
// test writes its ERP rows with erp() and commits them with confirma(), sets
// the settings it needs, then opens a capture on a new order for a
// customer of its own (cash term, taxed) unless it picks another one.
//
// Demo price lists: cash = "Precio de lista" (1), credit = "Crédito" (4),
// fallback = "Precio de lista" (1), minimum = internal id "M" (5).
class CapturaPrueba {
public:
    CapturaPrueba();
    ~CapturaPrueba();

    Sesion& sesion() { return m_demo.sesion(); }
    // Another workstation on the same files.
    std::unique_ptr<Sesion> otraSesion() const { return m_demo.otraSesion(); }
    testsupport::ErpFixture& erp() { return *m_erp; }
    void confirma();
    ScriptedMensaje mensajes;

    void ajuste(const QString& clave, const QString& valor);
    // ERP rows the fixture has no helper for, on its transaction.
    void ejecuta(const QString& sql, const QVariantHash& parametros = {});
    int nuevoId(); // from ID_CATALOGOS
    // Committed rows, read in a transaction of their own: every row of the
    // query, columns by upper-case name.
    QList<QVariantMap> filas(const QString& sql, const QVariantHash& parametros = {});
    QVariant valor(const QString& sql, const QVariantHash& parametros = {});
    // An article with its price in the cash list, and in the credit list when given.
    int articulo(Money contado, Money credito = {}, const QString& clave = {}, int impuesto = testsupport::demo::impuestoIva16);

    ContextoCaptura contexto() const;
    // Opens a new order (muestra) and chooses the customer (the test's own
    // when 0). Commits pending fixture rows first.
    Captura& abre(const ContextoCaptura& contexto, int cliente = 0);
    Captura& abre() { return abre(contexto()); }
    // Opens a saved order (or quote, with c.Cotizacion) as a list does,
    // without choosing a customer: the window shows what is stored.
    Captura& reabre(ContextoCaptura c, int id, const QString& folio);
    Captura& captura() { return *m_captura; }
    int cliente() const { return m_cliente; }

private:
    SesionDemo m_demo;
    db::Transaction m_transaccion;
    std::unique_ptr<testsupport::ErpFixture> m_erp;
    std::unique_ptr<Captura> m_captura;
    int m_cliente = 0;
};
