/*
 * Hooks the box's textChanged so that any change to lowercase is replaced in place by its
 * uppercase form, keeping the caret where it was.
 */
#include "comun/entrada_mayusculas.h"

#include <QLineEdit>
#include <QSignalBlocker>

void MayusculasAlEscribir(QLineEdit* caja)
{
    QObject::connect(caja, &QLineEdit::textChanged, caja, [caja](const QString& texto) {
        const QString mayusculas = texto.toUpper();
        if (mayusculas == texto)
            return;
        const int caret = caja->cursorPosition();
        // The blocker stops setText from emitting again. Handlers connected after this one still
        // run for the original emission and then read the uppercase text().
        const QSignalBlocker bloqueo(caja);
        caja->setText(mayusculas);
        caja->setCursorPosition(caret);
    });
}
