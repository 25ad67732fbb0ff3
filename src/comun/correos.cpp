/*
 * Checks a list of e-mail addresses separated by ";" one entry at a time against a single pattern.
 * CorreosValidos gives the first bad entry back to the caller, and ValidaCorreos shows it through
 * MensajeCorreoInvalido, so both paths produce the same text.
 */
#include "comun/correos.h"

#include "comun/mensaje.h"
#include "comun/texto.h"

#include <QRegularExpression>
#include <QStringList>

bool CorreosValidos(const QString& correos, QString* invalido)
{
    // Word characters, hyphens or dots, "@", a label, then one or more
    // further labels each after a dot.
    static const QRegularExpression kCorreo(QStringLiteral("^[\\w.-]+@[\\w-]+(\\.[\\w-]+)+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QStringList partes = correos.split(QLatin1Char(';'));
    for (const QString& parte : partes) {
        // The pattern is matched against the entry after QuitaEspacios, but *invalido receives the
        // entry untouched, as it was typed.
        if (!kCorreo.match(QuitaEspacios(parte)).hasMatch()) {
            *invalido = parte;
            return false;
        }
    }
    return true;
}

QString MensajeCorreoInvalido(const QString& parte)
{
    return QStringLiteral("El correo: \"") + parte + QStringLiteral("\" no tiene un formato válido, favor de verificar.");
}

bool ValidaCorreos(const QString& correos)
{
    QString invalido;
    if (CorreosValidos(correos, &invalido))
        return true;
    Mensaje(MensajeCorreoInvalido(invalido), kAvisoSistema, mb::Ok | mb::IconInformation);
    return false;
}
