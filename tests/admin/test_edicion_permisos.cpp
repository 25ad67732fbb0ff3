// The permissions model on the stand-in ERP: the menu tree and the modules of
// an entry, the users offered, the masks read and written for modules 1 to 31
// only, a save that writes only the changed modules and a save that fails
// half-way and leaves every row as it was.
#include "admin/edicion_permisos.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/sesion.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

using Filas = QMap<int, qint64>; // module -> mask

// A module 21 "Vales" under "Catálogos" with three options, one out-of-range
// module 40 with options under the same entry, and rows of CAJERO1 for modules
// the window does not handle (0 and 40) beside ordinary ones.
void preparaFixture(Sesion& s)
{
    auto q = s.creaQuery(false);
    const QStringList sentencias = {
        QStringLiteral("insert into zrt_menubotones (clave, tag, titulo, sistema) values (5, 21, '&Vales', 'ORD')"),
        QStringLiteral("insert into zrt_menubotones (clave, tag, titulo, sistema) values (5, 40, 'Otro sistema', 'ORD')"),
        QStringLiteral("insert into zrt_menubotones (clave, tag, titulo, sistema) values (5, 22, 'Sin opciones', 'ORD')"),
        QStringLiteral("insert into zrt_menubotondef (tag, titulo, lugar) values (21, 'Consulta', 1)"),
        QStringLiteral("insert into zrt_menubotondef (tag, titulo, lugar) values (21, 'Nuevo', 2)"),
        QStringLiteral("insert into zrt_menubotondef (tag, titulo, lugar) values (21, 'Modificar', 3)"),
        QStringLiteral("insert into zrt_menubotondef (tag, titulo, lugar) values (40, 'Consulta', 1)"),
        QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (0, 'CAJERO1', 7)"),
        QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (40, 'CAJERO1', 9)"),
        QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (21, 'CAJERO1', 5)"),
        QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (30, 'CAJERO1', 1)"),
        QStringLiteral("insert into zrt_permisos (modulo, usuario, acceso) values (31, 'CAJERO1', 3)"),
    };
    for (const QString& sql : sentencias)
        q->exec(sql);
}

Filas filas(Sesion& s, const QString& usuario)
{
    auto q = s.creaQuery(true);
    q->exec(QStringLiteral("select modulo, acceso from zrt_permisos where usuario = :u"), {{QStringLiteral("u"), usuario}});
    Filas f;
    while (q->next())
        f.insert(q->toInt(0), q->toInt64(1));
    return f;
}

QList<int> tags(const QList<EdicionPermisos::ModuloMenu>& modulos)
{
    QList<int> t;
    for (const auto& m : modulos)
        t << m.Tag;
    return t;
}

} // namespace

