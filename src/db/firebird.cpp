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
    const intptr_t* v = status->getErrors();
    for (const intptr_t* p = v; *p != isc_arg_end;) {
        if (*p == isc_arg_gds) {
            code = long(p[1]);
            break;
        }
        p += 2;
    }
    char buffer[2048];
    util()->formatStatus(buffer, sizeof(buffer), status);
    QString message = QString::fromLocal8Bit(buffer).trimmed();
    return Error(code, message);
}

} // namespace db::fb
