#pragma once

#include <QString>

class Sesion;
struct ContextoCaptura;

// What a document list checks and fills before it opens the capture
// window: the workstation's (Ordenes.ini) or the user's cash register,
// cashier and branch, whether the ERP has them, and the opening context
// (price lists, capture settings, warehouse). Messages go through Mensaje.
class PreparacionCaptura {
public:
    explicit PreparacionCaptura(Sesion& sesion);

    // Reads the three ids and looks them up in the ERP. False, with the
    // message shown, when reading them fails.
    bool ValidaConfiguracion();
    int cajaid = 0;
    int cajeroid = 0;
    int Sucursalid = 0;
    bool caja = false;
    bool cajero = false;
    bool Sucursal = false;

    // Fills the context. False, with the message shown, when the user has
    // nothing configured or the ids cannot be read. Throws db::Error for
    // the reads of the ERP catalogs.
    bool PreparaCaptura(ContextoCaptura& contexto, const QString& mensajeSinConfigurar);

    // The warehouse of the user (or of the workstation), or the cash
    // register's when none is set.
    int ConfirmaAlmacen(int almacenCaja);

private:
    bool leeIds(int& cajaId, int& cajeroId, int& sucursalId);
    QString usuarioId();

    Sesion& m_sesion;
};
