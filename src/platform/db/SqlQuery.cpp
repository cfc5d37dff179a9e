#include "platform/db/SqlQuery.h"

#include "platform/db/ClientLibrary.h"
#include "platform/db/SqlConnection.h"
#include "platform/rtl/Convert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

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
//
// Statements go to the client library directly, on the attachment Qt's driver opened: the driver
// would run each in a transaction of its own whose parameters nobody can set, and would read exact
// numbers through floating point.

namespace {

// The character set of texts kept as bytes.
constexpr short kOctets = 1;

// A column's or a parameter's type as described: sqltype without the null bit, and whether it may
// be null (kept apart: SQL_BOOLEAN's code already has the bits a flag beside it could take).
struct ColumnInfo {
    short sqltype = 0;
    bool nullable = false;
    short subtype = 0;
    short scale = 0;
    short len = 0;
};

ColumnInfo columnInfo(const XSQLVAR& v)
{
    return {short(v.sqltype & ~1), (v.sqltype & 1) != 0, v.sqlsubtype, v.sqlscale, v.sqllen};
}

// An XSQLDA and the buffers of its variables' values and null flags, freed together.
class Descriptor {
public:
    Descriptor() { resize(20); }
    ~Descriptor() { std::free(da_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    XSQLDA* get() const { return da_; }
    int count() const { return da_->sqld; }
    XSQLVAR& operator[](int i) { return da_->sqlvar[i]; }
    bool holdsAll() const { return da_->sqld <= da_->sqln; }

    void resize(int n)
    {
        std::free(da_);
        da_ = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
        if (!da_)
            throw std::bad_alloc();
        da_->version = SQLDA_VERSION1;
        da_->sqln = short(n);
    }

    // Describes the statement's columns (input: its parameters), with room for all of them.
    void describe(isc_stmt_handle& stmt, bool input)
    {
        ISC_STATUS_ARRAY status;
        for (;;) {
            if (input ? isc_dsql_describe_bind(status, &stmt, SQL_DIALECT_V6, da_)
                      : isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, da_))
                RaiseStatus(status);
            if (holdsAll())
                return;
            resize(da_->sqld);
        }
    }

    // Gives every variable a buffer for its value (sqllen bytes, two more for a VARCHAR's length)
    // and its null flag, in one block of 8-byte words.
    void allocate()
    {
        size_t words = 0;
        for (int i = 0; i < count(); ++i)
            words += (dataBytes((*this)[i]) + 7) / 8 + 1;
        buffer_.assign(words, 0);
        auto* p = buffer_.data();
        for (int i = 0; i < count(); ++i) {
            XSQLVAR& v = (*this)[i];
            v.sqldata = reinterpret_cast<ISC_SCHAR*>(p);
            p += (dataBytes(v) + 7) / 8;
            v.sqlind = reinterpret_cast<ISC_SHORT*>(p++);
        }
    }

private:
    static size_t dataBytes(const XSQLVAR& v)
    {
        size_t n = v.sqllen > 0 ? size_t(v.sqllen) : 0;
        if ((v.sqltype & ~1) == SQL_VARYING)
            n += sizeof(ISC_SHORT);
        return std::max<size_t>(n, 1);
    }

    XSQLDA* da_ = nullptr;
    std::vector<qint64> buffer_;
};

int statementType(isc_stmt_handle& stmt)
{
    static const ISC_SCHAR item[] = {isc_info_sql_stmt_type};
    ISC_SCHAR buf[16];
    ISC_STATUS_ARRAY status;
    if (isc_dsql_sql_info(status, &stmt, sizeof item, item, sizeof buf, buf))
        RaiseStatus(status);
    const short len = short(isc_vax_integer(buf + 1, 2));
    return int(isc_vax_integer(buf + 3, len));
}

FieldDef fieldDefOf(const ColumnInfo& c, const QString& name)
{
    FieldDef d;
    d.name = name;
    d.required = !c.nullable;
    switch (c.sqltype) {
    case SQL_VARYING:
    case SQL_TEXT:
        if ((c.subtype & 0xFF) == kOctets) {
            d.type = FieldType::Bytes;
            d.size = c.len;
            break;
        }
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

// Refusals of a bound value, naming its parameter.
[[noreturn]] void refuseParam(const QString& why, const QVariant& v, const QString& name)
{
    throw rtl::EConvertError(QStringLiteral("O valor \"%1\" do parâmetro \"%2\" %3.").arg(v.toString(), name, why));
}

[[noreturn]] void paramOutOfRange(const QVariant& v, const QString& name)
{
    refuseParam(QStringLiteral("está fora da faixa que o parâmetro aceita"), v, name);
}

// The decimal separators of a number bound as text: SQL's point and the regional one. Digit groups
// are never read: under the Brazilian settings "1,234" is one and a little, never a thousand.
QString numberSeparators()
{
    const QChar regional = rtl::DecimalSeparator();
    return regional == u'.' ? QStringLiteral(".") : QStringLiteral(".") + regional;
}

[[noreturn]] void refuseNumberText(NumberText r, const QVariant& v, const QString& name)
{
    if (r == NumberText::OutOfRange)
        paramOutOfRange(v, name);
    refuseParam(QStringLiteral("não é um número (escreva-o sem separador de milhares)"), v, name);
}

// A double that is a number: NaN and the infinities would be stored, and whatever the server
// computes from them is nonsense, not an error.
double finiteNumber(const QVariant& v, const QString& name)
{
    const double d = v.toDouble();
    if (!std::isfinite(d))
        refuseParam(QStringLiteral("não é um número finito"), v, name);
    return d;
}

// The day, checked: a QDate or QDateTime without one is no date, and the server keeps the years 1 to 9999.
QDate paramDay(const QDate& day, const QVariant& v, const QString& name)
{
    if (!day.isValid())
        throw rtl::EConvertError(QStringLiteral("O parâmetro \"%1\" recebeu uma data inválida.").arg(name));
    if (day.year() < 1 || day.year() > 9999)
        refuseParam(QStringLiteral("está fora das datas que o banco de dados guarda"), v, name);
    return day;
}

// A bound value in the form written for this parameter: exact numbers as their whole number of
// units at the parameter's scale, other numbers as double, dates as QDate or wall-clock QDateTime,
// times as QTime, texts as QString or QByteArray. A value that cannot be written exactly raises.
QVariant bindForm(const QVariant& v, const ColumnInfo& c, const QString& paramName)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const int id = v.metaType().id();
    const bool text = id == QMetaType::QString;
    switch (c.sqltype) {
    case SQL_TYPE_DATE:
    case SQL_TIMESTAMP: {
        QDate day;
        QTime time(0, 0);
        if (id == QMetaType::QDate) {
            day = v.toDate();
        } else if (id == QMetaType::QDateTime) {
            // its own day and time, also one that local time skips
            const QDateTime dt = v.toDateTime();
            day = dt.date();
            time = dt.time();
        } else if (text) {
            const FieldType kind = c.sqltype == SQL_TYPE_DATE ? FieldType::Date : FieldType::DateTime;
            QTime written;
            if (!DateTimeFromText(v.toString(), kind, day, written))
                refuseParam(QStringLiteral("não é uma data válida"), v, paramName);
            if (written.isValid())
                time = written;
        } else {
            refuseParam(QStringLiteral("não é uma data"), v, paramName);
        }
        day = paramDay(day, v, paramName);
        if (!time.isValid())
            throw rtl::EConvertError(QStringLiteral("O parâmetro \"%1\" recebeu uma hora inválida.").arg(paramName));
        if (c.sqltype == SQL_TYPE_DATE)
            return day;
        return WallClock(day, time);
    }
    case SQL_TYPE_TIME: {
        QTime time;
        if (text) {
            QDate none;
            if (!DateTimeFromText(v.toString(), FieldType::Time, none, time))
                refuseParam(QStringLiteral("não é uma hora válida"), v, paramName);
        } else if (id == QMetaType::QTime) {
            time = v.toTime();
        } else if (id == QMetaType::QDateTime) {
            time = v.toDateTime().time();
        } else {
            refuseParam(QStringLiteral("não é uma hora"), v, paramName);
        }
        if (!time.isValid())
            throw rtl::EConvertError(QStringLiteral("O parâmetro \"%1\" recebeu uma hora inválida.").arg(paramName));
        return time;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // the whole number of units the parameter takes, never through a double unless it is one
        const int decimals = -c.scale;
        qint64 units = 0;
        if (text) {
            const NumberText r = ScaledFromText(v.toString(), decimals, numberSeparators(), units);
            if (r != NumberText::Ok)
                refuseNumberText(r, v, paramName);
        } else {
            try {
                if (id == QMetaType::Bool) {
                    units = ScaledFromInteger(v.toBool() ? 1 : 0, decimals);
                } else if (IsWholeNumber(id)) {
                    qint64 whole = 0;
                    if (!WholeNumber(v, whole))
                        paramOutOfRange(v, paramName);
                    units = ScaledFromInteger(whole, decimals);
                } else if (id == QMetaType::Double || id == QMetaType::Float) {
                    units = ScaledFromDouble(finiteNumber(v, paramName), decimals);
                } else {
                    refuseParam(QStringLiteral("não é um número"), v, paramName);
                }
            } catch (const EAmountOutOfRange&) {
                paramOutOfRange(v, paramName);
            }
        }
        // a SMALLINT's or an INTEGER's own range (also of a NUMERIC kept in one, whatever its
        // precision: the server stores up to that): beyond it the server refuses in its own words
        const qint64 limit = c.sqltype == SQL_SHORT ? std::numeric_limits<qint16>::max()
                             : c.sqltype == SQL_LONG ? std::numeric_limits<qint32>::max()
                                                     : std::numeric_limits<qint64>::max();
        if (units > limit || units < -limit - 1)
            paramOutOfRange(v, paramName);
        return QVariant(units);
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double d = 0;
        if (text) {
            const NumberText r = DoubleFromText(v.toString(), numberSeparators(), d);
            if (r != NumberText::Ok)
                refuseNumberText(r, v, paramName);
        } else if (id == QMetaType::Bool) {
            d = v.toBool() ? 1.0 : 0.0;
        } else if (IsWholeNumber(id) || id == QMetaType::Double || id == QMetaType::Float) {
            d = finiteNumber(v, paramName);
        } else {
            refuseParam(QStringLiteral("não é um número"), v, paramName);
        }
        // a FLOAT's range, as the server checks it when it converts the double it is sent
        if (c.sqltype == SQL_FLOAT && std::fabs(d) > double(std::numeric_limits<float>::max()))
            paramOutOfRange(v, paramName);
        return d;
    }
    case SQL_BOOLEAN: {
        if (id == QMetaType::Bool)
            return v;
        const QString s = text || IsWholeNumber(id) ? v.toString().trimmed().toUpper() : QString();
        if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("FALSE") || s == QLatin1String("F") || s == QLatin1String("0"))
            return false;
        refuseParam(QStringLiteral("não é um valor lógico"), v, paramName);
    }
    case SQL_VARYING:
    case SQL_TEXT:
        if (id == QMetaType::QByteArray)
            return v;  // bytes as they are (a column of octets)
        if (id == QMetaType::QDate)
            return rtl::DotDate(v.toDate());
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            return rtl::DotDate(dt.date()) + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss.zzz"));
        }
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

// Day 0 of the server's dates.
const QDate kDayZero(1858, 11, 17);

ISC_TIME iscTime(const QTime& t)
{
    return ISC_TIME(QTime(0, 0).msecsTo(t)) * 10;
}

QTime fromIscTime(ISC_TIME t)
{
    return QTime(0, 0).addMSecs(int(t / 10));
}

// A FLOAT as written: the shortest decimal that reads back as the same float (what isql shows, as
// -3.4e+38), as the double nearest to it, not the float's binary value (-3.39999995214436e+38).
double floatAsWritten(float f)
{
    char digits[32];
    const auto written = std::to_chars(digits, digits + sizeof digits, f);
    double d = f;
    std::from_chars(digits, written.ptr, d);
    return d;
}

template <class T>
void put(XSQLVAR& v, const T& x)
{
    std::memcpy(v.sqldata, &x, sizeof x);
}

template <class T>
T get(const XSQLVAR& v)
{
    T x;
    std::memcpy(&x, v.sqldata, sizeof x);
    return x;
}

// A parameter takes the bound value as a type the server converts from: texts as a VARCHAR of their
// own length (one too long for the column is refused by the server, not cut here), numbers as BIGINT
// at the parameter's scale or as DOUBLE PRECISION. The null bit is set: a null is sent as its flag.
void shapeParam(XSQLVAR& var, const QVariant& v, QByteArray& bytes, const QString& name)
{
    const short t = short(var.sqltype & ~1);
    var.sqltype = short(t | 1);
    if (!v.isValid() || v.isNull())
        return;
    switch (t) {
    case SQL_TEXT:
    case SQL_VARYING:
        bytes = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
        if (bytes.size() > 32765)
            throw rtl::EConvertError(QStringLiteral("O valor do parâmetro \"%1\" é longo demais.").arg(name));
        var.sqltype = SQL_VARYING | 1;
        var.sqllen = short(bytes.size());
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        var.sqltype = SQL_INT64 | 1;
        var.sqllen = sizeof(ISC_INT64);
        break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        var.sqltype = SQL_DOUBLE | 1;
        var.sqllen = sizeof(double);
        var.sqlscale = 0;
        break;
    case SQL_BLOB:
        bytes = v.toByteArray();
        break;
    default:
        break;
    }
}

[[noreturn]] void raiseBlob(ISC_STATUS* status, isc_blob_handle& blob, bool cancel)
{
    ISC_STATUS_ARRAY ignored;
    if (blob)
        cancel ? isc_cancel_blob(ignored, &blob) : isc_close_blob(ignored, &blob);
    RaiseStatus(status);
}

ISC_QUAD writeBlob(isc_db_handle& db, isc_tr_handle& tr, const QByteArray& bytes)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    if (isc_create_blob2(status, &db, &tr, &blob, &id, 0, nullptr))
        raiseBlob(status, blob, true);
    constexpr int kSegment = 32768;
    for (int at = 0; at < bytes.size(); at += kSegment) {
        const int n = std::min(kSegment, int(bytes.size()) - at);
        if (isc_put_segment(status, &blob, static_cast<unsigned short>(n), bytes.constData() + at))
            raiseBlob(status, blob, true);
    }
    if (isc_close_blob(status, &blob))
        RaiseStatus(status);
    return id;
}

QByteArray readBlob(isc_db_handle& db, isc_tr_handle& tr, ISC_QUAD id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    if (isc_open_blob2(status, &db, &tr, &blob, &id, 0, nullptr))
        raiseBlob(status, blob, false);
    constexpr int kChunk = 32767;
    QByteArray out;
    int read = 0;
    for (;;) {
        out.resize(read + kChunk);
        unsigned short len = 0;
        const ISC_STATUS r = isc_get_segment(status, &blob, &len, kChunk, out.data() + read);
        if (r == 0 || r == isc_segment) {
            read += len;
            continue;
        }
        if (r != isc_segstr_eof)
            raiseBlob(status, blob, false);
        break;
    }
    out.resize(read);
    out.squeeze();  // the last chunk's room is not kept with the row
    if (isc_close_blob(status, &blob))
        RaiseStatus(status);
    return out;
}

// Writes the bound value into the parameter shaped for it.
void writeParam(XSQLVAR& var, const QVariant& v, const QByteArray& bytes, const QString& name, isc_db_handle& db,
                isc_tr_handle& tr)
{
    if (!v.isValid() || v.isNull()) {
        *var.sqlind = -1;
        return;
    }
    *var.sqlind = 0;
    switch (var.sqltype & ~1) {
    case SQL_VARYING: {
        const ISC_SHORT n = ISC_SHORT(bytes.size());
        put(var, n);
        std::memcpy(var.sqldata + sizeof n, bytes.constData(), size_t(n));
        break;
    }
    case SQL_INT64:
        put(var, ISC_INT64(v.toLongLong()));
        break;
    case SQL_DOUBLE:
        put(var, v.toDouble());
        break;
    case SQL_TYPE_DATE:
        put(var, ISC_DATE(kDayZero.daysTo(v.toDate())));
        break;
    case SQL_TYPE_TIME:
        put(var, iscTime(v.toTime()));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        put(var, ISC_TIMESTAMP{ISC_DATE(kDayZero.daysTo(dt.date())), iscTime(dt.time())});
        break;
    }
    case SQL_BOOLEAN:
        put(var, FB_BOOLEAN(v.toBool() ? FB_TRUE : FB_FALSE));
        break;
    case SQL_BLOB:
        put(var, writeBlob(db, tr, bytes));
        break;
    case SQL_NULL:
        break;
    default:
        throw EDatabaseError(QStringLiteral("Parameter '%1' is of a type that cannot be bound").arg(name));
    }
}

}  // namespace

