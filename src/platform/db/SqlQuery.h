#pragma once
// An SQL statement on a connection: named parameters (":name"; a name used several times takes one
// value), a forward-only cursor for selects, and execution of other statements. Each statement runs
// once, in the connection's snapshot while a ReadSnapshot is open on it, otherwise in a transaction
// of its own with Firebird's default parameters, committed when the statement is done (for a
// cursor: when it closes) and rolled back when it fails.

#include "platform/db/DataPacket.h"
#include "platform/db/DataSet.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {

class SqlConnection;

class SqlQuery : public DataSet {
public:
    explicit SqlQuery(SqlConnection* connection = nullptr, const QString& name = QString());
    ~SqlQuery() override;

    SqlConnection* Connection() const { return connection_; }
    void SetConnection(SqlConnection* c);

    const QString& SQL() const { return sql_; }
    void SetSQL(const QString& sql);  // closes the query; keeps values of parameters still named

    // Parameter names in order of first appearance.
    const QStringList& ParamNames() const { return paramNames_; }
    int ParamCount() const { return int(paramNames_.size()); }
    // A parameter's value, converted when the statement runs to what the server expects there, exactly
    // or not at all (EConvertError naming the parameter): texts "dd.mm.yyyy" where it expects a DATE
    // or TIMESTAMP are read as dates, a QDate or QDateTime without a valid day is refused; texts where
    // it expects a number are read digit by digit, with the point or the regional separator before
    // the decimals and no digit grouping; a QByteArray goes to a text of octets as its bytes.
    void SetParam(const QString& name, const QVariant& value);
    QVariant Param(const QString& name) const;
    void ClearParams();

    void Open() override;    // a statement that returns rows (checked before it runs)
    int ExecSQL();           // any statement; the number of rows it changed
    void Close() override;

    void First() override;   // only before the cursor has moved: the cursor runs one way
    void Next() override;
    bool Eof() const override;
    bool Bof() const override;
    int RecordCount() const override;  // rows read so far (the cursor does not know the rest)

    QVariant RawValue(int col) const override;

    // Opens, reads every row into a packet and closes.
    DataPacket FetchAll();
    // The same for the provider of a client dataset: hands over the columns, then each row as it
    // is read.
    void FetchAll(const std::function<void(const QList<FieldDef>&)>& columns, const std::function<void(Row&)>& row);

    // Called by the connection: it closes (an open query loses its cursor), its snapshot ends (a
    // query reading in it loses its cursor), it is destroyed (the query is left without one).
    void ConnectionClosing();
    void SnapshotEnding();
    void ConnectionDestroyed();

private:
    struct Cursor;
    void prepareAndExec(bool wantRows);
    void openCursor();
    void dropCursor();
    void readRow();
    int paramIndex(const QString& name) const;

    SqlConnection* connection_;
    bool attached_ = false;  // known to connection_, which clears connection_ when it goes
    QString sql_;
    QString positionalSql_;
    QStringList paramNames_;
    QList<int> paramOrder_;  // for each '?' of positionalSql_, the index in paramNames_
    QVariantList paramValues_;
    std::unique_ptr<Cursor> cursor_;
    Row row_;
    bool eof_ = true;
    bool moved_ = false;
    int count_ = 0;
};

// Replaces each ":name" outside quotes and comments by "?"; names in order of first use in
// `names`, and for every "?" the index of its name in `order`.
QString ToPositional(const QString& sql, QStringList& names, QList<int>& order);

}  // namespace db
