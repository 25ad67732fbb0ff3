/*
 * Seeds point-of-sale documents through the ERP fixture and returns their ids for the orders list
 * tests. documento creates a doctos_pv row, overwrites its net and tax amounts, and adds a
 * zrt_doctos_pv row when the kind is an order. venta calls documento twice, links the order to the
 * sale and deletes the order's doctos_pv row. documentos builds two clients and five documents,
 * then commits once. enMarzo sets a list's viewing period to a range covering the whole month.
 */
#pragma once

// Point-of-sale documents of March 2001 (away from the demo's own) for the
// orders list tests: pending and cancelled orders with their shadow rows,
// and orders the ERP turned into sales (served and cancelled).
#include "capture/captura_prueba.h"
#include "lists/lista_documentos.h"

using testsupport::ErpFixture;

namespace {

// Every seeded document carries this date, which falls inside the range enMarzo sets.
const QDate kDia(2001, 3, 5);

struct Documentos {
    // For surtida and ventaCancelada these are the sale's ids, because venta deletes the order
    // row.
    int pendiente = 0, otraPendiente = 0, cancelada = 0, surtida = 0, ventaCancelada = 0;
};

int documento(CapturaPrueba& p, const char* tipo, const char* estatus, const QString& folio, int cliente,
              const QString& referencia, double neto = 100, double impuestos = 16)
{
    ErpFixture::DocumentoPv d;
    d.tipo = QString::fromLatin1(tipo);
    d.estatus = QString::fromLatin1(estatus);
    d.folio = folio;
    d.fecha = kDia;
    d.cliente = cliente;
    d.referencia = referencia;
    const int id = p.erp().documentoPv(d);
    // Amounts default to 100 net and 16 tax; the first pending order gets 200 and 32.
    p.ejecuta(QStringLiteral("update doctos_pv set importe_neto = :neto, total_impuestos = :imp where docto_pv_id = :id"),
              {{QStringLiteral("neto"), neto}, {QStringLiteral("imp"), impuestos}, {QStringLiteral("id"), id}});
    // Only the kind's first character is checked, so "O" gets the zrt_doctos_pv row and "V" does
    // not.
    if (*tipo == 'O')
        p.ejecuta(QStringLiteral("insert into zrt_doctos_pv (docto_pv_id, folio, fecha, cliente_id, cond_pago_id)"
                                 " values (:id, :folio, :fecha, :cli, 1)"),
                  {{QStringLiteral("id"), id}, {QStringLiteral("folio"), folio}, {QStringLiteral("fecha"), kDia},
                   {QStringLiteral("cli"), cliente}});
    return id;
}

// An order that the ERP turned into a sale: the sale, the link, the order deleted.
int venta(CapturaPrueba& p, const QString& folioOrden, const char* estatusVenta, const QString& folioVenta, int cliente)
{
    const int orden = documento(p, "O", "P", folioOrden, cliente, QStringLiteral("VENTA"));
    const int v = documento(p, "V", estatusVenta, folioVenta, cliente, QStringLiteral("VENTA"));
    p.erp().liga(orden, v);
    // Runs after liga, so the link is made while the order still exists.
    p.ejecuta(QStringLiteral("delete from doctos_pv where docto_pv_id = :id"), {{QStringLiteral("id"), orden}});
    return v;
}

Documentos documentos(CapturaPrueba& p)
{
    ErpFixture::Cliente norte;
    norte.nombre = QStringLiteral("ABARROTES DEL NORTE");
    ErpFixture::Cliente sur;
    sur.nombre = QStringLiteral("ABARROTES SUR");
    const int cNorte = p.erp().cliente(norte);
    const int cSur = p.erp().cliente(sur);
    Documentos d;
    d.pendiente = documento(p, "O", "P", QStringLiteral("A00000101"), cNorte, QStringLiteral("CASA"), 200, 32);
    d.otraPendiente = documento(p, "O", "P", QStringLiteral("A00000102"), cSur, QStringLiteral("BODEGA"));
    d.cancelada = documento(p, "O", "C", QStringLiteral("A00000103"), cSur, QStringLiteral("MOSTRADOR"));
    d.surtida = venta(p, QStringLiteral("A00000104"), "N", QStringLiteral("V00000777"), cNorte);
    d.ventaCancelada = venta(p, QStringLiteral("A00000105"), "C", QStringLiteral("V00000778"), cSur);
    // One commit for all five documents and both clients.
    p.confirma();
    return d;
}

// The viewing period set to March 2001.
void enMarzo(ListaDocumentos& l)
{
    PeriodoVista& periodo = l.periodo().periodo();
    periodo.cPeriodo = PeriodoVista::Rango;
    periodo.cfecha1 = QDate(2001, 3, 1);
    periodo.cfecha2 = QDate(2001, 3, 31);
}

} // namespace
