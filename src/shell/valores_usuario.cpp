/*
 * Reads and writes a user's four numeric values (register, cashier, branch, warehouse) from one of
 * two stores. When Ordenes.ini exists in the current working folder, the OrdenVta section of that
 * file is used. Otherwise the values are child rows of the user's zrt_registro record. The kClaves
 * table pairs each ValoresUsuario field with its ini key and its registry name, so reading and
 * writing walk the same rows through a member pointer. Writing creates the user record first when
 * it is absent, and every read goes through numero.
 */
#include "shell/valores_usuario.h"

#include "comun/archivo_ini.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <QDir>
#include <QFile>

namespace {

// The section that holds the four keys. The ini key names differ from the registry names, for
// example "Almacen" against "AlmacenUsuario".
const QString kSeccion = QStringLiteral("OrdenVta");

// One value's name in each store, plus the member it fills, so a single loop serves both the ini
// file and the registry.
struct Clave {
    const char* ini;
    const char* registro;
    // Member pointer: v.*campo selects this field in a given ValoresUsuario.
    int ValoresUsuario::*campo;
};

// Reading, writing and the ini branch all iterate these rows, which cover the four fields of
// ValoresUsuario.
const Clave kClaves[] = {
    {"caja", "CajaID", &ValoresUsuario::caja},
    {"cajero", "CajeroID", &ValoresUsuario::cajero},
    {"sucursal", "SucursalASUsuario", &ValoresUsuario::sucursal},
    {"Almacen", "AlmacenUsuario", &ValoresUsuario::almacen},
};

// Trims first, so " 12 " gives 12. Text such as "12a" or "3.5" gives 0, because toInt accepts only
// a whole integer.
int numero(const QString& texto)
{
    return texto.trimmed().toInt(); // 0 when empty or not a number
}

} // namespace

QString rutaOrdenesIni()
{
    // Resolved against the process's current directory on every call, so changing the working
    // folder changes which file is used.
    return QDir::current().absoluteFilePath(QStringLiteral("Ordenes.ini"));
}

bool usaOrdenesIni()
{
    // Only the file's presence, not its contents, selects the ini store, and it is checked afresh
    // on each read and write.
    return QFile::exists(rutaOrdenesIni());
}

int registroUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario)
{
    // Matches nombre "USUORDENES" plus the id, with valor equal to the user name. For example, id
    // "0" and "SYSDBA" match nombre "USUORDENES0" with valor "SYSDBA".
    auto q = sesion.creaQuery(true);
    q->exec(QStringLiteral("select registro_id,NOMBRE,valor\n"
                           "from zrt_registro\n"
                           "where  nombre = :uSUARIO\n"
                           "  and valor = :S"),
            {{QStringLiteral("uSUARIO"), QStringLiteral("USUORDENES") + usuarioId}, {QStringLiteral("S"), usuario}});
    // Takes the first match only. Its registro_id is the padre of the child values.
    return q->next() ? q->toInt(0) : 0;
}

ValoresUsuario leeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario)
{
    ValoresUsuario v;
    // In the ini branch a missing key gives 0, not kSinRegistro, so with the file present no field
    // stays at -1.
    if (usaOrdenesIni()) {
        const ArchivoIni ini(rutaOrdenesIni());
        for (const Clave& c : kClaves)
            v.*c.campo = numero(ini.valor(kSeccion, QLatin1String(c.ini)));
        return v;
    }
    const int padre = registroUsuario(sesion, usuarioId, usuario);
    // No record: all four fields keep -1, which is distinct from the 0 that a single missing value
    // reads as.
    if (padre == 0)
        return v;
    for (const Clave& c : kClaves)
        v.*c.campo = numero(sesion.registro().LeerRegistro(QLatin1String(c.registro), padre));
    return v;
}

int leeAlmacenUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario,
                      std::unique_ptr<db::Query>& preparada)
{
    if (usaOrdenesIni())
        return numero(ArchivoIni(rutaOrdenesIni()).valor(kSeccion, QStringLiteral("Almacen")));
    // Prepared only on the first call and kept by the caller; later calls only rebind the two
    // parameters.
    if (!preparada) {
        preparada = sesion.creaQuery(true);
        // Joins the user row to its AlmacenUsuario child, doing in one round trip what
        // registroUsuario plus LeerRegistro do in two.
        preparada->prepare(QStringLiteral("select v.valor\n"
                                          "from zrt_registro u\n"
                                          "  join zrt_registro v on v.padre_id = u.registro_id\n"
                                          "where u.nombre = :uSUARIO and u.valor = :S and v.nombre = 'AlmacenUsuario'"));
    }
    preparada->setParams({{QStringLiteral("uSUARIO"), QStringLiteral("USUORDENES") + usuarioId}, {QStringLiteral("S"), usuario}});
    preparada->execute();
    // No row gives an empty string, which numero turns into 0. The result is closed while the
    // statement stays prepared in preparada.
    const QString valor = preparada->next() ? preparada->string(0) : QString();
    preparada->close();
    return numero(valor);
}

void escribeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario, const ValoresUsuario& v)
{
    if (usaOrdenesIni()) {
        ArchivoIni ini(rutaOrdenesIni());
        for (const Clave& c : kClaves)
            ini.asigna(kSeccion, QLatin1String(c.ini), QString::number(v.*c.campo));
        ini.guarda();
        return;
    }
    // A missing record is created through escribe under "USUORDENES" plus the id, then looked up
    // again to get its registro_id as padre.
    int padre = registroUsuario(sesion, usuarioId, usuario);
    const bool insertar = padre == 0;
    if (insertar) {
        sesion.registro().escribe(QStringLiteral("USUORDENES") + usuarioId, usuario);
        padre = registroUsuario(sesion, usuarioId, usuario);
    }
    // insertar, true only when the record was just created, is passed to each EscribeRegistro
    // call. Each value is written as decimal text, so almacen 2 becomes "2".
    for (const Clave& c : kClaves)
        sesion.registro().EscribeRegistro(QLatin1String(c.registro), QStringLiteral("V"), insertar,
                                          QString::number(v.*c.campo), padre);
}
