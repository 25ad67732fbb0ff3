// Spanish on the standard dialogs: the message boxes of Mensaje, and, with
// Qt's own translations loaded as the program does at start-up, the buttons
// of Qt's dialogs and the context menu of a text field.
#include "comun/mensaje_dialogo.h"
#include "comun/traducciones_qt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// The visible texts of the buttons of a dialog, without the accelerator marks.
QStringList textosBotones(const QWidget* dialogo)
{
    QStringList textos;
    for (const QAbstractButton* b : dialogo->findChildren<QAbstractButton*>()) {
        if (b->isVisibleTo(dialogo))
            textos << QString(b->text()).remove(QLatin1Char('&'));
    }
    return textos;
}

QStringList textosMenu(const QMenu& menu)
{
    QStringList textos;
    for (const QAction* a : menu.actions()) {
        if (!a->isSeparator())
            textos << QString(a->text()).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    }
    return textos;
}

// The English words that must not be seen.
const QStringList kIngles{"OK", "Yes", "No to All", "Cancel", "Close", "Undo", "Redo", "Cut", "Copy", "Paste",
                          "Delete", "Select All"};

} // namespace

class TestTextosEspanol : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(CargaTraduccionesQt()); }

    void cajasDeMensaje_data()
    {
        QTest::addColumn<unsigned>("opciones");
        QTest::addColumn<QStringList>("botones");
        QTest::newRow("notice") << unsigned(mb::Ok | mb::IconInformation) << QStringList{"Aceptar"};
        QTest::newRow("ok cancel") << unsigned(mb::OkCancel | mb::IconWarning) << QStringList{"Aceptar", "Cancelar"};
        QTest::newRow("yes no") << unsigned(mb::YesNo | mb::IconQuestion | mb::DefButton2) << QStringList{"Sí", "No"};
        QTest::newRow("yes no cancel") << unsigned(mb::YesNoCancel | mb::IconQuestion)
                                       << QStringList{"Sí", "No", "Cancelar"};
    }

    void cajasDeMensaje()
    {
        QFETCH(unsigned, opciones);
        PresentadorMensajesDialogo presentador;
        QStringList vistos;
        QTimer::singleShot(0, [&] {
            auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(caja);
            vistos = textosBotones(caja);
            caja->reject();
        });
        presentador.mostrar(QStringLiteral("Texto"), QStringLiteral("Aviso del sistema"), opciones);
        QFETCH(QStringList, botones);
        std::sort(vistos.begin(), vistos.end());
        std::sort(botones.begin(), botones.end());
        QCOMPARE(vistos, botones);
    }

    void dialogosDeQt_data()
    {
        QTest::addColumn<QStringList>("textos");
        QDialogButtonBox caja(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
                              | QDialogButtonBox::No | QDialogButtonBox::Close);
        QTest::newRow("button box") << textosBotones(&caja);

        QInputDialog entrada;
        entrada.setLabelText(QStringLiteral("Nombre:"));
        entrada.show();
        QTest::newRow("input dialog") << textosBotones(&entrada);

        QLineEdit campo(QStringLiteral("texto"));
        campo.selectAll();
        std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
        QTest::newRow("text field menu") << textosMenu(*menu);
    }

    void dialogosDeQt()
    {
        QFETCH(QStringList, textos);
        QVERIFY(!textos.isEmpty());
        for (const QString& t : textos)
            QVERIFY2(!kIngles.contains(t, Qt::CaseInsensitive), qPrintable(textos.join(QStringLiteral(", "))));
    }
};

QTEST_MAIN(TestTextosEspanol)
#include "test_textos_espanol.moc"
