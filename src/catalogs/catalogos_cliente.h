#pragma once

#include <QList>
#include <QString>

class Sesion;

// One choice of a pick list of the customer catalog.
struct OpcionCliente {
    int id = -1;
    QString nombre;
};

struct CiudadCliente {
    QString Ciudad;
    QString Estado;
    QString Pais;
    int cd_id = 0;
    int edo_id = 0;
    int pais_id = 0;
    int puntos = 0; // one for each of city, state and country marked as default
};

struct RegimenFiscal {
    QString Clave;
    QString Nombre;
};

// What the customer catalog's pick lists offer, with the defaults a new
// customer starts with (-1: none).
class CatalogosCliente {
public:
    void Carga(Sesion& sesion);
    // The tax regimes for a person type: "F" or anything else (legal entity).
    void CargaRegimenes(Sesion& sesion, const QString& tipoPersona);

    const QList<OpcionCliente>& vendedores() const { return m_vendedores; }
    const QList<OpcionCliente>& plazos() const { return m_plazos; }
    const QList<CiudadCliente>& ciudades() const { return m_ciudades; }
    const QList<RegimenFiscal>& regimenes() const { return m_regimenes; }
    const CiudadCliente* ciudad(int cd_id) const;

    int vendedorPredet() const { return m_vendedorPredet; }
    int plazoPredet() const { return m_plazoPredet; }
    int ciudadPredet() const { return m_ciudadPredet; }

private:
    QList<OpcionCliente> m_vendedores;
    QList<OpcionCliente> m_plazos;
    QList<CiudadCliente> m_ciudades;
    QList<RegimenFiscal> m_regimenes;
    int m_vendedorPredet = -1;
    int m_plazoPredet = -1;
    int m_ciudadPredet = -1;
};
