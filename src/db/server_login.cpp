/*
 * Checks a user's credentials by attaching to the host's service manager with a parameter block
 * that holds the user, the password and an optional connect timeout, then detaching at once. Any
 * refusal comes out of fb::call as an error.
 */
#include "db/server_login.h"

#include "db/firebird.h"

namespace db {

void checkServerLogin(const QString& host, const QString& user, const QString& password, int connectTimeout)
{
    fb::call([&](Firebird::ThrowStatusWrapper* st) {
        const fb::Owned<Firebird::IXpbBuilder> spb(
            fb::util()->getXpbBuilder(st, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0));
        // Marks the strings of the block as UTF-8, matching the encodeUtf8 calls below.
        spb->insertTag(st, isc_spb_utf8_filename);
        spb->insertString(st, isc_spb_user_name, fb::encodeUtf8(user).constData());
        spb->insertString(st, isc_spb_password, fb::encodeUtf8(password).constData());
        // With zero or a negative value the option is left out, and the server's default applies.
        if (connectTimeout > 0)
            spb->insertInt(st, isc_spb_connect_timeout, connectTimeout);
        const fb::Owned<Firebird::IProvider> provider(fb::master()->getDispatcher());
        fb::Owned<Firebird::IService> service(provider->attachServiceManager(
            st, fb::encodeUtf8(host + QStringLiteral(":service_mgr")).constData(), spb->getBufferLength(st),
            spb->getBuffer(st)));
        // Once detach succeeds, the handle is given up with forget rather than left to the owner's
        // destructor.
        service->detach(st);
        service.forget();
        return 0;
    });
}

} // namespace db
