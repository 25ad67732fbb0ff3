#pragma once

class QLineEdit;

// The box takes what is typed in capitals, the caret where it was. Call it
// before connecting the box's own textChanged handlers: they read text().
void MayusculasAlEscribir(QLineEdit* caja);
