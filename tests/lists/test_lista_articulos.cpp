// The article list on the stand-in ERP: the price lists shown from their
// settings (with tax when "neto"), inactive articles hidden by "Articulos
// baja", the word search of each choice, and the loading panel's counter.
#include "capture/captura_prueba.h"

#include "comun/busqueda_palabras.h"
#include "lists/lista_articulos.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QtTest>

using testsupport::ErpFixture;
namespace demo = testsupport::demo;

// QTest data columns and QFETCH need the type known to Qt's meta-type system, so Eleccion is
// declared here to serve as a column of busquedaPorEleccion_data.
Q_DECLARE_METATYPE(ListaArticulos::Eleccion)

namespace {

// Settings folder under which each price list keeps its "incluir" and "neto" flags, one subfolder
// per list named "Precio_" plus its id.
const QString kCarpeta = QStringLiteral("OrdenesPV");

// Shows only the given lists (id -> neto); the demo shows four with tax.
void muestraListas(CapturaPrueba& p, const QMap<int, bool>& listas)
{
    Registro& r = p.sesion().registro();
    // Every id from listaPrecioLista to listaMinimo is written, so a list missing from the map is
    // switched off instead of keeping the demo's setting; an empty map turns them all off.
    for (int id = demo::listaPrecioLista; id <= demo::listaMinimo; ++id) {
        const QString carpeta = QStringLiteral("Precio_") + QString::number(id);
        r.GuardaSN(kCarpeta, carpeta, QString(), QStringLiteral("incluir"), listas.contains(id));
        // QMap::value gives false for an id not in the map, so absent lists are also stored as not
        // neto.
        r.GuardaSN(kCarpeta, carpeta, QString(), QStringLiteral("neto"), listas.value(id));
    }
}

// The record of an article in mArt; -1 when it is not listed.
int registro(const ListaArticulos& l, int articulo)
{
    // Walks every loaded record through numeroRegistros and valorRegistro, so it finds an article
    // even while a search hides it; listado below looks only at the rows the current search
    // leaves.
    const TablaMemoria& t = l.mArt();
    for (int r = 0; r < t.numeroRegistros(); ++r) {
        if (t.valorRegistro(r, ListaArticulos::ID).toInt() == articulo)
            return r;
    }
    return -1;
}

// True when the article is among the rows the current search leaves showing, as counted by filas.
bool listado(ListaArticulos& l, int articulo)
{
    const TablaMemoria& t = l.mArt();
    for (int f = 0; f < t.filas(); ++f) {
        if (t.valor(f, ListaArticulos::ID).toInt() == articulo)
            return true;
    }
    return false;
}

} // namespace

