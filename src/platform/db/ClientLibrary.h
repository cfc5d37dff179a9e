#pragma once
// Calls into the Firebird client library, for the files of the database layer that make them.

#include "platform/db/DbErrors.h"

#include <ibase.h>

namespace db {

inline bool Failed(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

// Raises ESqlError from a failed call's status: one line per status item (as the server words them),
// the SQL code, and the lost-connection mark; `context` goes on a line of its own below.
[[noreturn]] void RaiseStatus(const ISC_STATUS* status, const QString& context = QString());

// Starts a transaction on the attachment with these parameters (none: Firebird's defaults, a
// read-write snapshot that waits on locks); raises ESqlError.
isc_tr_handle StartTransaction(isc_db_handle db, const char* tpb = nullptr, int tpbLength = 0);

}  // namespace db
