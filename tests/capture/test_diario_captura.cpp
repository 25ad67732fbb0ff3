// The capture journal: a capture process killed with SIGKILL at a moment of
// the table (after a key, in a save waiting for the register's folio, after
// the commit before the journal caught up) leaves exactly its unsaved
// document to be offered back, and saving what was recovered gives one
// order, never two; journals of another user, damaged ones and one of a
// document saved meanwhile are handled without losing anything.
#include "capture/captura_prueba.h"
#include "capture/captura.h"
#include "capture/diario_captura.h"
#include "capture/guardado_por_token.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace demo = testsupport::demo;

namespace {

// The demo ERP on the server with two articles and a customer of the test.
struct Erp {
    SesionDemo demo{SesionDemo::Esquema::Instalado, true};
    int cliente = 0;

    Erp()
    {
        db::Transaction t(demo.sesion().fbDatabase);
        t.start();
        testsupport::ErpFixture erp(demo.sesion().fbDatabase, t);
        testsupport::ErpFixture::Articulo a;
        a.clave = QStringLiteral("DIA-1");
        erp.precio(erp.articulo(a), demo::listaPrecioLista, Money::fromDouble(100));
        a.clave = QStringLiteral("DIA-2");
        erp.precio(erp.articulo(a), demo::listaPrecioLista, Money::fromDouble(40));
        cliente = erp.cliente();
        t.commit();
        demo.sesion().Usuario = QStringLiteral("SYSDBA");
        demo.sesion().NomEmp = QStringLiteral("DEMO");
        demo.sesion().AccesoModulos.fill(kTodosLosPermisos);
    }

    DiarioCaptura::Dueno dueno() { return {QStringLiteral("SYSDBA"), QStringLiteral("DEMO"), demo.params(QStringLiteral("DEMO.fdb")).database}; }

    ContextoCaptura contexto() const
    {
        return contextoCaja1();
    }

    int ordenes(const QString& token)
    {
        auto q = demo.sesion().creaQuery(true);
        const int n = q->scalar(QStringLiteral("select count(*) from zrt_doctos_pv where token_captura = :t"),
                                {{QStringLiteral("t"), token}})
                          .toInt();
        demo.sesion().fbViewTrans.commit();
        return n;
    }
};

// The capture process, talked to a line at a time.
class Estacion {
public:
    Estacion(Erp& erp, const QString& carpeta)
    {
        m_proceso.start(QStringLiteral(QUILVAS_ESTACION_GUARDADO),
                        {erp.demo.carpeta().prefix(), QStringLiteral("diario"), carpeta, QString::number(erp.cliente)});
        if (linea() != "listo")
            qFatal("the station did not start: %s", m_proceso.readAllStandardError().constData());
        envia("");
    }
    ~Estacion()
    {
        m_proceso.kill();
        m_proceso.waitForFinished(30000);
    }

    void envia(const QByteArray& orden)
    {
        m_proceso.write(orden + '\n');
        m_proceso.waitForBytesWritten(30000);
    }
    QByteArray linea()
    {
        while (!m_proceso.canReadLine() && m_proceso.state() != QProcess::NotRunning)
            m_proceso.waitForReadyRead(60000);
        return m_proceso.readLine().trimmed();
    }
    QByteArray ordena(const QByteArray& orden)
    {
        envia(orden);
        return linea();
    }
    void mata()
    {
        ::kill(pid_t(m_proceso.processId()), SIGKILL);
        m_proceso.waitForFinished(30000);
    }

private:
    QProcess m_proceso;
};

} // namespace