struct SqlQuery::Cursor {
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    bool ownTransaction = false;  // otherwise the connection's snapshot
    bool failed = true;           // until the statement has run: its own transaction is rolled back
    isc_stmt_handle stmt = 0;
    int type = 0;                 // isc_info_sql_stmt_*
    bool procedureRowRead = false;
    Descriptor in, out;
    QList<FieldDef> defs;

    ~Cursor() { end(false); }

    // Frees the statement and ends a transaction of its own: committed, or rolled back when the
    // statement failed. A failed commit raises when `raise`.
    void end(bool raise)
    {
        ISC_STATUS_ARRAY status;
        if (stmt)
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
        stmt = 0;
        if (!ownTransaction || !tr)
            return;
        if (raise) {
            EndTransaction(tr, !failed);
            return;
        }
        try {
            EndTransaction(tr, !failed);
        } catch (const ESqlError&) {
        }
    }

    // The rows the statement changed, as the server counts them; -1 when it does not say.
    int rowsAffected()
    {
        static const ISC_SCHAR item[] = {isc_info_sql_records};
        ISC_SCHAR buf[64];
        ISC_STATUS_ARRAY status;
        if (isc_dsql_sql_info(status, &stmt, sizeof item, item, sizeof buf, buf) || buf[0] != isc_info_sql_records)
            return -1;
        int want = 0;
        switch (type) {
        case isc_info_sql_stmt_select: want = isc_info_req_select_count; break;
        case isc_info_sql_stmt_insert: want = isc_info_req_insert_count; break;
        case isc_info_sql_stmt_update: want = isc_info_req_update_count; break;
        case isc_info_sql_stmt_delete: want = isc_info_req_delete_count; break;
        case isc_info_sql_stmt_exec_procedure: break;  // every change it made
        default: return -1;
        }
        int result = -1;
        const ISC_SCHAR* end = buf + sizeof buf;
        for (const ISC_SCHAR* p = buf + 3; p + 3 <= end && *p != isc_info_end;) {
            const int kind = *p++;
            const short len = short(isc_vax_integer(p, 2));
            p += 2;
            if (len < 0 || p + len > end)
                break;
            const int value = int(isc_vax_integer(p, len));
            p += len;
            if (want && kind == want)
                return value;
            if (!want && (kind == isc_info_req_insert_count || kind == isc_info_req_update_count ||
                          kind == isc_info_req_delete_count))
                result = std::max(result, 0) + value;
        }
        return result;
    }

