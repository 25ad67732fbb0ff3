#pragma once

#include <QString>

namespace db {

// Checks a user's credentials on a Firebird server through its service
// manager, without opening or creating any database: a tool that is about to
// create files for the server knows the password is right first. Throws
// db::Error when the server refuses them or does not answer in time.
void checkServerLogin(const QString& host, const QString& user, const QString& password, int connectTimeout = 10);

} // namespace db
