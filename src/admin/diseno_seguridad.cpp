/*
 * Implements the menu and security design over three tables: the menu entries of zrt_menusistema,
 * held in memory as m_sistema, and two in-memory grids for the modules of one entry
 * (zrt_menubotones) and the options of the current module (zrt_menubotondef). Every write runs
 * inside intenta. The write opens an Actualizacion, executes on the session's update transaction
 * and reaches Confirma only when no statement threw. After a successful save or delete, m_sistema
 * is patched to match instead of being reread. The mode flags gate the Puede* checks, and Agrega
 * and Modifica close the module grids before a mode starts.
 */
#include "admin/diseno_seguridad.h"

#include "comun/carga_tabla_memoria.h"
#include "comun/mensaje.h"
#include "comun/tabla_memoria.h"
#include "comun/texto.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/actualizacion.h"
#include "shell/sesion.h"

#include <QMap>

#include <algorithm>

namespace {

// Generator name passed to GetNextID, both for the proposed key and for the key actually saved.
const QString kGenerador = QStringLiteral("menusistema");
const QString kBorrarCaption = QStringLiteral("Borrar");

// The titles of the module numbers offered; the other numbers have none.
const QMap<int, QString> kTitulosModulos = {
    {1, QStringLiteral("Definición de la seguridad")},
    {2, QStringLiteral("Permisos del sistema")},
    {7, QStringLiteral("Catálogo de Artículos")},
    {10, QStringLiteral("Configuración de ordenes de venta")},
    {19, QStringLiteral("Captura de ordenes de compra")},
    {20, QStringLiteral("Precios en cascada")},
    {30, QStringLiteral("Captura de pedidos")},
    {31, QStringLiteral("Captura de cotizaciones")},
};
// LlenaTags offers every number from 1 to this value, so the catalogue always has 31 rows even
// though only eight have titles.
constexpr int kUltimoTag = 31;

// A failure of the operation itself, with its own text.
struct Fallo {
    // Thrown inside an intenta lambda when a statement runs but changes no row, so it is reported
    // like a database error and Confirma is skipped.
    QString texto;
};

// Runs a change; on failure shows prefijo + the error text and returns false.
template <class F>
bool intenta(const QString& prefijo, F&& cambio)
{
    // Both exception types become one message, prefijo followed by the error text; any other
    // exception type is not caught here and reaches the caller.
    try {
        cambio();
        return true;
    } catch (const db::Error& e) {
        Mensaje(prefijo + e.message(), kAvisoSistema);
    } catch (const Fallo& f) {
        Mensaje(prefijo + f.texto, kAvisoSistema);
    }
    return false;
}

bool confirma(const QString& pregunta)
{
    // Only an explicit Yes counts; No is the default button, so pressing Enter does not delete.
    return Mensaje(pregunta, kBorrarCaption, mb::YesNo | mb::IconQuestion | mb::DefButton2) == mb::IdYes;
}

} // namespace

DisenoSeguridad::DisenoSeguridad(Sesion& sesion)
    : m_sesion(sesion)
    , m_tags(std::make_unique<TablaMemoria>())
    , m_modulos(std::make_unique<TablaMemoria>())
    , m_opciones(std::make_unique<TablaMemoria>())
{
    // The queries in RefrescaModulos and RefrescaOpciones select their columns in the same order
    // as these fields, and valorActual reads the fields by these names.
    m_tags->agregaCampo(QStringLiteral("Tag"), QMetaType::QString);
    m_tags->agregaCampo(QStringLiteral("Titulo"), QMetaType::QString);
    m_modulos->agregaCampo(QStringLiteral("tag"), QMetaType::Int);
    m_modulos->agregaCampo(QStringLiteral("titulo"), QMetaType::QString);
    m_opciones->agregaCampo(QStringLiteral("titulo"), QMetaType::QString);
    m_opciones->agregaCampo(QStringLiteral("lugar"), QMetaType::Int);
}

DisenoSeguridad::~DisenoSeguridad() = default;

void DisenoSeguridad::LlenaTags()
{
    m_tags->vacia();
    // The tag is stored as text; a number with no entry in kTitulosModulos gets an empty title
    // from QMap::value, e.g. tag 3 gives the row ("3", "").
    for (int tag = 1; tag <= kUltimoTag; ++tag)
        m_tags->agregaRegistro({QString::number(tag), kTitulosModulos.value(tag)});
}

