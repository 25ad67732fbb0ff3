// Orders and quotes saved by several workstations at once on the server,
// each its own process: folios of one cash register, complete orders, an
// order held by another workstation's save, quote folios, a quote loaded at
// two tills, and a quote turned into an order at two tills at once.
#include "capture/captura_prueba.h"
#include "capture/captura.h"
#include "db/query.h"
#include "db/transaction.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QProcess>
#include <QSet>
#include <QtTest>

#include <memory>
#include <vector>

namespace demo = testsupport::demo;

namespace {

// A workstation process that has connected and waits for the go.
std::unique_ptr<QProcess> estacion(const QStringList& argumentos)
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(QUILVAS_ESTACION_GUARDADO), argumentos);
    while (!p->canReadLine() && p->state() != QProcess::NotRunning)
        p->waitForReadyRead(60000);
    if (p->readLine().trimmed() != "listo")
        qFatal("a workstation did not start: %s", p->readAllStandardError().constData());
    return p;
}

// The go, sent at once (a write waits in the buffer otherwise).
void arranca(QProcess& p)
{
    p.write("\n");
    p.waitForBytesWritten(30000);
}

QStringList termina(QProcess& p)
{
    p.closeWriteChannel();
    if (!p.waitForFinished(180000) || p.exitCode() != 0)
        qFatal("a workstation failed: %s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestGuardadoConcurrente : public QObject {
    Q_OBJECT

    // Cash register 1 numbers its orders K1, K2, ...; a customer of its own
    // and three articles of 100, 50 and 20 (with tax).
    struct Erp {
        SesionDemo demo{SesionDemo::Esquema::Instalado, true};
        int cliente = 0;
        QList<int> articulos;

        Erp()
        {
            Sesion& s = demo.sesion();
            s.AccesoModulos.fill(kTodosLosPermisos);
            db::Transaction tr(s.fbDatabase);
            tr.start();
            testsupport::ErpFixture erp(s.fbDatabase, tr);
            cliente = erp.cliente();
            for (const double precio : {100.0, 50.0, 20.0}) {
                const int id = erp.articulo();
                erp.precio(id, demo::listaPrecioLista, Money::fromDouble(precio));
                articulos.append(id);
            }
            db::Query q(s.fbDatabase, tr);
            q.exec(QStringLiteral("update folios_cajas set serie = 'K', consecutivo = 1"
                                  " where caja_id = 1 and tipo_docto = 'O'"));
            tr.commit();
        }
        QVariant valor(const QString& sql, const QVariantHash& parametros = {})
        {
            return demo.sesion().creaQuery(true)->scalar(sql, parametros);
        }
        QStringList argumentosGuardar(int ordenes, const QString& orden = QStringLiteral("guardar"))
        {
            QStringList a{demo.carpeta().prefix(), orden, QString::number(ordenes), QString::number(cliente)};
            for (const int id : articulos)
                a << QString::number(id);
            return a;
        }
        ContextoCaptura contexto() const
        {
            return contextoCaja1();
        }
        ContextoCaptura contextoCotizacion() const
        {
            ContextoCaptura c = contexto();
            c.modulo = 31;
            c.EsOV = false;
            c.Cotizacion = true;
            return c;
        }
        // A quote for the customer with one unit of each article; its folio.
        int guardaCotizacion(const QList<int>& deArticulos)
        {
            Captura nueva(demo.sesion(), contextoCotizacion());
            nueva.muestra();
            if (!nueva.SeleccionaCliente(cliente))
                qFatal("the quote's customer was refused");
            for (const int articulo : deArticulos)
                nueva.AgregaArtDoc(articulo, 1);
            if (!nueva.Guarda(false))
                qFatal("the quote was not saved");
            return nueva.encabezado().FolioInt;
        }
    };

private Q_SLOTS:
    // Both save at the same moment on one cash register: a save that meets
    // the other's folio counter is refused with the message to save again,
    // and saved again; in the end every order has its own folio and all of
    // its lines and shadow rows, and nothing of a refused save remains.
    void twoWorkstationsSaveOnTheSameRegister()
    {
        Erp erp;
        constexpr int cadaUna = 8;
        auto a = estacion(erp.argumentosGuardar(cadaUna));
        auto b = estacion(erp.argumentosGuardar(cadaUna));
        arranca(*a);
        arranca(*b);
        const QStringList salida = termina(*a) + termina(*b);
        QSet<int> ids;
        QSet<QString> folios;
        int repetidos = 0;
        for (const QString& linea : salida) {
            if (linea.startsWith(QLatin1String("repetido"))) {
                ++repetidos;
                continue;
            }
            const QStringList partes = linea.split(QLatin1Char(' '));
            QCOMPARE(partes.size(), 2);
            ids.insert(partes[0].toInt());
            folios.insert(partes[1]);
        }
        qInfo("saves refused and made again: %d", repetidos);
        QCOMPARE(ids.size(), 2 * cadaUna);
        QCOMPARE(folios.size(), 2 * cadaUna);
        QCOMPARE(erp.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O' and folio starting 'K'"))
                     .toInt(),
                 2 * cadaUna);
        QCOMPARE(erp.valor(QStringLiteral("select consecutivo from folios_cajas where caja_id = 1 and tipo_docto = 'O'"))
                     .toInt(),
                 1 + 2 * cadaUna);
        for (const int id : std::as_const(ids)) {
            const QVariantHash p{{QStringLiteral("id"), id}};
            QCOMPARE(erp.valor(QStringLiteral("select count(*) from doctos_pv where docto_pv_id = :id and tipo_docto = 'O'"
                                              " and caja_id = 1 and cliente_id = :c"),
                               {{QStringLiteral("id"), id}, {QStringLiteral("c"), erp.cliente}})
                         .toInt(),
                     1);
            QCOMPARE(erp.valor(QStringLiteral("select count(distinct articulo_id) from doctos_pv_det where docto_pv_id = :id"), p)
                         .toInt(),
                     3);
            QCOMPARE(erp.valor(QStringLiteral("select count(*) from doctos_pv_det where docto_pv_id = :id"), p).toInt(), 3);
            QCOMPARE(erp.valor(QStringLiteral("select count(*) from zrt_doctos_pv_det s join doctos_pv_det d"
                                              " on d.docto_pv_det_id = s.zrt_docto_pv_det_id where d.docto_pv_id = :id"),
                               p)
                         .toInt(),
                     3);
            QCOMPARE(erp.valor(QStringLiteral("select count(*) from zrt_doctos_pv where docto_pv_id = :id"), p).toInt(), 1);
            QCOMPARE(erp.valor(QStringLiteral("select importe_neto from doctos_pv where docto_pv_id = :id"), p)
                         .value<Money>(),
                     Money::fromDouble(170));
        }
    }

    // Another workstation is in the middle of saving the reopened order
    // (its row is held): this save is refused with the message and writes
    // nothing; once the other is done, the same save goes through.
    void aHeldOrderBlocksTheSave()
    {
        Erp erp;
        ScriptedMensaje mensajes;
        Sesion& s = erp.demo.sesion();
        int id = 0;
        QString folio;
        {
            Captura nueva(s, erp.contexto());
            nueva.muestra();
            QVERIFY(nueva.SeleccionaCliente(erp.cliente));
            for (const int articulo : std::as_const(erp.articulos))
                nueva.AgregaArtDoc(articulo, 1);
            QVERIFY(nueva.Guarda(false));
            id = nueva.encabezado().FolioInt;
            folio = nueva.encabezado().vFolio;
        }
        ContextoCaptura c = erp.contexto();
        c.NuevoD = false;
        c.ID = id;
        c.vFolio = folio;
        Captura reabierta(s, c);
        reabierta.muestra();
        QVERIFY(reabierta.pulsaEditar());
        QVERIFY(reabierta.ValidaCantidad(0, QStringLiteral("5")) == ResultadoCelda::Aceptada);
        const QString unidades = QStringLiteral("select sum(unidades) from doctos_pv_det where docto_pv_id = :id");
        const QString renglones = QStringLiteral("select count(*) from doctos_pv_det");

        auto otra = estacion({erp.demo.carpeta().prefix(), QStringLiteral("bloquear"), QString::number(id)});
        const QVariant renglonesAntes = erp.valor(renglones);
        mensajes.mostrados.clear();
        QVERIFY(!reabierta.Guarda(false));
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].texto,
                 QStringLiteral("Otro usuario está haciendo uso de la orden de venta, inténtelo más tarde"));
        QCOMPARE(mensajes.mostrados[0].titulo, kError);
        QCOMPARE(erp.valor(unidades, {{QStringLiteral("id"), id}}).toDouble(), 3.0);
        QCOMPARE(erp.valor(renglones), renglonesAntes);
        QVERIFY(reabierta.modoEdicion());

        arranca(*otra);
        termina(*otra);
        QVERIFY(reabierta.Guarda(false));
        QCOMPARE(erp.valor(unidades, {{QStringLiteral("id"), id}}).toDouble(), 7.0);
        QCOMPARE(erp.valor(QStringLiteral("select folio from doctos_pv where docto_pv_id = :id"), {{QStringLiteral("id"), id}})
                     .toString()
                     .trimmed(),
                 QStringLiteral("K00000001"));
    }

    // Quote folios come from one counter: two workstations saving at once
    // never share one.
    void twoWorkstationsSaveQuotesAtOnce()
    {
        Erp erp;
        constexpr int cadaUna = 8;
        auto a = estacion(erp.argumentosGuardar(cadaUna, QStringLiteral("cotizar")));
        auto b = estacion(erp.argumentosGuardar(cadaUna, QStringLiteral("cotizar")));
        arranca(*a);
        arranca(*b);
        const QStringList salida = termina(*a) + termina(*b);
        QSet<int> folios;
        for (const QString& linea : salida)
            folios.insert(linea.toInt());
        QCOMPARE(folios.size(), 2 * cadaUna);
        QCOMPARE(erp.valor(QStringLiteral("select count(*) from zrt_ov_cotiza")).toInt(), 2 * cadaUna);
        QCOMPARE(erp.valor(QStringLiteral("select count(*) from zrt_ov_cotiza_det")).toInt(), 3 * 2 * cadaUna);
    }

    // While one till has a quote loaded, another cannot load it; once the
    // first closes its window, it can.
    void aLoadedQuoteIsHeld()
    {
        Erp erp;
        ScriptedMensaje mensajes;
        ContextoCaptura c = erp.contextoCotizacion();
        const int folio = erp.guardaCotizacion({erp.articulos.at(0)});
        c.NuevoD = false;
        c.vFolio = QString::number(folio);
        auto primera = std::make_unique<Captura>(erp.demo.sesion(), c);
        primera->muestra();
        QCOMPARE(primera->mDetalle().partidas(), 1);

        std::unique_ptr<Sesion> otra = erp.demo.otraSesion();
        otra->AccesoModulos.fill(kTodosLosPermisos);
        mensajes.mostrados.clear();
        {
            Captura segunda(*otra, c);
            segunda.muestra();
            QCOMPARE(mensajes.textos(),
                     QStringList{QStringLiteral("Otro usuario está haciendo uso de la cotización, inténtelo más tarde")});
            QCOMPARE(mensajes.mostrados[0].titulo, kError);
            QCOMPARE(segunda.mDetalle().partidas(), 0);
        }
        primera.reset();
        mensajes.mostrados.clear();
        Captura segunda(*otra, c);
        segunda.muestra();
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(segunda.mDetalle().partidas(), 1);
    }

    // Two tills turn the same quote into an order at the same moment: one
    // order is saved and retires the quote; the other is refused.
    void aQuoteBecomesOneOrder()
    {
        Erp erp;
        ScriptedMensaje mensajes;
        const int folio = erp.guardaCotizacion(erp.articulos);
        const QStringList argumentos{erp.demo.carpeta().prefix(), QStringLiteral("convertir"), QString::number(folio)};
        auto a = estacion(argumentos);
        auto b = estacion(argumentos);
        arranca(*a);
        arranca(*b);
        const QStringList salida = termina(*a) + termina(*b);
        QCOMPARE(salida.filter(QRegularExpression(QStringLiteral("^orden \\d+$"))).size(), 1);
        QCOMPARE(salida.filter(QStringLiteral("rechazada ")).size(), 1);
        QCOMPARE(erp.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'"
                                          " and cliente_id = :c"),
                           {{QStringLiteral("c"), erp.cliente}})
                     .toInt(),
                 1);
        QCOMPARE(erp.valor(QStringLiteral("select estatus from zrt_ov_cotiza where folio = :f"), {{QStringLiteral("f"), folio}})
                     .toString(),
                 QStringLiteral("S"));
        qInfo("the refused till: %s", qPrintable(salida.filter(QStringLiteral("rechazada ")).value(0)));
    }
};

QTEST_GUILESS_MAIN(TestGuardadoConcurrente)
#include "test_guardado_concurrente.moc"
