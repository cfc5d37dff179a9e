// Current-account fields of AC, PB and PR: no year bands; PB compares the year inside some cases,
// only for the kinds that depend on it.

#include "catalogue/fields/Tabelas.h"

namespace catalogue::campos {

namespace ac_pb_pr {
namespace {
// C1 to C5 are plain column lists with no computed items. AC passes each of them as a case's
// select text, with igualS as that case's group text.
constexpr const char* C1 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.FORN_TIPO, CONDIA_ZUQ.FORN_IDENT";
constexpr const char* C2 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODLO, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV, CONDIA_ZUQ.CDCATEC, CONDIA_ZUQ.FONGRUPO ";
// C3 serves both case 4 and case 7 of AC, which list the same thirteen columns, so editing it
// changes both cases at once.
constexpr const char* C3 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.NDOC, CONDIA_ZUQ.ANO_DOC, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV, CONDIA_ZUQ.CDCATEC, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.FORN_IDENT, CONDIA_ZUQ.FORN_TIPO ";
constexpr const char* C4 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.VINGRUPO, CONDIA_ZUQ.VINCODIGO ";
// C5 likewise serves AC cases 8 and 9, which share the same four columns.
constexpr const char* C5 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CONTRATO, CONDIA_ZUQ.ANO_CONTRATO";
// B1 is a quoted SQL string literal rather than a column reference, and PB case 0 uses it as its
// group text.
constexpr const char* B1 = "'Sem conta corrente'";
// B2 uses the balance row's ISF and falls back to the chart's IDENTIFICADOR_SUP_FINAN only when
// ISF is null. B12, B13, B17, B18 and B19 repeat the same COALESCE, so a change to the fallback
// has to be made in each of them.
constexpr const char* B2 = "COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN)";
constexpr const char* B3 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODLO, CONDIA_ZUQ.NDOC ";
// B4 builds a 12-character key. CODLO is right-padded with zeros and cut to 5 characters, or
// becomes 'XXXXX' when CODLO is null, since concatenating null gives null. NDOC is then
// left-padded to 7. For example, CODLO '12' and NDOC '345' give '12000' and '0000345', so the key
// is '120000000345'. RIGHT keeps only the last 7 characters, so a longer NDOC loses its leading
// digits.
constexpr const char* B4 = "COALESCE(LEFT(CONDIA_ZUQ.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_ZUQ.NDOC,7)";
constexpr const char* B5 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.VINGRUPO, CONDIA_ZUQ.VINCODIGO ";
// B6 and B7 are the group texts of PB case 3 on either side of 2021. B6 gives VINCODIGO_ZUQ, or
// '00' when that is null; B7 gives FONCODIGO.
constexpr const char* B6 = "COALESCE(VINCODIGO.VINCODIGO_ZUQ, '00')";
constexpr const char* B7 = "CONDIA_ZUQ.FONCODIGO";
constexpr const char* B8 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODRE, VINCODIGO.VINCODIGO_ZUQ";
constexpr const char* B9 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODRE, CONDIA_ZUQ.FONCODIGO";
constexpr const char* B10 = "REPLACE(CONDIA_ZUQ.CODRE,'.','') ";
// For a CODRE starting with '95', B11 takes the first RECORC_DEDUCOES row whose COD_ZUQ equals it,
// removes the dots and keeps 8 characters. If no such row exists, the subquery yields null and the
// whole concatenation becomes null. For any other code it uses RECDIS.COD_ZUQ, reached through
// RECTAB, or else CODRE's first 8 characters with dots removed.
constexpr const char* B11 = "case  when CONDIA_ZUQ.CODRE like '95%' then (select first 1                                        left(replace(D.CODRE, '.', ''), 8)                                         from RECORC_DEDUCOES D                                         where D.COD_ZUQ = CONDIA_ZUQ.CODRE)  else coalesce((select first 1 RECDIS.COD_ZUQ                 from RECDIS                 inner join RECTAB on RECDIS.CODRE = RECTAB.CODRE                 where RECTAB.CODRENUMERO = CONDIA_ZUQ.CODRE), (replace(left(CONDIA_ZUQ.CODRE, 8), '.', ''))) end || VINCODIGO.VINCODIGO_ZUQ || VINCODIGO.VINCODIGO_ZUQ";
constexpr const char* B12 = "RIGHT('0000000000000'||CONDIA_ZUQ.CONTA,13)||COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) ";
// B13 concatenates: the bank; the agency with hyphens removed, left-padded to 6; the account with
// hyphens removed, left-padded to 13; one digit chosen from DESCON_DETALHE.BALCO_ZUQ, which is 1
// for any value not listed; and the ISF fallback. For example, agency '123-4' becomes '1234' and
// then '001234'.
constexpr const char* B13 = "DESCON.BANCO||RIGHT('000000'||replace(DESCON.AGENCIA, '-', ''),6)||RIGHT('0000000000000'||replace(CONDIA_ZUQ.CONTA, '-', ''),13)||CASE DESCON_DETALHE.BALCO_ZUQ WHEN '111115000' THEN 2 WHEN '111115001' THEN 3 WHEN '111115002' THEN 4 WHEN '111115003' THEN 5 WHEN '111115004' THEN 6 WHEN '111115099' THEN 7 ELSE 1 END|| COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) ";
constexpr const char* B14 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODLO, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO, CONDIA_ZUQ.CDPROGRAMA, CONDIA_ZUQ.CDPROJATIV, CONDIA_ZUQ.CDCATEC, VINCODIGO.VINCODIGO_ZUQ ";
// B15 and B16 build the same zero-padded chain: CODLO (5), function (2), subfunction (3), program
// (4) and action (4), e.g. CDFUNCAO '4' gives '04'. REPLACE then strips every dot from the whole
// chain. B15 appends all of CDCATEC inside the REPLACE, while B16 keeps only its first 9
// characters and then appends VINCODIGO_ZUQ outside it.
constexpr const char* B15 = "REPLACE(COALESCE(LEFT(CONDIA_ZUQ.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_ZUQ.CDFUNCAO,2)||RIGHT('000'||CONDIA_ZUQ.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_ZUQ.CDPROGRAMA,4)||RIGHT('0000'||CONDIA_ZUQ.CDPROJATIV,4)||CONDIA_ZUQ.CDCATEC,'.','') ";
constexpr const char* B16 = "REPLACE(COALESCE(LEFT(CONDIA_ZUQ.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_ZUQ.CDFUNCAO,2)||RIGHT('000'||CONDIA_ZUQ.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_ZUQ.CDPROGRAMA,4)||RIGHT('0000'||CONDIA_ZUQ.CDPROJATIV,4)||LEFT(CONDIA_ZUQ.CDCATEC,9),'.','')||VINCODIGO.VINCODIGO_ZUQ";
// B17 left-pads FORN_IDENT to 14 characters, or uses fourteen zeros when it is null, and then
// appends the ISF fallback.
constexpr const char* B17 = "COALESCE(RIGHT('00000000000000'||CONDIA_ZUQ.FORN_IDENT,14), '00000000000000')||COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) ";
// B18 ends with an AS ISF alias, as a select item. B19, used with it in PB case 8, is the key of
// ANO_DOC, CODLO padded to 5, and NDOC and NUMLIQ each padded to 7, followed by the ISF fallback.
constexpr const char* B18 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODLO, CONDIA_ZUQ.ANO_DOC, CONDIA_ZUQ.NDOC, CONDIA_ZUQ.NUMLIQ,COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ";
constexpr const char* B19 = "CONDIA_ZUQ.ANO_DOC||COALESCE(LEFT(CONDIA_ZUQ.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_ZUQ.NDOC,7)||RIGHT('0000000'||CONDIA_ZUQ.NUMLIQ,7)||COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN)";
constexpr const char* B20 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CODLO,CONDIA_ZUQ.NDOC, CONDIA_ZUQ.ANO_DOC ";
// Unlike B4, B21 left-pads CODLO and appends NDOC and ANO_DOC unpadded, so the length of the key
// varies with those values.
constexpr const char* B21 = "COALESCE(RIGHT('00000'||CONDIA_ZUQ.CODLO,5),'XXXXX')||CONDIA_ZUQ.NDOC||CONDIA_ZUQ.ANO_DOC ";
constexpr const char* B22 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV, CONDIA_ZUQ.EXERC_COMPET";
// B23 joins EXERC_COMPET, CDPROGRAMA and CDPROJATIV with no padding or separator.
constexpr const char* B23 = "CONDIA_ZUQ.EXERC_COMPET||CONDIA_ZUQ.CDPROGRAMA||CONDIA_ZUQ.CDPROJATIV ";
// R1 and R2 differ only in the AS ISF alias on the last item; they are the select and group texts
// of PR case 0.
constexpr const char* R1 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.VINGRUPO, CONDIA_ZUQ.VINCODIGO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF ";
constexpr const char* R2 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.VINGRUPO, CONDIA_ZUQ.VINCODIGO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN)";
constexpr const char* R3 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CDCATEC,CONDIA_ZUQ.CODLO,CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.CDFUNCAO,CONDIA_ZUQ.CDSUBFUNCAO, CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO,CONDIA_ZUQ.DATA_XML, CONDIA_ZUQ.ANO_DOC, CONDIA_ZUQ.NDOC,CONDIA_ZUQ.TPEM_NDOC, CONDIA_ZUQ.LICIT,CONDIA_ZUQ.NUMLIC,CONDIA_ZUQ.REGIMEDESPESA,CONDIA_ZUQ.FORN_TIPO,CONDIA_ZUQ.FORN_IDENT ";
}  // namespace
}  // namespace ac_pb_pr

