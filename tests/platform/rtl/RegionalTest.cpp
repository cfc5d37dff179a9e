/*
 * Checks that the date separator, short day names and long month names follow the default QLocale:
 * Brazilian as the tests run, then German and US English once the default is changed.
 */
#include "platform/rtl/Convert.h"

#include <QLocale>
#include <gtest/gtest.h>

// The tests run under the Brazilian regional settings.
TEST(Regional, BrazilianNamesAndSeparator)
{
    EXPECT_EQ(rtl::DateSeparator(), QChar(u'/'));
    const QStringList days = rtl::ShortDayNames();
    ASSERT_EQ(days.size(), 7);
    EXPECT_TRUE(days[0].startsWith(QStringLiteral("dom")));  // Sunday first
    EXPECT_TRUE(days[6].startsWith(QStringLiteral("sáb")));
    const QStringList months = rtl::LongMonthNames();
    ASSERT_EQ(months.size(), 12);
    EXPECT_EQ(months[0], QStringLiteral("janeiro"));
    EXPECT_EQ(months[2], QStringLiteral("março"));
    EXPECT_EQ(months[11], QStringLiteral("dezembro"));
}

TEST(Regional, SeparatorFollowsTheShortDateFormat)
{
    // Copies the default locale before it is changed, so it can be put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // dd.MM.yy
    EXPECT_EQ(rtl::DateSeparator(), QChar(u'.'));
    EXPECT_EQ(rtl::LongMonthNames()[2], QStringLiteral("März"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));  // M/d/yy
    EXPECT_EQ(rtl::DateSeparator(), QChar(u'/'));
    EXPECT_EQ(rtl::ShortDayNames()[0], QStringLiteral("Sun"));
    // Restored so later tests still run under the Brazilian settings.
    QLocale::setDefault(saved);
}
