#include "controls/EDateEdRules.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace dateed;

namespace {
const QChar kSep = u'/';
double Serial(int y, int m, int d)
{
    return DateToSerial(QDate(y, m, d));
}
}  // namespace

TEST(DateEdRules, TextPieces)
{
    EXPECT_EQ(GetFormatMask(kSep, true), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(GetFormatMask(u'-', false), QStringLiteral("dd-mm-yy"));
    EXPECT_EQ(GetEditMask(kSep, true, u'_'), QStringLiteral("00\\/00\\/0000;_"));
    EXPECT_EQ(GetEditMask(kSep, false, u'#'), QStringLiteral("00\\/00\\/00;#"));
    EXPECT_EQ(FormatDateValue(EMPTYDATE, kSep, true), QStringLiteral("00/00/0000"));
    EXPECT_EQ(FormatDateValue(EMPTYDATE, kSep, false), QStringLiteral("00/00/00"));
    EXPECT_EQ(FormatDateValue(Serial(2023, 1, 1), kSep, true), QStringLiteral("01/01/2023"));
    EXPECT_EQ(FormatDateValue(Serial(1980, 12, 5), kSep, false), QStringLiteral("05/12/80"));
    EXPECT_EQ(Serial(2023, 1, 1), 44927.0);
    EXPECT_EQ(Serial(1899, 12, 30), 0.0);
}

TEST(DateEdRules, NormalisationOfTypedText)
{
    struct Case {
        const char* typed;
        int overCentury;
        const char* normalised;
    } cases[] = {
        {"01/01/2023", 0, "01/01/2023"},
        {"15/  /    ", 0, "15/00/0000"},  // only the day typed
        {"1/2/5", 0, "01/02/2025"},       // the year completed from 2026
        {"01/01/85", 0, "01/01/2085"},
        {"01/01/85", 50, "01/01/1985"},  // above OverCentury: the century before
        {"01/01/50", 50, "01/01/2050"},  // not above
        {"01/01/123", 50, "01/01/2123"},  // three digits: no OverCentury
        {"ab3x/0é4/20-23", 0, "03/04/2023"},
        {"", 0, "00/00/0000"},
        {"7", 0, "07/00/0000"},
        {"23/02/20229", 0, "23/02/2022"},  // the year's fifth digit is refused, as the mask refuses it
        {"1/2/2 0 2 3 9/5", 0, "01/02/2023"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatStrDate(QString::fromUtf8(c.typed), kSep, c.overCentury, 2026), QString::fromUtf8(c.normalised))
            << c.typed << " over " << c.overCentury;
}

TEST(DateEdRules, ValidationAndValue)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"01/01/2023", Serial(2023, 1, 1)},
        {"29/02/2024", Serial(2024, 2, 29)},
        {"29/02/2023", EMPTYDATE},
        {"29/02/1900", EMPTYDATE},  // not a leap year
        {"29/02/2000", Serial(2000, 2, 29)},
        {"31/04/2023", EMPTYDATE},
        {"00/01/2023", EMPTYDATE},
        {"01/13/2023", EMPTYDATE},
        {"01/01/0000", EMPTYDATE},
        {"00/00/0000", EMPTYDATE},
        {"01/01/80", Serial(2080, 1, 1)},  // a two-digit text is read in the current century
        {"  /  /    ", EMPTYDATE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetDateInStr(QString::fromLatin1(c.text), 2026), c.value) << c.text;
    EXPECT_TRUE(IsEmptyDate(QStringLiteral("00/00/0000")));
    EXPECT_FALSE(IsEmptyDate(QStringLiteral("00/01/0000")));
    EXPECT_EQ(DaysInMonth(2, 2024), 29);
    EXPECT_EQ(DaysInMonth(2, 2100), 28);
    EXPECT_EQ(DaysInMonth(12, 2023), 31);
    EXPECT_EQ(DaysInMonth(11, 2023), 30);
}

