#pragma once

class TablaMemoria;
namespace db {
class Query;
}

// Runs a prepared query (its parameters already bound) and replaces the
// records of the table with its rows. A table without fields takes the
// query's columns with the types of the query's values (scaled numerics as
// Money); otherwise values go to the fields by position, each read as its
// field's type (Money exactly, a double from the scaled integer).
void CargaTablaMemoria(TablaMemoria& tabla, db::Query& consulta);
