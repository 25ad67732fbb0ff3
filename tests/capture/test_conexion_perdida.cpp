// A till whose connection to the server drops: through a proxy on
// 127.0.0.1 that cuts every connection at each step of a save in turn, the
// order ends saved exactly once (a save whose commit reached the server is
// found by its token, not made again), the messages say what happened, and
// the next action reconnects by itself; a server that stays down gives one
// clear message per action until it answers again.
#include "capture/captura_prueba.h"
#include "capture/captura.h"
#include "comun/ejecuta_con_aviso.h"
#include "db/query.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/proxy_tcp.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace demo = testsupport::demo;

namespace {

// A workstation on the server through the proxy, on a fresh copy of the demo
// ERP; the administrator's session goes straight to the server and checks.
class CajaPorProxy {
public:
    CajaPorProxy()
        : m_transaccion(m_demo.sesion().fbDatabase)
    {
        const QString directo = QStringLiteral("localhost:");
        const QString porProxy = QStringLiteral("127.0.0.1/%1:").arg(proxy.puerto());
        for (auto [base, archivo] : {std::pair{&m_sesion.fbConfig, "System/Config.fdb"},
                                     std::pair{&m_sesion.fbMetadatos, "System/Metadatos.fdb"},
                                     std::pair{&m_sesion.fbDatabase, "DEMO.fdb"}}) {
            db::ConnectionParams p = m_demo.params(QString::fromLatin1(archivo));
            // Only the "localhost:" prefix is swapped; the database path after it stays as the
            // demo session gave it.
            p.database.replace(directo, porProxy);
            base->setParams(p);
            base->connect();
        }
        // The till runs as SYSDBA with every module right filled in, so missing rights do not stop
        // the saves.
        m_sesion.Usuario = QStringLiteral("SYSDBA");
        m_sesion.Usuario_Id = QStringLiteral("0");
        m_sesion.AccesoModulos.fill(kTodosLosPermisos);
        // Fixture rows go through the direct connection's transaction. The commit at the end is
        // what makes them visible to the till's separate proxied connections.
        m_transaccion.start();
        testsupport::ErpFixture erp(m_demo.sesion().fbDatabase, m_transaccion);
        testsupport::ErpFixture::Articulo a;
        a.clave = QStringLiteral("RED-1");
        erp.precio(erp.articulo(a), demo::listaPrecioLista, Money::fromDouble(100));
        a.clave = QStringLiteral("RED-2");
        erp.precio(erp.articulo(a), demo::listaPrecioLista, Money::fromDouble(50));
        m_cliente = erp.cliente();
        m_transaccion.commit();
    }

    // A new order of two lines, ready to save (no printing).
    Captura& nueva()
    {
        // Replacing the pointer destroys the previous window before the new one is built, so each
        // call starts a separate order with its own token.
        m_captura = std::make_unique<Captura>(m_sesion, contextoCaja1());
        m_captura->muestra();
        // Set after muestra() and before capture, so a successful save does not start printing.
        m_captura->ajustes().OrdenSinImp = true;
        m_captura->SeleccionaCliente(m_cliente);
        m_captura->ValidaClave(QStringLiteral("RED-1"));
        m_captura->ValidaCantidad(0, QStringLiteral("2"));
        // The second article needs a blank row first, which is why its quantity goes to row 1.
        m_captura->mDetalle().agregaBlanco();
        m_captura->ValidaClave(QStringLiteral("RED-2"));
        m_captura->ValidaCantidad(1, QStringLiteral("1"));
        // Drops the boxes raised while capturing, so dijo() after a save only sees what the save
        // said.
        mensajes.mostrados.clear();
        return *m_captura;
    }

    // Orders stored with the token, and the lines of the first.
    QPair<int, int> guardadas(const QString& token)
    {
        // Reads through the direct session, so the count is not affected by the proxy's cuts.
        auto q = m_demo.sesion().creaQuery(true);
        q->exec(QStringLiteral("select count(*), min(o.docto_pv_id) from zrt_doctos_pv o where o.token_captura = :t"),
                {{QStringLiteral("t"), token}});
        q->next();
        const int ordenes = q->toInt(0);
        // With no order for the token, min() is null and id becomes 0, so the line count comes
        // back 0 as well.
        const int id = q->isNull(1) ? 0 : q->toInt(1);
        q->close();
        const int lineas = q->scalar(QStringLiteral("select count(*) from doctos_pv_det where docto_pv_id = :id"),
                                     {{QStringLiteral("id"), id}})
                               .toInt();
        // Commits the view transaction so the next call, often made right after another save,
        // reads fresh data.
        m_demo.sesion().fbViewTrans.commit();
        return {ordenes, lineas};
    }

