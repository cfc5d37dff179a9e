/*
 * Date rules behind the date edit: conversion between QDate and day serials, the display format
 * and input mask, cleaning typed text into a dd, mm, yyyy string, reading that string as a serial,
 * and the calendar's paging and placement arithmetic. FormatStrDate cleans free text first.
 * DecodeStrDate, IsValidDate and GetDateInStr then read fixed positions 0, 3 and 6, so they expect
 * separators at positions 2 and 5. No function keeps state; the current year or today's date is
 * passed in.
 */
#include "controls/EDateEdRules.h"

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>

namespace dateed {

double DateToSerial(const QDate& date)
{
    if (!date.isValid())
        return EMPTYDATE;
    // Midnight, so the serial is a whole day.
    return rtl::DateTimeToSerial(QDateTime(date, QTime(0, 0)));
}

QDate SerialToDate(double serial)
{
    // EMPTYDATE lies outside the calendar's range, so it gives no date either.
    QDateTime dt;
    // trunc drops any time of day; a serial outside the range gives a null QDate.
    if (!rtl::TrySerialToDateTime(std::trunc(serial), dt))
        return QDate();
    return dt.date();
}

QString GetFormatMask(QChar sep, bool century)
{
    // With '/' and century on this gives "dd/mm/yyyy".
    return QStringLiteral("dd") + sep + QStringLiteral("mm") + sep + QStringLiteral("yy") +
           (century ? QStringLiteral("yy") : QString());
}

QString GetEditMask(QChar sep, bool century, QChar baseChar)
{
    // '0' is an optional digit; the separator is escaped so that it always stands as a literal.
    const QString lit = QStringLiteral("\\") + sep;
    // With '/', century on and '_' as the blank this gives "00\/00\/0000;_".
    return QStringLiteral("00") + lit + QStringLiteral("00") + lit + QStringLiteral("00") +
           (century ? QStringLiteral("00") : QString()) + u';' + baseChar;
}

QString FormatDateValue(double date, QChar sep, bool century)
{
    const QDate d = SerialToDate(date);
    // No date gives zeros in the display shape, such as "00/00/0000".
    if (!d.isValid())
        return QStringLiteral("00") + sep + QStringLiteral("00") + sep + QStringLiteral("00") +
               (century ? QStringLiteral("00") : QString());
    const QString year = century ? QStringLiteral("%1").arg(d.year(), 4, 10, QChar(u'0'))
                                 : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QChar(u'0'));
    return QStringLiteral("%1").arg(d.day(), 2, 10, QChar(u'0')) + sep +
           QStringLiteral("%1").arg(d.month(), 2, 10, QChar(u'0')) + sep + year;
}

QString ExtractInvalidChar(const QString& s, QChar sep)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() <= 255 && ((c >= u'0' && c <= u'9') || c == sep))
            out += c;
    return out;
}

QString CutYearDigits(const QString& s, QChar sep)
{
    QString out;
    int seps = 0, yearDigits = 0;
    for (QChar c : s) {
        if (c == sep)
            ++seps;
        else if (seps == 2 && c >= u'0' && c <= u'9' && ++yearDigits > 4)
            continue;
        out += c;
    }
    return out;
}

