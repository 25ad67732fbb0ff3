#pragma once

#include <QList>
#include <QString>

// The company-wide yes/no settings of the configuration window, in the
// order they are saved, each with its caption and the group of the page it
// is shown in.
struct BanderaConfiguracion {
    enum class Grupo { Captura, Precios, Existencias, Clientes, Documentos, Impresion };

    QString clave;
    QString texto;
    Grupo grupo;
};

const QList<BanderaConfiguracion>& BanderasConfiguracion();

// The flags of the keys that capture reads under these names.
namespace banderas {
inline const QString kImpresionRapida = QStringLiteral("impresion rapida");
inline const QString kImpresionRapidaC = QStringLiteral("impresion rapidaC");
inline const QString kAcumular = QStringLiteral("AcumularArticulosIguales");
inline const QString kCombos = QStringLiteral("Descuento combos");
} // namespace banderas
