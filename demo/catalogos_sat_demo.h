#pragma once

#include <QString>

// The ERP's installation folder of the demo, with the tax authority's
// catalogue files that report formats look banks and payment methods up
// in: the ERP's layout (one entry per line, fields separated by '|', the
// key first, ANSI text), a key repeated further down as in the real files.
// Throws std::runtime_error when a file cannot be written.
void EscribeCatalogosSat(const QString& carpeta);
