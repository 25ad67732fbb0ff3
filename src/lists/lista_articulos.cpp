#include "lists/lista_articulos.h"

#include "comun/busqueda_palabras.h"
#include "db/attachment.h"
#include "db/query.h"
#include "db/transaction.h"
#include "money/money.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QHash>
#include <QSignalBlocker>

#include <future>

#include <optional>
#include <vector>

namespace {

const QString kCarpeta = QStringLiteral("OrdenesPV");
// Between the searched fields of a record in its search text: no word holds it.
constexpr QChar kSeparador(0x1F);

// The fields tried by "Todo", in the order they are tried.
constexpr int kCamposTodo[4] = {ListaArticulos::Clave, ListaArticulos::Articulo, ListaArticulos::Linea,
                                ListaArticulos::ClaveA};

int ranuraDe(ListaArticulos::Eleccion eleccion)
{
    switch (eleccion) {
    case ListaArticulos::Eleccion::Clave:
        return 0;
    case ListaArticulos::Eleccion::Nombre:
        return 1;
    case ListaArticulos::Eleccion::Linea:
        return 2;
    case ListaArticulos::Eleccion::Todo:
        break;
    }
    return -1;
}

// Read after the articles and matched to them by id: one pass over each
// table instead of four look-ups for every article.
const QString kClaves = QStringLiteral("select c.articulo_id, c.clave_articulo_id, c.clave_articulo, r.es_ppal\n"
                                       "from claves_articulos c\n"
                                       "  join roles_claves_articulos r on r.rol_clave_art_id=c.rol_clave_art_id");
const QString kImpuestos = QStringLiteral("select ia.articulo_id, max(i.pctje_impuesto)\n"
                                          "from impuestos_articulos ia\n"
                                          "  join impuestos i on i.impuesto_id=ia.impuesto_id\n"
                                          "  join tipos_impuestos ti on ti.tipo_impto_id=i.tipo_impto_id and ti.id_interno='V'\n"
                                          "group by ia.articulo_id");
// One price list at a time (:lista).
const QString kPrecios = QStringLiteral("select articulo_id, precio\n"
                                        "from precios_articulos\n"
                                        "where precio_empresa_id = :lista");
// The warehouse is bound, not written into the text.
const QString kLocalizaciones = QStringLiteral("select articulo_id, localizacion\n"
                                               "from niveles_articulos\n"
                                               "where almacen_id = :almacen");

// The position of an article in the order of the articles' statement, by
// its id. The other tables come mostly in that order: the article found
// last, or the one after it, is tried before the hash. One per reader.
class PosicionesPorId {
public:
    explicit PosicionesPorId(const std::vector<int>& ids)
        : m_ids(ids)
    {
    }

    // Runs the prepared statement; each row whose first column is the id of
    // an article read goes to porFila with that article's position.
    template <typename F>
    void recorre(db::Query& q, F&& porFila)
    {
        q.execute();
        while (q.next()) {
            const int p = busca(q.toInt(0));
            if (p >= 0)
                porFila(size_t(p));
        }
    }

private:
    int busca(int id) // -1 when no article has it
    {
        for (const size_t p : {size_t(m_ultima), size_t(m_ultima + 1)}) {
            if (p < m_ids.size() && m_ids[p] == id)
                return m_ultima = int(p);
        }
        if (m_posicionDe.isEmpty()) {
            m_posicionDe.reserve(qsizetype(m_ids.size()));
            for (size_t p = 0; p < m_ids.size(); ++p)
                m_posicionDe.insert(m_ids[p], int(p));
        }
        const auto it = m_posicionDe.constFind(id);
        if (it == m_posicionDe.cend())
            return -1;
        return m_ultima = *it;
    }

