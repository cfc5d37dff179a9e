#pragma once
// What Qt SQL's driver cannot do: create a database, run a DDL script (with SET TERM), and say where
// the embedded engine keeps its lock files.

#include <QString>

namespace db {

class SqlConnection;

// Creates a database file (local path or "host:path"), dialect 3, with the given default character
// set, owned by `user`. Raises ESqlError with the server's message.
void CreateDatabase(const QString& database, const QString& user, const QString& password,
                    const QString& charset = QStringLiteral("WIN1252"), int pageSize = 8192);

// Runs a script of statements separated by ";" (or the terminator set by "SET TERM x ;"),
// skipping comments; "COMMIT" and "SET ..." client commands are accepted and need nothing.
// Raises ESqlError naming the statement that failed.
void ExecuteScript(SqlConnection& connection, const QString& script);

// The folder, ending with "/", in which the embedded engine keeps the lock files of the local
// databases it opens (FIREBIRD_LOCK, or the client library's own default), as the library gives it.
// Every user who opens a local database needs to read and write there.
QString EngineLockFolder();

}  // namespace db
