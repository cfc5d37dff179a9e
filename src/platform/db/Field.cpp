/*
 * Converts between the values a dataset stores per column and the forms callers read and write.
 * Each Field asks its owning DataSet for the raw value at its column index and reads it through
 * the As* accessors, or turns an incoming value into the stored form with ToStored and hands it
 * back through SetRawValue. BCD and Currency columns are stored as a qint64 count of 10^-Scale
 * units, and the scaled helpers work on those integers, raising EAmountOutOfRange rather than
 * dropping digits. Numeric text is parsed digit by digit, and dates travel as UTC-tagged
 * wall-clock values so no time-zone shift touches them.
 */
#include "platform/db/Field.h"

#include "platform/db/DataSet.h"
#include "platform/db/DbErrors.h"
#include "platform/rtl/Convert.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace db {

// A value outside the enumeration falls through the switch and is named Unknown.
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
    case FieldType::Bytes: return "Bytes";
    }
    return "Unknown";
}

// Only integer, float and exact kinds count; Boolean, dates and text do not.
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

// Returns 1 for n of zero or less; only n up to 18 fits a qint64, so callers keep n within that.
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

// These kinds hold whole units of 10^-Scale in a qint64 rather than a double.
bool isExact(FieldType t) { return t == FieldType::BCD || t == FieldType::Currency; }

// 10^n as a double, exact up to n = 22.
double pow10d(int n)
{
    // Past 18 the integer power would overflow qint64, so std::pow takes over.
    return n <= 18 ? double(pow10(n)) : std::pow(10.0, n);
}

[[noreturn]] void outOfRange(const QString& value, const QString& field)
{
    // The field's name is put in only when one is given; the public Scaled helpers pass none.
    const QString campo = field.isEmpty() ? QString() : QStringLiteral(" do campo \"") + field + u'"';
    throw EAmountOutOfRange(QStringLiteral("O valor ") + value + campo +
                            QStringLiteral(" é grande demais para ser calculado com exatidão."));
}

qint64 scaledFromDouble(double v, int decimals, const QString& field)
{
    // Example: v = 2.125 with 2 decimals gives 212.5, which llround takes away from zero to 213,
    // and -2.125 to -213.
    const double scaled = v * pow10d(decimals);
    // below 2^53 the product of doubles is as exact as its rounding needs
    if (std::fabs(scaled) < 9007199254740992.0)
        return qint64(std::llround(scaled));
    // NaN and infinity also fail the comparison above, so they are refused here, as is a scale
    // outside 0..18 for a large value.
    if (!std::isfinite(v) || decimals < 0 || decimals > 18)
        outOfRange(rtl::FloatToStr(v), field);
    // beyond, the product is worked out exactly: |v| = m * 2^e with m a 53-bit whole number, so
    // |v| * 10^decimals = m * 10^decimals * 2^e, which fits 128 bits before the shift
    int e = 0;
    const double f = std::frexp(std::fabs(v), &e);
    // f lies in [0.5, 1), so scaling by 2^53 gives the 53-bit whole mantissa exactly; lowering e
    // by 53 keeps m * 2^e equal to |v|.
    const auto m = static_cast<qint64>(std::ldexp(f, 53));
    e -= 53;
    // m is below 2^53 and 10^18 below 2^60, so the product stays under 2^113 and fits the signed
    // 128-bit type.
    __int128 x = __int128(m) * pow10(decimals);
    const __int128 limit = std::numeric_limits<qint64>::max();
    if (e >= 0) {
        // Comparing with limit >> e keeps x << e at or below the qint64 maximum; an exponent past
        // 63 could never fit.
        if (e > 63 || x > (limit >> e))
            outOfRange(rtl::FloatToStr(v), field);
        x <<= e;
    } else {
        const int s = -e;  // x < 2^113: at most 113 places to shift for a result above 2^53
        const __int128 q = x >> s;
        // rest is the part shifted out, which decides the rounding below.
        const __int128 rest = x - (q << s);
        x = 2 * rest >= (__int128(1) << s) ? q + 1 : q;  // halves away from zero
    }
    if (x > limit)
        outOfRange(rtl::FloatToStr(v), field);
    // The magnitude was worked without sign, so v's sign is put on last; x never exceeds the
    // qint64 maximum, so the negation cannot overflow.
    return v < 0 ? -qint64(x) : qint64(x);
}

// v * 10^n into `out`; false when it does not fit.
bool timesPow10(qint64 v, int n, qint64& out)
{
    out = 0;
    // Zero fits at any n; otherwise n above 18 fails, and the builtin reports a product beyond
    // qint64. Example: v = 12, n = 2 gives 1200.
    return v == 0 || (n <= 18 && !__builtin_mul_overflow(v, pow10(n), &out));
}