class TestEdicionPermisos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theTreeAndTheModulesOfAnEntry()
    {
        SesionDemo demo;
        preparaFixture(demo.sesion());
        EdicionPermisos e(demo.sesion());
        e.CargaMenus();
        QStringList arriba;
        for (const auto& m : e.Hijos(0))
            arriba << m.Nombre;
        QCOMPARE(arriba, (QStringList{QStringLiteral("Catálogos"), QStringLiteral("Ordenes"), QStringLiteral("Sistema")}));

        // Ordered by the listed text, so module 10 comes before module 2.
        QCOMPARE(tags(e.Modulos(2)), (QList<int>{10, 2}));
        // Out of range (40) and without options (22): no group.
        const auto catalogos = e.Modulos(5);
        QCOMPARE(tags(catalogos), (QList<int>{20, 21}));
        QCOMPARE(catalogos[1].Titulo, QStringLiteral("Vales"));
        QCOMPARE(catalogos[1].Opciones.size(), 3);
        QCOMPARE(catalogos[1].Opciones[2].Titulo, QStringLiteral("Modificar"));
        QCOMPARE(catalogos[1].Opciones[2].Lugar, 3);
    }

    void onlyUsersOfTypeUAreOffered()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        {
            db::Transaction tr(s.fbConfig, db::TransactionKind::Default);
            db::UpdateScope alcance(tr);
            db::Query q(s.fbConfig, tr);
            q.exec(QStringLiteral("insert into usuarios (usuario_id, nombre, tipo) values (90, 'AUDITORES', 'A')"));
            alcance.commit();
        }
        EdicionPermisos e(s);
        e.CargaUsuarios();
        QStringList nombres;
        for (int i = 0; i < e.mUsuarios().filas(); ++i)
            nombres << e.mUsuarios().texto(i, 0);
        QCOMPARE(nombres, (QStringList{QStringLiteral("CAJERO1"), QStringLiteral("CONTADOR1"), QStringLiteral("VENDEDOR1")}));
    }

    void masksShowTheirBitsAndOnlyModulesOneTo31()
    {
        SesionDemo demo;
        preparaFixture(demo.sesion());
        EdicionPermisos e(demo.sesion());
        e.EligeUsuario(QStringLiteral("CAJERO1"));
        // 5 on "Consulta", "Nuevo", "Modificar": the first and the third.
        QCOMPARE((QList<bool>{e.Marcado(21, 1), e.Marcado(21, 2), e.Marcado(21, 3)}), (QList<bool>{true, false, true}));
        QCOMPARE(e.Valor(31), 3u);
        QCOMPARE(e.Valor(0), 0u);
        QCOMPARE(e.Valor(40), 0u);
        // Another user's masks replace them all.
        e.EligeUsuario(QStringLiteral("VENDEDOR1"));
        QCOMPARE(e.Valor(21), 0u);
        QCOMPARE(e.Valor(31), 0u);
    }

    void aSaveWritesOnlyTheChangedModules()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        preparaFixture(s);
        EdicionPermisos e(s);
        e.EligeUsuario(QStringLiteral("CAJERO1"));
        e.Modificar();
        e.Marca(30, 2, true);
        e.Marca(21, 1, false);
        e.Marca(40, 2, true); // not a module of the window: ignored
        QCOMPARE(e.ListModified(), (std::set<int>{21, 30}));
        QCOMPARE(e.ValorTemp(30), 1u);

        // Meanwhile another administrator gives module 31 more rights: a
        // save that wrote module 31 too would take them back.
        auto otra = demo.otraSesion();
        otra->creaQuery(false)->exec(
            QStringLiteral("update zrt_permisos set acceso = 1023 where modulo = 31 and usuario = 'CAJERO1'"));

        ScriptedMensaje mensajes;
        QVERIFY(e.Guarda());
        QVERIFY(mensajes.mostrados.isEmpty());
        QVERIFY(!e.Editando());
        QCOMPARE(filas(s, QStringLiteral("CAJERO1")), (Filas{{0, 7}, {21, 4}, {30, 3}, {31, 1023}, {40, 9}}));
    }

    void aUserWithoutRowsGetsThemOnFirstSave()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        EdicionPermisos e(s);
        e.EligeUsuario(QStringLiteral("CONTADOR1"));
        QCOMPARE(filas(s, QStringLiteral("CONTADOR1")), Filas{});
        e.Modificar();
        e.Marca(10, 1, true);
        e.Marca(30, 1, true);
        e.Marca(30, 3, true);
        e.Marca(30, 1, false);
        QVERIFY(e.Guarda());
        QCOMPARE(filas(s, QStringLiteral("CONTADOR1")), (Filas{{10, 1}, {30, 4}}));
    }

    void aSaveThatFailsHalfWayLeavesEveryRow()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        preparaFixture(s);
        EdicionPermisos e(s);
        e.EligeUsuario(QStringLiteral("CAJERO1"));
        e.Modificar();
        e.Marca(21, 2, true);
        e.Marca(30, 2, true);
        e.Marca(31, 3, true);

        // Another workstation holds the row of module 31 (saved after 21 and 30).
        auto otra = demo.otraSesion();
        db::Transaction tr(otra->fbDatabase, db::TransactionKind::ReadCommitted);
        db::Query q(otra->fbDatabase, tr);
        q.exec(QStringLiteral("select acceso from zrt_permisos where modulo = 31 and usuario = 'CAJERO1' with lock"));
        QVERIFY(q.next());

        ScriptedMensaje mensajes;
        QVERIFY(!e.Guarda());
        tr.rollback();
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Aviso del sistema"));
        QVERIFY2(mensajes.mostrados[0].texto.startsWith(QStringLiteral("No fue posible guardar los permisos: ")),
                 qPrintable(mensajes.mostrados[0].texto));
        QCOMPARE(filas(s, QStringLiteral("CAJERO1")), (Filas{{0, 7}, {21, 5}, {30, 1}, {31, 3}, {40, 9}}));
        // The window keeps what was being saved; a second try goes through.
        QCOMPARE(e.Valor(30), 3u);
        QVERIFY(e.Guarda());
        QCOMPARE(filas(s, QStringLiteral("CAJERO1")), (Filas{{0, 7}, {21, 7}, {30, 3}, {31, 7}, {40, 9}}));
    }
};

QTEST_GUILESS_MAIN(TestEdicionPermisos)
#include "test_edicion_permisos.moc"
