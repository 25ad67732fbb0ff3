#pragma once

class Figuras;
class UbicacionErp;

// One workstation on a large ERP, with the targets of a single cashier:
// saving an order of 50 lines, reopening it (CargaOrden) and loading the
// customer cache (CargaClientes), each with the statements it runs.
void mideOrdenGrande(const UbicacionErp& ubicacion, Figuras& figuras);
