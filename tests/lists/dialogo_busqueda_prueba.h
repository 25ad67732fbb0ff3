#pragma once

#include "cotizaciones_prueba.h"

#include "lists/dialogo_busqueda.h"
#include "lists/panel_fechas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QWidget>
#include <QtTest>

// The Alt letter of each caption of a window, and which captions share it:
// with two on one letter, Alt moves between them instead of acting.
inline QMap<QChar, QStringList> TeclasAlt(const QWidget& ventana)
{
    QMap<QChar, QStringList> teclas;
    const auto anota = [&teclas](const QString& texto) {
        for (qsizetype i = texto.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < texto.size();
             i = texto.indexOf(QLatin1Char('&'), i + 2)) {
            if (texto.at(i + 1) != QLatin1Char('&')) {
                teclas[texto.at(i + 1).toUpper()] << texto;
                return;
            }
        }
    };
    for (const QAbstractButton* b : ventana.findChildren<QAbstractButton*>())
        anota(b->text());
    for (const QLabel* l : ventana.findChildren<QLabel*>()) {
        if (l->buddy())
            anota(l->text());
    }
    return teclas;
}

inline QStringList TeclasAltRepetidas(const QWidget& ventana)
{
    QStringList repetidas;
    const QMap<QChar, QStringList> teclas = TeclasAlt(ventana);
    for (auto it = teclas.begin(); it != teclas.end(); ++it) {
        if (it.value().size() > 1)
            repetidas << it.value().join(QLatin1String(" / "));
    }
    return repetidas;
}

// Quotes 9 and 10 in the week of Wednesday 7 March 2001.
inline void CotizacionesNueveYDiez(CapturaPrueba& p)
{
    inserta(p, {10, QDate(2001, 3, 5), p.cliente(), 100});
    inserta(p, {9, QDate(2001, 3, 6), p.cliente(), 90});
    p.confirma();
}

// On either search dialog over CotizacionesNueveYDiez: every Alt letter
// reaches one control, the changed ones act, and the quotes go by folio as
// numbers, 9 before 10, whichever field was searched before.
inline void CompruebaTeclasAltYFolios(DialogoBusqueda& d)
{
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(TeclasAltRepetidas(d), QStringList{});
    const auto folios = [&d] {
        QStringList out;
        for (int f = 0; f < d.cxDocumentos->model()->rowCount(); ++f)
            out << d.cxDocumentos->model()->index(f, 0).data().toString();
        return out;
    };
    QCOMPARE(folios(), (QStringList{"9", "10"}));

    QTest::keyClick(&d, Qt::Key_L, Qt::AltModifier);
    QTRY_VERIFY(d.rCliente->isChecked());
    QTest::keyClick(&d, Qt::Key_I, Qt::AltModifier);
    QTRY_VERIFY(d.rFolio->isChecked());
    QTRY_COMPARE(QApplication::focusWidget(), d.vBusca);
    QCOMPARE(folios(), (QStringList{"9", "10"}));

    QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(d.pFechas->rFecha->isChecked());
    QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);
    QTRY_VERIFY(d.pFechas->rAnio->isChecked());
    QCOMPARE(folios(), (QStringList{"9", "10"}));

    QTest::keyClick(&d, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
}
