// The counter's main job on the Firebird server, as a new installation
// lives it: SYSDBA installs the system and sets up a cashier with the
// configuration window's own operations; the cashier logs in with a
// password, opens "Órdenes de venta", captures an order by keyboard (one
// article picked from the article list), finds it in the list, reopens it,
// changes a quantity and saves it again.
#include "admin/edicion_configuracion.h"
#include "admin/tfconfiguracion.h"
#include "app/area_modulos.h"
#include "app/tfmain.h"
#include "capture/captura.h"
#include "capture/modelo_detalle.h"
#include "capture/tfov_detalle.h"
#include "conductor_modal.h"
#include "erp_servidor.h"
#include "db/query.h"
#include "lists/lista_articulos.h"
#include "lists/lista_documentos.h"
#include "lists/tflista_ordenesvta.h"
#include "lists/tfov_lista.h"
#include "money/money.h"
#include "shell/conexiones_erp.h"
#include "shell/permisos_usuario.h"
#include "shell/sesion.h"
#include "shell/tfconecta.h"
#include "shell/tfdbscript.h"
#include "support/impresion_cancelada.h"
#include "support/scripted_mensaje.h"
#include "support/test_databases.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

constexpr int kEspera = 120000;
const QStringList kClaves = {QStringLiteral("BB00001"), QStringLiteral("FR00001"), QStringLiteral("SV00001")};
const QString kClaveDeLaLista = QStringLiteral("HM00001");

int opcion(const QList<OpcionConfiguracion>& opciones, const QString& nombre)
{
    for (const OpcionConfiguracion& o : opciones)
        if (o.nombre == nombre)
            return o.id;
    qFatal("no option named %s", qPrintable(nombre));
    return -1;
}

