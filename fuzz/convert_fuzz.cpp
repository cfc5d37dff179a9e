// The run-time conversions: whole and decimal numbers, display formats, date and time texts and
// day serials. The first byte picks the conversion; the rest is its text (UTF-8) or its number (the
// next eight bytes as a double).

#include "FuzzSupport.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <cmath>
#include <cstring>

namespace {

bool digitsAndDots(const QString& s)
{
    for (QChar c : s)
        if (c != u'.' && (c < u'0' || c > u'9'))
            return false;
    return true;
}

void serial(double number)
{
    QDateTime dt;
    const bool ok = rtl::TrySerialToDateTime(number, dt);
    try {
        FUZZ_CHECK(rtl::SerialToDateTime(number) == dt && ok);
    } catch (const rtl::EConvertError&) {
        FUZZ_CHECK(!ok);
    }
    if (!ok)
        return;
    FUZZ_CHECK(dt.isValid() && dt.date().year() >= 1 && dt.date().year() <= 9999);
    // Back to the serial within half a millisecond (between -1 and 0 the sign is lost: -0.5 and
    // 0.5 are the same moment).
    if (number <= -1 || number >= 0)
        FUZZ_CHECK(std::fabs(rtl::DateTimeToSerial(dt) - number) < 1e-8 + std::fabs(number) * 1e-15);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseBrazilianSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int op = data[0] % 6;
    ++data;
    --size;
    const QString text = fuzz::Text(data, size);
    double number = 0;
    std::memcpy(&number, data, std::min(size, sizeof number));
    try {
        switch (op) {
        case 0: {
            int i = 0;
            if (rtl::TryStrToInt(text, i))
                FUZZ_CHECK(rtl::StrToInt(text) == i && rtl::StrToInt64(text) == i);
            else
                FUZZ_CHECK(rtl::StrToIntDef(text, -7) == -7);
            rtl::StrToInt64(text);
            break;
        }
        case 1: {
            double d = 0;
            if (rtl::TryStrToFloat(text, d)) {
                rtl::FloatToStr(d);
                rtl::FormatFloat(QStringLiteral("#,0.00;-#,0.00"), d);
                serial(d);
            }
            rtl::StrToFloat(text);
            break;
        }
        case 2: {
            rtl::FormatFloat(text, number);
            rtl::FloatToStr(number);
            // an exact amount of the same bytes: where a double holds it (15 significant digits),
            // both formatters print the same text
            qint64 scaled = 0;
            std::memcpy(&scaled, data, std::min(size, sizeof scaled));
            const int scale = size > 8 ? data[8] % 19 : 2;
            const QString exact = rtl::FormatScaled(text, scaled, scale);
            // (up to four decimals: below, FloatToStr's plain form may turn to an exponent)
            if (scale <= 4 && scaled > -1000000000000000LL && scaled < 1000000000000000LL)
                FUZZ_CHECK(exact == rtl::FormatFloat(text, double(scaled) / std::pow(10.0, scale)));
            rtl::CheckFloatFormat(text);
            break;
        }
        case 3: {
            const QDate d = rtl::ParseDotDate(text);
            if (d.isValid()) {
                FUZZ_CHECK(digitsAndDots(text));
                FUZZ_CHECK(rtl::ParseDotDate(rtl::DotDate(d)) == d);
            }
            QDate r;
            if (rtl::TryStrToDate(text, r))
                FUZZ_CHECK(rtl::StrToDate(rtl::DateToStr(r)) == r);
            // a date, a time or both: what is read reads back the same written in ISO form
            QDate day;
            QTime time;
            if (rtl::TryStrToDateTime(text, day, time)) {
                FUZZ_CHECK(day.isValid() || time.isValid());
                QString iso = day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
                if (time.isValid())
                    iso += (day.isValid() ? QStringLiteral("T") : QString()) + time.toString(QStringLiteral("HH:mm:ss.zzz"));
                QDate day2;
                QTime time2;
                FUZZ_CHECK(rtl::TryStrToDateTime(iso, day2, time2) && day2 == day && time2 == time);
            }
            rtl::StrToDate(text);
            break;
        }
        default:
            serial(number);
            break;
        }
    } catch (const rtl::EConvertError&) {
    }
    return 0;
}