qint64 scaledFromInteger(qint64 v, int decimals, const QString& field)
{
    qint64 out = 0;
    if (!timesPow10(v, decimals, out))
        outOfRange(QString::number(v), field);
    return out;
}

}  // namespace

// The same conversion for callers outside a Field, with no field name in the error.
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

// Scaled amounts are added only when the result fits a qint64; otherwise EAmountOutOfRange is
// raised, never a wrapped value.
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

qint64 RescaleScaled(qint64 v, int from, int to, const QString& field)
{
    // Raising the scale multiplies: 125 at scale 2 (1.25) becomes 12500 at scale 4.
    if (to >= from) {
        qint64 out = 0;
        if (!timesPow10(v, to - from, out))
            outOfRange(rtl::FormatScaled(QString(), v, from), field);
        return out;
    }
    // A qint64 has at most 19 digits, so a drop of more than 38 places rounds any value to 0.
    if (from - to > 38)
        return 0;
    const auto p = __int128(rtl::Pow10(from - to));
    const __int128 q = v / p, r = v % p;
    // Division truncates toward zero; a remainder of at least half of p moves the quotient one
    // unit away from zero. Example: 12345 from scale 4 to 2 has p = 100, q = 123, r = 45, and 90 <
    // 100 gives 123; -12355 has q = -123, r = -55, and 110 >= 100 gives -124.
    return qint64(2 * (r < 0 ? -r : r) >= p ? q + (v < 0 ? -1 : 1) : q);
}

// Only integer meta-types qualify; Bool, Double and QString take their own paths in ToStored.
bool IsWholeNumber(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool WholeNumber(const QVariant& v, qint64& out)
{
    const int id = v.metaType().id();
    // An unsigned value above the qint64 maximum returns false and leaves out holding wrapped
    // bits, which callers must not use; every other whole type converts through toLongLong without
    // loss.
    if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const qulonglong u = v.toULongLong();
        out = qint64(u);
        return u <= qulonglong(std::numeric_limits<qint64>::max());
    }
    out = v.toLongLong();
    return true;
}

namespace {

// A number read from its text: digits * 10^exponent, the digits without leading zeros.
struct Decimal {
    bool negative = false;
    // ASCII digits with leading zeros dropped, so an empty array means the value is zero.
    QByteArray digits;
    // The written fraction digits are subtracted from this power of ten.
    qint64 exponent = 0;
};

// A written exponent beyond this is taken as this: it is beyond any text's length, so neither the
// decimals written nor the ones asked for can bring such a number back into range.
constexpr qint64 kExponentCap = 100000000000000000;  // 10^17: ten times it still fits 64 bits

// Accepts an optional sign, digits with at most one mark from separators, then an optional
// exponent; surrounding spaces are trimmed. Example: "-0012,50" with ',' gives negative, digits
// "1250", exponent -2.
bool parseDecimal(const QString& text, QStringView separators, Decimal& d)
{
    const QString t = text.trimmed();
    const int n = int(t.size());
    int i = 0;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        d.negative = t[i++] == u'-';
    bool digits = false, separator = false;
    qint64 fraction = 0;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            fraction += separator ? 1 : 0;
            if (c != u'0' || !d.digits.isEmpty())
                d.digits += char(c.unicode());
        } else if (!separator && separators.contains(c)) {
            separator = true;
        } else {
            break;
        }
    }
    // A lone sign or separator has no digits and is refused; "5," and ",5" are accepted.
    if (!digits)
        return false;
    qint64 exponent = 0;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        const bool negative = i < n && t[i] == u'-';
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        const int start = i;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i)
            exponent = std::min<qint64>(exponent * 10 + (t[i].unicode() - u'0'), kExponentCap);
        if (i == start)
            return false;
        if (negative)
            exponent = -exponent;
    }
    // Anything left over, such as a second separator or a letter, rejects the whole text.
    if (i != n)
        return false;
    // Example: "1.5e3" gives digits "15", one fraction digit and exponent 3, so 15 * 10^2.
    d.exponent = exponent - fraction;
    return true;
}

}  // namespace

