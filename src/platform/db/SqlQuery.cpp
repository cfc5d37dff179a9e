#include "platform/db/SqlQuery.h"

#include "platform/db/SqlConnection.h"
#include "platform/rtl/Convert.h"

#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <ibase.h>

namespace db {

// ---- named parameters -------------------------------------------------------------------------

QString ToPositional(const QString& sql, QStringList& names, QList<int>& order)
{
    names.clear();
    order.clear();
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == u'_'; };
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {  // literal or quoted identifier: copied as it stands
            const int start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out += QStringView(sql).mid(start, i - start);
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const int start = i;
            while (i < n && sql[i] != u'\n')
                ++i;
            out += QStringView(sql).mid(start, i - start);
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int start = i;
            const int end = int(sql.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(start, i - start);
            continue;
        }
        if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdent(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            int idx = -1;
            for (int k = 0; k < names.size(); ++k)
                if (names[k].compare(name, Qt::CaseInsensitive) == 0) {
                    idx = k;
                    break;
                }
            if (idx < 0) {
                idx = int(names.size());
                names << name;
            }
            order << idx;
            out += u'?';
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// ---- the statement beneath the cursor ---------------------------------------------------------

namespace {

struct ColumnInfo {
    short sqltype = 0;
    short subtype = 0;
    short scale = 0;
    short len = 0;
};

// Describes a prepared statement's columns or parameters through the client library: Qt's driver
// does not tell parameter types, nor which blobs hold text.
std::vector<ColumnInfo> describe(isc_stmt_handle stmt, bool input, std::vector<QString>* names)
{
    ISC_STATUS_ARRAY status;
    int n = 20;
    for (int attempt = 0; attempt < 2; ++attempt) {
        XSQLDA* da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        if (!da)
            return {};
        da->version = SQLDA_VERSION1;
        da->sqln = short(n);
        if (input)
            isc_dsql_describe_bind(status, &stmt, SQL_DIALECT_V6, da);
        else
            isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, da);
        if (status[0] == 1 && status[1]) {
            std::free(da);
            return {};
        }
        if (da->sqld > da->sqln) {
            n = da->sqld;
            std::free(da);
            continue;
        }
        std::vector<ColumnInfo> out(size_t(da->sqld));
        if (names)
            names->assign(size_t(da->sqld), QString());
        for (int i = 0; i < da->sqld; ++i) {
            const XSQLVAR& v = da->sqlvar[i];
            out[size_t(i)] = {short(v.sqltype & ~1), v.sqlsubtype, v.sqlscale, v.sqllen};
            if (names)
                (*names)[size_t(i)] = QString::fromUtf8(v.aliasname, v.aliasname_length).trimmed();
        }
        // nullability is the low bit of sqltype
        for (int i = 0; i < da->sqld; ++i)
            if (!(da->sqlvar[i].sqltype & 1))
                out[size_t(i)].sqltype = short(out[size_t(i)].sqltype | 0x4000);
        std::free(da);
        return out;
    }
    return {};
}

constexpr short kNotNull = 0x4000;

FieldDef fieldDefOf(const ColumnInfo& c, const QString& name)
{
    FieldDef d;
    d.name = name;
    d.required = (c.sqltype & kNotNull) != 0;
    const short t = short(c.sqltype & ~kNotNull);
    switch (t) {
    case SQL_VARYING:
    case SQL_TEXT:
        d.type = FieldType::String;
        // character set 4 is UTF8 (the connection's): up to four bytes a character
        d.size = (c.subtype & 0xFF) == 4 ? c.len / 4 : c.len;
        break;
    case SQL_SHORT:
        d.type = c.scale < 0 ? FieldType::BCD : FieldType::SmallInt;
        d.size = -c.scale;
        break;
    case SQL_LONG:
        d.type = c.scale < 0 ? FieldType::BCD : FieldType::Integer;
        d.size = -c.scale;
        break;
    case SQL_INT64:
        d.type = c.scale < 0 ? FieldType::BCD : FieldType::LargeInt;
        d.size = c.scale < 0 ? -c.scale : 0;
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        d.type = FieldType::Float;
        break;
    case SQL_TIMESTAMP:
        d.type = FieldType::DateTime;
        break;
    case SQL_TYPE_DATE:
        d.type = FieldType::Date;
        break;
    case SQL_TYPE_TIME:
        d.type = FieldType::Time;
        break;
    case SQL_BLOB:
        d.type = c.subtype == 1 ? FieldType::Memo : FieldType::Blob;
        break;
    case SQL_BOOLEAN:
        d.type = FieldType::Boolean;
        break;
    default:
        d.type = FieldType::Unknown;
        break;
    }
    return d;
}

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// A bound value in the form the server expects for this parameter.
QVariant bindForm(const QVariant& v, const ColumnInfo& c, const QString& paramName)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const short t = short(c.sqltype & ~kNotNull);
    const int id = v.metaType().id();
    const bool text = id == QMetaType::QString;
    auto badValue = [&](const char* kind) -> rtl::EConvertError {
        return rtl::EConvertError(QStringLiteral("'%1' is not a valid %2 for parameter '%3'")
                                      .arg(v.toString(), QLatin1String(kind), paramName));
    };
    switch (t) {
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP: {
        QDateTime dt;
        if (id == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (id == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (text) {
            // "dd.mm.yyyy" as the program writes dates, optionally with a time
            const QString s = v.toString().trimmed();
            const QString datePart = s.section(u' ', 0, 0);
            const QString timePart = s.section(u' ', 1);
            QDate d = rtl::ParseDotDate(datePart);
            if (!d.isValid())
                d = QDate::fromString(datePart, Qt::ISODate);
            if (!d.isValid() && !rtl::TryStrToDate(datePart, d))
                throw badValue("date");
            QTime tm(0, 0);
            if (!timePart.isEmpty()) {
                tm = QTime::fromString(timePart, QStringLiteral("HH:mm:ss"));
                if (!tm.isValid())
                    tm = QTime::fromString(timePart, QStringLiteral("HH:mm"));
                if (!tm.isValid())
                    throw badValue("date");
            }
            dt = QDateTime(d, tm);
        } else {
            throw badValue("date");
        }
        if (t == SQL_TYPE_DATE)
            return dt.date();
        return dt;
    }
    case SQL_TYPE_TIME:
        if (text) {
            const QTime tm = QTime::fromString(v.toString().trimmed(), QStringLiteral("HH:mm:ss"));
            if (!tm.isValid())
                throw badValue("time");
            return tm;
        }
        return v;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        if (text) {
            const QString s = v.toString().trimmed();
            bool ok = false;
            double d = QLocale::c().toDouble(s, &ok);
            if (!ok && !rtl::TryStrToFloat(s, d))
                throw badValue("number");
            if (c.scale >= 0 && (t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64)) {
                const qint64 i = QLocale::c().toLongLong(s, &ok);
                return ok ? QVariant(i) : QVariant(qint64(std::llround(d)));
            }
            return d;
        }
        if (id == QMetaType::Bool)
            return v.toBool() ? 1 : 0;
        return v;
    case SQL_VARYING:
    case SQL_TEXT:
        if (id == QMetaType::QDate)
            return rtl::DotDate(v.toDate());
        if (id == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    case SQL_BLOB:
        if (text)
            return v.toString().toUtf8();
        return v;
    default:
        return v;
    }
}

}  // namespace

struct SqlQuery::Cursor {
    explicit Cursor(const QSqlDatabase& db) : q(db) {}
    QSqlQuery q;
    QList<FieldDef> defs;
    std::vector<ColumnInfo> cols;
};

SqlQuery::SqlQuery(SqlConnection* connection, const QString& name) : DataSet(name), connection_(connection) {}

SqlQuery::~SqlQuery()
{
    try {
        Close();
    } catch (...) {
    }
}

void SqlQuery::SetConnection(SqlConnection* c)
{
    Close();
    connection_ = c;
}

void SqlQuery::SetSQL(const QString& sql)
{
    Close();
    const QStringList oldNames = paramNames_;
    const QVariantList oldValues = paramValues_;
    sql_ = sql;
    positionalSql_ = ToPositional(sql, paramNames_, paramOrder_);
    paramValues_ = QVariantList();
    for (const QString& n : paramNames_) {
        QVariant v;
        for (int k = 0; k < oldNames.size(); ++k)
            if (oldNames[k].compare(n, Qt::CaseInsensitive) == 0)
                v = oldValues.value(k);
        paramValues_ << v;
    }
}

int SqlQuery::paramIndex(const QString& name) const
{
    for (int k = 0; k < paramNames_.size(); ++k)
        if (paramNames_[k].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

void SqlQuery::SetParam(const QString& name, const QVariant& value)
{
    const int k = paramIndex(name);
    if (k < 0)
        DatabaseError(QString::fromLatin1(texts::ParameterNotFound).arg(name), Name());
    paramValues_[k] = value;
}

QVariant SqlQuery::Param(const QString& name) const
{
    const int k = paramIndex(name);
    if (k < 0)
        DatabaseError(QString::fromLatin1(texts::ParameterNotFound).arg(name), Name());
    return paramValues_[k];
}

void SqlQuery::ClearParams()
{
    for (auto& v : paramValues_)
        v = QVariant();
}

void SqlQuery::prepareAndExec(bool wantRows)
{
    if (!connection_)
        DatabaseError(QStringLiteral("Missing SQLConnection property"), Name());
    if (sql_.trimmed().isEmpty())
        DatabaseError(QString::fromLatin1(texts::NoSqlStatement), Name());
    connection_->Open();
    auto cur = std::make_unique<Cursor>(connection_->Database());
    cur->q.setForwardOnly(true);
    if (!cur->q.prepare(positionalSql_))
        SqlConnection::RaiseError(cur->q.lastError());
    const QVariant h = cur->q.result()->handle();
    isc_stmt_handle stmt = 0;
    if (h.isValid() && h.metaType().sizeOf() == sizeof(isc_stmt_handle))
        stmt = *static_cast<const isc_stmt_handle*>(h.constData());
    std::vector<QString> names;
    const std::vector<ColumnInfo> inputs = stmt ? describe(stmt, true, nullptr) : std::vector<ColumnInfo>();
    cur->cols = stmt ? describe(stmt, false, &names) : std::vector<ColumnInfo>();
    for (int k = 0; k < paramOrder_.size(); ++k) {
        const int idx = paramOrder_[k];
        const QVariant v = paramValues_.value(idx);
        cur->q.addBindValue(k < int(inputs.size()) ? bindForm(v, inputs[size_t(k)], paramNames_[idx]) : v);
    }
    if (!cur->q.exec())
        SqlConnection::RaiseError(cur->q.lastError());
    if (wantRows) {
        if (!cur->q.isSelect())
            DatabaseError(QStringLiteral("Cursor not returned from Query"), Name());
        for (size_t i = 0; i < cur->cols.size(); ++i)
            cur->defs << fieldDefOf(cur->cols[i], names[i]);
    }
    cursor_ = std::move(cur);
}

namespace {

// Rows are read in a read-only transaction, which costs the database nothing to start; a statement
// that returns rows and also writes (a procedure that changes data, INSERT ... RETURNING) fails
// there and is run again, from the start, as any other statement.
template <class Read>
auto readOnlyFirst(SqlQuery& q, Read&& read) -> decltype(read(true))
{
    try {
        return read(true);
    } catch (const ESqlError& e) {
        if (e.SqlCode() != ReadOnlyTransactions::ReadOnlyTransactionSqlCode)
            throw;
    }
    q.Close();
    return read(false);
}

}  // namespace

void SqlQuery::openCursor(bool readOnly)
{
    std::optional<ReadOnlyTransactions> reading;
    if (readOnly)
        reading.emplace();
    prepareAndExec(true);
    connection_->Attach(this);
    bindFields(cursor_->defs);
    setState(DataSetState::Browse);
    count_ = 0;
    moved_ = false;
    readRow();
}

void SqlQuery::Open()
{
    if (Active())
        return;
    readOnlyFirst(*this, [this](bool readOnly) { openCursor(readOnly); });
}

int SqlQuery::ExecSQL()
{
    Close();
    prepareAndExec(false);
    const int n = cursor_->q.numRowsAffected();
    cursor_.reset();
    return n;
}

void SqlQuery::Close()
{
    if (connection_)
        connection_->Detach(this);
    cursor_.reset();
    row_.clear();
    eof_ = true;
    clearFields();
    setState(DataSetState::Inactive);
}

void SqlQuery::ConnectionClosing()
{
    cursor_.reset();
    row_.clear();
    eof_ = true;
    clearFields();
    setState(DataSetState::Inactive);
}

void SqlQuery::readRow()
{
    if (!cursor_->q.next()) {
        const QSqlError e = cursor_->q.lastError();
        if (e.isValid() && e.type() != QSqlError::NoError)
            SqlConnection::RaiseError(e);
        eof_ = true;
        return;
    }
    eof_ = false;
    ++count_;
    const int n = int(cursor_->defs.size());
    row_.assign(size_t(n), QVariant());
    for (int i = 0; i < n; ++i) {
        QVariant v = cursor_->q.value(i);
        if (v.isNull()) {
            row_[size_t(i)] = QVariant();
            continue;
        }
        const FieldDef& d = cursor_->defs[i];
        switch (d.type) {
        case FieldType::String: {
            QString s = v.toString();
            // CHAR values come padded to their length in bytes: cut back to the declared length
            if ((cursor_->cols[size_t(i)].sqltype & ~kNotNull) == SQL_TEXT && s.size() > d.size) {
                int keep = int(s.size());
                while (keep > d.size && s[keep - 1] == u' ')
                    --keep;
                s.truncate(keep);
            }
            row_[size_t(i)] = s;
            break;
        }
        case FieldType::BCD:
            row_[size_t(i)] = QVariant(qint64(std::llround(v.toDouble() * double(pow10(d.size)))));
            break;
        case FieldType::Memo:
            row_[size_t(i)] = QString::fromUtf8(v.toByteArray());
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
            row_[size_t(i)] = v.toInt();
            break;
        case FieldType::LargeInt:
            row_[size_t(i)] = QVariant(v.toLongLong());
            break;
        default:
            row_[size_t(i)] = v;
            break;
        }
    }
}

void SqlQuery::First()
{
    CheckActive();
    if (moved_)
        DatabaseError(QStringLiteral("Operation not allowed on a unidirectional dataset"), Name());
}

void SqlQuery::Next()
{
    CheckActive();
    if (eof_)
        return;
    moved_ = true;
    readRow();
}

bool SqlQuery::Eof() const
{
    return eof_;
}

bool SqlQuery::Bof() const
{
    return !moved_;
}

int SqlQuery::RecordCount() const
{
    CheckActive();
    return count_;
}

QVariant SqlQuery::RawValue(int col) const
{
    CheckActive();
    if (eof_ && row_.empty())
        return QVariant();
    return col >= 0 && col < int(row_.size()) ? row_[size_t(col)] : QVariant();
}

void SqlQuery::FetchAll(const std::function<void(const QList<FieldDef>&)>& columns, const std::function<void(Row&)>& row)
{
    Close();
    try {
        readOnlyFirst(*this, [&](bool readOnly) {
            openCursor(readOnly);
            columns(cursor_->defs);
            while (!eof_) {
                row(row_);
                readRow();
            }
            Close();
        });
    } catch (...) {
        Close();
        throw;
    }
}

DataPacket SqlQuery::FetchAll()
{
    DataPacket p;
    std::shared_ptr<std::vector<Row>> rows;
    FetchAll(
        [&](const QList<FieldDef>& fields) {
            p.fields = fields;
            rows = std::make_shared<std::vector<Row>>();
        },
        [&](Row& r) { rows->push_back(std::move(r)); });
    p.rows = std::move(rows);
    return p;
}

}  // namespace db