// Types into the current cell of the capture grid (the first key opens its
// editor) and presses Enter.
void escribeCelda(QTableView* grid, const QString& valor)
{
    QTest::keyClick(grid, valor.at(0).toLatin1());
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(editor);
    QTest::keyClicks(editor, valor.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
}

// The capture window active, as under the cashier's hands; whatever the
// action left open is closed so that a failure does not wait forever.
void enCaptura(ConductorModal& conductor, const std::function<void(Tfov_detalle*)>& accion)
{
    conductor.alAbrirse<Tfov_detalle>([accion](Tfov_detalle* d) {
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        accion(d);
        if (d->isVisible()) {
            d->captura().setModoEdicion(false);
            d->close();
        }
    });
}

// F4 opens the article list; the key typed in its search box leaves one
// article, shown with the prices the cashier's connection may read; Enter
// adds it and Ctrl+O goes back to the document.
void agregaDesdeLaLista(Tfov_detalle* d, const QString& clave)
{
    QTest::keyClick(d->cxGridDB, Qt::Key_F4);
    auto* lista = d->findChild<Tfov_lista*>();
    QVERIFY(lista);
    QVERIFY(QTest::qWaitFor(
        [lista] { return !lista->pCargando->isVisible() && lista->lista().mArt().numeroRegistros() > 0; }, kEspera));
    QTest::keyClicks(lista->vBusca, clave);
    const TablaMemoria& articulos = lista->lista().mArt();
    QCOMPARE(articulos.filas(), 1);
    QCOMPARE(articulos.texto(0, ListaArticulos::Clave), clave);
    QVERIFY(!lista->lista().mprecios().isEmpty());
    QVERIFY(articulos.valor(0, ListaArticulos::kPrimerPrecio).value<Money>() > Money{});
    QTest::keyClick(lista->vBusca, Qt::Key_Return);
    QTest::keyClick(lista->vBusca, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(!lista->isVisible());
}

struct LineaGuardada {
    QString clave;
    double unidades;
};

} // namespace

class TestE2eOrden : public QObject {
    Q_OBJECT

    ImpresionCancelada m_impresion; // saving prints: the print windows are closed
    std::unique_ptr<ErpServidor> m_erp;

    QVariant valor(const QString& sql, const QVariantHash& parametros = {})
    {
        db::Attachment empresa(m_erp->carpeta().params(QStringLiteral("DEMO.fdb")));
        empresa.connect();
        db::Transaction tr(empresa);
        db::Query q(empresa, tr);
        return q.scalar(sql, parametros);
    }

    QList<LineaGuardada> lineas(int id)
    {
        db::Attachment empresa(m_erp->carpeta().params(QStringLiteral("DEMO.fdb")));
        empresa.connect();
        db::Transaction tr(empresa);
        db::Query q(empresa, tr);
        q.exec(QStringLiteral("select d.clave_articulo, d.unidades from doctos_pv_det d"
                              " where d.docto_pv_id = :id order by d.posicion"),
               {{QStringLiteral("id"), id}});
        QList<LineaGuardada> filas;
        while (q.next())
            filas.append({q.string(0), q.toDouble(1)});
        return filas;
    }

    // SYSDBA's first login installs the system; then the configuration
    // window's operations give CAJERO1 a register, cashier, branch and
    // warehouse and the company its price lists, default customer and
    // customer-key prefix, the article list its cash price; CAJERO1 gets the
    // orders module.
    void instalaYConfigura()
    {
        ScriptedMensaje mensajes;
        ConductorModal conductor;
        conductor.alAbrirse<TfConecta>(
            [](TfConecta* c) { entra(c, QStringLiteral("SYSDBA"), testsupport::serverPassword()); });
        conductor.alAbrirse<TfDBScript>([](TfDBScript* d) {
            d->bActualizar->click();
            d->accept();
        });
        Sesion sesion;
        TfMain principal(sesion);
        principal.show();
        QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada(), kEspera);
        QCOMPARE(conductor.atendidas(), 2);

        principal.acOVConfig->trigger();
        auto* ventana = qobject_cast<TfConfiguracion*>(principal.area()->CurrentForm());
        QVERIFY(ventana);
        EdicionConfiguracion& e = ventana->edicion();
        e.EligeUsuario(QStringLiteral("CAJERO1"));
        e.EligeCaja(QString::number(opcion(e.cajas(), QStringLiteral("Caja 1 Mostrador"))));
        e.EligeCajero(QString::number(opcion(e.cajeros(), QStringLiteral("María Guadalupe Ramírez Orozco"))));
        e.EligeSucursal(QString::number(opcion(e.sucursales(), QStringLiteral("Matriz"))));
        e.EligeAlmacen(QString::number(opcion(e.almacenes(), QStringLiteral("Almacén general"))));
        e.Precio1 = opcion(e.preciosEmpresa(), QStringLiteral("Precio de lista"));
        e.Precio2 = opcion(e.preciosEmpresa(), QStringLiteral("Crédito"));
        const int publico = valor(QStringLiteral("select cliente_id from clientes where nombre = 'Público en General'")).toInt();
        e.EligeCliente(publico, QStringLiteral("PG"), QStringLiteral("Público en General"));
        e.SerieCliente = QStringLiteral("E");
        QVERIFY(e.CambiaBandera(QStringLiteral("CapturaRapida"), true)); // each key adds one unit
        QVERIFY(e.CambiaBandera(QStringLiteral("artnoalmacen"), true));  // services and kits are sold
        for (PrecioMostrado& p : e.Precios) { // the article list shows the cash price with tax
            p.mostrar = p.id == e.Precio1;
            p.neto = p.mostrar;
        }
        CampoConfiguracion foco = CampoConfiguracion::Ninguno;
        QVERIFY2(e.Guarda(&foco), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
        GuardaPermisos(sesion, QStringLiteral("CAJERO1"), {{30, 1 | 2 | 4}});
        principal.close();
    }

private Q_SLOTS:
    void initTestCase() { m_erp = std::make_unique<ErpServidor>(); }

    void cleanupTestCase() { m_erp.reset(); }

    void cajeroCapturaEncuentraYCorrigeUnaOrden()
    {
        instalaYConfigura();

        ScriptedMensaje mensajes;
        ConductorModal conductor;
        conductor.alAbrirse<TfConecta>([](TfConecta* c) { entra(c, QStringLiteral("CAJERO1"), kClaveCajero); });
        Sesion sesion;
        TfMain principal(sesion);
        principal.show();
        QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada(), kEspera);
        QVERIFY(principal.acPedidos->isEnabled());
        principal.acPedidos->trigger();
        auto* lista = qobject_cast<TfLista_ordenesvta*>(principal.area()->CurrentForm());
        QVERIFY(lista);
        const int antes = lista->lista().mOyC().filas();

        // "Nuevo": three keys typed for the default customer, F11.
        QString cliente;
        {
            ConductorModal nueva;
            enCaptura(nueva, [&](Tfov_detalle* d) {
                cliente = d->vCliente->text();
                d->cxGridDB->setFocus();
                for (int i = 0; i < kClaves.size(); ++i) {
                    d->cxGridDB->setCurrentIndex(d->modelo().index(i, d->modelo().columnaDe(ColumnaDetalle::Clave)));
                    escribeCelda(d->cxGridDB, kClaves.at(i));
                }
                agregaDesdeLaLista(d, kClaveDeLaLista);
                QTest::keyClick(d->cxGridDB, Qt::Key_F11);
            });
            lista->bNuevo->trigger();
        }
        QCOMPARE(cliente, QStringLiteral("Público en General"));
        QVERIFY2(mensajes.mostrados.size() == 1, qPrintable(mensajes.textos().join('\n')));
        const QString guardado = QStringLiteral("Se guardó la orden de venta: ");
        QVERIFY2(mensajes.mostrados.at(0).texto.startsWith(guardado), qPrintable(mensajes.textos().join('\n')));
        const QString folio = mensajes.mostrados.at(0).texto.mid(guardado.size());
        mensajes.mostrados.clear();

        // Listed with its folio and total; the ERP holds its three lines.
        TablaMemoria& filas = lista->lista().mOyC();
        QCOMPARE(filas.filas(), antes + 1);
        int fila = -1;
        for (int i = 0; i < filas.filas(); ++i)
            if (filas.texto(i, ListaDocumentos::Folio) == folio)
                fila = i;
        QVERIFY2(fila >= 0, qPrintable(folio));
        const int id = filas.valor(fila, ListaDocumentos::docto_id).toInt();
        const Money total = valor(QStringLiteral("select importe_neto + total_impuestos from doctos_pv"
                                                 " where docto_pv_id = :id and tipo_docto = 'O'"),
                                  {{QStringLiteral("id"), id}})
                                .value<Money>();
        QVERIFY(total > Money{});
        QVERIFY(filas.valor(fila, ListaDocumentos::Importe_neto).value<Money>() == total);
        QList<LineaGuardada> guardadas = lineas(id);
        const QStringList claves = kClaves + QStringList{kClaveDeLaLista};
        QCOMPARE(guardadas.size(), claves.size());
        for (int i = 0; i < claves.size(); ++i) {
            QCOMPARE(guardadas.at(i).clave, claves.at(i));
            QCOMPARE(guardadas.at(i).unidades, 1.0);
        }

        // Reopened from the list: edit, the first quantity becomes 4, F11.
        QString folioAbierto;
        {
            ConductorModal reabierta;
            enCaptura(reabierta, [&](Tfov_detalle* d) {
                folioAbierto = d->vFolio->text();
                d->bEdit->trigger();
                d->cxGridDB->setFocus();
                d->cxGridDB->setCurrentIndex(d->modelo().index(0, d->modelo().columnaDe(ColumnaDetalle::Cantidad)));
                escribeCelda(d->cxGridDB, QStringLiteral("4"));
                QTest::keyClick(d->cxGridDB, Qt::Key_F11);
            });
            filas.irAFila(fila);
            QTest::keyClick(lista->vBusca, Qt::Key_Return);
        }
        QCOMPARE(folioAbierto, folio);
        QCOMPARE(mensajes.textos(), QStringList{guardado + folio});

        guardadas = lineas(id);
        QCOMPARE(guardadas.size(), claves.size());
        QCOMPARE(guardadas.at(0).unidades, 4.0);
        QCOMPARE(valor(QStringLiteral("select count(*) from doctos_pv where docto_pv_id = :id and tipo_docto = 'O'"),
                       {{QStringLiteral("id"), id}})
                     .toInt(),
                 1);
        QCOMPARE(lista->lista().mOyC().filas(), antes + 1);
        principal.close();
    }
};

QTEST_MAIN(TestE2eOrden)
#include "test_e2e_orden.moc"
