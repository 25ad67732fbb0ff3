#include "shell/valores_usuario.h"

#include "shell/registro.h"
#include "shell/sesion.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace {

const QString kSeccion = QStringLiteral("OrdenVta");

struct Clave {
    const char* ini;
    const char* registro;
    QString ValoresUsuario::*campo;
};

const Clave kClaves[] = {
    {"caja", "CajaID", &ValoresUsuario::caja},
    {"cajero", "CajeroID", &ValoresUsuario::cajero},
    {"sucursal", "SucursalASUsuario", &ValoresUsuario::sucursal},
    {"Almacen", "AlmacenUsuario", &ValoresUsuario::almacen},
};

} // namespace

QString rutaOrdenesIni()
{
    return QDir::current().absoluteFilePath(QStringLiteral("Ordenes.ini"));
}

bool usaOrdenesIni()
{
    return QFile::exists(rutaOrdenesIni());
}

int registroUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario)
{
    auto q = sesion.creaQuery(true);
    q->exec(QStringLiteral("select registro_id,NOMBRE,valor\n"
                           "from zrt_registro\n"
                           "where  nombre = :uSUARIO\n"
                           "  and valor = :S"),
            {{QStringLiteral("uSUARIO"), QStringLiteral("USUORDENES") + usuarioId}, {QStringLiteral("S"), usuario}});
    return q->next() ? q->toInt(0) : 0;
}

ValoresUsuario leeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario)
{
    ValoresUsuario v;
    if (usaOrdenesIni()) {
        QSettings ini(rutaOrdenesIni(), QSettings::IniFormat);
        ini.beginGroup(kSeccion);
        for (const Clave& c : kClaves)
            v.*c.campo = ini.value(QLatin1String(c.ini)).toString();
        return v;
    }
    const int padre = registroUsuario(sesion, usuarioId, usuario);
    if (padre == 0)
        return v;
    for (const Clave& c : kClaves)
        v.*c.campo = sesion.registro().LeerRegistro(QLatin1String(c.registro), padre);
    return v;
}

void escribeValoresUsuario(Sesion& sesion, const QString& usuarioId, const QString& usuario, const ValoresUsuario& v)
{
    if (usaOrdenesIni()) {
        QSettings ini(rutaOrdenesIni(), QSettings::IniFormat);
        ini.beginGroup(kSeccion);
        for (const Clave& c : kClaves)
            ini.setValue(QLatin1String(c.ini), v.*c.campo);
        ini.sync();
        return;
    }
    int padre = registroUsuario(sesion, usuarioId, usuario);
    const bool insertar = padre == 0;
    if (insertar) {
        sesion.registro().escribe(QStringLiteral("USUORDENES") + usuarioId, usuario);
        padre = registroUsuario(sesion, usuarioId, usuario);
    }
    for (const Clave& c : kClaves)
        sesion.registro().EscribeRegistro(QLatin1String(c.registro), QStringLiteral("V"), insertar, v.*c.campo, padre);
}
