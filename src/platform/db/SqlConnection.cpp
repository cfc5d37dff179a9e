#include "platform/db/SqlConnection.h"

#include "platform/db/SqlQuery.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QStringList>
#include <vector>

#include <dlfcn.h>
#include <ibase.h>

// Qt's Firebird driver builds the attach parameters itself and has no option for a connect
// timeout: a server that takes the connection and never answers would hold the program for
// Firebird's default of 180 s. So every attach of the process comes through here (the program
// exports this symbol, see CMakeLists.txt, and the driver's calls bind to it) and gets
// SqlConnection::ConnectTimeoutSeconds unless it asks for a timeout of its own.
extern "C" ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short nameLength, const ISC_SCHAR* name,
                                                     isc_db_handle* handle, short dpbLength, const ISC_SCHAR* dpb)
{
    using Attach = ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, short, const ISC_SCHAR*, isc_db_handle*, short,
                                           const ISC_SCHAR*);
    static const auto next = reinterpret_cast<Attach>(dlsym(RTLD_NEXT, "isc_attach_database"));
    if (!next) {
        status[0] = isc_arg_gds;
        status[1] = isc_random;
        status[2] = isc_arg_string;
        status[3] = reinterpret_cast<ISC_STATUS>("the Firebird client library is not loaded");
        status[4] = isc_arg_end;
        return status[1];
    }
    QByteArray withTimeout;
    if (!dpb || dpbLength <= 0)
        withTimeout.append(char(isc_dpb_version1));
    else if (dpb[0] == isc_dpb_version1)
        withTimeout = QByteArray(dpb, dpbLength);
    bool has = false;
    for (int i = 1; i + 1 < withTimeout.size() && !has; i += 2 + uchar(withTimeout[i + 1]))
        has = withTimeout[i] == char(isc_dpb_connect_timeout);
    const int seconds = db::SqlConnection::ConnectTimeoutSeconds;
    if (withTimeout.isEmpty() || has || withTimeout.size() + 6 > 32767)
        return next(status, nameLength, name, handle, dpbLength, dpb);
    withTimeout.append(char(isc_dpb_connect_timeout));
    withTimeout.append(char(4));
    for (int shift = 0; shift < 32; shift += 8)
        withTimeout.append(char((seconds >> shift) & 0xff));
    return next(status, nameLength, name, handle, short(withTimeout.size()), withTimeout.constData());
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

}  // namespace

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
    const QString role = paramOf(params, QStringLiteral("RoleName"));
    db.setConnectOptions(role.isEmpty() ? QString() : QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + role);
    if (!db.open())
        RaiseError(db.lastError());
}

void SqlConnection::Open()
{
    if (Connected())
        return;
    if (BeforeConnect)
        BeforeConnect(*this);
    if (!DriverAvailable())
        throw ESqlError(QString::fromLatin1(texts::DriverMissing), 0, false);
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
