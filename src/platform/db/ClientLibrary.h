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
// the SQL code, and the lost-connection mark.
[[noreturn]] void RaiseStatus(const ISC_STATUS* status);

// Starts a transaction on the attachment with these parameters (none: Firebird's defaults, a
// read-write snapshot that waits on locks); raises ESqlError.
isc_tr_handle StartTransaction(isc_db_handle db, const char* tpb = nullptr, int tpbLength = 0);

// Commits the transaction, or rolls it back; a failed commit is rolled back and raises ESqlError. A
// failed rollback raises nothing: it found the connection gone, and its transactions with it. The
// handle is 0 afterwards either way.
void EndTransaction(isc_tr_handle& tr, bool commit);

}  // namespace db
