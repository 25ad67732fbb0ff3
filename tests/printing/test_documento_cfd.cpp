// The electronic invoice readers as a report script calls them, on a sample
// CFDI 3.2 written for these tests.
#include "biblioteca_reporte.h"
#include "shell/sesion.h"
#include "support/scripted_mensaje.h"

#include <QFile>
#include <QImage>
#include <QtTest>

#include <qrencode.h>

namespace {

// QFINDTESTDATA locates the sample relative to the test. A missing file stops the whole run with
// qFatal instead of failing a single test.
QString muestra()
{
    QFile f(QFINDTESTDATA("datos/cfdi_factura.xml"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no se encontró la factura de muestra");
    return QString::fromUtf8(f.readAll());
}

// A minimal document with the given attributes on cfdi:Comprobante.
QString comprobante(const QString& atributos, const QString& contenido = {})
{
    // Declaring both prefixes lets cfdi: attributes and a donat:Donatarias node in contenido
    // parse. atributos is pasted in as raw attribute text.
    return QStringLiteral("<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\" "
                          "xmlns:donat=\"http://www.sat.gob.mx/donat\" %1>%2</cfdi:Comprobante>")
        .arg(atributos, contenido);
}

} // namespace

// One library on a never-connected session serves every test. init reloads the sample before each
// test, so a test that loads its own document leaves the next one unaffected.
class TestDocumentoCfd : public QObject {
    Q_OBJECT

    Sesion m_sesion; // never connected
    // Members are built in declaration order, so m_sesion exists before the library that takes it.
    BibliotecaReporte m_lib{m_sesion};

    // With no parameters, resultado reads slot 0.
    QVariant lee(const char* funcion) { return m_lib.resultado(QString::fromLatin1(funcion)); }

private Q_SLOTS:
    void init() { m_lib.llama("CfdLoadFromString", {muestra()}); }

    void cadenaOriginal_de_la_muestra()
    {
        const QString esperada = QStringLiteral(
            "||3.2|2014-03-18T10:42:07|ingreso|PAGO EN UNA SOLA EXHIBICION|1064.22|1.00|MXN|1234.5|"
            "TRANSFERENCIA ELECTRONICA|ZAPOPAN, JALISCO|0417|"
            "FEP010101AB1|Ferretería El Pino S.A. de C.V.|"
            "Av. Patria|1500|Jardines|Zapopan|Zapopan|Jalisco|México|45030|"
            "Calle Hidalgo|12|B|Tlaquepaque|Jalisco|México|45500|"
            "Régimen General de Ley Personas Morales|"
            "XAXX010101000|Público en general|Reforma|45|Centro|Guadalajara|Jalisco|México|44100|"
            "2|PIEZA|TOR-001|Tornillo cabeza hexagonal 1/4|12.11|24.22|"
            "14 47 4001 4000123|2014-01-10|MANZANILLO|14 47 4001 4000456|2014-02-11|LAZARO CARDENAS|"
            "1|SERVICIO|Renta de local|1040.00|1040.00|D65-0012|"
            "ISR|0.00|0.00|IVA|16.00|170.28|170.28||");
        QCOMPARE(lee("CfdGetCadenaOriginal").toString(), esperada);
        // Each call starts afresh.
        QCOMPARE(lee("CfdGetCadenaOriginal").toString(), esperada);
    }

    void cadenaOriginalTimbre_de_la_muestra()
    {
        QCOMPARE(lee("CfdGetCadenaOriginalTimbre").toString(),
                 QStringLiteral("||1.0|6F1A2B3C-4D5E-4F60-8A7B-9C0D1E2F3A4B|2014-03-18T10:43:55|"
                                "c2VsbG8gZGUgcHJ1ZWJh|00001000000200000002||"));
    }

    void cadenaOriginal_sin_impuestos_es_error()
    {
        // A Comprobante without a cfdi:Impuestos node makes the chain throw. For that reason
        // cadena_limpia_cada_valor adds an empty one.
        m_lib.llama("CfdLoadFromString", {comprobante(QStringLiteral("version=\"3.2\""))});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, lee("CfdGetCadenaOriginal"));
    }

    void atributos_sueltos()
    {
        QCOMPARE(lee("CfdGetCfdGetVersion").toString(), QStringLiteral("3.2"));
        QCOMPARE(lee("CfdGetFormaDePago").toString(), QStringLiteral("PAGO EN UNA SOLA EXHIBICION"));
        // In this sample CfdGetNumParcialidad gives the same text as formaDePago.
        QCOMPARE(lee("CfdGetNumParcialidad").toString(), QStringLiteral("PAGO EN UNA SOLA EXHIBICION"));
        QCOMPARE(lee("CfdGetLugarExpedicion").toString(), QStringLiteral("ZAPOPAN, JALISCO"));
        // metodoDePago and the account are joined with "/": "TRANSFERENCIA ELECTRONICA" + "/" +
        // "0417".
        QCOMPARE(lee("CfdGetMetodoDePago").toString(), QStringLiteral("TRANSFERENCIA ELECTRONICA/0417"));
        QCOMPARE(lee("CfdGetNumCtaPago").toString(), QStringLiteral("0417"));
        QCOMPARE(lee("CfdGetSello").toString(), QStringLiteral("c2VsbG8gZGUgcHJ1ZWJh"));
        QCOMPARE(lee("CfdGetSerieCert").toString(), QStringLiteral("00001000000300000001"));
        QCOMPARE(lee("CfdGetSelloSat").toString(), QStringLiteral("c2VsbG8gZGVsIHRpbWJyZQ=="));
        QCOMPARE(lee("CfdGetSerieCertSat").toString(), QStringLiteral("00001000000200000002"));
        // The sample's fecha has no offset, and the same clock time comes back marked UTC.
        QCOMPARE(lee("CfdGetFechaHora").toDateTime(), QDateTime(QDate(2014, 3, 18), QTime(10, 42, 7), Qt::UTC));
        QCOMPARE(lee("CfdGetFechaHoraTimbrado").toDateTime(), QDateTime(QDate(2014, 3, 18), QTime(10, 43, 55), Qt::UTC));

        m_lib.llama("CfdLoadFromString", {comprobante(QStringLiteral("metodoDePago=\"EFECTIVO\" fecha=\"2014-03-18T10:42:07-06:00\""))});
        QCOMPARE(lee("CfdGetMetodoDePago").toString(), QStringLiteral("EFECTIVO")); // no "/" without an account
        // An offset is applied: 10:42:07 at -06:00 is 10:42:07 + 6 h = 16:42:07 UTC.
        QCOMPARE(lee("CfdGetFechaHora").toDateTime(), QDateTime(QDate(2014, 3, 18), QTime(16, 42, 7), Qt::UTC));
    }

    void domicilios_por_posicion()
    {
        // The address readers fill ten positional out-parameters, so the list needs ten slots. The
        // empty entries are parts the sample's address leaves out, which the chain above also
        // skips.
        QVariantList p(10);
        p = m_lib.llama("CfdGetDomicilioFiscal", p);
        QCOMPARE(p, QVariantList({"Av. Patria", "1500", "", "Jardines", "Zapopan", "", "Zapopan", "Jalisco", "México", "45030"}));
        p = m_lib.llama("CfdGetExpedidoEn", QVariantList(10));
        QCOMPARE(p, QVariantList({"Calle Hidalgo", "12", "B", "", "", "", "Tlaquepaque", "Jalisco", "México", "45500"}));
    }

    void complemento_de_donatarias()
    {
        const QDateTime antes(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
        // The three slots are overwritten with the number, the date and the legend. The date
        // passed in, 2000-01-01, is replaced by the document's 2009-05-04.
        QVariantList p = m_lib.llama("CfdGetComplementoDonat", {"", antes, ""});
        QCOMPARE(p.value(0).toString(), QStringLiteral("325-SAT-09-I-A-1234"));
        QCOMPARE(p.value(1).toDateTime(), QDateTime(QDate(2009, 5, 4), QTime(0, 0), Qt::UTC));
        QCOMPARE(p.value(2).toString(), QStringLiteral("Este comprobante ampara un donativo"));

        // Without a date the value passed in comes back.
        m_lib.llama("CfdLoadFromString",
                    {comprobante({}, QStringLiteral("<cfdi:Complemento><donat:Donatarias noAutorizacion=\"9\"/></cfdi:Complemento>"))});
        // "x" becomes "9" and the missing legend turns "y" into empty text, but with no date
        // attribute the date slot keeps antes.
        p = m_lib.llama("CfdGetComplementoDonat", {"x", antes, "y"});
        QCOMPARE(p, QVariantList({"9", antes, ""}));
    }

    void datos_de_cobro_en_parcialidades()
    {
        m_lib.llama("CfdLoadFromString",
                    {comprobante(QStringLiteral("FolioFiscalOrig=\"AB12\" SerieFolioFiscalOrig=\"F\" "
                                                "FechaFolioFiscalOrig=\"2014-01-02T03:04:05\" MontoFolioFiscalOrig=\"1500.75\""))});
        // The four slots receive folio, series, the date as UTC and the amount as a number.
        const QVariantList p = m_lib.llama("CfdGetDatosCobroParcialidad", QVariantList(4));
        QCOMPARE(p, QVariantList({"AB12", "F", QDateTime(QDate(2014, 1, 2), QTime(3, 4, 5), Qt::UTC), 1500.75}));

        // The sample has none of these attributes: a conversion error for the report run.
        m_lib.llama("CfdLoadFromString", {muestra()});
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_lib.llama("CfdGetDatosCobroParcialidad", QVariantList(4)));
    }

    void fecha_vacia_o_mal_formada_es_error()
    {
        // Empty, day-first and out-of-range (month 13, day 45) dates all throw instead of giving
        // an invalid date.
        for (const char* fecha : {"", "18/03/2014", "2014-13-45T10:00:00"}) {
            m_lib.llama("CfdLoadFromString", {comprobante(QStringLiteral("fecha=\"%1\"").arg(QLatin1String(fecha)))});
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, lee("CfdGetFechaHora"));
        }
    }

