// The company choice and the second-user dialog, driven with the keyboard
// while they run modally.
#include "shell/tfacceso.h"
#include "shell/tfempresas.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs the steps once the dialog is on screen. It is modal: the steps close
// it; when they fail half-way it is closed for them, so the test goes on.
void cuandoAparezca(QDialog* dialogo, std::function<void()> pasos)
{
    // A zero-delay timer fires only once the event loop runs, which is inside the dialog's exec(),
    // so the steps act on the live modal dialog. With dialogo as context, the call is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(0, dialogo, [dialogo, pasos] {
        // If the window is never exposed, the steps are skipped and the dialog is closed below, so
        // the test does not hang.
        if (QTest::qWaitForWindowExposed(dialogo))
            pasos();
        // A failing QCOMPARE or QVERIFY returns early from the steps lambda and leaves the dialog
        // open. done(-1) then ends exec() with -1, which matches neither Accepted nor Rejected.
        if (dialogo->isVisible())
            dialogo->done(-1);
    });
}

} // namespace

class TestDialogosLogin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void companyListSortedWithTheLastOneChosen_data()
    {
        QTest::addColumn<QStringList>("empresas");
        QTest::addColumn<QString>("ultima");
        QTest::addColumn<QString>("elegida");
        // Given unsorted on purpose: every row expects the list to read DEMO, MATRIZ, SUCURSAL.
        const QStringList tres{QStringLiteral("SUCURSAL"), QStringLiteral("DEMO"), QStringLiteral("MATRIZ")};
        QTest::newRow("the last company") << tres << "MATRIZ" << "MATRIZ";
        // CERRADA is not in the list, so the first entry after sorting, DEMO, is chosen.
        QTest::newRow("last one no longer exists: the first") << tres << "CERRADA" << "DEMO";
        QTest::newRow("no last company: the first") << tres << "" << "DEMO";
    }
    void companyListSortedWithTheLastOneChosen()
    {
        QFETCH(QStringList, empresas);
        QFETCH(QString, ultima);
        QFETCH(QString, elegida);
        TfEmpresas dialogo(empresas, ultima);
        QStringList orden;
        cuandoAparezca(&dialogo, [&] {
            QCOMPARE(QApplication::focusWidget(), dialogo.vEmpresas);
            for (int i = 0; i < dialogo.vEmpresas->count(); ++i)
                orden << dialogo.vEmpresas->item(i)->text();
            // Enter moves to "&Aceptar", a second Enter chooses.
            QTest::keyClick(dialogo.vEmpresas, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), dialogo.bOk);
            QTest::keyClick(dialogo.bOk, Qt::Key_Return);
        });
        // orden is filled during this exec(), so it is compared only after exec() returns.
        QCOMPARE(dialogo.exec(), int(QDialog::Accepted));
        QCOMPARE(dialogo.windowTitle(), QStringLiteral("Seleccione una empresa"));
        QCOMPARE(orden, (QStringList{QStringLiteral("DEMO"), QStringLiteral("MATRIZ"), QStringLiteral("SUCURSAL")}));
        QCOMPARE(dialogo.elegida(), elegida);
    }

    void companyByDoubleClickAndCancel()
    {
        TfEmpresas dialogo({QStringLiteral("A"), QStringLiteral("B")}, QString());
        cuandoAparezca(&dialogo, [&] {
            // Index 1 is B because the list is sorted A, B. The single click selects it before the
            // double click accepts it.
            QListWidgetItem* b = dialogo.vEmpresas->item(1);
            const QPoint centro = dialogo.vEmpresas->visualItemRect(b).center();
            QTest::mouseClick(dialogo.vEmpresas->viewport(), Qt::LeftButton, {}, centro);
            QTest::mouseDClick(dialogo.vEmpresas->viewport(), Qt::LeftButton, {}, centro);
        });
        QCOMPARE(dialogo.exec(), int(QDialog::Accepted));
        QCOMPARE(dialogo.elegida(), QStringLiteral("B"));

        TfEmpresas cancelado({QStringLiteral("A"), QStringLiteral("B")}, QString());
        cuandoAparezca(&cancelado, [&] { cancelado.bCancel->click(); });
        QCOMPARE(cancelado.exec(), int(QDialog::Rejected));

        TfEmpresas vacio({}, QString());
        // Starts true so that, if the steps never run, the check below fails instead of passing.
        bool habilitado = true;
        cuandoAparezca(&vacio, [&] { habilitado = vacio.bOk->isEnabled(); });
        // Nothing in the steps closes this dialog, so the helper ends it with done(-1). The result
        // is not checked.
        vacio.exec();
        QVERIFY(!habilitado);
    }

    void secondUserRetriesUntilTheCredentialsAreGood()
    {
        TfAcceso dialogo;
        QList<QPair<QString, QString>> intentos;
        cuandoAparezca(&dialogo, [&] {
            QCOMPARE(dialogo.windowTitle(), QStringLiteral("Acceso al sistema"));
            QCOMPARE(QApplication::focusWidget(), dialogo.vUser);
            QTest::keyClicks(dialogo.vUser, QStringLiteral("cajero1"));
            // Typed in lower case, the user field shows it in upper case, and the check function
            // receives that upper-case form.
            QCOMPARE(dialogo.vUser->text(), QStringLiteral("CAJERO1"));
            QTest::keyClick(dialogo.vUser, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), dialogo.vPass);
            QTest::keyClicks(dialogo.vPass, QStringLiteral("mala"));
            QTest::keyClick(dialogo.vPass, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), dialogo.bOk);
            // The check function answers false for mala, so this Enter is the first, refused
            // attempt.
            QTest::keyClick(dialogo.bOk, Qt::Key_Return);
            // Refused: the dialog stays, back on the user.
            QVERIFY(dialogo.isVisible());
            QCOMPARE(QApplication::focusWidget(), dialogo.vUser);
            dialogo.vPass->setText(QStringLiteral("buena"));
            dialogo.bOk->click();
        });
        // solicita calls the function with user and password on each accept attempt and returns
        // true once it answers true. The first argument false leaves the user field editable,
        // unlike true below.
        const bool confirmado = dialogo.solicita(false, [&](const QString& u, const QString& c) {
            intentos.append({u, c});
            return c == QLatin1String("buena");
        });
        QVERIFY(confirmado);
        // Exactly two calls, mala and then buena, with no further call after the success.
        QCOMPARE(intentos.size(), 2);
        QCOMPARE(intentos.first(), qMakePair(QStringLiteral("CAJERO1"), QStringLiteral("mala")));
        QCOMPARE(dialogo.vPass->echoMode(), QLineEdit::Password);
        QVERIFY(dialogo.vPass->text().isEmpty()); // the password does not stay in the dialog
    }

    void onlySysdbaAndCancel()
    {
        TfAcceso dialogo;
        bool soloLectura = false;
        QString usuario;
        cuandoAparezca(&dialogo, [&] {
            soloLectura = dialogo.vUser->isReadOnly();
            usuario = dialogo.vUser->text();
            dialogo.bCancel->click();
        });
        int llamadas = 0;
        // The counting function would answer true on any call, so llamadas staying 0 shows that
        // cancel ends without checking anything.
        QVERIFY(!dialogo.solicita(true, [&](const QString&, const QString&) { return ++llamadas > 0; }));
        QVERIFY(soloLectura);
        // With true, the user is fixed to SYSDBA and cannot be edited.
        QCOMPARE(usuario, QStringLiteral("SYSDBA"));
        QCOMPARE(llamadas, 0);

        // The next request starts clean and editable.
        cuandoAparezca(&dialogo, [&] {
            soloLectura = dialogo.vUser->isReadOnly();
            usuario = dialogo.vUser->text();
            dialogo.reject();
        });
        // The same dialog object is reused, so the read-only SYSDBA state of the previous request
        // must not carry over.
        dialogo.solicita(false, [](const QString&, const QString&) { return true; });
        QVERIFY(!soloLectura);
        QVERIFY(usuario.isEmpty());
    }
};

QTEST_MAIN(TestDialogosLogin)
#include "test_dialogos_login.moc"