    // Column i of the row just fetched, in the form the dataset stores.
    QVariant value(int i)
    {
        const XSQLVAR& v = out[i];
        if ((v.sqltype & 1) && *v.sqlind < 0)
            return QVariant();
        const bool scaled = v.sqlscale < 0;  // exact numbers: the scaled whole number as it is
        switch (v.sqltype & ~1) {
        case SQL_VARYING: {
            const auto n = get<ISC_SHORT>(v);
            if (defs[i].type == FieldType::Bytes)
                return QByteArray(v.sqldata + sizeof n, n);
            return QString::fromUtf8(v.sqldata + sizeof n, n);
        }
        case SQL_TEXT: {
            if (defs[i].type == FieldType::Bytes)
                return QByteArray(v.sqldata, v.sqllen);
            // CHAR values come padded to their length in bytes: cut back to the declared length
            QString s = QString::fromUtf8(v.sqldata, v.sqllen);
            const int size = defs[i].size;
            int keep = int(s.size());
            while (keep > size && s[keep - 1] == u' ')
                --keep;
            s.truncate(keep);
            return s;
        }
        case SQL_SHORT:
            return scaled ? QVariant(qint64(get<ISC_SHORT>(v))) : QVariant(int(get<ISC_SHORT>(v)));
        case SQL_LONG:
            return scaled ? QVariant(qint64(get<ISC_LONG>(v))) : QVariant(int(get<ISC_LONG>(v)));
        case SQL_INT64:
            return QVariant(qint64(get<ISC_INT64>(v)));
        case SQL_FLOAT:
            return floatAsWritten(get<float>(v));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return get<double>(v);
        case SQL_TIMESTAMP: {
            const auto ts = get<ISC_TIMESTAMP>(v);
            return WallClock(kDayZero.addDays(ts.timestamp_date), fromIscTime(ts.timestamp_time));
        }
        case SQL_TYPE_DATE:
            return kDayZero.addDays(get<ISC_DATE>(v));
        case SQL_TYPE_TIME:
            return fromIscTime(get<ISC_TIME>(v));
        case SQL_BLOB: {
            const QByteArray bytes = readBlob(db, tr, get<ISC_QUAD>(v));
            return defs[i].type == FieldType::Memo ? QVariant(QString::fromUtf8(bytes)) : QVariant(bytes);
        }
        case SQL_BOOLEAN:
            return get<FB_BOOLEAN>(v) != FB_FALSE;
        default:
            return QVariant();
        }
    }
};

