// The everyday connection slips, caused for real on this machine, get a
// Spanish line before the error code and the server's text.
#include "db/attachment.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/explicacion_error_conexion.h"
#include "shell/sesion.h"
#include "support/scripted_mensaje.h"
#include "support/test_databases.h"

#include <QProcess>
#include <QtTest>

#include <memory>

class TestExplicacionErrorConexion : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_carpeta;
    db::ConnectionParams m_base;

    // The error of connecting with these parameters (and running sql, when given).
    static db::Error errorAlConectar(const db::ConnectionParams& p, const QString& sql = QString())
    {
        // Every step from opening the attachment to running the statement sits in one try block,
        // so whichever step throws first supplies the db::Error that is returned; a refused
        // connection never reaches the query.
        try {
            db::Attachment a(p);
            a.connect();
            db::Transaction t(a, db::TransactionKind::ReadCommitted);
            db::Query q(a, t);
            q.exec(sql);
        } catch (const db::Error& e) {
            return e;
        }
        // Reached only if every step succeeded; it aborts the whole run, since each caller builds
        // parameters that are meant to fail.
        qFatal("the connection did not fail");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The folder lives for the whole test case, and the database created below is reused by
        // every row; cleanupTestCase removes it by resetting the pointer.
        m_carpeta = std::make_unique<testsupport::DatabaseFolder>(false);
        m_base = m_carpeta->params(QStringLiteral("EMPRESA.fdb"));
        // The table exists so that the default query "select * from usuarios" succeeds on a good
        // connection. Only the "sql" row, with its misspelled statement, then fails past the
        // connect step.
        db::Attachment::createDatabase(m_base);
        db::Attachment a(m_base);
        a.connect();
        db::Transaction t(a, db::TransactionKind::Default);
        a.executeImmediate(t, QStringLiteral("create table usuarios (nombre varchar(31))"));
        t.commit();
    }

    void cleanupTestCase() { m_carpeta.reset(); }

    void explicacion_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("esperada");
        // The %1 is filled with the database path that was actually tried, when the comparison at
        // the end of explicacion is made.
        QTest::newRow("company file that does not exist") << "archivo" << "No existe el archivo de la base de datos %1.";
        QTest::newRow("server that does not answer")
            << "servidor"
            << "El servidor 127.0.0.1 no responde: revise que el equipo esté encendido y en la red, y que Firebird esté "
               "iniciado en él.";
        QTest::newRow("database held by another program")
            << "bloqueo"
            << "La base de datos está abierta por otro programa en este equipo: cierre Microsip y las otras sesiones "
               "de Quilvas, o trabaje a través del servidor.";
        QTest::newRow("user name the ERP does not know")
            << "usuario" << "El usuario no está dado de alta en Microsip o no tiene acceso a esta base de datos.";
        // An empty expectation means no explanation line for a plain syntax error. With no %1 to
        // fill, the expected text stays empty.
        QTest::newRow("other errors: code and text only") << "sql" << "";
    }

    void explicacion()
    {
        QFETCH(QString, caso);
        QFETCH(QString, esperada);
        db::ConnectionParams p = m_base;
        // Declared outside the branches so it can still be stopped after the connection attempt.
        // In every row but "bloqueo" it never starts, and its state stays NotRunning.
        QProcess otroPrograma;
        if (caso == QLatin1String("archivo")) {
            p.database = m_carpeta->path() + QStringLiteral("/NOEXISTE.fdb");
        } else if (caso == QLatin1String("servidor")) {
            p.database = QStringLiteral("127.0.0.1/1:") + m_base.database; // nothing listens on port 1
        } else if (caso == QLatin1String("bloqueo")) {
            // Firebird's own console, on this machine, holding the file open with the embedded engine.
            otroPrograma.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), m_base.database});
            // Waiting for the answer to the select proves that isql has really attached to the
            // file before our connection tries it. The wait is limited to 20 s.
            QVERIFY(otroPrograma.waitForStarted());
            otroPrograma.write("select 1 from rdb$database;\n");
            QVERIFY(otroPrograma.waitForReadyRead(20000));
        } else if (caso == QLatin1String("usuario")) {
            p.user = QStringLiteral("NADIE");
        }
        const db::Error error = errorAlConectar(p, caso == QLatin1String("sql") ? QStringLiteral("selec x")
                                                                                : QStringLiteral("select * from usuarios"));
        // Only the "bloqueo" row started it. Sending quit and closing its input lets it detach and
        // exit, so the file is free again for the rows that follow.
        if (otroPrograma.state() != QProcess::NotRunning) {
            otroPrograma.write("quit;\n");
            otroPrograma.closeWriteChannel();
            QVERIFY(otroPrograma.waitForFinished(20000));
        }
        // The explanation is given the same path as the failed connection, so the "archivo" row
        // can name the missing file.
        QCOMPARE(ExplicacionErrorConexion(error, p.database), esperada.arg(p.database));
    }

    void conectarPoneLaExplicacionAntesDelError()
    {
        ScriptedMensaje mensajes;
        Sesion sesion;
        db::ConnectionParams p = m_base;
        // System/Config.fdb is never created in this folder, so Conectar meets the missing-file
        // error.
        p.database = m_carpeta->path() + QStringLiteral("/System/Config.fdb");
        sesion.fbConfig.setParams(p);
        QVERIFY(!sesion.Conectar(sesion.fbConfig));
        // Conectar must report through exactly one message box, recorded by ScriptedMensaje
        // instead of being shown.
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados.first().titulo, QStringLiteral("Error de datos"));
        // The text is expected as three lines: explanation, "Error <code>", then the server's
        // text. value() yields an empty string for a missing line, so a shorter message fails the
        // comparison instead of crashing.
        const QStringList lineas = mensajes.mostrados.first().texto.split(QLatin1Char('\n'));
        QCOMPARE(lineas.value(0), QStringLiteral("No existe el archivo de la base de datos %1.").arg(p.database));
        QCOMPARE(lineas.value(1), QStringLiteral("Error 335544344"));
        QVERIFY2(lineas.value(2).startsWith(QStringLiteral("I/O error during \"open\" operation")), qPrintable(lineas.value(2)));
    }
};

QTEST_GUILESS_MAIN(TestExplicacionErrorConexion)
#include "test_explicacion_error_conexion.moc"
