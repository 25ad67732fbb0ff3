/*
 * Builds the text shown when a save fails. A lost connection is checked first and wins whatever
 * the code; otherwise the Firebird code picks a fixed text, and any code not listed reads "Error
 * <code>". Every result ends with a line break and the server's own message.
 */
#include "shell/texto_error_guardado.h"

#include "db/error.h"

QString TextoErrorGuardado(const db::Error& error, TablaErroresGuardado tabla)
{
    // A carriage return separates the fixed text from the server's message in every branch.
    const QString salto = QStringLiteral("\r");
    if (error.isConnectionLost())
        return QStringLiteral("Se perdió la conexión con la base de datos mientras se guardaba. Vuelva a guardar: si "
                              "el documento ya había quedado guardado, se le avisará y no se guardará dos veces.")
               + salto + error.message();
    switch (error.code()) {
    case 335544336:
        return QStringLiteral("Bloqueo de datos, vuelva a guardar en un momento") + salto + error.message();
    case 335544345:
        return QStringLiteral("Conflicto de datos, vuelva a guardar en un momento") + salto + error.message();
    case 335544349:
        // For the customer catalog this code leaves the switch and gets the generic "Error <code>"
        // text; for documents it falls through to "Dato duplicado".
        if (tabla == TablaErroresGuardado::Clientes)
            break;
        [[fallthrough]];
    case 335544548:
    case 335544665:
        return QStringLiteral("Dato duplicado: ") + salto + error.message();
    case 335544466:
        return QStringLiteral("No fue posible encontrar un valor en los catálogos: ") + salto + error.message();
    default:
        break;
    }
    return QStringLiteral("Error ") + QString::number(error.code()) + salto + error.message();
}