// A query attaches to its connection when it first runs a statement there: a connection may still
// be under construction when its queries are made (members of one data module).
SqlQuery::SqlQuery(SqlConnection* connection, const QString& name) : DataSet(name), connection_(connection) {}

SqlQuery::~SqlQuery()
{
    try {
        Close();
    } catch (...) {
    }
    if (attached_)
        connection_->Detach(this);
}

void SqlQuery::SetConnection(SqlConnection* c)
{
    Close();
    if (attached_)
        connection_->Detach(this);
    attached_ = false;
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
    if (!attached_) {
        connection_->Attach(this);
        attached_ = true;
    }
    connection_->Open();
    auto cur = std::make_unique<Cursor>();
    cur->db = connection_->AttachmentHandle();
    cur->tr = connection_->SnapshotTransaction();
    if (!cur->tr) {
        cur->tr = StartTransaction(cur->db);
        cur->ownTransaction = true;
    }
    ISC_STATUS_ARRAY status;
    if (isc_dsql_allocate_statement(status, &cur->db, &cur->stmt))
        RaiseStatus(status);
    const QByteArray text = positionalSql_.toUtf8();
    if (isc_dsql_prepare(status, &cur->tr, &cur->stmt, 0, text.constData(), SQL_DIALECT_V6, cur->out.get()))
        RaiseStatus(status);
    if (!cur->out.holdsAll())
        cur->out.describe(cur->stmt, false);
    cur->type = statementType(cur->stmt);
    const bool cursor = cur->type == isc_info_sql_stmt_select || cur->type == isc_info_sql_stmt_select_for_upd;
    const bool procedureRow = cur->type == isc_info_sql_stmt_exec_procedure && cur->out.count() > 0;
    // A statement that returns no rows is refused before it runs, not run to find out.
    if (wantRows && !cursor && !procedureRow)
        DatabaseError(QStringLiteral("Cursor not returned from Query"), Name());
    // A column of a kind not read here (an array) is refused, not read as nulls.
    for (int i = 0; wantRows && i < cur->out.count(); ++i) {
        const XSQLVAR& v = cur->out[i];
        if (fieldDefOf(columnInfo(v), QString()).type == FieldType::Unknown && (v.sqltype & ~1) != SQL_NULL)
            DatabaseError(QStringLiteral("A coluna \"%1\" é de um tipo que não pode ser lido.")
                              .arg(QString::fromUtf8(v.aliasname, v.aliasname_length).trimmed()),
                          Name());
    }

    cur->in.describe(cur->stmt, true);
    if (paramOrder_.size() > cur->in.count())
        DatabaseError(QStringLiteral("Parameter count mismatch: the statement takes %1, %2 given")
                          .arg(cur->in.count())
                          .arg(paramOrder_.size()),
                      Name());
    std::vector<QVariant> values(size_t(cur->in.count()));
    std::vector<QByteArray> bytes(values.size());
    for (int k = 0; k < cur->in.count(); ++k) {
        if (k >= paramOrder_.size())
            continue;  // left null
        const int idx = paramOrder_[k];
        values[size_t(k)] = bindForm(paramValues_.value(idx), columnInfo(cur->in[k]), paramNames_[idx]);
        shapeParam(cur->in[k], values[size_t(k)], bytes[size_t(k)], paramNames_[idx]);
    }
    cur->in.allocate();
    for (int k = 0; k < cur->in.count(); ++k)
        writeParam(cur->in[k], values[size_t(k)], bytes[size_t(k)], k < paramOrder_.size() ? paramNames_[paramOrder_[k]] : QString(),
                   cur->db, cur->tr);
    cur->out.allocate();

    XSQLDA* in = cur->in.count() ? cur->in.get() : nullptr;
    if (cur->type == isc_info_sql_stmt_exec_procedure ? isc_dsql_execute2(status, &cur->tr, &cur->stmt, SQL_DIALECT_V6,
                                                                           in, procedureRow ? cur->out.get() : nullptr)
                                                       : isc_dsql_execute(status, &cur->tr, &cur->stmt, SQL_DIALECT_V6, in))
        RaiseStatus(status);
    cur->failed = false;
    if (wantRows)
        for (int i = 0; i < cur->out.count(); ++i) {
            const XSQLVAR& v = cur->out[i];
            cur->defs << fieldDefOf(columnInfo(v), QString::fromUtf8(v.aliasname, v.aliasname_length).trimmed());
        }
    cursor_ = std::move(cur);
}

