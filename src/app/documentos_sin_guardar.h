#pragma once

class Despachador;
class Sesion;

// After the login: the documents that capture kept in its journal and no
// save stored (the program ended, was killed or lost power meanwhile) are
// offered back to the user who captured them, one by one; a document that
// was saved after all is only reported, and a journal that cannot be read
// is set aside with a message.
void OfreceDocumentosSinGuardar(Sesion& sesion, Despachador& despachador);
