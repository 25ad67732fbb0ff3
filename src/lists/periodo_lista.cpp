/*
 * Loads and saves the viewing period of the document lists. carga reads the company's capture
 * period from the main registry tree, then the user's saved period from the configuration
 * database, and derives the title from both. elige applies a choice from the period dialog and
 * saves it through guarda. Saving walks the user's registry branch, creating each missing node
 * through BuscaCreaElemento, then writes the value and confirms the configuration work. A failure
 * is undone and shown as a message.
 */
#include "lists/periodo_lista.h"

#include "comun/mensaje.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <exception>

namespace {

const QString kPeriodo = QStringLiteral("Período");

} // namespace

PeriodoLista::PeriodoLista(Sesion& sesion)
    : m_sesion(sesion)
{
}

void PeriodoLista::carga()
{
    // One date for the whole load, so every derived date agrees even across midnight.
    const QDate dia = hoy();
    // Cleared first, so a missing FechaInicial or FechaFinal entry leaves its bound empty.
    m_periodo.pfecha1 = {};
    m_periodo.pfecha2 = {};
    auto empresa = m_sesion.creaQuery(true);
    // Walks PreferenciasEmpresa, Inventarios, then "PeriodoCaptura del Registry", each level found
    // through its parent's elemento_id; the entries under it are name-value pairs.
    empresa->exec(QStringLiteral("select nombre,valor\n"
                                 "from registry\n"
                                 "where padre_id=(select elemento_id from registry\n"
                                 "  where nombre='PeriodoCaptura del Registry' and padre_id=(select elemento_id from registry\n"
                                 "    where nombre='Inventarios' and padre_id=(select elemento_id from registry\n"
                                 "            where padre_id=0 and nombre='PreferenciasEmpresa')))"));
    while (empresa->next()) {
        const QString nombre = empresa->string(0);
        if (nombre == QLatin1String("FechaInicial"))
            m_periodo.pfecha1 = FechaDeTexto(empresa->string(1), dia);
        else if (nombre == QLatin1String("FechaFinal"))
            m_periodo.pfecha2 = FechaDeTexto(empresa->string(1), dia);
    }
    empresa->close();

    m_sesion.IniciaConfig();
    auto config = m_sesion.creaQuery(true, &m_sesion.fbConfig);
    // Walks user, Inventarios, VisorENTRADAS, then the entry "Período"; when no row matches, the
    // null result reads as an empty string.
    const QVariant valor = config->scalar(
        QStringLiteral("select valor\n"
                       "from registry\n"
                       "where nombre=:periodo and padre_id=(select elemento_id from registry\n"
                       "  where nombre='VisorENTRADAS' and padre_id=(select elemento_id from registry\n"
                       "    where nombre='Inventarios' and padre_id=(select elemento_id from registry\n"
                       "            where padre_id=0 and nombre=:usuario)))"),
        {{QStringLiteral("periodo"), kPeriodo}, {QStringLiteral("usuario"), m_sesion.Usuario}});
    // Nothing stored yet lists every month, and the box says so.
    m_periodo.interpreta(valor.toString(), dia);
    // The title is derived after both the company bounds and the stored period are set.
    m_titulo = m_periodo.MuestraPeriodo(dia);
}

bool PeriodoLista::elige(const Eleccion& e)
{
    const QDate dia = hoy();
    // The custom dates are set only for a Rango choice, so any other type never keeps old bounds.
    m_periodo.cfecha1 = {};
    m_periodo.cfecha2 = {};
    m_periodo.cPeriodo = e.tipo;
    if (e.tipo == PeriodoVista::Rango) {
        m_periodo.cfecha1 = e.inicial;
        m_periodo.cfecha2 = e.final;
    }
    m_periodo.cMeses = e.meses;
    m_periodo.cDias = e.dias;
    // The title and the choice change even if saving fails below; only the saving is undone.
    m_titulo = m_periodo.MuestraPeriodo(dia);
    try {
        guarda();
        return true;
    } catch (const std::exception& error) {
        m_sesion.DeshaceConfig();
        // db::Error gives its own message(); other exceptions fall back to what(), read as UTF-8.
        const auto* deBase = dynamic_cast<const db::Error*>(&error);
        const QString texto = deBase ? deBase->message() : QString::fromUtf8(error.what());
        Mensaje(QStringLiteral("No fue posible guardar el periodo de la vista: ") + texto, kAvisoSistema,
                mb::Ok | mb::IconInformation);
        return false;
    }
}

void PeriodoLista::guarda()
{
    m_sesion.IniciaConfig();
    const QString valor = m_periodo.textoGuardado();
    // Each level is found or created beneath the previous one: the user (type 'L'), Inventarios,
    // VisorENTRADAS, then the "Período" value node (type 'V').
    const int usuario = BuscaCreaElemento(0, m_sesion.Usuario, QStringLiteral("L"));
    const int inventarios = BuscaCreaElemento(usuario, QStringLiteral("Inventarios"), QStringLiteral("L"));
    const int visor = BuscaCreaElemento(inventarios, QStringLiteral("VisorENTRADAS"), QStringLiteral("L"));
    const int periodo = BuscaCreaElemento(visor, kPeriodo, QStringLiteral("V"));
    db::Query q(m_sesion.fbConfig, m_sesion.fbConfigTrans);
    q.exec(QStringLiteral("UPDATE registry\n"
                          "SET valor = :valor\n"
                          "WHERE elemento_id = :elemento_id"),
           {{QStringLiteral("valor"), valor}, {QStringLiteral("elemento_id"), periodo}});
    // A zero count is thrown as db::Error, so ConfirmaConfig is skipped and elige reports the
    // failure.
    if (q.rowsAffected() == 0)
        throw db::Error(0, QStringLiteral("No fue posible actualizar la tabla: registry"));
    m_sesion.ConfirmaConfig();
}

int PeriodoLista::BuscaCreaElemento(int padre, const QString& nombre, const QString& tipo)
{
    db::Query q(m_sesion.fbConfig, m_sesion.fbConfigTrans);
    const QVariantHash llave{{QStringLiteral("padre"), padre}, {QStringLiteral("nombre"), nombre}};
    const QString busca = QStringLiteral("select elemento_id\n"
                                         "from registry\n"
                                         "where padre_id=:padre and nombre=:nombre");
    // Null when no row matches; the node is then inserted and searched again to read its new
    // elemento_id.
    QVariant id = q.scalar(busca, llave);
    if (id.isNull()) {
        q.exec(QStringLiteral("INSERT INTO registry\n"
                              "(nombre, tipo, padre_id)\n"
                              "VALUES (:nombre, :tipo, :padre_id)"),
               {{QStringLiteral("nombre"), nombre}, {QStringLiteral("tipo"), tipo}, {QStringLiteral("padre_id"), padre}});
        id = q.scalar(busca, llave);
    }
    // If the search after the insert still finds nothing, the null value gives 0.
    return id.toInt();
}
