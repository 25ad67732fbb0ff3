// The customer catalog on the stand-in ERP: opening (pick lists, the key
// proposal, an existing customer with its composed street, an inactive
// one), the validations and duplicate checks with nothing written, every
// column written and read back, the customer's series, and database errors
// that roll the whole save back.
#include "catalogs/calle_compuesta.h"
#include "catalogs/edicion_cliente.h"
#include "db/query.h"
#include "db/transaction.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "support/erp_fixture.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace demo = testsupport::demo;

// Lets CampoCliente be a QTest data column and be read with QFETCH.
Q_DECLARE_METATYPE(CampoCliente)

namespace {

// Title expected on every validation notice.
const QString kAviso = QStringLiteral("Aviso del sistema");

// A new customer as a user fills it in.
void llena(EdicionCliente& e, const QString& nombre)
{
    // Salesperson, term and city keep the defaults a new editor gets. Those plus these fields are
    // enough for Guarda to succeed, as sinRFC and serieNoRetrocede show.
    e.Nombre = nombre;
    e.RFC = QStringLiteral("GOPJ800101AB1");
    e.Calle = QStringLiteral("Av. Vallarta");
    e.NumExterior = QStringLiteral("1200");
    e.Colonia = QStringLiteral("Americana");
}

} // namespace