void DisenoSeguridad::CargaMenus()
{
    // Clearing first makes a reload replace the list rather than append to it; if the query
    // throws, m_sistema stays empty.
    m_sistema.clear();
    m_sesion.IniciaTransacciones();
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("SELECT clave, titulo, depende\n"
                           "FROM zrt_menusistema"));
    // Columns are read by position in Entrada's field order: clave, titulo, depende.
    while (q->next())
        m_sistema.append({q->toInt(0), q->string(1), q->toInt(2)});
}

QList<DisenoSeguridad::Entrada> DisenoSeguridad::Hijos(int depende) const
{
    QList<Entrada> hijos;
    for (const Entrada& e : m_sistema) {
        // An entry naming itself as parent would never end.
        if (e.Depende == depende && e.Clave != depende)
            hijos.append(e);
    }
    return hijos;
}

bool DisenoSeguridad::claveUsada(int clave)
{
    auto q = m_sesion.creaQuery(true);
    // Asks the database rather than m_sistema, so keys added since CargaMenus are also seen as
    // used.
    return q->scalar(QStringLiteral("SELECT count(*) FROM zrt_menusistema WHERE clave = :clave"),
                     {{QStringLiteral("clave"), clave}})
               .toInt()
        > 0;
}

int DisenoSeguridad::Agrega(int depende)
{
    m_depende = depende;
    m_adding = true;
    m_editing = false;
    CierraModulos();
    // The sequence starts below the keys of the installation data: the key
    // proposed is the first one free from it.
    int clave = m_sesion.GetNextID(kGenerador, 0);
    // The key saved comes from claveLibre, not from here, so it can differ from this proposal.
    // Example: the generator gives 40 while 40 and 41 exist, so 42 is returned.
    while (claveUsada(clave))
        ++clave;
    return clave;
}

int DisenoSeguridad::claveLibre()
{
    // Each retry draws a new generator value with step 1 instead of incrementing locally; this
    // runs inside Guarda's transaction, just before the INSERT.
    int clave = m_sesion.GetNextID(kGenerador, 1);
    while (claveUsada(clave))
        clave = m_sesion.GetNextID(kGenerador, 1);
    return clave;
}

void DisenoSeguridad::Modifica()
{
    m_editing = true;
    m_adding = false;
    CierraModulos();
}

void DisenoSeguridad::Cancela()
{
    m_editing = false;
    m_adding = false;
}

DisenoSeguridad::Resultado DisenoSeguridad::Guarda(QString& titulo, int claveSeleccionada, int* claveNueva)
{
    // A blank title returns before the flags are cleared, so the caller stays in its adding or
    // renaming mode.
    if (EsVacio(titulo)) {
        Mensaje(QStringLiteral("Debe escribir un título para el menú"), kAvisoSistema);
        return Resultado::SinTitulo;
    }
    titulo = titulo.trimmed();
    // The mode is captured before the flags are reset because it decides UPDATE versus INSERT;
    // from here on, browsing follows whether the save works or not.
    const bool editing = m_editing;
    m_editing = false;
    m_adding = false;
    int clave = 0;
    const bool guardado = intenta(QStringLiteral("No fue posible guardar el menú: "), [&] {
        Actualizacion guardado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        if (editing) {
            q.exec(QStringLiteral("UPDATE ZRT_MENUSISTEMA\n"
                                  "SET TITULO = :titulo\n"
                                  "WHERE CLAVE = :clave"),
                   {{QStringLiteral("titulo"), titulo}, {QStringLiteral("clave"), claveSeleccionada}});
            // A key no longer in the table updates nothing, so the transaction is not confirmed
            // and the operation's message is shown.
            if (q.rowsAffected() == 0)
                throw Fallo{QStringLiteral("No fue posible actualizar la tabla: MENUSISTEMA")};
        } else {
            // The drawn key is kept in clave so that the in-memory entry and *claveNueva receive
            // exactly the value inserted.
            clave = claveLibre();
            q.exec(QStringLiteral("INSERT INTO ZRT_MENUSISTEMA\n"
                                  "(CLAVE, TITULO, DEPENDE)\n"
                                  "VALUES (:clave, :titulo, :depende)"),
                   {{QStringLiteral("clave"), clave},
                    {QStringLiteral("titulo"), titulo},
                    {QStringLiteral("depende"), m_depende}});
        }
        guardado.Confirma();
    });
    if (!guardado)
        return Resultado::Fallido;
    // m_sistema is patched only after a successful save, so it keeps matching the table without
    // another CargaMenus.
    if (editing) {
        for (Entrada& e : m_sistema) {
            if (e.Clave == claveSeleccionada)
                e.Titulo = titulo;
        }
    } else {
        m_sistema.append({clave, titulo, m_depende});
        // claveNueva may be null, and it is written only for an added entry.
        if (claveNueva)
            *claveNueva = clave;
    }
    return Resultado::Guardado;
}

