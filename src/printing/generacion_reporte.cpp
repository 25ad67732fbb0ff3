/*
 * Turns a parsed template and the query results of one run into pages of drawing primitives. The
 * constructor picks the detail view. genera checks fields and band heights, then runs pasada
 * twice, the second time with the page count the first pass found. Each pass resets the document,
 * evaluates the template script, walks the detail rows opening and closing group bands, and places
 * every band through coloca, which breaks the page when a band would reach the footer. emite turns
 * each element into a primitive, using valor to read a field, a sum or a script expression for the
 * band's Contexto.
 */
#include "printing/generacion_reporte.h"

#include "comun/formato_numerico.h"
#include "money/money.h"
#include "printing/codigo_qr.h"
#include "printing/datos_reporte.h"
#include "printing/error_reporte.h"
#include "printing/plantilla_reporte.h"
#include "printing/script_reporte.h"

#include <QDate>
#include <QDateTime>

namespace {

// Stands for the detail view when the template has none, so vistaDe can always return a reference.
const VistaDatos kVistaVacia;

// Null values print as nothing. With a format, integers and doubles go through FormatoImporte as
// money. Without one, a double prints up to 15 significant digits (2.5 as "2.5") and a date prints
// as day/month/year.
QString formatea(const QVariant& v, const QString& formato)
{
    if (v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Money>())
        return formato.isEmpty() ? v.value<Money>().toString(2) : FormatoImporte(formato, v.value<Money>());
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return formato.isEmpty() ? v.toString() : FormatoImporte(formato, Money::fromScaled(v.toLongLong(), 0));
    case QMetaType::Double:
        return formato.isEmpty() ? QString::number(v.toDouble(), 'g', 15)
                                 : FormatoImporte(formato, Money::fromDouble(v.toDouble()));
    case QMetaType::QDate:
        return v.toDate().toString(formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : formato);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(formato.isEmpty() ? QStringLiteral("dd/MM/yyyy hh:mm") : formato);
    default:
        return v.toString();
    }
}

QVariantMap filaComoObjeto(const VistaDatos& vista, int fila)
{
    QVariantMap campos;
    // A row out of range, such as the -1 the summary gets when there are no rows, gives an empty
    // map, so an expression sees no fields.
    if (fila < 0 || fila >= int(vista.filas.size()))
        return campos;
    for (int c = 0; c < vista.columnas.size(); ++c)
        campos.insert(vista.columnas[c], vista.filas[size_t(fila)][c]);
    return campos;
}

} // namespace

GeneracionReporte::GeneracionReporte(const PlantillaReporte& plantilla, const DatosReporte& datos, ScriptReporte& script)
    : m_plantilla(plantilla), m_datos(datos), m_script(script)
{
    // Without a detail view, m_detalle stays null. Group lookups dereference it, and the template
    // parser only admits groups together with a detail view.
    if (!plantilla.vistaDetalle.isEmpty())
        m_detalle = datos.vista(plantilla.vistaDetalle);
}

DocumentoReporte GeneracionReporte::genera()
{
    valida();
    // The first pass only counts pages; its expressions see paginas as 0. Page breaks depend only
    // on the rows and the band heights, so the second pass breaks in the same places and its total
    // is right.
    pasada(0);
    const int paginas = int(m_documento.paginas.size());
    pasada(paginas);
    return std::move(m_documento);
}

void GeneracionReporte::falla(const ElementoReporte& e, const QString& que) const
{
    throw ErrorReporte(QStringLiteral("Forma \"%1\", elemento \"%2\": %3").arg(m_plantilla.forma, e.nombre, que));
}

const VistaDatos& GeneracionReporte::vistaDe(const ElementoReporte& e) const
{
    if (!e.vista.isEmpty())
        return *m_datos.vista(e.vista);
    return m_detalle ? *m_detalle : kVistaVacia;
}

