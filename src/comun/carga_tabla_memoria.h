#pragma once

class TablaMemoria;
namespace db {
class Query;
}

// Runs a prepared query (its parameters already bound) and replaces the
// records of the table with its rows. A table without fields takes the
// query's columns, each typed after its first non-null value (text when all
// are null); otherwise values go to the fields by position.
void CargaTablaMemoria(TablaMemoria& tabla, db::Query& consulta);
