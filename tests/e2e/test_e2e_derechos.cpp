// Rights round trip on the Firebird server: SYSDBA installs the system, adds
// an option to the quotes module in the menu design window (opened by its
// hidden action, the only way to it) and sets CAJERO1's masks through the
// permissions window's model; CAJERO1's next login gets exactly those bits:
// the ribbon, the module masks and the authorisation prompt of an option
// without its bit.
#include "admin/edicion_permisos.h"
#include "admin/tfsis_diseno.h"
#include "app/area_modulos.h"
#include "app/tfmain.h"
#include "conductor_modal.h"
#include "erp_servidor.h"
#include "lists/tflista_ordenesvta.h"
#include "shell/sesion.h"
#include "shell/tfdbscript.h"
#include "support/scripted_mensaje.h"
#include "support/ventana_modal.h"

#include <QAction>
#include <QtTest>

namespace {

constexpr int kEspera = 120000;
// A refused login closes the main window: the messages then say why.

} // namespace

class TestE2eDerechos : public QObject {
    Q_OBJECT

    std::unique_ptr<ErpServidor> m_erp;

private Q_SLOTS:
    void initTestCase() { m_erp = std::make_unique<ErpServidor>(); }
    void cleanupTestCase() { m_erp.reset(); }

    void derechosDelAdministradorLleganAlCajero()
    {
        {
            ScriptedMensaje mensajes;
            ConductorModal conductor;
            conductor.alAbrirse<TfConecta>(
                [](TfConecta* c) { entra(c, QStringLiteral("SYSDBA"), testsupport::serverPassword()); });
            conductor.alAbrirse<TfDBScript>([](TfDBScript* d) {
                d->bActualizar->click();
                d->accept();
            });
            Sesion sesion;
            TfMain principal(sesion);
            principal.show();
            QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada() || principal.isHidden(), kEspera);
            QVERIFY2(sesion.Usuario == QLatin1String("SYSDBA"), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));

            QVERIFY(!principal.aSisPermisosDes->isVisible());
            QVERIFY(principal.aSisPermisosDes->shortcut().isEmpty());
            quint32 accesoDiseno = 0;
            enLaVentanaModal<Tfsis_diseno>([&](Tfsis_diseno* d) {
                accesoDiseno = d->Acceso;
                QVERIFY(d->diseno().AgregaOpcion(31, QStringLiteral("Autorizar devoluciones")));
            });
            principal.aSisPermisosDes->trigger();
            QCOMPARE(accesoDiseno, kTodosLosPermisos);

            EdicionPermisos permisos(sesion);
            permisos.Acceso = sesion.AccesoModulos[2];
            QVERIFY(permisos.PuedeModificar());
            permisos.EligeUsuario(QStringLiteral("CAJERO1"));
            permisos.Modificar();
            permisos.Marca(30, 1, true);  // orders: only "Consulta"
            permisos.Marca(31, 1, true);  // quotes: "Consulta" and "Nuevo"
            permisos.Marca(31, 2, true);
            permisos.Marca(31, 11, true); // the option just added
            QVERIFY2(permisos.Guarda(), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
            principal.close();
        }
        ScriptedMensaje mensajes;
        ConductorModal conductor;
        conductor.alAbrirse<TfConecta>([](TfConecta* c) { entra(c, QStringLiteral("CAJERO1"), kClaveCajero); });
        Sesion sesion;
        TfMain principal(sesion);
        principal.show();
        QTRY_VERIFY_WITH_TIMEOUT(principal.iniciada() || principal.isHidden(), kEspera);
        QVERIFY2(sesion.Usuario == QLatin1String("CAJERO1"), qPrintable(mensajes.textos().join(QLatin1Char('\n'))));
        QCOMPARE(sesion.AccesoModulos[30], 1u);
        QCOMPARE(sesion.AccesoModulos[31], 1u | 2u | 1024u);
        QCOMPARE(sesion.AccesoModulos[2], 0u);
        QCOMPARE(sesion.AccesoModulos[20], 0u);
        QVERIFY(principal.acPedidos->isEnabled());
        QVERIFY(principal.acCotiz->isEnabled());
        QVERIFY(!principal.aSisPermisos->isEnabled());
        QVERIFY(!principal.AcPrecios->isEnabled());
        principal.acCotiz->trigger();
        QCOMPARE(principal.area()->CurrentForm()->Acceso, 1u | 2u | 1024u);

        // Orders without "Nuevo": the button asks for another user, and No refuses.
        principal.acPedidos->trigger();
        auto* ordenes = qobject_cast<TfLista_ordenesvta*>(principal.area()->CurrentForm());
        QVERIFY(ordenes);
        QCOMPARE(ordenes->Acceso, 1u);
        mensajes.mostrados.clear();
        ordenes->bNuevo->trigger();
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("No tiene permisos para hacer una órden de venta nueva, "
                                                               "¿Desea que otro usuario lo autorice?")});
        QCOMPARE(mensajes.mostrados.at(0).titulo, QStringLiteral("Permisos"));
        principal.close();
    }
};

QTEST_MAIN(TestE2eDerechos)
#include "test_e2e_derechos.moc"
