// Current-account fields of PA and PE. PA never reads the year and answers no "G"; PE's "G" is
// one key expression per case, and five of its cases read the year when one of their kinds is
// asked for.

#include "catalogue/fields/Tabelas.h"

namespace catalogue::campos {

namespace pa_pe {
namespace {
constexpr const char* T1 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA, CONDIA_ZUQ.CDPROJATIV, CONDIA_ZUQ.CDCATEC||'.'||COALESCE(CONDIA_ZUQ.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_ZUQ.FONINDUSO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.FONCODIGO ";
// Case 8 select: the 22 plain columns of its A list, in the same order, without EVZUQ and
// HISTOZUQ.
constexpr const char* T2 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CDCATEC,CONDIA_ZUQ.CODLO,CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.CDFUNCAO,CONDIA_ZUQ.CDSUBFUNCAO, CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV,CONDIA_ZUQ.FONINDUSO,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.FONCODIGO,CONDIA_ZUQ.DATA_XML, CONDIA_ZUQ.ANO_DOC, CONDIA_ZUQ.NDOC,CONDIA_ZUQ.TPEM_NDOC, CONDIA_ZUQ.LICIT,CONDIA_ZUQ.NUMLIC,CONDIA_ZUQ.REGIMEDESPESA,CONDIA_ZUQ.FORN_TIPO,CONDIA_ZUQ.FORN_IDENT ";
// Case 13 select: T1 with MES and EXERC_COMPET added after BALCO.
constexpr const char* T3 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.MES, CONDIA_ZUQ.EXERC_COMPET, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA, CONDIA_ZUQ.CDPROJATIV, CONDIA_ZUQ.CDCATEC||'.'||COALESCE(CONDIA_ZUQ.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_ZUQ.FONINDUSO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.FONCODIGO ";
// Key for PE case 0: UG, BALCO and an ISF code joined together. The row's ISF wins over
// CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN; 'F' maps to '1', 'P' to '2', and anything else, both nulls
// included, to '99'. For example, UG '01', BALCO '111' and 'P' give '011112'.
constexpr const char* T4 = "CONDIA_ZUQ.UG||CONDIA_ZUQ.BALCO||CASE   WHEN coalesce(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END  AS ISF ";
// T4's ISF code on its own, used as the key for case 1.
constexpr const char* T5 = "CASE   WHEN coalesce(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END";
// Key for the AnoAte(2014) row of case 2: function, subfunction, the first 9 characters of CDCATEC
// and VINCODIGO.VINCODIGO_ZUQ joined, then every dot removed. T7 and T8 differ only in the last
// part.
constexpr const char* T6 = "REPLACE((CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_ZUQ),'.','') ";
constexpr const char* T7 = "REPLACE((CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||(CONDIA_ZUQ.VINGRUPO||CONDIA_ZUQ.VINCODIGO)),'.','') ";
constexpr const char* T8 = "REPLACE((CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||(CONDIA_ZUQ.FONRO)),'.','') ";
// CODRE is padded with '000' and its rightmost 11 characters are kept. So '12345678' becomes
// '12345678000', while an 11-character CODRE loses its first three characters. Dots are removed
// only after this cut, so any dots count toward the 11.
constexpr const char* T9 = "REPLACE((RIGHT(CONDIA_ZUQ.CODRE||'000',11)|| VINCODIGO.VINCODIGO_ZUQ), '.', '')";
constexpr const char* T10 = "REPLACE((RIGHT(CONDIA_ZUQ.CODRE||'000',11)||(CONDIA_ZUQ.VINGRUPO||CONDIA_ZUQ.VINCODIGO)), '.', '')";
// Cutting CODRE to 8 characters first keeps the padded value at most 11 long, so RIGHT never drops
// its start: '123456789' gives '12345678000'.
constexpr const char* T11 = "REPLACE((RIGHT(substring(CONDIA_ZUQ.CODRE from 1 for 8)||'000',11)||(CONDIA_ZUQ.VINGRUPO||CONDIA_ZUQ.VINCODIGO)), '.', '')";
constexpr const char* T12 = "REPLACE((RIGHT(substring(CONDIA_ZUQ.CODRE from 1 for 8)||'000',11)||(CONDIA_ZUQ.FONRO)), '.', '')";
// Cases 4 and 5 extend the case 2 keys with ANO_DOC. It comes first in T13 to T15 and last in T16
// to T18, so the two cases build different keys from the same columns.
constexpr const char* T13 = "REPLACE((CONDIA_ZUQ.ANO_DOC||CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_ZUQ),'.','') ";
constexpr const char* T14 = "REPLACE((CONDIA_ZUQ.ANO_DOC||CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||(CONDIA_ZUQ.VINGRUPO||CONDIA_ZUQ.VINCODIGO)),'.','') ";
constexpr const char* T15 = "REPLACE((CONDIA_ZUQ.ANO_DOC||CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||(CONDIA_ZUQ.FONRO)),'.','') ";
constexpr const char* T16 = "REPLACE((CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||VINCODIGO.VINCODIGO_ZUQ||CONDIA_ZUQ.ANO_DOC),'.','') ";
constexpr const char* T17 = "REPLACE((CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||(CONDIA_ZUQ.VINGRUPO||CONDIA_ZUQ.VINCODIGO)||CONDIA_ZUQ.ANO_DOC),'.','') ";
constexpr const char* T18 = "REPLACE((CONDIA_ZUQ.CDFUNCAO||CONDIA_ZUQ.CDSUBFUNCAO||SUBSTRING(CONDIA_ZUQ.CDCATEC from 1 for 9)||(CONDIA_ZUQ.FONRO)||CONDIA_ZUQ.ANO_DOC),'.','') ";
// Case 6 select. ISF here is the resolved letter, while T20 encodes it as a digit.
constexpr const char* T19 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.BANCO, CONDIA_ZUQ.AGENCIA, CONDIA_ZUQ.DVAGENCIA, CONDIA_ZUQ.CONTA_XML, CONDIA_ZUQ.DVCONTA_XML, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF  ";
// Each bank part is left-padded with zeros and cut to a fixed width of 3, 5, 1, 11 and 1 before
// the ISF code is added. For example, BANCO '1' becomes '001' and AGENCIA '1234' becomes '01234'.
// Longer values lose leading characters. Since padding is done by concatenation, a null part makes
// the whole key null.
constexpr const char* T20 = "REPLACE(( RIGHT(('000'||CONDIA_ZUQ.BANCO),3)    || RIGHT(('000000'||CONDIA_ZUQ.AGENCIA),5) || RIGHT(('0'||CONDIA_ZUQ.DVAGENCIA),1) ||  RIGHT(('00000000000'||CONDIA_ZUQ.CONTA_XML),11) || RIGHT(('0'||CONDIA_ZUQ.DVCONTA_XML),1) || CASE   WHEN coalesce(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END),'.','') ";
// Key for the AnosDe(2015, 2020) row of case 7. The neighbouring rows use VINCODIGO.VINCODIGO_ZUQ
// or CONDIA_ZUQ.FONRO instead.
constexpr const char* T21 = "(CONDIA_ZUQ.VINGRUPO||CONDIA_ZUQ.VINCODIGO) ";

// Most cases build S with Sobre over their A names minus EVZUQ and HISTOZUQ. Cases 4, 8 and 13 use
// literal fragments, and case 6 uses the shared rule. There is no case 16. Cases 0 and 12 hold the
// same rows, as do 10 and 11, and 1, 15, 17 and 18.
Tabela MontarPA()
{
    return Tabela({BandaUnica({
        Caso({0}).A({"UG", "BALCO", "EVZUQ", "HISTOZUQ"}).S(Sobre(Regra::RuleComma, {"UG", "BALCO"})),
        Caso({1}).A({"UG", "BALCO", "ISF", "EVZUQ", "HISTOZUQ"}).S(Sobre(Regra::Rule1, {"UG", "BALCO", "ISF"})),
        Caso({2}).A({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA_XML", "EVZUQ", "HISTOZUQ"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "BANCO", "AGENCIA", "CONTA_XML"})),
        Caso({3})
            .A({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA_XML", "FONINDUSO", "FONGRUPO", "FONCODIGO", "EVZUQ",
                "HISTOZUQ"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "BANCO", "AGENCIA", "CONTA_XML", "FONINDUSO", "FONGRUPO",
                                   "FONCODIGO"})),
        Caso({4})
            .A({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC",
                "SUBDESDOBRO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "EVZUQ", "HISTOZUQ"})
            .S(T1),
        Caso({5}).A({"UG", "BALCO", "CODRE", "FONINDUSO", "FONGRUPO", "FONCODIGO", "EVZUQ", "HISTOZUQ"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "CODRE", "FONINDUSO", "FONGRUPO", "FONCODIGO"})),
        Caso({6}).A({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"}).S(rule),
        Caso({7}).A({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "", ""})
            .S(Sobre(Regra::RuleDash, {"UG", "BALCO", "FORN_IDENT"})),
        Caso({8})
            .A({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                "FONINDUSO", "FONGRUPO", "FONCODIGO", "DATA_XML", "ANO_DOC", "NDOC", "TPEM_NDOC", "LICIT", "NUMLIC",
                "REGIMEDESPESA", "FORN_TIPO", "FORN_IDENT", "EVZUQ", "HISTOZUQ"})
            .S(T2),
        Caso({9}).A({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "ISF", "EVZUQ", "HISTOZUQ"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "ISF"})),
        Caso({10}).A({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "EVZUQ", "HISTOZUQ"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO"})),
        Caso({11}).A({"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "EVZUQ", "HISTOZUQ"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "FONINDUSO", "FONGRUPO", "FONCODIGO"})),
        Caso({12}).A({"UG", "BALCO", "EVZUQ", "HISTOZUQ"}).S(Sobre(Regra::RuleComma, {"UG", "BALCO"})),
        Caso({13})
            .A({"UG", "BALCO", "MES", "EXERC_COMPET", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                "CDCATEC", "SUBDESDOBRO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "EVZUQ", "HISTOZUQ"})
            .S(T3),
        Caso({14})
            .A({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "EXERC_COMPET", "EVZUQ",
                "HISTOZUQ"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV",
                                   "EXERC_COMPET"})),
        Caso({15}).A({"UG", "BALCO", "ISF", "EVZUQ", "HISTOZUQ"}).S(Sobre(Regra::Rule1, {"UG", "BALCO", "ISF"})),
        Caso({17}).A({"UG", "BALCO", "ISF", "EVZUQ", "HISTOZUQ"}).S(Sobre(Regra::Rule1, {"UG", "BALCO", "ISF"})),
        Caso({18}).A({"UG", "BALCO", "ISF", "EVZUQ", "HISTOZUQ"}).S(Sobre(Regra::Rule1, {"UG", "BALCO", "ISF"})),
    })});
}

// Each of cases 2, 3, 4, 5 and 7 has one row per year range, split at 2014/2015 and at 2020; case
// 3 is also split at 2017/2018. The rows for years after 2020 list FONRO instead of VINGRUPO and
// VINCODIGO, matching their keys. The case 5 row after 2020 is the only one whose S is a Sobre
// over names, and it leaves CDCATEC out of them.
Tabela MontarPE()
{
    // The single band means the year is chosen per row through AnosPorTipo, not per band.
    return Tabela({BandaUnica({
        Caso({0}).A({"UG", "BALCO", "ISF"}).S(ruleComma).G(T4),
        Caso({1}).A({"UG", "BALCO", "ISF"}).S(rule1).G(T5),
        Caso({2}).AnosPorTipo(AnoAte(2014))
            .A({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T6),
        Caso({2}).AnosPorTipo(AnosDe(2015, 2020))
            .A({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T7),
        Caso({2}).AnosPorTipo(AnoMaiorQue(2020))
            .A({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "FONRO"})
            .S(rule1).G(T8),
        Caso({3}).AnosPorTipo(AnoAte(2014)).A({"UG", "BALCO", "CODRE", "VINGRUPO", "VINCODIGO"}).S(rule1).G(T9),
        Caso({3}).AnosPorTipo(AnosDe(2015, 2017)).A({"UG", "BALCO", "CODRE", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T10),
        Caso({3}).AnosPorTipo(AnosDe(2018, 2020)).A({"UG", "BALCO", "CODRE", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T11),
        Caso({3}).AnosPorTipo(AnoMaiorQue(2020)).A({"UG", "BALCO", "CODRE", "FONRO"}).S(rule1).G(T12),
        Caso({4}).AnosPorTipo(AnoAte(2014))
            .A({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T13),
        Caso({4}).AnosPorTipo(AnosDe(2015, 2020))
            .A({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T14),
        Caso({4}).AnosPorTipo(AnoMaiorQue(2020))
            .A({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "FONRO"})
            .S(rule1).G(T15),
        Caso({5}).AnosPorTipo(AnoAte(2014))
            .A({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T16),
        Caso({5}).AnosPorTipo(AnosDe(2015, 2020))
            .A({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "VINGRUPO", "VINCODIGO"})
            .S(rule1).G(T17),
        Caso({5}).AnosPorTipo(AnoMaiorQue(2020))
            .A({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "FONRO"})
            .S(Sobre(Regra::Rule1, {"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "FONRO"}))
            .G(T18),
        Caso({6}).A({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "ISF"})
            .S(T19).G(T20),
        Caso({7}).AnosPorTipo(AnoAte(2014)).A({"UG", "BALCO", "VINGRUPO", "VINCODIGO"})
            .S(rule).G("VINCODIGO.VINCODIGO_ZUQ "),
        Caso({7}).AnosPorTipo(AnosDe(2015, 2020)).A({"UG", "BALCO", "VINGRUPO", "VINCODIGO"}).S(rule).G(T21),
        Caso({7}).AnosPorTipo(AnoMaiorQue(2020)).A({"UG", "BALCO", "FONRO"}).S(rule).G("(CONDIA_ZUQ.FONRO) "),
    })});
}
}  // namespace
}  // namespace pa_pe

// MontarPA builds the table on the first call, and later calls share it. C++ initializes the
// static once, even if calls race.
const Tabela& TabelaPA()
{
    static const Tabela tabela = pa_pe::MontarPA();
    return tabela;
}

// Same as TabelaPA, for the PE table.
const Tabela& TabelaPE()
{
    static const Tabela tabela = pa_pe::MontarPE();
    return tabela;
}

}  // namespace catalogue::campos