class TestListaArticulos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // With every list switched off, no price is loaded, the query names no price and the table
    // stops at the columns before kPrimerPrecio.
    void sinListasNoHayPreciosNiJoins()
    {
        CapturaPrueba p;
        const int articulo = p.articulo(Money::fromDouble(100), Money::fromDouble(120), kClave);
        p.confirma();
        muestraListas(p, {});
        ListaArticulos l(p.sesion(), demo::almacenGeneral);
        // CargaPrecios runs before Carga in every test here; with no list included it leaves
        // mprecios empty.
        l.CargaPrecios();
        QVERIFY(l.mprecios().isEmpty());
        const QString sql = ListaArticulos::Consulta(false);
        QVERIFY2(!sql.contains(QStringLiteral("precio")), qPrintable(sql));
        l.Carga();
        // A column count equal to kPrimerPrecio means no price column was appended after the fixed
        // ones.
        QCOMPARE(l.mArt().numeroCampos(), int(ListaArticulos::kPrimerPrecio));
        const int r = registro(l, articulo);
        QVERIFY(r >= 0);
        QCOMPARE(l.mArt().textoRegistro(r, ListaArticulos::Clave), kClave);
        // Consulta(true) differs by a closing where clause that keeps only articles with status A,
        // the filter whose effect articulosBajaOcultaInactivosDesdeLaSiguienteCarga checks.
        QCOMPARE(ListaArticulos::Consulta(true).split(QLatin1Char('\n')).constLast(), QStringLiteral("where a.estatus in ('A')"));
    }

    void precioConImpuestoCuandoNeto_data()
    {
        QTest::addColumn<int>("impuesto");
        QTest::addColumn<double>("conNeto");   // cash list, shown with tax
        QTest::addColumn<double>("sinNeto");   // credit list, shown as stored
        // The cash list is neto, so its stored 100 is shown with tax: 100 plus 16 percent gives
        // 116; the credit list keeps its stored 120 in every row.
        QTest::newRow("IVA 16") << demo::impuestoIva16 << 116.0 << 120.0;
        // A zero-rate tax and no tax at all (id 0) both leave the neto list at its stored 100.
        QTest::newRow("IVA 0") << demo::impuestoIva0 << 100.0 << 120.0;
        QTest::newRow("sin impuesto") << 0 << 100.0 << 120.0;
    }
    void precioConImpuestoCuandoNeto()
    {
        QFETCH(int, impuesto);
        QFETCH(double, conNeto);
        QFETCH(double, sinNeto);
        CapturaPrueba p;
        const int articulo = p.articulo(Money::fromDouble(100), Money::fromDouble(120), kClave, impuesto);
        // A second article with default data, used below to check how a missing price is shown.
        const int sinPrecio = p.erp().articulo();
        p.confirma();
        // Cash list included and neto, credit list included but not neto; every other list in the
        // range is switched off.
        muestraListas(p, {{demo::listaPrecioLista, true}, {demo::listaCredito, false}});
        ListaArticulos l(p.sesion(), demo::almacenGeneral);
        l.CargaPrecios();
        QCOMPARE(l.mprecios().size(), 2);
        l.Carga();
        const TablaMemoria& t = l.mArt();
        // Price columns are named "pr_" plus the list id; the cash one sits at kPrimerPrecio and
        // the credit one right after it.
        const int contado = t.indiceCampo(QStringLiteral("pr_%1").arg(demo::listaPrecioLista));
        const int credito = t.indiceCampo(QStringLiteral("pr_%1").arg(demo::listaCredito));
        QCOMPARE(contado, int(ListaArticulos::kPrimerPrecio));
        QCOMPARE(credito, contado + 1);
        const int r = registro(l, articulo);
        QCOMPARE(d(t.valorRegistro(r, contado).value<Money>()), conNeto);
        QCOMPARE(d(t.valorRegistro(r, credito).value<Money>()), sinNeto);
        // An article without prices shows empty cells, not zeros.
        QVERIFY(t.valorRegistro(registro(l, sinPrecio), contado).isNull());
    }

    void articulosBajaOcultaInactivosDesdeLaSiguienteCarga()
    {
        CapturaPrueba p;
        ErpFixture::Articulo baja;
        // Status B is outside the where a.estatus in ('A') clause seen in the first test, so this
        // article is the one hidden once the setting is S.
        baja.estatus = QStringLiteral("B");
        const int inactivo = p.erp().articulo(baja);
        const int activo = p.erp().articulo();
        p.confirma();
        p.ajuste(QStringLiteral("Articulos baja"), QStringLiteral("N"));
        ListaArticulos l(p.sesion(), demo::almacenGeneral);
        l.CargaPrecios();
        // LeeNoBaja reads the setting; with "N" the inactive article is still loaded.
        l.LeeNoBaja();
        l.Carga();
        QVERIFY(registro(l, inactivo) >= 0);

        p.ajuste(QStringLiteral("Articulos baja"), QStringLiteral("S"));
        // Re-reading the setting alone does not drop records already loaded; only the next Carga
        // does.
        l.LeeNoBaja();
        QVERIFY(registro(l, inactivo) >= 0); // until the next load
        l.Carga();
        QCOMPARE(registro(l, inactivo), -1);
        QVERIFY(registro(l, activo) >= 0);
    }

    // Each row searches one text under one choice; campo is the column campoCoincidencia must
    // report, or -1 when the article must not be listed.
    void busquedaPorEleccion_data()
    {
        QTest::addColumn<ListaArticulos::Eleccion>("eleccion");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("campo"); // where the article matched; -1: not listed
        using E = ListaArticulos::Eleccion;
        // Both words land in the alternate key "7501-ALT", so the match is reported in ClaveA.
        QTest::newRow("todo: clave alterna") << E::Todo << QStringLiteral("7501 ALT") << int(ListaArticulos::ClaveA);
        // The Nombre choice ignores the alternate key, so the same digits find nothing.
        QTest::newRow("nombre: clave alterna") << E::Nombre << QStringLiteral("7501") << -1;
        // Lower-case, unaccented words still match "Martillo de níquel ZQ": busca gets the text
        // upper-cased and the name's accent does not block the match.
        QTest::newRow("todo: nombre sin acentos") << E::Todo << QStringLiteral("martillo niquel") << int(ListaArticulos::Articulo);
        // "ZQ" is in both the key "ZQ-9" and the name; Clave is the one reported.
        QTest::newRow("todo: clave antes que nombre") << E::Todo << QStringLiteral("ZQ") << int(ListaArticulos::Clave);
        QTest::newRow("todo: línea") << E::Todo << QStringLiteral("CEMENTO") << int(ListaArticulos::Linea);
        // NIQUEL is only in the name and 9 only in the key; every word must match within one
        // field, so nothing is listed.
        QTest::newRow("todo: palabras en campos distintos") << E::Todo << QStringLiteral("NIQUEL 9") << -1;
        QTest::newRow("clave") << E::Clave << QStringLiteral("ZQ-9") << int(ListaArticulos::Clave);
        QTest::newRow("clave: nombre no") << E::Clave << QStringLiteral("MARTILLO") << -1;
        QTest::newRow("línea") << E::Linea << QStringLiteral("cemento") << int(ListaArticulos::Linea);
        // The name holds níquel once, and a repeated search word is not met by that single
        // occurrence.
        QTest::newRow("palabra repetida") << E::Nombre << QStringLiteral("NIQUEL NIQUEL") << -1;
    }
    void busquedaPorEleccion()
    {
        QFETCH(ListaArticulos::Eleccion, eleccion);
        QFETCH(QString, texto);
        QFETCH(int, campo);
        CapturaPrueba p;
        ErpFixture::Articulo a;
        a.nombre = QStringLiteral("Martillo de níquel ZQ");
        a.clave = QStringLiteral("ZQ-9");
        // The article's line is demo::lineaCemento, which the Linea rows find with "CEMENTO" and
        // "cemento".
        a.linea = demo::lineaCemento;
        const int articulo = p.erp().articulo(a);
        p.erp().claveArticulo(articulo, QStringLiteral("7501-ALT"));
        p.confirma();
        ListaArticulos l(p.sesion(), demo::almacenGeneral);
        l.CargaPrecios();
        l.Carga();
        // Checks first that the alternate key reached ClaveA, so the search rows below start from
        // a known load.
        QCOMPARE(l.mArt().textoRegistro(registro(l, articulo), ListaArticulos::ClaveA), QStringLiteral("7501-ALT"));
        l.setEleccion(eleccion);
        l.busca(texto.toUpper());
        QCOMPARE(listado(l, articulo), campo >= 0);
        if (campo >= 0)
            QCOMPARE(l.campoCoincidencia(registro(l, articulo)), campo);
        // An empty search brings every record back, so the rows shown again equal the records
        // loaded.
        l.busca(QString());
        QVERIFY(listado(l, articulo));
        QCOMPARE(l.mArt().filas(), l.mArt().numeroRegistros());
    }

    // The keys and the location of each article: its main key, or another
    // one when it has none; the first key that is not a main one; the
    // location in the list's warehouse only.
    void clavesYLocalizacion()
    {
        CapturaPrueba p;
        ErpFixture::Articulo a;
        a.clave = QStringLiteral("TK-1");
        const int conPrincipal = p.erp().articulo(a);
        // TK-1-PRIMERA is added before TK-1-SEGUNDA and is the one expected in ClaveA.
        p.erp().claveArticulo(conPrincipal, QStringLiteral("TK-1-PRIMERA"), 4);
        p.erp().claveArticulo(conPrincipal, QStringLiteral("TK-1-SEGUNDA"), 2);
        a.clave = QStringLiteral("TK-2");
        const int sinPrincipal = p.erp().articulo(a);
        p.erp().claveArticulo(sinPrincipal, QStringLiteral("TK-2-BARRAS"));
        // Deleting the row with rol_clave_art_id 1 leaves TK-2 with only TK-2-BARRAS, which the
        // expectation shows filling both Clave and ClaveA.
        p.ejecuta(QStringLiteral("delete from claves_articulos where articulo_id = :a and rol_clave_art_id = 1"),
                  {{QStringLiteral("a"), sinPrincipal}});
        const auto localiza = [&](int almacen, const QString& lugar) {
            // Firebird's update or insert ... matching writes one row per article and warehouse,
            // inserting it when missing and updating it otherwise.
            p.ejecuta(QStringLiteral("update or insert into niveles_articulos (articulo_id, almacen_id, localizacion)"
                                     " values (:a, :alm, :loc) matching (articulo_id, almacen_id)"),
                      {{QStringLiteral("a"), conPrincipal}, {QStringLiteral("alm"), almacen}, {QStringLiteral("loc"), lugar}});
        };
        localiza(demo::almacenGeneral, QStringLiteral("PASILLO 3"));
        // This warehouse's location must not show, because the list was built for almacenGeneral.
        localiza(demo::almacenBodega, QStringLiteral("BODEGA 9"));
        p.confirma();
        ListaArticulos l(p.sesion(), demo::almacenGeneral);
        l.CargaPrecios();
        l.Carga();
        const auto campos = [&](int articulo) {
            const int r = registro(l, articulo);
            return QStringList{l.mArt().textoRegistro(r, ListaArticulos::Clave), l.mArt().textoRegistro(r, ListaArticulos::ClaveA),
                               l.mArt().textoRegistro(r, ListaArticulos::Localizacion)};
        };
        QCOMPARE(campos(conPrincipal), (QStringList{"TK-1", "TK-1-PRIMERA", "PASILLO 3"}));
        // sinPrincipal has no niveles_articulos row, so its location is empty.
        QCOMPARE(campos(sinPrincipal), (QStringList{"TK-2-BARRAS", "TK-2-BARRAS", ""}));
    }

    // Typing on narrows from the rows already found; any other change looks at every row.
    void tecleoIgualQueBusquedaNueva()
    {
        CapturaPrueba p;
        ErpFixture::Articulo a;
        a.nombre = QStringLiteral("Martillo de níquel ZQ");
        a.clave = QStringLiteral("ZQ-9");
        p.erp().articulo(a);
        p.confirma();
        ListaArticulos l(p.sesion(), demo::almacenGeneral);
        l.CargaPrecios();
        l.Carga();
        const TablaMemoria& t = l.mArt();
        // Independent recount over every record: an article counts when any one of the four
        // searchable fields passes the word filter on its own, the same rule busquedaPorEleccion
        // shows.
        const auto esperados = [&](const QString& texto) {
            const QStringList palabras = PalabrasBusqueda(texto);
            int n = 0;
            for (int r = 0; r < t.numeroRegistros(); ++r) {
                for (int campo : {ListaArticulos::Clave, ListaArticulos::Articulo, ListaArticulos::Linea, ListaArticulos::ClaveA}) {
                    if (PasaFiltroPalabras(TextoBusqueda(t.textoRegistro(r, campo)), palabras)) {
                        ++n;
                        break;
                    }
                }
            }
            return n;
        };
        // The texts first grow a letter or word at a time, then shrink or change ("MARTILLO N"
        // back to "MARTILLO", "MA" to "A"), so both narrowing and full searches are compared with
        // the recount; repeated "A" words and a trailing space are included, and the empty text
        // ends it.
        const QStringList textos{QStringLiteral("M"), QStringLiteral("MA"), QStringLiteral("MAR"), QStringLiteral("MARTILLO"),
                                 QStringLiteral("MARTILLO "), QStringLiteral("MARTILLO N"), QStringLiteral("MARTILLO"),
                                 QStringLiteral("MA"), QStringLiteral("A"), QStringLiteral("A A"), QStringLiteral("A A A"),
                                 QStringLiteral("ZQ"), QStringLiteral("ZQ 9"), QStringLiteral("ZQ 99"), QString()};
        for (const QString& texto : textos) {
            l.busca(texto);
            // "ZQ 99" is the one text allowed to leave no row.
            QVERIFY2(t.filas() > 0 || texto == QLatin1String("ZQ 99"), qPrintable(texto));
            QCOMPARE(t.filas(), esperados(texto));
        }
    }

    void contadorDeCarga()
    {
        QList<int> refrescos;
        ContadorCarga c;
        // avanza counts one step and returns true when a refresh is due; the loop records the
        // count at each refresh up to 5500.
        while (c.cuenta() < 5500) {
            if (c.avanza())
                refrescos << c.cuenta();
        }
        QList<int> esperados;
        // Eleven refreshes every 350 steps: 350, 700, up to 3850.
        for (int i = 1; i <= 11; ++i)
            esperados << 350 * i;
        // After 3850 the step grows by one each time: 4346, 4843, 5341; the next would be 5840,
        // past the 5500 where the loop stops, giving 14 refreshes in all.
        esperados << 3850 + 496 << 3850 + 496 + 497 << 3850 + 496 + 497 + 498;
        QCOMPARE(refrescos, esperados);
        QCOMPARE(c.refrescos(), 14);
    }
};

QTEST_GUILESS_MAIN(TestListaArticulos)
#include "test_lista_articulos.moc"
