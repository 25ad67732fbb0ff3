// The configuration model on the stand-in ERP: loading then saving changes
// nothing, each validation in its order with its message and what is
// already written when it refuses, Ordenes.ini in place of the user's
// record, the price list display and its order counter, the default
// customer chosen from the full list, the cashiers of a
// register, the flag rule, settings that are not numbers, the exempt
// articles, an unreachable configuration database, and a capture reading
// what was saved.
#include "admin/banderas_configuracion.h"
#include "admin/edicion_configuracion.h"
#include "capture/ajustes_captura.h"
#include "comun/archivo_ini.h"
#include "comun/tabla_memoria.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QtTest>

#include <functional>
#include <memory>

// Registered so QFETCH can carry CampoConfiguracion values in the validacion data table.
Q_DECLARE_METATYPE(CampoConfiguracion)

namespace {

// Title of most warnings. "Quilvas" is the only other title the validation table expects.
const QString kAviso = QStringLiteral("Aviso del sistema");
// Ports offered to the model by default. ttyS0 matches the PtoCom value that siembra stores.
const QStringList kPuertos{QStringLiteral("ttyS1"), QStringLiteral("ttyS0")};

// Changes the state of a loaded model.
using Cambio = std::function<void(EdicionConfiguracion&)>;

// Works in a temporary folder, as the program does in its own: Ordenes.ini
// is looked for in the working folder.
class CarpetaDeTrabajo {
public:
    // m_carpeta is declared before m_anterior, so the temporary directory exists before the
    // constructor body switches into it. rutaOrdenesIni then points inside it.
    CarpetaDeTrabajo()
        : m_anterior(QDir::currentPath())
    {
        QDir::setCurrent(m_carpeta.path());
    }
    // The destructor body restores the old folder before m_carpeta is destroyed and its directory
    // removed.
    ~CarpetaDeTrabajo() { QDir::setCurrent(m_anterior); }

private:
    QTemporaryDir m_carpeta;
    QString m_anterior;
};

} // namespace

