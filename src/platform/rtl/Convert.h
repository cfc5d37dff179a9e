#pragma once
// Text, number and date conversions with the machine's regional settings (QLocale()).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <locale.h>

namespace rtl {

// While it lives, the calling thread formats and parses numbers with the "C" conventions (a dot
// before the decimals). File formats allow only the dot, but the application object switches the C
// library to the user's regional settings, under which printf writes "69789,48": wrap every call
// into a library that writes numbers with printf (the spreadsheet writer) in one of these.
class CNumericScope {
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t c_ = locale_t(0);
    locale_t previous_ = locale_t(0);
};

// Whole numbers. The text must be the number and nothing else: "2023x", "" and " 2023" raise
// EConvertError ("'<text>' is not a valid integer value").
int StrToInt(const QString& text);
qint64 StrToInt64(const QString& text);
int StrToIntDef(const QString& text, int fallback);
bool TryStrToInt(const QString& text, int& value);

// Decimal numbers with the regional decimal separator (the thousands separator is not accepted).
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);

// Shortest text that reads back as the same number (up to 15 significant digits), regional separator.
QString FloatToStr(double value);

// Display formats: up to three sections "positive;negative;zero", '0' and '#' digit placeholders,
// '.' the decimal point, ',' anywhere in the integer part turns on thousands grouping, quoted
// literals ('..' or ".."), other characters copied. Separators come from the regional settings.
// Examples: FormatFloat("#,0.00;-#,0.00", -1234.5) -> "-1.234,50" under pt_BR; "000" of 7 -> "007".
// Rounds half away from zero at the shown decimals; a value that rounds to zero uses the zero
// section (or the positive one) and never shows a minus sign.
QString FormatFloat(const QString& format, double value);
// The same for the exact amount value / 10^scale (scale 0 to 38), worked out on its digits: no
// rounding but the format's own, however many digits it has (FormatFloat shows 15 significant
// digits, all a double holds for sure). Without a format, every decimal it has, trailing zeros
// left out ("-12,5").
QString FormatScaled(const QString& format, __int128 value, int scale);
// 10^n in 128 bits (n from 0 to 38; 1 for n below 0), and the magnitude of a 128-bit whole number,
// for work on exact amounts and their sums.
unsigned __int128 Pow10(int n);
inline unsigned __int128 Magnitude(__int128 v)
{
    return v < 0 ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
}
// Raises EConvertError ("'<format>' is not a valid display format") when FormatFloat cannot apply
// `format`: more than three sections, an unclosed quote, or a first section without a digit
// placeholder (it would show the same text whatever the value).
void CheckFloatFormat(const QString& format);

// Regional short date (dd/MM/yyyy under pt_BR) and date-time (time left out at midnight).
QString DateToStr(const QDate& date);
QString DateTimeToStr(const QDateTime& dateTime);
QString TimeToStr(const QTime& time);
// Parses a date written with the regional short format (day, month and year in the regional order,
// the regional separator); raises EConvertError ("'<text>' is not a valid date").
QDate StrToDate(const QString& text);
bool TryStrToDate(const QString& text, QDate& date);

// "dd.mm.yyyy" as the statements write dates into SQL (one or two digits for the day and the
// month): digits and dots only; any other text gives an invalid date.
QDate ParseDotDate(const QString& text);
QString DotDate(const QDate& date);

// A date, a time of day or both, in the forms that read one way only: the date as "yyyy-mm-dd",
// as "dd.mm.yyyy" (ParseDotDate) or in the regional short format (TryStrToDate); the time as
// "hh:mm", "hh:mm:ss" or with up to four decimals of a second (the database's precision; a fourth
// other than 0 is finer than a QTime holds), after one blank, or after 'T' in "yyyy-mm-ddThh:mm".
// Blanks around are ignored, anything else refused. Each part the text lacks comes back invalid;
// false when the text is none of these.
bool TryStrToDateTime(const QString& text, QDate& date, QTime& time);

// Day serials: days since 30 December 1899 (fraction = time of day). A serial outside the years
// 1 to 9999 (NaN and the infinities included) is no date: the Try form answers false, the other
// raises EConvertError ("'<serial>' is not a valid date").
double DateTimeToSerial(const QDateTime& dateTime);
QDateTime SerialToDateTime(double serial);
bool TrySerialToDateTime(double serial, QDateTime& dateTime);

// The regional separators. The date separator is the first character of the short date format
// that is not a letter ("/" when the format has none).
QChar DecimalSeparator();
QChar ThousandSeparator();
QChar DateSeparator();

// Regional names: the seven short weekday names starting with Sunday, and the twelve long month
// names (January first), as the regional settings spell them.
QStringList ShortDayNames();
QStringList LongMonthNames();

}  // namespace rtl
