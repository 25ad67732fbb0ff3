// The configuration window offscreen on the stand-in ERP: read-only until
// "Modificar", which cannot be released; "Guardar y cerrar" without it only
// closes; the right to save; the user list hidden by Ordenes.ini; the flag
// rule, the e-mail type and a refused then accepted save from the window.
#include "admin/banderas_configuracion.h"
#include "admin/tfconfiguracion.h"
#include "correo/google_falso.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "shell/valores_usuario.h"
#include "support/scripted_mensaje.h"
#include "support/sesion_demo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// With QUILVAS_CAPTURA=<folder>, the windows of the tests are saved for review.
void captura(QWidget* ventana, const QString& nombre)
{
    // Without the variable nothing is written, so normal runs leave no images.
    const QString carpeta = qEnvironmentVariable("QUILVAS_CAPTURA");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    // Each tab page is made current in turn and grabbed, with a 1-based page number in the file
    // name, e.g. configuracion_lectura_1.png for the first page; a widget that is not a
    // TfConfiguracion yields no files.
    auto* v = qobject_cast<TfConfiguracion*>(ventana);
    for (int i = 0; v && i < v->Paginas->count(); ++i) {
        v->Paginas->setCurrentIndex(i);
        ventana->grab().save(QStringLiteral("%1/%2_%3.png").arg(carpeta, nombre).arg(i + 1));
    }
}

} // namespace