class TestEdicionConfiguracion : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // Created before m_demo and released after it, so the session exists only while the temporary
    // folder is current.
    std::unique_ptr<CarpetaDeTrabajo> m_trabajo;
    // The lowest active customer id, found once in initTestCase and stored by siembra as "cliente
    // predet".
    int m_cliente = 0; // an active customer

    Sesion& sesion() { return m_demo->sesion(); }
    Registro& registro() { return sesion().registro(); }

    // The port list is injected through a lambda, so each test decides which serial ports the
    // model sees. Carga runs before the model is returned.
    std::unique_ptr<EdicionConfiguracion> carga(QStringList puertos = kPuertos)
    {
        auto e = std::make_unique<EdicionConfiguracion>(sesion(), [puertos] { return puertos; });
        e->Carga();
        return e;
    }

    // Every value of the settings table, by folder and name.
    QMap<QString, QString> valores()
    {
        auto q = sesion().creaQuery(true);
        // Every tipo 'V' row, keyed "parent/name". A row without a parent gets an empty prefix,
        // for example "/precio1".
        q->exec(QStringLiteral("select coalesce(p.nombre, ''), r.nombre, r.valor from zrt_registro r"
                               " left join zrt_registro p on p.registro_id = r.padre_id where r.tipo = 'V'"));
        QMap<QString, QString> v;
        while (q->next())
            v.insert(q->string(0) + QLatin1Char('/') + q->string(1), q->string(2));
        return v;
    }

    // A complete configuration, as an administrator leaves it.
    void siembra()
    {
        // Written through escribeValoresUsuario for user "0", SYSDBA. Because init removes
        // Ordenes.ini first, these land under USUORDENES0, which is the key prefix the later
        // checks read.
        ValoresUsuario v;
        v.caja = 1;
        v.cajero = 2;
        v.sucursal = 1;
        v.almacen = 2;
        escribeValoresUsuario(sesion(), QStringLiteral("0"), QStringLiteral("SYSDBA"), v);
        Registro& r = registro();
        r.escribe(QStringLiteral("precio1"), QStringLiteral("1"));
        r.escribe(QStringLiteral("precio2"), QStringLiteral("4"));
        r.escribe(QStringLiteral("articulo modificable"), QStringLiteral("77"));
        r.escribe(QStringLiteral("cliente predet"), QString::number(m_cliente));
        // Every flag key from BanderasConfiguracion is reset to "N" on each run before the keys
        // below are written.
        for (const BanderaConfiguracion& b : BanderasConfiguracion())
            r.escribe(b.clave, QStringLiteral("N"));
        r.escribe(QStringLiteral("vendedor_x_docto"), QStringLiteral("S"));
        r.escribe(QStringLiteral("impresion rapida"), QStringLiteral("S"));
        r.escribe(QStringLiteral("nombre reporte"), QStringLiteral("Orden carta"));
        r.escribe(QStringLiteral("CorreoRem"), QStringLiteral("ventas@ferreteria.mx"));
        r.escribe(QStringLiteral("Password"), QStringLiteral("s3creto"));
        r.escribe(QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        r.escribe(QStringLiteral("Puerto"), QStringLiteral("2525"));
        r.escribe(QStringLiteral("SerieCliente"), QStringLiteral("MX"));
        r.escribe(QStringLiteral("Display"), QStringLiteral("S"));
        r.escribe(QStringLiteral("PtoCom"), QStringLiteral("ttyS0"));
        // An empty value, which a load-then-save must write back unchanged.
        r.escribe(QStringLiteral("TipoAutorizacion"), QString());
        r.escribe(QStringLiteral("Almacen"), QStringLiteral("2"));
        // Five folders, Precio_1 to Precio_5, under OrdenesPV. Each has a display name, incluir
        // "S", neto "S" only for list 2, and orden equal to its id.
        for (int id = 1; id <= 5; ++id) {
            const QString carpeta = QStringLiteral("Precio_") + QString::number(id);
            for (const auto& [nombre, valor] : {std::pair{"nombre_mostrar", QStringLiteral("Lista %1").arg(id)},
                                                std::pair{"incluir", QStringLiteral("S")},
                                                std::pair{"neto", id == 2 ? QStringLiteral("S") : QStringLiteral("N")},
                                                std::pair{"orden", QString::number(id)}}) {
                QString v = valor;
                r.ValorRegistro(QStringLiteral("OrdenesPV"), carpeta, QString(), QString::fromLatin1(nombre), v, false);
            }
        }
    }

    QString valorUsuario(const QString& nombre)
    {
        // One of SYSDBA's child values, or empty when SYSDBA has no record.
        const int padre = registroUsuario(sesion(), QStringLiteral("0"), QStringLiteral("SYSDBA"));
        return padre == 0 ? QString() : registro().LeerRegistro(nombre, padre);
    }

private Q_SLOTS:
    // One session and one working folder serve the whole class; init reseeds the settings between
    // test functions.
    void initTestCase()
    {
        m_trabajo = std::make_unique<CarpetaDeTrabajo>();
        m_demo = std::make_unique<SesionDemo>();
        m_cliente = sesion()
                        .creaQuery(true)
                        ->scalar(QStringLiteral("select min(cliente_id) from clientes where estatus = 'A'"))
                        .toInt();
        // Several tests choose or compare customers, so an active one must exist.
        QVERIFY(m_cliente > 0);
    }

    void cleanupTestCase()
    {
        // The session is closed before the working folder is restored and the temporary directory
        // removed.
        m_demo.reset();
        m_trabajo.reset();
    }

    void init()
    {
        // Removing Ordenes.ini sends siembra and each test to the user record. conOrdenesIni
        // creates the file again for itself.
        QFile::remove(rutaOrdenesIni());
        siembra();
    }

    void cargaYGuardaSinCambios()
    {
        ScriptedMensaje mensajes;
        // Snapshot taken before loading; every seeded key must read back identically after Guarda.
        const QMap<QString, QString> antes = valores();
        auto e = carga();
        QCOMPARE(e->Caja(), QStringLiteral("1"));
        QCOMPARE(e->Cajero(), QStringLiteral("2"));
        QCOMPARE(e->Sucursal(), QStringLiteral("1"));
        // AlmcID is numeric, while Caja, Cajero and Sucursal come back as text.
        QCOMPARE(e->AlmcID(), 2);
        QCOMPARE(e->PtoCom, QStringLiteral("ttyS0"));
        // The customer shows with its name after a space.
        QVERIFY(e->Cliente().endsWith(QLatin1Char(' ') + sesion()
                                                             .creaQuery(true)
                                                             ->scalar(QStringLiteral("select nombre from clientes where cliente_id = :id"),
                                                                      {{QStringLiteral("id"), m_cliente}})
                                                             .toString()));
        CampoConfiguracion foco;
        QVERIFY2(e->Guarda(&foco), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
        QCOMPARE(mensajes.textos(), QStringList());
        const QMap<QString, QString> despues = valores();
        for (auto i = antes.cbegin(); i != antes.cend(); ++i)
            QCOMPARE(despues.value(i.key()) + QStringLiteral(" <- ") + i.key(), i.value() + QStringLiteral(" <- ") + i.key());
    }

    void validacion_data()
    {
        // Each row gives: the change that breaks one rule, the message, its title, the field that
        // should receive focus, and whether the user's values were already written when Guarda
        // refused.
        QTest::addColumn<Cambio>("cambio");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<CampoConfiguracion>("foco");
        QTest::addColumn<bool>("usuarioEscrito");
        using C = CampoConfiguracion;
        const QString plano = QStringLiteral("Quilvas");
        // Two faults at once: only the register, checked first, is reported, and the user's values
        // are not yet written.
        QTest::newRow("sin caja y sin precio") << Cambio([](EdicionConfiguracion& e) {
            e.EligeCaja(EdicionConfiguracion::kNinguno);
            e.Precio1 = -1;
        }) << "Debe seleccionar una caja" << kAviso << C::Caja << false;
        QTest::newRow("sin cajero") << Cambio([](EdicionConfiguracion& e) { e.EligeCajero(EdicionConfiguracion::kNinguno); })
                                    << "Debe seleccionar un cajero" << kAviso << C::Cajero << false;
        // The cash price is checked before the branch, and by then the user's values have been
        // written.
        QTest::newRow("sin precio de contado ni sucursal") << Cambio([](EdicionConfiguracion& e) {
            e.Precio1 = -1;
            e.EligeSucursal(EdicionConfiguracion::kSinSucursal);
        }) << "Debe seleccionar un precio de contado" << kAviso << C::Precio1 << true;
        // "--1" and "-1" are both refused as a branch.
        QTest::newRow("sucursal --1") << Cambio([](EdicionConfiguracion& e) { e.EligeSucursal(QStringLiteral("--1")); })
                                      << "Debe seleccionar una sucursal" << kAviso << C::Sucursal << true;
        QTest::newRow("sucursal -1") << Cambio([](EdicionConfiguracion& e) { e.EligeSucursal(QStringLiteral("-1")); })
                                     << "Debe seleccionar una sucursal" << kAviso << C::Sucursal << true;
        QTest::newRow("sin precio de credito") << Cambio([](EdicionConfiguracion& e) { e.Precio2 = -1; })
                                               << "Debe seleccionar un precio de crédito" << kAviso << C::Precio2 << true;
        // A report name of spaces counts as empty, because siembra turns on impresion rapida.
        QTest::newRow("impresion rapida sin reporte") << Cambio([](EdicionConfiguracion& e) { e.NombreReporte = QStringLiteral("  "); })
                                                      << "Debe proporcionar el nombre del documento." << kAviso
                                                      << C::NombreReporte << true;
        // Register 4 has no order folio. This check runs before the address check, so the bad
        // address goes unreported; its title is "Quilvas".
        QTest::newRow("caja sin folio de ordenes") << Cambio([](EdicionConfiguracion& e) {
            e.EligeCaja(QStringLiteral("4"));
            e.EligeCajero(QStringLiteral("1"));
            e.CorreoRem = QStringLiteral("no es correo");
        }) << "La caja seleccionada no cuenta con un folio para Ordenes de venta." << plano << C::Caja << true;
        // Each address separated by ";" is checked, and the failing one, "compras@", is named. The
        // address check runs before the password check.
        QTest::newRow("segundo correo invalido") << Cambio([](EdicionConfiguracion& e) {
            e.CorreoRem = QStringLiteral("ventas@ferreteria.mx;compras@");
            e.Password.clear();
        }) << "El correo: \"compras@\" no tiene un formato válido, favor de verificar." << kAviso << C::CorreoRem << true;
        // The password is checked before the host.
        QTest::newRow("correo sin contrasena") << Cambio([](EdicionConfiguracion& e) {
            e.Password.clear();
            e.Host.clear();
        }) << "Debe proporcionar la contraseña del correo." << kAviso << C::Password << true;
        QTest::newRow("correo sin host") << Cambio([](EdicionConfiguracion& e) { e.Host = QStringLiteral(" "); })
                                         << "Debe proporcionar un host para el correo." << kAviso << C::Host << true;
        QTest::newRow("correo sin puerto") << Cambio([](EdicionConfiguracion& e) { e.Puerto.clear(); })
                                           << "Debe proporcionar un puerto para el correo." << kAviso << C::Puerto << true;
        // The port is required because siembra turns Display on.
        QTest::newRow("display sin puerto elegido") << Cambio([](EdicionConfiguracion& e) { e.PtoCom.clear(); })
                                                    << "Debe seleccionar el puerto del display." << kAviso << C::PtoCom
                                                    << true;
    }

    void validacion()
    {
        QFETCH(Cambio, cambio);
        QFETCH(QString, mensaje);
        QFETCH(QString, titulo);
        QFETCH(CampoConfiguracion, foco);
        QFETCH(bool, usuarioEscrito);
        auto e = carga();
        cambio(*e);
        // Warehouse 3 is chosen after the change. AlmacenUsuario reading "3" shows the user's
        // values were written; "2", from siembra, shows they were not.
        e->EligeAlmacen(QStringLiteral("3"));
        const QMap<QString, QString> antes = valores();
        ScriptedMensaje mensajes;
        CampoConfiguracion enfocado = CampoConfiguracion::Ninguno;
        QVERIFY(!e->Guarda(&enfocado));
        QCOMPARE(mensajes.textos(), QStringList{mensaje});
        QCOMPARE(mensajes.mostrados.first().titulo, titulo);
        QCOMPARE(enfocado, foco);
        // Only the user's values may have been written, and only once their checks passed.
        QMap<QString, QString> despues = valores();
        QCOMPARE(despues.value(QStringLiteral("USUORDENES0/AlmacenUsuario")),
                 usuarioEscrito ? QStringLiteral("3") : QStringLiteral("2"));
        // Apart from the four user values nothing may differ, so the other settings are written
        // only when every check passes.
        QMap<QString, QString> sinUsuario = antes;
        for (const QString& clave : {QStringLiteral("CajaID"), QStringLiteral("CajeroID"),
                                     QStringLiteral("SucursalASUsuario"), QStringLiteral("AlmacenUsuario")}) {
            sinUsuario.remove(QStringLiteral("USUORDENES0/") + clave);
            despues.remove(QStringLiteral("USUORDENES0/") + clave);
        }
        QCOMPARE(despues, sinUsuario);
    }

    void sinPuertosSerie()
    {
        ScriptedMensaje mensajes;
        // With no serial ports, loading warns once and leaves PtoCom empty. Saving with the
        // display still on is then refused at PtoCom, and the stored "ttyS0" is kept.
        auto e = carga({});
        QVERIFY(e->puertos().isEmpty());
        QCOMPARE(e->PtoCom, QString());
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Este equipo no tiene puertos serie: no hay un puerto para el display.")});
        CampoConfiguracion foco;
        QVERIFY(!e->Guarda(&foco));
        QCOMPARE(foco, CampoConfiguracion::PtoCom);
        QVERIFY(mensajes.textos().last().contains(QStringLiteral("no tiene puertos serie")));
        QCOMPARE(registro().lee(QStringLiteral("PtoCom")), QStringLiteral("ttyS0"));

        // With the display off the save passes and writes Display "N", but PtoCom is left
        // untouched.
        e->CambiaDisplay(false);
        QVERIFY(e->Guarda(&foco));
        QCOMPARE(registro().lee(QStringLiteral("Display")), QStringLiteral("N"));
        QCOMPARE(registro().lee(QStringLiteral("PtoCom")), QStringLiteral("ttyS0")); // written only with a display
    }

    void conOrdenesIni()
    {
        {
            // Scoped so the file is saved and the object released before the model reads it.
            ArchivoIni ini(rutaOrdenesIni());
            ini.asigna(QStringLiteral("OrdenVta"), QStringLiteral("caja"), QStringLiteral("2"));
            ini.asigna(QStringLiteral("OrdenVta"), QStringLiteral("cajero"), QStringLiteral("1"));
            ini.asigna(QStringLiteral("OrdenVta"), QStringLiteral("sucursal"), QStringLiteral("1"));
            ini.asigna(QStringLiteral("OrdenVta"), QStringLiteral("Almacen"), QStringLiteral("1"));
            ini.guarda();
        }
        ScriptedMensaje mensajes;
        auto e = carga();
        // The four values now come from the file, not from SYSDBA's record.
        QVERIFY(e->UsaOrdenesIni());
        QCOMPARE(e->Caja(), QStringLiteral("2"));
        QCOMPARE(e->Cajero(), QStringLiteral("1"));
        QCOMPARE(e->AlmcID(), 1);
        e->EligeCaja(QStringLiteral("3"));
        e->EligeCajero(QStringLiteral("1"));
        e->EligeSucursal(QStringLiteral("2"));
        e->EligeAlmacen(QStringLiteral("3"));
        // Snapshot used to show the user's record is not touched by a save in ini mode.
        const QMap<QString, QString> antes = valores();
        CampoConfiguracion foco;
        QVERIFY2(e->Guarda(&foco), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
        const ArchivoIni ini(rutaOrdenesIni());
        // The saved values land in the OrdenVta section under the file's own key names.
        QCOMPARE(ini.valor(QStringLiteral("OrdenVta"), QStringLiteral("caja")), QStringLiteral("3"));
        QCOMPARE(ini.valor(QStringLiteral("OrdenVta"), QStringLiteral("cajero")), QStringLiteral("1"));
        QCOMPARE(ini.valor(QStringLiteral("OrdenVta"), QStringLiteral("sucursal")), QStringLiteral("2"));
        QCOMPARE(ini.valor(QStringLiteral("OrdenVta"), QStringLiteral("Almacen")), QStringLiteral("3"));
        const QMap<QString, QString> despues = valores();
        for (const QString& clave : {QStringLiteral("CajaID"), QStringLiteral("CajeroID"),
                                     QStringLiteral("SucursalASUsuario"), QStringLiteral("AlmacenUsuario")})
            QCOMPARE(despues.value(QStringLiteral("USUORDENES0/") + clave), antes.value(QStringLiteral("USUORDENES0/") + clave));
    }

    void preciosMostrados()
    {
        Registro& r = registro();
        const auto escribe = [&](int id, const char* nombre, QString valor) {
            // Writes one value into the Precio_<id> folder under OrdenesPV.
            r.ValorRegistro(QStringLiteral("OrdenesPV"), QStringLiteral("Precio_") + QString::number(id), QString(),
                            QString::fromLatin1(nombre), valor, false);
        };
        // Price lists by position: 1 Precio de lista, 2 Mayoreo, 3 Distribuidor, 4 Crédito, 5 Precio mínimo.
        const int ordenes[] = {0, 5, 0, 1, 0};
        // Every display name is blanked and the orders set to 0, 5, 0, 1, 0; list 2 then gets a
        // name of its own.
        for (int id = 1; id <= 5; ++id) {
            escribe(id, "nombre_mostrar", QString());
            escribe(id, "orden", QString::number(ordenes[id - 1]));
        }
        escribe(2, "nombre_mostrar", QStringLiteral("Medio mayoreo"));
        ScriptedMensaje mensajes;
        auto e = carga();
        QStringList vistos;
        for (const PrecioMostrado& p : std::as_const(e->Precios))
            vistos << QStringLiteral("%1 %2 %3").arg(p.id).arg(p.mostrarComo).arg(p.orden);
        // Blank names show default labels such as "P.Lista". The shown orders are not all the
        // stored ones: list 1, stored as 0, shows 1, and list 4, stored as 1, shows 7.
        QCOMPARE(vistos, (QStringList{QStringLiteral("1 P.Lista 1"), QStringLiteral("2 Medio mayoreo 5"),
                                      QStringLiteral("3 Distribuidor 6"), QStringLiteral("4 Crédito 7"),
                                      QStringLiteral("5 P.Mínimo 8")}));
        // List 3 is hidden and given order 9999. The save writes incluir "N" and orden "9999",
        // stores list 1's default label as its name, and keeps order 8 for list 5.
        e->Precios[2].mostrar = false;
        e->Precios[2].orden = 9999;
        CampoConfiguracion foco;
        QVERIFY(e->Guarda(&foco));
        const QMap<QString, QString> v = valores();
        QCOMPARE(v.value(QStringLiteral("Precio_1/nombre_mostrar")), QStringLiteral("P.Lista"));
        QCOMPARE(v.value(QStringLiteral("Precio_3/incluir")), QStringLiteral("N"));
        QCOMPARE(v.value(QStringLiteral("Precio_3/orden")), QStringLiteral("9999"));
        QCOMPARE(v.value(QStringLiteral("Precio_5/orden")), QStringLiteral("8"));
    }

    void cajerosDeLaCaja()
    {
        ScriptedMensaje mensajes;
        auto e = carga();
        const auto ids = [&] {
            QList<int> r;
            for (const OpcionConfiguracion& c : e->cajeros())
                r << c.id;
            return r;
        };
        // Cashier 1 works every register; 2 and 4 are assigned to register 1, 3 to registers 3 and 4.
        e->EligeCaja(QStringLiteral("1"));
        QCOMPARE(ids(), (QList<int>{4, 2, 1})); // by name
        e->EligeCajero(QStringLiteral("2"));
        // Moving to register 3 while cashier 2 is chosen clears the cashier, since 2 is not
        // assigned there.
        e->EligeCaja(QStringLiteral("3"));
        QCOMPARE(ids(), (QList<int>{3, 1}));
        QCOMPARE(e->Cajero(), EdicionConfiguracion::kNinguno); // not allowed on the new register
        e->EligeCajero(QStringLiteral("1"));
        // Cashier 1 stays when moving to register 4, because that cashier works every register.
        e->EligeCaja(QStringLiteral("4"));
        QCOMPARE(e->Cajero(), QStringLiteral("1"));
        e->EligeCaja(EdicionConfiguracion::kNinguno);
        // With no register chosen, the cashier list is empty.
        QVERIFY(e->cajeros().isEmpty());
    }

    void clientePredeterminado()
    {
        ScriptedMensaje mensajes;
        auto e = carga();
        // Clientes with an empty filter returns the model's own table. It holds one row per
        // customer address named "Dirección principal".
        TablaMemoria& clientes = e->Clientes({});
        const int conDireccion = sesion()
                                     .creaQuery(true)
                                     ->scalar(QStringLiteral("select count(*) from dirs_clientes"
                                                             " where nombre_consig = 'Dirección principal'"))
                                     .toInt();
        QCOMPARE(clientes.numeroRegistros(), conDireccion);
        QCOMPARE(&e->Clientes({}), &clientes); // read once
        // The last row is chosen, a different customer from the one siembra stored.
        clientes.irAFila(clientes.filas() - 1);
        const int id = clientes.valorActual(QStringLiteral("id")).toInt();
        const QString clave = clientes.valorActual(QStringLiteral("clave")).toString();
        const QString nombre = clientes.valorActual(QStringLiteral("nombre")).toString();
        QVERIFY(!clave.isEmpty());
        e->EligeCliente(id, clave, nombre);
        // Shown as "(clave) nombre".
        QCOMPARE(e->Cliente(), QStringLiteral("(%1) %2").arg(clave, nombre));
        CampoConfiguracion foco;
        QVERIFY(e->Guarda(&foco));
        // Stored as the numeric id, not as the clave.
        QCOMPARE(registro().lee(QStringLiteral("cliente predet")), QString::number(id));
    }

    void acumularConCombos()
    {
        ScriptedMensaje mensajes;
        auto e = carga();
        // With combos on, turning on accumulation is refused with one warning and the flag stays
        // off. Once combos is off, accumulation is accepted.
        QVERIFY(e->CambiaBandera(banderas::kCombos, true));
        QVERIFY(!e->CambiaBandera(banderas::kAcumular, true));
        QVERIFY(!e->Bandera(banderas::kAcumular));
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("No se permite acumular artículos iguales con descuentos por combos activos.")});
        QVERIFY(e->CambiaBandera(banderas::kCombos, false));
        QVERIFY(e->CambiaBandera(banderas::kAcumular, true));
        QVERIFY(e->Bandera(banderas::kAcumular));
    }

    void valoresQueNoSonNumeros()
    {
        // Non-numeric text stored under two keys that load as numbers.
        registro().escribe(QStringLiteral("precio1"), QStringLiteral("uno"));
        registro().escribe(QStringLiteral("cliente predet"), QStringLiteral("12a"));
        ScriptedMensaje mensajes;
        auto e = carga();
        // Both bad values are reported together in one warning, each shown as key: "value".
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados.first().titulo, kAviso);
        QVERIFY(mensajes.textos().first().contains(QStringLiteral("precio1: \"uno\"")));
        QVERIFY(mensajes.textos().first().contains(QStringLiteral("cliente predet: \"12a\"")));
        // Unreadable values load as -1 for the price and 0 for the customer.
        QCOMPARE(e->Precio1, -1);
        QCOMPARE(e->CveCte(), 0);
        QCOMPARE(registro().lee(QStringLiteral("precio1")), QStringLiteral("uno")); // loading writes nothing back
        CampoConfiguracion foco;
        // Saving stops at Precio1, so neither bad value is overwritten.
        QVERIFY(!e->Guarda(&foco));
        QCOMPARE(foco, CampoConfiguracion::Precio1);
        QCOMPARE(registro().lee(QStringLiteral("precio1")), QStringLiteral("uno"));
        QCOMPARE(registro().lee(QStringLiteral("cliente predet")), QStringLiteral("12a"));
    }

    void articulosExceptuados()
    {
        ScriptedMensaje mensajes;
        auto e = carga();
        e->CargaArticulos();
        // The caller owns the returned table, which has more than three articles to choose from.
        std::unique_ptr<TablaMemoria> articulos = e->ArticulosParaElegir({});
        QVERIFY(articulos->filas() > 3);
        const auto elige = [&](int fila) {
            return e->AgregaArticulo(articulos->valor(fila, 0).toInt(), articulos->texto(fila, 1));
        };
        QVERIFY(elige(0));
        QVERIFY(elige(1));
        QVERIFY(elige(2));
        // Row 1 a second time is refused with a warning.
        QVERIFY(!elige(1));
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("El artículo ya está en la lista")});
        // The first removal is answered No and the second Yes. Index 0 is the article taken from
        // row 0.
        mensajes.responde({mb::IdNo, mb::IdYes});
        QVERIFY(!e->QuitaArticulo(0));
        QVERIFY(e->QuitaArticulo(0));
        QCOMPARE(mensajes.mostrados.last().titulo, QStringLiteral("Eliminar"));
        QCOMPARE(mensajes.textos().last(),
                 QStringLiteral("¿Desea quitar el concepto ") + articulos->texto(0, 1) + QStringLiteral(" de la lista?"));
        CampoConfiguracion foco;
        QVERIFY(e->Guarda(&foco));
        // The two remaining articles are saved to zrt_ordenes_art with the session user as
        // creator.
        auto q = sesion().creaQuery(true);
        q->exec(QStringLiteral("select articulo_id, usuario_creador from zrt_ordenes_art order by articulo_id"));
        QList<int> guardados;
        while (q->next()) {
            guardados << q->toInt(0);
            QCOMPARE(q->string(1), QStringLiteral("SYSDBA"));
        }
        QList<int> esperados{articulos->valor(1, 0).toInt(), articulos->valor(2, 0).toInt()};
        std::sort(esperados.begin(), esperados.end());
        QCOMPARE(guardados, esperados);

        // A new model that loads afresh sees exactly those two articles.
        auto otra = carga();
        otra->CargaArticulos();
        QCOMPARE(otra->mArticulos().filas(), 2);
    }

    void baseDeConfiguracionInalcanzable()
    {
        ScriptedMensaje mensajes;
        auto e = carga();
        // fbConfig is offline while users are loaded and one is chosen. Each step shows its own
        // "Error" message, and the test reconnects before checking.
        sesion().fbConfig.disconnect();
        e->CargaUsuarios();
        e->EligeUsuario(QStringLiteral("CAJERO1"));
        sesion().fbConfig.connect();
        QCOMPARE(mensajes.mostrados.size(), 2);
        QCOMPARE(mensajes.mostrados.at(0).titulo, QStringLiteral("Error"));
        QVERIFY(mensajes.textos().at(0).startsWith(QStringLiteral("Error al cargar los usuarios: \n")));
        QVERIFY(mensajes.textos().at(1).startsWith(QStringLiteral("Error: \n")));
        QCOMPARE(mensajes.mostrados.at(1).titulo, QStringLiteral("Error"));
    }

    void otroUsuario()
    {
        ScriptedMensaje mensajes;
        auto e = carga();
        e->CargaUsuarios();
        QCOMPARE(e->usuarios().first().nombre, QStringLiteral("SYSDBA"));
        e->EligeUsuario(QStringLiteral("CAJERO1"));
        // CAJERO1's id, read from the usuarios table through fbConfig.
        const QString id = sesion()
                               .creaQuery(true, &sesion().fbConfig)
                               ->scalar(QStringLiteral("select usuario_id from usuarios where nombre = 'CAJERO1'"))
                               .toString();
        QCOMPARE(registroUsuario(sesion(), id, QStringLiteral("CAJERO1")), 0); // nothing configured yet
        // A user with no record shows no register and no branch.
        QCOMPARE(e->Caja(), EdicionConfiguracion::kNinguno);
        QCOMPARE(e->Sucursal(), EdicionConfiguracion::kNinguno);
        e->EligeCaja(QStringLiteral("2"));
        e->EligeCajero(QStringLiteral("1"));
        e->EligeSucursal(QStringLiteral("1"));
        e->EligeAlmacen(QStringLiteral("1"));
        CampoConfiguracion foco;
        QVERIFY2(e->Guarda(&foco), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
        // Read back through leeValoresUsuario, the same path other readers take.
        const ValoresUsuario v = leeValoresUsuario(sesion(), id, QStringLiteral("CAJERO1"));
        QCOMPARE(v.caja, 2);
        QCOMPARE(v.cajero, 1);
        QCOMPARE(v.sucursal, 1);
        QCOMPARE(v.almacen, 1);
        QCOMPARE(valorUsuario(QStringLiteral("CajaID")), QStringLiteral("1")); // SYSDBA's stay
    }

    void capturaVeLoGuardado()
    {
        ScriptedMensaje mensajes;
        auto e = carga();
        e->CambiaBandera(QStringLiteral("precio captura con iva"), true);
        e->CambiaBandera(QStringLiteral("PoliticasDesc"), true);
        e->CambiaBandera(QStringLiteral("preciomin"), true);
        e->CambiaBandera(QStringLiteral("vendedor_x_docto"), false);
        e->CambiaBandera(QStringLiteral("GenOrdenSinImp"), true);
        e->SerieCliente = QStringLiteral("GDL");
        const int otroCliente = sesion()
                                    .creaQuery(true)
                                    ->scalar(QStringLiteral("select max(cliente_id) from clientes where estatus = 'A'"))
                                    .toInt();
        // The last active customer, different from the one siembra stored.
        e->EligeCliente(otroCliente, QStringLiteral("C-1"), QStringLiteral("Cliente"));
        e->Precio2 = 2;
        CampoConfiguracion foco;
        QVERIFY(e->Guarda(&foco));

        // Another workstation opening a capture now.
        std::unique_ptr<Sesion> otra = m_demo->otraSesion();
        // A separate session reads the capture settings from its own registry, so every change
        // must have reached the database.
        const AjustesCaptura a = leeAjustesCaptura(otra->registro(), false);
        QVERIFY(a.precioCapturaConIva);
        QVERIFY(a.PrecSp);
        QVERIFY(a.NoPrecioMin);
        QVERIFY(!a.PedirVendedor);
        QVERIFY(a.OrdenSinImp);
        // FastPrint stays on from siembra's impresion rapida; the address is likewise siembra's.
        QVERIFY(a.FastPrint);
        QCOMPARE(a.CteID, otroCliente);
        QCOMPARE(a.SerieCliente, QStringLiteral("GDL"));
        QCOMPARE(a.CorreoRem, QStringLiteral("ventas@ferreteria.mx"));
        QCOMPARE(otra->registro().lee(QStringLiteral("precio2")), QStringLiteral("2"));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestEdicionConfiguracion)
#include "test_edicion_configuracion.moc"
