/*
 * Drives a lookup list over a TablaMemoria, either the caller's table or one loaded here from SQL.
 * seleccionaElemento picks the search column; in memory mode it sorts and installs a filter that
 * reads m_palabras and m_indiceCampo. busca then re-queries with a LIKE condition, refreshes the
 * filter with the new words, or moves to the nearest row. acepta hands out the chosen row through
 * ResultadoClave and ResultadoNombre.
 */
#include "comun/lista_busqueda.h"

#include "comun/busqueda_palabras.h"
#include "comun/carga_tabla_memoria.h"
#include "comun/condicion_like.h"
#include "comun/tabla_memoria.h"
#include "comun/texto.h"
#include "db/query.h"

#include <stdexcept>

QStringList ColumnasLista;
QString ResultadoClave;
QString ResultadoNombre;

namespace {

constexpr int kAnchoMinimo = 360;
// Added to the sum of column widths in anchoVentana.
constexpr int kMargenVentana = 45;

} // namespace

ListaBusqueda::ListaBusqueda(const QStringList& definiciones, TablaMemoria& tabla)
    : m_tabla(&tabla)
    , m_deLlamador(true)
{
    preparaColumnas(definiciones, false);
}

ListaBusqueda::ListaBusqueda(const QStringList& definiciones, db::Attachment& base, db::Transaction& transaccion,
                             const QString& tablaSql, const QString& condicion)
    : m_propia(std::make_unique<TablaMemoria>())
    , m_base(&base)
    , m_transaccion(&transaccion)
    , m_tablaSql(tablaSql)
    , m_condicion(EsVacio(condicion) ? QString() : condicion)
{
    m_tabla = m_propia.get();
    preparaColumnas(definiciones, true);
    if (m_condicion.isEmpty()) {
        QStringList campos;
        for (const ColumnaLista& c : std::as_const(m_columnas))
            campos << c.expresion;
        db::Query q(base, transaccion);
        q.setTrimText(true);
        q.prepare(QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tablaSql);
        CargaTablaMemoria(*m_tabla, q);
        // Turning filtering on makes busca use the word filter instead of localizaCercano.
        m_tabla->setFiltrado(true);
    } else {
        // m_campoActual is still empty here, so the first load takes every row that meets the
        // condition, with no LIKE.
        consulta(QString());
    }
}

ListaBusqueda::~ListaBusqueda()
{
    // The filter lambda captures this, so it is removed before the caller's table can call into a
    // destroyed list; the list's own table is destroyed with m_propia.
    if (m_deLlamador)
        m_tabla->setFiltroRegistro({});
}

void ListaBusqueda::preparaColumnas(const QStringList& definiciones, bool modoSql)
{
    for (const QString& e : definiciones)
        m_columnas.append(ColumnaLista::interpreta(e, modoSql));
}

QList<ModeloTablaMemoria::Columna> ListaBusqueda::columnasModelo() const
{
    QList<ModeloTablaMemoria::Columna> r;
    for (const ColumnaLista& c : m_columnas)
        r.append({campoDeDatos(c.campo), c.tituloGrid()});
    return r;
}

QStringList ListaBusqueda::elementosBusqueda() const
{
    QStringList r;
    for (const ColumnaLista& c : m_columnas) {
        if (c.buscable())
            r << c.titulo;
    }
    return r;
}

int ListaBusqueda::elementoInicial(int indice) const
{
    const int n = int(elementosBusqueda().size());
    if (n == 0)
        return -1;
    if (indice >= 0)
        return qMin(indice, n - 1);
    // Example: three searchable columns with indice -1 give 1; indice 7 gives 2.
    return n == 1 ? 0 : 1;
}

int ListaBusqueda::anchoVentana(int anchoPantalla) const
{
    int ancho = kMargenVentana;
    for (const ColumnaLista& c : m_columnas)
        ancho += c.ancho + 1;
    // Example: columns 100 and 150 wide give 45 + 101 + 151 = 297, which is raised to 360 and then
    // capped at the screen width.
    return qMin(qMax(ancho, kAnchoMinimo), anchoPantalla);
}

