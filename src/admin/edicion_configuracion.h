#pragma once

#include "admin/opcion_configuracion.h"
#include "admin/precio_mostrado.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Sesion;
class TablaMemoria;

// The control a refused save sends the user back to.
enum class CampoConfiguracion {
    Ninguno, Caja, Cajero, Precio1, Sucursal, Precio2, NombreReporte, CorreoRem, Password, Host, Puerto, PtoCom
};

// The configuration window without its window: the company-wide settings
// (folder OrdenesPV), the display of each price list, the cash register,
// cashier, branch and warehouse of a user (or of this workstation with
// Ordenes.ini), the sender e-mail account and the articles exempt from the
// payment-term price change. Everything is read and written through the
// settings store.
//
// The four per-user choices hold lookup values: an id, or kNinguno /
// kSinSucursal when nothing is chosen.
class EdicionConfiguracion {
public:
    static constexpr quint32 kModificar = 2; // right to save
    static const QString kNinguno;           // "-1"
    static const QString kSinSucursal;       // "--1", the empty value of the branch list
    static const QString kSysdba;
    static const QString kHostGoogle;
    static const QString kPuertoGoogle;

    // puertos lists the serial ports of the machine (the system's when empty).
    explicit EdicionConfiguracion(Sesion& sesion, std::function<QStringList()> puertos = {});
    ~EdicionConfiguracion();

    // The first load: lists, the shown user's values and every setting.
    // Errors are shown (caption "Error") and leave the rest partly loaded;
    // settings that should be numbers and are not are named in one notice.
    void Carga();
    // On every show: the exempt articles and the users.
    void CargaArticulos();
    void CargaUsuarios();

    // Lists.
    const QList<OpcionConfiguracion>& cajas() const { return m_cajas; }
    const QList<OpcionConfiguracion>& cajeros() const { return m_cajeros; }
    const QList<OpcionConfiguracion>& sucursales() const { return m_sucursales; }
    const QList<OpcionConfiguracion>& almacenes() const { return m_almacenes; }
    const QList<OpcionConfiguracion>& usuarios() const { return m_usuarios; }
    const QList<OpcionConfiguracion>& preciosEmpresa() const { return m_preciosEmpresa; }
    const QStringList& puertos() const { return m_puertos; }

    // Ordenes.ini decides the four values of every user of this workstation.
    bool UsaOrdenesIni() const { return m_usaIni; }

    // The user whose values are shown; choosing one loads them.
    const QString& Usuario() const { return m_usuario; }
    void EligeUsuario(const QString& nombre);

    const QString& Caja() const { return m_caja; }
    const QString& Cajero() const { return m_cajero; }
    const QString& Sucursal() const { return m_sucursal; }
    const QString& Almacen() const { return m_almacen; }
    int AlmcID() const { return m_almcID; }
    // A new register loads its cashiers; a cashier not allowed on it is dropped.
    void EligeCaja(const QString& valor);
    void EligeCajero(const QString& valor) { m_cajero = valor; }
    void EligeSucursal(const QString& valor) { m_sucursal = valor; }
    void EligeAlmacen(const QString& valor);

    int Precio1 = -1; // precio_empresa_id; -1: none
    int Precio2 = -1;

    // The default customer.
    int CveCte() const { return m_cveCte; }
    const QString& Cliente() const { return m_cliente; } // "(clave) nombre"
    // All customers for the lookup list, read once; progreso gets the count as it reads.
    TablaMemoria& Clientes(const std::function<void(int)>& progreso);
    void EligeCliente(int id, const QString& clave, const QString& nombre);

    QString SerieCliente;
    QString NombreReporte;

    // Flags by settings key (BanderasConfiguracion).
    bool Bandera(const QString& clave) const { return m_banderas.value(clave); }
    // False when refused: equal articles do not accumulate while combos apply.
    bool CambiaBandera(const QString& clave, bool valor);
    bool ImpresionRapida() const;

    bool Display = false;
    QString PtoCom;
    // Turning the display on in a machine without serial ports says so.
    void CambiaDisplay(bool valor);

    // E-mail sender.
    QString CorreoRem;
    QString Password;
    QString Host;
    QString Puerto;
    bool Google() const { return m_google; }
    // Google's type empties the password and sets Google's host and port.
    void CambiaTipoCorreo(bool google);

    QList<PrecioMostrado> Precios;

    // The exempt articles (ID, Nombre).
    TablaMemoria& mArticulos() { return *m_articulos; }
    // Every article, by name, for the lookup list; progreso gets the count as it reads.
    std::unique_ptr<TablaMemoria> ArticulosParaElegir(const std::function<void(int)>& progreso);
    // Refused with a notice when an article of that name is listed.
    bool AgregaArticulo(int id, const QString& nombre);
    // Asks first; true when it was removed.
    bool QuitaArticulo(int fila);

    // Validates in order and saves. A refusal shows its message and returns
    // false with the control to focus (the user's four values are already
    // written when a check after them fails). Database errors reach the caller.
    bool Guarda(CampoConfiguracion* foco);

private:
    struct LecturaNumero;

    void cargaListas();
    void cargaValoresUsuario();
    void cargaAjustes(LecturaNumero& numeros);
    void cargaCliente();
    void cargaPrecios(LecturaNumero& numeros);
    void cargaPuertos();
    void cargaCajeros();

    bool valida(CampoConfiguracion* foco);
    bool rechaza(CampoConfiguracion campo, CampoConfiguracion* foco, const QString& texto) const;
    bool cajaConFolio() const;
    void escribeValoresUsuario();
    void escribeAjustes();
    void escribePrecios();
    void escribeArticulos();

    Sesion& m_sesion;
    std::function<QStringList()> m_listaPuertos;
    bool m_usaIni = false;

    QList<OpcionConfiguracion> m_cajas, m_cajeros, m_sucursales, m_almacenes, m_usuarios, m_preciosEmpresa;
    QStringList m_puertos;

    QString m_usuario;
    QString m_usuarioId;
    QString m_caja, m_cajero, m_sucursal, m_almacen;
    int m_almcID = 0;

    int m_cveCte = 0;
    QString m_cliente;
    std::unique_ptr<TablaMemoria> m_clientes;
    QString m_articuloModificable; // not edited: written back as read

    QHash<QString, bool> m_banderas;
    bool m_google = false;
    std::unique_ptr<TablaMemoria> m_articulos;
};
