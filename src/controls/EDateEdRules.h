#pragma once
// The date edit's rules as plain functions: the text pieces, the normalisation of what was typed,
// validation, completion from today's date, and the calendar's month model and placement. The
// widgets in EDateEd and EDateEdCal only call these, so every rule is testable without a window.

#include <QChar>
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace dateed {

// "No date": the day before 1 January of year 1, as a day serial.
constexpr double EMPTYDATE = -693594.0;

// Day serials (days since 30 December 1899) of whole days. An invalid date gives EMPTYDATE; a
// serial that is EMPTYDATE or outside the years 1..9999 gives an invalid QDate.
double DateToSerial(const QDate& date);
QDate SerialToDate(double serial);

// "dd/mm/yyyy" with the separator ("dd/mm/yy" without the century): the display format.
QString GetFormatMask(QChar sep, bool century);
// The edit mask in the line edit's notation: optional digits, the separators as literals, the
// blank character shown at unfilled places.
QString GetEditMask(QChar sep, bool century, QChar baseChar);
// A date value written with the display format; EMPTYDATE (or any value that is no date) gives the
// zero text "00/00/0000" ("00/00/00" without the century).
QString FormatDateValue(double date, QChar sep, bool century);

// Only the digits and the separator (characters above code 255 dropped).
QString ExtractInvalidChar(const QString& s, QChar sep);
// The text without the year's digits beyond the fourth (the year is what follows the second
// separator): what the four-digit mask lets through, so that text and value tell the same year.
QString CutYearDigits(const QString& s, QChar sep);
// The n-th member (from 1) between separators; empty when missing.
QString GetMemberDate(const QString& s, int n, QChar sep);
// Normalises a typed text to "dd/mm/yyyy": two-digit day and month, a year of at most its first
// four digits completed with the leading digits of the current year (or of the year a century
// before, for two-digit years above overCentury when overCentury is not 0).
QString FormatStrDate(const QString& s, QChar sep, int overCentury, int currentYear);

// The whole number in a member: blanks removed; empty or not a number reads 0.
int Val(const QString& s);
// Day (characters 1-2), month (4-5) and year (7-10) of a normalised text; an 8-character text has
// a two-digit year, read in the current century.
void DecodeStrDate(const QString& s, int& year, int& month, int& day, int currentYear);
bool IsLeapYear(int year);
int DaysInMonth(int month, int year);
// No digit from 1 to 9.
bool IsEmptyDate(const QString& s);
bool IsValidDate(const QString& s, int currentYear);
// The day serial of a normalised text, EMPTYDATE when it is empty or not a valid date.
double GetDateInStr(const QString& s, int currentYear);
// Completes a normalised text from `today`: a missing year, month or day is taken from it, a month
// above 12 becomes 12, a day beyond the month becomes the month's last day.
QString AssumeDefaultDate(const QString& s, QChar sep, bool century, const QDate& today);

// The calendar's month page: the Sunday on or before the first of the month of `active`; the 42
// cells run from there (cell i at column i mod 7, row i div 7 + 1).
QDate CalendarFirstCell(const QDate& active);
// Index (0..41) of `date` on the page that starts at `first`.
int CalendarCellIndex(const QDate& first, const QDate& date);
// One step of the calendar's arrows (+1 next, -1 previous): a year with Shift, ten years with Ctrl
// (Shift wins), otherwise a month; the day is limited to the resulting month. Raises
// EConvertError when the step leaves the years 1..9999.
QDate CalendarStep(const QDate& active, int step, bool shift, bool ctrl);
// Where the calendar opens for an edit whose client origin is at `origin` on a desktop of size
// `desktop`: under the edit with its left edge 2 pixels left of the edit's, moved left so that the
// right edges align when it would pass the desktop's right edge, and above the edit when its
// bottom, counted under the edit, would pass the desktop's bottom.
QPoint CalendarPlacement(const QPoint& origin, const QSize& edit, const QSize& calendar, const QRect& desktop);

}  // namespace dateed