QString GetMemberDate(const QString& s, int n, QChar sep)
{
    int member = 1;
    QString cur;
    for (QChar c : s) {
        if (c == sep) {
            if (member == n)
                return cur;
            ++member;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last member has no separator after it, so it is returned after the loop; a member beyond
    // the count gives an empty string.
    return member == n ? cur : QString();
}

int Val(const QString& s)
{
    QString t = s;
    // Spaces are removed, so " 5" reads 5; text that still doesn't parse gives 0.
    t.remove(u' ');
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? v : 0;
}

QString FormatStrDate(const QString& s, QChar sep, int overCentury, int currentYear)
{
    // Two separators are added so the month and year always exist: "5" becomes "5//", giving day
    // "05", month "00" and year "0000".
    const QString clean = ExtractInvalidChar(CutYearDigits(s, sep), sep) + sep + sep;
    const QString day = (QStringLiteral("00") + GetMemberDate(clean, 1, sep)).right(2);
    const QString month = (QStringLiteral("00") + GetMemberDate(clean, 2, sep)).right(2);
    QString year = GetMemberDate(clean, 3, sep);
    if (year.isEmpty())
        year = QStringLiteral("0000");
    int centurySource = currentYear;
    // In 2024 with overCentury 50, "75" takes its prefix from 1924 and gives "1975", while "23"
    // gives "2023".
    if (overCentury != 0 && Val(year) > overCentury && year.size() < 3)
        centurySource = currentYear - 100;
    if (year.size() < 4)
        year.prepend(QStringLiteral("%1").arg(centurySource, 4, 10, QChar(u'0')).left(4 - year.size()));
    return day + sep + month + sep + year;
}

void DecodeStrDate(const QString& s, int& year, int& month, int& day, int currentYear)
{
    day = Val(s.mid(0, 2));
    month = Val(s.mid(3, 2));
    year = Val(s.mid(6, 4));
    // An eight-character text has a two-digit year, which gets the current century: "05/03/24" in
    // 2024 gives 2024.
    if (s.size() == 8)
        year += currentYear / 100 * 100;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int month, int year)
{
    static const char days[] = "312831303130313130313031";
    // An out-of-range month gives 0, so IsValidDate rejects any day.
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    // Each month uses two characters of the table, read as a two-digit number.
    return (days[(month - 1) * 2] - '0') * 10 + (days[(month - 1) * 2 + 1] - '0');
}

bool IsEmptyDate(const QString& s)
{
    // Zeros, separators and blanks all count as empty.
    for (QChar c : s)
        if (c >= u'1' && c <= u'9')
            return false;
    return true;
}

bool IsValidDate(const QString& s, int currentYear)
{
    int y = 0, m = 0, d = 0;
    DecodeStrDate(s, y, m, d, currentYear);
    return d != 0 && m >= 1 && m <= 12 && d <= DaysInMonth(m, y) && y != 0;
}

double GetDateInStr(const QString& s, int currentYear)
{
    if (IsEmptyDate(s) || !IsValidDate(s, currentYear))
        return EMPTYDATE;
    int y = 0, m = 0, d = 0;
    DecodeStrDate(s, y, m, d, currentYear);
    return DateToSerial(QDate(y, m, d));
}

QString AssumeDefaultDate(const QString& s, QChar sep, bool century, const QDate& today)
{
    int y = 0, m = 0, d = 0;
    DecodeStrDate(s, y, m, d, today.year());
    // A missing field takes today's value and a month past 12 becomes 12. The day is then clipped
    // to the month: "31/02/2023" gives 28/02/2023.
    if (y == 0)
        y = today.year();
    if (m == 0)
        m = today.month();
    else if (m > 12)
        m = 12;
    if (d == 0)
        d = today.day();
    d = std::min(d, DaysInMonth(m, y));
    return FormatDateValue(DateToSerial(QDate(y, m, d)), sep, century);
}

QDate CalendarFirstCell(const QDate& active)
{
    const QDate first(active.year(), active.month(), 1);
    // dayOfWeek: Monday 1 .. Sunday 7; the page starts on a Sunday
    return first.addDays(-(first.dayOfWeek() % 7));
}

int CalendarCellIndex(const QDate& first, const QDate& date)
{
    return int(first.daysTo(date));
}

QDate CalendarStep(const QDate& active, int step, bool shift, bool ctrl)
{
    int y = active.year(), m = active.month();
    // Shift is checked first, so Shift+Ctrl steps a single year.
    if (shift)
        y += step;
    else if (ctrl)
        y += 10 * step;
    else {
        m += step;
        if (m > 12) {
            m = 1;
            ++y;
        } else if (m < 1) {
            m = 12;
            --y;
        }
    }
    if (y < 1 || y > 9999)
        throw rtl::EConvertError(QStringLiteral("Invalid argument to date encode"));
    // The day is clipped to the new month: 31 January 2024 plus one month gives 29 February.
    return QDate(y, m, std::min(active.day(), DaysInMonth(m, y)));
}

QPoint CalendarPlacement(const QPoint& origin, const QSize& edit, const QSize& calendar, const QRect& desktop)
{
    // The calendar normally goes below the edit and 2 pixels left of it. If it would pass the
    // desktop's right edge, it is right-aligned with the edit instead: origin x 900, calendar 179,
    // edit 100 and desktop width 1024 give 819.
    int left = origin.x() - 2;
    if (origin.x() + calendar.width() > desktop.x() + desktop.width())
        left = origin.x() - (calendar.width() - edit.width()) - 2;
    int top = origin.y() + edit.height() - 3;
    // If there is no room below, the calendar opens above the edit.
    if (top + calendar.height() > desktop.y() + desktop.height())
        top = origin.y() - calendar.height() - 2;
    return QPoint(left, top);
}

}  // namespace dateed
