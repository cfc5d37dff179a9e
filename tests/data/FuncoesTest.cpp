// The shared helpers, with the cases their users rely on.

#include "data/Funcoes.h"
#include "data/funcoes_zuq.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(Funcoes, TextAndDateHelpers)
{
    struct { const char* mes; const char* ano; const char* dia; } pegaDia[] = {
        {"2", "2024", "29"}, {"02", "1900", "28"}, {"02", "2000", "29"}, {"13", "2023", ""},
        {"1", "x", "31"}, {"4", "2023", "30"}, {"12", "2023", "31"}, {"0", "2023", ""},
    };
    for (const auto& c : pegaDia)
        EXPECT_EQ(PegaDia(c.mes, c.ano), QString::fromLatin1(c.dia)) << c.mes << "/" << c.ano;
    EXPECT_THROW(PegaDia("x", "2023"), rtl::EConvertError);
    EXPECT_THROW(PegaDia("2", "ano"), rtl::EConvertError);

    // Years 0 and 65535 raise EConvertError instead of returning a day.
    EXPECT_EQ(retorna_ultimo_dia_mes(2, 2023), 28);
    EXPECT_EQ(retorna_ultimo_dia_mes(2, 2024), 29);
    EXPECT_EQ(retorna_ultimo_dia_mes(12, 2023), 31);
    EXPECT_EQ(retorna_ultimo_dia_mes(0, 2023), 31);
    EXPECT_EQ(retorna_ultimo_dia_mes(13, 2023), 31);
    EXPECT_THROW(retorna_ultimo_dia_mes(5, 0), rtl::EConvertError);
    EXPECT_THROW(retorna_ultimo_dia_mes(12, 65535), rtl::EConvertError);

    // STRZERO pads on the left to the width and never cuts a longer text.
    EXPECT_EQ(STRZERO("42", 5), "00042");
    EXPECT_EQ(STRZERO("123456", 3), "123456");
    EXPECT_EQ(OnlyDigit("12.345-6"), "123456");
    EXPECT_EQ(OnlyDigit(""), "");
    EXPECT_TRUE(IsDigit("7"));
    EXPECT_TRUE(IsDigit("234"));
    EXPECT_FALSE(IsDigit("13"));
    EXPECT_FALSE(IsDigit(""));
    // Century rule: 2000 is divisible by 400 and leaps; 1900 is not and does not.
    EXPECT_TRUE(AnoBiSexto(2000));
    EXPECT_FALSE(AnoBiSexto(1900));
}

TEST(Funcoes, SearchConditionVersionAndRounding)
{
    // PESQUISA upper-cases each ';'-separated term and joins them with AND. Only the first term is
    // trimmed and matched as a prefix ("ban" becomes 'BAN%'). Later terms keep their spaces and
    // match anywhere: " y " becomes '% Y %', and an empty trailing term becomes '%%'.
    EXPECT_EQ(PESQUISA("NOME", "ban;cen"), " (Upper(NOME) like 'BAN%') AND  (Upper(NOME) like '%CEN%')");
    EXPECT_EQ(PESQUISA("A", "x; y "), " (Upper(A) like 'X%') AND  (Upper(A) like '% Y %')");
    EXPECT_EQ(PESQUISA("NOME", ""), " (Upper(NOME) like '%')");
    EXPECT_EQ(PESQUISA("NOME", " caixa ;"), " (Upper(NOME) like 'CAIXA%') AND  (Upper(NOME) like '%%')");

    // A blank or all-space name yields only the version; a name yields "name (version)".
    EXPECT_EQ(GetBuildInfo(""), "8.0.0.1");
    EXPECT_EQ(GetBuildInfo("   "), "8.0.0.1");
    EXPECT_EQ(GetBuildInfo("VELD"), "VELD (8.0.0.1)");

    // Halves round away from zero, so -2.5 gives -3. Also, 2.675 is stored slightly below itself,
    // yet 2.68 is expected.
    EXPECT_EQ(arredonda(2.5, 0), 3.0);
    EXPECT_EQ(arredonda(-2.5, 0), -3.0);
    EXPECT_EQ(arredonda(-12.4, 0), -12.0);
    EXPECT_DOUBLE_EQ(arredonda(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(arredonda(1234.5678, 3), 1234.568);
}

TEST(Funcoes, MessageUsesTheStandardDialog)
{
    ui::MessageRecorder rec;
    uniMENSAGEM("Nenhum empenho encontrado.", ui::MsgDlgType::Information, ui::mbOK);
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].caption, "Information");
    EXPECT_EQ(rec.messages[0].icon, ui::MsgIcon::Information);
    EXPECT_EQ(rec.messages[0].text, "Nenhum empenho encontrado.");
}

}  // namespace