void SqlQuery::openCursor()
{
    try {
        prepareAndExec(true);
        bindFields(cursor_->defs);
        setState(DataSetState::Browse);
        count_ = 0;
        moved_ = false;
        readRow();
    } catch (...) {
        dropCursor();
        throw;
    }
}

void SqlQuery::Open()
{
    if (Active())
        return;
    openCursor();
}

int SqlQuery::ExecSQL()
{
    Close();
    prepareAndExec(false);
    const int n = cursor_->rowsAffected();
    const std::unique_ptr<Cursor> done = std::move(cursor_);
    done->end(true);
    return n;
}

void SqlQuery::dropCursor()
{
    const std::unique_ptr<Cursor> c = std::move(cursor_);
    row_.clear();
    eof_ = true;
    clearFields();
    setState(DataSetState::Inactive);
    // c ends here: committed unless it failed, quietly
}

void SqlQuery::Close()
{
    const std::unique_ptr<Cursor> c = std::move(cursor_);
    dropCursor();
    if (c)
        c->end(true);
}

void SqlQuery::ConnectionClosing()
{
    dropCursor();
}

void SqlQuery::SnapshotEnding()
{
    if (cursor_ && !cursor_->ownTransaction)
        dropCursor();
}

void SqlQuery::ConnectionDestroyed()
{
    dropCursor();
    connection_ = nullptr;
    attached_ = false;
}

