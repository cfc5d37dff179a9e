// The report layout loader: any bytes either load or raise EReportError naming the fault, and a
// layout that loads holds only settings the engine can use.

#include "FuzzSupport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportErrors.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseBrazilianSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    report::Report r;
    try {
        r.LoadFromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("fuzz.json"));
    } catch (const report::EReportError& e) {
        FUZZ_CHECK(e.Message().contains(QLatin1String("fuzz.json")));
        return 0;
    }
    FUZZ_CHECK(r.Preview.Zoom >= 10 && r.Preview.Zoom <= 800);
    FUZZ_CHECK(r.PageSize.width() >= 20 && r.PageSize.height() >= 20);
    return 0;
}
