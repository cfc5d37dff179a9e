// The tables of AC, PB, PR, MT, SP, RO, AM and BA: their bands, the cases they list, the year
// tests inside cases and when each table reads (or never reads) the year.

#include "CamposTeste.h"

#include <gtest/gtest.h>

using namespace campos_teste;

namespace {

// Adds nothing to CamposChamada; the separate name only gives these state suites their own test
// name, apart from the matrix suites in the other file.
class CamposEstado : public CamposChamada {};

// Expected text of PB case 4 "G" in both 2017 and 2022, so one literal serves two bands. In 2016
// the same case and kind expect only the short REPLACE text instead, which places PB's change for
// this group key between 2016 and 2017. The runs of spaces inside the literal are part of the
// expected text.
const char* const kPBB11 =
    "case  when CONDIA_ZUQ.CODRE like '95%' then (select first 1                                        "
    "left(replace(D.CODRE, '.', ''), 8)                                         from RECORC_DEDUCOES D            "
    "                             where D.COD_ZUQ = CONDIA_ZUQ.CODRE)  else coalesce((select first 1 RECDIS.COD_ZUQ  "
    "               from RECDIS                 inner join RECTAB on RECDIS.CODRE = RECTAB.CODRE                 "
    "where RECTAB.CODRENUMERO = CONDIA_ZUQ.CODRE), (replace(left(CONDIA_ZUQ.CODRE, 8), '.', ''))) end || "
    "VINCODIGO.VINCODIGO_ZUQ || VINCODIGO.VINCODIGO_ZUQ";

}  // namespace

// The only parameterised test in this file: each row of every suite below goes through the
// fixture's Verificar, so a suite differs from another only in the rows it supplies.
TEST_P(CamposEstado, Responde)
{
    Verificar();
}

