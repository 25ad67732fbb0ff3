// An order printed on a real printer queue: CUPS on this machine with a PDF
// printer (./test brings it up and names it in QUILVAS_TEST_IMPRESORA; its
// files land in QUILVAS_TEST_IMPRESORA_DIR). The order is saved, and its
// format chosen in the print window goes to that printer with "Imprimir"
// and comes out as a PDF file of its pages.
#include "impresion_prueba.h"

#include "printing/tfimprimirformat.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// The PDF files of the folder not in `antes` once cups-pdf has finished
// them (pdfinfo reads them whole): their names and page counts.
QMap<QString, int> pdfsNuevos(const QString& carpeta, const QStringList& antes)
{
    QMap<QString, int> nuevos;
    for (const QString& archivo : QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        if (antes.contains(archivo))
            continue;
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {QDir(carpeta).filePath(archivo)});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        nuevos.insert(archivo, QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt());
    }
    return nuevos;
}

} // namespace

class TestImpresionCups : public QObject {
    Q_OBJECT

    QString impresora, carpeta;

private Q_SLOTS:
    void init()
    {
        impresora = qEnvironmentVariable("QUILVAS_TEST_IMPRESORA");
        carpeta = qEnvironmentVariable("QUILVAS_TEST_IMPRESORA_DIR");
        if (impresora.isEmpty() || carpeta.isEmpty())
            QSKIP("no printer queue: QUILVAS_TEST_IMPRESORA and QUILVAS_TEST_IMPRESORA_DIR are set by ./test");
    }

    void ordenEnLaImpresoraPdf()
    {
        const QStringList antes = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files);

        CapturaPrueba p;
        prepara(p, QStringLiteral("Orden de venta")); // the order format the installation puts in "Formas"
        Orden o(p);
        o.impresion.activa = false;
        capturaLinea(o);
        QString estado, ubicacion, forma;
        bool impreso = false;
        enLaVentanaModal<TfImprimirFormat>([&](TfImprimirFormat* v) {
            const int indice = v->cbImpresora->findText(impresora);
            QVERIFY2(indice >= 0, qPrintable(impresora));
            v->cbImpresora->setCurrentIndex(indice);
            estado = v->lEstado->text();
            ubicacion = v->lUbicacion->text();
            forma = v->vForma->text();
            captura(v, QStringLiteral("imprimir-cups"));
            QTest::mouseClick(v->bImprimir, Qt::LeftButton);
            impreso = v->result() == QDialog::Accepted;
        });
        o.tecla(Qt::Key_F12);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Se guardó la orden de venta: R7")});
        QCOMPARE(forma, QStringLiteral("Orden de venta"));
        QVERIFY(impreso);
        QCOMPARE(estado, QStringLiteral("Inactiva"));
        QCOMPARE(ubicacion, carpeta); // ./test puts the folder in the queue's location

        // The queue turns the job into PostScript and cups-pdf back into PDF,
        // which keeps the pages but not a text pdftotext can read: the file is
        // known by the document's name (window caption + folio) and its pages.
        QMap<QString, int> nuevos;
        QTRY_VERIFY_WITH_TIMEOUT(!(nuevos = pdfsNuevos(carpeta, antes)).isEmpty() && nuevos.first() > 0, 60000);
        QCOMPARE(nuevos.size(), 1);
        QVERIFY2(nuevos.firstKey().contains(QStringLiteral("ventaR7")), qPrintable(nuevos.firstKey()));
        QCOMPARE(nuevos.first(), 1);
    }

    // Quick printing with the configured format: saved, printed on the
    // system's current printer (the queue, as ./test sets it), no window.
    void impresionRapida()
    {
        if (QPrinterInfo::defaultPrinterName() != impresora)
            QSKIP("the queue is not the system's current printer");
        const QStringList antes = QDir(carpeta).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        CapturaPrueba p;
        prepara(p);
        p.ajuste(QStringLiteral("impresion rapida"), QStringLiteral("S"));
        p.ajuste(QStringLiteral("nombre reporte"), QStringLiteral("Orden de venta"));
        Orden o(p);
        capturaLinea(o);
        o.tecla(Qt::Key_F12);
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("Se guardó la orden de venta: R7")});
        QCOMPARE(o.impresion.canceladas, 0); // never shown
        QMap<QString, int> nuevos;
        QTRY_VERIFY_WITH_TIMEOUT(!(nuevos = pdfsNuevos(carpeta, antes)).isEmpty() && nuevos.first() > 0, 60000);
        QCOMPARE(nuevos.size(), 1);
        QVERIFY2(nuevos.firstKey().contains(QStringLiteral("ventaR7")), qPrintable(nuevos.firstKey()));
    }
};

QTEST_MAIN(TestImpresionCups)
#include "test_impresion_cups.moc"
