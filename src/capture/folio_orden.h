#pragma once

#include <QString>

namespace db {
class Attachment;
class Transaction;
} // namespace db

// An order folio: stored as series + zeros + number in 9 characters
// (A00000123), shown without the zeros (A123).
struct FolioOrden {
    QString serie;
    int numero = 0;

    QString almacenado() const;
    QString mostrado() const { return serie + QString::number(numero); }
};

// A folio as typed or listed (A7, A00000007): the leading capitals A-Z are
// the series, the rest the number.
FolioOrden FolioDeTexto(const QString& texto);

// The next order folio of the cash register (ObtenFolio): the register's
// counter, moved past folios already taken. Reserving advances the counter
// in the transaction given; without it nothing is written. Throws db::Error.
FolioOrden ObtenFolio(db::Attachment& empresa, db::Transaction& transaccion, int cajaId, bool reservar);
