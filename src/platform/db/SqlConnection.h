#pragma once
// A connection to a Firebird database through Qt SQL's Firebird driver (QIBASE).
//
// The parameter list keeps every setting the program hands the database layer. Which of them take
// effect with QIBASE:
//   Database   "path" opens through the embedded engine, "host:path" (or "host/port:path") through a
//              server; the Firebird client parses it.
//   User_Name, Password   used.
//   RoleName   used (an unknown role is ignored by the server), except the placeholder "RoleName"
//              (the value every connection of the program carries), which names no role.
//   SQLDialect QIBASE always speaks dialect 3, which is what the program asks for.
//   ServerCharSet   not used: QIBASE always talks UTF8 to the server, which converts from and to the
//              database's WIN1252, so texts arrive as UTF-16 with their accents.
//   IsolationLevel, WaitOnLocks, CommitRetain   QIBASE runs every statement in a transaction of
//              its own, committed when the statement is done: Firebird's default (concurrency,
//              waiting on locks) for statements that change data, read-only read committed for
//              statements that return rows (see ReadOnlyTransactions).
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

// While one lives on a thread, a transaction the driver starts there of itself (for a statement
// run outside an explicit transaction) is read-only read committed. A statement that writes then
// fails with SQL code ReadOnlyTransactionSqlCode.
class ReadOnlyTransactions {
public:
    static constexpr int ReadOnlyTransactionSqlCode = -817;
    ReadOnlyTransactions();
    ~ReadOnlyTransactions();
    ReadOnlyTransactions(const ReadOnlyTransactions&) = delete;
    ReadOnlyTransactions& operator=(const ReadOnlyTransactions&) = delete;

private:
    bool previous_;
};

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

    // For the query layer.
    QSqlDatabase Database() const;
    void Attach(SqlQuery* q) { queries_.insert(q); }
    void Detach(SqlQuery* q) { queries_.erase(q); }

    // Raises ESqlError from a Qt SQL error: the server's lines, its SQL code, lost-connection mark.
    [[noreturn]] static void RaiseError(const QSqlError& error);
    // True when the text means the connection to the server is gone.
    static bool IsLostConnectionText(const QString& message);

private:
    static void openDatabase(QSqlDatabase& db, const ParamList& params);
    ParamList params_;
    QString qtName_;
    std::set<SqlQuery*> queries_;
};

}  // namespace db
