// The formats the schema installation puts into "Formas", printed to PDF for
// a demo order and a quote handed over as capture does it: what the customer
// reads on the paper.
#include "comun/formato_numerico.h"
#include "comun/importe_con_letra.h"
#include "comun/texto.h"
#include "db/query.h"
#include "money/money.h"
#include "pdf_leido.h"
#include "printing/dibujo_reporte.h"
#include "printing/documento_cfd.h"
#include "printing/funcion_reporte.h"
#include "printing/funciones_reporte.h"
#include "printing/reporte.h"
#include "shell/formatos_instalados.h"
#include "support/sesion_demo.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a printed document must show.
struct Esperado {
    QString folio;
    QString cliente;
    QString linea;
    Money total;
};

} // namespace

class TestFormatosInstalados : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    QTemporaryDir m_dir;

    Sesion& sesion() { return m_demo->sesion(); }

    int carpetaFormas() { return CarpetaFormas(sesion().qConfig()); }

    QByteArray plantilla(const QString& nombre)
    {
        return sesion()
            .qConfig()
            .scalar(QStringLiteral("select template from rb_item where folder_id = :f and name = :n"),
                    {{QStringLiteral("f"), carpetaFormas()}, {QStringLiteral("n"), nombre}})
            .toByteArray();
    }

    // The demo's pending order with the most article lines.
    Esperado orden(int* id)
    {
        db::Query& q = sesion().Query();
        q.prepare(QStringLiteral(
            "select first 1 d.docto_pv_id, d.folio, c.nombre, d.importe_neto + d.total_impuestos as total,"
            " (select first 1 a.nombre from doctos_pv_det l join articulos a on a.articulo_id = l.articulo_id"
            "   where l.docto_pv_id = d.docto_pv_id and l.rol <> 'C' order by l.posicion) as linea"
            " from doctos_pv d join clientes c on c.cliente_id = d.cliente_id where d.tipo_docto = 'O'"
            " order by (select count(*) from doctos_pv_det l where l.docto_pv_id = d.docto_pv_id) desc, d.docto_pv_id"));
        q.execute();
        if (!q.next())
            qFatal("la demostración no tiene órdenes");
        *id = q.toInt(QStringLiteral("DOCTO_PV_ID"));
        const Esperado e{QuitaCeros(q.string(QStringLiteral("FOLIO"))), q.string(QStringLiteral("NOMBRE")),
                         q.string(QStringLiteral("LINEA")), q.toMoney(QStringLiteral("TOTAL"))};
        q.close();
        return e;
    }

    // A quote of two articles written as capture writes it, on the open transaction.
    Esperado cotizacion(int folio)
    {
        db::Query& q = sesion().Query();
        const QVariant cliente = q.scalar(QStringLiteral("select min(cliente_id) from clientes where estatus = 'A'"));
        q.exec(QStringLiteral("insert into zrt_ov_cotiza (folio, fecha, cliente_id, subtotal, iva, total, estatus,"
                              " observaciones, vendedor_id) values (:folio, current_date, :cliente, 1050, 168, 1218, 'A',"
                              " 'Entregar en obra', 0)"),
               {{QStringLiteral("folio"), folio}, {QStringLiteral("cliente"), cliente}});
        const QString articulos = QStringLiteral("select first 2 articulo_id, nombre from articulos order by articulo_id");
        q.prepare(articulos);
        q.execute();
        QList<QPair<int, QString>> filas;
        while (q.next())
            filas.append({q.toInt(QStringLiteral("ARTICULO_ID")), q.string(QStringLiteral("NOMBRE"))});
        q.close();
        const char* precios[] = {"500", "100"}; // 2 x 500 and 1 x 100 less 50 %
        for (int i = 0; i < 2; ++i)
            q.exec(QStringLiteral("insert into zrt_ov_cotiza_det (folio, partida, articulo_id, cantidad, descuento,"
                                  " iva, clave_articulo, precio, rol) values (:folio, :partida, :articulo, :cantidad,"
                                  " :descuento, 16, :clave, :precio, 'N')"),
                   {{QStringLiteral("folio"), folio}, {QStringLiteral("partida"), i + 1},
                    {QStringLiteral("articulo"), filas[i].first}, {QStringLiteral("cantidad"), i == 0 ? 2 : 1},
                    {QStringLiteral("descuento"), i == 0 ? 0 : 50}, {QStringLiteral("clave"), QStringLiteral("K%1").arg(i)},
                    {QStringLiteral("precio"), QString::fromLatin1(precios[i])}});
        const QString nombre = q.scalar(QStringLiteral("select nombre from clientes where cliente_id = :c"),
                                        {{QStringLiteral("c"), cliente}}).toString();
        return {QString::number(folio), nombre, filas[1].second, Money::fromScaled(1218, 0)};
    }

    // The CFDI of a sales invoice as the formats' functions read it.
    DocumentoCfd cfdDe(const QVariant& factura)
    {
        RegistroFunciones registro;
        EstadoFuncionesReporte estado(sesion(), QString());
        RegistraFuncionesReporte(registro, estado);
        QVariantList p{factura, QStringLiteral("VE"), QString(), QVariant()};
        registro.busca(QStringLiteral("CfdGetMetodoDePagoFromDocto"))->ejecuta(p);
        return estado.documento;
    }

    // Prints a format as the print window does, with the SAT catalogues of the demo.
    Pdf imprime(const QString& forma, const QByteArray& plantilla, const QVariant& valorParametros = 0)
    {
        RegistroFunciones registro;
        EstadoFuncionesReporte estado(sesion(), qEnvironmentVariable("QUILVAS_DEMO_TEMPLATE") + QStringLiteral("/Microsip"));
        RegistraFuncionesReporte(registro, estado);
        const QString archivo = m_dir.filePath(forma + QStringLiteral(".pdf"));
        DibujoReporte::guardaPdf(GeneraReporte(forma, plantilla, sesion().fbUpdateTrans, valorParametros, &registro), archivo);
        return leePdf(archivo);
    }

    // The document handed over as capture does it, on the transaction the format reads with.
    void entrega(const QString& tipo, int folio, const QString& foldoc)
    {
        sesion().Query().exec(QStringLiteral("Insert INTO Zrt_DatosRB (tipo, folio, foldoc) VALUES (:tipo,:Folio,:foldoc)"),
                              {{QStringLiteral("tipo"), tipo},
                               {QStringLiteral("Folio"), QString::number(folio)},
                               {QStringLiteral("foldoc"), foldoc}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_demo = std::make_unique<SesionDemo>();
        sesion().IniciaConfig();
    }

    void imprimeElDocumentoEntregado_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("papel");
        QTest::newRow("orden") << QStringLiteral("Orden de venta") << QStringLiteral("OVTA")
                               << QStringLiteral("612 x 792 pts (letter)");
        QTest::newRow("cotizacion") << QStringLiteral("Cotización") << QStringLiteral("COT")
                                    << QStringLiteral("612 x 792 pts (letter)");
        // 80 mm wide: 226.77 points, rounded.
        QTest::newRow("ticket de orden") << QStringLiteral("Ticket 80 mm") << QStringLiteral("OVTA")
                                         << QStringLiteral("227 x 842 pts");
        QTest::newRow("ticket de cotizacion") << QStringLiteral("Ticket 80 mm") << QStringLiteral("COT")
                                              << QStringLiteral("227 x 842 pts");
    }

    void imprimeElDocumentoEntregado()
    {
        QFETCH(QString, forma);
        QFETCH(QString, tipo);
        QFETCH(QString, papel);
        sesion().IniciaTransacciones();
        int id = 0;
        const Esperado esperado = tipo == QLatin1String("COT") ? cotizacion(id = 7001) : orden(&id);
        entrega(tipo, id, esperado.folio);
        const Pdf pdf = imprime(forma, plantilla(forma));
        sesion().DeshaceActualizacion();

        QCOMPARE(pdf.tamano, papel);
        const QString texto = pdf.paginas.join(QLatin1Char('\n'));
        const QString plano = texto.simplified();
        QVERIFY2(texto.contains(esperado.folio), qPrintable(texto));
        QVERIFY2(plano.contains(esperado.cliente.simplified()), qPrintable(texto));
        QVERIFY2(plano.contains(esperado.linea.simplified()), qPrintable(texto));
        QVERIFY2(texto.contains(FormatoImporte(QStringLiteral("$#,##0.00"), esperado.total)), qPrintable(texto));
        const QString letra = ImporteConLetraLeyendas(QStringLiteral("PESOS"), QStringLiteral("M.N."), esperado.total);
        QVERIFY2(plano.contains(letra.simplified()), qPrintable(texto + letra));
        if (tipo == QLatin1String("COT")) {
            // 2 x 500 and 1 x 100 with 50 % off.
            QVERIFY2(texto.contains(QStringLiteral("$1,000.00")) && texto.contains(QStringLiteral("$50.00")), qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral("Entregar en obra")), qPrintable(texto));
        }
    }

    // The demo's invoice format for a stamped invoice: seals, both original
    // chains and the QR code read from its XML, the payment method named by
    // the SAT catalogue.
    void facturaElectronicaDeLaDemostracion()
    {
        QFile archivo(QFINDTESTDATA("../../demo/formatos/factura_electronica.json"));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QVariant factura = sesion().Query().scalar(QStringLiteral(
            "select min(docto_id) from usos_folios_fiscales where sistema_origen = 'VE' and xml is not null"));
        QVERIFY(!factura.isNull());
        sesion().IniciaTransacciones();
        const QByteArray plantilla = archivo.readAll();
        const Pdf pdf = imprime(QStringLiteral("Factura electrónica"), plantilla, factura);
        sesion().DeshaceActualizacion();

        const DocumentoCfd cfd = cfdDe(factura);
        // Wrapped lines lose the blank they broke at: compared without blanks.
        const auto sinBlancos = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        const QString texto = sinBlancos(pdf.paginas.join(QString()));
        for (const QString& esperado : {cfd.cadenaOriginal(), cfd.cadenaOriginalTimbre(), cfd.atributo(QStringLiteral("sello")),
                                        cfd.atributo(QStringLiteral("selloSAT"), DocumentoCfd::Nodo::Complemento,
                                                     QStringLiteral("tfd:TimbreFiscalDigital"))}) {
            QVERIFY(esperado.size() > 100);
            QVERIFY2(texto.contains(sinBlancos(esperado)), qPrintable(esperado));
        }
        // The first invoice's description has a '|' and a line break; the chain has neither.
        QVERIFY2(cfd.cadenaOriginal().contains(QStringLiteral(" tramo de 6 m sin cople|")), qPrintable(cfd.cadenaOriginal()));
        QVERIFY2(pdf.paginas.join(QString()).contains(QStringLiteral("01 - Efectivo")), qPrintable(pdf.paginas.join(QString())));
        // From capture it gets 0: no invoice, so no seals and no error.
        sesion().IniciaTransacciones();
        const QString vacia = imprime(QStringLiteral("Sin factura"), plantilla, 0).paginas.join(QString());
        sesion().DeshaceActualizacion();
        QVERIFY2(vacia.contains(QStringLiteral("FACTURA")) && !vacia.contains(QStringLiteral("||")), qPrintable(vacia));
        QCOMPARE(corre(QStringLiteral("pdfimages"), {QStringLiteral("-list"), m_dir.filePath(QStringLiteral("Factura electrónica.pdf"))})
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                     .size(),
                 3); // two heading lines and the QR code
    }

    // An invoice with withheld taxes: the ERP's amounts leave them out, the
    // page prints those of its CFDI, in figures and in words.
    void facturaConRetencionesImprimeLosImportesDelCfdi()
    {
        QFile archivo(QFINDTESTDATA("../../demo/formatos/factura_electronica.json"));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        db::Query& q = sesion().Query();
        q.prepare(QStringLiteral("select first 1 d.docto_ve_id, d.importe_neto + d.total_impuestos as total"
                                 " from usos_folios_fiscales u join doctos_ve d on d.docto_ve_id = u.docto_id"
                                 " where u.sistema_origen = 'VE' and u.xml containing 'totalImpuestosRetenidos'"));
        q.execute();
        QVERIFY(q.next());
        const QVariant factura = q.value(0);
        const Money totalErp = q.toMoney(QStringLiteral("TOTAL"));
        q.close();
        sesion().IniciaTransacciones();
        const Pdf pdf = imprime(QStringLiteral("Factura con retenciones"), archivo.readAll(), factura);
        sesion().DeshaceActualizacion();

        const DocumentoCfd cfd = cfdDe(factura);
        const auto importe = [&cfd](const QString& atributo, DocumentoCfd::Nodo nodo) {
            Money m;
            if (!Money::parse(cfd.atributo(atributo, nodo), &m))
                qFatal("importe ilegible en el CFDI: %s", qPrintable(atributo));
            return m;
        };
        const Money total = importe(QStringLiteral("total"), DocumentoCfd::Nodo::Comprobante);
        const Money retenidos = importe(QStringLiteral("totalImpuestosRetenidos"), DocumentoCfd::Nodo::Impuestos);
        QVERIFY(retenidos > Money());
        QVERIFY(totalErp != total); // the ERP's total is what the page showed before

        const QString texto = pdf.paginas.join(QLatin1Char('\n'));
        for (const Money& m : {importe(QStringLiteral("subTotal"), DocumentoCfd::Nodo::Comprobante),
                               importe(QStringLiteral("totalImpuestosTrasladados"), DocumentoCfd::Nodo::Impuestos),
                               retenidos, total})
            QVERIFY2(texto.contains(FormatoImporte(QStringLiteral("$#,##0.00"), m)), qPrintable(m.toString(2) + texto.mid(texto.indexOf(QStringLiteral("Subtotal")), 400)));
        QVERIFY2(!texto.contains(FormatoImporte(QStringLiteral("$#,##0.00"), totalErp)), qPrintable(texto));
        const QString letra = ImporteConLetraLeyendas(QStringLiteral("PESOS"), QStringLiteral("M.N."), total);
        QVERIFY2(texto.simplified().contains(letra.simplified()), qPrintable(texto + letra));
    }

    // A format an administrator changed stays as it is; one that was deleted comes back.
    void instalarDeNuevoSoloAgregaLosQueFaltan()
    {
        db::Query& q = sesion().qConfig();
        const int carpeta = carpetaFormas();
        q.exec(QStringLiteral("update rb_item set template = :t where folder_id = :f and name = 'Orden de venta'"),
               {{QStringLiteral("t"), QByteArray("{\"titulo\": {\"alto\": 5, \"elementos\": []}}")},
                {QStringLiteral("f"), carpeta}});
        q.exec(QStringLiteral("delete from rb_item where folder_id = :f and name = 'Cotización'"),
               {{QStringLiteral("f"), carpeta}});

        QCOMPARE(InstalaFormatos(q, carpeta), QStringList{QStringLiteral("Cotización")});
        QCOMPARE(plantilla(QStringLiteral("Orden de venta")), QByteArray("{\"titulo\": {\"alto\": 5, \"elementos\": []}}"));
        QCOMPARE(q.scalar(QStringLiteral("select count(*) from rb_item where folder_id = :f"), {{QStringLiteral("f"), carpeta}})
                     .toInt(),
                 3);
        QVERIFY(!plantilla(QStringLiteral("Cotización")).isEmpty());
        sesion().DeshaceConfig();
    }
};

QTEST_MAIN(TestFormatosInstalados)
#include "test_formatos_instalados.moc"