QList<int> DisenoSeguridad::Borra(int clave, const QString& titulo)
{
    // Declining returns the same empty list as a failed delete.
    if (!confirma(QStringLiteral("¿Desea borrar \"") + titulo + QStringLiteral("\"?")))
        return {};
    QList<int> borradas;
    const bool hecho = intenta(QStringLiteral("No fue posible borrar el registro: "), [&] {
        Actualizacion guardado(m_sesion);
        db::Query hijos(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        hijos.prepare(QStringLiteral("SELECT clave FROM zrt_menusistema WHERE depende = :depende"));
        db::Query borra(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        borra.prepare(QStringLiteral("DELETE FROM ZRT_MENUSISTEMA\n"
                                     "WHERE CLAVE = :CLAVE"));
        // The entry and, level by level, every entry under it (also those
        // another workstation added), each once.
        QList<int> claves{clave};
        // claves grows while it is walked, giving a level-by-level order. Example: deleting 5,
        // whose children are 8 and 9, with 12 under 8, gives 5, 8, 9, 12. The contains check stops
        // a cycle such as 8 under 12 and 12 under 8 from looping.
        for (int i = 0; i < claves.size(); ++i) {
            hijos.setParam(QStringLiteral("depende"), claves[i]);
            hijos.execute();
            while (hijos.next()) {
                if (!claves.contains(hijos.toInt(0)))
                    claves.append(hijos.toInt(0));
            }
        }
        // Deletes run only after the whole tree is gathered, one execution of the prepared
        // statement per key.
        for (int c : std::as_const(claves)) {
            borra.setParam(QStringLiteral("CLAVE"), c);
            borra.execute();
        }
        guardado.Confirma();
        // Set only after Confirma, so a failure leaves borradas empty.
        borradas = claves;
    });
    if (!hecho)
        return {};
    // Removes every deleted key from the in-memory list; keys never read by CargaMenus simply
    // match nothing.
    m_sistema.erase(std::remove_if(m_sistema.begin(), m_sistema.end(),
                                   [&](const Entrada& e) { return borradas.contains(e.Clave); }),
                    m_sistema.end());
    return borradas;
}

bool DisenoSeguridad::PuedeQuitarModulo() const
{
    // Unlike PuedeAgregarModulo, this also needs at least one module row to remove.
    return Navegando() && m_abiertos && (Acceso & kQuitaModulo) && m_modulos->filas() > 0;
}

void DisenoSeguridad::RefrescaModulos(int clave)
{
    // When the grids were closed the cursor starts at row 0; otherwise the current row number is
    // reused after the reload.
    const int fila = m_abiertos ? m_modulos->filaActual() : 0;
    m_sesion.IniciaTransacciones();
    auto q = m_sesion.creaQuery(true);
    q->prepare(QStringLiteral("SELECT tag, titulo\n"
                              "FROM zrt_menubotones\n"
                              "WHERE clave = :clave"));
    q->setParam(QStringLiteral("clave"), clave);
    // m_abiertos must be true before RefrescaOpciones runs, since TagActual returns null while it
    // is false, which would empty the options.
    CargaTablaMemoria(*m_modulos, *q);
    m_abiertos = true;
    m_modulos->irAFila(fila);
    RefrescaOpciones();
}

void DisenoSeguridad::CierraModulos()
{
    // Emptying the options as well keeps LugarActual null while the grids are closed.
    m_abiertos = false;
    m_modulos->vacia();
    m_opciones->vacia();
}

void DisenoSeguridad::RefrescaOpciones()
{
    const QVariant tag = TagActual();
    // With no current module, the option grid is emptied rather than queried.
    if (tag.isNull()) {
        m_opciones->vacia();
        return;
    }
    auto q = m_sesion.creaQuery(true);
    // Options are sorted by lugar, so the row order is the position order.
    q->prepare(QStringLiteral("SELECT titulo, lugar\n"
                              "FROM zrt_menubotondef\n"
                              "WHERE tag = :tag\n"
                              "order by lugar"));
    q->setParam(QStringLiteral("tag"), tag.toInt());
    CargaTablaMemoria(*m_opciones, *q);
}

QVariant DisenoSeguridad::TagActual() const
{
    if (!m_abiertos || m_modulos->filas() == 0)
        return {};
    return m_modulos->valorActual(QStringLiteral("tag"));
}

QVariant DisenoSeguridad::LugarActual() const
{
    // Does not check m_abiertos; it relies on CierraModulos and RefrescaOpciones emptying
    // m_opciones.
    if (m_opciones->filas() == 0)
        return {};
    return m_opciones->valorActual(QStringLiteral("lugar"));
}

bool DisenoSeguridad::AgregaModulo(int clave, int tag, const QString& titulo)
{
    // The module grid is not reread here; RefrescaModulos has to be called to show the new row.
    return intenta(QStringLiteral("No fue posible guardar el módulo: "), [&] {
        Actualizacion guardado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        q.exec(QStringLiteral("INSERT INTO zrt_menubotones\n"
                              "(CLAVE, TAG, TITULO)\n"
                              "VALUES (:c, :t, :l)"),
               {{QStringLiteral("c"), clave}, {QStringLiteral("t"), tag}, {QStringLiteral("l"), titulo}});
        guardado.Confirma();
    });
}

bool DisenoSeguridad::QuitaModulo(int clave, int tag)
{
    if (!confirma(QStringLiteral("¿Desea borrar el módulo de la lista?")))
        return false;
    return intenta(QStringLiteral("No fue posible borrar el módulo: "), [&] {
        Actualizacion guardado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        q.exec(QStringLiteral("DELETE FROM zrt_menubotones\n"
                              "WHERE clave = :clave and TAG = :tag"),
               {{QStringLiteral("clave"), clave}, {QStringLiteral("tag"), tag}});
        guardado.Confirma();
    });
}

// Static: it only checks the text and shows the message, touching no table.
bool DisenoSeguridad::NombreOpcionValido(const QString& nombre)
{
    if (!EsVacio(nombre))
        return true;
    Mensaje(QStringLiteral("Debe escribir el nombre de la opción"), kAvisoSistema);
    return false;
}

bool DisenoSeguridad::AgregaOpcion(int tag, const QString& nombre)
{
    return intenta(QStringLiteral("No fue posible guardar: "), [&] {
        Actualizacion guardado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        // MAX over no rows is null, and QVariant::toInt gives 0, so a module's first option takes
        // lugar 1. With options at 1, 2 and 5, the new one takes 6; gaps are not reused.
        const int n = q.scalar(QStringLiteral("SELECT MAX(LUGAR)\n"
                                              "FROM zrt_menubotondef\n"
                                              "WHERE TAG = :tag"),
                               {{QStringLiteral("tag"), tag}})
                          .toInt();
        q.exec(QStringLiteral("INSERT INTO zrt_menubotondef\n"
                              "(tag, titulo, lugar)\n"
                              "VALUES (:tag, :titulo, :lugar)"),
               {{QStringLiteral("tag"), tag},
                {QStringLiteral("titulo"), nombre.trimmed()},
                {QStringLiteral("lugar"), n + 1}});
        guardado.Confirma();
    });
}

bool DisenoSeguridad::BorraOpcion(int tag, int lugar)
{
    // No rowsAffected check: a delete that matches no row still returns true, and the remaining
    // options keep their positions.
    return intenta(QStringLiteral("Error \n"), [&] {
        Actualizacion guardado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        q.exec(QStringLiteral("DELETE FROM zrt_menubotondef\n"
                              "WHERE TAG = :tag and LUGAR = :lugar"),
               {{QStringLiteral("tag"), tag}, {QStringLiteral("lugar"), lugar}});
        guardado.Confirma();
    });
}

bool DisenoSeguridad::RenombraOpcion(int tag, int lugar, const QString& nombre)
{
    return intenta(QStringLiteral("No fue posible guardar: "), [&] {
        Actualizacion guardado(m_sesion);
        db::Query q(m_sesion.fbDatabase, m_sesion.fbUpdateTrans);
        q.exec(QStringLiteral("UPDATE zrt_menubotondef\n"
                              "SET titulo = :titulo\n"
                              "WHERE tag = :tag and lugar = :lugar"),
               {{QStringLiteral("titulo"), nombre.trimmed()},
                {QStringLiteral("tag"), tag},
                {QStringLiteral("lugar"), lugar}});
        // A missing tag and lugar pair throws Fallo, so nothing is confirmed and false is
        // returned.
        if (q.rowsAffected() == 0)
            throw Fallo{QStringLiteral("No fue posible actualizar la tabla: zrt_menubotondef")};
        guardado.Confirma();
    });
}