void ListaBusqueda::seleccionaElemento(int elemento)
{
    m_elemento = elemento;
    m_palabras.clear();
    if (elemento >= 0) {
        int n = 0;
        for (const ColumnaLista& c : std::as_const(m_columnas)) {
            // n advances only on searchable columns, matching elementosBusqueda. An elemento past
            // the last one leaves m_campoActual as it was.
            if (c.buscable() && n++ == elemento)
                m_campoActual = c.indice;
        }
        if (m_condicion.isEmpty()) {
            m_indiceCampo = campoDeDatos(m_campoActual);
            m_tabla->ordenaPor(m_indiceCampo);
            if (m_tabla->filtrado()) {
                // The filter reads m_palabras on every refresh, so busca only has to replace the
                // words and refresh.
                m_tabla->setFiltroRegistro([this](const TablaMemoria& t, int registro) {
                    return PasaFiltroPalabras(TextoBusqueda(t.textoRegistro(registro, m_indiceCampo)), m_palabras);
                });
            }
        }
        // An empty search clears the words in memory mode and, in condition mode, re-queries
        // without a LIKE.
        busca(QString());
    }
    m_tabla->primero();
}

int ListaBusqueda::columnaResaltada() const
{
    if (m_indiceCampo < 0)
        return -1;
    for (int i = 0; i < m_columnas.size(); ++i) {
        if (m_tabla->indiceCampo(m_columnas.at(i).campo) == m_indiceCampo)
            return i;
    }
    return -1;
}

void ListaBusqueda::busca(const QString& texto)
{
    if (!m_condicion.isEmpty()) {
        consulta(texto);
    } else if (m_tabla->filtrado()) {
        m_palabras = PalabrasBusqueda(texto);
        m_tabla->refresca();
        m_tabla->primero();
    } else {
        m_tabla->localizaCercano(texto);
    }
}

void ListaBusqueda::consulta(const QString& texto)
{
    QStringList campos;
    for (const ColumnaLista& c : std::as_const(m_columnas))
        campos << c.expresion;
    QString sql = QStringLiteral("SELECT ") + campos.join(QStringLiteral(", ")) + QStringLiteral("\nFROM ") + m_tablaSql
        + QStringLiteral("\nWHERE (") + m_condicion + QLatin1Char(')');
    // With no search field yet there is no LIKE; the typed words travel only as the parameters in
    // filtro.valores.
    const CondicionLike filtro = m_campoActual.isEmpty() ? CondicionLike{} : ConstruyeCondicionLike(m_campoActual, texto);
    if (!filtro.sql.isEmpty())
        sql += QStringLiteral(" AND (") + filtro.sql + QLatin1Char(')');

    db::Query q(*m_base, *m_transaccion);
    q.setTrimText(true);
    q.prepare(sql);
    q.setParams(filtro.valores);
    CargaTablaMemoria(*m_tabla, q);
    if (!m_campoActual.isEmpty())
        m_indiceCampo = m_tabla->indiceCampo(m_campoActual);
    m_tabla->primero();
}

bool ListaBusqueda::aceptarHabilitado() const
{
    return m_tabla->filas() > 0;
}

void ListaBusqueda::acepta()
{
    const int registro = m_tabla->registroActual();
    // Without a current row the results keep their previous values.
    if (registro < 0)
        return;
    ResultadoClave = m_tabla->textoRegistro(registro, 0);
    // A table with one field leaves ResultadoNombre as an earlier list left it.
    if (m_tabla->numeroCampos() >= 2)
        ResultadoNombre = m_tabla->textoRegistro(registro, 1);
}

int ListaBusqueda::campoDeDatos(const QString& nombre) const
{
    const int indice = m_tabla->indiceCampo(nombre);
    if (indice < 0)
        throw std::invalid_argument(QStringLiteral("La lista no tiene el campo %1").arg(nombre).toStdString());
    return indice;
}
