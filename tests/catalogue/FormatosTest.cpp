// Levels and masks of revenue codes, the national source mask, sub-breakdown lengths, and the key
// forms of expense natures and revenue codes.

#include "CatalogoTeste.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace teste;

namespace {

// A rule object whose state follows (or not) the standard state's revenue table.
std::shared_ptr<PCASPTeste> comReceitaPadrao(const char* estado, const char* ano, bool padrao)
{
    // The rule object reads its data from this fake instead of a real source.
    auto dados = std::make_shared<FakeDados>();
    // Only when padrao is set does the fake register an answer to an 'R' request on ESTADOS_PCASP,
    // the row EstadoPcasp("S", "N", "N").
    if (padrao)
        dados->Responde('R', QStringLiteral("ESTADOS_PCASP"),
                        EstadoPcasp(QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("N")));
    // Cria receives the fake, so the state table is read from it.
    return Cria(QString::fromLatin1(estado), QString::fromLatin1(ano), dados);
}

}  // namespace

TEST(NivelReceita, LevelsAndMasksByStateAndExercise)
{
    const struct {
        const char* estado;
        const char* ano;
        // Whether the fake registers the ESTADOS_PCASP row. Only the ES rows set it, and they
        // expect level 8 in 2018 and 9 in 2019.
        bool receitaPadrao;
        // The expected getNovoEmentarioReceita value. TO changes from false in 2018 to true in
        // 2019, and that changes the mask form.
        bool novo;
        int nivel;
        // Each extra level adds one "\\.00" group. In the old form, level 7 is 0000.00.00.00 and
        // level 8 adds one group; in the new form, level 8 is 0000.00.0.0.00 and level 9 adds
        // ".00". Every mask ends in ";1;_".
        const char* mascara;
    } casos[] = {
        {"TO", "2018", false, false, 11, "0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"TO", "2019", false, true, 11, "0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_"},
        {"AL", "2017", false, false, 11, "0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"RS", "2017", false, false, 10, "0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"PR", "2017", false, false, 9, "0000\\.00\\.00\\.00\\.00\\.00;1;_"},
        {"MT", "2017", false, false, 8, "0000\\.00\\.00\\.00\\.00;1;_"},
        {"SC", "2017", false, false, 7, "0000\\.00\\.00\\.00;1;_"},
        {"RO", "2018", false, true, 11, "0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_"},
        {"BA", "2018", false, true, 10, "0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_"},
        {"MS", "2020", false, true, 8, "0000\\.00\\.0\\.0\\.00;1;_"},
        {"MS", "2021", false, true, 10, "0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_"},
        {"RN", "2018", false, true, 9, "0000\\.00\\.0\\.0\\.00\\.00;1;_"},
        {"ES", "2018", true, true, 8, "0000\\.00\\.0\\.0\\.00;1;_"},
        {"ES", "2019", true, true, 9, "0000\\.00\\.0\\.0\\.00\\.00;1;_"},
        {"GO", "2022", false, true, 8, "0000\\.00\\.0\\.0\\.00;1;_"},
        {"RJ", "2019", false, true, 9, "0000\\.00\\.0\\.0\\.00\\.00;1;_"},  // RJ follows SP until 2024
        {"MA", "2021", false, true, 9, "0000\\.00\\.0\\.0\\.00\\.00;1;_"},
        {"MA", "2018", false, true, 8, "0000\\.00\\.0\\.0\\.00;1;_"},
    };
    for (const auto& c : casos) {
        auto p = comReceitaPadrao(c.estado, c.ano, c.receitaPadrao);
        // The failure message gives state and year, since several states appear with more than one
        // exercise.
        EXPECT_EQ(p->getNovoEmentarioReceita(), c.novo) << c.estado << c.ano;
        EXPECT_EQ(p->GetNivelReceita(), c.nivel) << c.estado << c.ano;
        EXPECT_EQ(p->GetMascaraReceita(), QLatin1String(c.mascara)) << c.estado << c.ano;
    }
}

// The exercises 2019, 2020 and 2021 use the longer 9.999.9999 source mask. 2018, 2022 and 2030 use
// 9.999.
TEST(NivelReceita, SourceMaskByExercise)
{
    const struct {
        const char* ano;
        const char* mascara;
    } casos[] = {
        {"2018", "9.999;1;"}, {"2019", "9.999.9999;1;"}, {"2020", "9.999.9999;1;"},
        {"2021", "9.999.9999;1;"}, {"2022", "9.999;1;"}, {"2030", "9.999;1;"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Cria(QStringLiteral("SC"), QLatin1String(c.ano))->GetMascaraFonteSTN(), QLatin1String(c.mascara));
}

TEST(NivelReceita, SubBreakdownLengthAndUnknownStates)
{
    // p is created for SC, yet each call returns the length for the code passed to it, for example
    // 6 for RS.
    auto p = Cria(QStringLiteral("SC"), QStringLiteral("2023"));
    const struct {
        const char* uf;
        uint32_t tamanho;
    } casos[] = {
        {"RS", 6}, {"RO", 6}, {"AL", 8}, {"TO", 8}, {"MT", 4}, {"PA", 4}, {"PR", 4}, {"SP", 2}, {"AC", 2},
        {"rs", 6},  // the lookup ignores letter case
        {"XX", 2}, {"", 2},  // a code that is no state gets what most states have
    };
    for (const auto& c : casos)
        EXPECT_EQ(p->getSubdesdobroLength(QLatin1String(c.uf)), c.tamanho) << c.uf;
}

TEST(Catec, SplitsDisplaysAndBuildsTheKey)
{
    const struct {
        const char* valor;
        // nullopt gives the same key as UfSP.
        std::optional<TPCASPUF> uf;
        const char* exibicao;
        // The key is the parts without dots, with a missing sub-breakdown filled with as many
        // zeros as the state's sub-breakdown length. "3.3.90.30.01" gives 33903001 plus 4 zeros
        // for MT, 6 for RS, 8 for TO and 2 for SP. A given "05" is kept as is, so the key has 10
        // digits even for MT.
        const char* chave;
    } casos[] = {
        {"3.3.90.30.01", UfMT, "3.3.90.30.01", "339030010000"},
        {"3.3.90.30.01.05", UfMT, "3.3.90.30.01.05", "3390300105"},
        {"3.3.90.30.01.05", UfSP, "3.3.90.30.01.05", "3390300105"},
        {"3.3.90.30.01", UfRS, "3.3.90.30.01", "33903001000000"},
        {"3.3.90.30.01", UfTO, "3.3.90.30.01", "3390300100000000"},
        {"3.3.90.30.01", UfSP, "3.3.90.30.01", "3390300100"},
        {"3.3.90.30.01", std::nullopt, "3.3.90.30.01", "3390300100"},
        {"3.3.90.30", UfSP, "3.3.90.30", "33903000"},
        {"3.3.90.30.01.05.07", UfSP, "3.3.90.30.01.0507", "339030010507"},
        {"3 3.90", UfSP, "3.3.90.", "339000"},           // a blank separates parts too
        {"\"3.3\".90.30", UfSP, "3.3.90.30.", "3.39030" "00"},  // a quoted part stays whole
        {"3..90.30.01", UfSP, "3..90.30.01", "39030" "01" "00"},
        {"", UfSP, "...", "00"},
    };
    for (const auto& c : casos) {
        // The display form joins four fields with dots even when they are empty, so "" shows
        // "...". Desdobro and sub-breakdown follow when present, and a seventh part is appended to
        // the sub-breakdown, as in "3.3.90.30.01.0507".
        const TCatec t(QString::fromLatin1(c.valor));
        EXPECT_EQ(t.ToString(), QLatin1String(c.exibicao)) << c.valor;
        // Every row builds its key for the 2023 exercise.
        EXPECT_EQ(t.ToString(c.uf, QStringLiteral("2023")), QLatin1String(c.chave)) << c.valor;
    }
    // A NUL character ends the text.
    EXPECT_EQ(TCatec(QStringLiteral("3.3.90") + QChar(0) + QStringLiteral(".30.01")).ToString(), QStringLiteral("3.3.90."));
    // A NUL at the very start leaves every part empty, so the display is the bare "...".
    EXPECT_EQ(TCatec(QString(QChar(0)) + QStringLiteral("3")).ToString(), QStringLiteral("..."));
    const TCatec t(QStringLiteral("3.3.90.30.01.05"));
    // The fields follow the order categoria, grupo, modalidade, elemento, desdobro, subdesdobro.
    EXPECT_EQ(t.Categoria + u'|' + t.Grupo + u'|' + t.Modalidade + u'|' + t.Elemento + u'|' + t.Desdobro + u'|' +
                  t.Subdesdobro,
              QStringLiteral("3|3|90|30|01|05"));
}

TEST(Codre, CutsTheDotlessCodeByStateAndExercise)
{
    const QString codigo = QStringLiteral("1.1.1.2.50.0.1.00.00.00");  // 14 digits
    const struct {
        std::optional<TPCASPUF> uf;
        const char* ano;
        // The key is the dotless digits cut to a length chosen by state and exercise. SP gives 8
        // in 2018 and 10 from 2019, MS gives 8 in 2020 and 12 in 2021, and nullopt gives 8. AL
        // 2017 keeps all 14 because the code has no more digits.
        const char* chave;
    } casos[] = {
        {UfSP, "2019", "1112500100"},
        {UfSP, "2018", "11125001"},
        {UfSP, "2021", "1112500100"},
        {UfMS, "2020", "11125001"},
        {UfMS, "2021", "111250010000"},
        {UfMA, "2021", "1112500100"},
        {UfAL, "2017", "11125001000000"},  // shorter than the state's 16
        {UfPR, "2017", "111250010000"},
        {UfAC, "2018", "1112500100"},
        {UfAC, "2017", "11125001"},
        {std::nullopt, "2021", "11125001"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TCodre(codigo).ToString(c.uf, QLatin1String(c.ano)), QLatin1String(c.chave)) << c.ano;
    // The exercise text is converted to a number, and "2023x" fails with rtl::EConvertError.
    EXPECT_THROW(TCodre(codigo).ToString(UfSP, QStringLiteral("2023x")), rtl::EConvertError);
}
