// The policy editor on the stand-in ERP: validations in their order with
// their messages, the name and duplicate rules, saving, reopening, the key
// look-up, deleting, rights and edit mode, and a failed save that leaves
// the database as it was.
#include "catalogs/edicion_politica.h"
#include "catalogs/lista_politicas.h"
#include "db/error.h"
#include "db/query.h"
#include "db/transaction.h"
#include "politica_prueba.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

#include <memory>

namespace demo = testsupport::demo;

Q_DECLARE_METATYPE(PoliticaPrueba)
Q_DECLARE_METATYPE(FocoPolitica)
Q_DECLARE_METATYPE(Pestana)

namespace {

const QString kAviso = QStringLiteral("Aviso del sistema");
using Control = FocoPolitica::Control;

// Builds the focus value expected after a failed save on a grid cell: the tab, the zero-based row
// and the column the editor should point at.
FocoPolitica celda(Pestana pestana, int fila, ColumnaNivel columna)
{
    return {Control::Celda, pestana, fila, columna};
}

// Tab, row and column are compared only when the control is a cell, so leftover coordinates on a
// Nombre or FechaInicial focus are ignored. For example, {Nombre} equals {Nombre, Lineas, 3,
// Precio} here.
bool mismoFoco(const FocoPolitica& a, const FocoPolitica& b)
{
    if (a.control != b.control)
        return false;
    return a.control != Control::Celda || (a.pestana == b.pestana && a.fila == b.fila && a.columna == b.columna);
}

} // namespace

// Qt Test suite for the policy editor. One session and one policy list are built in initTestCase
// and shared by every test. init clears the policies before each test and data row, so the row
// counts checked below start from zero.
class TestEdicionPolitica : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // Shared list whose current row is what abre moves to and what Arriba/Abajo walk through.
    // Tests also read its row count after saves and deletes.
    std::unique_ptr<ListaPoliticas> m_lista;
    int m_articulo = 0;      // priced in the regular list, Mayoreo and Distribuidor
    // Main key of the test article, kept so the reopened tier and the key look-up can be compared
    // against it.
    QString m_claveArticulo;

    Sesion& sesion() { return m_demo->sesion(); }

    // The default 15 combines the four single-bit values that derechos_data labels consulta (1),
    // nuevo (2), modificar (4) and eliminar (8), so editors built without an argument have every
    // right.
    std::unique_ptr<EdicionPolitica> editor(quint32 acceso = 15)
    {
        return std::make_unique<EdicionPolitica>(sesion(), *m_lista, acceso);
    }

    // Only the name and tiers are set; every other field keeps the PoliticaPrueba default. The
    // date row in validaciones_data relies on this and changes just vigencia and fin.
    PoliticaPrueba conNiveles(const QString& nombre, const QList<NivelPrueba>& niveles)
    {
        PoliticaPrueba p;
        p.nombre = nombre;
        p.niveles = niveles;
        return p;
    }

    // The editor showing the saved policy, as "Abrir" leaves it.
    std::unique_ptr<EdicionPolitica> abre(int id, quint32 acceso = 15)
    {
        // Reloads the list first so a policy just inserted with creaPolitica can become the
        // current row; without the refresh the look-up works on stale rows.
        m_lista->RefreshGrid();
        // Returns null when the id is not in the list. Every caller QVERIFYs the pointer before
        // using it.
        if (!m_lista->irAPolitica(id))
            return nullptr;
        auto e = editor(acceso);
        // Abre loads the list's current row, which is why irAPolitica must run first.
        e->Abre();
        return e;
    }

    // Reads a policy's stored tiers in detail-id order, one string per row as "tipo target price
    // quantity". tipo is trimmed so the comparison does not depend on stored padding. For example,
    // the Lineas tier {2, listaMayoreo, 10} reads back as "L 2 2 10".
    QStringList nivelesGuardados(int id)
    {
        db::Transaction tr(sesion().fbDatabase);
        db::Query q(sesion().fbDatabase, tr);
        q.prepare(QStringLiteral("select tipo, tipo_precio_id, precio_id, cantidad from zrt_precio_cas_det"
                                 " where zrt_precio_cas_id = :id order by zrt_precio_cas_det_id"));
        q.setParam(QStringLiteral("id"), id);
        q.execute();
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1 %2 %3 %4").arg(q.string(0).trimmed()).arg(q.toInt(1)).arg(q.toInt(2)).arg(q.toDouble(3));
        return r;
    }

    // Reads the name straight from the table in a separate transaction, so it shows what was
    // committed, not what the editor holds.
    QString nombreGuardado(int id)
    {
        db::Transaction tr(sesion().fbDatabase);
        db::Query q(sesion().fbDatabase, tr);
        return q.scalar(QStringLiteral("select nombre from zrt_precio_cas where zrt_precio_cas_id = :id"),
                        {{QStringLiteral("id"), id}})
            .toString();
    }

