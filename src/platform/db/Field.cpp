#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbErrors.h"
#include "platform/rtl/Convert.h"

#include <cmath>
#include <limits>

namespace db {

const char* FieldTypeName(FieldType t)
{
    switch (t) {
    case FieldType::Unknown: return "Unknown";
    case FieldType::String: return "String";
    case FieldType::SmallInt: return "SmallInt";
    case FieldType::Integer: return "Integer";
    case FieldType::LargeInt: return "LargeInt";
    case FieldType::Float: return "Float";
    case FieldType::BCD: return "BCD";
    case FieldType::Currency: return "Currency";
    case FieldType::Date: return "Date";
    case FieldType::Time: return "Time";
    case FieldType::DateTime: return "DateTime";
    case FieldType::Memo: return "Memo";
    case FieldType::Blob: return "Blob";
    case FieldType::Boolean: return "Boolean";
    }
    return "Unknown";
}

bool IsNumeric(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::BCD:
    case FieldType::Currency:
        return true;
    default:
        return false;
    }
}

namespace {

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

bool isIntegerType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt;
}

bool isExact(FieldType t) { return t == FieldType::BCD || t == FieldType::Currency; }

// 10^n as a double, exact up to n = 22.
double pow10d(int n)
{
    return n <= 18 ? double(pow10(n)) : std::pow(10.0, n);
}

[[noreturn]] void outOfRange(const QString& value, const QString& field)
{
    const QString campo = field.isEmpty() ? QString() : QStringLiteral(" do campo \"") + field + u'"';
    throw EAmountOutOfRange(QStringLiteral("O valor ") + value + campo +
                            QStringLiteral(" é grande demais para ser calculado com exatidão."));
}

qint64 scaledFromDouble(double v, int decimals, const QString& field)
{
    const double scaled = v * pow10d(decimals);
    // below 2^53 the product of doubles is as exact as its rounding needs
    if (std::fabs(scaled) < 9007199254740992.0)
        return qint64(std::llround(scaled));
    if (!std::isfinite(v) || decimals < 0 || decimals > 18)
        outOfRange(rtl::FloatToStr(v), field);
    // beyond, the product is worked out exactly: |v| = m * 2^e with m a 53-bit whole number, so
    // |v| * 10^decimals = m * 10^decimals * 2^e, which fits 128 bits before the shift
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);
    const auto m = static_cast<qint64>(std::ldexp(f, 53));
    e -= 53;
    __int128 x = __int128(m) * pow10(decimals);
    const __int128 limit = std::numeric_limits<qint64>::max();
    if (e >= 0) {
        if (e > 63 || x > (limit >> e))
            outOfRange(rtl::FloatToStr(v), field);
        x <<= e;
    } else {
        const int s = -e;  // x < 2^113: at most 113 places to shift for a result above 2^53
        const __int128 q = x >> s;
        const __int128 rest = x - (q << s);
        x = 2 * rest >= (__int128(1) << s) ? q + 1 : q;  // halves away from zero
    }
    if (x > limit)
        outOfRange(rtl::FloatToStr(v), field);
    return v < 0 ? -qint64(x) : qint64(x);
}

// v * 10^n into `out`; false when it does not fit.
bool timesPow10(qint64 v, int n, qint64& out)
{
    out = 0;
    return v == 0 || (n <= 18 && !__builtin_mul_overflow(v, pow10(n), &out));
}

qint64 scaledFromInteger(qint64 v, int decimals, const QString& field)
{
    qint64 out = 0;
    if (!timesPow10(v, decimals, out))
        outOfRange(QString::number(v), field);
    return out;
}

// Text of a scaled whole number: "-12,5" (regional separator, trailing zeros dropped).
QString scaledToString(qint64 v, int scale)
{
    if (scale <= 0)
        return QString::number(v);
    const bool neg = v < 0;
    const quint64 a = neg ? quint64(-(v + 1)) + 1 : quint64(v);
    const quint64 p = quint64(pow10(scale));
    QString frac = QString::number(a % p).rightJustified(scale, u'0');
    while (frac.endsWith(u'0'))
        frac.chop(1);
    QString s = (neg ? QStringLiteral("-") : QString()) + QString::number(a / p);
    if (!frac.isEmpty())
        s += rtl::DecimalSeparator() + frac;
    return s;
}

}  // namespace

qint64 ScaledFromDouble(double v, int decimals)
{
    return scaledFromDouble(v, decimals, QString());
}

qint64 ScaledFromInteger(qint64 v, int decimals)
{
    return scaledFromInteger(v, decimals, QString());
}

namespace {
[[noreturn]] void sumOutOfRange()
{
    throw EAmountOutOfRange(QStringLiteral("Uma soma de valores é grande demais para ser calculada com exatidão."));
}
}  // namespace

qint64 AddScaled(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        sumOutOfRange();
    return sum;
}

qint64 SubtractScaled(qint64 a, qint64 b)
{
    qint64 difference = 0;
    if (__builtin_sub_overflow(a, b, &difference))
        sumOutOfRange();
    return difference;
}