const Tabela& TabelaAC()
{
    using namespace ac_pb_pr;
    // AC has a single band, so no case here depends on the exercise year. Case 0 passes vazio as
    // both select and group. Cases 2 and 5 pass ruleCommaDash and rule instead of a fixed list.
    static const Tabela tabela({BandaUnica({
        Caso({0}).A({"UG", "BALCO"}).S(vazio).G(vazio),
        Caso({1}).A({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"}).S(C1).G(igualS),
        Caso({2}).A({"UG", "BALCO", "CODRE"}).S(ruleCommaDash).G(ruleCommaDash),
        Caso({3}).A({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC", "FONGRUPO"})
            .S(C2).G(igualS),
        Caso({4}).A({"UG", "BALCO", "NDOC", "ANO_DOC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                     "CDCATEC", "FONGRUPO", "FORN_IDENT", "FORN_TIPO"})
            .S(C3).G(igualS),
        Caso({5}).A({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "FONGRUPO", "VINGRUPO",
                     "VINCODIGO"})
            .S(rule).G(rule),
        Caso({6}).A({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO"}).S(C4).G(igualS),
        Caso({7}).A({"UG", "BALCO", "NDOC", "ANO_DOC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                     "CDCATEC", "FONGRUPO", "FORN_IDENT", "FORN_TIPO"})
            .S(C3).G(igualS),
        Caso({8}).A({"UG", "BALCO", "CONTRATO", "ANO_CONTRATO"}).S(C5).G(igualS),
        Caso({9}).A({"UG", "BALCO", "CONTRATO", "ANO_CONTRATO"}).S(C5).G(igualS),
    })});
    // The function-local static is built on the first call and then lives until the program ends,
    // so callers may keep the returned reference.
    return tabela;
}

const Tabela& TabelaPB()
{
    using namespace ac_pb_pr;
    // In PB the year splits sit inside the cases. Case 4 switches its columns and select text at
    // 2021 but its group text at 2017. By these bounds, 2019 gets B8's select with B11's group,
    // while 2016 gets B8 with B10. Cases 5 and 6 switch only their group text, at 2017, and case 3
    // switches only its group text, at 2021.
    static const Tabela tabela({BandaUnica({
        Caso({0}).A({"UG", "BALCO"}).S(ruleComma).G(B1),
        Caso({1}).A({"UG", "BALCO", "ISF"}).S(rule1).G(B2),
        Caso({2}).A({"UG", "BALCO", "CODLO", "NDOC", "ANO_DOC"}).S(B3).G(B4),
        Caso({3}).A({"UG", "BALCO", "VINGRUPO", "VINCODIGO"}).S(B5)
            .G(PorAno({{AnoAte(2021), B6}, {AnoMaiorQue(2021), B7}})),
        Caso({4}).A(PorAno({{AnoAte(2021), Colunas({"UG", "BALCO", "CODRE", "VINCODIGO_ZUQ"})},
                            {AnoMaiorQue(2021), Colunas({"UG", "BALCO", "CODRE", "FONCODIGO"})}}))
            .S(PorAno({{AnoAte(2021), B8}, {AnoMaiorQue(2021), B9}}))
            .G(PorAno({{AnoMenorQue(2017), B10}, {AnoDesde(2017), B11}})),
        Caso({5}).A({"UG", "BALCO", "CONTA", "ISF"}).S(ruleComma)
            .G(PorAno({{AnoMenorQue(2017), B12}, {AnoDesde(2017), B13}})),
        Caso({6}).A({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC",
                     "VINCODIGO_ZUQ"})
            .S(B14).G(PorAno({{AnoMenorQue(2017), B15}, {AnoDesde(2017), B16}})),
        Caso({7}).A({"UG", "BALCO", "FORN_IDENT", "ISF"}).S(ruleComma).G(B17),
        Caso({8}).A({"UG", "BALCO", "CODLO", "NDOC", "NUMLIQ", "ISF"}).S(B18).G(B19),
        Caso({9}).A({"UG", "BALCO", "CODLO", "NDOC", "ANO_DOC"}).S(B20).G(B21),
        Caso({10}).A({"UG", "BALCO", "CDPROGRAMA", "CDPROJATIV", "EXERC_COMPET"}).S(B22).G(B23),
    })});
    return tabela;
}

const Tabela& TabelaPR()
{
    using namespace ac_pb_pr;
    // PR lists only cases 0, 2, 3, 9, 14 and 15. Four of them (2, 9, 14 and 15) pass none as their
    // group text.
    static const Tabela tabela({BandaUnica({
        Caso({0}).A({"UG", "BALCO", "ISF"}).S(R1).G(R2),
        Caso({2}).A({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "FONGRUPO",
                     "VINGRUPO", "VINCODIGO"})
            .S(ruleDash).G(none),
        Caso({3}).A({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "VINGRUPO", "VINCODIGO", "ISF"}).S(ruleDash).G(ruleDash),
        Caso({9}).A({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                     "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML", "ANO_DOC", "NDOC", "TPEM_NDOC", "LICIT", "NUMLIC",
                     "REGIMEDESPESA", "FORN_TIPO", "FORN_IDENT"})
            .S(R3).G(none),
        Caso({14}).A({"UG", "BALCO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC"}).S(ruleComma).G(none),
        Caso({15}).A({"UG", "BALCO", "CODLO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC"}).S(ruleComma).G(none),
    })});
    return tabela;
}

}  // namespace catalogue::campos
