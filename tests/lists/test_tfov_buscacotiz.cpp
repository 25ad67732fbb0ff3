// "Seleccione una cotización" offscreen on the stand-in ERP: a quote picked
// with the keyboard, and the date selectors reloading the quotes.
#include "cotizaciones_prueba.h"
#include "dialogo_busqueda_prueba.h"

#include "lists/busqueda_cotizaciones.h"
#include "lists/modelo_cotizaciones.h"
#include "lists/panel_fechas.h"
#include "lists/tfov_buscacotiz.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using testsupport::ErpFixture;

namespace {

// A Wednesday; its week runs from Sunday 4 to Saturday 10 March 2001.
const QDate kHoy(2001, 3, 7);

// Quotes 11 to 14 fall in the week of kHoy; 20 falls in February. Quote 13 carries "OBRA" and "S"
// and has one line; the grids show it as "Surtida".
void cotizaciones(CapturaPrueba& p)
{
    ErpFixture::Cliente c;
    // Reuses one customer record and changes only its name, so the customers differ by name alone.
    const auto cliente = [&](const char* nombre) {
        c.nombre = QString::fromUtf8(nombre);
        return p.erp().cliente(c);
    };
    inserta(p, {11, QDate(2001, 3, 5), cliente("ABARROTES DEL NORTE"), 100});
    inserta(p, {12, QDate(2001, 3, 6), cliente("FERRETERIA NORTE"), 200});
    inserta(p, {13, QDate(2001, 3, 7), cliente("ABARROTES SUR"), 1234.5, QStringLiteral("OBRA"), QStringLiteral("S")});
    ErpFixture::Articulo a;
    a.nombre = QStringLiteral("MARTILLO");
    a.clave = QStringLiteral("TCOT-MART");
    // The single line of quote 13, which cxLineas shows in selectoresDeFecha as 2.00, 5 and
    // $1,000.00.
    inserta(p, 13, 1, {p.erp().articulo(a), QStringLiteral("TCOT-MART"), 2, 5, 1000, 900, 0.16});
    inserta(p, {14, QDate(2001, 3, 8), cliente("MATERIALES DEL BAJIO"), 400});
    inserta(p, {20, QDate(2001, 2, 14), cliente("CONSTRUCTORA DE FEBRERO"), 500});
    p.confirma();
}

// The folios in the row order of the search's table, which is the order the dialog lists them.
QList<int> folios(Tfov_BuscaCOTIZ& d)
{
    QList<int> out;
    const TablaMemoria& t = d.busqueda().documentos();
    for (int f = 0; f < t.filas(); ++f)
        out << t.valor(f, BusquedaCotizaciones::Cotizacion::FOLIO).toInt();
    return out;
}

} // namespace

