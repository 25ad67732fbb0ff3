#pragma once

#include <QString>

#include <optional>

class Sesion;

// The stored XML of an ERP document: the stamped ones of sales ("VE"),
// point of sale ("PV") and receivables ("CC"), the received ones for any
// other system. Nothing when the document has no XML.
std::optional<QString> XmlCfdDocumento(Sesion& sesion, int doctoId, const QString& claveSistema);
