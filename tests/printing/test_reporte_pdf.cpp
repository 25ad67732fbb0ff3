// Formats rendered to PDF against a database of their own, and read back
// with poppler's tools: what a user would find on the printed pages.
#include "db/transaction.h"
#include "printing/dibujo_reporte.h"
#include "printing/error_reporte.h"
#include "printing/reporte.h"
#include "pdf_leido.h"
#include "support/test_databases.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Reads a template from the formatos folder located by QFINDTESTDATA. A missing file stops the
// whole run with qFatal instead of failing one test.
QByteArray formato(const char* archivo)
{
    QFile f(QFINDTESTDATA(QStringLiteral("formatos/") + QLatin1String(archivo)));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no se encontró el formato %s", archivo);
    return f.readAll();
}

// Counts matches of buscado read as a regular expression, so literal text containing characters
// such as $ or . must be escaped, as callers do with \\$ and QRegularExpression::escape.
int ocurrencias(const QString& texto, const QString& buscado)
{
    return int(texto.count(QRegularExpression(buscado)));
}

// One unprintable template: the row name, the template bytes, and the texts that the error message
// must all contain.
struct CasoInvalido {
    const char* caso;
    QByteArray plantilla;
    QStringList textos;
};
// Declared here so that entradasInvalidas_data can use it; the cases are defined after the test
// class.
std::vector<CasoInvalido> casosInvalidos();

} // namespace

// All tests share one Firebird database built in initTestCase, and each PDF goes into a temporary
// folder that is removed along with the object.
class TestReportePdf : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::EmptyDatabase> m_base;
    QTemporaryDir m_dir;

    // A print run as capture does it: the hand-over row exists only in the
    // open transaction that the format reads with.
    DocumentoReporte genera(const QString& forma, const QByteArray& plantilla, db::Transaction& transaccion)
    {
        // Every report in this file uses the same trailing arguments, including a two-second
        // duration; with them, the endless script among casosInvalidos is expected to end in a "se
        // detuvo" error rather than hang.
        return GeneraReporte(forma, plantilla, transaccion, 0, nullptr, std::chrono::seconds(2));
    }

    // Starts the transaction and inserts the order's hand-over row. zrt_datosrb is a global
    // temporary table that deletes its rows on commit, so the row is seen only by this
    // transaction, and the report must be generated before it commits.
    void entregaPedido(db::Transaction& transaccion, const QString& folio)
    {
        transaccion.start();
        m_base->attachment().executeImmediate(
            transaccion, QStringLiteral("insert into zrt_datosrb (tipo, folio, foldoc) values ('OVTA', '%1', '%1')").arg(folio));
    }

