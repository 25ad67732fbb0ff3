// The module dispatcher with test windows: one window per module, rights,
// the article list's rule, unknown modules, closing, creation errors.
#include "app/area_modulos.h"
#include "app/despachador.h"
#include "app/panel_fondo.h"
#include "shell/tmform.h"
#include "shell/sesion.h"
#include "support/scripted_mensaje.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

// Records every key passed to DoIt; registered for modules 30 and 9.
class VentanaUno : public TMForm {
    Q_OBJECT

public:
    VentanaUno() { setWindowTitle(QStringLiteral("Ventana uno")); }
    void DoIt(const QString& Clave) override { claves << Clave; }
    QStringList claves;
};

class VentanaDos : public TMForm {
    Q_OBJECT

public:
    VentanaDos() { setWindowTitle(QStringLiteral("Ventana dos")); }
};

class VentanaFallida : public TMForm {
    Q_OBJECT

public:
    // Creation always throws, so the dispatcher's error path runs; its message ends with this
    // exception text.
    VentanaFallida() { throw std::runtime_error("sin catálogo"); }
};

namespace {

const QString kSinPermiso = QStringLiteral("No tiene permisos para acceder a esta ventana");

int ventanasHospedadas(AreaModulos& area)
{
    // Only TMForm objects that are direct children of pParent are counted, that is the windows
    // hosted in the area.
    return int(area.pParent->findChildren<TMForm*>(Qt::FindDirectChildrenOnly).size());
}

} // namespace

class TestDespachador : public QObject {
    Q_OBJECT

    std::unique_ptr<Sesion> m_sesion;
    std::unique_ptr<QWidget> m_ventana;
    AreaModulos* m_area = nullptr;
    std::unique_ptr<Despachador> m_despachador;

private Q_SLOTS:
    // Runs before each test function: a fresh session, a shown host window with the area in a
    // layout, and a dispatcher with modules 30 and 9 on VentanaUno and 31 on VentanaDos.
    void init()
    {
        m_sesion = std::make_unique<Sesion>();
        m_ventana = std::make_unique<QWidget>();
        m_area = new AreaModulos(m_ventana.get());
        (new QVBoxLayout(m_ventana.get()))->addWidget(m_area);
        // The size matters because each hosted window is expected to fill pParent's rectangle.
        m_ventana->resize(800, 600);
        m_ventana->show();
        m_despachador = std::make_unique<Despachador>(*m_sesion, *m_area);
        m_despachador->RegistraModulo(30, ClaseVentana::de<VentanaUno>());
        m_despachador->RegistraModulo(31, ClaseVentana::de<VentanaDos>());
        m_despachador->RegistraModulo(9, ClaseVentana::de<VentanaUno>());
    }

    void cleanup()
    {
        // The dispatcher is built on references to the session and the area, so it goes first; the
        // host window then deletes the area with it, and the session goes last.
        m_despachador.reset();
        m_ventana.reset();
        m_sesion.reset();
    }

    void oneWindowPerModule()
    {
        ScriptedMensaje mensajes;
        m_sesion->AccesoModulos[30] = 5;
        m_despachador->AbreModulo(30, QString());
        // The second opening reuses the window; claves holding only "F-12" shows the empty key of
        // the first opening never reached DoIt.
        m_despachador->AbreModulo(30, QStringLiteral("F-12"));

        QCOMPARE(m_despachador->ventanasAbiertas().claves(), QStringList{QStringLiteral("VentanaUno")});
        QCOMPARE(ventanasHospedadas(*m_area), 1);
        auto* v = qobject_cast<VentanaUno*>(m_area->CurrentForm());
        QVERIFY(v);
        QCOMPARE(v->Tag, 30);
        // Acceso is taken from AccesoModulos[30], set to 5 above.
        QCOMPARE(v->Acceso, 5u);
        QCOMPARE(v->claves, QStringList{QStringLiteral("F-12")}); // the second opening hands over its key
        QCOMPARE(v->geometry(), m_area->pParent->rect());
        QCOMPARE(m_area->Modulo->text(), QStringLiteral("Ventana uno"));
        QVERIFY(m_area->bClose->isVisible());
        QVERIFY(mensajes.mostrados.isEmpty());

        // Another module is another window, shown over the first.
        m_sesion->AccesoModulos[31] = 1;
        m_despachador->AbreModulo(31, QString());
        QCOMPARE(m_despachador->ventanasAbiertas().cuenta(), 2);
        QCOMPARE(m_area->Modulo->text(), QStringLiteral("Ventana dos"));
        // Going back to the first shows it again without a new instance.
        m_despachador->AbreModulo(30, QString());
        QCOMPARE(m_area->CurrentForm(), v);
        QCOMPARE(m_area->Modulo->text(), QStringLiteral("Ventana uno"));
        QCOMPARE(ventanasHospedadas(*m_area), 2);
    }

