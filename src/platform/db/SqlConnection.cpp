#include "platform/db/SqlConnection.h"

#include "platform/db/Attach.h"
#include "platform/db/SqlQuery.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QStringList>
#include <utility>
#include <vector>

#include <cstdarg>
#include <ibase.h>

namespace {
thread_local bool readOnlyTransactions = false;
}

// The driver starts a transaction of its own for each statement and hands the client library no
// parameters, so Firebird makes it a read-write snapshot; every such start writes the database's
// header page, synchronously where writes are forced (about half a millisecond each). A statement
// that returns rows is read in a read-only read-committed transaction instead (the connections'
// configured isolation), which writes nothing. Exported like the attach (Attach.cpp).
extern "C" ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* handle, short count, ...)
{
    // one database, its parameters' length and the parameters, for each database; the client
    // library's own isc_start_transaction reads them into this same shape
    struct Teb {
        isc_db_handle* database;
        int tpbLength;
        const char* tpb;
    };
    std::vector<Teb> tebs(size_t(count > 0 ? count : 0), Teb{});
    va_list args;
    va_start(args, count);
    for (Teb& t : tebs) {
        t.database = va_arg(args, isc_db_handle*);
        t.tpbLength = va_arg(args, int);
        t.tpb = va_arg(args, const char*);
    }
    va_end(args);
    static const char readCommitted[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
                                         isc_tpb_wait};
    if (readOnlyTransactions && count == 1 && tebs[0].tpbLength == 0) {
        tebs[0].tpbLength = int(sizeof readCommitted);
        tebs[0].tpb = readCommitted;
    }
    return isc_start_multiple(status, handle, count, tebs.data());
}

