/*
 * Supplies the shared master and util interfaces, turns a failed status vector into db::Error, and
 * checks text before it is encoded as Latin-1.
 */
#include "db/firebird.h"

#include <QRegularExpression>

namespace db::fb {

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Error toError(Firebird::IStatus* status)
{
    long code = 0;
    QList<long> furtherCodes;
    const intptr_t* v = status->getErrors();
    // Each item is a type and one value; a counted string has two.
    for (const intptr_t* p = v; *p != isc_arg_end; p += *p == isc_arg_cstring ? 3 : 2) {
        // Only gds items carry error codes. The first becomes code() and each later one a further
        // code; with none, the code stays 0.
        if (*p != isc_arg_gds)
            continue;
        if (code == 0)
            code = long(p[1]);
        else
            furtherCodes << long(p[1]);
    }
    char buffer[2048];
    util()->formatStatus(buffer, sizeof(buffer), status);
    QString message = QString::fromLocal8Bit(buffer).trimmed();
    return Error(code, message, furtherCodes);
}

QString outsideLatin1(const QString& s)
{
    QList<char32_t> found;
    for (const char32_t c : s.toUcs4()) {
        // Example: "añoΩΩ€" gives "Ω€". The ñ is within Latin-1, and the repeated Ω is listed
        // once.
        if (c > 0xFF && !found.contains(c))
            found << c;
    }
    return QString::fromUcs4(found.constData(), found.size());
}

QByteArray encodeStatement(const QString& sql)
{
    const QString outside = outsideLatin1(sql);
    if (!outside.isEmpty())
        throw Error(codes::transliterationFailed,
                    QStringLiteral("La sentencia tiene caracteres que la base de datos no admite: %1").arg(outside));
    return encodeText(sql);
}

} // namespace db::fb