Field::Field(DataSet* owner, const FieldDef& def, int index) : owner_(owner), def_(def), index_(index) {}

int Field::Scale() const
{
    if (def_.type == FieldType::BCD)
        return def_.size;
    if (def_.type == FieldType::Currency)
        return 4;
    return 0;
}

QVariant Field::RawValue() const
{
    return owner_->RawValue(index_);
}

bool Field::IsNull() const
{
    return !RawValue().isValid();
}

QVariant Field::FromStored(const QVariant& raw) const
{
    if (!raw.isValid())
        return QVariant();
    if (isExact(def_.type))
        return double(raw.toLongLong()) / double(pow10(Scale()));
    return raw;
}

QVariant Field::Value() const
{
    return FromStored(RawValue());
}

QString Field::AsString() const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return QString();
    switch (def_.type) {
    case FieldType::BCD:
    case FieldType::Currency:
        return scaledToString(v.toLongLong(), Scale());
    case FieldType::Float:
        return rtl::FloatToStr(v.toDouble());
    case FieldType::Date:
        return rtl::DateToStr(v.toDate());
    case FieldType::DateTime:
        return rtl::DateTimeToStr(v.toDateTime());
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

qint64 Field::AsLargeInt() const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return 0;
    switch (def_.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return v.toLongLong();
    case FieldType::Boolean:
        return v.toBool() ? 1 : 0;
    case FieldType::Float:
        return scaledFromDouble(v.toDouble(), 0, def_.name);
    case FieldType::BCD:
    case FieldType::Currency:
        return AsScaled(0);
    case FieldType::String:
    case FieldType::Memo:
        try {
            return rtl::StrToInt64(v.toString());
        } catch (const rtl::EConvertError&) {
            throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        }
    default:
        throw EDatabaseError(QString::fromLatin1(texts::FieldAccess).arg(def_.name, QStringLiteral("Integer")));
    }
}

int Field::AsInteger() const
{
    return int(AsLargeInt());
}

double Field::AsFloat() const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return 0.0;
    switch (def_.type) {
    case FieldType::BCD:
    case FieldType::Currency:
        return double(v.toLongLong()) / double(pow10(Scale()));
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return double(v.toLongLong());
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Date:
    case FieldType::DateTime:
        return rtl::DateTimeToSerial(AsDateTime());
    case FieldType::String:
    case FieldType::Memo:
        return rtl::StrToFloat(v.toString());
    default:
        throw EDatabaseError(QString::fromLatin1(texts::FieldAccess).arg(def_.name, QStringLiteral("Float")));
    }
}

qint64 Field::AsScaled(int decimals) const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return 0;
    if (isExact(def_.type)) {
        const int s = Scale();
        const qint64 x = v.toLongLong();
        if (decimals >= s) {
            qint64 out = 0;
            if (!timesPow10(x, decimals - s, out))
                outOfRange(AsString(), def_.name);
            return out;
        }
        // round half away from zero; the remainder is below 10^18, so twice it still fits
        const qint64 p = pow10(s - decimals);
        const qint64 q = x / p, r = x % p;
        return 2 * (r < 0 ? -r : r) >= p ? q + (x < 0 ? -1 : 1) : q;
    }
    if (isIntegerType(def_.type))
        return scaledFromInteger(v.toLongLong(), decimals, def_.name);
    return scaledFromDouble(AsFloat(), decimals, def_.name);
}

QDateTime Field::AsDateTime() const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return QDateTime();
    switch (def_.type) {
    case FieldType::Date:
        return QDateTime(v.toDate(), QTime(0, 0));
    case FieldType::DateTime:
        return v.toDateTime();
    case FieldType::Time:
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case FieldType::String:
    case FieldType::Memo:
        return QDateTime(rtl::StrToDate(v.toString()), QTime(0, 0));
    case FieldType::Float:
    case FieldType::BCD:
    case FieldType::Currency:
        return rtl::SerialToDateTime(AsFloat());
    default:
        throw EDatabaseError(QString::fromLatin1(texts::FieldAccess).arg(def_.name, QStringLiteral("DateTime")));
    }
}

bool Field::AsBoolean() const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return false;
    if (def_.type == FieldType::String) {
        const QString s = v.toString().trimmed().toUpper();
        if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("FALSE") || s == QLatin1String("F") || s == QLatin1String("N") || s == QLatin1String("0") || s.isEmpty())
            return false;
        throw rtl::EConvertError(QString::fromLatin1(texts::InvalidBoolean).arg(v.toString(), def_.name));
    }
    return AsLargeInt() != 0;
}

QByteArray Field::AsBytes() const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return QByteArray();
    if (def_.type == FieldType::Blob)
        return v.toByteArray();
    return AsString().toUtf8();
}

