/*
 * Checks an edited policy before it is saved and stops at the first failure. A failure shows an
 * information box and writes into *foco the control or grid cell to focus. The cheap checks on
 * names, dates and row completeness run first. The per-article database lookup runs only when all
 * of them pass.
 */
#include "catalogs/validacion_politica.h"

#include "catalogs/edicion_politica.h"
#include "comun/mensaje.h"
#include "comun/texto.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <algorithm>

namespace {

// Writes through foco without a null check, so callers must pass a valid pointer. It always
// returns false, so a check can end with return falla(...).
bool falla(const QString& texto, const QString& titulo, FocoPolitica* foco, const FocoPolitica& donde)
{
    Mensaje(texto, titulo, mb::Ok | mb::IconInformation);
    *foco = donde;
    return false;
}

// Uses the standard kAvisoSistema title for every message except the date check.
bool falla(const QString& texto, FocoPolitica* foco, const FocoPolitica& donde)
{
    return falla(texto, kAvisoSistema, foco, donde);
}

// Builds a focus target that points at one cell of a tier grid.
FocoPolitica celda(Pestana pestana, int fila, ColumnaNivel columna)
{
    return {FocoPolitica::Control::Celda, pestana, fila, columna};
}

// Checks each row for a name, then a price, then a quantity, and stops at the first missing one. A
// CANTIDAD with no value becomes 0 through value_or, so it fails exactly like an explicit 0 and
// focuses the Unidades column.
bool filasCompletas(const NivelesPolitica& niveles, FocoPolitica* foco)
{
    for (int i = 0; i < niveles.filas(); ++i) {
        const NivelPolitica& n = niveles.fila(i);
        if (n.NOMBRE.isEmpty())
            return falla(QStringLiteral("Debe especificar un nombre válido."), foco,
                         celda(niveles.pestana(), i, ColumnaNivel::Nombre));
        if (n.PRECIO.isEmpty())
            return falla(QStringLiteral("Debe especificar un precio válido."), foco,
                         celda(niveles.pestana(), i, ColumnaNivel::Precio));
        if (n.CANTIDAD.value_or(0) == 0)
            return falla(QStringLiteral("Debe especificar una cantidad válida."), foco,
                         celda(niveles.pestana(), i, ColumnaNivel::Unidades));
    }
    return true;
}

bool articulosConPrecio(Sesion& sesion, const NivelesPolitica& articulos, FocoPolitica* foco)
{
    // Prepares the query once and rebinds it for each article row; all rows pass through the
    // session's update transaction.
    db::Query q(sesion.fbDatabase, sesion.fbUpdateTrans);
    q.prepare(QStringLiteral("SELECT Precio_Articulo_ID\n"
                             "FROM Precios_Articulos\n"
                             "Where Articulo_ID=:ID and Precio_Empresa_ID=:IDPrec"));
    for (int i = 0; i < articulos.filas(); ++i) {
        const NivelPolitica& n = articulos.fila(i);
        q.setParam(QStringLiteral("ID"), n.IDCBO);
        q.setParam(QStringLiteral("IDPrec"), n.IDPREC);
        q.execute();
        // Counts the price as missing both when no row comes back and when the returned ID is 0.
        const bool conPrecio = q.next() && q.toInt(0) != 0;
        // Closes the cursor on each pass so the same prepared query can be run again for the next
        // row.
        q.close();
        if (!conPrecio)
            return falla(QStringLiteral("El artículo ") + n.NOMBRE + QStringLiteral(" no cuenta con el precio seleccionado."),
                         foco, celda(Pestana::Articulos, i, ColumnaNivel::Precio));
    }
    return true;
}

} // namespace

bool ValidaPolitica(Sesion& sesion, const EdicionPolitica& edicion, FocoPolitica* foco)
{
    // Fails only when every tab in kPestanas is empty; a single row on any tab passes.
    const bool sinNiveles = std::all_of(std::begin(kPestanas), std::end(kPestanas),
                                        [&](Pestana p) { return edicion.niveles(p).vacio(); });
    if (sinNiveles)
        return falla(QStringLiteral("No hay ningun tipo de politica para guardar."), foco,
                     {FocoPolitica::Control::Nombre});
    if (QuitaEspacios(edicion.Nombre).isEmpty())
        return falla(QStringLiteral("Debe especificar un nombre para el precio."), foco, {FocoPolitica::Control::Nombre});
    // Compares the dates only when Vigencia is set. Equal start and end dates pass.
    if (edicion.Vigencia && edicion.VigenciaFin < edicion.VigenciaIni)
        return falla(QStringLiteral("La fecha inicial no puede ser mayor a la final."), QStringLiteral("Validando fecha"),
                     foco, {FocoPolitica::Control::FechaInicial});
    for (Pestana p : kPestanas) {
        if (!filasCompletas(edicion.niveles(p), foco))
            return false;
    }
    // Runs last, so the database is queried only for a policy whose every row is complete; only
    // the articles tab is checked.
    return articulosConPrecio(sesion, edicion.niveles(Pestana::Articulos), foco);
}
