// The electronic document of an ERP document, read from its stored XML.
#include "biblioteca_reporte.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

// The document ids used here: the first has XML in both tables, the second has rows whose XML is
// null, and the third has no row in either table.
constexpr int kDoctoConXml = 900001;
constexpr int kDoctoXmlNulo = 900002;
constexpr int kDoctoSinXml = 900003;

// Builds a one-element CFDI 3.2 document. Only the payment method attribute changes, so a result
// shows which stored XML was read.
QString cfdi(const QString& metodo)
{
    return QStringLiteral("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\" version=\"3.2\" metodoDePago=\"%1\"/>")
        .arg(metodo);
}

} // namespace

class TestXmlCfdDocumento : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;

    // The same id is bound as both the row key and the document id. A null QVariant stores a null
    // xml column.
    void inserta(const QString& sql, int id, const QVariant& xml)
    {
        auto q = m_demo->sesion().creaQuery(false);
        q->exec(sql, {{QStringLiteral("id"), id}, {QStringLiteral("docto"), id}, {QStringLiteral("xml"), xml}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_demo = std::make_unique<SesionDemo>(SesionDemo::Esquema::SinInstalar);
        // The same document stamped by the ERP and received, with different methods, to tell the tables apart.
        const QString emitido = QStringLiteral("insert into USOS_FOLIOS_FISCALES (uso_folio_id, docto_id, sistema_origen, xml) "
                                               "values (:id, :docto, 'PV', :xml)");
        const QString recibido = QStringLiteral("insert into cfd_recibidos (cfd_recibido_id, docto_id, xml) values (:id, :docto, :xml)");
        inserta(emitido, kDoctoConXml, cfdi(QStringLiteral("TRANSFERENCIA")));
        inserta(recibido, kDoctoConXml, cfdi(QStringLiteral("CHEQUE")));
        // The null-XML document also gets a row in each table; kDoctoSinXml gets none.
        inserta(emitido, kDoctoXmlNulo, QVariant());
        inserta(recibido, kDoctoXmlNulo, QVariant());
    }
    void cleanupTestCase() { m_demo.reset(); }

    void tabla_segun_el_sistema_data()
    {
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("metodo");
        // VE, PV and CC read the issued table (TRANSFERENCIA). CP reads the received table
        // (CHEQUE), and so does lowercase "pv", so the system key is matched with its case.
        QTest::newRow("ventas") << "VE" << "TRANSFERENCIA";
        QTest::newRow("punto de venta") << "PV" << "TRANSFERENCIA";
        QTest::newRow("cuentas por cobrar") << "CC" << "TRANSFERENCIA";
        QTest::newRow("compras: recibidos") << "CP" << "CHEQUE";
        QTest::newRow("clave en minúsculas: recibidos") << "pv" << "CHEQUE";
    }

    void tabla_segun_el_sistema()
    {
        QFETCH(QString, sistema);
        QFETCH(QString, metodo);
        ScriptedMensaje mensajes;
        BibliotecaReporte lib(m_demo->sesion());
        QCOMPARE(lib.resultado("CfdGetMetodoDePagoFromDocto", {kDoctoConXml, sistema, "no se usa"}).toString(), metodo);
        // It became the current document.
        QCOMPARE(lib.resultado("CfdGetCfdGetVersion").toString(), QStringLiteral("3.2"));
        // A found XML shows no message.
        QVERIFY(mensajes.mostrados.isEmpty());
    }

    void sin_xml_avisa_y_deja_el_documento_anterior()
    {
        ScriptedMensaje mensajes;
        BibliotecaReporte lib(m_demo->sesion());
        // An EFECTIVO document is loaded first, so a lookup that leaves the current document
        // unchanged still returns EFECTIVO.
        lib.llama("CfdLoadFromString", {cfdi(QStringLiteral("EFECTIVO"))});
        for (const int id : {kDoctoXmlNulo, kDoctoSinXml})
            for (const char* sistema : {"PV", "CP"})
                QCOMPARE(lib.resultado("CfdGetMetodoDePagoFromDocto", {id, sistema, ""}).toString(), QStringLiteral("EFECTIVO"));
        // Two ids times two systems gives four lookups, and each shows the same warning once.
        QCOMPARE(mensajes.textos(), QStringList(4, QStringLiteral("No se encontro documento XML.")));
    }
};

QTEST_GUILESS_MAIN(TestXmlCfdDocumento)
#include "test_xml_cfd_documento.moc"