TEST(DateEdRules, SerialsOutsideTheCalendarAreNoDate)
{
    EXPECT_EQ(SerialToDate(-693593), QDate(1, 1, 1));
    EXPECT_EQ(SerialToDate(2958465.9), QDate(9999, 12, 31));
    const double outside[] = {EMPTYDATE, 2958466.0, std::nan(""), INFINITY, -INFINITY, 1e300, -9.3e18};
    for (double serial : outside) {
        EXPECT_FALSE(SerialToDate(serial).isValid()) << serial;
        EXPECT_EQ(FormatDateValue(serial, kSep, true), QStringLiteral("00/00/0000")) << serial;
    }
}

TEST(DateEdRules, AssumeDefaultDateCompletesFromToday)
{
    struct Case {
        const char* normalised;
        QDate today;
        bool century;
        const char* result;
    } cases[] = {
        {"15/00/0000", QDate(2026, 3, 3), true, "15/03/2026"},   // only the day typed
        {"31/02/2023", QDate(2026, 3, 3), true, "28/02/2023"},   // beyond the month
        {"00/02/2024", QDate(2026, 1, 31), true, "29/02/2024"},  // today's day limited to February
        {"10/13/2023", QDate(2026, 3, 3), true, "10/12/2023"},   // month above 12
        {"00/00/0000", QDate(2026, 3, 3), true, "03/03/2026"},
        {"15/00/0000", QDate(2026, 3, 3), false, "15/03/26"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssumeDefaultDate(QString::fromLatin1(c.normalised), kSep, c.century, c.today),
                  QString::fromLatin1(c.result))
            << c.normalised;
}

TEST(DateEdRules, CalendarMonthPage)
{
    // October 2023 begins on a Sunday: its first day is the first cell.
    EXPECT_EQ(CalendarFirstCell(QDate(2023, 10, 17)), QDate(2023, 10, 1));
    // February 2023 begins on a Wednesday: the page starts with the last Sunday of January.
    const QDate first = CalendarFirstCell(QDate(2023, 2, 14));
    EXPECT_EQ(first, QDate(2023, 1, 29));
    EXPECT_EQ(CalendarCellIndex(first, QDate(2023, 2, 14)), 16);  // column 2, row 3
    // Six rows are always filled: the last cell lies 41 days after the first.
    EXPECT_EQ(first.addDays(41), QDate(2023, 3, 11));
}

TEST(DateEdRules, CalendarSteps)
{
    struct Case {
        QDate from;
        int step;
        bool shift, ctrl;
        QDate to;
    } cases[] = {
        {QDate(2023, 1, 31), 1, false, false, QDate(2023, 2, 28)},
        {QDate(2024, 1, 31), 1, false, false, QDate(2024, 2, 29)},
        {QDate(2024, 2, 29), 1, true, false, QDate(2025, 2, 28)},
        {QDate(2024, 2, 29), 1, false, true, QDate(2034, 2, 28)},
        {QDate(2024, 2, 29), 1, true, true, QDate(2025, 2, 28)},  // Shift wins
        {QDate(2023, 1, 15), -1, false, false, QDate(2022, 12, 15)},
        {QDate(2023, 12, 15), 1, false, false, QDate(2024, 1, 15)},
        {QDate(2023, 3, 31), -1, true, false, QDate(2022, 3, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarStep(c.from, c.step, c.shift, c.ctrl), c.to) << c.from.toString().toStdString();
    EXPECT_THROW(CalendarStep(QDate(9999, 12, 1), 1, false, false), rtl::EConvertError);
    EXPECT_THROW(CalendarStep(QDate(1, 5, 1), -1, true, false), rtl::EConvertError);
}

TEST(DateEdRules, CalendarPlacementStaysOnTheDesktop)
{
    const QSize edit(121, 21), cal(179, 131);
    const QRect desktop(0, 0, 1024, 768);
    EXPECT_EQ(CalendarPlacement(QPoint(100, 100), edit, cal, desktop), QPoint(98, 118));
    // near the right edge: right edges aligned
    EXPECT_EQ(CalendarPlacement(QPoint(950, 100), edit, cal, desktop), QPoint(890, 118));
    // near the bottom: above the edit
    EXPECT_EQ(CalendarPlacement(QPoint(100, 700), edit, cal, desktop), QPoint(98, 567));
    // the edit's height counts: opened below, it would end at 779, past the bottom
    EXPECT_EQ(CalendarPlacement(QPoint(100, 630), edit, cal, desktop), QPoint(98, 497));
}
