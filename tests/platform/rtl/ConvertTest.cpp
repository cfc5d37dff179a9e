// Display formats as the reports use them, day serials and dates as the SQL texts write them,
// under the Brazilian regional settings.

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

TEST(FormatFloat, ReportFormats)
{
    struct Case {
        const char* format;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
        {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
        {"#,0.00;-#,0.00", 0, "0,00"},
        {"#,0.00;-#,0.00", -0.004, "0,00"},   // rounds to zero: no minus sign
        {"#,0.00;-#,0.00", 2.675, "2,68"},    // half away from zero as the value reads
        {"#,0.00;-#,0.00", 0.1 + 0.2, "0,30"},
        {"#,0;-#,0", 1234.5, "1.235"},
        {"#,0;-#,0", -999.4, "-999"},
        {"000", 7, "007"},
        {"000", 1234, "1234"},
        {"#,0.00;(#,0.00);Zero", -3, "(3,00)"},
        {"#,0.00;(#,0.00);Zero", 0, "Zero"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::FormatFloat(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.expected))
            << c.format << " of " << c.value;
}

// A report keeps its columns' format texts and formats with them row after row: more of them than
// are remembered, in turn, an edited copy, and a change of the regional settings each give the
// result of a format read afresh.
TEST(FormatFloat, KeptFormatsAndRegionalChangesGiveFreshResults)
{
    const QStringList kept = {"#,0.00;-#,0.00", "#,0;-#,0", "000", "#,0.0000", "0.0", "'R$ '#,0.00", "#,0.00;(#,0.00);Zero"};
    const double values[] = {1234567.891, -0.5, 0, 42.125};
    for (int round = 0; round < 3; ++round)
        for (const QString& f : kept)
            for (double v : values)
                EXPECT_EQ(rtl::FormatFloat(f, v), rtl::FormatFloat(QString(f.data(), f.size()), v)) << qPrintable(f);
    QString edited = kept[0];
    EXPECT_EQ(rtl::FormatFloat(edited, 1.5), "1,50");
    edited.replace(QStringLiteral("0.00;"), QStringLiteral("0.0;"));
    EXPECT_EQ(rtl::FormatFloat(edited, 1.5), "1,5");

    const QLocale saved;
    EXPECT_EQ(rtl::FormatFloat(kept[0], 1234.5), "1.234,50");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(rtl::FormatFloat(kept[0], 1234.5), "1,234.50");
    QLocale::setDefault(saved);
    EXPECT_EQ(rtl::FormatFloat(kept[0], 1234.5), "1.234,50");
}

TEST(FormatFloat, CheckFloatFormatRefusesFormatsThatCannotApply)
{
    for (const char* good : {"#,0.00;-#,0.00", "#,0;-#,0", "000", "0", "'R$ '#,0.00", "#,0.00;-#,0.00;"})
        EXPECT_NO_THROW(rtl::CheckFloatFormat(QString::fromUtf8(good))) << good;
    for (const char* bad : {"abc", "", ";#,0", "#,0.00;-#,0.00;0;0", "'#,0.00", "\"R$ #,0"}) {
        try {
            rtl::CheckFloatFormat(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(bad))) << e.what();
        }
    }
}

// Exact amounts keep every digit, beyond the 15 a double shows, and round only where the format
// does (half away from zero, on the digits themselves).
TEST(FormatScaled, EveryDigitOfAnExactAmount)
{
    const qint64 max = std::numeric_limits<qint64>::max();
    struct Case {
        const char* format;
        __int128 value;
        int scale;
        const char* expected;
    };
    const Case cases[] = {
        {"#,0.00;-#,0.00", 1000000005377352, 2, "10.000.000.053.773,52"},  // 16 digits
        {"#,0.00;-#,0.00", 1234567890123456, 2, "12.345.678.901.234,56"},
        {"#,0.00;-#,0.00", -1000000214514217, 2, "-10.000.002.145.142,17"},
        {"#,0.00;-#,0.00", max, 4, "922.337.203.685.477,58"},
        {"#,0.00;-#,0.00", -max - 1, 4, "-922.337.203.685.477,58"},
        {"#,0.00;-#,0.00", __int128(max) * 1000 + 5, 2, "92.233.720.368.547.758.070,05"},  // beyond 64 bits
        {"#,0.00;-#,0.00", 26750, 4, "2,68"},     // a half goes away from zero
        {"#,0.00;-#,0.00", -26750, 4, "-2,68"},
        {"#,0.00;-#,0.00", 26749, 4, "2,67"},
        {"#,0.00;-#,0.00", -49, 4, "0,00"},       // rounds to zero: no minus sign
        {"#,0.00;-#,0.00", 5, 0, "5,00"},         // a whole number gets the decimals
        {"#,0;-#,0", 12345, 1, "1.235"},
        {"#,0.0000", 123456789, 8, "1,2346"},
        {"000", 7, 0, "007"},
        {"#,0.00;(#,0.00);Zero", -300, 2, "(3,00)"},
        {"#,0.00;(#,0.00);Zero", 0, 4, "Zero"},
        {"'R$ '#,0.00", 123456, 2, "R$ 1.234,56"},
        {"", 12345678901234567, 4, "1234567890123,4567"},  // no format: every decimal, no grouping
        {"", -1250, 3, "-1,25"},
        {"", 1200, 2, "12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::FormatScaled(QString::fromUtf8(c.format), c.value, c.scale), QString::fromUtf8(c.expected))
            << c.format << " of " << qint64(c.value) << " at " << c.scale;
}

// Where a double holds the figure (15 significant digits or fewer), both formatters print the same.
TEST(FormatScaled, AgreesWithFormatFloatWhereADoubleHoldsTheFigure)
{
    const QStringList formats = {"#,0.00;-#,0.00", "#,0;-#,0", "0.000", "#,0.00;(#,0.00);Zero", "#,0.####"};
    quint64 seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const int scale = int(seed >> 60) % 5;                      // 0 to 4 decimals
        const qint64 digits = qint64((seed >> 8) % 1000000000000000ULL);  // up to 15 digits
        const qint64 v = (seed & 1) ? -digits : digits;
        const double d = double(v) / std::pow(10.0, scale);
        for (const QString& f : formats)
            ASSERT_EQ(rtl::FormatScaled(f, v, scale), rtl::FormatFloat(f, d)) << qPrintable(f) << " " << v << " " << scale;
    }
}

// ---------------------------------------------------------------------------------------------
// Dates

TEST(DaySerials, InsideTheCalendarGiveDateAndTime)
{
    struct Case {
        double serial;
        QDateTime expected;
    };
    const Case cases[] = {
        {0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {44927.5, QDateTime(QDate(2023, 1, 1), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},  // the fraction is the time also below zero
        {-693593, QDateTime(QDate(1, 1, 1), QTime(0, 0))},
        {2958465.75, QDateTime(QDate(9999, 12, 31), QTime(18, 0))},
        {1.9999999999, QDateTime(QDate(1900, 1, 1), QTime(0, 0))},  // rounds to the next midnight
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rtl::SerialToDateTime(c.serial), c.expected) << c.serial;
        EXPECT_EQ(rtl::DateTimeToSerial(c.expected), std::round(c.serial * 1e6) / 1e6) << c.serial;
    }
}

TEST(DaySerials, OutsideTheCalendarAreConversionErrors)
{
    const double cases[] = {
        std::nan(""), INFINITY, -INFINITY,
        1e300, -1e300, 9.3e18,  // beyond a 64-bit whole number
        2958466,                // 1 January 10000
        -693594,                // the day before 1 January of year 1
        2958465.9999999999,     // rounds into year 10000
    };
    for (double serial : cases) {
        QDateTime dt;
        EXPECT_FALSE(rtl::TrySerialToDateTime(serial, dt)) << serial;
        try {
            rtl::SerialToDateTime(serial);
            ADD_FAILURE() << "accepted " << serial;
        } catch (const rtl::EConvertError& e) {
            EXPECT_TRUE(e.Message().endsWith("is not a valid date")) << e.what();
        }
    }
}

TEST(ParseDotDate, DigitsAndDotsOnly)
{
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"01.02.2023", QDate(2023, 2, 1)},
        {"1.2.2023", QDate(2023, 2, 1)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2023", QDate()},
        {"1.2.-023", QDate()},    // a sign is no digit
        {"+1.+2.2023", QDate()},
        {"01.02.+023", QDate()},
        {" 01.02.2023", QDate()},  // nor is a blank
        {"01.02.2023 ", QDate()},
        {"1. 2.2023", QDate()},
        {"01.02.23", QDate()},
        {".02.2023", QDate()},
        {"001.02.2023", QDate()},
        {"01.02.2023.", QDate()},
        {"01/02/2023", QDate()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtl::ParseDotDate(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// Dates, times and both as texts: every form that reads one way only, and nothing after it.
TEST(TryStrToDateTime, UnambiguousFormsAndNothingElse)
{
    const QDate day(2023, 11, 4);
    struct Case {
        const char* text;
        QDate date;  // invalid: no date in the text
        QTime time;  // invalid: no time in the text
        bool ok;
    };
    const Case cases[] = {
        {"2023-11-04", day, {}, true},
        {"2023-11-04T10:30", day, QTime(10, 30), true},
        {"2023-11-04 10:30:15", day, QTime(10, 30, 15), true},
        {"2023-11-04T10:30:15.5", day, QTime(10, 30, 15, 500), true},
        {"2023-11-04 10:30:15.1230", day, QTime(10, 30, 15, 123), true},
        {"04.11.2023 9:05", day, QTime(9, 5), true},
        {" 04/11/2023 23:59:59 ", day, QTime(23, 59, 59), true},
        {"4/11/2023", day, {}, true},
        {"10:30", {}, QTime(10, 30), true},
        {"00:00:00.001", {}, QTime(0, 0, 0, 1), true},
        {"2023-11-04x", {}, {}, false},
        {"2023-11-04T", {}, {}, false},
        {"2023-11-04 ", day, {}, true},  // blanks around are no part of it
        {"2023-11-04  10:30", {}, {}, false},
        {"2023-11-04T10:30Z", {}, {}, false},
        {"2023-11-04T10:30+03:00", {}, {}, false},
        {"04.11.2023T10:30", {}, {}, false},
        {"04/11/2023 10:30x", {}, {}, false},
        {"04/11/2023 10:30:15.12345", {}, {}, false},
        {"10:30:15.1231", {}, {}, false},  // finer than a millisecond
        {"10:30.5", {}, {}, false},
        {"10:3", {}, {}, false},
        {"100:30", {}, {}, false},
        // a run of digits longer than its part allows is refused before it is read
        {"99999999999:00", {}, {}, false},
        {"2023-11-04 99999999999:00", {}, {}, false},
        {"04/11/2023 0000000000000000000010:30", {}, {}, false},
        {":30", {}, {}, false},
        {"10:30:15.99999999999", {}, {}, false},
        {"10:30:99999999999", {}, {}, false},
        {"10:99999999999", {}, {}, false},
        {"99999999999-11-04 10:30", {}, {}, false},
        {"04/11/99999999999", {}, {}, false},
        {"24:00", {}, {}, false},
        {"10:60", {}, {}, false},
        {"10:30:60", {}, {}, false},
        {"10:30:", {}, {}, false},
        {"10:30:15.", {}, {}, false},
        {"2023-02-29", {}, {}, false},
        {"2023-1-04", {}, {}, false},
        {"", {}, {}, false},
    };
    for (const Case& c : cases) {
        QDate date;
        QTime time;
        EXPECT_EQ(rtl::TryStrToDateTime(QString::fromLatin1(c.text), date, time), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(date, c.date) << c.text;
            EXPECT_EQ(time, c.time) << c.text;
        }
    }
}
