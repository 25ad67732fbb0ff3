/*
 * Loads Qt's own qtbase translation for Mexican Spanish from Qt's translations folder and installs
 * it in the running application, reporting whether a file was found.
 */
#include "comun/traducciones_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool CargaTraduccionesQt()
{
    // The application object is the parent, so once installed the translator lives as long as the
    // program.
    auto* traductor = new QTranslator(QCoreApplication::instance());
    // Tries qtbase_es_MX first, then qtbase_es.
    if (!traductor->load(QLocale(QLocale::Spanish, QLocale::Mexico), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traductor;
        return false;
    }
    QCoreApplication::installTranslator(traductor);
    return true;
}