namespace db {

namespace {

QString nextQtName()
{
    static QAtomicInt counter;
    return QStringLiteral("veld-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString paramOf(const ParamList& params, const QString& name)
{
    for (const auto& p : params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    return QString();
}

// Removes a Qt connection once nothing of it is in use.
void dropQtConnection(const QString& qtName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(qtName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(qtName);
}

// While a connection opens, the test connections its before-connect handler made stay attached.
// One made with the connection's own attach parameters to a local file becomes the connection (see
// takeHeldTest); the others close once the connection is open (or has failed): the engine finds
// their databases already open, where closing first would shut them down only to start them
// again. Per thread, as a Qt connection is.
thread_local int openingConnections = 0;
struct HeldTest {
    QString qtName;
    QString attach;  // what reaches the server: see attachIdentity
};
thread_local std::vector<HeldTest> heldTests;

// The role the attach asks for: "RoleName" is the driver's placeholder, its default value, and names
// no role. Handed to the server it would be looked up (and ignored) at every attach, at almost 2 ms each.
QString effectiveRole(const ParamList& params)
{
    const QString role = paramOf(params, QStringLiteral("RoleName"));
    const bool placeholder = role.trimmed().compare(QLatin1String("RoleName"), Qt::CaseInsensitive) == 0;
    return placeholder ? QString() : role;
}

// Two parameter lists that give the same attach: database, user, password and role (the driver
// sets the rest itself, alike for every connection).
QString attachIdentity(const ParamList& params)
{
    return QStringList{paramOf(params, QStringLiteral("Database")), paramOf(params, QStringLiteral("User_Name")),
                       paramOf(params, QStringLiteral("Password")), effectiveRole(params)}
        .join(QChar(0));
}

class HoldTestConnections {
public:
    HoldTestConnections() { ++openingConnections; }
    ~HoldTestConnections()
    {
        if (--openingConnections > 0)
            return;
        const std::vector<HeldTest> held = std::exchange(heldTests, {});
        for (const HeldTest& t : held)
            dropQtConnection(t.qtName);
    }
    HoldTestConnections(const HoldTestConnections&) = delete;
    HoldTestConnections& operator=(const HoldTestConnections&) = delete;
};

// The held test attachment made with these same attach parameters to a local database file, taken
// out of the held ones; an empty name when there is none. A server's database is attached anew: the
// server may have gone since the test, and the open is what must find that out.
QString takeHeldTest(const ParamList& params)
{
    if (!IsLocalDatabase(paramOf(params, QStringLiteral("Database")).toLocal8Bit()))
        return QString();
    const QString identity = attachIdentity(params);
    for (auto it = heldTests.begin(); it != heldTests.end(); ++it)
        if (it->attach == identity && QSqlDatabase::database(it->qtName, false).isOpen()) {
            const QString name = it->qtName;
            heldTests.erase(it);
            return name;
        }
    return QString();
}

}  // namespace

ReadOnlyTransactions::ReadOnlyTransactions() : previous_(std::exchange(readOnlyTransactions, true)) {}

ReadOnlyTransactions::~ReadOnlyTransactions()
{
    readOnlyTransactions = previous_;
}

SqlConnection::SqlConnection(const QString& name) : Name(name), qtName_(nextQtName()) {}

SqlConnection::~SqlConnection()
{
    try {
        Close();
    } catch (...) {
    }
}

QString SqlConnection::Param(const QString& name) const
{
    return paramOf(params_, name);
}

void SqlConnection::SetParam(const QString& name, const QString& value)
{
    for (auto& p : params_)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    params_.append({name, value});
}

bool SqlConnection::DriverAvailable()
{
    return QSqlDatabase::isDriverAvailable(QStringLiteral("QIBASE"));
}

bool SqlConnection::IsLostConnectionText(const QString& message)
{
    static const char* const markers[] = {
        "Error writing data to the connection",
        "Error reading data from the connection",
        "Unable to complete network request",
        "connection shutdown",
        "Connection lost",
        "connection lost to database",
        // the client library shut the attachment down under the connection (isc_bad_db_handle)
        "invalid database handle",
    };
    for (const char* m : markers)
        if (message.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

void SqlConnection::RaiseError(const QSqlError& error)
{
    // QIBASE joins the lines of Firebird's status with " - "; give each its own line again.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    text = text.split(QStringLiteral(" - ")).join(u'\n');
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    throw ESqlError(text, ok ? code : 0, IsLostConnectionText(text));
}

void SqlConnection::openDatabase(QSqlDatabase& db, const ParamList& params)
{
    db.setDatabaseName(paramOf(params, QStringLiteral("Database")));
    db.setUserName(paramOf(params, QStringLiteral("User_Name")));
    db.setPassword(paramOf(params, QStringLiteral("Password")));
    const QString role = effectiveRole(params);
    db.setConnectOptions(role.isEmpty() ? QString() : QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role);
    if (!db.open())
        RaiseError(db.lastError());
}

void SqlConnection::Open()
{
    if (Connected())
        return;
    const HoldTestConnections hold;
    if (BeforeConnect)
        BeforeConnect(*this);
    if (!DriverAvailable())
        throw ESqlError(QString::fromLatin1(texts::DriverMissing), 0, false);
    // The before-connect handler's test attachment to this same database, with the same user and
    // role, becomes the connection: a second attach would give nothing the first has not.
    const QString held = takeHeldTest(params_);
    if (!held.isEmpty()) {
        if (QSqlDatabase::contains(qtName_))
            dropQtConnection(qtName_);
        qtName_ = held;
        return;
    }
    QSqlDatabase db = QSqlDatabase::contains(qtName_) ? QSqlDatabase::database(qtName_, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), qtName_);
    try {
        openDatabase(db, params_);
    } catch (...) {
        db = QSqlDatabase();
        dropQtConnection(qtName_);
        throw;
    }
}

void SqlConnection::Close()
{
    // Open queries lose their cursor first; then the attachment goes (quietly, also when the
    // server is no longer there).
    const std::vector<SqlQuery*> open(queries_.begin(), queries_.end());
    for (SqlQuery* q : open)
        q->ConnectionClosing();
    queries_.clear();
    if (QSqlDatabase::contains(qtName_))
        dropQtConnection(qtName_);
}

bool SqlConnection::Connected() const
{
    if (!QSqlDatabase::contains(qtName_))
        return false;
    return QSqlDatabase::database(qtName_, false).isOpen();
}

QSqlDatabase SqlConnection::Database() const
{
    if (!Connected())
        throw EDatabaseError(QString::fromLatin1(texts::NotConnected));
    return QSqlDatabase::database(qtName_, false);
}

bool SqlConnection::TestConnect(const ParamList& params, QString* error)
{
    if (!DriverAvailable()) {
        if (error)
            *error = QString::fromLatin1(texts::DriverMissing);
        return false;
    }
    const QString name = nextQtName();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), name);
        try {
            openDatabase(db, params);
            if (openingConnections > 0) {
                heldTests.push_back({name, attachIdentity(params)});
                return true;
            }
            db.close();
        } catch (const rtl::Exception& e) {
            ok = false;
            if (error)
                *error = e.Message();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

}  // namespace db
