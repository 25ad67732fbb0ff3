// One workstation for the concurrency tests: a separate process that
// connects to a company database on the server as SYSDBA, says "listo", waits
// for a line on its standard input (so that every workstation starts at
// once) and then works:
//   estacion_prueba PREFIJO generador NOMBRE CUANTOS   prints each number drawn
//   estacion_prueba PREFIJO registro CUANTOS VALOR     writes Compartido0.. = VALOR
// A failure is printed on standard error and ends it with status 1.
#include "db/attachment.h"
#include "db/error.h"
#include "shell/registro.h"
#include "shell/sesion.h"
#include "support/test_databases.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

int trabaja(Sesion& sesion, const QStringList& args)
{
    const QString orden = args.value(2);
    const int cuantos = args.value(orden == QLatin1String("generador") ? 4 : 3).toInt();
    for (int i = 0; i < cuantos; ++i) {
        if (orden == QLatin1String("generador"))
            std::printf("%d\n", sesion.GetNextID(args.value(3), 1));
        else
            sesion.registro().escribe(QStringLiteral("Compartido%1").arg(i), args.value(4));
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int estado = 1;
    try {
        Sesion sesion;
        db::ConnectionParams p;
        p.database = args.value(1) + QStringLiteral("DEMO.fdb");
        p.user = QStringLiteral("SYSDBA");
        p.password = testsupport::serverPassword();
        sesion.fbDatabase.setParams(p);
        sesion.fbDatabase.connect();
        std::printf("listo\n");
        std::fflush(stdout);
        std::string linea;
        std::getline(std::cin, linea);
        estado = trabaja(sesion, args);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%ld %s\n", e.code(), qPrintable(e.message()));
    }
    std::fflush(stdout);
    db::shutdown();
    return estado;
}