// Everything that can be checked before the first row: fields that do not
// exist fail even when the view brought no rows, and a band taller than the
// page would never fit.
void GeneracionReporte::valida()
{
    auto fallaForma = [this](const QString& donde, const QString& que) {
        throw ErrorReporte(QStringLiteral("Forma \"%1\", %2: %3").arg(m_plantilla.forma, donde, que));
    };
    // Cleared so that a second call does not append a second set of group columns.
    m_columnasGrupo.clear();
    for (const GrupoReporte& g : m_plantilla.grupos) {
        const int columna = m_detalle->columna(g.campo);
        if (columna < 0)
            fallaForma(QStringLiteral("grupo \"%1\"").arg(g.campo), QStringLiteral("campo desconocido \"%1\"").arg(g.campo));
        m_columnasGrupo.push_back(columna);
    }
    // The height left for ordinary bands after margins, page header and page footer. For example,
    // paper 279 high with margins of 10 and 10, a header of 20 and a footer of 15 leaves 224.
    const double area = m_plantilla.papel.height() - m_plantilla.margenes.top() - m_plantilla.margenes.bottom()
        - (m_plantilla.encabezadoPagina ? m_plantilla.encabezadoPagina->alto : 0)
        - (m_plantilla.piePagina ? m_plantilla.piePagina->alto : 0);
    for (const BandaReporte* b : m_plantilla.bandas()) {
        // Page bands are told apart by address, which works because bandas returns pointers to the
        // template's own optionals.
        auto es = [b](const std::optional<BandaReporte>& banda) { return banda && &*banda == b; };
        const bool dePagina = es(m_plantilla.encabezadoPagina) || es(m_plantilla.piePagina);
        if (!dePagina && b->alto > area)
            fallaForma(QStringLiteral("banda \"%1\"").arg(b->nombre), QStringLiteral("no cabe en la página"));
        for (const ElementoReporte& e : b->elementos) {
            if (e.campo.isEmpty())
                continue;
            const VistaDatos& vista = vistaDe(e);
            if (vista.columna(e.campo) < 0)
                falla(e, QStringLiteral("campo desconocido \"%1\" en la vista \"%2\"")
                             .arg(e.campo, e.vista.isEmpty() ? m_plantilla.vistaDetalle : e.vista));
        }
    }
}

bool GeneracionReporte::rompeGrupo(int nivel, int fila) const
{
    // The first row opens every group. A change at an outer level also breaks every inner one:
    // with groups customer then month, a new customer with the same month still breaks level 1.
    if (fila == 0)
        return true;
    for (int l = 0; l <= nivel; ++l) {
        const int c = m_columnasGrupo[size_t(l)];
        if (m_detalle->filas[size_t(fila)][c] != m_detalle->filas[size_t(fila - 1)][c])
            return true;
    }
    return false;
}

void GeneracionReporte::pasada(int totalPaginas)
{
    m_documento = DocumentoReporte{m_plantilla.forma, m_plantilla.papel, {}};
    m_totalPaginas = totalPaginas;
    m_filaActual = 0;
    if (!m_plantilla.script.isEmpty()) {
        try {
            m_script.evalua(m_plantilla.script);
        } catch (const ErrorReporte& e) {
            throw ErrorReporte(QStringLiteral("Forma \"%1\", script: %2").arg(m_plantilla.forma, e.texto()));
        }
    }
    const int filas = m_detalle ? int(m_detalle->filas.size()) : 0;
    const Contexto todo{0, 0, filas};

    abrePagina();
    if (m_plantilla.titulo)
        coloca(*m_plantilla.titulo, todo);

    const int niveles = int(m_plantilla.grupos.size());
    std::vector<int> inicio(size_t(niveles), 0);
    // Places footers from the innermost level out to desdeNivel. Each footer shows its group's
    // last row and sums the rows from the group's start up to fin, exclusive.
    auto cierraGrupos = [&](int desdeNivel, int fin) {
        for (int l = niveles - 1; l >= desdeNivel; --l)
            if (m_plantilla.grupos[size_t(l)].pie)
                coloca(*m_plantilla.grupos[size_t(l)].pie, Contexto{fin - 1, inicio[size_t(l)], fin});
    };
    // Looks ahead to the first row that breaks this level, so a group header can already show its
    // group's totals.
    auto finDeGrupo = [&](int nivel, int fila) {
        int fin = fila + 1;
        while (fin < filas && !rompeGrupo(nivel, fin))
            ++fin;
        return fin;
    };
    for (int i = 0; i < filas; ++i) {
        m_filaActual = i;
        // primero is the outermost level that breaks at this row; it and every level inside it
        // close before this row and reopen on it. When no level breaks, primero stays at niveles
        // and only the detail band follows.
        int primero = niveles;
        for (int l = 0; l < niveles; ++l)
            if (rompeGrupo(l, i)) {
                primero = l;
                break;
            }
        if (i > 0)
            cierraGrupos(primero, i);
        for (int l = primero; l < niveles; ++l) {
            inicio[size_t(l)] = i;
            if (m_plantilla.grupos[size_t(l)].encabezado)
                coloca(*m_plantilla.grupos[size_t(l)].encabezado, Contexto{i, i, finDeGrupo(l, i)});
        }
        if (m_plantilla.detalle)
            coloca(*m_plantilla.detalle, Contexto{i, i, i + 1});
    }
    // With no rows no group was opened, so no footer is closed.
    if (filas > 0)
        cierraGrupos(0, filas);
    if (m_plantilla.resumen)
        coloca(*m_plantilla.resumen, Contexto{filas - 1, 0, filas});
    // The last page gets its footer here; earlier pages get theirs in coloca before a new page
    // opens.
    cierraPagina();
}