// On NotANumber out is left as it was; on OutOfRange it holds 0.
NumberText ScaledFromText(const QString& text, int decimals, QStringView separators, qint64& out)
{
    Decimal d;
    if (!parseDecimal(text, separators, d))
        return NumberText::NotANumber;
    out = 0;
    if (d.digits.isEmpty())
        return NumberText::Ok;
    // digits * 10^shift units: the digits before the unit are kept, the first one after it rounds
    const qint64 shift = d.exponent + decimals;
    const qint64 length = d.digits.size();
    // kept counts the leading digits at or above one unit. Example: digits "1250", exponent -2, 1
    // decimal gives shift -1, kept 3, so m = 125 (12.5 in tenths).
    const qint64 kept = shift >= 0 ? length : length + shift;
    const unsigned __int128 limit = (unsigned __int128)1 << 63;  // the magnitude of the least qint64
    unsigned __int128 m = 0;
    for (qint64 k = 0; k < kept; ++k) {
        m = m * 10 + unsigned(d.digits[qsizetype(k)] - '0');
        // Checking after every step stops m within a factor of ten of the limit, far inside 128
        // bits.
        if (m > limit)
            return NumberText::OutOfRange;
    }
    for (qint64 k = 0; k < shift; ++k) {
        m *= 10;
        if (m > limit)
            return NumberText::OutOfRange;
    }
    // Only the first dropped digit rounds, and it rounds away from zero because the sign comes
    // later. Example: "0.005" with 2 decimals gives digits "5", kept 0, so m = 1 (0.01); with kept
    // below 0 the value rounds to 0.
    if (kept >= 0 && kept < length && d.digits[qsizetype(kept)] >= '5')
        ++m;
    // A magnitude of 2^63 is allowed only for a negative number, where it is the least qint64.
    if (m > limit || (m == limit && !d.negative))
        return NumberText::OutOfRange;
    // Negating m - 1 and then subtracting one avoids converting 2^63 itself to qint64.
    out = d.negative ? qint64(-(m - 1)) - 1 : qint64(m);
    return NumberText::Ok;
}

// Checks the text with the same grammar as the scaled parser, then rebuilds it in plain C form for
// std::from_chars, so the regional settings play no part; overflow, underflow or a non-finite
// result is OutOfRange.
NumberText DoubleFromText(const QString& text, QStringView separators, double& out)
{
    Decimal d;
    if (!parseDecimal(text, separators, d))
        return NumberText::NotANumber;
    if (d.digits.isEmpty()) {
        // A written negative zero keeps its sign.
        out = d.negative ? -0.0 : 0.0;
        return NumberText::Ok;
    }
    // the digits and their exponent in the C form, read without the regional settings
    const QByteArray c =
        (d.negative ? QByteArray("-") : QByteArray()) + d.digits + 'e' + QByteArray::number(d.exponent);
    const auto r = std::from_chars(c.constData(), c.constData() + c.size(), out);
    if (r.ec != std::errc() || !std::isfinite(out))
        return NumberText::OutOfRange;
    return NumberText::Ok;
}

// Tagged UTC so the day and time stay as written, with no daylight-saving shift; an invalid part
// gives a null QDateTime.
QDateTime WallClock(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QDateTime WallClock(const QDateTime& dateTime)
{
    // Values of another spec are re-tagged with their own date and time, not converted, so the
    // clock reading stays the same.
    if (dateTime.timeSpec() == Qt::UTC)
        return dateTime;
    return WallClock(dateTime.date(), dateTime.time());
}

// Accepts only the parts the kind needs: Date refuses a time, Time refuses a date, and DateTime
// needs a date and takes midnight when no time is written.
bool DateTimeFromText(const QString& text, FieldType kind, QDate& day, QTime& time)
{
    if (!rtl::TryStrToDateTime(text, day, time))
        return false;
    switch (kind) {
    case FieldType::Date:
        return day.isValid() && !time.isValid();
    case FieldType::Time:
        return time.isValid() && !day.isValid();
    case FieldType::DateTime:
        if (!time.isValid())
            time = QTime(0, 0);
        return day.isValid();
    default:
        return false;
    }
}

Field::Field(DataSet* owner, const FieldDef& def, int index) : owner_(owner), def_(def), index_(index) {}

// BCD keeps its number of decimals in the definition's size, Currency is fixed at 4, and every
// other kind has scale 0.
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

// Null stays null; exact kinds are divided back into a double for callers who want a number, while
// AsScaled and AsString read the stored units themselves.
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
        // Formatted from the stored units, so no digits pass through a double.
        return rtl::FormatScaled(QString(), v.toLongLong(), Scale());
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
    case FieldType::Bytes:
        // Bytes show as upper-case hex, while Blob is decoded as UTF-8 text.
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    default:
        return v.toString();
    }
}

