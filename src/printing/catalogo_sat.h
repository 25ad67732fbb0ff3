#pragma once

#include <QString>

#include <optional>

// The tax authority's catalogue files that the ERP installs: one entry per
// line, fields separated by '|', the key first.
inline const QString kCatalogoBancosSat = QStringLiteral("SAT Catalogo Bancos.txt");
inline const QString kMetodosPagoSat = QStringLiteral("SAT Metodos de Pago.txt");

// Everything after the first '|' of the first line whose key (the text
// before the first '|', all of a line without '|') is `clave` exactly;
// nothing when no line has it. Throws std::runtime_error when the file
// cannot be read.
std::optional<QString> BuscaEnCatalogoSat(const QString& carpeta, const QString& archivo, const QString& clave);

// The folder of the catalogues: the ERP's installation folder, the
// workstation's setting "erp/carpeta_instalacion" of Quilvas's own settings.
QString CarpetaCatalogosSat();
// Points the workstation's setting at another folder (the demo ERP's).
void GuardaCarpetaCatalogosSat(const QString& carpeta);
