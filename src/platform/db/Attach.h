#pragma once
// Every attach of the process, whoever makes it (Qt's Firebird driver, the test connections), goes
// through the program's own isc_attach_database (Attach.cpp), which gives it a time limit that holds
// whatever the network does, and keeps the open attachments so that their statements can be
// cancelled at once.

#include <QByteArray>

namespace db {

// A database named by a file path alone: no "host:" and no Windows share (two backslashes) in front.
bool IsLocalDatabase(const QByteArray& name);

// Every attach in progress gives up now (the client library reports "operation was cancelled"),
// every later attach fails the same way at once, and the statement running on each open attachment
// is cancelled. For the stop signals: safe from any thread, but not from a signal handler.
void CancelAllDatabaseWork();

}  // namespace db
