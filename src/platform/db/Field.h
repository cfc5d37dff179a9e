#pragma once
// Fields of a dataset: name, type and the value of the current row with the usual conversions.

#include "platform/rtl/Exceptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// Exact amounts are whole numbers of 10^-decimals units in 64 bits (four decimals: up to
// 922.337.203.685.477,5807). A value or a sum beyond that cannot be computed exactly: it raises this
// rather than give a wrong figure.
class EAmountOutOfRange : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    const char* ClassName() const override { return "EAmountOutOfRange"; }
};
// The whole number of 10^-decimals units nearest to v (halves away from zero).
qint64 ScaledFromDouble(double v, int decimals);
// v units as 10^-decimals units.
qint64 ScaledFromInteger(qint64 v, int decimals);
// a + b, a - b.
qint64 AddScaled(qint64 a, qint64 b);
qint64 SubtractScaled(qint64 a, qint64 b);
// v 10^-from units as 10^-to units, halves away from zero when decimals go (an amount in thousands
// is RescaleScaled(v, decimals + 3, decimals)); the error names `field` when one is given.
qint64 RescaleScaled(qint64 v, int from, int to, const QString& field = QString());

// Whether a QVariant of this type holds a whole number (of any integer type, bool aside), and the
// number of one in 64 signed bits: false when it does not fit (an unsigned one beyond them).
bool IsWholeNumber(int typeId);
bool WholeNumber(const QVariant& v, qint64& out);

// A number written as text, read exactly: an optional sign, digits with at most one decimal
// separator, taken from `separators`, and an optional exponent ("1,5E3"). Digit grouping is never
// read: "1.234,56" is no number, and "1,234" with the comma as a separator is one and a little.
enum class NumberText { Ok, NotANumber, OutOfRange };
// Its whole number of 10^-decimals units, rounded half away from zero beyond them (as the server
// rounds a text it converts); OutOfRange when that does not fit 64 bits.
NumberText ScaledFromText(const QString& text, int decimals, QStringView separators, qint64& out);
// The double nearest to it; OutOfRange beyond the doubles.
NumberText DoubleFromText(const QString& text, QStringView separators, double& out);

// Dates and times are wall-clock values without a time zone, as the server keeps them: a QDateTime
// holds one in Qt::UTC, where every day has every time. In local time it may not exist (midnight of
// 4 November 2018 in São Paulo, skipped by a daylight-saving change) and Qt makes it invalid.
QDateTime WallClock(const QDate& date, const QTime& time);
// The wall-clock value a QDateTime shows (its own date and time, whatever its zone, also one that
// local time skips); invalid when it has no valid date or time.
QDateTime WallClock(const QDateTime& dateTime);

class DataSet;

enum class FieldType {
    Unknown,
    String,     // VARCHAR / CHAR
    SmallInt,
    Integer,
    LargeInt,   // BIGINT
    Float,      // DOUBLE PRECISION / FLOAT
    BCD,        // NUMERIC / DECIMAL: exact, `Size` decimals, kept as a scaled whole number
    Currency,   // in-memory amounts with four decimals, exact
    Date,
    Time,
    DateTime,   // TIMESTAMP
    Memo,       // text BLOB
    Blob,       // binary BLOB
    Boolean,
    Bytes,      // CHAR / VARCHAR CHARACTER SET OCTETS: the bytes as stored
};

const char* FieldTypeName(FieldType t);
// Whole numbers, floating point and exact decimals.
bool IsNumeric(FieldType t);

// The day and the time of day a text gives a value of this kind (Date, Time or DateTime), read by
// rtl::TryStrToDateTime: a date takes no time and a time no date (the time would be lost, the date
// meaningless: the server refuses both too); a moment without a time is at midnight. False when the
// text gives no such value; `day` stays invalid for a time.
bool DateTimeFromText(const QString& text, FieldType kind, QDate& day, QTime& time);

enum class FieldKind { Data, InternalCalc };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0;  // characters for texts, decimals for BCD
    bool required = false;
    bool readOnly = false;
    FieldKind kind = FieldKind::Data;
};

class Field {
public:
    Field(DataSet* owner, const FieldDef& def, int index);

    const QString& FieldName() const { return def_.name; }
    FieldType DataType() const { return def_.type; }
    int Size() const { return def_.size; }
    bool Required() const { return def_.required; }
    bool ReadOnly() const { return def_.readOnly; }
    FieldKind Kind() const { return def_.kind; }
    int Index() const { return index_; }
    const FieldDef& Def() const { return def_; }
    DataSet* Owner() const { return owner_; }

    // Display format of numeric and date fields (FormatFloat / date patterns); empty = default text.
    QString DisplayFormat;
    QString DisplayLabel;

    bool IsNull() const;
    // The stored value: QString, int, qint64, double, QDate, QTime, QDateTime (a wall-clock value,
    // see WallClock), QByteArray or bool; BCD and Currency values come out as double. Null is an
    // invalid QVariant.
    QVariant Value() const;
    QString AsString() const;     // null -> ""; numbers and dates with the regional settings; bytes in hex
    int AsInteger() const;        // null -> 0
    qint64 AsLargeInt() const;
    double AsFloat() const;       // null -> 0
    double AsCurrency() const { return AsFloat(); }
    QDateTime AsDateTime() const; // null -> invalid; otherwise a wall-clock value (WallClock)
    QDate AsDate() const { return AsDateTime().date(); }
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    // Scaled whole number of an exact field (BCD: 10^Size, Currency: 10^4); others: rounded value.
    // Raises EAmountOutOfRange when it does not fit.
    qint64 AsScaled(int decimals) const;
    // AsString through DisplayFormat when one is set.
    QString DisplayText() const;

    void SetValue(const QVariant& v);  // converts to the field's type; invalid QVariant = null
    // v 10^-decimals units, exactly into an exact field (rounded half away from zero to its
    // decimals); raises EAmountOutOfRange when it does not fit. Other fields get the number.
    void SetScaled(qint64 v, int decimals);
    void SetAsString(const QString& s);
    void SetAsInteger(int v) { SetValue(v); }
    void SetAsFloat(double v) { SetValue(v); }
    void SetAsCurrency(double v) { SetValue(v); }
    void SetAsDateTime(const QDateTime& v) { SetValue(v); }
    void Clear() { SetValue(QVariant()); }

    // The raw stored form (scaled qint64 for BCD/Currency); for the dataset code.
    QVariant RawValue() const;
    // Converts a value to this field's stored form; raises EConvertError/EDatabaseError.
    QVariant ToStored(const QVariant& v) const;
    // Stored form -> Value() form.
    QVariant FromStored(const QVariant& raw) const;
    int Scale() const;  // decimals of exact fields, 0 otherwise

private:
    DataSet* owner_;
    FieldDef def_;
    int index_;
};

}  // namespace db