private Q_SLOTS:
    // Builds the data every test reads: the hand-over table, two orders of 120 lines each, and
    // group G1 with six lines in three product lines. Line i of order 4711 costs i × 1.25 and
    // every line of 4712 costs 1, so the order totals are 9,075.00 and 120.00.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_base = std::make_unique<testsupport::EmptyDatabase>(QStringLiteral("reportes.fdb"));
        m_base->execute(QStringLiteral("create global temporary table zrt_datosrb (tipo varchar(5), folio varchar(9),"
                                               " foldoc varchar(9)) on commit delete rows"));
        m_base->execute(QStringLiteral("create table pedidos (folio varchar(9), cliente varchar(50))"));
        m_base->execute(QStringLiteral("create table lineas (folio varchar(9), renglon integer, linea varchar(10),"
                                               " articulo varchar(40), importe numeric(15,4))"));
        m_base->execute(QStringLiteral("insert into pedidos values ('4711', 'Ferretería del Centro')"));
        m_base->execute(QStringLiteral("insert into pedidos values ('4712', 'Otro cliente')"));
        // One execute block inserts all 240 order lines in a single statement, with renglon
        // running from 1 to 120 for each order.
        m_base->execute(QStringLiteral(
            "execute block as declare i integer = 1; begin"
            " while (i <= 120) do begin"
            "  insert into lineas values ('4711', :i, 'L', 'Martillo ' || :i, :i * 1.25);"
            "  insert into lineas values ('4712', :i, 'L', 'Otro ' || :i, 1);"
            "  i = i + 1; end end"));
        // Each row holds product line, renglon and amount, which .arg places at %2, %1 and %3. The
        // sums are A 0.3000, B 1,234,567.8912 and C 0.0001 + 0.0002 + 99,999,999.9999 =
        // 100,000,000.0002; numeric(15,4) keeps every decimal exact.
        const char* grupos[][3] = {{"A", "1", "0.1000"},        {"A", "2", "0.2000"}, {"B", "3", "1234567.8912"},
                                           {"C", "4", "0.0001"},        {"C", "5", "0.0002"}, {"C", "6", "99999999.9999"}};
        for (const auto& g : grupos)
            m_base->execute(QStringLiteral("insert into lineas values ('G1', %1, '%2', 'Art %1', %3)").arg(g[1], g[0], g[2]));
    }

    // formatos/pedido.json: the order of the hand-over table, its lines, a
    // title, headers and footers on every page, a summary. Detail rows are
    // 6 mm: 36 fit under the title on the first page and 39 on the next ones.
    void pedidoDeCientoVeinteLineas()
    {
        // The transaction stays open through generation, because the format finds the order
        // through the row that entregaPedido inserted in it.
        db::Transaction transaccion(m_base->attachment());
        entregaPedido(transaccion, QStringLiteral("4711"));
        const QString archivo = m_dir.filePath(QStringLiteral("pedido.pdf"));
        DibujoReporte::guardaPdf(genera(QStringLiteral("Pedido"), formato("pedido.json"), transaccion), archivo);
        const Pdf pdf = leePdf(archivo);

        // Letter size comes from the template, and 36 + 39 + 39 + 6 rows spread the 120 lines over
        // four pages.
        QCOMPARE(pdf.tamano, QStringLiteral("612 x 792 pts (letter)"));
        QCOMPARE(pdf.paginas.size(), 4);
        const int filasPorPagina[] = {36, 39, 39, 6};
        int siguiente = 1;
        // On each page the header and footer appear exactly once, the title only on the first page
        // and the summary only on the last.
        for (int i = 0; i < 4; ++i) {
            const QString& pagina = pdf.paginas[i];
            QCOMPARE(ocurrencias(pagina, QStringLiteral("Folio 4711 - Ferretería del Centro")), 1);
            QCOMPARE(ocurrencias(pagina, QStringLiteral("Página %1 de 4").arg(i + 1)), 1);
            QCOMPARE(ocurrencias(pagina, QStringLiteral("PEDIDO DE VENTA")), i == 0 ? 1 : 0);
            QCOMPARE(ocurrencias(pagina, QStringLiteral("Total del pedido")), i == 3 ? 1 : 0);
            QCOMPARE(ocurrencias(pagina, QStringLiteral("ART-\\d{3}")), filasPorPagina[i]);
            // The rows of the page, in order, each with its amount.
            for (int n = 0; n < filasPorPagina[i]; ++n, ++siguiente) {
                // Row n reads ART- with n zero-padded to three digits, then Martillo n and its
                // amount n × 1.25 with two decimals, e.g. ART-007, Martillo 7, $8.75. escape keeps
                // the amount's dot literal.
                const QString fila = QStringLiteral("ART-%1\\s+Martillo %2\\s+\\$%3\\n")
                                         .arg(siguiente, 3, 10, QLatin1Char('0'))
                                         .arg(siguiente)
                                         .arg(QRegularExpression::escape(QString::number(siguiente * 1.25, 'f', 2)));
                QVERIFY2(ocurrencias(pagina, fila) == 1, qPrintable(fila));
            }
        }
        // siguiente reaches 121 only if all 120 lines were found, in order, on their expected
        // pages, with none skipped or repeated.
        QCOMPARE(siguiente, 121);
        // 1.25 × (1 + … + 120)
        QCOMPARE(ocurrencias(pdf.paginas[3], QStringLiteral("Total del pedido\\s+\\$9,075\\.00")), 1);
    }

    // The same format with order 4712 handed over must print only that order: its header on all
    // four pages, none of 4711's lines, and a total of 120 lines at 1.00.
    void otroPedidoEntregadoOtrasLineas()
    {
        db::Transaction transaccion(m_base->attachment());
        entregaPedido(transaccion, QStringLiteral("4712"));
        const DocumentoReporte documento = genera(QStringLiteral("Pedido"), formato("pedido.json"), transaccion);
        const QString archivo = m_dir.filePath(QStringLiteral("otro.pdf"));
        DibujoReporte::guardaPdf(documento, archivo);
        const QString texto = leePdf(archivo).paginas.join(QLatin1Char('\n'));
        QCOMPARE(ocurrencias(texto, QStringLiteral("Folio 4712 - Otro cliente")), 4);
        QCOMPARE(ocurrencias(texto, QStringLiteral("Martillo")), 0);
        QCOMPARE(ocurrencias(texto, QStringLiteral("Total del pedido\\s+\\$120\\.00")), 1);
    }

    // formatos/grupos.json: lines grouped by their product line, with the sum
    // of each group and of all.
    void sumasDeGrupo()
    {
        db::Transaction transaccion(m_base->attachment());
        // Only a started transaction is needed here; no hand-over row is inserted.
        transaccion.start();
        const QString archivo = m_dir.filePath(QStringLiteral("grupos.pdf"));
        DibujoReporte::guardaPdf(genera(QStringLiteral("Por línea"), formato("grupos.json"), transaccion), archivo);
        const Pdf pdf = leePdf(archivo);
        // This template sets its own page size, smaller than letter.
        QCOMPARE(pdf.tamano, QStringLiteral("283 x 425 pts"));
        const QString texto = pdf.paginas.join(QLatin1Char('\n'));
        // Joined into one pattern, the parts must match once and in this order: each group's
        // header, its articles and its sum, then the grand total 0.3 + 1,234,567.8912 +
        // 100,000,000.0002 = 101,234,568.1914, printed with thousands separators.
        const QString esperado[] = {
            QStringLiteral("Línea A\\s+Art 1\\s+Art 2\\s+Suma A\\s+0\\.3000\\s+"),
            QStringLiteral("Línea B\\s+Art 3\\s+Suma B\\s+1,234,567\\.8912\\s+"),
            QStringLiteral("Línea C\\s+Art 4\\s+Art 5\\s+Art 6\\s+Suma C\\s+100,000,000\\.0002\\s+"),
            QStringLiteral("Suma total\\s+101,234,568\\.1914"),
        };
        QVERIFY2(ocurrencias(texto, QStringList(std::begin(esperado), std::end(esperado)).join(QString())) == 1,
                 qPrintable(texto));
    }

    // Each row names a column of the one-row view, a display pattern and the text expected after
    // the label. Without a pattern, dates print day first, timestamps add hours and minutes,
    // integers have no separators, doubles take the shortest form, and numerics keep their scale,
    // as in -1234.50. With $#,##0.00 the minus goes before the currency sign, and a null prints
    // nothing.
    void formatosDeValores_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("fecha") << "FECHA" << "" << "14/12/2026";
        QTest::newRow("fecha con patrón") << "FECHA" << "yyyy-MM-dd" << "2026-12-14";
        QTest::newRow("fecha y hora") << "MOMENTO" << "" << "14/12/2026 09:05";
        QTest::newRow("entero") << "ENTERO" << "" << "1234567";
        QTest::newRow("entero con miles") << "ENTERO" << "#,##0" << "1,234,567";
        QTest::newRow("real") << "CANTIDAD" << "" << "2.5";
        QTest::newRow("real con decimales") << "CANTIDAD" << "0.00" << "2.50";
        QTest::newRow("importe") << "IMPORTE" << "" << "-1234.50";
        QTest::newRow("importe con patrón") << "IMPORTE" << "$#,##0.00" << "-$1,234.50";
        QTest::newRow("nulo") << "NULO" << "$#,##0.00" << "";
    }
    void formatosDeValores()
    {
        QFETCH(QString, campo);
        QFETCH(QString, formato);
        QFETCH(QString, esperado);
        // The field sits at x 30, after the 25-wide label, so in the extracted text the value
        // follows valor: on the same line.
        QJsonObject elemento{{"tipo", "campo"}, {"campo", campo}, {"formato", formato}, {"x", 30}, {"ancho", 60}, {"alto", 8}};
        QJsonObject etiqueta{{"tipo", "texto"}, {"texto", "valor:"}, {"ancho", 25}, {"alto", 8}};
        // Built in code: a view that selects one row from rdb$database, a title band holding the
        // label and the field, and a one-unit detail band bound to that view.
        QJsonObject plantilla{
            {"vistas", QJsonArray{QJsonObject{{"nombre", "v"},
                                              {"sql", "select cast('2026-12-14' as date) fecha,"
                                                      " cast('2026-12-14 09:05:00' as timestamp) momento,"
                                                      " 1234567 entero, cast(2.5 as double precision) cantidad,"
                                                      " cast(-1234.5 as numeric(15,2)) importe,"
                                                      " cast(null as numeric(15,2)) nulo from rdb$database"}}}},
            {"titulo", QJsonObject{{"alto", 10}, {"elementos", QJsonArray{etiqueta, elemento}}}},
            {"detalle", QJsonObject{{"vista", "v"}, {"alto", 1}}},
        };
        db::Transaction transaccion(m_base->attachment());
        transaccion.start();
        const QString archivo = m_dir.filePath(QStringLiteral("formatos.pdf"));
        DibujoReporte::guardaPdf(genera(QStringLiteral("Formatos"), QJsonDocument(plantilla).toJson(), transaccion), archivo);
        const QString texto = leePdf(archivo).paginas.join(QString());
        // The optional group captures the words after valor: up to the end of the line, allowing
        // single blanks between them. For the null row the group does not take part, and captured
        // returns an empty string.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("valor:[ \\t]*(\\S+(?: \\S+)*)?")).match(texto);
        QVERIFY2(m.hasMatch(), qPrintable(texto));
        QCOMPARE(m.captured(1), esperado);
    }

    void paginaParaVistaPrevia()
    {
        db::Transaction transaccion(m_base->attachment());
        transaccion.start();
        const QByteArray caja = R"j({"titulo": {"alto": 50, "elementos": [
            {"tipo": "caja", "x": 10, "y": 10, "ancho": 40, "alto": 20, "grosor": 1}]}})j";
        const DocumentoReporte documento = genera(QStringLiteral("Caja"), caja, transaccion);
        // 10 pixels per millimetre; the margins of 6.35 mm move the box.
        const QImage imagen = DibujoReporte::imagenPagina(documento, 0, 254);
        // At 254 dots per inch a millimetre is 10 pixels, so a letter page of 215.9 × 279.4 mm
        // gives 2159 × 2794 pixels.
        QCOMPARE(imagen.size(), QSize(2159, 2794));
        // Reads the grey level at a point given in millimetres from the page's top-left corner.
        const auto gris = [&imagen](double xMm, double yMm) { return qGray(imagen.pixel(qRound(xMm * 10), qRound(yMm * 10))); };
        // The box starts at 10 + 6.35 = 16.35 mm on both axes and measures 40 by 20 mm, so 36.35
        // is the middle of its top edge and 56.35 is its right edge. Its inside stays white
        // because it is only outlined.
        QVERIFY(gris(16.35 + 20, 16.35) < 64);     // top edge
        QVERIFY(gris(56.35, 16.35 + 10) < 64);     // right edge
        QCOMPARE(gris(36.35, 26.35), 255);         // inside
        QCOMPARE(gris(5, 5), 255);                 // margin
    }

    // Saving into a folder that does not exist must throw an ErrorReporte whose text starts with
    // the message followed by the full path.
    void pdfEnCarpetaInexistente()
    {
        db::Transaction transaccion(m_base->attachment());
        transaccion.start();
        const DocumentoReporte documento = genera(QStringLiteral("Caja"), R"j({"titulo": {"alto": 5}})j", transaccion);
        const QString archivo = m_dir.filePath(QStringLiteral("no-existe/forma.pdf"));
        try {
            DibujoReporte::guardaPdf(documento, archivo);
            QFAIL("se esperaba un error");
        } catch (const ErrorReporte& e) {
            QVERIFY2(e.texto().startsWith(QStringLiteral("No se puede crear el archivo ") + archivo), qPrintable(e.texto()));
        }
    }

    // A device that refuses to begin (its file's folder does not exist) is an
    // error, not a blank print.
    void dispositivoQueNoEmpieza()
    {
        db::Transaction transaccion(m_base->attachment());
        transaccion.start();
        const DocumentoReporte documento = genera(QStringLiteral("Caja"), R"j({"titulo": {"alto": 5}})j", transaccion);
        QPdfWriter pdf(m_dir.filePath(QStringLiteral("no-existe/forma.pdf")));
        try {
            DibujoReporte::pinta(documento, pdf);
            QFAIL("se esperaba un error");
        } catch (const ErrorReporte& e) {
            QCOMPARE(e.texto(), QStringLiteral("No se pudo empezar a imprimir: la impresora o el archivo de salida no "
                                               "acepta el documento"));
        }
    }

    // Adds one row per case from casosInvalidos, each named by its caso text.
    void entradasInvalidas_data()
    {
        QTest::addColumn<QByteArray>("plantilla");
        QTest::addColumn<QStringList>("textos");
        for (const CasoInvalido& c : casosInvalidos())
            QTest::newRow(c.caso) << c.plantilla << c.textos;
    }
    void entradasInvalidas()
    {
        QFETCH(QByteArray, plantilla);
        QFETCH(QStringList, textos);
        db::Transaction transaccion(m_base->attachment());
        transaccion.start();
        const QString archivo = m_dir.filePath(QStringLiteral("mala.pdf"));
        try {
            DibujoReporte::guardaPdf(genera(QStringLiteral("Forma mala"), plantilla, transaccion), archivo);
            QFAIL("se esperaba un error");
        } catch (const ErrorReporte& e) {
            // Every message begins with the form's name in quotes followed by a comma.
            QVERIFY2(e.texto().startsWith(QLatin1String("Forma \"Forma mala\", ")), qPrintable(e.texto()));
            for (const QString& t : textos)
                QVERIFY2(e.texto().contains(t), qPrintable(e.texto()));
        }
        // No PDF may be left behind after a failure. Every row writes to the same mala.pdf, so a
        // file left by one row would also fail the rows after it.
        QVERIFY(!QFile::exists(archivo));
    }
};

