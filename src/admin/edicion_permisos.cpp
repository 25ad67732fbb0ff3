/*
 * Implements the permissions editor. CargaMenus reads the menu entries, and Hijos and Modulos
 * build the tree from them, each module with its options as bit positions. CargaUsuarios fills the
 * filtered user table from the configuration database. EligeUsuario loads the chosen user's masks
 * into m_valor, one 32-bit word per module number. Marca flips single bits and records the module
 * in m_modificados, and Guarda sends only those modules' masks to GuardaPermisos. Modificar starts
 * the recording with an empty set and copies the masks into m_valorTemp first.
 */
#include "admin/edicion_permisos.h"

#include "comun/carga_tabla_memoria.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/permisos_usuario.h"
#include "shell/sesion.h"

#include <QChar>
#include <QMap>

#include <algorithm>

namespace {

const QString kSistema = QStringLiteral("Sistema");
// An entry clave that CargaMenus leaves out even when it has buttons of this system.
constexpr int kMenuExcluido = 18;

} // namespace

EdicionPermisos::EdicionPermisos(Sesion& sesion)
    : m_sesion(sesion)
    , m_usuarios(std::make_unique<TablaMemoria>())
{
    m_usuarios->agregaCampo(QStringLiteral("Nombre"), QMetaType::QString);
    m_usuarios->setFiltrado(true);
}

EdicionPermisos::~EdicionPermisos() = default;

bool EdicionPermisos::enRango(int modulo)
{
    return modulo >= kPrimerModuloPermisos && modulo <= kUltimoModuloPermisos;
}

void EdicionPermisos::CargaMenus()
{
    // Cleared first, so calling again replaces the entries instead of appending duplicates.
    m_menus.clear();
    auto q = m_sesion.creaQuery(true);
    // The "Sistema" entries come from this first query. The second query adds entries with buttons
    // of system ORD and skips any named "Sistema", so those entries are not appended a second
    // time.
    q->exec(QStringLiteral("SELECT distinct m.clave,  m.titulo, m.depende\n"
                           "FROM  zrt_menusistema m\n"
                           "WHERE titulo = 'Sistema'"));
    while (q->next())
        m_menus.append({q->toInt(0), q->string(1), q->toInt(2)});
    q->exec(QStringLiteral("SELECT distinct m.clave,  m.titulo, m.depende\n"
                           "FROM  zrt_menusistema m\n"
                           "  JOIN zrt_menubotones b on b.clave = m.clave\n"
                           "WHERE sistema = 'ORD'"));
    while (q->next()) {
        const EntradaMenu entrada{q->toInt(0), q->string(1), q->toInt(2)};
        if (entrada.Clave != kMenuExcluido && entrada.Nombre != kSistema)
            m_menus.append(entrada);
    }
}

QList<EdicionPermisos::EntradaMenu> EdicionPermisos::Hijos(int depende) const
{
    QList<EntradaMenu> hijos;
    for (const EntradaMenu& e : m_menus) {
        // An entry whose Depende equals its own Clave would otherwise be listed as its own child.
        if (e.Depende == depende && e.Clave != depende)
            hijos.append(e);
    }
    // stable_sort keeps the read order for names that compare equal under the locale.
    std::stable_sort(hijos.begin(), hijos.end(), [](const EntradaMenu& a, const EntradaMenu& b) {
        return a.Nombre.localeAwareCompare(b.Nombre) < 0;
    });
    return hijos;
}