QString Field::DisplayText() const
{
    if (DisplayFormat.isEmpty() || IsNull())
        return AsString();
    if (IsNumeric(def_.type))
        return rtl::FormatFloat(DisplayFormat, AsFloat());
    switch (def_.type) {
    case FieldType::Date:
    case FieldType::DateTime:
        return AsDateTime().toString(DisplayFormat);
    default:
        return AsString();
    }
}

QVariant Field::ToStored(const QVariant& in) const
{
    if (!in.isValid() || in.isNull())
        return QVariant();
    const int typeId = in.metaType().id();
    const bool isText = typeId == QMetaType::QString;
    const QString text = isText ? in.toString() : QString();
    switch (def_.type) {
    case FieldType::String:
    case FieldType::Memo: {
        if (typeId == QMetaType::Double)
            return rtl::FloatToStr(in.toDouble());
        if (typeId == QMetaType::QDate)
            return rtl::DateToStr(in.toDate());
        if (typeId == QMetaType::QDateTime)
            return rtl::DateTimeToStr(in.toDateTime());
        if (typeId == QMetaType::QByteArray)
            return QString::fromUtf8(in.toByteArray());
        return in.toString();
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        qint64 v = 0;
        if (isText) {
            try {
                v = rtl::StrToInt64(text.trimmed());
            } catch (const rtl::EConvertError&) {
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidInteger).arg(text, def_.name));
            }
        } else if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
            v = scaledFromDouble(in.toDouble(), 0, def_.name);
        } else if (typeId == QMetaType::Bool) {
            v = in.toBool() ? 1 : 0;
        } else {
            bool ok = false;
            v = in.toLongLong(&ok);
            if (!ok)
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidInteger).arg(in.toString(), def_.name));
        }
        if (def_.type == FieldType::LargeInt)
            return QVariant(v);
        return QVariant(int(v));
    }
    case FieldType::Float: {
        if (isText) {
            double d = 0;
            if (!rtl::TryStrToFloat(text, d))
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidFloat).arg(text, def_.name));
            return d;
        }
        bool ok = false;
        const double d = in.toDouble(&ok);
        if (!ok)
            throw rtl::EConvertError(QString::fromLatin1(texts::InvalidFloat).arg(in.toString(), def_.name));
        return d;
    }
    case FieldType::BCD:
    case FieldType::Currency: {
        if (typeId == QMetaType::Int || typeId == QMetaType::LongLong || typeId == QMetaType::UInt ||
            typeId == QMetaType::Short)
            return QVariant(scaledFromInteger(in.toLongLong(), Scale(), def_.name));
        double d = 0;
        if (isText) {
            if (!rtl::TryStrToFloat(text, d))
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidFloat).arg(text, def_.name));
        } else {
            bool ok = false;
            d = in.toDouble(&ok);
            if (!ok)
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidFloat).arg(in.toString(), def_.name));
        }
        return QVariant(scaledFromDouble(d, Scale(), def_.name));
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        QDateTime dt;
        if (typeId == QMetaType::QDate)
            dt = QDateTime(in.toDate(), QTime(0, 0));
        else if (typeId == QMetaType::QDateTime)
            dt = in.toDateTime();
        else if (typeId == QMetaType::QTime)
            dt = QDateTime(QDate(1899, 12, 30), in.toTime());
        else if (isText) {
            QDate d = rtl::ParseDotDate(text.trimmed());
            if (!d.isValid() && !rtl::TryStrToDate(text, d)) {
                d = QDate::fromString(text.trimmed(), Qt::ISODate);
                if (!d.isValid())
                    throw rtl::EConvertError(QString::fromLatin1(texts::InvalidDate).arg(text, def_.name));
            }
            dt = QDateTime(d, QTime(0, 0));
        } else {
            bool ok = false;
            const double serial = in.toDouble(&ok);
            if (!ok || !rtl::TrySerialToDateTime(serial, dt))
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidDate).arg(in.toString(), def_.name));
        }
        if (def_.type == FieldType::Date)
            return dt.date();
        if (def_.type == FieldType::Time)
            return dt.time();
        return dt;
    }
    case FieldType::Boolean:
        if (isText) {
            const QString s = text.trimmed().toUpper();
            if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1"))
                return true;
            if (s == QLatin1String("FALSE") || s == QLatin1String("F") || s == QLatin1String("0"))
                return false;
            throw rtl::EConvertError(QString::fromLatin1(texts::InvalidBoolean).arg(text, def_.name));
        }
        return in.toBool();
    case FieldType::Blob:
        if (isText)
            return text.toUtf8();
        return in.toByteArray();
    case FieldType::Unknown:
        break;
    }
    return in;
}

void Field::SetValue(const QVariant& v)
{
    if (def_.readOnly)
        throw EDatabaseError(QString::fromLatin1(texts::FieldReadOnly).arg(def_.name));
    owner_->SetRawValue(index_, ToStored(v));
}

void Field::SetAsString(const QString& s)
{
    if (s.isEmpty() && def_.type != FieldType::String && def_.type != FieldType::Memo) {
        Clear();
        return;
    }
    SetValue(s);
}

}  // namespace db