    void texto_del_qr()
    {
        // textoQr is read straight from the loaded document. tt is the total 1234.5 written with
        // ten integer digits and six decimals: 0000001234.500000.
        QCOMPARE(m_lib.estado.documento.textoQr(),
                 QStringLiteral("?re=FEP010101AB1&rr=XAXX010101000&tt=0000001234.500000"
                                "&id=6F1A2B3C-4D5E-4F60-8A7B-9C0D1E2F3A4B"));
        m_lib.llama("CfdLoadFromString", {comprobante(QStringLiteral("total=\"mil\""))});
        // A total that is not a number ("mil") makes CfdGetQRCode throw rather than encode the
        // text.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_lib.llama("CfdGetQRCode", {QVariant()}));
    }

    void imagen_del_qr_tres_pixeles_por_modulo_sin_margen()
    {
        // The image is 113 pixels square. The loop below expects each module as a 3×3 block from
        // the top-left corner and every pixel beyond 3 × width white, so the code does not have to
        // fill the image.
        const QImage imagen = m_lib.llama("CfdGetQRCode", {QVariant()}).value(0).value<QImage>();
        QCOMPARE(imagen.size(), QSize(113, 113));

        const QByteArray texto = m_lib.estado.documento.textoQr().toUtf8();
        // Reference grid from libqrencode for the same text: level L, 8-bit mode, case-sensitive,
        // version chosen automatically. The lowest bit of each data byte marks a dark module.
        QRcode* codigo = QRcode_encodeString(texto.constData(), 0, QR_ECLEVEL_L, QR_MODE_8, 1);
        QVERIFY(codigo);
        const int ancho = codigo->width;
        QVERIFY(3 * ancho <= 113);
        // The finder pattern starts at the very corner: no quiet zone.
        QCOMPARE(imagen.pixel(0, 0), qRgb(0, 0, 0));
        for (int y = 0; y < 113; ++y)
            for (int x = 0; x < 113; ++x) {
                // Pixel (x, y) belongs to module (x / 3, y / 3). For example, pixel (7, 4) is
                // module (2, 1), at index ancho + 2.
                const bool oscuro = x < 3 * ancho && y < 3 * ancho && (codigo->data[(y / 3) * ancho + x / 3] & 1);
                if (imagen.pixel(x, y) != (oscuro ? qRgb(0, 0, 0) : qRgb(255, 255, 255))) {
                    // Freed before QFAIL returns from the test function.
                    QRcode_free(codigo);
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                }
            }
        QRcode_free(codigo);
    }

