// The choice of a state's table by the chart state, the generic entry every other state gets,
// the three kinds of answer, the strict reading of the exercise year, and alias removal.

#include "CamposTeste.h"

#include "catalogue/fields/CamposTabela.h"

#include <gtest/gtest.h>

using namespace campos_teste;

namespace {

// Expected answer for kind "S" from every state without a table of its own: UG and BALCO, then ISF
// falling back to the chart's identifier, with the alias ISF.
const char* const kGenericoS =
    "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ";
// The same three values for kind "G", joined with || and carrying no alias.
const char* const kGenericoG =
    "CONDIA_ZUQ.UG||CONDIA_ZUQ.BALCO||COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN)";

}  // namespace

// Adds nothing to CamposChamada; it gives the parametrized suites below a name of their own.
class CamposDespacho : public CamposChamada {};

TEST_P(CamposDespacho, Responde)
{
    // Each row of the suites below is checked through the fixture's Verificar, so the test body
    // holds no logic of its own.
    Verificar();
}

// States without a table of their own, and chart states that do not match exactly.
INSTANTIATE_TEST_SUITE_P(Generico, CamposDespacho, testing::Values(
    CC("AL", "2024", 0, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("AL", "2024", -1, "S", Txt(kGenericoS)),
    CC("AL", "2024", 1000, "S", Txt(kGenericoS)),
    CC("AL", "2024", 7, "G", Txt(kGenericoG)),
    CC("RS", "2024", 3, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("TO", "2010", 3, "G", Txt(kGenericoG)),
    CC("", "2024", 12, "S", Txt(kGenericoS)),
    CC("sp", "2024", 2, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("mg", "2024", 11, "ZUQS", Nada()),
    CC("Go", "2017", 2, "S", Txt(kGenericoS)),
    CC("AL", "2024", 0, "L", Nada()),
    CC("AL", "2024", 0, "s", Nada()),
    CC("AL", "2024", 0, "a", Nada()),
    CC("AL", "2024", 0, "", Nada()),
    // The generic entry never reads the year.
    CC("AL", "abc", 0, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("", "", 5, "G", Txt(kGenericoG))));

// Each chart state reaches its own table: one answer only that table gives.
INSTANTIATE_TEST_SUITE_P(Despacho, CamposDespacho, testing::Values(
    CC("AC", "2024", 0, "S", Txt("")),
    CC("AM", "2024", 5, "A", Lst({"CODRE"})),
    CC("BA", "2016", 9, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.ISF")),
    CC("MT", "2016", 28, "A", Lst({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})),
    CC("MG", "2021", 29, "A", Lst({"UG", "BALCO", "FONCODIGO", "VINGRUPO", "ISF"})),
    CC("PA", "2024", 7, "A", Lst({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "", ""})),
    CC("PB", "2024", 0, "G", Txt("'Sem conta corrente'")),
    CC("PR", "2024", 14, "A", Lst({"UG", "BALCO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC"})),
    CC("PE", "2021", 7, "G", Txt("(CONDIA_ZUQ.FONRO) ")),
    CC("PI", "2024", 0, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO ")),
    CC("RO", "2024", 43, "A", Lst({"UG", "BALCO", "EXERC_COMPET", "MES", "ESTORNO", "TIPO_MOV", "CODRE", "FONGRUPO",
                                   "FONCODIGO", "FONINDUSO", "FONRO"})),
    CC("RR", "2024", 10, "A", Lst({"UG", "BALCO", "CODLO", "UO", "DATA_XML", "ANO_DOC", "NDOC", "ANO_DOC"})),
    CC("SE", "2024", 1, "G", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONRO, COALESCE(CONDIA_ZUQ.ISF, "
                                 "CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN), CONDIA_ZUQ.IE")),
    CC("SP", "2017", 2, "A", Lst({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"})),
    CC("GO", "2017", 2, "A", Lst({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"})),
    CC("GO", "2018", 2, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.BANCO, CONDIA_ZUQ.AGENCIA, "
                                 "CONDIA_ZUQ.DVAGENCIA, CONDIA_ZUQ.CONTA_XML, CONDIA_ZUQ.DVCONTA_XML, "
                                 "CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.VINGRUPO, CONDIA_ZUQ.VINCODIGO ")),
    CC("GO", "", 2, "G", Erro())));

// Tables that read the year as a number accept nothing but the number itself.
INSTANTIATE_TEST_SUITE_P(AnoEstrito, CamposDespacho, testing::Values(
    CC("RO", "2023x", 0, "A", Erro()),
    CC("RO", " 2024", 0, "A", Erro()),
    CC("RO", "2024 ", 0, "A", Erro()),
    CC("RO", "", 0, "A", Erro()),
    CC("RO", "20.24", 0, "A", Erro()),
    CC("BA", "abc", -1, "A", Erro()),
    CC("MG", "abc", 1, "X", Erro()),
    AL("abc", 10, "A", Erro()),
    CC("RO", "2024", 0, "A", Lst({"UG", "BALCO", "ISF"}))));

// Shows that an empty text answer is a valid QString variant, while a missing answer is an invalid
// QVariant, so callers must test validity and not emptiness.
TEST(CamposResposta, TextoVazioESemRespostaSaoDiferentes)
{
    const auto ctx = Contexto(QStringLiteral("AC"), QStringLiteral("2024"));
    // AC, case 0, kind S is a real answer that happens to be empty.
    const QVariant vazio = catalogue::GetCampos_ContaCorrente(ctx, 0, QStringLiteral("S"));
    // ASSERT rather than EXPECT, so that the type checks never run on an invalid variant.
    ASSERT_TRUE(vazio.isValid());
    EXPECT_EQ(vazio.typeId(), QMetaType::QString);
    EXPECT_TRUE(vazio.toString().isEmpty());

    const auto pr = Contexto(QStringLiteral("PR"), QStringLiteral("2024"));
    // PR has no entry for case 2, kind G, so the result is invalid and not an empty string.
    EXPECT_FALSE(catalogue::GetCampos_ContaCorrente(pr, 2, QStringLiteral("G")).isValid());

    // An array keeps repeated and empty names, low bound 0.
    const auto pa = Contexto(QStringLiteral("PA"), QStringLiteral("2024"));
    // PA, case 7, kind A gives six names, and the last two are empty strings.
    const QVariant lista = catalogue::GetCampos_ContaCorrente(pa, 7, QStringLiteral("A"));
    // Stops here if the answer is not a list, since toStringList on another type would make the
    // size and element checks meaningless.
    ASSERT_EQ(lista.typeId(), QMetaType::QStringList);
    EXPECT_EQ(lista.toStringList().size(), 6);
    EXPECT_EQ(lista.toStringList().at(0), QStringLiteral("UG"));
    EXPECT_TRUE(lista.toStringList().at(5).isEmpty());
}

TEST(CamposResposta, CadaChamadaDaUmaListaNova)
{
    const auto ctx = Contexto(QStringLiteral("SE"), QStringLiteral("2024"));
    // Changing the list returned by the first call must not reach the second call: SE, case 3,
    // kind A still gives its four original names.
    QStringList primeira = catalogue::GetCampos_ContaCorrente(ctx, 3, QStringLiteral("A")).toStringList();
    primeira[0] = QStringLiteral("MUDADO");
    EXPECT_EQ(catalogue::GetCampos_ContaCorrente(ctx, 3, QStringLiteral("A")).toStringList(),
              QStringList({"UG", "BALCO", "FORN_IDENT", "ISF"}));
}

// Only " AS name" at the top level is removed; an AS inside parentheses or inside a quoted string
// stays.
TEST(CamposAlias, SoOsAliasesForaDeParentesesEAspasSaem)
{
    using catalogue::campos::SemAliases;
    // The AS INTEGER inside CAST stays, only the trailing AS FONGRUPO goes, and the trailing " X "
    // keeps its spaces.
    EXPECT_EQ(SemAliases(QStringLiteral("CAST(COALESCE(CONDIA_ZUQ.FONGRUPO,0) AS INTEGER) AS FONGRUPO, X ")),
              QStringLiteral("CAST(COALESCE(CONDIA_ZUQ.FONGRUPO,0) AS INTEGER), X "));
    // The ' AS B' sits inside quotes and is kept; both top-level aliases, C and E, are removed.
    EXPECT_EQ(SemAliases(QStringLiteral("CASE WHEN A = ' AS B' THEN 1 END AS C, D AS E")),
              QStringLiteral("CASE WHEN A = ' AS B' THEN 1 END, D"));
    // Lowercase "as" and "AS" followed by two spaces are not matched, so this text passes through
    // unchanged.
    EXPECT_EQ(SemAliases(QStringLiteral("A as B, C AS  D")), QStringLiteral("A as B, C AS  D"));
}

// The source expression goes into the templates untouched: neither the alias removal nor the
// rules look into it, whatever it holds.
TEST(CamposAlias, AExpressaoDaFonteNuncaEAlterada)
{
    // Leading and trailing spaces and the source's own alias must all reach the output exactly as
    // given.
    const QString fonte = QStringLiteral(" CAST(F AS INTEGER) AS Q ");
    const auto ctx = Contexto(QStringLiteral("MG"), QStringLiteral("2020"), fonte);
    // MG 2020, case 17, ZUQG: the source lands between the ISF coalesce and CONDIA_ZUQ.CONTA,
    // spaces and AS Q included.
    EXPECT_EQ(catalogue::GetCampos_ContaCorrente(ctx, 17, QStringLiteral("ZUQG")).toString(),
              QStringLiteral("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, "
                             "CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN), ") + fonte + QStringLiteral(", CONDIA_ZUQ.CONTA "));
    // A lone "(" would unbalance any tracking of parentheses, yet it comes out as is in MG 2023,
    // case 27.
    const auto ctx2023 = Contexto(QStringLiteral("MG"), QStringLiteral("2023"), QStringLiteral("("));
    EXPECT_EQ(catalogue::GetCampos_ContaCorrente(ctx2023, 27, QStringLiteral("ZUQG")).toString(),
              QStringLiteral("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODLO,CONDIA_ZUQ.FONINDUSO, "
                             "CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.FONCODIGO, COALESCE(CONDIA_ZUQ.FONRO,0),"
                             "CONDIA_ZUQ.VINGRUPO, (, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) "));
}