class TestEdicionCliente : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // All three ids are set once in initTestCase and shared by the test functions, which run in
    // declaration order. existente reads FLP01 before editarConservaLoQueNoSeMuestra changes it,
    // and erroresDeBaseDeDatos edits m_otro, so reordering the slots changes what each test sees.
    int m_cliente = 0;   // active, with a second key and a composed street only
    int m_otro = 0;      // another active customer
    int m_baja = 0;      // status B

    // Valid from initTestCase until cleanupTestCase resets m_demo.
    Sesion& sesion() { return m_demo->sesion(); }

    // Each statement runs in its own transaction, committed at once, so an editor opened
    // afterwards sees it.
    void ejecuta(const QString& sql, const QVariantHash& params = {})
    {
        db::Transaction tr(sesion().fbDatabase);
        db::Query q(sesion().fbDatabase, tr);
        q.exec(sql, params);
        tr.commit();
    }

    // Column name (upper case) -> value of the first row.
    QVariantHash fila(const QString& sql, const QVariantHash& params)
    {
        db::Transaction tr(sesion().fbDatabase);
        db::Query q(sesion().fbDatabase, tr);
        // Trimmed text lets padded CHAR columns compare equal to plain strings.
        q.setTrimText(true);
        q.exec(sql, params);
        QVariantHash valores;
        // With no row the hash stays empty, so a lookup gives an invalid QVariant (0 or an empty
        // string after conversion).
        if (q.next())
            for (int i = 0; i < q.fieldCount(); ++i)
                valores.insert(q.fieldName(i).toUpper(), q.isNull(i) ? QVariant() : q.value(i));
        tr.commit();
        return valores;
    }

    // What a failed save must leave untouched: the four tables.
    QString huella()
    {
        // Collects each table's row count and a concatenation of its key text. For clientes it
        // also takes the latest modification time, so an update in place changes the fingerprint
        // too. Equal fingerprints before and after a save mean none of the four tables was
        // touched.
        db::Transaction tr(sesion().fbDatabase);
        db::Query q(sesion().fbDatabase, tr);
        q.setTrimText(true);
        QStringList partes;
        for (const QString& sql :
             {QStringLiteral("select count(*), max(fecha_hora_ult_modif), list(nombre, '|') from clientes"),
              QStringLiteral("select count(*), list(clave_cliente, '|') from claves_clientes"),
              QStringLiteral("select count(*), list(calle, '|') from dirs_clientes"),
              QStringLiteral("select count(*), list(rfc || coalesce(nombre_fiscal, ''), '|') from RFCS_LCO")}) {
            // Each query is an aggregate with no GROUP BY, so it always yields exactly one row for
            // next().
            q.exec(sql);
            q.next();
            for (int i = 0; i < q.fieldCount(); ++i)
                partes << q.value(i).toString();
        }
        tr.commit();
        return partes.join(QLatin1Char('#'));
    }

    // Returns an owning pointer so a test can open several editors in turn by reassigning it.
    std::unique_ptr<EdicionCliente> abre(bool nuevo, int id = 0)
    {
        auto e = std::make_unique<EdicionCliente>(sesion());
        e->Abre(nuevo, id);
        return e;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The demo session must exist before the fixture can write to its database. All fixture
        // rows then share one transaction.
        m_demo = std::make_unique<SesionDemo>();
        db::Transaction tr(sesion().fbDatabase);
        testsupport::ErpFixture erp(sesion().fbDatabase, tr);
        // The customer that existente and editarConservaLoQueNoSeMuestra check: credit terms, a
        // limit of 15000, an RFC and salesperson 2.
        m_cliente = erp.cliente({.nombre = QStringLiteral("FERRETERÍA LA PAZ"), .clave = QStringLiteral("FLP01"),
                                 .condicion = demo::condicionCredito30, .limiteCredito = Money::fromDouble(15000),
                                 .rfc = QStringLiteral("FPA010203AB1"), .vendedor = 2});
        m_otro = erp.cliente({.nombre = QStringLiteral("MATERIALES DEL BAJÍO"), .clave = QStringLiteral("MDB01")});
        m_baja = erp.cliente({.nombre = QStringLiteral("CLIENTE DADO DE BAJA"), .estatus = QStringLiteral("B")});
        db::Query q(sesion().fbDatabase, tr);
        // Replaces the fixture's address with a street composed of three CRLF-separated parts, and
        // makes the customer a legal person ('M') with regime 601. existente expects the parts
        // split back into Calle, Colonia and Referencia.
        q.exec(QStringLiteral("update dirs_clientes set calle = :calle, Tipo_Persona = 'M', Clave_Regimen_Fiscal = '601'"
                              " where cliente_id = :id"),
               {{QStringLiteral("calle"), QStringLiteral("AV. JUÁREZ 120 \r\nCENTRO\r\nFRENTE AL JARDÍN")},
                {QStringLiteral("id"), m_cliente}});
        // Creator, creation time and status are set directly, so editarConservaLoQueNoSeMuestra
        // can check a save keeps fields the editor does not show.
        q.exec(QStringLiteral("update clientes set usuario_aut_creacion = 'MARTHA',"
                              " fecha_hora_creacion = '2021-03-04 10:20:30', estatus = 'C' where cliente_id = :id"),
               {{QStringLiteral("id"), m_cliente}});
        // A later key of another role: the main one is still FLP01.
        q.exec(QStringLiteral("insert into claves_clientes values (-1, 'FLP-ANT', :id, 2)"),
               {{QStringLiteral("id"), m_cliente}});
        // A tax row for the RFC with a fiscal name and a null last column. existente expects the
        // editor to report its verification status as 'C'.
        q.exec(QStringLiteral("insert into RFCS_LCO values (-1, 'FPA010203AB1', 'FERRETERIA LA PAZ SA DE CV',"
                              " '44100', null)"));
        // One commit makes all fixture rows visible to the editors the tests open.
        tr.commit();
    }

    void separaCalle_data()
    {
        QTest::addColumn<QString>("compuesta");
        QTest::addColumn<QString>("calle");
        QTest::addColumn<QString>("colonia");
        QTest::addColumn<QString>("referencia");
        // Split on CRLF. The trailing space after "120" stays in the street.
        QTest::newRow("three lines") << QStringLiteral("AV. JUÁREZ 120 \r\nCENTRO\r\nFRENTE AL JARDÍN")
                                     << QStringLiteral("AV. JUÁREZ 120 ") << QStringLiteral("CENTRO")
                                     << QStringLiteral("FRENTE AL JARDÍN");
        QTest::newRow("street only") << QStringLiteral("Calle de prueba 1") << QStringLiteral("Calle de prueba 1")
                                     << QString() << QString();
        // A lone LF is removed and does not separate parts.
        QTest::newRow("line feeds only are dropped") << QStringLiteral("A\nB") << QStringLiteral("AB") << QString()
                                                     << QString();
        // A lone CR separates parts. After the second part, the rest is kept whole with its CRs.
        QTest::newRow("rest keeps further lines") << QStringLiteral("A\rB\rC\rD") << QStringLiteral("A")
                                                  << QStringLiteral("B") << QStringLiteral("C\rD");
    }

    void separaCalle()
    {
        QFETCH(QString, compuesta);
        const PartesCalle partes = SeparaCalle(compuesta);
        QTEST(partes.Calle, "calle");
        QTEST(partes.Colonia, "colonia");
        QTEST(partes.Referencia, "referencia");
    }

    void nuevoConCatalogos()
    {
        auto e = abre(true);
        QVERIFY(e->esNuevo());
        // The demo's defaults: Guadalajara, Jalisco, México; cash; the first salesperson.
        QCOMPARE(e->CiudadId, 1);
        // Expected: the demo's 14 cities, with Celaya first in the list.
        QCOMPARE(e->PlazoId, demo::condicionContado);
        QCOMPARE(e->VendedorId, 1);
        QCOMPARE(e->catalogos().ciudades().size(), 14);
        QCOMPARE(e->catalogos().ciudades().first().Ciudad, QStringLiteral("Celaya"));
        // A new customer starts as type 'F'. The regime list depends on the type: 612 is offered
        // for 'F' and 601 for 'M', and switching the type switches the list.
        QCOMPARE(e->TipoPersona(), QStringLiteral("F"));
        const auto claves = [&e] {
            QStringList c;
            for (const RegimenFiscal& r : e->catalogos().regimenes())
                c << r.Clave;
            return c;
        };
        QVERIFY(claves().contains(QStringLiteral("612")));
        QVERIFY(!claves().contains(QStringLiteral("601")));
        e->setTipoPersona(QStringLiteral("M"));
        QVERIFY(claves().contains(QStringLiteral("601")));
        QVERIFY(!claves().contains(QStringLiteral("612")));
    }

    void propuestaDeClave_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QStringList>("ocupadas");
        QTest::addColumn<QString>("noAdministradas");
        QTest::addColumn<QString>("propuesta");
        // The demo's own keys are C00001 and up.
        QTest::newRow("padded") << QStringLiteral("P7") << QStringList() << QString() << QStringLiteral("P00007");
        // With P00007 and P00008 taken, the first free key after them is proposed.
        QTest::newRow("first free after it") << QStringLiteral("P7")
                                             << QStringList{QStringLiteral("P00007"), QStringLiteral("P00008")}
                                             << QStringLiteral("N") << QStringLiteral("P00009");
        // "S" under "claves clientes" turns key management off: no key is proposed and
        // ClavesAdministradas is false.
        QTest::newRow("keys not managed") << QStringLiteral("P7") << QStringList() << QStringLiteral("S") << QString();
    }

    void propuestaDeClave()
    {
        QFETCH(QString, serie);
        QFETCH(QStringList, ocupadas);
        QFETCH(QString, noAdministradas);
        sesion().registro().escribe(QStringLiteral("SerieCliente"), serie);
        sesion().registro().escribe(QStringLiteral("claves clientes"), noAdministradas);
        // Occupied keys are attached to m_otro only while the editor opens. They are deleted right
        // after, and the setting cleared, so later cases and fingerprints are unaffected.
        for (const QString& c : ocupadas)
            ejecuta(QStringLiteral("insert into claves_clientes values (-1, :c, :id, 2)"),
                    {{QStringLiteral("c"), c}, {QStringLiteral("id"), m_otro}});
        auto e = abre(true);
        for (const QString& c : ocupadas)
            ejecuta(QStringLiteral("delete from claves_clientes where clave_cliente = :c"), {{QStringLiteral("c"), c}});
        sesion().registro().escribe(QStringLiteral("claves clientes"), QString());
        QTEST(e->Clave, "propuesta");
        QCOMPARE(e->ClavesAdministradas(), noAdministradas != QLatin1String("S"));
    }

    void existente()
    {
        // Created before opening, so any notice shown while loading would be caught.
        ScriptedMensaje mensajes;
        auto e = abre(false, m_cliente);
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(e->Clave, QStringLiteral("FLP01"));
        QCOMPARE(e->Nombre, QStringLiteral("FERRETERÍA LA PAZ"));
        // The street keeps the trailing space it had in the composed text.
        QCOMPARE(e->Calle, QStringLiteral("AV. JUÁREZ 120 "));
        QCOMPARE(e->Colonia, QStringLiteral("CENTRO"));
        QCOMPARE(e->Referencia, QStringLiteral("FRENTE AL JARDÍN"));
        QCOMPARE(e->PlazoId, demo::condicionCredito30);
        QCOMPARE(e->VendedorId, 2);
        QCOMPARE(e->TipoPersona(), QStringLiteral("M"));
        QCOMPARE(e->Regimen, QStringLiteral("601"));
        QCOMPARE(e->NombreFiscal, QStringLiteral("FERRETERIA LA PAZ SA DE CV"));
        // A null verification status in the tax row is presented as 'C'. The tax row's id is kept
        // so a save can update that row.
        QCOMPARE(e->conservados().estatusVerificacion, QStringLiteral("C"));
        QVERIFY(e->conservados().rfcLcoId > 0);
        QVERIFY(e->PuedeGuardar());
    }

    // The demo's own customers: a former key, an address kept only as the
    // composed text, a tax row never verified.
    void clientesDelDemo()
    {
        const auto id = [this](const QString& sql) {
            // Yields 0 when the query finds no row, which the following QVERIFYs would catch.
            return fila(sql, {}).value(QStringLiteral("ID")).toInt();
        };
        // A demo customer with a former key (role 2, "ANT-…"). The editor must show its main key,
        // which starts with C, not the former one.
        const int conClaveAnterior = id(QStringLiteral(
            "select first 1 k.cliente_id as id from claves_clientes k where k.rol_clave_cli_id = 2"
            " and k.clave_cliente starting with 'ANT-'"));
        QVERIFY(conClaveAnterior > 0);
        auto e = abre(false, conClaveAnterior);
        QVERIFY2(e->Clave.startsWith(QLatin1Char('C')), qPrintable(e->Clave));

        // A demo address kept only as composed text with CRs in it. The editor splits it into
        // three non-empty parts, and joining them with CRLF must rebuild the stored text exactly.
        const int soloCompuesta = id(QStringLiteral(
            "select first 1 cliente_id as id from dirs_clientes where nombre_calle is null and colonia is null"
            " and calle containing ascii_char(13)"));
        QVERIFY(soloCompuesta > 0);
        e = abre(false, soloCompuesta);
        const QString compuesta = fila(QStringLiteral("select calle from dirs_clientes where cliente_id = :id"),
                                       {{QStringLiteral("id"), soloCompuesta}})
                                      .value(QStringLiteral("CALLE"))
                                      .toString();
        QVERIFY(!e->Calle.isEmpty() && !e->Colonia.isEmpty() && !e->Referencia.isEmpty());
        QCOMPARE(e->Calle + QStringLiteral("\r\n") + e->Colonia + QStringLiteral("\r\n") + e->Referencia, compuesta);

        // A demo tax row whose status was never set. It must be found and reported as 'C', like
        // the fixture's own.
        const int sinVerificar = id(QStringLiteral(
            "select first 1 d.cliente_id as id from RFCS_LCO r join dirs_clientes d on d.rfc_curp = r.rfc"
            " where r.estatus_verificacion is null"));
        QVERIFY(sinVerificar > 0);
        e = abre(false, sinVerificar);
        QVERIFY(e->conservados().rfcLcoId > 0);
        QCOMPARE(e->conservados().estatusVerificacion, QStringLiteral("C"));
    }

    void dadoDeBaja()
    {
        // Fingerprint taken before opening, so anything written while opening or saving would
        // show.
        const QString antes = huella();
        ScriptedMensaje mensajes;
        auto e = abre(false, m_baja);
        // Status B blocks saving even before any change.
        QVERIFY(!e->PuedeGuardar());
        e->Nombre = QStringLiteral("OTRO NOMBRE");
        CampoCliente foco;
        QVERIFY(!e->Guarda(&foco));
        // The same notice appears twice between opening and the refused save, each time with the
        // system title.
        QCOMPARE(mensajes.textos(),
                 QStringList(2, QStringLiteral("El cliente está dado de baja, no será posible guardar cambios")));
        QCOMPARE(mensajes.mostrados.first().titulo, kAviso);
        QCOMPARE(huella(), antes);
    }

    void rechazos_data()
    {
        using Cambio = std::function<void(EdicionCliente&)>;
        QTest::addColumn<Cambio>("cambio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<CampoCliente>("foco");
        // A double-quote character, wrapped around the duplicated value in the expected text.
        const QString q = QStringLiteral("\"");
        // A name of spaces only counts as empty.
        QTest::newRow("no name") << Cambio([](EdicionCliente& e) { e.Nombre = QStringLiteral("   "); })
                                 << QStringLiteral("Debe escribir un nombre para el cliente") << CampoCliente::Nombre;
        QTest::newRow("no RFC") << Cambio([](EdicionCliente& e) { e.RFC.clear(); })
                                << QStringLiteral("Debe especificar un RFC") << CampoCliente::RFC;
        // Spaces, dashes and dots are dropped from the RFC (see nuevoEscribeCadaColumna), so
        // nothing is left.
        QTest::newRow("RFC with no valid character") << Cambio([](EdicionCliente& e) { e.RFC = QStringLiteral(" -.-"); })
                                                     << QStringLiteral("Debe especificar un RFC") << CampoCliente::RFC;
        // -1 stands for no selection in the pick lists.
        QTest::newRow("no salesperson") << Cambio([](EdicionCliente& e) { e.VendedorId = -1; })
                                        << QStringLiteral("Seleccione un vendedor para el cliente")
                                        << CampoCliente::Vendedor;
        QTest::newRow("no term") << Cambio([](EdicionCliente& e) { e.PlazoId = -1; })
                                 << QStringLiteral("Seleccione un plazo para el cliente") << CampoCliente::Plazo;
        QTest::newRow("no city") << Cambio([](EdicionCliente& e) { e.CiudadId = -1; })
                                 << QStringLiteral("Seleccione una ciudad para el cliente") << CampoCliente::Ciudad;
        // With several faults, only the first notice is shown, and the name is checked before the
        // RFC and the city.
        QTest::newRow("name checked first") << Cambio([](EdicionCliente& e) {
            e.Nombre.clear();
            e.RFC.clear();
            e.CiudadId = -1;
        }) << QStringLiteral("Debe escribir un nombre para el cliente") << CampoCliente::Nombre;
        // The key is trimmed and upper-cased before the duplicate check, so " mdb01 " clashes with
        // MDB01, and the notice shows it normalized.
        QTest::newRow("duplicate key") << Cambio([](EdicionCliente& e) { e.Clave = QStringLiteral(" mdb01 "); })
                                       << QStringLiteral("Clave del cliente duplicada: ") + q + QStringLiteral("MDB01") + q
                + QStringLiteral("\nLa clave ya existe asociada a otro cliente.")
                                       << CampoCliente::Clave;
        // The name is trimmed and upper-cased before the check, so a lower-case copy with a
        // trailing space still clashes.
        QTest::newRow("duplicate name") << Cambio([](EdicionCliente& e) { e.Nombre = QStringLiteral("materiales del bajío "); })
                                        << QStringLiteral("Nombre del cliente duplicado: ") + q
                + QStringLiteral("MATERIALES DEL BAJÍO") + q + QStringLiteral("\nEl Nombre ya existe asociado a otro cliente.")
                                        << CampoCliente::Nombre;
    }

    void rechazos()
    {
        QFETCH(std::function<void(EdicionCliente&)>, cambio);
        QFETCH(QString, texto);
        QFETCH(CampoCliente, foco);
        const QString antes = huella();
        auto e = abre(true);
        // Fill a valid customer first, so the one change under test is the only fault.
        llena(*e, QStringLiteral("CLIENTE NUEVO"));
        cambio(*e);
        ScriptedMensaje mensajes;
        // Starts at Ninguno, so the comparison proves Guarda set the field to focus.
        CampoCliente enfocado = CampoCliente::Ninguno;
        QVERIFY(!e->Guarda(&enfocado));
        QCOMPARE(mensajes.textos(), QStringList{texto});
        QCOMPARE(mensajes.mostrados.first().titulo, kAviso);
        QCOMPARE(enfocado, foco);
        QCOMPARE(huella(), antes);
    }

    void nuevoEscribeCadaColumna()
    {
        // Series N7 makes the proposed key N00007.
        sesion().registro().escribe(QStringLiteral("SerieCliente"), QStringLiteral("N7"));
        auto e = abre(true);
        QCOMPARE(e->Clave, QStringLiteral("N00007"));
        // Typed in lower case with stray spaces. The expected rows show names, street and contacts
        // trimmed and upper-cased, the email trimmed and lower-cased, and the phones stored as
        // typed.
        e->Nombre = QStringLiteral("  constructora del valle ");
        e->Contacto1 = QStringLiteral("ana ruiz");
        e->Contacto2 = QStringLiteral("luis mora");
        e->VendedorId = 3;
        e->PlazoId = demo::condicionCredito30;
        e->Calle = QStringLiteral("calz. independencia");
        e->NumExterior = QStringLiteral("55");
        e->NumInterior = QStringLiteral("b");
        e->Colonia = QStringLiteral("analco");
        e->Referencia = QStringLiteral("junto al mercado");
        e->CiudadId = 2;
        e->CodigoPostal = QStringLiteral("45010");
        e->Telefono1 = QStringLiteral("33 1234 5678");
        e->Telefono2 = QStringLiteral("33 8765 4321");
        e->Fax = QStringLiteral("33 0000 1111");
        e->Email = QStringLiteral(" Ventas@Constructora.EXAMPLE ");
        // Saved as CVA120304XY0: dashes removed, upper-cased, and the final letter O stored as a
        // zero.
        e->RFC = QStringLiteral("cva-120304-xyo");
        e->setTipoPersona(QStringLiteral("M"));
        e->Regimen = QStringLiteral("601");
        e->NombreFiscal = QStringLiteral("constructora del valle sa de cv");
        e->DomicilioFiscal = QStringLiteral("45010");
        ScriptedMensaje mensajes;
        CampoCliente foco;
        QVERIFY(e->Guarda(&foco));
        QVERIFY(mensajes.mostrados.isEmpty());
        const int id = e->id();
        QVERIFY(id > 0);
        QCOMPARE(e->resultado().clave, QStringLiteral("N00007"));
        QCOMPARE(e->resultado().nombre, QStringLiteral("CONSTRUCTORA DEL VALLE"));
        QCOMPARE(e->resultado().rfc, QStringLiteral("CVA120304XY0"));
        QCOMPARE(e->resultado().vendedorId, 3);

        const QVariantHash id_{{QStringLiteral("id"), id}};
        // current_user is selected alongside the row, so creator and last modifier can be compared
        // with the connected user.
        const QVariantHash c = fila(QStringLiteral("select c.*, current_user as yo from clientes c where cliente_id = :id"), id_);
        QCOMPARE(c[QStringLiteral("NOMBRE")].toString(), QStringLiteral("CONSTRUCTORA DEL VALLE"));
        QCOMPARE(c[QStringLiteral("CONTACTO1")].toString(), QStringLiteral("ANA RUIZ"));
        QCOMPARE(c[QStringLiteral("CONTACTO2")].toString(), QStringLiteral("LUIS MORA"));
        QCOMPARE(c[QStringLiteral("ESTATUS")].toString(), QStringLiteral("A"));
        // No credit limit was entered, so zero is stored.
        QCOMPARE(c[QStringLiteral("LIMITE_CREDITO")].value<Money>(), Money());
        QCOMPARE(c[QStringLiteral("MONEDA_ID")].toInt(), 1);
        QCOMPARE(c[QStringLiteral("COND_PAGO_ID")].toInt(), demo::condicionCredito30);
        QCOMPARE(c[QStringLiteral("VENDEDOR_ID")].toInt(), 3);
        QVERIFY(c[QStringLiteral("FECHA_HORA_CREACION")].toDateTime().isValid());
        QCOMPARE(c[QStringLiteral("USUARIO_CREADOR")], c[QStringLiteral("YO")]);
        QCOMPARE(c[QStringLiteral("USUARIO_ULT_MODIF")], c[QStringLiteral("YO")]);
        QVERIFY(c[QStringLiteral("FECHA_HORA_ULT_MODIF")].toDateTime() >= c[QStringLiteral("FECHA_HORA_CREACION")].toDateTime());

        // count(*) over () puts the number of key rows beside the first one: exactly one key, with
        // role 1.
        const QVariantHash k = fila(QStringLiteral("select clave_cliente, rol_clave_cli_id, count(*) over () as n"
                                                   " from claves_clientes where cliente_id = :id"), id_);
        QCOMPARE(k[QStringLiteral("CLAVE_CLIENTE")].toString(), QStringLiteral("N00007"));
        QCOMPARE(k[QStringLiteral("ROL_CLAVE_CLI_ID")].toInt(), 1);
        QCOMPARE(k[QStringLiteral("N")].toInt(), 1);

        const QVariantHash d = fila(QStringLiteral("select d.*, count(*) over () as n from dirs_clientes d"
                                                   " where cliente_id = :id"), id_);
        // The composed CALLE is street, exterior and interior number joined by spaces, then
        // colonia and referencia on CRLF-separated lines, all upper-cased. The address is the main
        // one and is used for shipping and billing.
        const QHash<QString, QVariant> direccion{
            {QStringLiteral("N"), 1},
            {QStringLiteral("NOMBRE_CONSIG"), QStringLiteral("Dirección principal")},
            {QStringLiteral("CALLE"), QStringLiteral("CALZ. INDEPENDENCIA 55 B\r\nANALCO\r\nJUNTO AL MERCADO")},
            {QStringLiteral("NOMBRE_CALLE"), QStringLiteral("CALZ. INDEPENDENCIA")},
            {QStringLiteral("NUM_EXTERIOR"), QStringLiteral("55")},
            {QStringLiteral("NUM_INTERIOR"), QStringLiteral("B")},
            {QStringLiteral("COLONIA"), QStringLiteral("ANALCO")},
            {QStringLiteral("REFERENCIA"), QStringLiteral("JUNTO AL MERCADO")},
            {QStringLiteral("CIUDAD_ID"), 2},
            {QStringLiteral("ESTADO_ID"), 1},
            {QStringLiteral("PAIS_ID"), 1},
            {QStringLiteral("CODIGO_POSTAL"), QStringLiteral("45010")},
            {QStringLiteral("TELEFONO1"), QStringLiteral("33 1234 5678")},
            {QStringLiteral("TELEFONO2"), QStringLiteral("33 8765 4321")},
            {QStringLiteral("FAX"), QStringLiteral("33 0000 1111")},
            {QStringLiteral("EMAIL"), QStringLiteral("ventas@constructora.example")},
            {QStringLiteral("RFC_CURP"), QStringLiteral("CVA120304XY0")},
            {QStringLiteral("ES_DIR_PPAL"), QStringLiteral("S")},
            {QStringLiteral("USAR_PARA_ENVIOS"), QStringLiteral("S")},
            {QStringLiteral("USAR_PARA_FACTURAR"), QStringLiteral("S")},
            {QStringLiteral("TIPO_PERSONA"), QStringLiteral("M")},
            {QStringLiteral("CLAVE_REGIMEN_FISCAL"), QStringLiteral("601")}};
        // Compared as strings so integer and text columns are checked alike. A failure names the
        // column and the stored value.
        for (auto it = direccion.begin(); it != direccion.end(); ++it)
            QVERIFY2(d[it.key()].toString() == it.value().toString(),
                     qPrintable(it.key() + QStringLiteral(": ") + d[it.key()].toString()));

        // Exactly one tax row exists for the cleaned RFC, and a new one is saved with status 'C'.
        const QVariantHash f = fila(QStringLiteral("select r.*, count(*) over () as n from RFCS_LCO r where rfc = :rfc"),
                                    {{QStringLiteral("rfc"), QStringLiteral("CVA120304XY0")}});
        QCOMPARE(f[QStringLiteral("N")].toInt(), 1);
        QVERIFY(f[QStringLiteral("RFC_LCO_ID")].toInt() > 0);
        QCOMPARE(f[QStringLiteral("NOMBRE_FISCAL")].toString(), QStringLiteral("CONSTRUCTORA DEL VALLE SA DE CV"));
        QCOMPARE(f[QStringLiteral("DOMICILIO_FISCAL")].toString(), QStringLiteral("45010"));
        QCOMPARE(f[QStringLiteral("ESTATUS_VERIFICACION")].toString(), QStringLiteral("C"));

        // The key saved is the one shown; the series moves past it.
        QCOMPARE(sesion().registro().lee(QStringLiteral("SerieCliente")), QStringLiteral("N00008"));
    }

    void sinRFC()
    {
        auto e = abre(true);
        llena(*e, QStringLiteral("MOSTRADOR SIN RFC"));
        // setSinRFC puts the class's kSinRFC into RFC, and that value is what reaches the address
        // row.
        e->setSinRFC(true);
        QCOMPARE(e->RFC, EdicionCliente::kSinRFC);
        CampoCliente foco;
        QVERIFY(e->Guarda(&foco));
        const QVariantHash id{{QStringLiteral("id"), e->id()}};
        QCOMPARE(fila(QStringLiteral("select rfc_curp from dirs_clientes where cliente_id = :id"), id)
                     .value(QStringLiteral("RFC_CURP")).toString(),
                 QStringLiteral("XAXX010101000"));
    }

    void serieNoRetrocede_data()
    {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("serieDespues");
        // A typed key below the series leaves it alone. One above it moves the series past it. A
        // key with another prefix switches the series to that prefix.
        QTest::newRow("key typed below the series") << QStringLiteral("S00050") << QStringLiteral("S3")
                                                    << QStringLiteral("S00050");
        QTest::newRow("key typed above it") << QStringLiteral("S00050") << QStringLiteral("S00070")
                                            << QStringLiteral("S00071");
        QTest::newRow("another series") << QStringLiteral("S00050") << QStringLiteral("X00002")
                                        << QStringLiteral("X00003");
    }

    void serieNoRetrocede()
    {
        QFETCH(QString, serie);
        QFETCH(QString, clave);
        sesion().registro().escribe(QStringLiteral("SerieCliente"), serie);
        auto e = abre(true);
        // The name comes from the data tag, so each row creates a different customer and no row
        // trips the duplicate-name check.
        llena(*e, QStringLiteral("CLIENTE ") + QString::fromLatin1(QTest::currentDataTag()).toUpper());
        e->Clave = clave;
        CampoCliente foco;
        QVERIFY(e->Guarda(&foco));
        QTEST(sesion().registro().lee(QStringLiteral("SerieCliente")), "serieDespues");
    }

    void editarConservaLoQueNoSeMuestra()
    {
        auto e = abre(false, m_cliente);
        // Another customer's name is no obstacle when editing.
        e->Nombre = QStringLiteral("MATERIALES DEL BAJÍO");
        e->Clave = QStringLiteral("FLP02");
        e->Colonia = QStringLiteral("SANTA TERE");
        ScriptedMensaje mensajes;
        CampoCliente foco;
        QVERIFY(e->Guarda(&foco));
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(e->id(), m_cliente);
        const QVariantHash id{{QStringLiteral("id"), m_cliente}};
        const QVariantHash c = fila(QStringLiteral("select * from clientes where cliente_id = :id"), id);
        QCOMPARE(c[QStringLiteral("NOMBRE")].toString(), QStringLiteral("MATERIALES DEL BAJÍO"));
        // Fields the editor does not show keep their fixture values: status C, limit 15000, the
        // creator and the creation time.
        QCOMPARE(c[QStringLiteral("ESTATUS")].toString(), QStringLiteral("C"));
        QCOMPARE(c[QStringLiteral("LIMITE_CREDITO")].value<Money>(), Money::fromDouble(15000));
        QCOMPARE(c[QStringLiteral("USUARIO_CREADOR")].toString(), QStringLiteral("MARTHA"));
        QCOMPARE(c[QStringLiteral("FECHA_HORA_CREACION")].toDateTime(),
                 QDateTime(QDate(2021, 3, 4), QTime(10, 20, 30)));
        // The main key row changed; the other key stayed.
        QCOMPARE(fila(QStringLiteral("select list(clave_cliente || '/' || rol_clave_cli_id, ',') as l from"
                                     " (select * from claves_clientes where cliente_id = :id order by clave_cliente)"), id)
                     .value(QStringLiteral("L")).toString(),
                 QStringLiteral("FLP-ANT/2,FLP02/1"));
        // The doubled space is the street's own trailing space plus the one the composed text puts
        // after the street. Only the colonia part changed.
        QCOMPARE(fila(QStringLiteral("select calle, count(*) over () as n from dirs_clientes where cliente_id = :id"), id)
                     .value(QStringLiteral("CALLE")).toString(),
                 QStringLiteral("AV. JUÁREZ 120  \r\nSANTA TERE\r\nFRENTE AL JARDÍN"));
        // The tax row was updated in place, its empty verification status saved as 'C'.
        const QVariantHash f = fila(QStringLiteral("select count(*) as n, max(estatus_verificacion) as ev from RFCS_LCO"
                                                   " where rfc = 'FPA010203AB1'"), {});
        // Still one row for the RFC, so it was updated rather than inserted again.
        QCOMPARE(f[QStringLiteral("N")].toInt(), 1);
        QCOMPARE(f[QStringLiteral("EV")].toString(), QStringLiteral("C"));
    }

    void erroresDeBaseDeDatos_data()
    {
        QTest::addColumn<QString>("bloqueo");   // run uncommitted by another workstation
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("inicio");
        // Locking the tax row makes the save's last statement fail. The notice starts with the
        // lock message, and the earlier writes must still be undone.
        QTest::newRow("tax row locked (last statement)")
            << QStringLiteral("update RFCS_LCO set nombre_fiscal = nombre_fiscal where rfc = 'MDB010101AA1'")
            << QStringLiteral("MDB01") << QStringLiteral("Bloqueo de datos, vuelva a guardar en un momento\r");
        // FLP-ANT already belongs to m_cliente, so the key write fails in the database. The notice
        // starts with the error number.
        QTest::newRow("key of another customer") << QString() << QStringLiteral("FLP-ANT")
                                                 << QStringLiteral("Error 335544349\r");
    }

    void erroresDeBaseDeDatos()
    {
        QFETCH(QString, bloqueo);
        QFETCH(QString, clave);
        QFETCH(QString, inicio);
        // Gives m_otro an RFC with a tax row of its own, so its save writes to RFCS_LCO, the row
        // the first case locks.
        ejecuta(QStringLiteral("update dirs_clientes set rfc_curp = 'MDB010101AA1' where cliente_id = :id"),
                {{QStringLiteral("id"), m_otro}});
        ejecuta(QStringLiteral("update or insert into RFCS_LCO values (-1, 'MDB010101AA1', 'MDB', '1', 'C')"
                               " matching (rfc)"));
        auto e = abre(false, m_otro);
        e->Nombre = QStringLiteral("NO DEBE QUEDAR");
        e->VendedorId = 1;
        e->Clave = clave;
        e->NombreFiscal = QStringLiteral("NO DEBE QUEDAR");
        // Fingerprint taken after the editor has loaded, just before the failing save.
        const QString antes = huella();

        // A second connection whose transaction stays open during the save, so its uncommitted
        // update holds the row lock.
        std::unique_ptr<Sesion> otra = m_demo->otraSesion();
        db::Transaction suya(otra->fbDatabase);
        db::Query q(otra->fbDatabase, suya);
        if (!bloqueo.isEmpty())
            q.exec(bloqueo);
        ScriptedMensaje mensajes;
        CampoCliente foco;
        QVERIFY(!e->Guarda(&foco));
        // Released only after Guarda, so the lock lasted through the whole save.
        suya.rollback();
        QCOMPARE(mensajes.mostrados.size(), 1);
        QVERIFY2(mensajes.mostrados.first().titulo == QStringLiteral("Error de datos"),
                 qPrintable(mensajes.mostrados.first().texto));
        QVERIFY2(mensajes.mostrados.first().texto.startsWith(inicio), qPrintable(mensajes.mostrados.first().texto));
        // The whole save was rolled back, including statements that ran before the failing one.
        QCOMPARE(huella(), antes);
        // The window stays open and a later save goes through.
        e->Clave = QStringLiteral("MDB01");
        e->Nombre = QStringLiteral("MATERIALES DEL BAJÍO");
        QVERIFY(e->Guarda(&foco));
    }

    // Destroys the demo session and its connection before QTest's main returns.
    void cleanupTestCase() { m_demo.reset(); }
};

QTEST_GUILESS_MAIN(TestEdicionCliente)
#include "test_edicion_cliente.moc"