private Q_SLOTS:
    // Creates the single article used by the Articulos tiers. It is priced in the regular list,
    // Mayoreo and Distribuidor but not in listaCredito, which is what makes the "artículo sin el
    // precio elegido" row fail. Its barcode gives claveDeArticulo a second key.
    void initTestCase()
    {
        m_demo = std::make_unique<SesionDemo>();
        m_lista = std::make_unique<ListaPoliticas>(sesion());
        db::Transaction tr(sesion().fbDatabase);
        testsupport::ErpFixture erp(sesion().fbDatabase, tr);
        testsupport::ErpFixture::Articulo a;
        a.nombre = QStringLiteral("Esmeriladora angular");
        a.clave = QStringLiteral("ESM-115");
        a.linea = demo::lineaHerramientaElectrica;
        m_articulo = erp.articulo(a);
        m_claveArticulo = a.clave;
        erp.claveArticulo(m_articulo, QStringLiteral("7501234567890"));
        erp.precio(m_articulo, demo::listaPrecioLista, Money::fromDouble(1200));
        erp.precio(m_articulo, demo::listaMayoreo, Money::fromDouble(1100));
        erp.precio(m_articulo, demo::listaDistribuidor, Money::fromDouble(1000));
        // Without the commit the article, its prices and its barcode would be discarded when tr
        // goes out of scope.
        tr.commit();
    }

    // Runs before every test function and data row, so each starts with no policies; the
    // cuentaFilas checks assume this.
    void init() { borraPoliticas(sesion()); }

    // Each row holds one faulty policy plus the single message, title and focus expected. Together
    // the rows fix the order of checks: any tiers at all, then the name, then the dates, then the
    // grids, with Grupos before Articulos.
    void validaciones_data()
    {
        QTest::addColumn<PoliticaPrueba>("politica");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<FocoPolitica>("foco");

        // A valid group tier used in rows whose fault lies elsewhere, so only the intended check
        // can fail.
        const NivelPrueba grupo{Pestana::Grupos, demo::grupoHerramientas, demo::listaMayoreo, 5};
        const int art = m_articulo;

        // With no tiers at all the focus goes to the name field, even though the name itself is
        // valid.
        QTest::newRow("sin niveles") << conNiveles(QStringLiteral("VACÍA"), {})
                                     << QStringLiteral("No hay ningun tipo de politica para guardar.") << kAviso
                                     << FocoPolitica{Control::Nombre};
        // A name made only of spaces is treated as blank.
        QTest::newRow("nombre en blanco") << conNiveles(QStringLiteral("   "), {grupo})
                                          << QStringLiteral("Debe especificar un nombre para el precio.") << kAviso
                                          << FocoPolitica{Control::Nombre};
        // The end date is one day before the start. This only fails because vigencia is on;
        // guardaYReabre saves an earlier end date when it is off. The title here is "Validando
        // fecha", not kAviso.
        PoliticaPrueba fechas = conNiveles(QStringLiteral("FECHAS"), {grupo});
        fechas.vigencia = true;
        fechas.fin = fechas.inicio.addDays(-1);
        QTest::newRow("fecha final antes de la inicial")
            << fechas << QStringLiteral("La fecha inicial no puede ser mayor a la final.")
            << QStringLiteral("Validando fecha") << FocoPolitica{Control::FechaInicial};
        // A price id of 0 means no price list was chosen; focus goes to that row's price cell.
        QTest::newRow("grupo sin precio")
            << conNiveles(QStringLiteral("P"), {{Pestana::Grupos, demo::grupoHerramientas, 0, 5}})
            << QStringLiteral("Debe especificar un precio válido.") << kAviso
            << celda(Pestana::Grupos, 0, ColumnaNivel::Precio);
        // A target id of 0 means no line was chosen; focus goes to the Nombre column of row 0.
        QTest::newRow("línea sin nombre") << conNiveles(QStringLiteral("P"), {{Pestana::Lineas, 0, demo::listaMayoreo, 5}})
                                          << QStringLiteral("Debe especificar un nombre válido.") << kAviso
                                          << celda(Pestana::Lineas, 0, ColumnaNivel::Nombre);
        // A quantity never entered (nullopt) is rejected with the same message as the zero
        // quantity in the next row.
        QTest::newRow("línea sin unidades")
            << conNiveles(QStringLiteral("P"), {{Pestana::Lineas, 2, demo::listaMayoreo, std::nullopt}})
            << QStringLiteral("Debe especificar una cantidad válida.") << kAviso
            << celda(Pestana::Lineas, 0, ColumnaNivel::Unidades);
        // Row 0 is valid and row 1 has 0 units, so the focus reports row 1. Rows are checked in
        // order and numbered from zero.
        QTest::newRow("segunda fila con cero unidades")
            << conNiveles(QStringLiteral("P"), {{Pestana::Articulos, art, demo::listaMayoreo, 5},
                                                {Pestana::Articulos, art, demo::listaDistribuidor, 0}})
            << QStringLiteral("Debe especificar una cantidad válida.") << kAviso
            << celda(Pestana::Articulos, 1, ColumnaNivel::Unidades);
        // The invalid Articulos tier is listed first, yet the message and focus belong to the
        // Grupos row. So the Grupos grid is validated before Articulos whatever order the tiers
        // are given in.
        QTest::newRow("los grupos se revisan antes que los artículos")
            << conNiveles(QStringLiteral("P"),
                          {{Pestana::Articulos, art, demo::listaMayoreo, 0}, {Pestana::Grupos, 1, 0, 5}})
            << QStringLiteral("Debe especificar un precio válido.") << kAviso
            << celda(Pestana::Grupos, 0, ColumnaNivel::Precio);
        // initTestCase gave the article no listaCredito price, so row 1 fails while row 0 passes.
        // The message embeds the article id, not its key.
        QTest::newRow("artículo sin el precio elegido")
            << conNiveles(QStringLiteral("P"), {{Pestana::Articulos, art, demo::listaMayoreo, 5},
                                                {Pestana::Articulos, art, demo::listaCredito, 10}})
            << QStringLiteral("El artículo OBJETIVO %1 no cuenta con el precio seleccionado.").arg(art) << kAviso
            << celda(Pestana::Articulos, 1, ColumnaNivel::Precio);
    }

    // A rejected save must show exactly one Ok/information message, report the focus and leave the
    // editor new. It must also write nothing to either the header table or the tier table.
    void validaciones()
    {
        QFETCH(PoliticaPrueba, politica);
        QFETCH(QString, texto);
        QFETCH(QString, titulo);
        QFETCH(FocoPolitica, foco);

        // Collects the messages the editor shows, read back through mostrados. It is created
        // before Guarda so the rejection is captured.
        ScriptedMensaje mensajes;
        auto e = editor();
        llenaPolitica(*e, politica);
        FocoPolitica obtenido;
        QVERIFY(!e->Guarda(&obtenido));

        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].texto, texto);
        QCOMPARE(mensajes.mostrados[0].titulo, titulo);
        QCOMPARE(mensajes.mostrados[0].opciones, unsigned(mb::Ok | mb::IconInformation));
        QVERIFY(mismoFoco(obtenido, foco));
        QVERIFY(e->esNueva());
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas")), 0);
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas_det")), 0);
    }

    // Rows nobody filled in (the editor starts each grid with one) are not tiers.
    void filasEnBlancoNoSeGuardan()
    {
        // Grupos keeps the blank row it starts with, and Lineas gets a second blank row. Only the
        // one filled Lineas tier should reach the table.
        auto e = editor();
        llenaPolitica(*e, conNiveles(QStringLiteral("SOLO LÍNEA"), {{Pestana::Lineas, 2, demo::listaMayoreo, 10}}));
        e->niveles(Pestana::Lineas).agregaEnBlanco();
        // The test policy has no group tiers, yet the grid shows one row: the blank row every grid
        // starts with.
        QCOMPARE(e->niveles(Pestana::Grupos).filas(), 1);
        FocoPolitica foco;
        QVERIFY(e->Guarda(&foco));
        QCOMPARE(nivelesGuardados(e->id()), QStringList{QStringLiteral("L 2 2 10")});
    }

    // The name check ignores letter case: only a different spelling is accepted.
    void nombreRepetido_data()
    {
        QTest::addColumn<QString>("existente");
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("el mismo nombre") << "MAYOREO" << "MAYOREO" << false;
        QTest::newRow("solo cambia la capitalización") << "Mayoreo Norte" << "MAYOREO NORTE" << false;
        QTest::newRow("otro nombre") << "MAYOREO" << "MAYOREO 2" << true;
    }

    // One policy with one tier already exists. An accepted save makes 2 policies and 2 tier rows;
    // a rejected one leaves 1 and 1, shows the message and points focus at the name.
    void nombreRepetido()
    {
        QFETCH(QString, existente);
        QFETCH(QString, nueva);
        QFETCH(bool, aceptada);
        const NivelPrueba linea{Pestana::Lineas, 2, demo::listaMayoreo, 10};
        QVERIFY(creaPolitica(sesion(), conNiveles(existente, {linea})) > 0);

        ScriptedMensaje mensajes;
        auto e = editor();
        llenaPolitica(*e, conNiveles(nueva, {linea}));
        FocoPolitica foco;
        QCOMPARE(e->Guarda(&foco), aceptada);
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas")), aceptada ? 2 : 1);
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas_det")), aceptada ? 2 : 1);
        if (!aceptada) {
            QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Ya existe una política con ese nombre.")});
            QCOMPARE(foco.control, Control::Nombre);
        }
    }

    // A saved policy may take another's name: renaming is not checked.
    void renombrarNoSeRevisa()
    {
        const NivelPrueba linea{Pestana::Lineas, 2, demo::listaMayoreo, 10};
        QVERIFY(creaPolitica(sesion(), conNiveles(QStringLiteral("PRIMERA"), {linea})) > 0);
        const int id = creaPolitica(sesion(), conNiveles(QStringLiteral("SEGUNDA"), {linea}));
        auto e = abre(id);
        QVERIFY(e);
        // Opened policies start out of edit mode (guardaYReabre checks !Editando), so edit mode is
        // switched on before changing the name.
        e->setEditando(true);
        e->Nombre = QStringLiteral("PRIMERA");
        FocoPolitica foco;
        QVERIFY(e->Guarda(&foco));
        QCOMPARE(nombreGuardado(id), QStringLiteral("PRIMERA"));
    }

    // A tier is a duplicate when the same target and price list repeat inside one tab. The same
    // target with another list, or the same id on different tabs, is accepted. repetida is the
    // zero-based row of the later copy, or -1 when saving succeeds.
    void duplicados_data()
    {
        QTest::addColumn<QList<NivelPrueba>>("niveles");
        QTest::addColumn<int>("repetida"); // -1: accepted
        QTest::addColumn<Pestana>("pestana");

        const int g = demo::grupoHerramientas;
        QTest::newRow("mismo grupo y lista") << QList<NivelPrueba>{{Pestana::Grupos, g, demo::listaMayoreo, 5},
                                                                   {Pestana::Grupos, g, demo::listaMayoreo, 10}}
                                             << 1 << Pestana::Grupos;
        QTest::newRow("mismo grupo con otra lista") << QList<NivelPrueba>{{Pestana::Grupos, g, demo::listaMayoreo, 5},
                                                                          {Pestana::Grupos, g, demo::listaDistribuidor, 10}}
                                                    << -1 << Pestana::Grupos;
        QTest::newRow("la repetida es la tercera fila")
            << QList<NivelPrueba>{{Pestana::Lineas, 2, demo::listaMayoreo, 5},
                                  {Pestana::Lineas, 3, demo::listaMayoreo, 5},
                                  {Pestana::Lineas, 2, demo::listaMayoreo, 20}}
            << 2 << Pestana::Lineas;
        QTest::newRow("mismo id en pestañas distintas") << QList<NivelPrueba>{{Pestana::Grupos, 2, demo::listaMayoreo, 5},
                                                                              {Pestana::Lineas, 2, demo::listaMayoreo, 5}}
                                                        << -1 << Pestana::Grupos;
    }

    // On success no message is shown and one tier row is stored per grid row. On rejection the
    // focus lands on the Nombre cell of the repeated row and no policy is written.
    void duplicados()
    {
        QFETCH(QList<NivelPrueba>, niveles);
        QFETCH(int, repetida);
        QFETCH(Pestana, pestana);

        ScriptedMensaje mensajes;
        auto e = editor();
        llenaPolitica(*e, conNiveles(QStringLiteral("REPETIDOS"), niveles));
        FocoPolitica foco;
        const bool guardada = e->Guarda(&foco);
        QCOMPARE(guardada, repetida < 0);
        if (guardada) {
            QVERIFY(mensajes.mostrados.isEmpty());
            QCOMPARE(nivelesGuardados(e->id()).size(), niveles.size());
            return;
        }
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("El precio ya se encuentra asignado al artículo."));
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Precio repetido"));
        QVERIFY(mismoFoco(foco, celda(pestana, repetida, ColumnaNivel::Nombre)));
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas")), 0);
    }

    // Covers both combinations of the period flag and the active flag on save and reopen.
    void guardaYReabre_data()
    {
        QTest::addColumn<bool>("vigencia");
        QTest::addColumn<bool>("activa");
        QTest::newRow("sin vigencia, activa") << false << true;
        QTest::newRow("con vigencia, inactiva") << true << false;
    }

    // Checks the stored columns directly, then reopens the policy and checks what the editor
    // shows.
    void guardaYReabre()
    {
        QFETCH(bool, vigencia);
        QFETCH(bool, activa);
        PoliticaPrueba p = conNiveles(QStringLiteral("HERRAMIENTA"),
                                      {{Pestana::Grupos, demo::grupoHerramientas, demo::listaDistribuidor, 50},
                                       {Pestana::Lineas, demo::lineaHerramientaElectrica, demo::listaMayoreo, 1500},
                                       {Pestana::Articulos, m_articulo, demo::listaMayoreo, 3}});
        p.vigencia = vigencia;
        p.activa = activa;
        p.inicio = QDate(2030, 1, 15);
        // Without a period the end date is earlier than the start, yet the save still passes
        // because the dates are not validated.
        p.fin = vigencia ? QDate(2030, 2, 28) : QDate(2029, 12, 31); // without a period the dates are not checked
        const int id = creaPolitica(sesion(), p);
        QVERIFY(id > 0);

        {
            db::Transaction tr(sesion().fbDatabase);
            db::Query q(sesion().fbDatabase, tr);
            q.prepare(QStringLiteral("select vigencia_ini, vigencia_fin, aplica_desc, vig from zrt_precio_cas"
                                     " where zrt_precio_cas_id = :id"));
            q.setParam(QStringLiteral("id"), id);
            q.execute();
            QVERIFY(q.next());
            // Both period dates are stored as null when vigencia is off.
            QCOMPARE(q.isNull(0), !vigencia);
            QCOMPARE(q.isNull(1), !vigencia);
            if (vigencia) {
                QCOMPARE(q.date(0), p.inicio);
                QCOMPARE(q.date(1), p.fin);
            }
            // aplica_desc stores activa and vig stores vigencia, each as "S" or "N".
            QCOMPARE(q.string(2), activa ? QStringLiteral("S") : QStringLiteral("N"));
            QCOMPARE(q.string(3), vigencia ? QStringLiteral("S") : QStringLiteral("N"));
        }
        // Tiers are stored grid by grid, Grupos then Lineas then Articulos, with the type codes
        // ZG, L and A. The second field is the target id and the third the price list id.
        QCOMPARE(nivelesGuardados(id), (QStringList{QStringLiteral("ZG 1 3 50"), QStringLiteral("L 2 2 1500"),
                                                    QStringLiteral("A %1 2 3").arg(m_articulo)}));

        auto e = abre(id);
        QVERIFY(e);
        QVERIFY(!e->esNueva());
        QVERIFY(!e->Editando());
        QCOMPARE(e->Nombre, QStringLiteral("HERRAMIENTA"));
        QCOMPARE(e->Activa, activa);
        QCOMPARE(e->Vigencia, vigencia);
        // Without a period the reopened editor shows today and tomorrow, since the stored dates
        // are null.
        QCOMPARE(e->VigenciaIni, vigencia ? p.inicio : QDate::currentDate());
        QCOMPARE(e->VigenciaFin, vigencia ? p.fin : QDate::currentDate().addDays(1));
        // Reopened rows show names looked up from the stored ids, in upper case, along with the
        // price list's name.
        const NivelPolitica& g = e->niveles(Pestana::Grupos).fila(0);
        QCOMPARE(g.NOMBRE, QStringLiteral("HERRAMIENTAS"));
        QCOMPARE(g.PRECIO, QStringLiteral("DISTRIBUIDOR"));
        QCOMPARE(g.CANTIDAD, std::optional<int>(50));
        QCOMPARE(e->niveles(Pestana::Lineas).fila(0).NOMBRE, QStringLiteral("HERRAMIENTA ELÉCTRICA"));
        const NivelPolitica& a = e->niveles(Pestana::Articulos).fila(0);
        QCOMPARE(a.NOMBRE, QStringLiteral("ESMERILADORA ANGULAR"));
        QCOMPARE(a.CLAVE, m_claveArticulo);
        QCOMPARE(a.IDCBO, m_articulo);
        QCOMPARE(a.PRECIO, QStringLiteral("MAYOREO"));
        QCOMPARE(a.IDPREC, int(demo::listaMayoreo));
    }

    // Saving a saved policy replaces its tiers by the grids' rows.
    void modificarReemplazaNiveles()
    {
        const int id = creaPolitica(sesion(), conNiveles(QStringLiteral("CAMBIOS"),
                                                          {{Pestana::Lineas, 2, demo::listaMayoreo, 10},
                                                           {Pestana::Lineas, 3, demo::listaMayoreo, 10}}));
        auto e = abre(id);
        QVERIFY(e);
        e->setEditando(true);
        e->niveles(Pestana::Lineas).elimina(0);
        e->niveles(Pestana::Lineas).asignaCantidad(0, 25);
        e->Nombre = QStringLiteral("CAMBIADA");
        FocoPolitica foco;
        QVERIFY(e->Guarda(&foco));
        QCOMPARE(e->id(), id);
        QCOMPARE(nombreGuardado(id), QStringLiteral("CAMBIADA"));
        QCOMPARE(nivelesGuardados(id), QStringList{QStringLiteral("L 3 2 25")});
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas")), 1);
    }

    // After a save, PreparaNueva returns the editor to a new policy: empty name, today's start
    // date and one blank Lineas row. The next save inserts a second policy and leaves the first
    // one's tiers as they were.
    void guardarYNuevoInsertaLaSiguiente()
    {
        auto e = editor();
        llenaPolitica(*e, conNiveles(QStringLiteral("UNA"), {{Pestana::Lineas, 2, demo::listaMayoreo, 10}}));
        FocoPolitica foco;
        QVERIFY(e->Guarda(&foco));
        const int primera = e->id();
        e->PreparaNueva();
        QVERIFY(e->esNueva());
        QVERIFY(e->Nombre.isEmpty());
        QCOMPARE(e->VigenciaIni, QDate::currentDate());
        QCOMPARE(e->niveles(Pestana::Lineas).filas(), 1);
        QVERIFY(e->niveles(Pestana::Lineas).fila(0).enBlanco());
        e->Nombre = QStringLiteral("OTRA");
        // Fills the blank row the way the grid's editing calls would: target, then price list,
        // then quantity.
        e->niveles(Pestana::Lineas).asignaObjetivo(0, 3, QStringLiteral("MEDICIÓN"));
        e->niveles(Pestana::Lineas).asignaPrecio(0, demo::listaMayoreo, QStringLiteral("MAYOREO"));
        e->niveles(Pestana::Lineas).asignaCantidad(0, 4);
        QVERIFY(e->Guarda(&foco));
        QVERIFY(e->id() != primera);
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas")), 2);
        QCOMPARE(nivelesGuardados(primera), QStringList{QStringLiteral("L 2 2 10")});
    }

    // A save that fails in the database (here a tier row held by another
    // workstation) leaves the policy as it was; the list is reloaded anyway.
    void guardadoFallidoNoDejaNada()
    {
        // Creates the policy with a line tier and a group tier. Reading them back gives the group
        // tier first, matching the grid order in guardaYReabre.
        const int id = creaPolitica(sesion(), conNiveles(QStringLiteral("ORIGINAL"),
                                                          {{Pestana::Lineas, 2, demo::listaMayoreo, 10},
                                                           {Pestana::Grupos, 1, demo::listaMayoreo, 20}}));
        auto e = abre(id);
        QVERIFY(e);
        // Only this policy is in the list before the other session's insert.
        QCOMPARE(m_lista->mPrecios().filas(), 1);

        // A second session commits a policy row of its own, then runs a no-op update on this
        // policy's tier rows. That update keeps those rows held by its still-open transaction
        // while the editor saves.
        std::unique_ptr<Sesion> otra = m_demo->otraSesion();
        db::Transaction suya(otra->fbDatabase);
        db::Query q(otra->fbDatabase, suya);
        q.exec(QStringLiteral("insert into zrt_precio_cas (zrt_precio_cas_id, nombre, aplica_desc, vig)"
                              " values (-1, 'DE OTRA ESTACIÓN', 'N', 'N')"));
        // This committed row is why the list has two rows at the end, once it has been reloaded.
        suya.commit();
        q.exec(QStringLiteral("update zrt_precio_cas_det set cantidad = cantidad where zrt_precio_cas_id = :id"),
               {{QStringLiteral("id"), id}});

        e->setEditando(true);
        e->Nombre = QStringLiteral("NO DEBE QUEDAR");
        e->niveles(Pestana::Lineas).asignaCantidad(0, 99);
        FocoPolitica foco;
        // The failed save must let db::Error reach the caller rather than return false. Rolling
        // back the other transaction afterwards releases the held rows.
        QVERIFY_THROWS_EXCEPTION(db::Error, e->Guarda(&foco));
        suya.rollback();

        // The name and both tiers are unchanged, so neither the new name nor the quantity 99 was
        // kept.
        QCOMPARE(nombreGuardado(id), QStringLiteral("ORIGINAL"));
        QCOMPARE(nivelesGuardados(id), (QStringList{QStringLiteral("ZG 1 2 20"), QStringLiteral("L 2 2 10")}));
        // Two rows means the list was reloaded despite the failure: this policy plus the one the
        // other session committed.
        QCOMPARE(m_lista->mPrecios().filas(), 2);
    }

    // respuesta is the scripted answer to the delete confirmation.
    void eliminar_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<bool>("eliminada");
        QTest::newRow("sí") << int(mb::IdYes) << true;
        QTest::newRow("no") << int(mb::IdNo) << false;
    }

    // Elimina asks once, with Yes/No, a question icon and No as the default button. Only Yes
    // removes the policy, its tier and its list row.
    void eliminar()
    {
        QFETCH(int, respuesta);
        QFETCH(bool, eliminada);
        const int id = creaPolitica(sesion(), conNiveles(QStringLiteral("BORRABLE"),
                                                          {{Pestana::Lineas, 2, demo::listaMayoreo, 10}}));
        auto e = abre(id);
        QVERIFY(e);
        ScriptedMensaje mensajes;
        // Queues the answer the confirmation will receive.
        mensajes.responde({respuesta});
        QCOMPARE(e->Elimina(), eliminada);
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("¿Desea eliminar el precio?"));
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Eliminar"));
        QCOMPARE(mensajes.mostrados[0].opciones, unsigned(mb::YesNo | mb::IconQuestion | mb::DefButton2));
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas")), eliminada ? 0 : 1);
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas_det")), eliminada ? 0 : 1);
        QCOMPARE(m_lista->mPrecios().filas(), eliminada ? 0 : 1);
    }

    // The other session holds the policy's header row, so the delete confirmed with Yes fails.
    // Elimina returns false and shows a second, error-style message. The tier row is still there
    // afterwards, so the tier deletion was not kept either.
    void eliminarFallidoAvisa()
    {
        const int id = creaPolitica(sesion(), conNiveles(QStringLiteral("OCUPADA"),
                                                          {{Pestana::Lineas, 2, demo::listaMayoreo, 10}}));
        auto e = abre(id);
        QVERIFY(e);
        std::unique_ptr<Sesion> otra = m_demo->otraSesion();
        db::Transaction suya(otra->fbDatabase);
        db::Query q(otra->fbDatabase, suya);
        q.exec(QStringLiteral("update zrt_precio_cas set nombre = nombre where zrt_precio_cas_id = :id"),
               {{QStringLiteral("id"), id}});

        ScriptedMensaje mensajes;
        mensajes.responde({mb::IdYes});
        QVERIFY(!e->Elimina());
        suya.rollback();
        QCOMPARE(mensajes.mostrados.size(), 2);
        QVERIFY(mensajes.mostrados[1].texto.startsWith(QStringLiteral("Error: \n")));
        QCOMPARE(mensajes.mostrados[1].titulo, QStringLiteral("Error"));
        QCOMPARE(mensajes.mostrados[1].opciones, unsigned(mb::Ok | mb::IconError));
        QCOMPARE(cuentaFilas(sesion(), QStringLiteral("zrt_precio_cas_det")), 1);
    }

    // Both the main key and the barcode must resolve to the same article.
    void claveDeArticulo_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("encontrada");
        QTest::newRow("clave principal") << m_claveArticulo << true;
        QTest::newRow("código de barras") << QStringLiteral("7501234567890") << true;
        QTest::newRow("clave que no existe") << QStringLiteral("NO-EXISTE") << false;
    }

    void claveDeArticulo()
    {
        QFETCH(QString, clave);
        QFETCH(bool, encontrada);
        auto e = editor();
        // Nuevo leaves the Articulos grid with a row 0 to assign to. That row is preloaded with id
        // 7 and key "ANTES" so the test can see a successful look-up overwrite it and a failed one
        // leave it alone.
        e->Nuevo();
        NivelesPolitica& articulos = e->niveles(Pestana::Articulos);
        articulos.asignaArticulo(0, 7, QStringLiteral("ANTES"), QStringLiteral("ARTÍCULO ANTERIOR"));
        ScriptedMensaje mensajes;
        QCOMPARE(e->AsignaClave(0, clave), encontrada);
        const NivelPolitica& n = articulos.fila(0);
        if (encontrada) {
            QVERIFY(mensajes.mostrados.isEmpty());
            QCOMPARE(n.IDCBO, m_articulo);
            QCOMPARE(n.NOMBRE, QStringLiteral("ESMERILADORA ANGULAR"));
            // The row keeps the key as typed, so a barcode look-up stores the barcode, not the
            // main key.
            QCOMPARE(n.CLAVE, clave);
            return;
        }
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados[0].texto, QStringLiteral("El artículo no existe."));
        QCOMPARE(mensajes.mostrados[0].titulo, QStringLiteral("Artículo repetido"));
        QCOMPARE(n.IDCBO, 7);
        QCOMPARE(n.CLAVE, QStringLiteral("ANTES"));
    }

    // acceso is one right or all of them. nueva means Nuevo is called after opening. Per the
    // table, save is allowed for an opened policy with only the new right, save-and-close only on
    // a new policy, and delete only on an opened one with the delete right.
    void derechos_data()
    {
        QTest::addColumn<quint32>("acceso");
        QTest::addColumn<bool>("nueva");
        QTest::addColumn<bool>("editar");
        QTest::addColumn<bool>("guardar");
        QTest::addColumn<bool>("guardarYCerrar");
        QTest::addColumn<bool>("eliminar");
        QTest::newRow("consulta, abierta") << 1u << false << false << false << false << false;
        QTest::newRow("nuevo, nueva") << 2u << true << false << true << true << false;
        QTest::newRow("nuevo, abierta fuera de edición") << 2u << false << false << true << false << false;
        QTest::newRow("modificar, abierta") << 4u << false << true << true << false << false;
        QTest::newRow("eliminar, abierta") << 8u << false << false << false << false << true;
        QTest::newRow("eliminar, nueva: no hay qué eliminar") << 8u << true << false << false << false << false;
        QTest::newRow("todo, nueva") << 15u << true << true << true << true << false;
    }

    // Nuevo switches edit mode on, and moving between policies is allowed only while an opened
    // policy is shown.
    void derechos()
    {
        QFETCH(quint32, acceso);
        QFETCH(bool, nueva);
        QFETCH(bool, editar);
        QFETCH(bool, guardar);
        QFETCH(bool, guardarYCerrar);
        QFETCH(bool, eliminar);
        const int id = creaPolitica(sesion(), conNiveles(QStringLiteral("DERECHOS"),
                                                          {{Pestana::Lineas, 2, demo::listaMayoreo, 10}}));
        auto e = abre(id, acceso);
        QVERIFY(e);
        if (nueva)
            e->Nuevo();
        QCOMPARE(e->Editando(), nueva);
        QCOMPARE(e->PuedeEditar(), editar);
        QCOMPARE(e->PuedeGuardar(), guardar);
        QCOMPARE(e->PuedeGuardarYCerrar(), guardarYCerrar);
        QCOMPARE(e->PuedeEliminar(), eliminar);
        QCOMPARE(e->PuedeNavegar(), !nueva);
    }

    // Arriba and Abajo load the previous or next list row into the editor. They return false at
    // either end without moving, and return false in edit mode while keeping the current policy.
    void arribaYAbajo()
    {
        const NivelPrueba linea{Pestana::Lineas, 2, demo::listaMayoreo, 10};
        const int primera = creaPolitica(sesion(), conNiveles(QStringLiteral("PRIMERA"), {linea}));
        const int segunda = creaPolitica(sesion(), conNiveles(QStringLiteral("SEGUNDA"), {linea}));
        const int tercera = creaPolitica(sesion(), conNiveles(QStringLiteral("TERCERA"), {linea}));
        auto e = abre(segunda);
        QVERIFY(e);
        QVERIFY(e->Arriba());
        QCOMPARE(e->id(), primera);
        QCOMPARE(e->Nombre, QStringLiteral("PRIMERA"));
        QVERIFY(!e->Arriba());
        QVERIFY(e->Abajo());
        QVERIFY(e->Abajo());
        QCOMPARE(e->id(), tercera);
        // The list's current row follows the editor's navigation.
        QCOMPARE(m_lista->actual().id, tercera);
        QVERIFY(!e->Abajo());
        e->setEditando(true);
        QVERIFY(!e->Arriba());
        QCOMPARE(e->id(), tercera);
    }

    void cleanupTestCase()
    {
        // The list is destroyed before the demo session it was constructed with.
        m_lista.reset();
        m_demo.reset();
    }
};

// Runs the suite without a GUI application. The .moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestEdicionPolitica)
#include "test_edicion_politica.moc"