    void sin_comprobante_avisa_en_cada_lectura()
    {
        // mensajes collects the messages shown while it exists. Each of the four reads below must
        // add one and return empty text.
        ScriptedMensaje mensajes;
        // The root is Factura, not cfdi:Comprobante, yet loading does not throw; only the reads
        // complain.
        m_lib.llama("CfdLoadFromString", {QStringLiteral("<Factura version=\"3.2\"/>")});
        QCOMPARE(lee("CfdGetCfdGetVersion").toString(), QString());
        QCOMPARE(lee("CfdGetSello").toString(), QString());
        QCOMPARE(lee("CfdGetCadenaOriginal").toString(), QString());
        QCOMPARE(lee("CfdGetCadenaOriginalTimbre").toString(), QString());
        QCOMPARE(mensajes.textos(), QStringList(4, QStringLiteral("El XML no es un tipo de cfdi válido")));
    }

    void lectura_antes_de_cargar_es_error()
    {
        // A fresh library has no document loaded, so even a single read throws instead of
        // returning empty text.
        BibliotecaReporte nueva(m_sesion);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, nueva.resultado("CfdGetSello"));
    }

    void cadena_limpia_cada_valor_data()
    {
        QTest::addColumn<QString>("atributos");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("opcional en blanco no deja '|'") << "version=\"3.2\" condicionesDePago=\"    \" total=\"5\"" << "||3.2|5||";
        QTest::newRow("solo '|' no deja nada") << "version=\"|\" total=\"5\"" << "||5||";
        QTest::newRow("saltos y tabuladores") << "version=\"&#13;&#10; a&#9;&#9;b |c \"" << "||a b c||";
        QTest::newRow("con espacios colapsados") << "Moneda=\"  Peso    mexicano \"" << "||Peso mexicano||";
    }

    void cadena_limpia_cada_valor()
    {
        QFETCH(QString, atributos);
        QFETCH(QString, esperada);
        // The empty cfdi:Impuestos lets the chain be built from the cleaned values alone. For
        // example, "    " adds nothing, and "\r\n a\t\tb |c " loses its "|" and collapses to "a b
        // c".
        m_lib.llama("CfdLoadFromString", {comprobante(atributos, QStringLiteral("<cfdi:Impuestos/>"))});
        QCOMPARE(lee("CfdGetCadenaOriginal").toString(), esperada);
    }

    void texto_utf8_leido_como_ansi_se_repara()
    {
        // "Código" whose UTF-8 bytes were read as ANSI text, and a text read well.
        m_lib.llama("CfdLoadFromString",
                    {comprobante(QStringLiteral("LugarExpedicion=\"CÃ³digo\" formaDePago=\"Crédito\" Moneda=\"â‚¬\""),
                                 QStringLiteral("<cfdi:Emisor nombre=\"CÃ³digo\"/>"))});
        // Text that is UTF-8 bytes read as ANSI, such as "CÃ³digo", is turned back into "Código",
        // while text that is already right, such as "Crédito", is left alone.
        QCOMPARE(lee("CfdGetLugarExpedicion").toString(), QStringLiteral("Código"));
        QCOMPARE(lee("CfdGetFormaDePago").toString(), QStringLiteral("Crédito"));
        QCOMPARE(m_lib.estado.documento.atributo(QStringLiteral("Moneda")), QStringLiteral("€")); // bytes 0x80-0x9F of the code page
        // Attributes of cfdi:Emisor itself are returned as read.
        QCOMPARE(m_lib.estado.documento.atributo(QStringLiteral("nombre"), DocumentoCfd::Nodo::Emisor), QStringLiteral("CÃ³digo"));
    }

    void xml_con_entidades_se_rechaza_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::newRow("entidad externa") << QStringLiteral(
            "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY x SYSTEM \"http://127.0.0.1:9/cfdi\">]>"
            "<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\" version=\"&x;\"/>");
        QTest::newRow("archivo local") << QStringLiteral(
            "<!DOCTYPE c [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
            "<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\" version=\"&x;\"/>");
        // Each of the nine entities repeats the one before it ten times, so &l9; would expand to
        // 10^9 copies of the ten-character l0 text, ten billion characters.
        QString risa = QStringLiteral("<!DOCTYPE c [<!ENTITY l0 \"jajajajaja\">");
        for (int i = 1; i <= 9; ++i)
            risa += QStringLiteral("<!ENTITY l%1 \"%2\">").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
        risa += QStringLiteral("]><cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\" version=\"&l9;\"/>");
        QTest::newRow("mil millones de risas") << risa;
        // Even a small internal entity: an invoice never carries a DTD.
        QTest::newRow("entidad interna") << QStringLiteral(
            "<!DOCTYPE c [<!ENTITY v \"3.3\">]><cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\" version=\"&v;\"/>");
        // Unclosed element: malformed XML must throw like the DTD cases.
        QTest::newRow("mal formado") << QStringLiteral("<cfdi:Comprobante version=\"3.2\">");
    }

    void xml_con_entidades_se_rechaza()
    {
        QFETCH(QString, xml);
        // Every row must throw from CfdLoadFromString, leaving the sample that init loaded still
        // current.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, m_lib.llama("CfdLoadFromString", {xml}));
        // The document loaded before stays current.
        QCOMPARE(lee("CfdGetCfdGetVersion").toString(), QStringLiteral("3.2"));
    }
};

QTEST_MAIN(TestDocumentoCfd)
#include "test_documento_cfd.moc"
