#pragma once

#include <QString>
#include <QStringList>

// Words from which the demo builds customers: people and businesses of
// western and central Mexico, their streets and neighbourhoods.
struct CustomerVocabulary {
    static const QStringList& firstNames();
    static const QStringList& surnames();
    static const QStringList& businessKinds();
    static const QStringList& businessNames();
    static const QStringList& legalForms();
    static const QStringList& streets();
    static const QStringList& neighbourhoods();
    static const QStringList& references();

    // The n-th distinct person name: "Nombre Apellido Apellido".
    static QString personName(int n);
    // The n-th distinct business name: "Kind Name, S.A. de C.V.".
    static QString businessName(int n);
};
