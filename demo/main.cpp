// quilvas-demo: builds the stand-in ERP (see demo_builder.h).
#include "demo_builder.h"
#include "demo_options.h"

#include "comun/clave_consola.h"
#include "comun/senales_consola.h"
#include "db/attachment.h"
#include "db/error.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

namespace {

// Appends a newline and flushes at once, so progress lines and errors appear in the order they
// were printed.
void print(FILE* stream, const QString& text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    TerminaConCtrlC();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // Help is checked before parsing, so it works even beside options the parser would refuse, and
    // the program exits with 0.
    if (args.contains(QLatin1String("--ayuda")) || args.contains(QLatin1String("--help"))) {
        print(stdout, DemoOptions::usage());
        return 0;
    }
    DemoOptions options;
    QString error;
    // A parse failure prints the error followed by the usage and exits with 2.
    if (!DemoOptions::parse(args, &options, &error)) {
        print(stderr, QStringLiteral("quilvas-demo: %1\n").arg(error) + DemoOptions::usage());
        return 2;
    }
    // When a server is given without a password, the password is asked for on the console. An
    // empty answer still ends the program with status 2.
    if (!options.server.isEmpty() && options.password.isEmpty())
        options.password = LeeClaveConsola(
            QStringLiteral("Contraseña de %1 en el servidor %2: ").arg(options.user, options.server));
    if (!options.server.isEmpty() && options.password.isEmpty()) {
        print(stderr, QStringLiteral("quilvas-demo: con --servidor hace falta la contraseña de %1").arg(options.user));
        return 2;
    }
    int status = 0;
    try {
        // The builder reports each progress line through this callback to stdout.
        DemoBuilder builder(options, [](const QString& line) { print(stdout, line); });
        builder.build();
    } catch (const db::Error& e) {
        // Database errors print their code and message and other std::exception errors print their
        // text; both exit with 1.
        print(stderr, QStringLiteral("quilvas-demo: error de Firebird %1:\n%2").arg(e.code()).arg(e.message()));
        status = 1;
    } catch (const std::exception& e) {
        print(stderr, QStringLiteral("quilvas-demo: %1").arg(QString::fromStdString(e.what())));
        status = 1;
    }
    // Runs after success and after either caught failure, before main returns.
    db::shutdown();
    return status;
}