    const std::vector<int>& m_ids;
    QHash<int, int> m_posicionDe; // built on the first miss of the guess
    int m_ultima = 0;
};

// The prices of the shown lists: by list, then by article.
using PreciosLeidos = std::vector<std::vector<std::optional<Money>>>;

// The catalog as it is read, one entry per article in the order of the
// articles' statement; it becomes the records of mArt once everything is in.
struct CatalogoLeido {
    std::vector<int> ids;
    std::vector<QString> nombres, lineas, claves, clavesA, localizaciones; // a null text is a null value
    std::vector<double> iva; // highest sales tax percentage; read only for "neto" lists
    PreciosLeidos precios;
};

// The main key, or the lowest other one when an article has none; the
// alternate key is the lowest key that is not a main one. Key ids grow with
// the keys added, so "lowest" means "first".
void leeClaves(db::Query& q, CatalogoLeido& c)
{
    struct Elegida {
        int rango = -1; // 2 main, 1 not main, 0 no role flag
        int id = 0;
        int idAlterna = 0;
    };
    std::vector<Elegida> elegidas(c.ids.size());
    c.claves.resize(c.ids.size());
    c.clavesA.resize(c.ids.size());
    q.prepare(kClaves);
    PosicionesPorId(c.ids).recorre(q, [&](size_t p) {
        Elegida& e = elegidas[p];
        const int id = q.toInt(1);
        const QString esPpal = q.isNull(3) ? QString() : q.string(3);
        const int rango = esPpal == QLatin1String("S") ? 2 : esPpal.isEmpty() ? 0 : 1;
        if (rango > e.rango || (rango == e.rango && id < e.id)) {
            e.rango = rango;
            e.id = id;
            c.claves[p] = q.string(2);
        }
        if (esPpal == QLatin1String("N") && (e.idAlterna == 0 || id < e.idAlterna)) {
            e.idAlterna = id;
            c.clavesA[p] = q.string(2);
        }
    });
}

void leeImpuestos(db::Query& q, CatalogoLeido& c)
{
    c.iva.assign(c.ids.size(), 0.0);
    q.prepare(kImpuestos);
    PosicionesPorId(c.ids).recorre(q, [&](size_t p) {
        if (!q.isNull(1))
            c.iva[p] = q.toDouble(1);
    });
}

void leeLocalizaciones(db::Query& q, int almacen, CatalogoLeido& c)
{
    c.localizaciones.resize(c.ids.size());
    q.prepare(kLocalizaciones);
    q.setParam(QStringLiteral("almacen"), almacen);
    PosicionesPorId(c.ids).recorre(q, [&](size_t p) {
        if (!q.isNull(1))
            c.localizaciones[p] = q.string(1);
    });
}

// Read on a connection of their own, on another thread: the engine reads
// them while the session's connection reads the keys, taxes and locations.
PreciosLeidos leePrecios(const db::ConnectionParams& conexion, const QList<int>& listas, const std::vector<int>& ids)
{
    db::Attachment propia(conexion);
    propia.connect();
    db::Transaction transaccion(propia);
    db::Query q(propia, transaccion);
    PreciosLeidos precios(size_t(listas.size()), std::vector<std::optional<Money>>(ids.size()));
    PosicionesPorId posiciones(ids);
    q.prepare(kPrecios);
    for (qsizetype i = 0; i < listas.size(); ++i) {
        std::vector<std::optional<Money>>& deLaLista = precios[size_t(i)];
        q.setParam(QStringLiteral("lista"), listas.at(i));
        posiciones.recorre(q, [&](size_t p) {
            if (!q.isNull(1))
                deLaLista[p] = q.toMoney(1);
        });
    }
    return precios;
}

QVariant valorTexto(const QString& texto)
{
    return texto.isNull() ? QVariant() : QVariant(texto);
}

} // namespace

