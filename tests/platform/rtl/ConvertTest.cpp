// Display formats as the reports use them, under the Brazilian regional settings.

#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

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
