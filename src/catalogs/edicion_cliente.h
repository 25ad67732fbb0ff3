#pragma once

#include "catalogs/catalogos_cliente.h"
#include "money/money.h"

#include <QDateTime>
#include <QString>

class Sesion;

// What the caller learns of the customer just saved.
struct ResultadoCliente {
    int id = 0;
    QString clave;
    QString nombre;
    QString rfc;
    int vendedorId = -1; // -1: none
};

// Values of an existing customer that the window does not show and the save
// writes back unchanged; a new customer gets them at save time.
struct ConservadosCliente {
    Money limiteCredito;
    int monedaId = 1;
    QString estatus = QStringLiteral("A");
    QDateTime fechaHoraCreacion;
    QString usuarioCreador; // read from usuario_aut_creacion
    int rfcLcoId = -1;      // the RFCS_LCO row; -1: a new one
    QString estatusVerificacion = QStringLiteral("C");
};

// The control a refused save sends the user back to.
enum class CampoCliente { Ninguno, Clave, Nombre, Vendedor, Plazo, Ciudad, RFC };

// The customer catalog without its window: one ERP customer (new or
// existing) with its main key, main address and tax data, the pick lists,
// the key proposal, the validations and the save into the ERP's tables.
class EdicionCliente {
public:
    static const QString kSinRFC; // the generic tax id of "Sin RFC"

    explicit EdicionCliente(Sesion& sesion);

    // Reads the settings and pick lists and the customer (or proposes a key
    // for a new one). An inactive customer (status 'B') is shown with its
    // message and cannot be saved. Database errors reach the caller.
    void Abre(bool nuevo, int id);

    // The fields as the window shows them (upper case except Email).
    QString Clave;
    QString Nombre;
    QString Contacto1;
    QString Contacto2;
    int VendedorId = -1; // -1: none chosen
    int PlazoId = -1;
    QString Calle;
    QString NumExterior;
    QString NumInterior;
    QString Colonia;
    QString Referencia;
    int CiudadId = -1;
    QString CodigoPostal;
    QString Telefono1;
    QString Telefono2;
    QString Fax;
    QString Email;
    QString RFC;
    QString Regimen; // Clave of Sat_Regimen_Fiscal; empty: none
    QString NombreFiscal;
    QString DomicilioFiscal;

    bool esNuevo() const { return m_nuevo; }
    int id() const { return m_id; }
    bool ClavesAdministradas() const { return m_clavesAdministradas; }
    bool PuedeGuardar() const { return m_conservados.estatus != QLatin1String("B"); }
    const ConservadosCliente& conservados() const { return m_conservados; }

    // "F", "M" or empty (neither); changing it reloads the regimes.
    const QString& TipoPersona() const { return m_tipoPersona; }
    void setTipoPersona(const QString& tipo);
    // "Sin RFC" sets the generic tax id; unchecking leaves the field as it is.
    bool SinRFC() const { return m_sinRFC; }
    void setSinRFC(bool sinRFC);

    const CatalogosCliente& catalogos() const { return m_catalogos; }

    // Validates and saves in one transaction. On a refusal or a database
    // error (its message shown, nothing written) returns false with the
    // control to focus.
    bool Guarda(CampoCliente* foco);
    ResultadoCliente resultado() const;

private:
    void leeCliente();
    void leeDatosFiscales();
    void proponeClave();
    bool valida(CampoCliente* foco) const;
    bool duplicado(CampoCliente* foco);
    void normaliza();
    void avanzaSerie();

    Sesion& m_sesion;
    CatalogosCliente m_catalogos;
    bool m_nuevo = true;
    int m_id = 0;
    bool m_clavesAdministradas = true;
    bool m_sinRFC = false;
    QString m_tipoPersona;
    ConservadosCliente m_conservados;
};
