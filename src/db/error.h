#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

namespace db {

// Every failure of the database layer. code() is the primary Firebird error
// code (a gds number such as 335544472); message() the full server text.
// The further codes of the server's answer say more where the primary one is
// general (an I/O error: opening a missing file, or a file locked by another program).
class Error : public std::runtime_error {
public:
    Error(long code, const QString& message, const QList<long>& furtherCodes = {});

    long code() const { return m_code; }
    const QString& message() const { return m_message; }
    bool hasFurtherCode(long code) const { return m_furtherCodes.contains(code); }

    // Codes that mean the connection itself is gone.
    bool isConnectionLost() const;
    // Codes that mean another transaction holds the row (no wait, or waited too long).
    bool isLockConflict() const;

private:
    long m_code;
    QString m_message;
    QList<long> m_furtherCodes;
};

// Codes the system tests by name.
namespace codes {
constexpr long login = 335544472;              // wrong user name or password
constexpr long loginSrp = 335545106;           // same, SRP authentication
constexpr long updateConflict = 335544336;     // deadlock: update conflicts with a concurrent update (no wait)
constexpr long lockConflict = 335544345;       // lock conflict on no wait transaction
constexpr long lockTimeout = 335544510;        // lock time-out on wait transaction
constexpr long uniqueKeyViolation = 335544665; // violation of PRIMARY or UNIQUE KEY
constexpr long duplicateValue = 335544349;     // duplicate value in a unique index
constexpr long transliterationFailed = 335544565; // a character the column's character set cannot hold
constexpr long networkError = 335544721;
constexpr long connectionRejected = 335544421; // connection rejected by remote interface
constexpr long connectionLost = 335544741;     // connection lost to database
constexpr long ioError = 335544344;
} // namespace codes

} // namespace db
