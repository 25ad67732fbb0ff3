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

#include <map>

namespace {

// What a printed document must show.
struct Esperado {
    QString folio;
    QString cliente;
    QString linea;     // the first article line, which carries the note
    QString nota;
    QString siguiente; // the article line after it
    Money subtotal;
    Money impuesto;
};

// The amount printed after a caption of the summary, as "$1,234.56".
QString impreso(const QString& texto, const QString& rotulo)
{
    const std::optional<Money> importe = importeImpreso(texto, rotulo);
    return importe ? FormatoImporte(QStringLiteral("$#,##0.00"), *importe) : QStringLiteral("(no se imprimió)");
}

QString pesos(const Money& m)
{
    return FormatoImporte(QStringLiteral("$#,##0.00"), m);
}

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

    // The demo's pending order with the most article lines; its first line gets a note.
    Esperado orden(int* id)
    {
        db::Query& q = sesion().Query();
        q.prepare(QStringLiteral(
            "select first 1 d.docto_pv_id, d.folio, c.nombre, d.importe_neto, d.total_impuestos"
            " from doctos_pv d join clientes c on c.cliente_id = d.cliente_id where d.tipo_docto = 'O'"
            " order by (select count(*) from doctos_pv_det l where l.docto_pv_id = d.docto_pv_id) desc, d.docto_pv_id"));
        q.execute();
        if (!q.next())
            qFatal("la demostración no tiene órdenes");
        *id = q.toInt(QStringLiteral("DOCTO_PV_ID"));
        Esperado e{QuitaCeros(q.string(QStringLiteral("FOLIO"))), q.string(QStringLiteral("NOMBRE")), {},
                   QStringLiteral("No. de serie: TR418203"), {}, q.toMoney(QStringLiteral("IMPORTE_NETO")),
                   q.toMoney(QStringLiteral("TOTAL_IMPUESTOS"))};
        q.close();
        q.prepare(QStringLiteral("select first 2 l.docto_pv_det_id, a.nombre from doctos_pv_det l"
                                 " join articulos a on a.articulo_id = l.articulo_id"
                                 " where l.docto_pv_id = :id and l.rol <> 'C' order by l.posicion, l.docto_pv_det_id"));
        q.setParam(QStringLiteral("id"), *id);
        q.execute();
        QVariant primera;
        while (q.next()) {
            if (primera.isNull()) {
                primera = q.value(0);
                e.linea = q.string(1);
            } else {
                e.siguiente = q.string(1);
            }
        }
        q.close();
        q.exec(QStringLiteral("update doctos_pv_det set notas = :nota where docto_pv_det_id = :linea"),
               {{QStringLiteral("nota"), e.nota}, {QStringLiteral("linea"), primera}});
        return e;
    }

    // A quote written as capture writes it, on the open transaction. Each line
    // is "quantity|price without tax|discount %|note"; the header keeps what
    // capture stores: subtotal and tax before the discount, total after it.
    QStringList cotizacion(int folio, const QStringList& lineas)
    {
        db::Query& q = sesion().Query();
        const QVariant cliente = q.scalar(QStringLiteral("select min(cliente_id) from clientes where estatus = 'A'"));
        q.prepare(QStringLiteral("select first 3 articulo_id, nombre from articulos order by articulo_id"));
        q.execute();
        QList<QPair<int, QString>> articulos;
        while (q.next())
            articulos.append({q.toInt(QStringLiteral("ARTICULO_ID")), q.string(QStringLiteral("NOMBRE"))});
        q.close();
        double bruto = 0, neto = 0;
        QStringList nombres;
        for (int i = 0; i < lineas.size(); ++i) {
            const QStringList c = lineas[i].split(QLatin1Char('|'));
            bruto += c[0].toDouble() * c[1].toDouble();
            neto += c[0].toDouble() * c[1].toDouble() * (100 - c[2].toDouble()) / 100;
            q.exec(QStringLiteral("insert into zrt_ov_cotiza_det (folio, partida, articulo_id, cantidad, descuento,"
                                  " iva, clave_articulo, precio, notas, rol) values (:folio, :partida, :articulo,"
                                  " :cantidad, :descuento, 0.16, :clave, :precio, :notas, 'N')"),
                   {{QStringLiteral("folio"), folio}, {QStringLiteral("partida"), i + 1},
                    {QStringLiteral("articulo"), articulos[i].first}, {QStringLiteral("cantidad"), c[0]},
                    {QStringLiteral("descuento"), c[2]}, {QStringLiteral("clave"), QStringLiteral("K%1").arg(i)},
                    {QStringLiteral("precio"), c[1]}, {QStringLiteral("notas"), c.value(3)}});
            nombres << articulos[i].second;
        }
        q.exec(QStringLiteral("insert into zrt_ov_cotiza (folio, fecha, cliente_id, subtotal, iva, total, estatus,"
                              " observaciones, vendedor_id) values (:folio, current_date, :cliente, :subtotal, :iva,"
                              " :total, 'A', 'Entregar en obra', 0)"),
               {{QStringLiteral("folio"), folio}, {QStringLiteral("cliente"), cliente},
                {QStringLiteral("subtotal"), bruto}, {QStringLiteral("iva"), bruto * 0.16}, {QStringLiteral("total"), neto}});
        return nombres;
    }