void SqlQuery::readRow()
{
    Cursor& c = *cursor_;
    try {
        if (c.type == isc_info_sql_stmt_exec_procedure) {
            // its one row came with the execution
            if (c.procedureRowRead) {
                eof_ = true;
                return;
            }
            c.procedureRowRead = true;
        } else {
            ISC_STATUS_ARRAY status;
            const ISC_STATUS r = isc_dsql_fetch(status, &c.stmt, SQL_DIALECT_V6, c.out.get());
            if (r == 100) {
                eof_ = true;
                return;
            }
            if (r)
                RaiseStatus(status);
        }
        eof_ = false;
        ++count_;
        const int n = int(c.defs.size());
        row_.assign(size_t(n), QVariant());
        for (int i = 0; i < n; ++i)
            row_[size_t(i)] = c.value(i);
    } catch (...) {
        c.failed = true;
        throw;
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
    openCursor();
    try {
        columns(cursor_->defs);
        while (!eof_) {
            row(row_);
            readRow();
        }
    } catch (...) {
        if (cursor_)
            cursor_->failed = true;
        dropCursor();
        throw;
    }
    Close();
}

DataPacket SqlQuery::FetchAll()
{
    DataPacket p;
    auto rows = std::make_shared<std::vector<Row>>();
    FetchAll([&](const QList<FieldDef>& fields) { p.fields = fields; },
        [&](Row& r) { rows->push_back(std::move(r)); });
    p.rows = std::move(rows);
    return p;
}

}  // namespace db
