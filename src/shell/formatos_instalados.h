#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Query;
}

// The report formats that come with the system: an order and a quote on
// letter paper and a compact one for 80 mm receipt printers. They read the
// document that capture hands over in ZRT_DATOSRB.
struct FormatoInstalado {
    QString nombre; // rb_item.name, as users see it
    QByteArray plantilla;
    // SHA-256 (hex) of each version of the template shipped before this one.
    QStringList versionesAnteriores;
};
std::vector<FormatoInstalado> FormatosInstalados();

// The id of the folder "Formas" under "Quilvas" / "Órdenes Quilvas" in the
// configuration database; 0 when the installation has not made it.
int CarpetaFormas(db::Query& q);

// Brings the folder's formats up to date on the query's (configuration)
// transaction: adds each one it lacks, by name, and replaces one still stored
// as an earlier version shipped it; a format an administrator changed is
// left as it is. Returns the names it added or replaced.
QStringList InstalaFormatos(db::Query& q, int carpeta);