    // The quote of imprimeElDocumentoEntregado: 2 x 500 and 1 x 100 less 50 %, a note on the first line.
    Esperado cotizacionConNota(int folio)
    {
        const QString nota = QStringLiteral("Color rojo óxido");
        const QStringList nombres = cotizacion(folio, {QStringLiteral("2|500|0|") + nota, QStringLiteral("1|100|50")});
        const QString cliente = sesion().Query().scalar(QStringLiteral("select c.nombre from clientes c join zrt_ov_cotiza q"
                                                                      " on q.cliente_id = c.cliente_id where q.folio = :f"),
                                                       {{QStringLiteral("f"), folio}}).toString();
        return {QString::number(folio), cliente, nombres[0], nota, nombres[1], Money::fromScaled(1050, 0),
                Money::fromScaled(168, 0)};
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
        const Esperado esperado = tipo == QLatin1String("COT") ? cotizacionConNota(id = 7001) : orden(&id);
        entrega(tipo, id, esperado.folio);
        const Pdf pdf = imprime(forma, plantilla(forma));
        sesion().DeshaceActualizacion();

        QCOMPARE(pdf.tamano, papel);
        const QString texto = pdf.paginas.join(QLatin1Char('\n'));
        const QString plano = texto.simplified();
        QVERIFY2(texto.contains(esperado.folio), qPrintable(texto));
        QVERIFY2(plano.contains(esperado.cliente.simplified()), qPrintable(texto));
        // The note is printed under its line, before the next one.
        const qsizetype linea = plano.indexOf(esperado.linea.simplified());
        const qsizetype nota = plano.indexOf(esperado.nota);
        QVERIFY2(linea >= 0 && nota > linea, qPrintable(texto));
        QVERIFY2(esperado.siguiente.isEmpty() || plano.indexOf(esperado.siguiente.simplified(), linea) > nota,
                 qPrintable(texto));
        // Subtotal + IVA = Total, an order's as its header has them.
        QCOMPARE(impreso(texto, QStringLiteral("Subtotal")), pesos(esperado.subtotal));
        QCOMPARE(impreso(texto, QStringLiteral("IVA")), pesos(esperado.impuesto));
        const Money total = esperado.subtotal + esperado.impuesto;
        QCOMPARE(impreso(texto, QStringLiteral("Total")), pesos(total));
        const QString letra = ImporteConLetraLeyendas(QStringLiteral("PESOS"), QStringLiteral("M.N."), total);
        QVERIFY2(plano.contains(letra.simplified()), qPrintable(texto + letra));
        if (tipo == QLatin1String("COT")) {
            QVERIFY2(texto.contains(QStringLiteral("$1,000.00")) && texto.contains(QStringLiteral("$50.00")), qPrintable(texto));
            QVERIFY2(texto.contains(QStringLiteral("Entregar en obra")), qPrintable(texto));
        }
    }