    void refusedWithoutRights()
    {
        ScriptedMensaje mensajes;
        // A fresh session grants no rights, so both module 30 and module 2 are refused.
        m_despachador->RegistraModulo(2, ClaseVentana::de<VentanaDos>(), true);
        m_despachador->AbreModulo(30, QString());
        m_despachador->AbreModulo(2, QString());

        QCOMPARE(mensajes.textos(), (QStringList{kSinPermiso, kSinPermiso}));
        QCOMPARE(mensajes.mostrados.first().titulo, kAvisoSistema);
        QCOMPARE(mb::icono(mensajes.mostrados.first().opciones), unsigned(mb::IconInformation));
        QCOMPARE(m_despachador->ventanasAbiertas().cuenta(), 0);
        QCOMPARE(ventanasHospedadas(*m_area), 0);
        QVERIFY(!m_area->bClose->isVisible());
    }

    void articleListTakesRightsOfTheLists_data()
    {
        // Module 9 ends with the rights of module 31 when nonzero, otherwise those of 30: 3 and 1
        // give 3, 0 and 1 give 1, 0 and 0 give 0 and a refusal.
        QTest::addColumn<quint32>("cotizaciones");
        QTest::addColumn<quint32>("ordenes");
        QTest::addColumn<quint32>("articulos");
        QTest::newRow("quotes first") << 3u << 1u << 3u;
        QTest::newRow("orders when no quotes") << 0u << 1u << 1u;
        QTest::newRow("neither: refused") << 0u << 0u << 0u;
    }
    void articleListTakesRightsOfTheLists()
    {
        QFETCH(quint32, cotizaciones);
        QFETCH(quint32, ordenes);
        QFETCH(quint32, articulos);
        ScriptedMensaje mensajes;
        m_sesion->AccesoModulos[9] = 7; // whatever it held before is replaced
        m_sesion->AccesoModulos[31] = cotizaciones;
        m_sesion->AccesoModulos[30] = ordenes;
        m_despachador->AbreModulo(9, QString());

        // Entry 9 is rewritten with the borrowed rights even when they are zero.
        QCOMPARE(m_sesion->AccesoModulos[9], articulos);
        if (articulos == 0) {
            QCOMPARE(mensajes.textos(), QStringList{kSinPermiso});
            QVERIFY(!m_area->CurrentForm());
        } else {
            QVERIFY(mensajes.mostrados.isEmpty());
            QCOMPARE(m_area->CurrentForm()->Acceso, articulos);
            QCOMPARE(m_area->CurrentForm()->Tag, 9);
        }
    }