void GeneracionReporte::abrePagina()
{
    m_documento.paginas.emplace_back();
    m_y = m_plantilla.margenes.top();
    if (m_plantilla.encabezadoPagina) {
        const int filas = m_detalle ? int(m_detalle->filas.size()) : 0;
        // The header shows the row being placed when the page opens, and sums over all rows.
        emite(*m_plantilla.encabezadoPagina, m_y, Contexto{m_filaActual, 0, filas});
        m_y += m_plantilla.encabezadoPagina->alto;
    }
}

void GeneracionReporte::cierraPagina()
{
    if (!m_plantilla.piePagina)
        return;
    const int filas = m_detalle ? int(m_detalle->filas.size()) : 0;
    // The footer sits against the bottom margin, not right after the last band.
    const double y = m_plantilla.papel.height() - m_plantilla.margenes.bottom() - m_plantilla.piePagina->alto;
    emite(*m_plantilla.piePagina, y, Contexto{m_filaActual, 0, filas});
}

void GeneracionReporte::coloca(const BandaReporte& banda, const Contexto& contexto)
{
    // Checked once per band, so cancelling stops the run at the next band in either pass.
    if (m_cancelado && *m_cancelado)
        throw ReporteCancelado();
    const double limite = m_plantilla.papel.height() - m_plantilla.margenes.bottom()
        - (m_plantilla.piePagina ? m_plantilla.piePagina->alto : 0);
    // The 1e-9 keeps on the current page a band that fills the space exactly, up to rounding of
    // the summed heights. Nothing is checked after the new page opens: valida has already rejected
    // ordinary bands taller than the space.
    if (m_y + banda.alto > limite + 1e-9) {
        cierraPagina();
        abrePagina();
    }
    emite(banda, m_y, contexto);
    m_y += banda.alto;
}

void GeneracionReporte::emite(const BandaReporte& banda, double y, const Contexto& contexto)
{
    PaginaReporte& pagina = m_documento.paginas.back();
    for (const ElementoReporte& e : banda.elementos) {
        PrimitivaReporte p;
        // Element coordinates are relative to the band; they move by the left margin and by the
        // band's y.
        p.rect = e.rect.translated(m_plantilla.margenes.left(), y);
        p.fuente = e.fuente;
        p.puntos = e.puntos;
        p.negrita = e.negrita;
        p.alineacion = e.alineacion;
        p.grosor = e.grosor;
        p.ajuste = e.ajuste;
        switch (e.tipo) {
        case ElementoReporte::Tipo::Texto:
        case ElementoReporte::Tipo::Campo:
        case ElementoReporte::Tipo::Expresion:
            p.tipo = PrimitivaReporte::Tipo::Texto;
            p.texto = formatea(valor(e, contexto), e.formato);
            break;
        case ElementoReporte::Tipo::Imagen:
            p.tipo = PrimitivaReporte::Tipo::Imagen;
            p.imagen = e.expresion.isEmpty() ? e.imagen : imagenDeExpresion(e, contexto);
            // An image element that yields no picture leaves no primitive, and an empty QR text
            // places nothing either.
            if (p.imagen.isNull())
                continue;
            break;
        case ElementoReporte::Tipo::Qr: {
            const QString texto = valor(e, contexto).toString();
            if (texto.isEmpty())
                continue;
            p.tipo = PrimitivaReporte::Tipo::Imagen;
            p.imagen = CodigoQr(texto);
            p.pixelesNitidos = true;
            // A null image here means the text did not fit, and that fails the run instead of
            // dropping the code.
            if (p.imagen.isNull())
                falla(e, QStringLiteral("el texto no cabe en un código QR"));
            break;
        }
        case ElementoReporte::Tipo::Linea:
            p.tipo = PrimitivaReporte::Tipo::Linea;
            break;
        case ElementoReporte::Tipo::Caja:
            p.tipo = PrimitivaReporte::Tipo::Caja;
            break;
        }
        pagina.primitivas.push_back(std::move(p));
    }
}