namespace {

// Templates that cannot be printed, with what the error must say.
std::vector<CasoInvalido> casosInvalidos()
{
    std::vector<CasoInvalido> casos;
    // A shared view over group G1's lines, spliced into several templates by concatenating
    // QByteArray pieces, which supply the surrounding braces.
    const QByteArray vista = R"j("vistas": [{"nombre": "lineas", "sql": "select * from lineas where folio = 'G1'"}])j";
    // Truncated JSON fails while being parsed, before any view runs.
    casos.push_back({"no es JSON", QByteArray(R"j({"vistas": [)j"),
                     QStringList{"no es JSON válido"}});
    // A failing query is reported with the view's name and the database's message, in which the
    // table name appears in upper case.
    casos.push_back({"SQL que falla",
                     QByteArray(R"j({"vistas": [{"nombre": "lineas", "sql": "select nada from tabla_inexistente"}]})j"),
                     QStringList{"vista \"lineas\"", "TABLA_INEXISTENTE"}});
    // An image element whose data cannot be read as an image; the element's name is part of the
    // message.
    casos.push_back({"imagen ilegible",
                     QByteArray(R"j({"titulo": {"alto": 10, "elementos": [{"tipo": "imagen", "nombre": "logo", "imagen": "bm8gZXMgdW5hIGltYWdlbg=="}]}})j"),
                     QStringList{"elemento \"logo\"", "la imagen no se puede leer"}});
    // An endless script in a detail element must be stopped and reported instead of hanging the
    // run.
    casos.push_back({"script que no termina",
                     "{" + vista + R"j(, "detalle": {"vista": "lineas", "alto": 5, "elementos": [{"tipo": "expresion", "nombre": "bucle", "expresion": "while (true) {}"}]}})j",
                     QStringList{"elemento \"bucle\"", "se detuvo"}});
    // A summed field that is not a column of the view is reported under the element's name.
    casos.push_back({"campo desconocido",
                     "{" + vista + R"j(, "resumen": {"alto": 5, "elementos": [{"tipo": "campo", "nombre": "precio", "campo": "PRECIO", "suma": true}]}})j",
                     QStringList{"elemento \"precio\"", "campo desconocido \"PRECIO\""}});
    // The view returns no rows, yet the unknown field is still reported, so fields are checked
    // without needing a row. An element without a name is named by its band and position, here
    // detail 1.
    casos.push_back({"campo desconocido sin filas",
                     QByteArray(R"j({"vistas": [{"nombre": "v", "sql": "select * from lineas where 1 = 0"}], "detalle": {"vista": "v", "alto": 5, "elementos": [{"tipo": "campo", "campo": "NADA"}]}})j"),
                     QStringList{"elemento \"detalle 1\"", "campo desconocido \"NADA\""}});
    // A runtime error in an element's script keeps the engine's error name, TypeError, in the
    // message.
    casos.push_back({"error del script de un elemento",
                     "{" + vista + R"j(, "detalle": {"vista": "lineas", "alto": 5, "elementos": [{"tipo": "expresion", "nombre": "calculo", "expresion": "campos.IMPORTE.noExiste()"}]}})j",
                     QStringList{"elemento \"calculo\"", "TypeError"}});
    // A form-level script that does not parse is reported under script: with SyntaxError.
    casos.push_back({"error del script de la forma",
                     QByteArray(R"j({"script": "function (", "titulo": {"alto": 5}})j"),
                     QStringList{"script:", "SyntaxError"}});
    // Grouping on a column absent from the view is reported under the group's field.
    casos.push_back({"grupo sobre un campo desconocido",
                     "{" + vista + R"j(, "detalle": {"vista": "lineas", "alto": 5}, "grupos": [{"campo": "ZONA"}]})j",
                     QStringList{"grupo \"ZONA\"", "campo desconocido"}});
    // A summary band 300 tall cannot fit on any page and is reported by band name.
    casos.push_back({"banda más alta que la página",
                     QByteArray(R"j({"resumen": {"alto": 300}})j"),
                     QStringList{"banda \"resumen\"", "no cabe en la página"}});
    // An element naming a view that the template never declares is reported with both names.
    casos.push_back({"vista no declarada",
                     QByteArray(R"j({"titulo": {"alto": 5, "elementos": [{"tipo": "campo", "nombre": "cliente", "campo": "CLIENTE", "vista": "pedido"}]}})j"),
                     QStringList{"elemento \"cliente\"", "vista desconocida \"pedido\""}});
    // An element type the renderer does not know is reported under the element's name.
    casos.push_back({"tipo de elemento desconocido",
                     QByteArray(R"j({"titulo": {"alto": 5, "elementos": [{"tipo": "circulo", "nombre": "sello"}]}})j"),
                     QStringList{"elemento \"sello\"", "tipo de elemento desconocido"}});
    return casos;
}

} // namespace

// QTEST_MAIN creates a GUI application object, which drawing text onto QPdfWriter and QImage
// needs, unlike the functions test.
QTEST_MAIN(TestReportePdf)
#include "test_reporte_pdf.moc"
