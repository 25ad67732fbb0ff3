/*
 * Implements the shared document list: its in-memory table of nine fields, the reload, the status
 * choice and the word search. The constructor defines the fields in Campo order and installs
 * pasaFiltro as the table's record filter. That filter checks the search words against m_textos
 * and then asks the subclass's pasaFiltroLista. SetDate empties and refills the table through
 * leeDocumentos, rebuilds m_textos and empties the words. busca, setCampoBusqueda and
 * AplicaEstatus change what the filter uses and refresh the table so it runs again.
 */
#include "lists/lista_documentos.h"

#include "comun/busqueda_palabras.h"
#include "money/money.h"

#include <QSignalBlocker>

ListaDocumentos::ListaDocumentos(Sesion& sesion)
    : m_sesion(sesion)
    , m_periodo(sesion)
{
    // The field order must match the Campo enum, since rows are added by position and read by enum
    // value.
    m_tabla.agregaCampo(QStringLiteral("docto_id"), QMetaType::Int);
    m_tabla.agregaCampo(QStringLiteral("Folio"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("Fecha"), QMetaType::QDate);
    m_tabla.agregaCampo(QStringLiteral("Nombre"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("Importe_neto"), QMetaType::Type(qMetaTypeId<Money>()));
    m_tabla.agregaCampo(QStringLiteral("Descripcion"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("Estatus"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("TipoDoc"), QMetaType::QString);
    m_tabla.agregaCampo(QStringLiteral("Referencia"), QMetaType::QString);
    m_tabla.setFiltroRegistro([this](const TablaMemoria&, int registro) { return pasaFiltro(registro); });
    m_tabla.setFiltrado(true);
}

ListaDocumentos::~ListaDocumentos() = default;

void ListaDocumentos::muestra()
{
    m_periodo.carga();
}

void ListaDocumentos::SetDate()
{
    // The current row is remembered (0 when there is none, -1) so the same row number is current
    // after the reload.
    const int fila = qMax(0, m_tabla.filaActual());
    {
        // Signals stay blocked while the table is emptied and filled; views only see the refresh
        // after the block ends.
        const QSignalBlocker bloqueo(&m_tabla);
        m_tabla.vacia();
        m_textos.clear();
        try {
            leeDocumentos();
        } catch (...) {
            textosBusqueda();
            m_palabras.clear();
            m_tabla.refresca();
            throw;
        }
        // m_textos must cover every record before the filter runs again.
        textosBusqueda();
        m_palabras.clear();
    }
    m_tabla.refresca();
    m_tabla.primero();
    // The cursor goes to the first row, then to the row number held before the reload.
    m_tabla.mueve(fila);
}

void ListaDocumentos::AplicaEstatus(char estatus)
{
    // Refreshing reruns the filter, which for orders compares each row's status with this letter;
    // queries use the letter only on the next reload.
    m_estatus = estatus;
    m_tabla.refresca();
}

QString ListaDocumentos::tituloEstatus(char estatus)
{
    switch (estatus) {
    case 'P':
        return QStringLiteral("Pendientes");
    case 'A':
        return QStringLiteral("Normales");
    case 'S':
        return QStringLiteral("Surtidos");
    case 'T':
        return QStringLiteral("Todos");
    default:
        // Any other letter gets the generic caption.
        return QStringLiteral("Estatus: Todos");
    }
}

void ListaDocumentos::setCampoBusqueda(int campo)
{
    m_campoBusqueda = campo;
    // The words are dropped before the texts are rebuilt from the new field, so the refresh shows
    // every row the list's filter keeps.
    m_palabras.clear();
    textosBusqueda();
    m_tabla.refresca();
}

void ListaDocumentos::busca(const QString& texto)
{
    m_palabras = PalabrasBusqueda(texto);
    m_palabras.removeAll(QString());
    m_tabla.refresca();
    // A folio typed whole: the cursor goes to its row, so that Enter opens it.
    const QString folio = texto.trimmed();
    if (m_campoBusqueda != Folio || folio.isEmpty())
        return;
    // Looks for a row whose folio equals the typed text, ignoring case; the first match wins.
    for (int f = 0; f < m_tabla.filas(); ++f) {
        if (m_tabla.texto(f, Folio).compare(folio, Qt::CaseInsensitive) == 0) {
            m_tabla.irAFila(f);
            return;
        }
    }
}

void ListaDocumentos::textosBusqueda()
{
    const int registros = m_tabla.numeroRegistros();
    // One text per record, indexed by record number, as TextoBusqueda gives it.
    m_textos.assign(size_t(registros), QString());
    for (int r = 0; r < registros; ++r)
        m_textos[size_t(r)] = TextoBusqueda(m_tabla.textoRegistro(r, m_campoBusqueda));
}

bool ListaDocumentos::pasaFiltro(int registro) const
{
    if (!m_palabras.isEmpty()) {
        // While there are words, a record beyond m_textos fails.
        if (size_t(registro) >= m_textos.size() || !PasaFiltroPalabras(m_textos[size_t(registro)], m_palabras))
            return false;
    }
    return pasaFiltroLista(registro);
}

bool ListaDocumentos::IniciaBusqueda(QChar c)
{
    // Only ASCII letters pass here, so accented letters and digits do not start a search.
    if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
        return true;
    return QStringLiteral("!#%+-.?_@").contains(c);
}

int ListaDocumentos::idActual() const
{
    // Without a current row the id is 0; quote rows hold 0 as well.
    return hayActual() ? m_tabla.valor(m_tabla.filaActual(), docto_id).toInt() : 0;
}

QString ListaDocumentos::folioActual() const
{
    return hayActual() ? m_tabla.texto(m_tabla.filaActual(), Folio) : QString();
}

bool ListaDocumentos::surtidaActual() const
{
    return hayActual() && m_tabla.texto(m_tabla.filaActual(), TipoDoc) == QLatin1String("V")
           && m_tabla.texto(m_tabla.filaActual(), Estatus) == QLatin1String("N");
}

bool ListaDocumentos::canceladaActual() const
{
    return hayActual() && m_tabla.texto(m_tabla.filaActual(), TipoDoc) == QLatin1String("V")
           && m_tabla.texto(m_tabla.filaActual(), Estatus) == QLatin1String("C");
}

bool ListaDocumentos::navega(int desplazamiento, int& id, QString& folio)
{
    // desplazamiento may be negative. At row 3 of 5 rows, -4 gives -1 and fails, while +1 gives 4
    // and moves.
    const int destino = m_tabla.filaActual() + desplazamiento;
    // When it cannot move, id and folio are left unchanged.
    if (m_tabla.filaActual() < 0 || destino < 0 || destino >= m_tabla.filas())
        return false;
    m_tabla.irAFila(destino);
    id = idActual();
    folio = folioActual();
    return true;
}