ListaArticulos::ListaArticulos(Sesion& sesion, int AlmID)
    : m_sesion(sesion)
    , m_almacen(AlmID)
{
    m_tabla.agregaCampo(QStringLiteral("ID"), QMetaType::Int);
    m_tabla.agregaCampo(QStringLiteral("Clave"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("Articulo"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("Linea"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("ClaveA"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("Localizacion"), QMetaType::QString);
    m_tabla.setFiltroRegistro([this](const TablaMemoria&, int registro) { return pasaFiltro(registro); });
    m_tabla.setFiltrado(true);
}

void ListaArticulos::CargaPrecios()
{
    if (m_preciosCargados)
        return;
    QList<PrecioMostrado> precios;
    auto q = m_sesion.creaQuery(true);
    q->exec(QStringLiteral("select precio_empresa_id, nombre\nfrom precios_empresa\norder by posicion"));
    QList<QPair<int, QString>> listas;
    while (q->next())
        listas.append({q->toInt(0), q->string(1)});
    Registro& r = m_sesion.registro();
    for (const auto& [id, nombre] : std::as_const(listas)) {
        const QString carpeta = QStringLiteral("Precio_") + QString::number(id);
        const auto valor = [&](const QString& nombre) {
            QString v;
            r.ValorRegistro(kCarpeta, carpeta, QString(), nombre, v, true);
            return v;
        };
        if (valor(QStringLiteral("incluir")) != QLatin1String("S"))
            continue;
        PrecioMostrado p;
        p.id = id;
        p.nombre_mostrar = valor(QStringLiteral("nombre_mostrar"));
        if (p.nombre_mostrar.isEmpty()) // never configured: the ERP's name rather than a blank caption
            p.nombre_mostrar = nombre;
        p.neto = valor(QStringLiteral("neto")) == QLatin1String("S");
        p.orden = valor(QStringLiteral("orden")).toInt();
        precios << p;
    }

    const QSignalBlocker silencio(m_tabla);
    m_tabla.vacia();
    for (const PrecioMostrado& p : std::as_const(precios))
        m_tabla.agregaCampo(QStringLiteral("pr_") + QString::number(p.id), QMetaType::Type(qMetaTypeId<Money>()));
    m_precios = precios;
    m_preciosCargados = true;
}

void ListaArticulos::LeeNoBaja()
{
    m_noBaja = m_sesion.registro().leeSN(QStringLiteral("Articulos baja"), kCarpeta);
}

QString ListaArticulos::Consulta(bool noBaja)
{
    QStringList l{QStringLiteral("select a.articulo_id, a.nombre, l.nombre"), QStringLiteral("from articulos a"),
                  QStringLiteral("  left join lineas_articulos l on l.linea_articulo_id=a.linea_articulo_id")};
    if (noBaja)
        l << QStringLiteral("where a.estatus in ('A')");
    return l.join(QLatin1Char('\n'));
}

const QStringList& ListaArticulos::ConsultasPorArticulo()
{
    static const QStringList consultas{kClaves, kImpuestos, kLocalizaciones, kPrecios};
    return consultas;
}

void ListaArticulos::Carga(const std::function<void(int cuenta)>& avance)
{
    {
        const QSignalBlocker silencio(m_tabla);
        m_tabla.vacia();
        m_palabras.clear();
        m_textoBuscado.clear();
        m_restringe = false;
        struct Cierre {
            ListaArticulos& l;
            ~Cierre()
            {
                l.textosBusqueda();
                l.m_tabla.ordenaPor(Articulo);
            }
        } cierre{*this};

        // The articles first, counted on the loading panel; the rest is
        // matched to them by id.
        CatalogoLeido c;
        auto q = m_sesion.creaQuery(true);
        q->prepare(Consulta(m_noBaja));
        q->execute();
        ContadorCarga contador;
        if (avance)
            avance(0);
        while (q->next()) {
            c.ids.push_back(q->toInt(0));
            c.nombres.push_back(q->isNull(1) ? QString() : q->string(1));
            c.lineas.push_back(q->isNull(2) ? QString() : q->string(2));
            if (contador.avanza() && avance)
                avance(contador.cuenta());
        }
        QList<int> listas;
        bool algunaNeta = false;
        for (const PrecioMostrado& p : std::as_const(m_precios)) {
            listas << p.id;
            algunaNeta = algunaNeta || p.neto;
        }
        std::future<PreciosLeidos> precios;
        if (!listas.isEmpty())
            precios = std::async(std::launch::async, leePrecios, m_sesion.fbDatabase.params(), listas, std::cref(c.ids));
        leeClaves(*q, c);
        if (algunaNeta) // the tax only goes into the prices of "neto" lists
            leeImpuestos(*q, c);
        leeLocalizaciones(*q, m_almacen, c);
        if (precios.valid())
            c.precios = precios.get();

        QVariantList fila;
        for (size_t p = 0; p < c.ids.size(); ++p) {
            fila.clear();
            fila.reserve(kPrimerPrecio + listas.size());
            fila << c.ids[p] << valorTexto(c.claves[p]) << valorTexto(c.nombres[p]) << valorTexto(c.lineas[p])
                 << valorTexto(c.clavesA[p]) << valorTexto(c.localizaciones[p]);
            for (int i = 0; i < listas.size(); ++i) {
                const std::optional<Money>& precio = c.precios[size_t(i)][p];
                if (!precio)
                    fila << QVariant();
                else
                    fila << QVariant::fromValue(m_precios.at(i).neto ? *precio * (1 + c.iva[p] / 100) : *precio);
            }
            m_tabla.agregaRegistro(fila);
        }
    }
    m_tabla.refresca();
    m_tabla.primero();
}

void ListaArticulos::setEleccion(Eleccion eleccion)
{
    m_eleccion = eleccion;
    m_restringe = false;
    switch (eleccion) {
    case Eleccion::Clave:
        m_tabla.ordenaPor(Clave);
        break;
    case Eleccion::Linea:
        m_tabla.ordenaPor(Linea);
        break;
    case Eleccion::Nombre:
    case Eleccion::Todo:
        m_tabla.ordenaPor(Articulo);
        break;
    }
    m_tabla.refresca();
    m_tabla.primero();
}

void ListaArticulos::busca(const QString& texto)
{
    QStringList palabras = PalabrasBusqueda(texto);
    palabras.removeAll(QString());
    // Typing on at the end only narrows the search: the rows that failed
    // the last words fail these too, and only the others are tried again.
    m_restringe = !m_palabras.isEmpty() && texto.startsWith(m_textoBuscado);
    m_textoBuscado = texto;
    m_palabras = palabras;
    m_tabla.refresca();
    m_tabla.filas();
}

int ListaArticulos::campoCoincidencia(int registro) const
{
    if (m_palabras.isEmpty() || size_t(registro) >= m_coincidencia.size() || m_coincidencia[size_t(registro)] < 0)
        return -1;
    return kCamposTodo[m_coincidencia[size_t(registro)]];
}

int ListaArticulos::idActual() const
{
    const int fila = m_tabla.filaActual();
    return fila < 0 ? 0 : m_tabla.valor(fila, ID).toInt();
}

void ListaArticulos::textosBusqueda()
{
    const int registros = m_tabla.numeroRegistros();
    m_textos.assign(size_t(registros), QString());
    for (int r = 0; r < registros; ++r) {
        QString todo;
        for (int ranura = 0; ranura < 4; ++ranura) {
            if (ranura > 0)
                todo += kSeparador;
            todo += m_tabla.textoRegistro(r, kCamposTodo[ranura]);
        }
        m_textos[size_t(r)] = TextoBusqueda(todo);
    }
    m_coincidencia.assign(size_t(registros), -1);
}

bool ListaArticulos::pasaFiltro(int registro) const
{
    if (m_palabras.isEmpty())
        return true;
    const size_t r = size_t(registro);
    if (r >= m_coincidencia.size() || (m_restringe && m_coincidencia[r] < 0))
        return false;
    // One look at the four fields together rules out most rows.
    const QString& todo = m_textos[r];
    m_coincidencia[r] = -1;
    for (const QString& palabra : m_palabras) {
        if (!todo.contains(palabra))
            return false;
    }
    const int unica = ranuraDe(m_eleccion);
    qsizetype inicio = 0;
    for (int ranura = 0; ranura < 4; ++ranura) {
        const qsizetype fin = ranura < 3 ? todo.indexOf(kSeparador, inicio) : todo.size();
        const QStringView campo = QStringView(todo).mid(inicio, fin - inicio);
        inicio = fin + 1;
        if (unica >= 0 && ranura != unica)
            continue;
        const bool pasa = m_palabras.size() == 1 ? campo.contains(m_palabras.first())
                                                 : PasaFiltroPalabras(campo.toString(), m_palabras);
        if (pasa) {
            m_coincidencia[r] = qint8(ranura);
            return true;
        }
    }
    return false;
}

bool ContadorCarga::avanza()
{
    ++m_cuenta;
    // Counted from the last refresh: a multiple of a step that grows by one
    // each time would come every 8 articles from the twelfth refresh on.
    const int paso = m_refrescos < 11 ? 350 : 485 + m_refrescos;
    if (m_cuenta - m_ultimo < paso)
        return false;
    m_ultimo = m_cuenta;
    ++m_refrescos;
    return true;
}
