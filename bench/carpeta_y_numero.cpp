/*
 * Scans the arguments once: the option takes the next argument as its number, any other argument
 * starting with '-' or a second folder makes it fail, and a folder must be set by the end.
 */
#include "carpeta_y_numero.h"

bool leeCarpetaYNumero(const QStringList& args, QLatin1String opcion, QString& carpeta, int& numero)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == opcion) {
            bool ok = false;
            // The pre-increment consumes the value. A missing one reads as an empty string, which
            // fails toInt. numero is assigned even when the check below rejects it.
            numero = args.value(++i).toInt(&ok);
            if (!ok || numero < 1)
                return false;
        } else if (a.startsWith(QLatin1Char('-')) || !carpeta.isEmpty()) {
            return false;
        } else {
            carpeta = a;
        }
    }
    return !carpeta.isEmpty();
}
