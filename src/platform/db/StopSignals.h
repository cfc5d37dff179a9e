#pragma once
// SIGINT and SIGTERM in a program that uses Firebird.
//
// At its first attach the Firebird client library takes both signals over and answers them by
// shutting every connection of the process down, while the program goes on without them (every
// later query fails with "invalid database handle"). Either function below hands the two signals
// back to the program: it refuses the library's own shutdown and installs the program's handler.
// Call one of them once, at start, before the first connection: the library then keeps the
// program's handler and calls it as well.
//
// Either way, a signal first stops what the databases are doing for the process: an attach in
// progress gives up and the running statement is cancelled (CancelAllDatabaseWork), so that the
// program is not held until they end. From then on StopRequested() is true: a failure that follows
// is the stop's doing, not an error to report.

#include <QString>

namespace db {

// The signals end the process as they would without the library (a command-line tool), once the
// library has let its connections go. A file the tool names with RemoveOnStopSignal (what it is
// writing) is removed first.
void EndProcessOnStopSignals();
void RemoveOnStopSignal(const QString& path);
bool StopRequested();

// The signals are reported on the returned descriptor, one byte (the signal's number) per
// signal, for the program's event loop to end the program its own way (the same descriptor at
// every call). -1 when it could not be set up (the signals then keep their default action).
int ReportStopSignals();

}  // namespace db
