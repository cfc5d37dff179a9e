// State codes: StringToUF knows a text exactly when it is two ASCII letters that spell one of the
// 27 codes in any letter case; the per-state tables answer any text without reading outside them.

#include "FuzzSupport.h"
#include "catalogue/uTPCASP.h"
#include "platform/rtl/Exceptions.h"

namespace {

// The rule written the long way, to compare with.
int expected(const QString& code)
{
    if (code.size() != 2)
        return -1;
    QString upper;
    for (QChar c : code) {
        if (c >= u'a' && c <= u'z')
            upper += QChar(c.unicode() - 32);
        else if (c >= u'A' && c <= u'Z')
            upper += c;
        else
            return -1;
    }
    return int(UFStrings().indexOf(upper));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::UseBrazilianSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::Text(data, size);
    const std::optional<TPCASPUF> uf = StringToUF(text);
    const int want = expected(text);
    FUZZ_CHECK(uf ? want == int(*uf) : want == -1);
    try {
        TCatec(text).ToString(uf, QStringLiteral("2023"));
        TCatec(text).ToString();
        TCodre(text).ToString(uf, QStringLiteral("2019"));
        TCodre(QStringLiteral("1.1.1.2.50.0.1.00.00.00")).ToString(uf, text);
    } catch (const rtl::EConvertError&) {
    }
    return 0;
}
