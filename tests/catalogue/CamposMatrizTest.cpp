// The balance-matrix field lists (bands by exercise text), their revenue joins (by revenue level
// and state), and the AL table asked directly.

#include "CamposTeste.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace campos_teste;

namespace {

// Join text expected for the 2022 case 1 "L" row. It only brings in TABEMPRESA as C, so that
// C.CONTA_MATRIZ can be read.
const char* const M1 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";
const char* const M18 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = "
                        "A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ";
// Select items for 2019 case 9 "S". The trailing comma leaves room for the item the receiving
// query appends. ES maps TIPO_MSC 'ED' to '1' and 'SD' to '2', and any other value falls through
// the CASE to NULL.
const char* const M23 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE "
                        "WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, ";
// Group text for the same 2019 case 9 band. It has the expressions of M23 without their aliases
// and begins with a comma, so it can follow the receiving query's own first key.
const char* const M24 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN "
                        "'1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC ";
// Case 9 "S" text for 2017, 2022, "2019 " and "abc". A year text outside 2018–2021, including one
// with a trailing space or no digits, lands here rather than raising an error. CF turns a
// COMPFR_STN that is NULL or casts to 0 into NULL: '0000' gives NULL, and '0003' stays '0003'.
const char* const M41 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE("
                        "A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, "
                        "A.ANO_DOC AS AI, ";
// Case 9 "S" text for 2020 and 2021. It is M41 with the ES column of M23 placed before AI.
const char* const M29 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE("
                        "A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, "
                        "CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS "
                        "AI, ";
// Case 3 "S" text for 2018. It ends with '0' DC and no comma, which the SQL test lists as invalid.
// FP is set only when BALCO starts with 1 or 2: an ISF (or the chart's IDENTIFICADOR_SUP_FINAN) of
// 'F' gives '1' and any other value gives '2'. A BALCO starting with 3 gives NULL.
const char* const M6 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce("
                       "a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, '0' DC ";
// Case 7 "L" join for 2018. It adds TABCATEC as D between C and E.
const char* const M13 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC  LEFT "
                        "JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ";
// Case 6 "S" text for 2022. It reads D and RE; of the joins here, only J17RE and J12RE define an
// RE alias.
const char* const M36 = " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) "
                        "= 0 THEN NULL ELSE A.COMPFR_STN END CF, COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ) AS NR, ";

// Revenue join for 2018 at level 8. The code is padded from its first 8 characters: CODRE
// '1112500199' becomes '11125001' plus '00', that is '1112500100'.
const char* const J3 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO = "
                       "substring(A.CODRE FROM 1 FOR 8)||'00' ";
// Revenue join for 2018 at level 9. It is two steps: F is matched on the first 10 characters plus
// '00', and D is then F's CODRE_ORIGEM.
const char* const J4 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = "
                       "substring(A.CODRE FROM 1 FOR 10)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
// Level 8 in 2019 with the states PB and SP. A code starting with 9 but not 999 is looked up in
// RECORC_DEDUCOES, with dots removed, and its first 8 characters are padded with '00'. A code
// starting with 999 gets '0' appended, and any other code gets its first 8 characters plus '00'.
// Only rows with VALIDO 'S' join.
const char* const J7 =
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                      "
    "                   WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE("
    "Z.CODRE, '.', '') FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE Z.COD_ZUQ = A.CODRE )                      "
    "                   WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  "
    "substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S'";
// Same band and level as J7, but with the two state arguments swapped, so the states choose
// between the two texts. For 97 codes, REPLACE changes every '9', not only the first: '97190'
// becomes '17110' before '00' is added.
const char* const J8 =
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                      "
    "                   WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                            "
    "             WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN "
    "substring(A.CODRE from 2 for 8) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN "
    "A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND "
    "D.VALIDO = 'S'";
// Level 9 in 2019. It applies the J8 rules, pads with '0000' instead of '00', and then reaches D
// through F's origin as in J4.
const char* const J9 =
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                       "
    "                  WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'                           "
    "              WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN "
    "substring(A.CODRE from 2 for 8) ||'0000'                                         WHEN (A.CODRE LIKE '999%') "
    "THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'0000' END "
    "AND F.VALIDO = 'S'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
// Level 10 in 2020. For 9 codes outside 97 and 999, the 10th character decides the padding: if it
// is present, 12 characters from the second get '00'; if it is empty, they get '000000'. F must
// also have a CONTA_MATRIZ.
const char* const J10 =
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                       "
    "                  WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                             "
    "            WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') "
    "AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'                                   "
    "      WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') AND "
    "(A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'                                   "
    "      WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring("
    "A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON "
    "D.CODRE = F.CODRE_ORIGEM ";
// Level 10 in 2022. It is J10 with '0000' in the branch where the 10th character is present, plus
// an RE join on D's origin.
const char* const J17RE =
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                       "
    "                  WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                             "
    "            WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') "
    "AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'0000'                                 "
    "        WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') AND "
    "(A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'                                   "
    "      WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring("
    "A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON "
    "D.CODRE = F.CODRE_ORIGEM  LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ";
// Level 11 in 2023. It takes 14 characters instead of 12, has no 10th-character split, and keeps
// the RE join.
const char* const J12RE =
    " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                       "
    "                  WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                             "
    "            WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN "
    "substring(A.CODRE from 2 for 14) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN "
    "A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 14)||'00' END AND "
    "F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM  LEFT JOIN "
    "RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ";

// AL join for 2022 cases 1 and 9 "L", whatever state is passed.
const char* const L3 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";
// AL case 5 "S" in 2024. PO is '10131' for TIPO 1 and for any TIPO not listed, '20231' for TIPO 2
// and '10132' for TIPO 8. FONRO '15000001' gives FR '1500' and CO '0001'; '15000000' gives CO NULL
// because its last four characters cast to 0.
const char* const L9 =
    "  CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END "
    "AS PO, SUBSTRING(A.FONRO FROM 1 FOR 4) FR, CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR "
    "4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = "
    "0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END CO, ";
// AL case 1 "G" in 2022. It holds the same PO CASE without the alias and begins with a comma.
const char* const L2 =
    " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END  ";

}  // namespace

// Separate fixture name so the matrix and AL suites are reported apart from the state suites.
class CamposMatriz : public CamposChamada {};

TEST_P(CamposMatriz, Responde)
{
    Verificar();
}

// Case 0 gives an empty text for "L", "S" and "G" across the years tested. The kinds "A" and
// lowercase "l" get no answer, and so do cases 10 and -1. Case 9 "S" and "G" give no answer in
// 2018, so that key starts in 2019.
INSTANTIATE_TEST_SUITE_P(Matriz, CamposMatriz, testing::Values(
    MZ("2018", 9, "S", Nada()),
    MZ("2018", 9, "G", Nada()),
    MZ("2018", 3, "S", Txt(M6)),
    MZ("2018", 7, "L", Txt(M13)),
    MZ("2019", 9, "S", Txt(M23)),
    MZ("2019", 9, "L", Txt(M18)),
    MZ("2019", 9, "G", Txt(M24)),
    MZ("2020", 9, "S", Txt(M29)),
    MZ("2021", 9, "S", Txt(M29)),
    MZ("2017", 9, "S", Txt(M41)),
    MZ("2022", 9, "S", Txt(M41)),
    MZ("2019 ", 9, "S", Txt(M41)),
    MZ("abc", 9, "S", Txt(M41)),
    MZ("2022", 6, "S", Txt(M36)),
    MZ("2022", 1, "L", Txt(M1)),
    MZ("2018", 0, "L", Txt("")),
    MZ("2019", 0, "S", Txt("")),
    MZ("2024", 0, "G", Txt("")),
    MZ("2018", 1, "G", Txt(" ,C.CONTA_MATRIZ ")),
    MZ("2019", 1, "A", Nada()),
    MZ("2019", 1, "l", Nada()),
    MZ("2019", 10, "S", Nada()),
    MZ("2019", -1, "S", Nada())));

// Case 6 "L": the join by band, revenue level and state.
INSTANTIATE_TEST_SUITE_P(JuncaoReceita, CamposMatriz, testing::Values(
    MZ("2018", 6, "L", Txt(J3), 8),
    MZ("2018", 6, "L", Txt(J4), 9, "PA", "PA"),
    MZ("2019", 6, "L", Txt(J7), 8, "PB", "SP"),
    MZ("2019", 6, "L", Txt(J8), 8, "SP", "PB"),
    MZ("2019", 6, "L", Txt(J9), 9, "PA", "PA"),
    MZ("2020", 6, "L", Txt(J10), 10, "SP", "MS"),
    MZ("2022", 6, "L", Txt(J17RE), 10, "SP", "MS"),
    MZ("2023", 6, "L", Txt(J12RE), 11),
    // A level without a join of its own gets no answer, in the last band too.
    MZ("2018", 6, "L", Nada(), 7),
    MZ("2021", 6, "L", Nada(), 12),
    MZ("2022", 6, "L", Nada(), 7),
    MZ("2017", 6, "L", Nada(), 0)));

// AL answers nothing in 2021 and answers from 2022 on, while "2021x" raises an error instead of
// falling into a band. The join is L3 whether the state is "MG" or empty. Kind "ZUQS" gets no
// answer here.
INSTANTIATE_TEST_SUITE_P(AL, CamposMatriz, testing::Values(
    AL("2021", 1, "A", Nada()),
    AL("2021", 1, "L", Nada()),
    AL("2022", 1, "L", Txt(L3)),
    AL("2022", 9, "L", Txt(L3)),
    AL("2022", 0, "A", Lst({"UG", "BALCO"})),
    AL("2022", 0, "S", Txt("")),
    AL("2022", 0, "G", Txt("")),
    AL("2022", 0, "L", Txt("")),
    AL("2022", 1, "G", Txt(L2)),
    AL("2024", 5, "S", Txt(L9)),
    AL("2023", 9, "A", Lst({"UG", "BALCO", "CDCATEC", "CDFUNCAO", "CDSUBFUNCAO", "FONRO", "ANO_DOC", "NDOC"})),
    AL("2023", 10, "A", Nada()),
    AL("2023", -1, "S", Nada()),
    AL("2023", 1, "ZUQS", Nada()),
    AL("2022", 1, "L", Txt(L3), "MG"),
    AL("2022", 1, "L", Txt(L3), ""),
    AL("2021x", 1, "L", Erro())));

// Counts calls to the nivelReceita callback. With a level of 11 in the 2019 band, the callback is
// called once for each comparison, not once per lookup.
TEST(CamposJuncaoReceita, ONivelEPerguntadoACadaComparacao)
{
    int perguntas = 0;
    catalogue::CamposContexto ctx = Contexto(QString(), QStringLiteral("2019"));
    // The counter is captured by reference, so the expectations below see every call made inside
    // GetCampos_Matriz.
    ctx.nivelReceita = [&perguntas] {
        ++perguntas;
        return 11;
    };
    EXPECT_TRUE(catalogue::GetCampos_Matriz(ctx, 6, QStringLiteral("L")).isValid());
    // 4 calls for a level that matches none of the 2019 joins; the test asserts this count.
    EXPECT_EQ(perguntas, 4);

    // Only case 6 "L" asks for the level.
    perguntas = 0;
    // Case 6 "S" and case 7 "L" are both in the band that asks for the level, yet neither calls
    // the callback.
    catalogue::GetCampos_Matriz(ctx, 6, QStringLiteral("S"));
    catalogue::GetCampos_Matriz(ctx, 7, QStringLiteral("L"));
    EXPECT_EQ(perguntas, 0);
}

// An error raised while reading the level must reach the caller of GetCampos_Matriz.
TEST(CamposJuncaoReceita, ErroDoNivelChegaAQuemPergunta)
{
    catalogue::CamposContexto ctx = Contexto(QString(), QStringLiteral("2019"));
    // The callback always throws, so only the exception type can be checked.
    ctx.nivelReceita = []() -> int { throw rtl::EConvertError(QStringLiteral("'x' is not a valid integer value")); };
    // The same EConvertError type comes out, so the callback's exception is not caught and
    // replaced along the way.
    EXPECT_THROW(catalogue::GetCampos_Matriz(ctx, 6, QStringLiteral("L")), rtl::EConvertError);
}
