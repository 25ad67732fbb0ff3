// The menu design model on a copy of the installed menu: every change read
// back from the three menu tables and seen by the permissions model; the
// keys of new entries, the failures with their messages and what the mask
// allows.
#include "admin/diseno_seguridad.h"
#include "admin/edicion_permisos.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/sesion.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

namespace {

using Menus = QMap<int, QPair<QString, int>>; // clave -> (titulo, depende)

// Keyed by clave, so one QCOMPARE against kInstalado checks the whole table, including rows that
// should not be there.
Menus menus(Sesion& s)
{
    auto q = s.creaQuery(true);
    q->exec(QStringLiteral("select clave, titulo, depende from zrt_menusistema"));
    Menus m;
    while (q->next())
        m.insert(q->toInt(0), {q->string(1), q->toInt(2)});
    return m;
}

// "tag:titulo:sistema" of the modules under an entry, by tag.
QStringList botones(Sesion& s, int clave)
{
    auto q = s.creaQuery(true);
    q->exec(QStringLiteral("select tag, titulo, sistema from zrt_menubotones where clave = :c order by tag"),
            {{QStringLiteral("c"), clave}});
    QStringList b;
    while (q->next())
        b << QStringLiteral("%1:%2:%3").arg(q->toInt(0)).arg(q->string(1), q->isNull(2) ? QStringLiteral("-") : q->string(2));
    return b;
}

// "lugar:titulo" of a module's options.
QStringList opciones(Sesion& s, int tag)
{
    // Ordered by lugar, so gaps left by deleted positions stay visible, as in "1:Consulta",
    // "3:Cambiar".
    auto q = s.creaQuery(true);
    q->exec(QStringLiteral("select lugar, titulo from zrt_menubotondef where tag = :t order by lugar"),
            {{QStringLiteral("t"), tag}});
    QStringList o;
    while (q->next())
        o << QStringLiteral("%1:%2").arg(q->toInt(0)).arg(q->string(1));
    return o;
}

// The options of a module as the permissions model shows them under an entry.
QStringList opcionesEnPermisos(Sesion& s, int clave, int tag)
{
    // A new EdicionPermisos is built on every call over the same session, so it reads the tables
    // as they are now.
    EdicionPermisos permisos(s);
    for (const auto& m : permisos.Modulos(clave)) {
        if (m.Tag != tag)
            continue;
        QStringList o;
        for (const auto& op : m.Opciones)
            o << QStringLiteral("%1:%2").arg(op.Lugar).arg(op.Titulo);
        return o;
    }
    // Empty when the module is not listed under that entry.
    return {};
}

QStringList raicesEnPermisos(Sesion& s)
{
    EdicionPermisos permisos(s);
    // CargaMenus must run before Hijos(0), which lists the root entries.
    permisos.CargaMenus();
    QStringList r;
    for (const auto& e : permisos.Hijos(0))
        r << e.Nombre;
    return r;
}

// The rows expected before any change: three roots with depende 0 at keys 1, 2 and 5, which leaves
// 3 and 4 free.
const Menus kInstalado = {{1, {QStringLiteral("Ordenes"), 0}},
                          {2, {QStringLiteral("Sistema"), 0}},
                          {5, {QStringLiteral("Catálogos"), 0}}};

} // namespace