// Null reads as 0; a Float is rounded to the nearest whole number and raises EAmountOutOfRange
// beyond qint64; text errors are reworded; dates and bytes raise FieldAccess.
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
        // Rescaling to 0 decimals rounds: 250 in a BCD of scale 2 (2.50) gives 3.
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
        // Dates are read as the rtl serial number of AsDateTime.
        return rtl::DateTimeToSerial(AsDateTime());
    case FieldType::String:
    case FieldType::Memo:
        return rtl::StrToFloat(v.toString());
    default:
        throw EDatabaseError(QString::fromLatin1(texts::FieldAccess).arg(def_.name, QStringLiteral("Float")));
    }
}

// Exact kinds rescale their stored units and integer kinds multiply; everything else goes through
// AsFloat, so text and dates are accepted wherever AsFloat accepts them.
qint64 Field::AsScaled(int decimals) const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return 0;
    if (isExact(def_.type))
        return RescaleScaled(v.toLongLong(), Scale(), decimals, def_.name);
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
        // A Time alone is placed on 1899-12-30, the same day ToStored gives a time of day.
        return WallClock(v.toDate(), QTime(0, 0));
    case FieldType::DateTime:
        return WallClock(v.toDateTime());
    case FieldType::Time:
        return WallClock(QDate(1899, 12, 30), v.toTime());
    case FieldType::String:
    case FieldType::Memo:
        return WallClock(rtl::StrToDate(v.toString()), QTime(0, 0));
    case FieldType::Float:
    case FieldType::BCD:
    case FieldType::Currency:
        return WallClock(rtl::SerialToDateTime(AsFloat()));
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
        // Besides TRUE/T/1 and FALSE/F/0, this reading also takes S and N and counts empty text as
        // false; ToStored's Boolean branch does not take these.
        if (s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("S") || s == QLatin1String("1"))
            return true;
        if (s == QLatin1String("FALSE") || s == QLatin1String("F") || s == QLatin1String("N") || s == QLatin1String("0") || s.isEmpty())
            return false;
        throw rtl::EConvertError(QString::fromLatin1(texts::InvalidBoolean).arg(v.toString(), def_.name));
    }
    // Other kinds are true when their integer reading is not zero, so a Float 0.4 rounds to 0 and
    // reads false.
    return AsLargeInt() != 0;
}

QByteArray Field::AsBytes() const
{
    const QVariant v = RawValue();
    if (!v.isValid())
        return QByteArray();
    if (def_.type == FieldType::Blob || def_.type == FieldType::Bytes)
        return v.toByteArray();
    // Other kinds give the UTF-8 bytes of their AsString text.
    return AsString().toUtf8();
}

QString Field::DisplayText() const
{
    if (DisplayFormat.isEmpty() || IsNull())
        return AsString();
    // exact fields by their digits: a double keeps 15 of them
    if (isExact(def_.type) || isIntegerType(def_.type))
        return rtl::FormatScaled(DisplayFormat, RawValue().toLongLong(), Scale());
    if (def_.type == FieldType::Float)
        return rtl::FormatFloat(DisplayFormat, AsFloat());
    switch (def_.type) {
    case FieldType::Date:
    case FieldType::DateTime:
        return AsDateTime().toString(DisplayFormat);
    default:
        return AsString();
    }
}