QList<EdicionPermisos::ModuloMenu> EdicionPermisos::Modulos(int clave) const
{
    // Listed as "module, character 5, title" texts are sorted: by that text.
    QMap<QString, ModuloMenu> captions;
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("Select tag,titulo\n"
                           "from zrt_menubotones\n"
                           "where clave = :clave\n"
                           "and sistema='ORD' "),
            {{QStringLiteral("clave"), clave}});
    while (q->next()) {
        const int tag = q->toInt(0);
        if (!enRango(tag))
            continue;
        QString titulo = q->string(1);
        titulo.remove(QLatin1Char('&'));
        // The key compares as text. Tags 10 and 2 give "10…" before "2…" because '1' < '2'.
        // Upper-casing makes titles compare without case, and a second row with the same tag and
        // title replaces the first.
        const QString caption = QString::number(tag) + QChar(5) + titulo;
        captions.insert(caption.toUpper(), ModuloMenu{tag, titulo, {}});
    }
    QList<ModuloMenu> modulos;
    // m is a copy, so appending options does not touch the map. Reusing q is fine here because the
    // first result set has been fully read.
    for (ModuloMenu m : std::as_const(captions)) {
        q->exec(QStringLiteral("SELECT titulo,LUGAR\n"
                               "FROM zrt_menubotondef\n"
                               "WHERE TAG = :tag\n"
                               "ORDER BY LUGAR"),
                {{QStringLiteral("tag"), m.Tag}});
        while (q->next()) {
            const int lugar = q->toInt(1);
            // A mask has 32 bits: a position beyond them names no bit.
            if (lugar >= 1 && lugar <= 32)
                m.Opciones.append({q->string(0), lugar});
        }
        // A module none of whose options fall within 1..32 is left out of the list.
        if (!m.Opciones.isEmpty())
            modulos.append(m);
    }
    return modulos;
}

void EdicionPermisos::CargaUsuarios()
{
    // Unlike the menu and permission queries, this one reads the configuration database through
    // fbConfig.
    auto q = m_sesion.creaQuery(true, &m_sesion.fbConfig);
    q->prepare(QStringLiteral("SELECT nombre\n"
                              "FROM usuarios\n"
                              "WHERE tipo = 'U'"));
    CargaTablaMemoria(*m_usuarios, *q);
    m_usuarios->ordenaPor(0);
    // Set only after the load and sort return, so a throwing load leaves Cargado() false.
    m_cargado = true;
}

void EdicionPermisos::EligeUsuario(const QString& nombre)
{
    m_cveEmp = nombre;
    CargaValores();
}

void EdicionPermisos::CargaValores()
{
    // Zeroed first, so a module without a row reads as 0 rather than as the previous user's mask.
    m_valor.fill(0);
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("SELECT modulo, acceso\n"
                           "FROM zrt_permisos\n"
                           "WHERE usuario = :u"),
            {{QStringLiteral("u"), m_cveEmp}});
    while (q->next()) {
        const int modulo = q->toInt(0);
        if (enRango(modulo))
            m_valor[size_t(modulo)] = quint32(q->toInt64(1));
    }
    // Recorded changes belonged to the previous masks, so loading discards them.
    m_modificados.clear();
}

quint32 EdicionPermisos::Valor(int modulo) const
{
    return enRango(modulo) ? m_valor[size_t(modulo)] : 0;
}

quint32 EdicionPermisos::ValorTemp(int modulo) const
{
    return enRango(modulo) ? m_valorTemp[size_t(modulo)] : 0;
}

void EdicionPermisos::Marca(int modulo, int lugar, bool marcado)
{
    if (!enRango(modulo) || lugar < 1 || lugar > 32)
        return;
    // For example, lugar 3 gives bit 4. Marking turns a mask of 1 into 5, and unmarking turns 5
    // back into 1.
    const quint32 bit = 1u << (lugar - 1);
    quint32& valor = m_valor[size_t(modulo)];
    valor = marcado ? (valor | bit) : (valor & ~bit);
    // The module is recorded even when the bit was already in the requested state, so Guarda still
    // writes it.
    m_modificados.insert(modulo);
}

void EdicionPermisos::Modificar()
{
    m_editando = true;
    m_modificados.clear();
    // The snapshot read by ValorTemp; Marca changes only m_valor.
    m_valorTemp = m_valor;
}

bool EdicionPermisos::Guarda()
{
    // Cleared before the save, so a failed save also leaves edit mode.
    m_editando = false;
    QMap<int, quint32> cambios;
    // Only modules touched since Modificar or the last load are sent; rows of other modules stay
    // as they are in the database.
    for (int modulo : m_modificados)
        cambios.insert(modulo, m_valor[size_t(modulo)]);
    try {
        GuardaPermisos(m_sesion, m_cveEmp, cambios);
    } catch (const db::Error& e) {
        Mensaje(QStringLiteral("No fue posible guardar los permisos: ") + e.message(), kAvisoSistema);
        return false;
    }
    return true;
}