class TestDisenoSeguridad : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theInstalledModelAndTheCatalogueOfModules()
    {
        SesionDemo demo;
        DisenoSeguridad d(demo.sesion());
        d.CargaMenus();
        QCOMPARE(d.Entradas(), 3);
        QStringList raices;
        for (const auto& e : d.Hijos(0))
            raices << e.Titulo;
        // Sorted before comparing, so only which titles are present is checked, not their order.
        raices.sort();
        QCOMPARE(raices, (QStringList{QStringLiteral("Catálogos"), QStringLiteral("Ordenes"), QStringLiteral("Sistema")}));

        d.LlenaTags();
        TablaMemoria& tags = d.mTags();
        // The catalogue has 31 rows. Row 2 has an empty title, and the last row's tag is "31".
        QCOMPARE(tags.filas(), 31);
        QCOMPARE(tags.texto(0, 0), QStringLiteral("1"));
        QCOMPARE(tags.texto(0, 1), QStringLiteral("Definición de la seguridad"));
        QCOMPARE(tags.texto(2, 1), QString());
        QCOMPARE(tags.texto(29, 1), QStringLiteral("Captura de pedidos"));
        QCOMPARE(tags.texto(30, 0), QStringLiteral("31"));
    }

    // On a fresh installation the sequence of keys starts below the seeded
    // entries 1, 2 and 5: the keys proposed and taken are the free ones.
    void addingEntriesTakesFreeKeysOnlyWhenSaved()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        ScriptedMensaje mensajes;
        DisenoSeguridad d(s);
        // 0xFF sets every bit of the mask, so no permission check blocks adding.
        d.Acceso = 0xFF;
        d.CargaMenus();

        // Agrega only proposes key 3 under entry 1; nothing is taken until Guarda, which is why
        // proposing again after Cancela gives 3 again.
        QCOMPARE(d.Agrega(1), 3);
        QVERIFY(d.Adding());
        QVERIFY(!d.PuedeAgregar());
        d.Cancela();
        QVERIFY(d.Navegando());
        QCOMPARE(d.Agrega(1), 3); // cancelling consumed nothing

        // A blank title is refused and the addition goes on.
        QString titulo = QStringLiteral("   ");
        // A title made only of spaces counts as blank. The refusal keeps the model in Adding, so
        // the title can be typed again.
        QCOMPARE(d.Guarda(titulo, 1), DisenoSeguridad::Resultado::SinTitulo);
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Debe escribir un título para el menú")});
        QVERIFY(d.Adding());
        QCOMPARE(menus(s), kInstalado);

        titulo = QStringLiteral("  Caja d'Ana ");
        int clave = 0;
        // Guarda trims the title in place through the reference and reports the key it used
        // through the pointer.
        QCOMPARE(d.Guarda(titulo, 1, &clave), DisenoSeguridad::Resultado::Guardado);
        QCOMPARE(titulo, QStringLiteral("Caja d'Ana"));
        QCOMPARE(clave, 3);
        QVERIFY(d.Navegando());

        // Another workstation takes the key proposed before this one saves.
        QCOMPARE(d.Agrega(0), 4);
        QCOMPARE(demo.otraSesion()->GetNextID(QStringLiteral("menusistema"), 1), 4);
        titulo = QStringLiteral("Reportes");
        QCOMPARE(d.Guarda(titulo, 3, &clave), DisenoSeguridad::Resultado::Guardado);
        QCOMPARE(clave, 6); // 5 is "Catálogos"

        Menus esperado = kInstalado;
        esperado.insert(3, {QStringLiteral("Caja d'Ana"), 1});
        esperado.insert(6, {QStringLiteral("Reportes"), 0});
        QCOMPARE(menus(s), esperado);
        QCOMPARE(d.Hijos(1).size(), 1);
        QCOMPARE(d.Hijos(1).at(0).Titulo, QStringLiteral("Caja d'Ana"));
        // The blank-title warning is the only message of the whole sequence.
        QCOMPARE(mensajes.mostrados.size(), 1);
    }

    void renamingAnEntry()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        ScriptedMensaje mensajes;
        DisenoSeguridad d(s);
        d.CargaMenus();
        // Modifica switches to editing, so the next Guarda renames entry 5 instead of adding one.
        d.Modifica();
        QVERIFY(d.Editing());
        QString titulo = QStringLiteral(" Catálogos generales ");
        QCOMPARE(d.Guarda(titulo, 5), DisenoSeguridad::Resultado::Guardado);
        QCOMPARE(menus(s).value(5), qMakePair(QStringLiteral("Catálogos generales"), 0));
        // The permissions model sees the new, trimmed title among the roots.
        QCOMPARE(raicesEnPermisos(s), (QStringList{QStringLiteral("Catálogos generales"), QStringLiteral("Ordenes"),
                                                   QStringLiteral("Sistema")}));

        // An entry another workstation deleted meanwhile: nothing changes.
        d.Modifica();
        titulo = QStringLiteral("Nada");
        // Key 99 matches no row, so the update changes nothing. Guarda reports Fallido with a
        // message that wraps the table name, then goes back to navigating.
        QCOMPARE(d.Guarda(titulo, 99), DisenoSeguridad::Resultado::Fallido);
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("No fue posible guardar el menú: No fue posible actualizar la tabla: MENUSISTEMA")});
        QCOMPARE(mensajes.mostrados.at(0).titulo, QStringLiteral("Aviso del sistema"));
        QVERIFY(d.Navegando());
        QCOMPARE(menus(s).size(), 3);
    }

    // Deleting an entry takes every entry under it; the modules placed under
    // it stay. Answering No, or a row held elsewhere, deletes nothing.
    void deletingAnEntryWithItsSubtree()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        // Builds a two-level subtree under Ordenes: 40 under 1, and 41 under 40.
        s.creaQuery(false)->exec(QStringLiteral("insert into zrt_menusistema (clave, titulo, depende) values (40, 'Mostrador', 1)"));
        s.creaQuery(false)->exec(QStringLiteral("insert into zrt_menusistema (clave, titulo, depende) values (41, 'Caja', 40)"));
        // The modules under entry 1, captured before deleting, to show later that they survive.
        const QStringList botonesOrdenes = botones(s, 1);
        ScriptedMensaje mensajes;
        DisenoSeguridad d(s);
        d.CargaMenus();

        mensajes.responde({mb::IdNo});
        QVERIFY(d.Borra(1, QStringLiteral("Ordenes")).isEmpty());
        QCOMPARE(mensajes.mostrados.at(0).texto, QStringLiteral("¿Desea borrar \"Ordenes\"?"));
        QCOMPARE(mensajes.mostrados.at(0).titulo, QStringLiteral("Borrar"));
        // The confirmation offers Yes and No, with No as the default button.
        QCOMPARE(mensajes.mostrados.at(0).opciones, unsigned(mb::YesNo | mb::IconQuestion | mb::DefButton2));
        QCOMPARE(menus(s).size(), 5);

        {
            auto otra = demo.otraSesion();
            // Another session locks row 41 inside an open transaction, so deleting entry 1 fails
            // with a second message starting "No fue posible borrar el registro: ".
            db::Transaction tr(otra->fbDatabase, db::TransactionKind::ReadCommitted);
            db::Query q(otra->fbDatabase, tr);
            q.exec(QStringLiteral("select titulo from zrt_menusistema where clave = 41 with lock"));
            QVERIFY(q.next());
            mensajes.mostrados.clear();
            mensajes.responde({mb::IdYes});
            QVERIFY(d.Borra(1, QStringLiteral("Ordenes")).isEmpty());
            QCOMPARE(mensajes.mostrados.size(), 2);
            QVERIFY2(mensajes.mostrados.at(1).texto.startsWith(QStringLiteral("No fue posible borrar el registro: ")),
                     qPrintable(mensajes.mostrados.at(1).texto));
            // Rolling back releases the lock before the next attempt.
            tr.rollback();
        }
        // The failed deletion removed nothing, not even entries 1 and 40, which were not locked.
        QCOMPARE(menus(s).size(), 5);

        mensajes.responde({mb::IdYes});
        QList<int> borradas = d.Borra(1, QStringLiteral("Ordenes"));
        // Sorted because only the set of deleted keys is checked.
        std::sort(borradas.begin(), borradas.end());
        QCOMPARE(borradas, (QList<int>{1, 40, 41}));
        Menus esperado = kInstalado;
        esperado.remove(1);
        QCOMPARE(menus(s), esperado);
        QCOMPARE(d.Entradas(), 2);
        // The zrt_menubotones rows under key 1 are unchanged after their entry is gone.
        QCOMPARE(botones(s, 1), botonesOrdenes);
        QCOMPARE(raicesEnPermisos(s), (QStringList{QStringLiteral("Catálogos"), QStringLiteral("Sistema")}));
    }

    // A module placed by this window has no system mark, so the permissions
    // window does not list it; removing it leaves its options.
    void placingAndRemovingModules()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        ScriptedMensaje mensajes;
        DisenoSeguridad d(s);
        // Only the place and remove bits are set, and both buttons are allowed.
        d.Acceso = DisenoSeguridad::kAgregaModulo | DisenoSeguridad::kQuitaModulo;
        d.RefrescaModulos(2);
        // Entry 2 starts with two modules, both marked ORD.
        QCOMPARE(d.btnQuery().filas(), 2);
        QVERIFY(d.PuedeAgregarModulo());
        QVERIFY(d.PuedeQuitarModulo());

        QVERIFY(d.AgregaModulo(2, 20, QStringLiteral("Precios en cascada")));
        // A module may be placed with an empty title; it shows as "3::-".
        QVERIFY(d.AgregaModulo(2, 3, QString()));
        QCOMPARE(botones(s, 2), (QStringList{QStringLiteral("2:Permisos del sistema:ORD"), QStringLiteral("3::-"),
                                             QStringLiteral("10:Configuración del sistema:ORD"),
                                             QStringLiteral("20:Precios en cascada:-")}));
        EdicionPermisos permisos(s);
        // The permissions model still lists only the two ORD modules, not the two placed here with
        // a NULL sistema.
        QCOMPARE(permisos.Modulos(2).size(), 2);

        // Placed twice under the same entry: the key refuses it.
        QVERIFY(!d.AgregaModulo(2, 20, QStringLiteral("Precios en cascada")));
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY2(mensajes.mostrados.at(0).texto.startsWith(QStringLiteral("No fue posible guardar el módulo: ")),
                 qPrintable(mensajes.mostrados.at(0).texto));

        // The grid comes back on the same row number.
        d.RefrescaModulos(2);
        // Moves to row 2 between two refreshes; the second refresh must land on row 2 again.
        d.btnQuery().irAFila(2);
        d.RefrescaModulos(2);
        QCOMPARE(d.btnQuery().filaActual(), 2);

        mensajes.mostrados.clear();
        // The first confirmation is answered No, which removes nothing; the second is answered
        // Yes.
        mensajes.responde({mb::IdNo, mb::IdYes});
        QVERIFY(!d.QuitaModulo(2, 20));
        QCOMPARE(botones(s, 2).size(), 4);
        QVERIFY(d.QuitaModulo(2, 20));
        QCOMPARE(mensajes.textos(), (QStringList{QStringLiteral("¿Desea borrar el módulo de la lista?"),
                                                 QStringLiteral("¿Desea borrar el módulo de la lista?")}));
        QCOMPARE(botones(s, 2).size(), 3);
        // Module 20 keeps its ORD placement under entry 5, and its four options remain.
        QCOMPARE(botones(s, 5), QStringList{QStringLiteral("20:Precios en cascada:ORD")});
        QCOMPARE(opciones(s, 20).size(), 4);
    }

    // Positions are never reused below the highest one; the permissions
    // model gives each option the bit of its position.
    void addingDeletingAndRenamingOptions()
    {
        SesionDemo demo;
        Sesion& s = demo.sesion();
        ScriptedMensaje mensajes;
        DisenoSeguridad d(s);

        // The title is trimmed, and the first option of tag 21 takes position 1.
        QVERIFY(d.AgregaOpcion(21, QStringLiteral("  Consulta ")));
        QCOMPARE(opciones(s, 21), QStringList{QStringLiteral("1:Consulta")});

        // Tag 20 holds four options. After position 2 is deleted, "Exportar" goes to 5, above the
        // highest (4), not into the freed 2. Position 3 is then renamed and trimmed.
        QVERIFY(d.BorraOpcion(20, 2));
        QVERIFY(d.AgregaOpcion(20, QStringLiteral("Exportar")));
        QVERIFY(d.RenombraOpcion(20, 3, QStringLiteral(" Cambiar ")));
        const QStringList esperadas = {QStringLiteral("1:Consulta"), QStringLiteral("3:Cambiar"),
                                       QStringLiteral("4:Eliminar"), QStringLiteral("5:Exportar")};
        QCOMPARE(opciones(s, 20), esperadas);
        // The permissions model under entry 5 lists the same positions and titles.
        QCOMPARE(opcionesEnPermisos(s, 5, 20), esperadas);
        QVERIFY(mensajes.mostrados.isEmpty());

        // Position 2 no longer exists, so the update matches no row. The message names
        // zrt_menubotondef, and the options are unchanged.
        QVERIFY(!d.RenombraOpcion(20, 2, QStringLiteral("Nuevo")));
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("No fue posible guardar: No fue posible actualizar la tabla: zrt_menubotondef")});
        QCOMPARE(opciones(s, 20), esperadas);

        // The options of the current module follow the module grid.
        d.RefrescaModulos(5);
        QCOMPARE(d.TagActual(), QVariant(20));
        QCOMPARE(d.qTags().filas(), 4);
        d.qTags().irAFila(3);
        QCOMPARE(d.LugarActual(), QVariant(5));

        mensajes.mostrados.clear();
        // NombreOpcionValido is static and shows its own warning. Only the blank name produces
        // one, since "x" passes.
        QVERIFY(!DisenoSeguridad::NombreOpcionValido(QStringLiteral("  ")));
        QVERIFY(DisenoSeguridad::NombreOpcionValido(QStringLiteral("x")));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Debe escribir el nombre de la opción")});
    }

    void whatTheMaskAllows_data()
    {
        QTest::addColumn<quint32>("acceso");
        QTest::addColumn<bool>("hayEntradas");
        // From these rows: 2 alone allows N, 16 alone allows A, 8 allows nothing without 4 beside
        // it (12 gives MB), and 33 allows nothing. Without entries, M and B are off even with
        // 0xFF.
        QTest::addColumn<QString>("permitidos"); // N new, M rename, B delete, A place, Q remove

        QTest::newRow("nothing") << 0u << true << QString();
        QTest::newRow("everything") << 0xFFu << true << QStringLiteral("NMBAQ");
        QTest::newRow("no entry to rename") << 0xFFu << false << QStringLiteral("NAQ");
        QTest::newRow("delete needs rename") << 8u << true << QString();
        QTest::newRow("rename and delete") << 12u << true << QStringLiteral("MB");
        QTest::newRow("bits 0 and 5 unused") << 33u << true << QString();
        QTest::newRow("place only") << 16u << true << QStringLiteral("A");
        QTest::newRow("new only") << 2u << false << QStringLiteral("N");
    }

    void whatTheMaskAllows()
    {
        QFETCH(quint32, acceso);
        QFETCH(bool, hayEntradas);
        QFETCH(QString, permitidos);
        SesionDemo demo;
        DisenoSeguridad d(demo.sesion());
        d.Acceso = acceso;
        // Refreshing entry 1 gives the module buttons a current entry to act on.
        d.RefrescaModulos(1);
        const auto botonesPermitidos = [&] {
            QString p;
            if (d.PuedeAgregar())
                p += QLatin1Char('N');
            if (d.PuedeModificar(hayEntradas))
                p += QLatin1Char('M');
            if (d.PuedeBorrar(hayEntradas))
                p += QLatin1Char('B');
            if (d.PuedeAgregarModulo())
                p += QLatin1Char('A');
            if (d.PuedeQuitarModulo())
                p += QLatin1Char('Q');
            return p;
        };
        QCOMPARE(botonesPermitidos(), permitidos);
        // Renaming or adding: nothing but saving and cancelling.
        d.Modifica();
        QCOMPARE(botonesPermitidos(), QString());
        QVERIFY(!d.ModulosAbiertos());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestDisenoSeguridad)
#include "test_diseno_seguridad.moc"