// Turns a caller's value into the form this kind stores, raising EConvertError, or
// EAmountOutOfRange for exact kinds, when it cannot; an invalid or null QVariant becomes null for
// every kind.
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
            // A double is rounded to the nearest whole number, not truncated.
            v = scaledFromDouble(in.toDouble(), 0, def_.name);
        } else if (typeId == QMetaType::Bool) {
            v = in.toBool() ? 1 : 0;
        } else if (IsWholeNumber(typeId)) {
            if (!WholeNumber(in, v))
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidInteger).arg(in.toString(), def_.name));
        } else {
            bool ok = false;
            v = in.toLongLong(&ok);
            if (!ok)
                throw rtl::EConvertError(QString::fromLatin1(texts::InvalidInteger).arg(in.toString(), def_.name));
        }
        if (def_.type == FieldType::LargeInt)
            return QVariant(v);
        // the field's own range: a larger value would be kept cut to another number
        const qint64 limit = def_.type == FieldType::SmallInt ? 32767 : std::numeric_limits<int>::max();
        // Example: 40000 or -32769 into a SmallInt raises, while -32768 passes.
        if (v > limit || v < -limit - 1)
            throw rtl::EConvertError(QString::fromLatin1(texts::InvalidInteger).arg(in.toString(), def_.name));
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
        // no figure can be made of one: arithmetic on it gives nonsense, not an error
        if (!std::isfinite(d))
            throw rtl::EConvertError(QStringLiteral("O valor %1 do campo \"%2\" não é um número finito.")
                                         .arg(rtl::FloatToStr(d), def_.name));
        return d;
    }
    case FieldType::BCD:
    case FieldType::Currency: {
        // Whole numbers become units directly: 12 into a Currency field is stored as 120000.
        if (IsWholeNumber(typeId)) {
            qint64 whole = 0;
            if (!WholeNumber(in, whole))
                outOfRange(in.toString(), def_.name);
            return QVariant(scaledFromInteger(whole, Scale(), def_.name));
        }
        if (isText) {
            // digit by digit: through a double a text of more than 15 digits would lose its last
            qint64 units = 0;
            const QChar separator = rtl::DecimalSeparator();
            // Only the regional decimal separator is taken, so text written with the other mark is
            // NotANumber.
            switch (ScaledFromText(text, Scale(), QStringView(&separator, 1), units)) {
            case NumberText::Ok:
                return QVariant(units);
            case NumberText::OutOfRange:
                // outOfRange never returns, so this case does not fall into the next one.
                outOfRange(text.trimmed(), def_.name);
            case NumberText::NotANumber:
                break;
            }
            throw rtl::EConvertError(QString::fromLatin1(texts::InvalidFloat).arg(text, def_.name));
        }
        bool ok = false;
        const double d = in.toDouble(&ok);
        if (!ok)
            throw rtl::EConvertError(QString::fromLatin1(texts::InvalidFloat).arg(in.toString(), def_.name));
        // Other types go through a double at the field's scale: 1.25 into a BCD of scale 2 is
        // stored as 125.
        return QVariant(scaledFromDouble(d, Scale(), def_.name));
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        // the day and the time of day as they are written, whatever local time does with them
        QDate day;
        // A value with no time of day is kept at midnight.
        QTime time(0, 0);
        if (typeId == QMetaType::QDate) {
            day = in.toDate();
        } else if (typeId == QMetaType::QDateTime) {
            const QDateTime dt = in.toDateTime();
            day = dt.date();
            time = dt.time();
        } else if (typeId == QMetaType::QTime) {
            day = QDate(1899, 12, 30);
            time = in.toTime();
        } else if (isText) {
            QTime written;
            // Text that does not parse clears the day, so the check below raises InvalidDate.
            if (!DateTimeFromText(text, def_.type, day, written))
                day = QDate();
            else if (!day.isValid())
                day = QDate(1899, 12, 30);  // a time of day alone, as for a QTime
            if (written.isValid())
                time = written;
        } else {
            bool ok = false;
            // Anything else is read as a serial number; when that fails, the day stays invalid and
            // the check below raises.
            const double serial = in.toDouble(&ok);
            QDateTime dt;
            if (ok && rtl::TrySerialToDateTime(serial, dt)) {
                day = dt.date();
                time = dt.time();
            }
        }
        if (!day.isValid() || !time.isValid())
            throw rtl::EConvertError(QString::fromLatin1(texts::InvalidDate).arg(in.toString(), def_.name));
        if (def_.type == FieldType::Date)
            return day;
        if (def_.type == FieldType::Time)
            return time;
        // DateTime keeps both parts, tagged UTC by WallClock.
        return WallClock(day, time);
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
    case FieldType::Bytes:
        if (isText)
            return text.toUtf8();
        return in.toByteArray();
    case FieldType::Unknown:
        break;
    }
    // Unknown kinds store the value unchanged.
    return in;
}

void Field::SetValue(const QVariant& v)
{
    // Read-only fields refuse before any conversion; whether the dataset takes the value is up to
    // its SetRawValue, and the base DataSet always refuses.
    if (def_.readOnly)
        throw EDatabaseError(QString::fromLatin1(texts::FieldReadOnly).arg(def_.name));
    owner_->SetRawValue(index_, ToStored(v));
}

void Field::SetScaled(qint64 v, int decimals)
{
    if (isExact(def_.type)) {
        if (def_.readOnly)
            throw EDatabaseError(QString::fromLatin1(texts::FieldReadOnly).arg(def_.name));
        // Exact kinds skip ToStored and take the rescaled units directly, rounding when decimals
        // is greater than the field's scale.
        owner_->SetRawValue(index_, QVariant(RescaleScaled(v, decimals, Scale(), def_.name)));
        return;
    }
    if (isIntegerType(def_.type))
        SetValue(RescaleScaled(v, decimals, 0, def_.name));
    else
        SetValue(double(v) / pow10d(decimals));
}

void Field::SetAsString(const QString& s)
{
    // Empty text clears non-text fields instead of failing conversion; String and Memo store an
    // empty string.
    if (s.isEmpty() && def_.type != FieldType::String && def_.type != FieldType::Memo) {
        Clear();
        return;
    }
    SetValue(s);
}

}  // namespace db
