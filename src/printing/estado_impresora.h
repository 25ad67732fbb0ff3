#pragma once

#include <QString>

// The printer's state as the spooler reports it (one value, compared as a
// whole) and the text the print window shows for it; a value not in the
// table shows nothing.
QString TextoEstadoImpresora(quint32 estado);
