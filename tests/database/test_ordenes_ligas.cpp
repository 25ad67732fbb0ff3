// Orders as the orders list reads them (ZRT_LEE_OV), and the triggers that
// keep the shadow rows of orders pointing at the sales they became when the
// ERP deletes point-of-sale documents.
#include "schema_installer.h"

#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/erp_fixture.h"
#include "support/test_databases.h"

#include <QtTest>

#include <memory>

// Each test slot gets a fresh transaction in init, which is rolled back in cleanup. The ERP
// fixture and all the helpers write through that same transaction, so a test's documents and
// shadow rows disappear afterwards. Only ddl commits, in its own transaction.
class TestOrdenesLigas : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_folder;
    std::unique_ptr<db::Attachment> m_att;
    std::unique_ptr<db::Transaction> m_tr;
    std::unique_ptr<testsupport::ErpFixture> m_erp;
    QDate m_hoy;

    using Documento = testsupport::ErpFixture::DocumentoPv;

    // Builds a POS document description from type, status, date and optional folio, leaving every
    // other field at its default.
    static Documento documento(const char* tipo, const char* estatus, QDate fecha, const QString& folio = {})
    {
        Documento d;
        d.tipo = QString::fromLatin1(tipo);
        d.estatus = QString::fromLatin1(estatus);
        d.fecha = fecha;
        d.folio = folio;
        return d;
    }

    // A POS document with its amounts, description and reference.
    int documentoConImportes(const Documento& d, double neto, double impuestos)
    {
        // The reference becomes "Ref " plus the type, so a sale reads "Ref V", as
        // leeOrdenesDelPeriodo expects.
        Documento conReferencia = d;
        conReferencia.referencia = QStringLiteral("Ref ") + d.tipo;
        const int id = m_erp->documentoPv(conReferencia);
        db::Query q(*m_att, *m_tr);
        // The amounts and description are written after the fixture creates the document, inside
        // the same transaction.
        q.exec(QStringLiteral("update doctos_pv set importe_neto = :neto, total_impuestos = :imp,"
                              " descripcion = :descr where docto_pv_id = :id"),
               {{QStringLiteral("neto"), neto},
                {QStringLiteral("imp"), impuestos},
                {QStringLiteral("descr"), QStringLiteral("Documento %1").arg(id)},
                {QStringLiteral("id"), id}});
        return id;
    }

    // The system's shadow row of an order.
    void sombra(int ordenId, QDate fecha, const QVariant& venta = {})
    {
        db::Query q(*m_att, *m_tr);
        // The folio is "A" followed by the order id zero-padded to eight digits, so 900001 gives
        // "A00900001". The destination sale is null unless given.
        q.exec(QStringLiteral("insert into zrt_doctos_pv (docto_pv_id, folio, fecha, cliente_id, cond_pago_id,"
                              " doctos_pv_id_dest) values (:id, :folio, :fecha, :cli, 1, :dest)"),
               {{QStringLiteral("id"), ordenId},
                {QStringLiteral("folio"), QStringLiteral("A%1").arg(ordenId, 8, 10, QLatin1Char('0'))},
                {QStringLiteral("fecha"), fecha},
                {QStringLiteral("cli"), m_erp->clientePublico()},
                {QStringLiteral("dest"), venta}});
    }

    QVariant destino(int ordenId)
    {
        db::Query q(*m_att, *m_tr);
        return q.scalar(QStringLiteral("select doctos_pv_id_dest from zrt_doctos_pv where docto_pv_id = :id"),
                        {{QStringLiteral("id"), ordenId}});
    }

    // Returns every column of the shadow row joined with '|', with nulls shown as "<null>", or an
    // empty string when there is no such row. Two calls can then be compared to show the row did
    // not change.
    QString filaSombra(int ordenId)
    {
        db::Query q(*m_att, *m_tr);
        q.prepare(QStringLiteral("select * from zrt_doctos_pv where docto_pv_id = :id"));
        q.setParam(QStringLiteral("id"), ordenId);
        q.execute();
        if (!q.next())
            return {};
        QStringList cells;
        for (int i = 0; i < q.fieldCount(); ++i)
            cells << (q.isNull(i) ? QStringLiteral("<null>") : q.string(i));
        return cells.join(QLatin1Char('|'));
    }

    void borra(int doctoId)
    {
        db::Query q(*m_att, *m_tr);
        q.exec(QStringLiteral("delete from doctos_pv where docto_pv_id = :id"), {{QStringLiteral("id"), doctoId}});
        // Exactly one document must be deleted, so the delete triggers under test really fired.
        QCOMPARE(q.rowsAffected(), 1);
    }

    // Runs the statement in its own transaction and commits it. The object therefore survives
    // cleanup's rollback and stays for every later slot.
    void ddl(const QString& sql)
    {
        db::Transaction tr(*m_att);
        tr.start();
        m_att->executeImmediate(tr, sql);
        tr.commit();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = std::make_unique<testsupport::DatabaseFolder>(false);
        m_att = demoWithSchema(*m_folder);
    }

    void init()
    {
        // init runs before each test slot. It starts the shared transaction and builds the fixture
        // on it, so the fixture must be reset before the rollback in cleanup.
        m_tr = std::make_unique<db::Transaction>(*m_att);
        m_tr->start();
        m_erp = std::make_unique<testsupport::ErpFixture>(*m_att, *m_tr);
        m_hoy = QDate::currentDate();
    }

    void cleanup()
    {
        m_erp.reset();
        m_tr->rollback();
        m_tr.reset();
    }

    void cleanupTestCase()
    {
        m_att.reset();
        m_folder.reset();
    }

    // The period runs from d to d+5 and the status is 'P'. Excluded: the filled and cancelled
    // orders, the shadow row 900002 whose order is gone without a sale, and the order dated d+6.
    // Exactly two rows remain.
    void leeOrdenesDelPeriodo()
    {
        const QDate d = m_hoy.addDays(-10);
        db::Query c(*m_att, *m_tr);
        const QString nombreCliente = c.scalar(QStringLiteral("select nombre from clientes where cliente_id = :id"),
                                               {{QStringLiteral("id"), m_erp->clientePublico()}})
                                          .toString();
        // A pending order.
        const int pendiente = documentoConImportes(documento("O", "P", d.addDays(2), QStringLiteral("A00000101")),
                                                   100, 16);
        sombra(pendiente, d.addDays(2));
        // An order that became a sale (the ERP deleted the order).
        const int venta = documentoConImportes(documento("V", "N", d.addDays(3), QStringLiteral("A00000777")),
                                               250, 40);
        // Shadow row 900001 has no order document, only a destination sale. It is dated d+1, so it
        // sorts before the pending order at d+2 even though the sale itself is dated d+3.
        sombra(900001, d.addDays(1), venta);
        // Orders that are no longer pending and became no sale.
        const int surtida = documentoConImportes(documento("O", "N", d.addDays(1)), 10, 1.6);
        sombra(surtida, d.addDays(1));
        const int cancelada = documentoConImportes(documento("O", "C", d.addDays(1)), 10, 1.6);
        sombra(cancelada, d.addDays(1));
        // A shadow row whose order is gone without a sale.
        sombra(900002, d.addDays(1));
        // A pending order outside the period.
        const int fuera = documentoConImportes(documento("O", "P", d.addDays(6)), 10, 1.6);
        sombra(fuera, d.addDays(6));

        db::Query q(*m_att, *m_tr);
        q.prepare(QStringLiteral("select * from zrt_lee_ov(:FECHAINI,:FECHAFIN,:EST)"));
        q.setParam(QStringLiteral("FECHAINI"), d);
        q.setParam(QStringLiteral("FECHAFIN"), d.addDays(5));
        q.setParam(QStringLiteral("EST"), QStringLiteral("P"));
        q.setTrimText(true);
        q.execute();

        // By the date of the shadow row: first the order that became a sale,
        // shown as that sale.
        QVERIFY(q.next());
        QCOMPARE(q.toInt(QStringLiteral("DOCTO_PV_ID_OV")), venta);
        QCOMPARE(q.toInt(QStringLiteral("DOCTO_PV_ID_V")), venta);
        QCOMPARE(q.string(QStringLiteral("FOLIO")), QStringLiteral("A00000777"));
        QCOMPARE(q.date(QStringLiteral("FECHA")), d.addDays(3));
        QCOMPARE(q.string(QStringLiteral("NOMBRE")), nombreCliente);
        QCOMPARE(q.string(QStringLiteral("ESTATUS")), QStringLiteral("N"));
        QCOMPARE(q.string(QStringLiteral("TIPO_DOCTO")), QStringLiteral("V"));
        // IMPORTE is the net amount plus taxes: 250 + 40 = 290, and 100 + 16 = 116 for the pending
        // order.
        QCOMPARE(q.toDouble(QStringLiteral("IMPORTE")), 290.0);
        QCOMPARE(q.toDouble(QStringLiteral("IMPORTE_NETO")), 250.0);
        QCOMPARE(q.toDouble(QStringLiteral("TOTAL_IMPUESTOS")), 40.0);
        QCOMPARE(q.string(QStringLiteral("REFERENCIA")), QStringLiteral("Ref V"));

        QVERIFY(q.next());
        QCOMPARE(q.toInt(QStringLiteral("DOCTO_PV_ID_OV")), pendiente);
        QVERIFY(q.isNull(QStringLiteral("DOCTO_PV_ID_V")));
        QCOMPARE(q.string(QStringLiteral("FOLIO")), QStringLiteral("A00000101"));
        QCOMPARE(q.date(QStringLiteral("FECHA")), d.addDays(2));
        QCOMPARE(q.string(QStringLiteral("NOMBRE")), nombreCliente);
        QCOMPARE(q.string(QStringLiteral("DESCRIPCION")), QStringLiteral("Documento %1").arg(pendiente));
        QCOMPARE(q.string(QStringLiteral("ESTATUS")), QStringLiteral("P"));
        QCOMPARE(q.string(QStringLiteral("TIPO_DOCTO")), QStringLiteral("O"));
        QCOMPARE(q.toDouble(QStringLiteral("IMPORTE")), 116.0);
        QCOMPARE(q.string(QStringLiteral("REFERENCIA")), QStringLiteral("Ref O"));

        // The period and status filters leave no third row.
        QVERIFY(!q.next());
    }

    void borrarOrdenConVentaApuntaALaVenta()
    {
        const int orden = m_erp->documentoPv(documento("O", "P", m_hoy));
        const int factura = m_erp->documentoPv(documento("F", "N", m_hoy));
        const int venta = m_erp->documentoPv(documento("V", "N", m_hoy));
        sombra(orden, m_hoy);
        // Only a sale counts as the order's destination.
        m_erp->liga(orden, factura);
        // Both an invoice and a sale are linked. After the delete, the shadow row must name the
        // sale, not the invoice.
        m_erp->liga(orden, venta);

        borra(orden);

        QCOMPARE(destino(orden).toInt(), venta);
    }

    void borrarOrdenSinVentaNoCambiaSuSombra_data()
    {
        QTest::addColumn<QString>("tipoLigado"); // empty: no link
        QTest::newRow("no link") << QString();
        QTest::newRow("linked to an invoice") << QStringLiteral("F");
    }

    void borrarOrdenSinVentaNoCambiaSuSombra()
    {
        QFETCH(QString, tipoLigado);
        const int orden = m_erp->documentoPv(documento("O", "P", m_hoy));
        sombra(orden, m_hoy);
        if (!tipoLigado.isEmpty())
            m_erp->liga(orden, m_erp->documentoPv(documento(tipoLigado.toLatin1().constData(), "N", m_hoy)));
        // The whole shadow row is saved, so the check after deleting catches a change to any
        // column, not only the destination.
        const QString antes = filaSombra(orden);

        borra(orden);

        QCOMPARE(filaSombra(orden), antes);
        QVERIFY(destino(orden).isNull());
    }

    void ventaRecreadaConElMismoFolioConservaLasOrdenes()
    {
        const QString folio = QStringLiteral("A00000555");
        // The old sale and its replacement share folio A00000555. The replacement is created after
        // the orders already point at the old sale.
        const int vieja = m_erp->documentoPv(documento("V", "N", m_hoy, folio));
        const int otraVenta = m_erp->documentoPv(documento("V", "N", m_hoy));
        sombra(800001, m_hoy, vieja);
        sombra(800002, m_hoy, vieja);
        sombra(800003, m_hoy, otraVenta);
        // An order with the same folio is not a sale.
        m_erp->documentoPv(documento("O", "P", m_hoy, folio));
        const int nueva = m_erp->documentoPv(documento("V", "N", m_hoy, folio));

        borra(vieja);

        // Deleting the old sale moves 800001 and 800002 to the new sale with the same folio.
        // 800003, which points at a different sale, must keep its destination.
        QCOMPARE(destino(800001).toInt(), nueva);
        QCOMPARE(destino(800002).toInt(), nueva);
        QCOMPARE(destino(800003).toInt(), otraVenta);
    }

    void borrarVentaSinOtraConSuFolioNoCambiaLasOrdenes()
    {
        const int venta = m_erp->documentoPv(documento("V", "N", m_hoy, QStringLiteral("A00000556")));
        // This sale's folio differs, so the deleted sale has no replacement.
        m_erp->documentoPv(documento("V", "N", m_hoy, QStringLiteral("A00000557")));
        sombra(800004, m_hoy, venta);

        borra(venta);

        // With no other sale carrying its folio, the order keeps pointing at the id of the deleted
        // sale.
        QCOMPARE(destino(800004).toInt(), venta);
    }

    // Runs last: adds a trigger that makes every change of a shadow row fail.
    void unErrorAlApuntarNoDetieneElBorrado()
    {
        // Both objects are committed through ddl, so the failing trigger outlives this test's
        // rollback. That is why this slot must stay last.
        ddl(QStringLiteral("create exception zrt_prueba_falla 'falla de prueba'"));
        ddl(QStringLiteral("create trigger zrt_prueba_falla for zrt_doctos_pv before update position 0"
                           " as begin exception zrt_prueba_falla; end"));
        const int orden = m_erp->documentoPv(documento("O", "P", m_hoy));
        const int venta = m_erp->documentoPv(documento("V", "N", m_hoy));
        sombra(orden, m_hoy);
        m_erp->liga(orden, venta);

        // The trigger makes updating the shadow row fail. The delete of the order must still
        // succeed.
        borra(orden);

        // The destination stays null because the update was refused, while the order document
        // itself is gone.
        QVERIFY(destino(orden).isNull());
        db::Query q(*m_att, *m_tr);
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from doctos_pv where docto_pv_id = :id"),
                          {{QStringLiteral("id"), orden}})
                     .toInt(),
                 0);
    }
};

QTEST_GUILESS_MAIN(TestOrdenesLigas)
#include "test_ordenes_ligas.moc"
