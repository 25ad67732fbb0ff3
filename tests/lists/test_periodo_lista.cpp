// The viewing period kept per user in the ERP's configuration database, and
// the company's capture period read from the company database.
#include "capture/captura_prueba.h"

#include "db/query.h"
#include "db/transaction.h"
#include "lists/periodo_lista.h"
#include "shell/sesion.h"

#include <QtTest>

namespace {

// The rows of the user's path, root first: nombre|tipo|valor.
QStringList camino(Sesion& s)
{
    db::Transaction tr(s.fbConfig, db::TransactionKind::ReadCommitted);
    tr.start();
    db::Query q(s.fbConfig, tr);
    QStringList filas;
    int padre = 0;
    for (const char* nombre : {"SYSDBA", "Inventarios", "VisorENTRADAS", "Período"}) {
        q.exec(QStringLiteral("select elemento_id, tipo, valor from registry where padre_id = :p and nombre = :n"),
               {{QStringLiteral("p"), padre}, {QStringLiteral("n"), QString::fromUtf8(nombre)}});
        if (!q.next())
            break;
        padre = q.toInt(0);
        filas << QString::fromUtf8(nombre) + QLatin1Char('|') + q.string(1) + QLatin1Char('|') + q.string(2);
        q.close();
    }
    tr.commit();
    return filas;
}

PeriodoLista::Eleccion eleccion(int tipo, int meses = 1, int dias = 1, QDate inicial = {}, QDate final = {})
{
    PeriodoLista::Eleccion e;
    e.tipo = tipo;
    e.meses = meses;
    e.dias = dias;
    e.inicial = inicial;
    e.final = final;
    return e;
}

} // namespace

class TestPeriodoLista : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nothing stored: all months, and the box says so.
    void sinNadaGuardado()
    {
        CapturaPrueba p;
        PeriodoLista periodo(p.sesion());
        periodo.carga();
        QCOMPARE(periodo.periodo().cPeriodo, int(PeriodoVista::Todos));
        QCOMPARE(periodo.titulo(), QStringLiteral("Todos los meses"));
        QVERIFY(!periodo.limites());
    }

    // A user without path rows gets them; a second choice updates the same row.
    void caminoCreadoYActualizado()
    {
        CapturaPrueba p;
        QCOMPARE(camino(p.sesion()), QStringList{});
        PeriodoLista periodo(p.sesion());
        periodo.carga();
        QVERIFY(periodo.elige(eleccion(PeriodoVista::Meses, 3, 9)));
        QCOMPARE(camino(p.sesion()), (QStringList{"SYSDBA|L|", "Inventarios|L|", "VisorENTRADAS|L|", "Período|V|1;3;9;0;0"}));
        QVERIFY(periodo.elige(eleccion(PeriodoVista::Rango, 3, 9, QDate(2025, 3, 5), QDate(2025, 3, 20))));
        QCOMPARE(camino(p.sesion()).constLast(), QStringLiteral("Período|V|2;3;9;45721;45736"));
        QVERIFY(p.mensajes.mostrados.isEmpty());

        PeriodoLista otraVez(p.sesion());
        otraVez.carga();
        QCOMPARE(otraVez.periodo().cPeriodo, int(PeriodoVista::Rango));
        QCOMPARE(otraVez.titulo(), QStringLiteral("05/Mar/2025 al 20/Mar/2025"));
        QCOMPARE(otraVez.limites()->first, QDate(2025, 3, 5));
    }

    // The demo company's capture period is the current year.
    void periodoDeCaptura()
    {
        CapturaPrueba p;
        PeriodoLista periodo(p.sesion());
        periodo.carga();
        QVERIFY(periodo.elige(eleccion(PeriodoVista::Captura)));
        const int anio = QDate::currentDate().year();
        QCOMPARE(periodo.titulo(), QString::number(anio));
        QCOMPARE(periodo.limites()->second, QDate(anio, 12, 31));

        // Without one, all months, and that is what is stored.
        p.ejecuta(QStringLiteral("delete from registry where nombre in ('FechaInicial', 'FechaFinal')"));
        p.confirma();
        PeriodoLista sinCaptura(p.sesion());
        sinCaptura.carga();
        QVERIFY(sinCaptura.elige(eleccion(PeriodoVista::Captura)));
        QCOMPARE(sinCaptura.titulo(), QStringLiteral(" "));
        QCOMPARE(sinCaptura.periodo().cPeriodo, int(PeriodoVista::Todos));
        QVERIFY(camino(p.sesion()).constLast().startsWith(QStringLiteral("Período|V|0;")));
    }

    // Another workstation holds the row: the message, and the new period
    // stays in force in the window while the stored one is unchanged.
    void fallaAlGuardar()
    {
        CapturaPrueba p;
        PeriodoLista periodo(p.sesion());
        QVERIFY(periodo.elige(eleccion(PeriodoVista::Meses, 2)));
        auto otra = p.otraSesion();
        db::Transaction bloqueo(otra->fbConfig, db::TransactionKind::ReadCommitted);
        bloqueo.start();
        db::Query q(otra->fbConfig, bloqueo);
        q.exec(QStringLiteral("update registry set valor = valor where nombre = 'Período'"));
        QCOMPARE(q.rowsAffected(), 1);

        QVERIFY(!periodo.elige(eleccion(PeriodoVista::Hoy)));
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QCOMPARE(p.mensajes.mostrados.at(0).titulo, QStringLiteral("Aviso del sistema"));
        QVERIFY(p.mensajes.mostrados.at(0).texto.startsWith(QLatin1String("No fue posible guardar el periodo de la vista: ")));
        QCOMPARE(periodo.periodo().cPeriodo, int(PeriodoVista::Hoy));
        QVERIFY(periodo.titulo().startsWith(QLatin1String("Hoy: ")));
        bloqueo.rollback();
        QCOMPARE(camino(p.sesion()).constLast(), QStringLiteral("Período|V|1;2;1;0;0"));
    }
};

QTEST_GUILESS_MAIN(TestPeriodoLista)
#include "test_periodo_lista.moc"
