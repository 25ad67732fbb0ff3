// The capture window's screens on the pole display, through a pseudo-terminal
// pair made by socat: the greeting of a new document, the confirmed line,
// the total when the cursor goes on to the reference and as the reference
// changes, the greeting after a save and when the window goes.
#include "captura_prueba.h"

#include "capture/modelo_detalle.h"
#include "capture/tfov_detalle.h"
#include "shell/display_cliente.h"
#include "shell/sesion.h"
#include "support/impresion_cancelada.h"
#include "support/par_pty.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

const QByteArray kLimpia = QByteArray(20, ' ') + '\r' + QByteArray(20, ' ');
const QByteArray kSaludo = kLimpia + "*** BIENVENIDOS *** \r***** BUEN DIA *****";

} // namespace

class TestTfovDetalleDisplay : public QObject {
    Q_OBJECT

    ParPty m_pty;

    QByteArray lee(qsizetype n) { return m_pty.lee(n); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString error = m_pty.abre();
        if (!error.isEmpty())
            QFAIL(qPrintable(error));
    }

    void pantallasDeLaCaptura()
    {
        ImpresionCancelada impresion;
        CapturaPrueba p;
        testsupport::ErpFixture::Articulo a;
        a.nombre = QStringLiteral("DESARMADOR PLANO 1/4 PULGADA");
        a.clave = QStringLiteral("DES-14");
        p.erp().precio(p.erp().articulo(a), testsupport::demo::listaPrecioLista, Money::fromDouble(75));
        p.confirma();
        DisplayCliente display;
        QVERIFY(display.abre(m_pty.display()));
        ContextoCaptura c = p.contexto();
        c.display = &display;
        p.sesion().AccesoModulos[size_t(c.modulo)] = kTodosLosPermisos;

        auto ventana = std::make_unique<Tfov_detalle>(p.sesion(), c);
        ventana->show();
        QCOMPARE(lee(82), kSaludo);
        QVERIFY(ventana->captura().SeleccionaCliente(p.cliente()));
        QCOMPARE(ventana->captura().ValidaClave(QStringLiteral("DES-14")), ResultadoCelda::Aceptada);
        QCOMPARE(ventana->captura().ValidaCantidad(0, QStringLiteral("2")), ResultadoCelda::Aceptada);

        QTableView* grid = ventana->cxGridDB;
        grid->setCurrentIndex(grid->model()->index(0, ventana->modelo().columnaDe(ColumnaDetalle::Precio)));
        QTest::keyClick(grid, Qt::Key_Return); // confirms the last line
        QCOMPARE(lee(82), kLimpia + "DESARMADOR PLANO 1/4\r2            $150.00");
        QTest::keyClick(grid, Qt::Key_Return); // an empty key: on to the reference
        QCOMPARE(lee(82), kLimpia + "Total         150.00\r                    ");

        QTest::keyClicks(ventana->vObs, QStringLiteral("Sin"));
        const QByteArray escritas = lee(3 * 82);
        QCOMPARE(escritas.right(82), kLimpia + "Total         150.00\rSin                 ");

        QTest::keyClick(ventana->vObs, Qt::Key_F12); // saved: the next customer is greeted
        QVERIFY(p.mensajes.textos().last().startsWith(QStringLiteral("Se guardó la orden de venta: ")));
        QCOMPARE(lee(82), kSaludo);

        ventana.reset();
        QCOMPARE(lee(82), kSaludo);
    }
};

QTEST_MAIN(TestTfovDetalleDisplay)
#include "test_tfov_detalle_display.moc"
