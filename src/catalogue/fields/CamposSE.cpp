// Current-account fields of SE: one table for every exercise; the year is never read.

#include "catalogue/fields/Tabelas.h"

namespace catalogue::campos {

namespace se {
namespace {
// The select text of case 2, written out because the CONTA_TIPO value comes from a CASE over BALCO
// rather than from a plain column. ISF takes the same COALESCE that Item builds. Each of the two
// expressions carries an alias. With no source marker, the text compiles to one piece, so the
// source expression is never put into it.
constexpr const char* T1 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.BANCO, CONDIA_ZUQ.AGENCIA, CONDIA_ZUQ.CONTA_XML, CONDIA_ZUQ.DVCONTA_XML, CONDIA_ZUQ.CONTA, CASE   WHEN SUBSTRING(CONDIA_ZUQ.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE CONDIA_ZUQ.CONTA_TIPO END AS CONTA_TIPO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF, CONDIA_ZUQ.IE ";
// The same expressions as T1 with no aliases, used as case 2's G answer.
constexpr const char* T2 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.BANCO, CONDIA_ZUQ.AGENCIA, CONDIA_ZUQ.CONTA_XML, CONDIA_ZUQ.DVCONTA_XML, CONDIA_ZUQ.CONTA, CASE   WHEN SUBSTRING(CONDIA_ZUQ.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE CONDIA_ZUQ.CONTA_TIPO END,  COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN), CONDIA_ZUQ.IE ";

// Builds one band with no year test and rows without Anos or PorAno, so Responder never reads the
// year and a non-numeric exercise raises nothing. Each case number 0 to 21 appears once, so the
// first candidate row is the answer. Kinds a row leaves unset (L, ZUQS, ZUQG) give an invalid
// QVariant, as G of case 0 does through none. Example for case 21: S gives "CONDIA_ZUQ.UG,
// CONDIA_ZUQ.BALCO, COALESCE(CONDIA_ZUQ.ISF, CONPLA_ZUQ.IDENTIFICADOR_SUP_FINAN) AS ISF " and G
// gives the same items with no alias and no trailing blank.
Tabela Montar()
{
    // Cases 1 and 13 to 16 use Sobre so that S names columns the A list lacks, such as IE or
    // NDOC_TIPO. igualS makes G repeat S's text, aliases included.
    return Tabela({BandaUnica({
        Caso({0}).A({"UG", "BALCO"}).S(ruleComma).G(none),
        Caso({1}).A({"UG", "BALCO", "FONRO", "ISF"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "FONRO", "ISF", "IE"}))
            .G(Sobre(Regra::RuleDash, {"UG", "BALCO", "FONRO", "ISF", "IE"})),
        Caso({2}).A({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA_XML", "DVCONTA_XML", "CONTA_TIPO", "ISF"})
            .S(T1).G(T2),
        Caso({3}).A({"UG", "BALCO", "FORN_IDENT", "ISF"}).S(ruleDash).G(ruleDash),
        Caso({4}).A({"UG", "IE", "BALCO", "CODRE", "FONRO", "ISF"}).S(rule).G(rule),
        Caso({5}).A({"UG", "BALCO", "CODRE", "FONRO"}).S(rule).G(rule),
        Caso({6}).A({"UG", "BALCO", "CODRE", "FONRO"}).S(rule).G(rule),
        Caso({7})
            .A({"UG", "BALCO", "CDCATEC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "FONRO"})
            .S(rule).G(rule),
        Caso({8})
            .A({"UG", "IE", "BALCO", "NUMEROATO", "CDCATEC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
                "CDPROJATIV", "DECRETO_TIPOALT", "FONRO"})
            .S(rule).G(rule),
        Caso({9}).A({"UG", "BALCO", "CODLO", "NDOC"}).S(rule).G(rule),
        Caso({10}).A({"UG", "BALCO", "CODLO", "DATA_XML", "NDOC", "PKEMP"}).S(rule).G(rule),
        Caso({11}).A({"UG", "BALCO", "CODLO", "DATA_XML", "NDOC", "PKEMP", "NUMLIQ"}).S(rule).G(rule),
        Caso({12})
            .A({"UG", "BALCO", "CODLO", "NDOC", "ORDPGSEQ", "DATA_XML", "BANCO", "AGENCIA", "CONTA_XML", "DVCONTA_XML",
                "CONTA_TIPO", "CONTA", "FONRO", "PKEMP", "CDCATEC"})
            .S(rule).G(rule),
        Caso({13}).A({"UG", "BALCO", "CODLO", "DTREF", "NDOC", "ANO_DOC"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "CODLO", "DTREF", "NDOC", "ANO_DOC", "NDOC_TIPO"})).G(igualS),
        Caso({14}).A({"UG", "BALCO", "CODLO", "DATA_XML", "NDOC", "ANO_DOC"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "CODLO", "DATA_XML", "NDOC", "ANO_DOC", "NDOC_TIPO"})).G(igualS),
        Caso({15}).A({"UG", "BALCO", "CODLO", "DATA_XML", "NDOC", "ANO_DOC", "PKEMP", "NUMLIQ"})
            .S(Sobre(Regra::Rule,
                     {"UG", "BALCO", "CODLO", "DATA_XML", "NDOC", "ANO_DOC", "PKEMP", "NUMLIQ", "NDOC_TIPO"}))
            .G(igualS),
        Caso({16})
            .A({"UG", "BALCO", "CODLO", "NDOC", "ANO_DOC", "DATA_XML", "BANCO", "AGENCIA", "CONTA_XML", "DVCONTA_XML",
                "CONTA_TIPO", "ORDPGSEQ", "CONTA", "PKEMP", "CDCATEC"})
            .S(Sobre(Regra::Rule, {"UG", "BALCO", "CODLO", "NDOC", "ANO_DOC", "DATA_XML", "BANCO", "AGENCIA",
                                   "CONTA_XML", "DVCONTA_XML", "CONTA_TIPO", "ORDPGSEQ", "CONTA", "NDOC_TIPO", "PKEMP",
                                   "CDCATEC"}))
            .G(igualS),
        Caso({17}).A({"UG", "BALCO", "CODLO", "DATAE", "NDOC", "FORN_IDENT"}).S(rule).G(rule),
        Caso({18}).A({"UG", "BALCO", "ORGAORECEBEDOR"}).S(rule).G(rule),
        Caso({19}).A({"UG", "BALCO", "ORGAOCONCESSOR"}).S(rule).G(rule),
        Caso({20}).A({"UG", "BALCO", "CODLO", "ISF", "NDOC"}).S(rule).G(rule),
        Caso({21}).A({"UG", "BALCO", "ISF"}).S(rule).G(ruleDash),
    })});
}
}  // namespace
}  // namespace se

// The function-local static builds the table on the first call; C++ runs that initialisation once
// even under concurrent first calls. A notation error throws logic_error out of this first call,
// and the next call retries the build.
const Tabela& TabelaSE()
{
    static const Tabela tabela = se::Montar();
    return tabela;
}

}  // namespace catalogue::campos