// Case 0 "S" and "G" expect an empty text, which is a different answer from case 10, where no
// answer is expected at all. Case 8 "G" and case 9 "S" expect the same field list. The row with
// year "abc" for case 5 "G" still expects a text, so AC's case 5 group list is built without
// reading the year.
INSTANTIATE_TEST_SUITE_P(AC, CamposEstado, testing::Values(
    CC("AC", "2024", 0, "S", Txt("")),
    CC("AC", "2024", 0, "G", Txt("")),
    CC("AC", "2024", 10, "A", Nada()),
    CC("AC", "2024", 2, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODRE")),
    CC("AC", "2024", 8, "G", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CONTRATO, CONDIA_ZUQ.ANO_CONTRATO")),
    CC("AC", "2024", 9, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CONTRATO, CONDIA_ZUQ.ANO_CONTRATO")),
    CC("AC", "abc", 5, "G",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.BANCO, CONDIA_ZUQ.AGENCIA, CONDIA_ZUQ.DVAGENCIA, "
           "CONDIA_ZUQ.CONTA_XML, CONDIA_ZUQ.DVCONTA_XML, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.VINGRUPO, "
           "CONDIA_ZUQ.VINCODIGO "))));

// The years mark PB's bands. Case 4 "A" gives the same list in 2016 and 2017, and 2021 "S" still
// names VINCODIGO_ZUQ. By 2022 FONCODIGO takes its place in both "A" and "S", and case 3 "G" moves
// from COALESCE(..., '00') in 2021 to plain FONCODIGO in 2022. With year "abc", cases 3 "G", 4
// "A", 5 "G" and 6 "G" expect an error, while 3 "S" and 5 "A" still answer. The unknown kind "X"
// in case 4 gets no answer rather than an error. The empty year in case 1 "G" is also never read.
INSTANTIATE_TEST_SUITE_P(PB, CamposEstado, testing::Values(
    CC("PB", "2016", 4, "A", Lst({"UG", "BALCO", "CODRE", "VINCODIGO_ZUQ"})),
    CC("PB", "2016", 4, "G", Txt("REPLACE(CONDIA_ZUQ.CODRE,'.','') ")),
    CC("PB", "2017", 4, "A", Lst({"UG", "BALCO", "CODRE", "VINCODIGO_ZUQ"})),
    CC("PB", "2017", 4, "G", Txt(kPBB11)),
    CC("PB", "2021", 4, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODRE, VINCODIGO.VINCODIGO_ZUQ")),
    CC("PB", "2022", 4, "A", Lst({"UG", "BALCO", "CODRE", "FONCODIGO"})),
    CC("PB", "2022", 4, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODRE, CONDIA_ZUQ.FONCODIGO")),
    CC("PB", "2022", 4, "G", Txt(kPBB11)),
    CC("PB", "2021", 3, "G", Txt("COALESCE(VINCODIGO.VINCODIGO_ZUQ, '00')")),
    CC("PB", "2022", 3, "G", Txt("CONDIA_ZUQ.FONCODIGO")),
    CC("PB", "2024", 0, "G", Txt("'Sem conta corrente'")),
    CC("PB", "2024", 0, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO ")),
    CC("PB", "2024", 5, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CONTA,COALESCE(CONDIA_ZUQ.ISF, "
           "CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ")),
    CC("PB", "2016", 5, "G",
       Txt("RIGHT('0000000000000'||CONDIA_ZUQ.CONTA,13)||COALESCE(CONDIA_ZUQ.ISF, "
           "CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) ")),
    CC("PB", "2024", 11, "A", Nada()),
    // Only the kinds that depend on the year read it.
    CC("PB", "abc", 3, "G", Erro()),
    CC("PB", "abc", 3, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.VINGRUPO, CONDIA_ZUQ.VINCODIGO ")),
    CC("PB", "abc", 4, "A", Erro()),
    CC("PB", "abc", 4, "X", Nada()),
    CC("PB", "abc", 5, "G", Erro()),
    CC("PB", "abc", 5, "A", Lst({"UG", "BALCO", "CONTA", "ISF"})),
    CC("PB", "abc", 6, "G", Erro()),
    CC("PB", "", 1, "G", Txt("COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN)"))));

// Every row but the last uses 2024. Case 3 "S" and case 3 "G" differ only in the trailing AS ISF:
// the select list names its COALESCE column, while the group key carries the bare expression. Case
// 0 "A" with an empty year still returns UG, BALCO, ISF, so PR's case 0 list does not depend on
// the year.
INSTANTIATE_TEST_SUITE_P(PR, CamposEstado, testing::Values(
    CC("PR", "2024", 1, "A", Nada()),
    CC("PR", "2024", 16, "S", Nada()),
    CC("PR", "2024", 2, "G", Nada()),
    CC("PR", "2024", 3, "G",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FORN_TIPO, CONDIA_ZUQ.FORN_IDENT, CONDIA_ZUQ.VINGRUPO, "
           "CONDIA_ZUQ.VINCODIGO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN)")),
    CC("PR", "2024", 3, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FORN_TIPO, CONDIA_ZUQ.FORN_IDENT, CONDIA_ZUQ.VINGRUPO, "
           "CONDIA_ZUQ.VINCODIGO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF")),
    CC("PR", "2024", 15, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODLO,CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.DATA_XML,"
           "CONDIA_ZUQ.ANO_DOC,CONDIA_ZUQ.NDOC ")),
    CC("PR", "", 0, "A", Lst({"UG", "BALCO", "ISF"}))));

// 2015 and 2016 fall in different bands. From 2016, case 3 "S" gains FORN_TIPO, and case 0 "S"
// differs only by a space after the first comma. Case 28 "A" gets no answer in 2015 but the same
// list in 2014 and in 2016. The year " 2015", with a leading space, is answered with the 2016
// list, not the 2015 one. The same nine fields are case 10 in 2015 and case 7 in 2016. The kinds
// "s" and "" get no answer, so kinds are matched case-sensitively. The empty year in case 29 is
// not read.
INSTANTIATE_TEST_SUITE_P(MT, CamposEstado, testing::Values(
    CC("MT", "2015", 3, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FORN_IDENT")),
    CC("MT", "2016", 3, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FORN_TIPO, CONDIA_ZUQ.FORN_IDENT")),
    CC("MT", "2015", 0, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ")),
    CC("MT", "2016", 0, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ")),
    CC("MT", "2015", 28, "A", Nada()),
    CC("MT", "2014", 28, "A", Lst({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})),
    CC("MT", "2016", 28, "A", Lst({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})),
    CC("MT", " 2015", 3, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FORN_TIPO, CONDIA_ZUQ.FORN_IDENT")),
    CC("MT", "", 29, "A", Lst({"UG", "BALCO", "CODDIVIDA_FUNDADA"})),
    CC("MT", "2016", 35, "A", Nada()),
    CC("MT", "2016", 67, "S", Nada()),
    CC("MT", "2016", 84, "A", Nada()),
    CC("MT", "2015", -1, "A", Nada()),
    CC("MT", "2016", -1, "A", Nada()),
    CC("MT", "2016", 66, "A",
       Lst({"UG", "BALCO", "NUMCONTRATO", "ANO_CONTRATO", "CONTRATO_TIPO", "CONTRATO_XML", "CONTRATO_ADIT",
            "CONTRATO_ADIT_ANO", "FORN_TIPO", "FORN_IDENT", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "FONINDUSO",
            "FONGRUPO", "FONCODIGO", "FONRO", "TIPO_MSC"})),
    CC("MT", "2016", 70, "A",
       Lst({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC", "SUBDESDOBRO",
            "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "NUMEROATO", "DECRETO", "DECRETO_TIPOALT", "TIPOATO",
            "DECRETO_DATA", "TIPO_RECURSO", "TIPO_ALTERACAO_LOA"})),
    CC("MT", "2016", 65, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.NDOC, CONDIA_ZUQ.ANO_DOC")),
    CC("MT", "2016", 68, "A", Lst({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"})),
    CC("MT", "2015", 10, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONINDUSO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.FONCODIGO, "
           "CONDIA_ZUQ.FONRO, CONDIA_ZUQ.GRUPO_DES, CONDIA_ZUQ.MES, CONDIA_ZUQ.EXERC_COMPET")),
    CC("MT", "2016", 7, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONINDUSO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.FONCODIGO, "
           "CONDIA_ZUQ.FONRO, CONDIA_ZUQ.GRUPO_DES, CONDIA_ZUQ.MES, CONDIA_ZUQ.EXERC_COMPET")),
    CC("MT", "2016", 47, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.FONINDUSO, 0) AS FONINDUSO, CONDIA_ZUQ.FONGRUPO, "
           "CONDIA_ZUQ.FONCODIGO, CONDIA_ZUQ.FONRO ")),
    CC("MT", "2015", 1, "G", Nada()),
    CC("MT", "2016", 1, "G", Nada()),
    CC("MT", "2016", 1, "s", Nada()),
    CC("MT", "2016", 1, "", Nada())));

// Case 8 "A" gains CA_COMPLETO, NUMEROATO and TIPOATO between 2013 and 2014. Case 2 "A" gains five
// fields between 2017 and 2018. In 2020, case 30 "S" lists NATCONTRAPARTIDA, which the "A" list of
// the same case does not. Cases 2, 30 and 8 fail on an empty or "abc" year even with the unknown
// kind "X", so for them the year is read before the kind is checked. Case 0 "A" answers with an
// empty year. Case 39 gets no answer with or without a year.
INSTANTIATE_TEST_SUITE_P(SP, CamposEstado, testing::Values(
    CC("SP", "2013", 8, "A",
       Lst({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
            "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML"})),
    CC("SP", "2014", 8, "A",
       Lst({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
            "FONGRUPO", "VINGRUPO", "CA_COMPLETO", "VINCODIGO", "DATA_XML", "NUMEROATO", "TIPOATO"})),
    CC("SP", "2017", 2, "A", Lst({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"})),
    CC("SP", "2017", 2, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.BANCO, CONDIA_ZUQ.AGENCIA, CONDIA_ZUQ.DVAGENCIA, "
           "CONDIA_ZUQ.CONTA_XML, CONDIA_ZUQ.DVCONTA_XML ")),
    CC("SP", "2018", 2, "A",
       Lst({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "FONGRUPO", "VINGRUPO",
            "VINCODIGO", "CA_COMPLETO"})),
    CC("SP", "2019", 30, "A", Lst({"UG", "BALCO", "ORGAORECEBEDOR"})),
    CC("SP", "2019", 30, "S", Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.ORGAORECEBEDOR ")),
    CC("SP", "2020", 30, "A", Lst({"UG", "BALCO", "ORGAORECEBEDOR", "BALCOC", "DATA_XML"})),
    CC("SP", "2020", 30, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.ORGAORECEBEDOR, CONDIA_ZUQ.BALCOC, "
           "CONDIA_ZUQ.NATCONTRAPARTIDA, CONDIA_ZUQ.DATA_XML ")),
    CC("SP", "2019", 27, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CDCATEC,CONDIA_ZUQ.CODLO,CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,"
           "CONDIA_ZUQ.CDFUNCAO,CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV,"
           "CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO ")),
    CC("SP", "2020", 9, "A",
       Lst({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
            "FONGRUPO", "VINGRUPO", "VINCODIGO", "CA_COMPLETO", "DATA_XML", "ANO_DOC", "NDOC", "TPEM_NDOC", "LICIT",
            "NUMLIC", "REGIMEDESPESA", "CONVENIO_TIPO", "CONTRATO_TIPO", "FORN_TIPO", "FORN_IDENT"})),
    CC("SP", "2020", 22, "A", Lst({"UG", "BALCO", "ANO_CONV", "NUMCONV", "DATA_XML", "FORN_TIPO", "FORN_IDENT"})),
    CC("SP", "2021", 24, "A",
       Lst({"UG", "BALCO", "ANO_CONV", "NUMCONV", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CA_COMPLETO", "DATA_XML",
            "FORN_TIPO", "FORN_IDENT"})),
    CC("SP", "2024", 29, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODLO,CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.DATA_XML,"
           "CONDIA_ZUQ.ANO_DOC,CONDIA_ZUQ.NDOC ")),
    CC("SP", "2024", 28, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,  CONDIA_ZUQ.CODLO, CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.NDOC,"
           "CONDIA_ZUQ.ANO_DOC ")),
    CC("SP", "2024", 39, "A", Nada()),
    CC("SP", "", 39, "A", Nada()),
    CC("SP", "", -1, "A", Nada()),
    // The year-dependent cases read the year whatever the kind; the others never.
    CC("SP", "", 2, "G", Erro()),
    CC("SP", "", 30, "X", Erro()),
    CC("SP", "abc", 8, "A", Erro()),
    CC("SP", "", 0, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("SP", "2024", 0, "G", Nada()),
    CC("SP", "2024", 3, "s", Nada())));

// Case 1 changes between 2020 and 2021: "A" drops ISF and gains the four FON fields and CODRE.
// Case 1 "G" has no answer in 2023 and a text in 2024, so that key starts in the 2024 band. Case
// 43 gives the same list for 2024 and 2100, so the last band has no upper year. Case 29 "G" and
// case 30 "G" differ only in a leading space. Case 44 never answers for the years shown, yet an
// empty year with kind "X" still raises an error there.
INSTANTIATE_TEST_SUITE_P(RO, CamposEstado, testing::Values(
    CC("RO", "2016", 0, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ")),
    CC("RO", "2016", 5, "A", Nada()),
    CC("RO", "2016", 4, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODRE, COALESCE(CONDIA_ZUQ.ISF, "
           "CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF")),
    CC("RO", "2017", 5, "A", Nada()),
    CC("RO", "2017", 13, "A",
       Lst({"UG", "BALCO", "FONGRUPO", "FONCODIGO", "FONRO", "VINGRUPO", "VINCODIGO", "ISF"})),
    CC("RO", "2020", 1, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("RO", "2020", 1, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ")),
    CC("RO", "2021", 1, "A", Lst({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "CODRE"})),
    CC("RO", "2023", 1, "G", Nada()),
    CC("RO", "2024", 1, "G",
       Txt(" CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.FONCODIGO, CONDIA_ZUQ.FONINDUSO, "
           "CONDIA_ZUQ.FONRO")),
    CC("RO", "2024", 0, "G", Nada()),
    CC("RO", "2024", 10, "A", Nada()),
    CC("RO", "2024", 16, "S", Nada()),
    CC("RO", "2024", 37, "G", Nada()),
    CC("RO", "2024", 29, "G", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODLO ")),
    CC("RO", "2024", 30, "G", Txt(" CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODLO ")),
    CC("RO", "2024", 43, "A",
       Lst({"UG", "BALCO", "EXERC_COMPET", "MES", "ESTORNO", "TIPO_MOV", "CODRE", "FONGRUPO", "FONCODIGO",
            "FONINDUSO", "FONRO"})),
    CC("RO", "2100", 43, "A",
       Lst({"UG", "BALCO", "EXERC_COMPET", "MES", "ESTORNO", "TIPO_MOV", "CODRE", "FONGRUPO", "FONCODIGO",
            "FONINDUSO", "FONRO"})),
    CC("RO", "2016", -1, "A", Nada()),
    CC("RO", "2020", 44, "A", Nada()),
    CC("RO", "2024", 44, "A", Nada()),
    CC("RO", "2024", 1, "a", Nada()),
    CC("RO", "2024", 1, "s", Nada()),
    CC("RO", "", 44, "X", Erro())));

// Several "A" lists leave out UG and BALCO even though the "S" text of the same case names
// CONDIA_ZUQ.UG, so the list and the select text do not always hold the same fields. Case 31 "S"
// aliases RECTAB.NOMRE AS RECTAB_NOME, while case 32 "G" uses the bare column. In case 19 the CASE
// gives '2' for FICHA_DES 8000 through 8999 and '1' otherwise: 8500 gives '2', and 9000 gives '1'.
// Case 33 answers with an empty year and with "abc".
INSTANTIATE_TEST_SUITE_P(AM, CamposEstado, testing::Values(
    CC("AM", "2024", 0, "G", Nada()),
    CC("AM", "2024", 1, "G", Txt(" CONDIA_ZUQ.UG, CONDIA_ZUQ.FONCODIGO ")),
    CC("AM", "2024", 5, "A", Lst({"CODRE"})),
    CC("AM", "2024", 5, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.CODRE ")),
    CC("AM", "2024", 2, "A", Lst({"FONCODIGO", "BANCO", "AGENCIA", "CONTA"})),
    CC("AM", "2024", 2, "S",
       Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.FONCODIGO, CONDIA_ZUQ.BANCO, CONDIA_ZUQ.AGENCIA, CONDIA_ZUQ.CONTA ")),
    CC("AM", "2024", 31, "S", Txt(" CONDIA_ZUQ.UG, RECTAB.NOMRE AS RECTAB_NOME ")),
    CC("AM", "2024", 32, "G", Txt(" CONDIA_ZUQ.UG, RECTAB.NOMRE ")),
    CC("AM", "2024", 19, "G",
       Txt(" CONDIA_ZUQ.UG, CONDIA_ZUQ.FONCODIGO, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO, "
           "SUBSTRING(CONDIA_ZUQ.CDCATEC FROM 3 FOR 1), CONDIA_ZUQ.ANO_DOC, CONDIA_ZUQ.NDOC, CASE WHEN FICHA_DES >= "
           "8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END ")),
    CC("AM", "2024", 13, "G",
       Txt(" CONDIA_ZUQ.UG, COALESCE(CONDIA_ZUQ.CONTRATO, CONDIA_ZUQ.NUMCONTRATO), CONDIA_ZUQ.ANO_CONTRATO, "
           "CONDIA_ZUQ.CONTRATO_ADIT, CONDIA_ZUQ.CONTRATO_ADIT_ANO, COALESCE(CONDIA_ZUQ.FORN_IDENT, "
           "DF_CONTR.AUDESP_NUMERO), COALESCE(CONDIA_ZUQ.FORN_TIPO, DF_CONTR.CODTIP), COALESCE(DESFOR.NOME, "
           "DF_CONTR.NOME) ")),
    CC("AM", "2024", 34, "A", Nada()),
    CC("AM", "2024", -1, "S", Nada()),
    CC("AM", "", 33, "A", Lst({"UG", "BALCO", "CODLO", "CDPROGRAMA", "CDPROJATIV", "CDACAO"})),
    CC("AM", "abc", 33, "G",
       Txt(" CONDIA_ZUQ.UG, CONDIA_ZUQ.CDPROGRAMA, CONDIA_ZUQ.CDPROJATIV, CONDIA_ZUQ.CDACAO "))));

// The ISF list is case 0 in 2015 and case 1 in 2016, where case 0 gets no answer. Case 8 "A" grows
// by NUMEROATO and TIPOATO from 2013 to 2014, then is replaced by a shorter document list in 2016.
// Case 99 "S" is the same in both bands, and case 99 "G" never answers. The empty year in case 1
// "A" expects an error, so BA's case 1 reads the year.
INSTANTIATE_TEST_SUITE_P(BA, CamposEstado, testing::Values(
    CC("BA", "2015", 0, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("BA", "2016", 0, "A", Nada()),
    CC("BA", "2016", 1, "A", Lst({"UG", "BALCO", "ISF"})),
    CC("BA", "2016", 1, "S",
       Txt("CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ")),
    CC("BA", "2013", 8, "A",
       Lst({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
            "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML"})),
    CC("BA", "2014", 8, "A",
       Lst({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
            "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML", "NUMEROATO", "TIPOATO"})),
    CC("BA", "2016", 8, "A", Lst({"UG", "BALCO", "CODLO", "UO", "UE", "NDOC", "ANO_DOC"})),
    CC("BA", "2016", 9, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.ISF")),
    CC("BA", "2015", 99, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FICHA_DES")),
    CC("BA", "2016", 99, "S", Txt("CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FICHA_DES")),
    CC("BA", "2015", 99, "G", Nada()),
    CC("BA", "2016", 5, "G", Nada()),
    CC("BA", "2015", 26, "A", Nada()),
    CC("BA", "2016", 12, "A", Nada()),
    CC("BA", "2015", 100, "A", Nada()),
    CC("BA", "2016", -1, "A", Nada()),
    CC("BA", "", 1, "A", Erro())));
