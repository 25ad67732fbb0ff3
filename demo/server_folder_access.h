#pragma once

#include <QString>

// Lets the local Firebird server's user (firebird) into a folder this tool
// created, and nobody else: the folder goes to the server's group, which gets
// read, write and search rights; the owner's and others' rights stay as the
// umask made them. Does nothing when this machine has no such user (a remote
// server). Throws std::runtime_error when the group cannot be changed.
void grantServerFolderAccess(const QString& folder);
