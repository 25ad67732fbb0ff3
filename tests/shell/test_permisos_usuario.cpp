// A user's module masks saved by the permissions routine are what the login
// loads; a save either writes every module it was given or none.
#include "db/error.h"
#include "db/query.h"
#include "shell/derechos.h"
#include "shell/permisos_usuario.h"
#include "support/sesion_demo.h"

#include <QtTest>

class TestPermisosUsuario : public QObject {
    Q_OBJECT

    static std::array<quint32, kModulos> cargados(Sesion& s, const QString& usuario)
    {
        s.Usuario = usuario;
        CargaPermisos(s);
        return s.AccesoModulos;
    }

    static int filas(Sesion& s, const QString& usuario)
    {
        return s.creaQuery(true)
            ->scalar(QStringLiteral("select count(*) from zrt_permisos where usuario = :u"), {{QStringLiteral("u"), usuario}})
            .toInt();
    }

private Q_SLOTS:
    void loginLoadsWhatWasSaved()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        GuardaPermisos(s, QStringLiteral("VENDEDOR1"), {{30, 1}});
        // Saved by a lower-case name; modules the window does not handle are not written.
        GuardaPermisos(s, QStringLiteral("cajero1"), {{0, 3}, {10, 1}, {30, 5}, {31, 0x80000001u}, {32, 7}});
        QCOMPARE(filas(s, QStringLiteral("CAJERO1")), 3);
        // Saving again updates the rows it names and leaves the others.
        GuardaPermisos(s, QStringLiteral("CAJERO1"), {{30, 1023}, {20, 15}});
        QCOMPARE(filas(s, QStringLiteral("CAJERO1")), 4);

        std::array<quint32, kModulos> esperados{};
        esperados[0] = 1;
        esperados[10] = 1;
        esperados[20] = 15;
        esperados[30] = 1023;
        esperados[31] = 0x80000001u; // the top bit survives the signed column
        QCOMPARE(cargados(s, QStringLiteral("CAJERO1")), esperados);

        std::array<quint32, kModulos> delVendedor{};
        delVendedor[0] = 1;
        delVendedor[30] = 1;
        QCOMPARE(cargados(s, QStringLiteral("VENDEDOR1")), delVendedor);
    }

    void aRowHeldElsewhereLeavesTheWholeSaveUndone()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        GuardaPermisos(s, QStringLiteral("CAJERO1"), {{30, 1}, {31, 1}});

        // Another administrator is changing module 31 of the same user.
        auto otra = demo.otraSesion();
        db::Transaction tr(otra->fbDatabase, db::TransactionKind::ReadCommitted);
        db::Query q(otra->fbDatabase, tr);
        q.exec(QStringLiteral("update zrt_permisos set acceso = 2 where modulo = 31 and usuario = 'CAJERO1'"));

        long codigo = 0;
        try {
            GuardaPermisos(s, QStringLiteral("CAJERO1"), {{10, 1}, {30, 7}, {31, 7}});
        } catch (const db::Error& e) {
            codigo = e.code();
        }
        tr.rollback();
        QCOMPARE(codigo, db::codes::updateConflict);

        std::array<quint32, kModulos> esperados{};
        esperados[0] = 1;
        esperados[30] = 1;
        esperados[31] = 1;
        QCOMPARE(cargados(s, QStringLiteral("CAJERO1")), esperados);
        QCOMPARE(filas(s, QStringLiteral("CAJERO1")), 2);
    }
};

QTEST_GUILESS_MAIN(TestPermisosUsuario)
#include "test_permisos_usuario.moc"