// One SesionDemo is shared by every slot, and QtTest runs slots in declaration order, so registry
// values written by one test, such as the mail keys of botonGoogle, are still there for the tests
// after it.
class TestTfConfiguracion : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;
    // Working directory for the whole run: initTestCase switches to it and cleanupTestCase goes
    // back to m_anterior.
    QTemporaryDir m_trabajo;
    QString m_anterior;

    Sesion& sesion() { return m_demo->sesion(); }

    // Opens a shown window with the given access mask, all rights by default; the lambda lists the
    // serial ports offered, which is why soloLecturaHastaModificar expects two entries in
    // vPtoTorre.
    std::unique_ptr<TfConfiguracion> abre(quint32 acceso = kTodosLosPermisos)
    {
        auto v = std::make_unique<TfConfiguracion>(sesion(), nullptr,
                                                   [] { return QStringList{QStringLiteral("ttyS1"), QStringLiteral("ttyS0")}; });
        v->Acceso = acceso;
        v->resize(1180, 780);
        v->show();
        return v;
    }

    // Every registry row of tipo 'V' as id to value, so a test can compare the whole stored
    // configuration before and after an action.
    QMap<QString, QString> valores()
    {
        auto q = sesion().creaQuery(true);
        q->exec(QStringLiteral("select registro_id, valor from zrt_registro where tipo = 'V'"));
        QMap<QString, QString> v;
        while (q->next())
            v.insert(q->string(0), q->string(1));
        return v;
    }

    // What the window's editable controls allow now.
    QList<bool> editables(TfConfiguracion* v)
    {
        // Twelve flags in a fixed order; the last two read the price grid's model at row 0: column
        // 1 editable, column 2 user-checkable.
        return {v->vCaja->isEnabled(),
                v->vPrecio1->isEnabled(),
                v->chCajaDisplay->isEnabled(),
                v->cBanderas.value(banderas::kCombos)->isEnabled(),
                !v->edSerieC->isReadOnly(),
                !v->vCorreoRem->isReadOnly(),
                !v->vPass->isReadOnly(),
                v->bBuscaCliente->isEnabled(),
                v->bAddArt->isEnabled(),
                v->bDelArt->isEnabled(),
                bool(v->gPrecios->model()->flags(v->gPrecios->model()->index(0, 1)) & Qt::ItemIsEditable),
                bool(v->gPrecios->model()->flags(v->gPrecios->model()->index(0, 2)) & Qt::ItemIsUserCheckable)};
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_anterior = QDir::currentPath();
        QDir::setCurrent(m_trabajo.path());
        m_demo = std::make_unique<SesionDemo>();
        ValoresUsuario u;
        u.caja = 1;
        u.cajero = 1;
        u.sucursal = 1;
        u.almacen = 1;
        // SYSDBA gets caja 1, which the window shows as "Caja 1 Mostrador", and sucursal 1, which
        // guardaDesdeLaVentana later changes to 2.
        escribeValoresUsuario(sesion(), QStringLiteral("0"), QStringLiteral("SYSDBA"), u);
        // precio1 = 1 is shown as "Precio de lista" with caption P.Lista; precio2 starts at 4 so
        // that choosing Mayoreo visibly stores 2.
        sesion().registro().escribe(QStringLiteral("precio1"), QStringLiteral("1"));
        sesion().registro().escribe(QStringLiteral("precio2"), QStringLiteral("4"));
    }

    void cleanupTestCase()
    {
        // The session goes first, in the reverse order of initTestCase, before the old directory
        // is restored.
        m_demo.reset();
        QDir::setCurrent(m_anterior);
    }

    void soloLecturaHastaModificar()
    {
        ScriptedMensaje mensajes;
        auto v = abre();
        QCOMPARE(v->vCaja->currentText(), QStringLiteral("Caja 1 Mostrador"));
        QCOMPARE(v->vPrecio1->currentText(), QStringLiteral("Precio de lista"));
        QCOMPARE(v->gPrecios->model()->index(0, 1).data().toString(), QStringLiteral("P.Lista"));
        QVERIFY(v->bSave->isEnabled());
        // Before Modificar all twelve controls are locked, even though bSave is already enabled.
        QCOMPARE(editables(v.get()), QList<bool>(12, false));
        QCOMPARE(v->vPass->echoMode(), QLineEdit::Password);
        QVERIFY(!v->btnGoogle->isEnabled());
        captura(v.get(), QStringLiteral("configuracion_lectura"));

        v->bEdit->trigger();
        QVERIFY(v->bEdit->isChecked());
        QCOMPARE(editables(v.get()), QList<bool>(12, true));
        // The tower port depends on "Caja con display" being checked, not only on editing.
        QVERIFY(!v->vPtoTorre->isEnabled()); // only with "Caja con display"
        v->chCajaDisplay->click();
        QVERIFY(v->vPtoTorre->isEnabled());
        QCOMPARE(v->vPtoTorre->count(), 2);

        // Modificar is one-way: a second trigger keeps it checked and everything editable.
        v->bEdit->trigger(); // pressing it again does not leave editing
        QVERIFY(v->bEdit->isChecked());
        QCOMPARE(editables(v.get()), QList<bool>(12, true));
        QVERIFY(!v->btnGoogle->isEnabled());
        captura(v.get(), QStringLiteral("configuracion_edicion"));
        QCOMPARE(mensajes.textos(), QStringList());
    }

    void guardarSinModificarSoloCierra()
    {
        ScriptedMensaje mensajes;
        auto v = abre();
        const QMap<QString, QString> antes = valores();
        // Without Modificar, saving hides the window and the V rows stay identical, with no
        // message.
        v->bSave->trigger();
        QVERIFY(!v->isVisible());
        QCOMPARE(valores(), antes);
        QCOMPARE(mensajes.textos(), QStringList());
    }

    void sinDerechoDeModificar()
    {
        ScriptedMensaje mensajes;
        // Mask 1 lacks the right to save: bSave is disabled while Modificar stays available.
        auto v = abre(1);
        QVERIFY(!v->bSave->isEnabled());
        QVERIFY(v->bEdit->isEnabled());
    }

    void ordenesIniOcultaElUsuario()
    {
        {
            QFile ini(rutaOrdenesIni());
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // caja=2 here is what makes the window show "Caja 2 Mostrador" instead of the
            // session's caja 1.
            ini.write("[OrdenVta]\ncaja=2\ncajero=1\nsucursal=1\nAlmacen=1\n");
        }
        ScriptedMensaje mensajes;
        auto v = abre();
        // The file exists only while the first window is built, so the second window opens without
        // it and shows the user list with SYSDBA.
        QFile::remove(rutaOrdenesIni());
        QVERIFY(v->vUsuario->isHidden());
        QVERIFY(v->lUsuario->isHidden());
        QCOMPARE(v->vCaja->currentText(), QStringLiteral("Caja 2 Mostrador"));

        auto sinIni = abre();
        QVERIFY(!sinIni->vUsuario->isHidden());
        QCOMPARE(sinIni->vUsuario->currentText(), QStringLiteral("SYSDBA"));
    }

    void acumularConCombos()
    {
        ScriptedMensaje mensajes;
        auto v = abre();
        v->bEdit->trigger();
        // Combos are turned on first; clicking Acumular afterwards is refused, the box stays
        // unchecked and exactly one warning is shown.
        v->cBanderas.value(banderas::kCombos)->click();
        QCheckBox* acumular = v->cBanderas.value(banderas::kAcumular);
        acumular->click();
        QVERIFY(!acumular->isChecked());
        QCOMPARE(mensajes.textos(),
                 QStringList{QStringLiteral("No se permite acumular artículos iguales con descuentos por combos activos.")});
    }

    void tipoDeCorreo()
    {
        ScriptedMensaje mensajes;
        auto v = abre();
        v->bEdit->trigger();
        v->vPass->setText(QStringLiteral("clave"));
        // Index 1 is the Google type: the typed password is cleared, host and port are set to
        // kHostGoogle and 587 and locked, and only the Google button is enabled until index 0
        // restores them.
        v->CBTipoCorreo->setCurrentIndex(1);
        QCOMPARE(v->vPass->text(), QString());
        QCOMPARE(v->vHost->text(), EdicionConfiguracion::kHostGoogle);
        QCOMPARE(v->vPuerto->text(), QStringLiteral("587"));
        QVERIFY(!v->vPass->isEnabled() && !v->vHost->isEnabled() && !v->vPuerto->isEnabled());
        QVERIFY(v->btnGoogle->isEnabled());
        v->CBTipoCorreo->setCurrentIndex(0);
        QVERIFY(v->vPass->isEnabled() && v->vHost->isEnabled() && v->vPuerto->isEnabled());
        QVERIFY(!v->btnGoogle->isEnabled());
    }

    // "Google" against a local stand-in of Google's token endpoint: the
    // browser's redirect gives the tokens, the password field gets the access
    // token (masked) and the account is saved as a Google one.
    void botonGoogle()
    {
        GoogleFalso google;
        google.token.json.insert(QStringLiteral("refresh_token"), QStringLiteral("refresco-nuevo"));
        Registro& r = sesion().registro();
        r.escribe(clave_correo::kUrlToken, google.urlToken().toString());
        r.escribe(clave_correo::kClienteId, QStringLiteral("123-cliente"));
        r.escribe(clave_correo::kClienteSecreto, QStringLiteral("secreto-cliente"));
        ScriptedMensaje mensajes;
        auto v = abre();
        v->bEdit->trigger();
        v->CBTipoCorreo->setCurrentIndex(1);
        v->vCorreoRem->clear();
        v->btnGoogle->click();
        // An empty sender address is rejected before any authorization starts.
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Debe proporcionar un correo.")});

        QNetworkAccessManager navegador;
        // No real browser is opened: the callback reads redirect_uri and state from the
        // authorization URL and requests that redirect itself with the same state and a code,
        // which lets the window finish the token exchange.
        v->navegadorGoogle.abre = [&navegador](const QUrl& url) {
            QUrl redirect(QUrlQuery(url).queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded));
            redirect.setQuery(QStringLiteral("state=") + QUrlQuery(url).queryItemValue(QStringLiteral("state")) +
                              QStringLiteral("&code=c0d1go"));
            QNetworkReply* respuesta = navegador.get(QNetworkRequest(redirect));
            QObject::connect(respuesta, &QNetworkReply::finished, respuesta, &QObject::deleteLater);
        };
        // With an address present the second click goes through the whole flow, so the last
        // message is the completion notice.
        v->vCorreoRem->setText(QStringLiteral("ventas@ferreteria.example"));
        v->btnGoogle->click();
        QCOMPARE(mensajes.textos().constLast(), QStringLiteral("Autorización completa."));
        QCOMPARE(v->vPass->text(), QStringLiteral("acceso-nuevo"));
        QCOMPARE(v->vPass->echoMode(), QLineEdit::Password);
        QCOMPARE(r.lee(QStringLiteral("TipoAutorizacion")), QStringLiteral("Google"));
        QCOMPARE(r.lee(QStringLiteral("CorreoRem")), QStringLiteral("ventas@ferreteria.example"));
        QCOMPARE(r.lee(QStringLiteral("Password")), QStringLiteral("acceso-nuevo"));
        QCOMPARE(r.lee(QStringLiteral("TokenRefresco")), QStringLiteral("refresco-nuevo"));
        QCOMPARE(r.lee(QStringLiteral("Host")), EdicionConfiguracion::kHostGoogle);
        const qint64 expira = r.lee(QStringLiteral("TiempoExpiracion")).toLongLong();
        // The expiry is stored as an absolute epoch time about 3599 seconds ahead; the 60-second
        // margin absorbs the time the test itself takes.
        QVERIFY(qAbs(expira - QDateTime::currentSecsSinceEpoch() - 3599) < 60);
    }

    void guardaDesdeLaVentana()
    {
        ScriptedMensaje mensajes;
        auto v = abre();
        v->bEdit->trigger();
        v->Paginas->setCurrentIndex(2);
        // Clearing the branch on page 2 makes the save fail: the window stays open, shows one
        // message and jumps back to page 0.
        v->vSucursal->setCurrentIndex(-1);
        v->bSave->trigger();
        QVERIFY(v->isVisible());
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("Debe seleccionar una sucursal")});
        QCOMPARE(v->Paginas->currentIndex(), 0);

        v->vSucursal->setCurrentIndex(v->vSucursal->findText(QStringLiteral("Sucursal Zapopan")));
        v->vPrecios2->setCurrentIndex(v->vPrecios2->findText(QStringLiteral("Mayoreo")));
        v->edSerieC->setText(QStringLiteral("ZAP"));
        v->bSave->trigger();
        QVERIFY(!v->isVisible());
        // Still one message: the successful save adds none, and closes the window.
        QCOMPARE(mensajes.textos().size(), 1);
        QCOMPARE(sesion().registro().lee(QStringLiteral("precio2")), QStringLiteral("2"));
        QCOMPARE(sesion().registro().lee(QStringLiteral("SerieCliente")), QStringLiteral("ZAP"));
        // Zapopan is stored as sucursal 2 in SYSDBA's values, while Mayoreo is stored as precio2 =
        // 2.
        QCOMPARE(leeValoresUsuario(sesion(), QStringLiteral("0"), QStringLiteral("SYSDBA")).sucursal, 2);
    }
};

QTEST_MAIN(TestTfConfiguracion)
#include "test_tfconfiguracion.moc"
