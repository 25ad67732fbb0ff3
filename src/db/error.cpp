#include "db/error.h"

namespace db {

Error::Error(long code, const QString& message, const QList<long>& furtherCodes)
    : std::runtime_error(message.toStdString())
    , m_code(code)
    , m_message(message)
    , m_furtherCodes(furtherCodes)
{
}

bool Error::isConnectionLost() const
{
    switch (m_code) {
    case codes::networkError:
    case codes::connectionRejected:
    case 335544726: // error reading data from the connection
    case 335544727: // error writing data to the connection
    case 335544741: // connection lost to database
    case 335544856: // connection shutdown
    case 335545183: // database shutdown (att_shutdown)
        return true;
    default:
        return false;
    }
}

bool Error::isLockConflict() const
{
    return m_code == codes::updateConflict || m_code == codes::lockConflict || m_code == codes::lockTimeout;
}

} // namespace db
