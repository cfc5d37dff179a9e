// The date edit's rules on any typed text: the normalised text is always "dd/mm/yyyy", a text
// that gives a date shows that date (text and value agree), completion always gives a date, and
// the calendar's page and steps hold for every date.
// Byte 0: separator and Century; byte 1: OverCentury; byte 2: today; the rest: the text.

#include "FuzzSupport.h"
#include "controls/EDateEdRules.h"
#include "platform/rtl/Exceptions.h"

using namespace dateed;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseBrazilianSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static const QChar separators[] = {u'/', u'.', u'-'};
    static const QDate todays[] = {QDate(2026, 3, 3), QDate(2024, 1, 31), QDate(2000, 2, 29), QDate(2099, 12, 31)};
    const QChar sep = separators[data[0] % 3];
    const bool century = data[0] & 0x10;
    const int overCentury = data[1] % 100;
    const QDate today = todays[data[2] % 4];
    const QString typed = fuzz::Text(data + 3, size - 3);

    const QString cut = CutYearDigits(typed, sep);
    FUZZ_CHECK(CutYearDigits(cut, sep) == cut);
    const QString s = FormatStrDate(typed, sep, overCentury, today.year());
    FUZZ_CHECK(s.size() == 10 && s[2] == sep && s[5] == sep);
    FUZZ_CHECK(FormatStrDate(s, sep, overCentury, today.year()) == s);
    const double value = GetDateInStr(s, today.year());
    FUZZ_CHECK((value == EMPTYDATE) == (IsEmptyDate(s) || !IsValidDate(s, today.year())));
    if (value != EMPTYDATE)
        FUZZ_CHECK(FormatDateValue(value, sep, true) == s);

    const QString completed = AssumeDefaultDate(s, sep, century, today);
    const QString again = FormatStrDate(completed, sep, overCentury, today.year());
    FUZZ_CHECK(GetDateInStr(again, today.year()) != EMPTYDATE);

    if (value != EMPTYDATE) {
        const QDate d = SerialToDate(value);
        FUZZ_CHECK(d.isValid() && DateToSerial(d) == value);
        const QDate first = CalendarFirstCell(d);
        const int cell = CalendarCellIndex(first, d);
        FUZZ_CHECK(cell >= 0 && cell < 42 && first.dayOfWeek() == 7);
        for (int step : {1, -1})
            for (int keys = 0; keys < 3; ++keys) {
                try {
                    const QDate next = CalendarStep(d, step, keys == 1, keys == 2);
                    FUZZ_CHECK(next.isValid() && next.year() >= 1 && next.year() <= 9999);
                } catch (const rtl::EConvertError&) {
                }
            }
    }
    return 0;
}
