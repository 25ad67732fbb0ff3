#pragma once

#include <QByteArray>
#include <QString>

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
};
std::vector<FormatoInstalado> FormatosInstalados();

// The id of the folder "Formas" under "Quilvas" / "Órdenes Quilvas" in the
// configuration database; 0 when the installation has not made it.
int CarpetaFormas(db::Query& q);

// Puts into the folder each format it lacks, by name, on the query's
// (configuration) transaction; a format already there, changed or not by an
// administrator, is left as it is. Returns the names it added.
QStringList InstalaFormatos(db::Query& q, int carpeta);