    // A quote's lines and totals as the customer reads them: each amount
    // exact to the cent however large, and Subtotal + IVA = Total whatever
    // the stored header says.
    void cotizacionImprimeImportesQueSuman_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<QStringList>("lineas");
        QTest::addColumn<QStringList>("importes");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("iva");
        QTest::addColumn<QString>("total");
        const struct {
            const char* nombre;
            QStringList lineas, importes;
            const char *subtotal, *iva, *total;
        } casos[] = {
            {"descuento", {"2|500|0", "1|100|50"}, {"$1,000.00", "$50.00"}, "$1,050.00", "$168.00", "$1,218.00"},
            // 3 x 12,500 less 10 % overflowed the engine's 64-bit scaled arithmetic.
            {"linea grande", {"3|12500|10", "1|100|0"}, {"$33,750.00", "$100.00"}, "$33,850.00", "$5,416.00", "$39,266.00"},
            // 3 x 12.345 is 37.035: half a cent up, not lost in binary fractions.
            {"medio centavo", {"3|12.345|0", "1|0.05|0"}, {"$37.04", "$0.05"}, "$37.09", "$5.94", "$43.03"},
        };
        for (const char* forma : {"Cotización", "Ticket 80 mm"})
            for (const auto& c : casos)
                QTest::addRow("%s, %s", forma, c.nombre)
                    << QString::fromUtf8(forma) << c.lineas << c.importes << QString::fromLatin1(c.subtotal)
                    << QString::fromLatin1(c.iva) << QString::fromLatin1(c.total);
    }

    void cotizacionImprimeImportesQueSuman()
    {
        QFETCH(QString, forma);
        QFETCH(QStringList, lineas);
        QFETCH(QStringList, importes);
        QFETCH(QString, subtotal);
        QFETCH(QString, iva);
        QFETCH(QString, total);
        sesion().IniciaTransacciones();
        cotizacion(7002, lineas);
        entrega(QStringLiteral("COT"), 7002, QStringLiteral("7002"));
        const Pdf pdf = imprime(forma, plantilla(forma));
        sesion().DeshaceActualizacion();

        const QString texto = pdf.paginas.join(QLatin1Char('\n'));
        for (const QString& importe : importes)
            QVERIFY2(texto.contains(importe), qPrintable(importe + QLatin1Char('\n') + texto));
        QCOMPARE(impreso(texto, QStringLiteral("Subtotal")), subtotal);
        QCOMPARE(impreso(texto, QStringLiteral("IVA")), iva);
        QCOMPARE(impreso(texto, QStringLiteral("Total")), total);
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

    // The schema upgrade of an installation: a format still as an earlier
    // version shipped it becomes the current one, one an administrator
    // changed stays as it is, one that was deleted comes back.
    void laActualizacionReemplazaSoloLasFormasSinEditar()
    {
        QFile anterior(QFINDTESTDATA("formatos/cotizacion_anterior.json"));
        QVERIFY(anterior.open(QIODevice::ReadOnly));
        const QByteArray editada("{\"titulo\": {\"alto\": 5, \"elementos\": []}}");
        db::Query& q = sesion().qConfig();
        const int carpeta = carpetaFormas();
        const auto guarda = [&](const char* nombre, const QByteArray& plantilla) {
            q.exec(QStringLiteral("update rb_item set template = :t where folder_id = :f and name = :n"),
                   {{QStringLiteral("t"), plantilla}, {QStringLiteral("f"), carpeta}, {QStringLiteral("n"), QString::fromUtf8(nombre)}});
        };
        guarda("Orden de venta", editada);
        guarda("Cotización", anterior.readAll());
        q.exec(QStringLiteral("delete from rb_item where folder_id = :f and name = 'Ticket 80 mm'"), {{QStringLiteral("f"), carpeta}});
        sesion().ConfirmaConfig();

        const QStringList bitacora = SesionDemo::instala(sesion());
        QVERIFY2(!bitacora.filter(QStringLiteral("* Terminado *")).isEmpty(), qPrintable(bitacora.join(QLatin1Char('\n'))));
        sesion().IniciaConfig();
        db::Query& despues = sesion().qConfig(); // the installation freed the shared queries
        std::map<QString, QByteArray> actuales;
        for (const FormatoInstalado& f : FormatosInstalados())
            actuales[f.nombre] = f.plantilla;
        QCOMPARE(plantilla(QStringLiteral("Orden de venta")), editada);
        QCOMPARE(plantilla(QStringLiteral("Cotización")), actuales[QStringLiteral("Cotización")]);
        QCOMPARE(plantilla(QStringLiteral("Ticket 80 mm")), actuales[QStringLiteral("Ticket 80 mm")]);
        QCOMPARE(despues.scalar(QStringLiteral("select count(*) from rb_item where folder_id = :f"), {{QStringLiteral("f"), carpeta}})
                     .toInt(),
                 3);
        // Run again, nothing is left to bring up to date.
        QCOMPARE(InstalaFormatos(despues, carpeta), QStringList());
        sesion().DeshaceConfig();
    }
};

QTEST_MAIN(TestFormatosInstalados)
#include "test_formatos_instalados.moc"