    bool dijo(const QString& texto) const
    {
        for (const QString& t : mensajes.textos())
            if (t.contains(texto))
                return true;
        return false;
    }

    ProxyTcp proxy;
    ScriptedMensaje mensajes;

private:
    SesionDemo m_demo{SesionDemo::Esquema::Instalado, true};
    db::Transaction m_transaccion;
    Sesion m_sesion;
    std::unique_ptr<Captura> m_captura;
    int m_cliente = 0;
};

} // namespace

class TestConexionPerdida : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each pass cuts the connection one piece later than the last, until a save completes before
    // any cut. Every cut point must end with exactly one order of two lines for that token.
    void cortesEnCadaPasoDelGuardado()
    {
        CajaPorProxy caja;
        int cortes = 0;
        for (int piezas = 1;; ++piezas) {
            // Guards the loop in case the proxy always finds something to cut.
            QVERIFY2(piezas < 200, "the save never ends without a cut");
            Captura& cap = caja.nueva();
            const QString token = cap.token();
            caja.proxy.cortaTras(piezas);
            const bool alPrimero = cap.Guarda(false);
            const bool cortado = caja.proxy.cortado();
            // Resets the proxy with 0 right after reading cortado(), so the checks and the retry
            // below run on an open connection.
            caja.proxy.cortaTras(0);
            if (!cortado) {
                QVERIFY(alPrimero);
                QCOMPARE(caja.guardadas(token), qMakePair(1, 2));
                break;
            }
            ++cortes;
            // A save that failed must have said the connection was lost, and a plain retry must
            // succeed. A save that reported success after a cut is not repeated.
            if (!alPrimero) {
                QVERIFY2(caja.dijo(QStringLiteral("Se perdió la conexión con la base de datos")),
                         qPrintable(caja.mensajes.textos().join(QLatin1Char('\n'))));
                caja.mensajes.mostrados.clear();
                QVERIFY2(cap.Guarda(false), qPrintable(caja.mensajes.textos().join(QLatin1Char('\n'))));
            }
            // In both branches the token finds one order with two lines. A retry after a commit
            // that did reach the server must not write a second order.
            QVERIFY2(caja.guardadas(token) == qMakePair(1, 2),
                     qPrintable(QStringLiteral("cut after %1 pieces: %2 orders, %3 lines")
                                    .arg(piezas)
                                    .arg(caja.guardadas(token).first)
                                    .arg(caja.guardadas(token).second)));
        }
        // More than five distinct cut points must have been exercised before the save got through
        // whole.
        QVERIFY(cortes > 5);
    }

    void servidorQueNoResponde()
    {
        CajaPorProxy caja;
        Captura& cap = caja.nueva();
        // Refuses new connections and cuts the open ones, so the next actions find the server
        // unreachable.
        caja.proxy.rechaza(true);
        caja.proxy.corta();
        // Two actions in a row each fail with exactly one box, showing the loss is reported once
        // per action.
        for (int accion = 0; accion < 2; ++accion) {
            caja.mensajes.mostrados.clear();
            QVERIFY(!EjecutaConAviso([&] { cap.ValidaClave(QStringLiteral("RED-2")); }));
            QCOMPARE(caja.mensajes.mostrados.size(), 1);
            QVERIFY2(caja.dijo(QStringLiteral("Se perdió la conexión con la base de datos")),
                     qPrintable(caja.mensajes.textos().join(QLatin1Char('\n'))));
        }
        caja.proxy.rechaza(false);
        caja.mensajes.mostrados.clear();
        // A blank row for the next article. Row indices 0 and 1 hold the lines from nueva(), so
        // this becomes row 2.
        cap.mDetalle().agregaBlanco();
        QVERIFY(EjecutaConAviso([&] { cap.ValidaClave(QStringLiteral("RED-2")); }));
        // Lets queued events run before the reconnect message is counted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // Exactly one "se volvió a conectar" box after reconnecting by itself.
        QCOMPARE(caja.mensajes.textos().filter(QStringLiteral("se volvió a conectar")).size(), 1);
        QCOMPARE(cap.mDetalle().partidas(), 3);
        cap.ValidaCantidad(2, QStringLiteral("1"));
        QVERIFY2(cap.Guarda(false), qPrintable(caja.mensajes.textos().join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestConexionPerdida)
#include "test_conexion_perdida.moc"