    void unknownModuleDoesNothing_data()
    {
        QTest::addColumn<int>("modulo");
        // 77 and -1 are not modules; 20 has no window registered in init.
        QTest::newRow("not a module") << 77;
        QTest::newRow("window not built") << 20;
        QTest::newRow("negative") << -1;
    }
    void unknownModuleDoesNothing()
    {
        QFETCH(int, modulo);
        ScriptedMensaje mensajes;
        // Full rights on every module, so a refusal cannot be why nothing opens.
        m_sesion->AccesoModulos.fill(kTodosLosPermisos);
        m_despachador->AbreModulo(modulo, QStringLiteral("clave"));
        QVERIFY(mensajes.mostrados.isEmpty());
        QCOMPARE(m_despachador->ventanasAbiertas().cuenta(), 0);
        QCOMPARE(ventanasHospedadas(*m_area), 0);
        QVERIFY(!m_despachador->Disponible(modulo));
    }

    void closingTheLastWindowEmptiesTheCaption()
    {
        m_sesion->AccesoModulos.fill(1);
        m_despachador->AbreModulo(30, QString());
        m_despachador->AbreModulo(31, QString());
        QPointer<TMForm> dos = m_area->CurrentForm();

        m_area->bClose->click();
        // QTRY_ lets the deletion and the caption update happen through the event loop if they are
        // deferred.
        QTRY_VERIFY(!dos);
        // Closing the top window brings the earlier one back as current, with its caption.
        QTRY_COMPARE(m_area->Modulo->text(), QStringLiteral("Ventana uno"));
        QVERIFY(m_area->bClose->isVisible());
        QCOMPARE(m_despachador->ventanasAbiertas().claves(), QStringList{QStringLiteral("VentanaUno")});

        QPointer<TMForm> uno = m_area->CurrentForm();
        m_area->bClose->click();
        QTRY_VERIFY(!uno);
        QTRY_VERIFY(m_area->bClose->isHidden());
        QCOMPARE(m_area->Modulo->text(), QString());
        QVERIFY(!m_area->CurrentForm());
        QCOMPARE(m_despachador->ventanasAbiertas().cuenta(), 0);

        // Closed means gone: opening the module again makes a new window.
        m_despachador->AbreModulo(30, QString());
        // A new instance is hosted, since the closed one was removed from the open windows.
        QVERIFY(m_area->CurrentForm());
        QCOMPARE(ventanasHospedadas(*m_area), 1);
    }

    void windowThatFailsToOpen()
    {
        ScriptedMensaje mensajes;
        m_sesion->AccesoModulos.fill(1);
        m_despachador->RegistraModulo(10, ClaseVentana::de<VentanaFallida>());
        m_despachador->AbreModulo(10, QString());
        QCOMPARE(mensajes.mostrados.size(), 1);
        QCOMPARE(mensajes.mostrados.first().titulo, kError);
        QCOMPARE(mensajes.mostrados.first().texto, QStringLiteral("Ocurrio un error al crear la ventana\nsin catálogo"));
        QCOMPARE(m_despachador->ventanasAbiertas().cuenta(), 0);
        QVERIFY(!m_area->CurrentForm());
    }

    void releasedByKey()
    {
        m_sesion->AccesoModulos.fill(1);
        TMForm* creada = nullptr;
        // Show is false and CustomTitle " 2024" is given; the created window comes back through
        // the last argument.
        QVERIFY(m_despachador->AbreVentana(31, QString(), ClaseVentana::de<VentanaDos>(), false,
                                           QStringLiteral(" 2024"), &creada));
        QPointer<TMForm> ventana = creada;
        QCOMPARE(ventana->CustomTitle, QStringLiteral(" 2024"));
        QCOMPARE(ventana->windowTitle(), QStringLiteral(" 2024"));
        QVERIFY(ventana->isHidden()); // opened without showing
        QVERIFY(!m_area->CurrentForm());

        // The key is the class name followed by the custom title: "VentanaDos" + " 2024" gives
        // "VentanaDos 2024".
        m_despachador->LiberaVentana(QStringLiteral("VentanaDos 2024"));
        QTRY_VERIFY(!ventana);
        QCOMPARE(m_despachador->ventanasAbiertas().cuenta(), 0);
    }
};

QTEST_MAIN(TestDespachador)
#include "test_despachador.moc"
