// The model of the counter: two workstations on the Firebird server drive
// the capture through random sequences of what cashiers do, on a fresh copy
// of the ready demo ERP per seed, and every step is checked against the
// invariants of the documents. A violation fails with the seed, the steps
// and the shortest list of steps found that still shows it.
#include "corrida.h"

#include "support/test_databases.h"

#include <QtTest>

#include <map>
#include <memory>

namespace {

constexpr int kPasos = 90;
constexpr int kIntentosReduccion = 30;

} // namespace

class TestModelo : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::DatabaseFolder> m_carpeta;
    std::map<QString, int> m_acciones; // how often each action was done, over all seeds

    // The ready demo ERP built for this run, copied into a folder the server reads.
    CarpetaErp copia()
    {
        m_carpeta.reset();
        m_carpeta = std::make_unique<testsupport::DatabaseFolder>(true);
        copiaErp(qEnvironmentVariable("QUILVAS_MODELO_ERP"), m_carpeta->path());
        return CarpetaErp{QStringLiteral("localhost"), m_carpeta->path(), testsupport::serverPassword()};
    }

private Q_SLOTS:
    void semillas_data()
    {
        QTest::addColumn<quint32>("semilla");
        for (const quint32 semilla : {11u, 2026u, 31337u, 424242u})
            QTest::newRow(qPrintable(QString::number(semilla))) << semilla;
    }
    void semillas()
    {
        QFETCH(quint32, semilla);
        const ResultadoCorrida r = corrida::aleatoria(copia(), semilla, kPasos);
        for (const Paso& p : r.pasos)
            ++m_acciones[nombreAccion(p.accion)];
        if (r.violacion)
            QFAIL(qPrintable(corrida::informe(semilla, r, [this] { return copia(); }, kIntentosReduccion)));
        QCOMPARE(int(r.pasos.size()), kPasos);
        qInfo("semilla %u: %d pasos en %.1f s", semilla, kPasos, r.segundos);
    }

    void cleanupTestCase()
    {
        m_carpeta.reset();
        QStringList hechas;
        for (const auto& [accion, veces] : m_acciones)
            hechas << QStringLiteral("%1 %2").arg(accion).arg(veces);
        qInfo("acciones: %s", qPrintable(hechas.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TestModelo)
#include "test_modelo.moc"