class TestDiarioCaptura : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void muerteSubita_data()
    {
        QTest::addColumn<QString>("momento");
        QTest::newRow("tras una tecla") << "tecla";
        QTest::newRow("guardando, antes de confirmar") << "guardando";
        QTest::newRow("tras confirmar, antes del diario") << "guardada";
    }
    void muerteSubita()
    {
        QFETCH(QString, momento);
        Erp erp;
        QTemporaryDir carpeta;
        QString token;
        {
            Estacion estacion(erp, carpeta.path());
            QCOMPARE(estacion.ordena("clave DIA-1"), QByteArray("ok"));
            QCOMPARE(estacion.ordena("cantidad 0 2"), QByteArray("ok"));
            QCOMPARE(estacion.ordena("clave DIA-2"), QByteArray("ok"));
            QCOMPARE(estacion.ordena("cantidad 1 3"), QByteArray("ok"));
            if (momento == QLatin1String("guardando")) {
                // The register's folio held here: the save waits for it.
                db::Transaction bloqueo(erp.demo.sesion().fbDatabase);
                bloqueo.start();
                db::Query q(erp.demo.sesion().fbDatabase, bloqueo);
                q.exec(QStringLiteral("update folios_cajas set consecutivo = consecutivo where caja_id = :caja"
                                      " and tipo_docto = 'O'"),
                       {{QStringLiteral("caja"), demo::caja1}});
                estacion.envia("guarda");
                QTest::qWait(800);
                estacion.mata();
                bloqueo.rollback();
            } else if (momento == QLatin1String("guardada")) {
                const QByteArray respuesta = estacion.ordena("guarda");
                QVERIFY2(respuesta.startsWith("guardada "), respuesta.constData());
                token = QString::fromLatin1(respuesta.mid(9));
                estacion.mata();
            } else {
                estacion.mata();
            }
        }

        const DiarioCaptura::Revision revision = DiarioCaptura::revisa(erp.dueno(), carpeta.path());
        QVERIFY(revision.apartados.isEmpty());
        QCOMPARE(revision.pendientes.size(), size_t(1));
        const DocumentoCaptura& documento = revision.pendientes.front().documento;
        QStringList lineas;
        for (const LineaDetalle& l : documento.lineas)
            if (l.tieneArticulo())
                lineas << QStringLiteral("%1x%2").arg(l.Clave).arg(l.Cantidad);
        QCOMPARE(lineas, (QStringList{"DIA-1x2", "DIA-2x3"}));
        if (!token.isEmpty())
            QCOMPARE(documento.token, token);
        QCOMPARE(erp.ordenes(documento.token), token.isEmpty() ? 0 : 1);

        ScriptedMensaje mensajes;
        ContextoCaptura c = erp.contexto();
        c.recuperado = documento;
        Captura captura(erp.demo.sesion(), c);
        captura.muestra();
        captura.ajustes().OrdenSinImp = true;
        QVERIFY(captura.modoEdicion());
        QCOMPARE(captura.mDetalle().partidas(), 2);
        QVERIFY2(captura.Guarda(false), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
        QCOMPARE(erp.ordenes(documento.token), 1);
        QCOMPARE(mensajes.textos().filter(QStringLiteral("ya se había guardado con el folio")).size(),
                 token.isEmpty() ? 0 : 1);
    }

    // Only the journals of this user, company and database are offered; a
    // damaged one is set aside and named, and stays on the disk.
    void diariosAjenosYDanados()
    {
        Erp erp;
        QTemporaryDir carpeta;
        {
            Estacion estacion(erp, carpeta.path());
            QCOMPARE(estacion.ordena("clave DIA-1"), QByteArray("ok"));
            QCOMPARE(estacion.ordena("cantidad 0 1"), QByteArray("ok"));
            estacion.mata();
        }
        const QString propio = DiarioCaptura::revisa(erp.dueno(), carpeta.path()).pendientes.front().archivo;
        QFile f(propio);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray contenido = f.readAll();
        f.close();
        const auto copia = [&](const QString& nombre, const QByteArray& texto) {
            QFile otro(carpeta.path() + QLatin1Char('/') + nombre);
            QVERIFY(otro.open(QIODevice::WriteOnly));
            otro.write(texto);
        };
        copia(QStringLiteral("otro-usuario.json"), QByteArray(contenido).replace("\"SYSDBA\"", "\"CAJERO1\""));
        copia(QStringLiteral("otra-empresa.json"), QByteArray(contenido).replace("\"DEMO\"", "\"OTRA\""));
        copia(QStringLiteral("cortado.json"), contenido.left(contenido.size() / 2));

        const DiarioCaptura::Revision revision = DiarioCaptura::revisa(erp.dueno(), carpeta.path());
        QCOMPARE(revision.pendientes.size(), size_t(1));
        QCOMPARE(revision.pendientes.front().archivo, propio);
        QCOMPARE(revision.apartados.size(), 1);
        QVERIFY(revision.apartados.front().contains(QStringLiteral("cortado.json")));
        QVERIFY(QFile::exists(revision.apartados.front()));
        QVERIFY(!QFile::exists(carpeta.path() + QStringLiteral("/cortado.json")));
        QVERIFY(QFile::exists(carpeta.path() + QStringLiteral("/otro-usuario.json")));
    }

    // The journal of a window still open (here, or in another Quilvas of this
    // workstation) is not offered: the document is not lost, it is on screen.
    // What it holds reads back as the window has it.
    void laVentanaAbiertaNoSeOfrece()
    {
        Erp erp;
        QTemporaryDir carpeta;
        ScriptedMensaje mensajes;
        Captura captura(erp.demo.sesion(), erp.contexto());
        captura.muestra();
        captura.SeleccionaCliente(erp.cliente);
        auto diario = std::make_unique<DiarioCaptura>(captura, erp.dueno(), carpeta.path());
        captura.ValidaClave(QStringLiteral("DIA-1"));
        captura.ValidaCantidad(0, QStringLiteral("2.125"));
        // Quotes, a backslash, a tab and an ñ come back as typed.
        const QString nota = QStringLiteral("Entrega \"urgente\" \\ obra\tpiso 2, señora Núñez");
        captura.asignaNota(0, nota);
        diario->escribe();
        QVERIFY(QFile::exists(diario->archivo()));
        const std::optional<DocumentoCaptura> leido = DiarioCaptura::lee(diario->archivo());
        QVERIFY(leido);
        QCOMPARE(leido->lineas.front().Nota, nota);
        QCOMPARE(leido->lineas.front().Cantidad, 2.125);
        QCOMPARE(leido->lineas.front().PrecioEdit, captura.mDetalle().linea(0).PrecioEdit);
        QCOMPARE(leido->token, captura.token());
        // A later change of the line is written too.
        captura.ValidaCantidad(0, QStringLiteral("3"));
        captura.mDetalle().agregaBlanco();
        diario->escribe();
        QCOMPARE(DiarioCaptura::lee(diario->archivo())->lineas.front().Cantidad, 3.0);
        QCOMPARE(DiarioCaptura::lee(diario->archivo())->lineas.size(), captura.mDetalle().lineas().size());
        QVERIFY(DiarioCaptura::revisa(erp.dueno(), carpeta.path()).pendientes.empty());
        diario.reset(); // the window closes without a crash: nothing is left to offer
        QVERIFY(QDir(carpeta.path()).entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiarioCaptura)
#include "test_diario_captura.moc"