class TestTfovBuscaCOTIZ : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eligeConElTeclado_data()
    {
        QTest::addColumn<bool>("porCliente");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("teclas"); // before Enter
        QTest::addColumn<int>("folio");         // 0: nothing chosen
        // Folio 0 means nothing was chosen. End then Up lands on the served quote 13, which cannot
        // be chosen. "norte aba" keeps only ABARROTES DEL NORTE (11), because FERRETERIA NORTE
        // lacks "aba" and ABARROTES SUR lacks "norte". Folio "2" matches only 12 among 11 to 14.
        QTest::newRow("al abrir, la última") << false << "" << QList<int>{} << 14;
        QTest::newRow("Inicio y abajo") << false << "" << QList<int>{Qt::Key_Home, Qt::Key_Down} << 12;
        QTest::newRow("Fin y arriba: la surtida no se elige") << false << "" << QList<int>{Qt::Key_End, Qt::Key_Up} << 0;
        QTest::newRow("Re Pág desde la última") << false << "" << QList<int>{Qt::Key_PageUp} << 11;
        QTest::newRow("Av Pág desde la primera") << false << "" << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << 14;
        QTest::newRow("cliente, dos palabras") << true << "norte aba" << QList<int>{} << 11;
        QTest::newRow("folio") << false << "2" << QList<int>{} << 12;
        QTest::newRow("Esc") << false << "" << QList<int>{Qt::Key_Escape} << 0;
    }
    void eligeConElTeclado()
    {
        QFETCH(bool, porCliente);
        QFETCH(QString, texto);
        QFETCH(QList<int>, teclas);
        QFETCH(int, folio);
        CapturaPrueba p;
        cotizaciones(p);
        bool atendido = false;
        // elige does not return until its modal dialog closes, so a 20 ms timer polls for that
        // dialog and drives it. The timer stops the first time it sees the dialog, so it runs only
        // once.
        QTimer espera;
        espera.setInterval(20);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* d = qobject_cast<Tfov_BuscaCOTIZ*>(QApplication::activeModalWidget());
            if (!d)
                return;
            espera.stop();
            atendido = true;
            // An immediately called lambda: a failed QVERIFY or QCOMPARE returns from it alone,
            // and the reject below still closes the dialog so that elige can return.
            [&] {
                QVERIFY(QTest::qWaitForWindowActive(d));
                QCOMPARE(d->windowTitle(), QStringLiteral("Seleccione una cotización"));
                QCOMPARE(QApplication::focusWidget(), d->vBusca);
                QCOMPARE(folios(*d), (QList<int>{11, 12, 13, 14}));
                if (porCliente) {
                    // Alt+L selects search by customer; focus must come back to the search box
                    // before typing.
                    QTest::keyClick(d, Qt::Key_L, Qt::AltModifier);
                    QTRY_VERIFY(d->rCliente->isChecked());
                    QTRY_COMPARE(QApplication::focusWidget(), d->vBusca);
                }
                QTest::keyClicks(d->vBusca, texto);
                QCOMPARE(d->vBusca->text(), texto.toUpper());
                for (const int tecla : std::as_const(teclas)) {
                    // A key can close the dialog (Esc, or a quote chosen), so the keys after that
                    // are skipped.
                    if (d->isVisible())
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key(tecla));
                }
                if (d->isVisible())
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }();
            if (d->isVisible())
                d->reject();
        });
        espera.start();
        // kHoy fixes the date the dialog treats as today, so the week selector opens on 4 to 10
        // March 2001.
        const std::optional<int> elegido = Tfov_BuscaCOTIZ::elige(p.sesion(), nullptr, kHoy);
        // Without this check, the rows expecting 0 would pass even if the dialog never appeared.
        QVERIFY(atendido);
        QCOMPARE(elegido.value_or(0), folio);
    }

    // Changing a date control selects its selector and lists its dates;
    // clicking a selector lists its dates again.
    void selectoresDeFecha()
    {
        CapturaPrueba p;
        cotizaciones(p);
        Tfov_BuscaCOTIZ d(p.sesion(), nullptr, kHoy);
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QVERIFY(d.pFechas->rSemana->isChecked());
        QCOMPARE(d.pFechas->vSemana->currentText(), QStringLiteral("09: 04-Mar - 10-Mar"));
        QCOMPARE(folios(d), (QList<int>{11, 12, 13, 14}));

        // The month at index 1 holds only quote 20; changing the combo also checks rMes.
        d.pFechas->vMes->setCurrentIndex(1);
        QVERIFY(d.pFechas->rMes->isChecked());
        QCOMPARE(folios(d), QList<int>{20});
        QVERIFY(d.bAceptar->isEnabled());

        // 8 March holds only quote 14.
        d.pFechas->vFecha->setDate(kHoy.addDays(1));
        QVERIFY(d.pFechas->rFecha->isChecked());
        QCOMPARE(folios(d), QList<int>{14});

        // Nothing falls in 2002; with no row, "Aceptar" is disabled.
        d.pFechas->vAnio->setValue(2002);
        QVERIFY(d.pFechas->rAnio->isChecked());
        QCOMPARE(folios(d), QList<int>{});
        QVERIFY(!d.bAceptar->isEnabled());

        // Clicking the week selector lists that week again.
        QTest::mouseClick(d.pFechas->rSemana, Qt::LeftButton);
        QCOMPARE(folios(d), (QList<int>{11, 12, 13, 14}));

        // What the grids show of the quote turned into an order, focused in its grid.
        const auto textos = [](QTableView* grid, int fila) {
            QStringList out;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                out << grid->model()->index(fila, c).data().toString();
            return out;
        };
        // indexOf gives the row of quote 13. "Aceptar" stays disabled because 13 is served, the
        // same rule that makes End then Up return 0.
        d.cxDocumentos->setCurrentIndex(d.cxDocumentos->model()->index(int(folios(d).indexOf(13)), 0));
        QCOMPARE(d.FOLIO(), 13);
        QVERIFY(!d.bAceptar->isEnabled());
        QCOMPARE(textos(d.cxDocumentos, d.cxDocumentos->currentIndex().row()),
                 (QStringList{"13", "07/Mar/2001", "ABARROTES SUR", "1,234.50", "OBRA", "CAJERO1", "Surtida"}));
        QCOMPARE(d.cxLineas->model()->rowCount(), 1);
        QCOMPARE(textos(d.cxLineas, 0), (QStringList{"TCOT-MART", "MARTILLO", "PIEZA", "2.00", "5", "$1,000.00"}));
    }

    // Alt letters and the order of quote folios (see CompruebaTeclasAltYFolios).
    void teclasAltYOrdenDeFolios()
    {
        CapturaPrueba p;
        CotizacionesNueveYDiez(p);
        Tfov_BuscaCOTIZ d(p.sesion(), nullptr, kHoy);
        CompruebaTeclasAltYFolios(d);
    }
};

QTEST_MAIN(TestTfovBuscaCOTIZ)
#include "test_tfov_buscacotiz.moc"