QVariant GeneracionReporte::valor(const ElementoReporte& e, const Contexto& contexto)
{
    const VistaDatos& vista = vistaDe(e);
    // A view other than the detail stands for its first row.
    const bool esDetalle = e.vista.isEmpty();
    const int fila = esDetalle ? contexto.fila : 0;
    if (!e.campo.isEmpty()) {
        if (e.suma)
            return esDetalle ? suma(e, vista, contexto.desde, contexto.hasta) : suma(e, vista, 0, int(vista.filas.size()));
        if (fila < 0 || fila >= int(vista.filas.size()))
            return {};
        // The column exists, because valida checked every element field against its view.
        return vista.filas[size_t(fila)][vista.columna(e.campo)];
    }
    if (!e.expresion.isEmpty()) {
        // The script sees the row as the object campos, the current page number (pages so far,
        // counting from 1) and the total from the first pass.
        m_script.fijaVariable(QStringLiteral("campos"), filaComoObjeto(vista, fila));
        m_script.fijaVariable(QStringLiteral("pagina"), int(m_documento.paginas.size()));
        m_script.fijaVariable(QStringLiteral("paginas"), m_totalPaginas);
        try {
            return m_script.evalua(e.expresion);
        } catch (const ErrorReporte& error) {
            falla(e, error.texto());
        }
    }
    // Text elements, and any element with neither a field nor an expression, show their fixed
    // text.
    return e.texto;
}

QImage GeneracionReporte::imagenDeExpresion(const ElementoReporte& e, const Contexto& contexto)
{
    const QVariant v = valor(e, contexto);
    // An expression that gives nothing means no picture, which emite skips. Any other value that
    // is not a readable QImage fails the run.
    if (v.isNull() || !v.isValid())
        return {};
    if (v.metaType() != QMetaType::fromType<QImage>() || v.value<QImage>().isNull())
        falla(e, QStringLiteral("la imagen no se puede leer"));
    return v.value<QImage>();
}

// Money adds up exactly; whole numbers as whole numbers; anything else
// numeric (quantities) as double.
QVariant GeneracionReporte::suma(const ElementoReporte& e, const VistaDatos& vista, int desde, int hasta) const
{
    const int c = vista.columna(e.campo);
    Money dinero;
    qint64 entero = 0;
    double real = 0;
    // Integers add up in their own total and join the money or double total at the end; for
    // example, money 10.50 with an Int 2 gives money 12.50. Null values are skipped, so an
    // all-null or empty range gives the integer 0.
    enum { Entero, Dinero, Real } tipo = Entero;
    for (int i = desde; i < hasta; ++i) {
        const QVariant& v = vista.filas[size_t(i)][c];
        if (v.isNull())
            continue;
        if (v.metaType() == QMetaType::fromType<Money>()) {
            tipo = Dinero;
            dinero += v.value<Money>();
        } else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong) {
            entero += v.toLongLong();
        } else if (v.metaType().id() == QMetaType::Double) {
            tipo = Real;
            real += v.toDouble();
        } else {
            falla(e, QStringLiteral("el campo \"%1\" no es numérico y no se puede sumar").arg(e.campo));
        }
    }
    if (tipo == Dinero)
        return QVariant::fromValue(dinero + Money::fromScaled(entero, 0));
    if (tipo == Real)
        return real + double(entero);
    return entero;
}
