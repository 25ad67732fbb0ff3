// The print window on a copy of the demo ERP: which format it offers, what
// it remembers, what it prints (to a PDF file instead of a printer), and the
// preview's generation.
#include "printing/error_reporte.h"
#include "printing/estado_impresora.h"
#include "printing/tfimprimirformat.h"
#include "printing/tfpreview.h"
#include "shell/registro.h"
#include "printing/pdf_leido.h"
#include "support/captura_pantalla.h"
#include "support/formas_prueba.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

using namespace formasprueba;

namespace {

// The window name under which the print window keeps each user's chosen format in the registry.
const QString kOrdenes = QStringLiteral("Órdenes Quilvas");
// The e-mail window's name. It differs from kOrdenes, so its choice is stored under a separate
// key.
const QString kOrdenesCorreo = QStringLiteral("Ordenes Quilvas");

} // namespace

class TestTfImprimirFormat : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<SesionDemo> m_demo;
    std::unique_ptr<ScriptedMensaje> m_mensajes;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The folder made in init that holds each test's formats. The window is given this folder and
    // lists only its formats, as the counts in elegirDeLaLista show.
    int m_carpeta = 0;

    Sesion& sesion() { return m_demo->sesion(); }
    // Starts the session's transactions before the window is built, because the window is handed
    // the update transaction. Each call gives a new window over the same folder.
    std::unique_ptr<TfImprimirFormat> ventana()
    {
        sesion().IniciaTransacciones();
        return std::make_unique<TfImprimirFormat>(sesion(), sesion().fbUpdateTrans, m_carpeta);
    }
    // Reads the remembered format for a window name: the final true makes ValorRegistro read into
    // valor, while recuerda passes false to write it.
    QString recordada(const QString& ventana)
    {
        QString valor;
        sesion().registro().ValorRegistro(QStringLiteral("Quilvas"), ventana, sesion().Usuario, QStringLiteral("Forma"),
                                          valor, true);
        return valor;
    }
    // Stores a choice as if the print window had made it, so a test can check what a new window
    // pre-selects.
    void recuerda(const QString& forma)
    {
        QString valor = forma;
        sesion().registro().ValorRegistro(QStringLiteral("Quilvas"), kOrdenes, sesion().Usuario, QStringLiteral("Forma"),
                                          valor, false);
    }
    // The window's "Imprimir" into a PDF file; the text of its pages.
    QStringList imprime(TfImprimirFormat& v, bool* impreso = nullptr)
    {
        // The previous output is removed first, so a file left by an earlier call cannot pass for
        // this call's output; when no file is written the result is an empty list.
        const QString pdf = m_dir->filePath(QStringLiteral("salida.pdf"));
        QFile::remove(pdf);
        v.impresora().setOutputFileName(pdf);
        // The bool returned by Imprimir is what impreso receives; callers that pass nullptr ignore
        // it.
        const bool si = v.Imprimir();
        if (impreso)
            *impreso = si;
        return QFile::exists(pdf) ? leePdf(pdf).paginas : QStringList();
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts with a fresh copy of the demo session, a new message recorder and an
        // empty temporary folder, so remembered choices and added formats start afresh every time.
        m_demo = std::make_unique<SesionDemo>();
        // As the checks below use it, the recorder keeps the text and title of each message the
        // window shows, in mostrados, so no message box waits for a click.
        m_mensajes = std::make_unique<ScriptedMensaje>();
        m_dir = std::make_unique<QTemporaryDir>();
        // carpetaNueva returns the new folder's id, and the check requires it to be greater than
        // 0.
        m_carpeta = carpetaNueva(sesion(), QStringLiteral("Pruebas"));
        QVERIFY(m_carpeta > 0);
    }
    void cleanup()
    {
        // The recorder is released before the session.
        m_mensajes.reset();
        m_demo.reset();
    }

    void estadosDeLaImpresora_data()
    {
        QTest::addColumn<quint32>("estado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("inactiva") << 0u << "Inactiva";
        QTest::newRow("pausada") << 1u << "Pausada";
        QTest::newRow("imprimiendo") << 1024u << "Imprimiendo";
        QTest::newRow("interviene el usuario") << 1048576u << "Se requiere que el usuario intervenga";
        QTest::newRow("ahorro de energía") << 16777216u << "Ahorro de energia";
        // 1025 is 1 + 1024, two values listed above taken together, and it still gives an empty
        // text: the lookup matches whole values, not single bits.
        QTest::newRow("dos estados juntos no están en la tabla") << 1025u << "";
        // A value missing from the table gives an empty text.
        QTest::newRow("fuera de la tabla") << 33554432u << "";
    }
    void estadosDeLaImpresora()
    {
        QFETCH(quint32, estado);
        QFETCH(QString, texto);
        QCOMPARE(TextoEstadoImpresora(estado), texto);
    }

    // What Qt reports of a printer, shown with the spooler's texts.
    void estadosDeQt()
    {
        // Idle and Active reuse the texts of the spooler table; Error has a text of its own.
        QCOMPARE(TfImprimirFormat::TextoEstado(QPrinter::Idle), QStringLiteral("Inactiva"));
        QCOMPARE(TfImprimirFormat::TextoEstado(QPrinter::Active), QStringLiteral("Imprimiendo"));
        QCOMPARE(TfImprimirFormat::TextoEstado(QPrinter::Error), QStringLiteral("Error"));
    }

    void impresionRapidaConElNombrePresente()
    {
        agrega(sesion(), m_carpeta, QStringLiteral("Compacta"), plantilla(QStringLiteral("FORMA COMPACTA")));
        agrega(sesion(), m_carpeta, QStringLiteral("Orden"), plantilla(QStringLiteral("FORMA ORDEN")));
        // Quick printing is switched on and a format is named through the registry, so the window
        // makes its choice while it is being built, with no user action.
        sesion().registro().escribe(QStringLiteral("impresion rapida"), QStringLiteral("S"));
        sesion().registro().escribe(QStringLiteral("nombre reporte"), QStringLiteral("Orden"));
        // The remembered choice differs from the named one. After printing, the named format is
        // the one remembered.
        recuerda(QStringLiteral("Compacta")); // quick printing does not look at it

        auto v = ventana();
        // bNom is true when the window found the configured name among the folder's formats.
        QVERIFY(v->bNom);
        QCOMPARE(v->vForma->text(), QStringLiteral("Orden"));
        bool impreso = false;
        const QStringList paginas = imprime(*v, &impreso);
        QVERIFY(impreso);
        // A successful print closes the window as accepted.
        QVERIFY(!v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Accepted));
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(paginas[0].contains(QLatin1String("FORMA ORDEN")), qPrintable(paginas[0]));
        QVERIFY(m_mensajes->mostrados.isEmpty());
        QCOMPARE(recordada(kOrdenes), QStringLiteral("Orden"));
    }

    // A name differing only in case is another format; printing goes on
    // with the current row after the notice.
    void impresionRapidaConUnNombreQueNoEsta()
    {
        // Only "ORDEN" exists, so the configured "Orden" matches nothing: names are compared with
        // case.
        agrega(sesion(), m_carpeta, QStringLiteral("ORDEN"), plantilla(QStringLiteral("FORMA MAYUSCULAS")));
        sesion().registro().escribe(QStringLiteral("impresion rapida"), QStringLiteral("S"));
        sesion().registro().escribe(QStringLiteral("nombre reporte"), QStringLiteral("Orden"));

        auto v = ventana();
        // The notice comes while the window is being built, before any printing.
        QVERIFY(!v->bNom);
        QCOMPARE(m_mensajes->textos(),
                 QStringList{QStringLiteral("El nombre del reporte no es valido, revisar en configuración")});
        QCOMPARE(m_mensajes->mostrados[0].titulo, QStringLiteral("Aviso del sistema"));
        // The list's current row holds the only format, so printing still produces that format's
        // page.
        const QStringList paginas = imprime(*v);
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(QLatin1String("FORMA MAYUSCULAS")));
    }

    void soloElNombreExactoQuedaElegido_data()
    {
        QTest::addColumn<QString>("recordada");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("fila");
        // With both "Orden" and "ORDEN" in the folder, the list puts "ORDEN" at row 0 and "Orden"
        // at row 1, and each exact spelling selects its own row.
        QTest::newRow("mayúsculas") << "ORDEN" << "ORDEN" << 0;
        QTest::newRow("como se escribió") << "Orden" << "Orden" << 1;
        // "orden" matches neither name, so nothing is chosen: the field shows the placeholder
        // (leading space included), no row is current, and Imprimir and Vista stay disabled. No
        // notice appears, since quick printing is off.
        QTest::newRow("otras mayúsculas") << "orden" << " < Seleccione una forma >" << -1;
    }
    void soloElNombreExactoQuedaElegido()
    {
        QFETCH(QString, recordada);
        QFETCH(QString, campo);
        QFETCH(int, fila);
        agrega(sesion(), m_carpeta, QStringLiteral("Orden"), plantilla(QStringLiteral("A")));
        agrega(sesion(), m_carpeta, QStringLiteral("ORDEN"), plantilla(QStringLiteral("B")));
        recuerda(recordada);

        auto v = ventana();
        // A choice counts as made exactly when a row is selected, so every expectation here
        // follows from fila.
        QCOMPARE(v->bNom, fila >= 0);
        QCOMPARE(v->vForma->text(), campo);
        QCOMPARE(v->lbFormas->currentRow(), fila);
        QCOMPARE(v->bImprimir->isEnabled(), fila >= 0);
        QCOMPARE(v->bVista->isEnabled(), fila >= 0);
        QVERIFY(m_mensajes->mostrados.isEmpty());
    }

    // "Cancelar" and Esc both close the window having done nothing.
    void cancelar()
    {
        agrega(sesion(), m_carpeta, QStringLiteral("Orden"), plantilla(QStringLiteral("ORDEN")));
        recuerda(QStringLiteral("Orden"));
        // The same setup runs twice: once closed by the button, once by Esc.
        for (bool conEsc : {false, true}) {
            auto v = ventana();
            QCOMPARE(v->bCancelar->text(), QStringLiteral("Cancelar"));
            v->show();
            // The window must be active for the Esc key to reach it.
            QVERIFY(QTest::qWaitForWindowActive(v.get()));
            if (conEsc)
                QTest::keyClick(v.get(), Qt::Key_Escape);
            else
                QTest::mouseClick(v->bCancelar, Qt::LeftButton);
            QVERIFY(!v->isVisible());
            QCOMPARE(v->result(), int(QDialog::Rejected));
        }
    }

    // The gray field opens the list of formats in name order; moving in it
    // chooses the format.
    void elegirDeLaLista()
    {
        // The formats are added out of name order so the list's sorting shows. Each template
        // prints its own name in capitals.
        for (const char* nombre : {"Remisión", "Cotización", "Orden"})
            agrega(sesion(), m_carpeta, QString::fromUtf8(nombre), plantilla(QString::fromUtf8(nombre).toUpper()));
        auto v = ventana();
        v->show();
        // No format is remembered and quick printing is off, so nothing is chosen and printing
        // starts disabled.
        QVERIFY(!v->bImprimir->isEnabled());
        QCOMPARE(v->lbFormas->count(), 3);
        QCOMPARE(v->lbFormas->item(0)->text(), QStringLiteral("Cotización"));
        QCOMPARE(v->lbFormas->item(2)->text(), QStringLiteral("Remisión"));
        // Clicking the field switches to the "Forma" tab and selects the first name, Cotización.
        QTest::mouseClick(v->vForma, Qt::LeftButton);
        QCOMPARE(v->pcFormas->tabText(v->pcFormas->currentIndex()), QStringLiteral("Forma"));
        QCOMPARE(v->vForma->text(), QStringLiteral("Cotización"));
        // Moving one row down changes the field and enables Imprimir and Vista.
        QTest::keyClick(v->lbFormas, Qt::Key_Down);
        QCOMPARE(v->vForma->text(), QStringLiteral("Orden"));
        captura(v.get(), QStringLiteral("imprimir-forma"));
        QVERIFY(v->bImprimir->isEnabled());
        QVERIFY(v->bVista->isEnabled());
        const QStringList paginas = imprime(*v);
        QCOMPARE(paginas.size(), 1);
        QVERIFY(paginas[0].contains(QLatin1String("ORDEN")));
        // A choice made from the list is stored for the next window.
        QCOMPARE(recordada(kOrdenes), QStringLiteral("Orden"));
    }

    void cadaParametroRecibeElId_data()
    {
        QTest::addColumn<int>("id");
        QTest::newRow("capture deja 0") << 0;
        QTest::newRow("otro documento") << 4711;
    }
    void cadaParametroRecibeElId()
    {
        QFETCH(int, id);
        // The query uses :FOLIO twice, and each use must get the window's ID. With 4711 the page
        // shows 1004711 and 2004711; with 0 it shows 1000000 and 2000000.
        agrega(sesion(), m_carpeta, QStringLiteral("Dos veces"),
               plantilla(QStringLiteral("PARAMETROS"),
                         QStringLiteral("select cast(:FOLIO as integer) + 1000000 as A, "
                                        "cast(:FOLIO as integer) + 2000000 as B from rdb$database")));
        recuerda(QStringLiteral("Dos veces"));
        auto v = ventana();
        // ID is set after the window is built but before printing, so the value present at print
        // time is the one used.
        v->ID = id;
        const QStringList paginas = imprime(*v);
        QCOMPARE(paginas.size(), 1);
        QVERIFY2(paginas[0].contains(QString::number(1000000 + id)), qPrintable(paginas[0]));
        QVERIFY2(paginas[0].contains(QString::number(2000000 + id)), qPrintable(paginas[0]));
    }

    void formaEliminada()
    {
        const int id = agrega(sesion(), m_carpeta, QStringLiteral("Orden"), plantilla(QStringLiteral("ORDEN")));
        recuerda(QStringLiteral("Orden"));
        auto v = ventana();
        // The remembered format's row is deleted after the window has listed it, so the window
        // still shows the format but cannot load it when printing.
        ejecuta(sesion(), QStringLiteral("delete from rb_item where item_id = :id"), {{QStringLiteral("id"), id}});
        bool impreso = true;
        // Nothing is printed: there is no PDF, Imprimir returns false and the window ends
        // rejected.
        QVERIFY(imprime(*v, &impreso).isEmpty());
        QVERIFY(!impreso);
        QCOMPARE(v->result(), int(QDialog::Rejected));
        QCOMPARE(m_mensajes->textos(),
                 QStringList{QStringLiteral("La forma seleccionada fue eliminada, seleccione una diferente")});
        QCOMPARE(m_mensajes->mostrados[0].titulo, QStringLiteral("Aviso del sistema"));
        // Remembered all the same.
        QCOMPARE(recordada(kOrdenes), QStringLiteral("Orden"));
        // Generating the e-mail PDF from the deleted format fails with ErrorReporte.
        QVERIFY_THROWS_EXCEPTION(ErrorReporte, v->GeneraPdf(m_dir->filePath(QStringLiteral("correo.pdf"))));
    }

    // A printer that cannot be opened (here its output file's folder does not
    // exist): the error is shown and the window stays, not closed as printed.
    void impresoraQueNoAbre()
    {
        agrega(sesion(), m_carpeta, QStringLiteral("Orden"), plantilla(QStringLiteral("ORDEN")));
        recuerda(QStringLiteral("Orden"));
        auto v = ventana();
        // The no-existe subfolder is never created, so the PDF printer cannot open its output.
        const QString pdf = m_dir->filePath(QStringLiteral("no-existe/salida.pdf"));
        v->impresora().setOutputFileName(pdf);
        v->show();
        QTest::mouseClick(v->bImprimir, Qt::LeftButton);
        QCOMPARE(m_mensajes->textos(),
                 QStringList{QStringLiteral("No se pudo empezar a imprimir: la impresora o el archivo de salida no "
                                            "acepta el documento")});
        QCOMPARE(m_mensajes->mostrados[0].titulo, QStringLiteral("Error"));
        // The window stays open for another try, and its result stays Rejected.
        QVERIFY(v->isVisible());
        QCOMPARE(v->result(), int(QDialog::Rejected));
        QVERIFY(!QFile::exists(pdf));
    }

    // Quick printing with an empty folder: the notice at creation, then the
    // deleted-format one when printing.
    void carpetaVaciaConImpresionRapida()
    {
        // The folder has no formats at all.
        sesion().registro().escribe(QStringLiteral("impresion rapida"), QStringLiteral("S"));
        sesion().registro().escribe(QStringLiteral("nombre reporte"), QStringLiteral("Orden"));
        auto v = ventana();
        bool impreso = true;
        // Printing with nothing chosen gives the deleted-format notice after the one from
        // construction, and no output.
        imprime(*v, &impreso);
        QVERIFY(!impreso);
        QCOMPARE(m_mensajes->textos(),
                 (QStringList{QStringLiteral("El nombre del reporte no es valido, revisar en configuración"),
                              QStringLiteral("La forma seleccionada fue eliminada, seleccione una diferente")}));
    }

    // The e-mail window remembers its choice apart; print and e-mail windows
    // both pre-select the print window's last choice.
    void laFormaDelCorreoSeGuardaAparte()
    {
        agrega(sesion(), m_carpeta, QStringLiteral("Impresa"), plantilla(QStringLiteral("IMPRESA")));
        agrega(sesion(), m_carpeta, QStringLiteral("Correo"), plantilla(QStringLiteral("CORREO")));
        recuerda(QStringLiteral("Impresa"));

        auto correo = ventana();
        // Ventana is set before modoCorreo, so the window reads and stores its choice under the
        // e-mail name.
        correo->Ventana = kOrdenesCorreo;
        correo->modoCorreo();
        // E-mail mode leaves only the Forma tab, hides Imprimir and Vista, and shows Enviar.
        QCOMPARE(correo->pcFormas->count(), 1);
        QCOMPARE(correo->pcFormas->tabText(0), QStringLiteral("Forma"));
        QVERIFY(correo->bImprimir->isHidden());
        QVERIFY(correo->bVista->isHidden());
        QVERIFY(!correo->bEnviar->isHidden());
        QVERIFY(correo->bEnviar->isEnabled());
        QCOMPARE(correo->lSeleccione->text(), QStringLiteral("Seleccione la forma en la que desea mandar el documento:"));
        // Nothing is stored under the e-mail name yet, and the window pre-selects the print
        // window's choice, "Impresa".
        QCOMPARE(correo->vForma->text(), QStringLiteral("Impresa"));
        correo->show();
        QTest::mouseClick(correo->vForma, Qt::LeftButton);
        // Row 0 is "Correo", which sorts before "Impresa".
        correo->lbFormas->setCurrentRow(0);
        QCOMPARE(correo->vForma->text(), QStringLiteral("Correo"));
        const QString pdf = m_dir->filePath(QStringLiteral("correo.pdf"));
        int enviados = 0;
        // alEnviar decides whether sending succeeded: false keeps the window open, true closes it
        // as accepted. This callback writes the PDF on each call and reports failure only on the
        // first.
        correo->alEnviar = [&] {
            correo->GeneraPdf(pdf);
            return ++enviados == 2; // the first attempt fails: the window stays
        };
        QTest::mouseClick(correo->bEnviar, Qt::LeftButton);
        QVERIFY(correo->isVisible());
        QTest::mouseClick(correo->bEnviar, Qt::LeftButton);
        QVERIFY(!correo->isVisible());
        QCOMPARE(correo->result(), int(QDialog::Accepted));
        QVERIFY(leePdf(pdf).paginas.value(0).contains(QLatin1String("CORREO")));
        // The e-mail choice is stored under its own name and leaves the print window's remembered
        // "Impresa" unchanged.
        QCOMPARE(recordada(kOrdenesCorreo), QStringLiteral("Correo"));
        QCOMPARE(recordada(kOrdenes), QStringLiteral("Impresa"));

        // New windows of both kinds show "Impresa", even though "Correo" is stored under the
        // e-mail name, so both read the print window's key.
        for (bool enCorreo : {false, true}) {
            auto otra = ventana();
            if (enCorreo) {
                otra->Ventana = kOrdenesCorreo;
                otra->modoCorreo();
            }
            QCOMPARE(otra->vForma->text(), QStringLiteral("Impresa"));
        }
    }

    // The preview's boxes and buttons follow the generation; Cancelar stops it.
    void vistaPreviaCancelada()
    {
        std::atomic_bool empezo{false};
        // The generator loops until the preview raises the cancel flag and then throws
        // ReporteCancelado, so generation is still running while the checks below look at the
        // controls. The print callback fails the test if it is ever called.
        TfPreview vista(
            [&](const std::atomic_bool& cancelado) -> DocumentoReporte {
                empezo = true;
                while (!cancelado)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                throw ReporteCancelado();
            },
            [](const DocumentoReporte&) { QFAIL("nothing to print"); });
        // Counts the ends of generation, whether cancelled or not.
        QSignalSpy terminada(&vista, &TfPreview::generacionTerminada);
        vista.show();
        // QTRY_ keeps the event loop running while it waits for the generator to start.
        QTRY_VERIFY(empezo);
        QVERIFY(vista.generando());
        QVERIFY(vista.bCancelar->isEnabled());
        // While generating, only Cancelar can be used: zoom, page number and printing stay
        // disabled.
        QVERIFY(!vista.vZoom->isEnabled());
        QVERIFY(!vista.vPagina->isEnabled());
        QVERIFY(!vista.bImprimir->isEnabled());
        vista.bCancelar->trigger();
        // Cancelling ends generation through the signal, exactly once, with no pages and only a
        // status-bar message.
        QTRY_COMPARE(terminada.count(), 1);
        QVERIFY(!vista.generando());
        QVERIFY(!vista.bCancelar->isEnabled());
        QCOMPARE(vista.paginas(), 0);
        QVERIFY(m_mensajes->mostrados.isEmpty()); // cancelling is not an error
        QCOMPARE(vista.sbEstado->currentMessage(), QStringLiteral("Generación cancelada"));
    }

    // The engine sees the preview's flag: a set flag stops the format, a clear one lets it run.
    void generacionCancelada()
    {
        const QByteArray p = plantilla(QStringLiteral("CANCELABLE"), QStringLiteral("select 1 as A, 2 as B from rdb$database"));
        agrega(sesion(), m_carpeta, QStringLiteral("Cancelable"), p);
        // The formats are loaded from the test folder before generating.
        SeleccionForma seleccion(sesion());
        seleccion.CargaFormas(m_carpeta);
        sesion().IniciaTransacciones();
        // With the flag already set, the engine stops and throws ReporteCancelado; once cleared,
        // the same template yields its single page.
        std::atomic_bool cancelado{true};
        QVERIFY_THROWS_EXCEPTION(ReporteCancelado, seleccion.genera(p, sesion().fbUpdateTrans, &cancelado));
        cancelado = false;
        QCOMPARE(seleccion.genera(p, sesion().fbUpdateTrans, &cancelado).paginas.size(), size_t(1));
    }

    // A real format in the preview: pages, moving, zoom box, printing from it.
    void vistaPreviaDeUnaForma()
    {
        // One row per system table, which gives the more than two pages the checks below require.
        agrega(sesion(), m_carpeta, QStringLiteral("Larga"),
               plantilla(QStringLiteral("LARGA"),
                         QStringLiteral("select r.rdb$relation_id as A, r.rdb$relation_name as B "
                                        "from rdb$relations r order by 1")));
        recuerda(QStringLiteral("Larga"));
        auto v = ventana();
        const QString pdf = m_dir->filePath(QStringLiteral("vista.pdf"));
        v->impresora().setOutputFileName(pdf);
        v->show();
        // The first tab is shown for the screenshot.
        v->pcFormas->setCurrentIndex(0);
        captura(v.get(), QStringLiteral("imprimir-impresora"));
        bool revisada = false;
        // The preview is modal, and the test reads revisada right after the click on Vista, so the
        // checks are queued beforehand to run inside the preview's event loop. A failing QVERIFY
        // leaves the lambda early, which leaves revisada false for the check after the click.
        QTimer::singleShot(0, [&] {
            auto* vista = qobject_cast<TfPreview*>(QApplication::activeModalWidget());
            QVERIFY(vista);
            QTRY_VERIFY(!vista->generando() && vista->paginas() > 2);
            // The status bar counts pages from 1.
            QCOMPARE(vista->sbEstado->currentMessage(), QStringLiteral("Página 1 de %1").arg(vista->paginas()));
            QVERIFY(!vista->bAnterior->isEnabled());
            vista->bUltima->trigger();
            // pagina() counts from 0, so the last of N pages is N - 1 while the box shows N. In
            // the same way, typing 2 leads to pagina() 1.
            QCOMPARE(vista->pagina(), vista->paginas() - 1);
            QCOMPARE(vista->vPagina->text(), QString::number(vista->paginas()));
            vista->vPagina->setText(QStringLiteral("2"));
            QTest::keyClick(vista->vPagina, Qt::Key_Return);
            QCOMPARE(vista->pagina(), 1);
            vista->vZoom->setText(QStringLiteral("150"));
            QTest::keyClick(vista->vZoom, Qt::Key_Return);
            QCOMPARE(vista->zoom(), 150);
            // A zoom that is not a number falls back to 100, and the box is rewritten as "100%".
            vista->vZoom->setText(QStringLiteral("mucho"));
            QTest::keyClick(vista->vZoom, Qt::Key_Return);
            QCOMPARE(vista->zoom(), 100);
            QCOMPARE(vista->vZoom->text(), QStringLiteral("100%"));
            vista->bAnchoPagina->trigger();
            captura(vista, QStringLiteral("vista-previa"));
            revisada = true;
            // Printing from the preview closes it and leaves the print window accepted, with every
            // page written to the PDF.
            vista->bImprimir->trigger();
        });
        QTest::mouseClick(v->bVista, Qt::LeftButton);
        QVERIFY(revisada);
        QCOMPARE(v->result(), int(QDialog::Accepted));
        QVERIFY(leePdf(pdf).paginas.size() > 2);
    }
};

// A full application, needed for the windows these tests show.
QTEST_MAIN(TestTfImprimirFormat)
#include "test_tfimprimirformat.moc"
