#pragma once
// A connection to a Firebird database: Qt SQL's Firebird driver (QIBASE) attaches it; the statements
// of its queries go to the client library on that attachment (see SqlQuery).
//
// The parameter list keeps every setting the program hands the database layer. Which of them take
// effect:
//   Database   "path" opens through the embedded engine, "host:path" (or "host/port:path") through a
//              server; the Firebird client parses it.
//   User_Name, Password   used.
//   RoleName   used (an unknown role is ignored by the server), except the placeholder "RoleName"
//              (the value every connection of the program carries), which names no role.
//   SQLDialect statements always run in dialect 3, which is what the program asks for.
//   ServerCharSet   not used: QIBASE always talks UTF8 to the server, which converts from and to the
//              database's WIN1252, so texts arrive as UTF-16 with their accents.
//   IsolationLevel, WaitOnLocks, CommitRetain   every statement runs in a transaction of its own,
//              committed when the statement is done, with Firebird's default parameters (concurrency,
//              waiting on locks), except while a ReadSnapshot is open on the connection.
//   LocaleCode, BlobSize, Trim Char, UseUnicode, ErrorResourceFile   kept, not used (blobs are read
//              whole; CHAR values are cut back to their declared length).
// LibraryName (driver library), VendorLib (client library) and GetDriverFunc are kept as properties.

#include "platform/db/DbErrors.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <set>

class QSqlError;

namespace db {

class SqlQuery;

using ParamList = QList<QPair<QString, QString>>;

class SqlConnection {
public:
    // Every attach of the process gives up after this long, whatever the network does (Attach.h).
    static constexpr int ConnectTimeoutSeconds = 15;

    explicit SqlConnection(const QString& name = QString());
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    QString Name;
    QString ConnectionName = QStringLiteral("FBConnection");
    QString DriverName = QStringLiteral("Firebird");
    QString LibraryName;    // the driver library the program names
    QString VendorLib;      // the client library the program names
    QString GetDriverFunc;
    bool LoginPrompt = false;

    // Parameters by name, matched without regard to letter case; order of first setting kept.
    const ParamList& Params() const { return params_; }
    QString Param(const QString& name) const;
    void SetParam(const QString& name, const QString& value);
    void ClearParams() { params_.clear(); }

    // Runs at every connect, before the database is opened; may change the parameters, or stop the
    // connect by raising rtl::EAbort (which leaves Open() silently as EAbort).
    std::function<void(SqlConnection&)> BeforeConnect;

    void Open();
    void Close();
    bool Connected() const;
    void SetConnected(bool on) { on ? Open() : Close(); }

    // Opens and closes a connection of its own with these parameters; false on any failure, the
    // server's message in *error. Never raises. Called by a before-connect handler, it closes once
    // that connect is done (the database stays open for it meanwhile).
    static bool TestConnect(const ParamList& params, QString* error = nullptr);
    static bool DriverAvailable();

    QSqlDatabase Database() const;

    // For the query layer. A query that has run a statement on the connection is attached until it
    // is destroyed or bound elsewhere: a Close() takes its cursor, the connection's destruction its
    // binding.
    void Attach(SqlQuery* q) { queries_.insert(q); }
    void Detach(SqlQuery* q) { queries_.erase(q); }
    // The client library's handles (FB_API_HANDLE) of the attachment, and of the snapshot
    // transaction of the ReadSnapshot open on the connection (0 when none; raises when one is open
    // but its transaction ended with the attachment).
    using ClientHandle = unsigned int;
    ClientHandle AttachmentHandle() const;
    ClientHandle SnapshotTransaction() const;

    // Raises ESqlError from a Qt SQL error: the server's lines, its SQL code, lost-connection mark.
    [[noreturn]] static void RaiseError(const QSqlError& error);
    // True when the text means the connection to the server is gone.
    static bool IsLostConnectionText(const QString& message);

private:
    friend class ReadSnapshot;
    static void openDatabase(QSqlDatabase& db, const ParamList& params);
    void endSnapshot(bool commit);
    ParamList params_;
    QString qtName_;
    std::set<SqlQuery*> queries_;
    ClientHandle snapshot_ = 0;
    int snapshotScopes_ = 0;  // ReadSnapshots alive on the connection
};

// The reads of one operation from one moment. While the outermost one lives, every statement on the
// connection runs in one read-only snapshot (concurrency) transaction, which sees the database as
// it was when the transaction started; one made inside it joins it. Commit() ends the transaction
// once the data is read (queries still open in it lose their cursors); an outermost one destroyed
// without Commit() rolls it back. A statement that writes fails in it: use it only around reads.
// The connection must outlive it.
class ReadSnapshot {
public:
    explicit ReadSnapshot(SqlConnection& connection);  // opens the connection when it is closed
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    void Commit();

private:
    SqlConnection& connection_;
    bool outermost_ = false;
    bool ended_ = false;
};

}  // namespace db
