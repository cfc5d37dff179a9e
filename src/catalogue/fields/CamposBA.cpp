// Current-account fields of BA: two bands of exercise years with different case numbers; the
// year is read on entry. Only "A" and "S" are answered.

#include "catalogue/fields/Tabelas.h"

namespace catalogue::campos {

namespace ba {
namespace {
// T1 and T2 differ only by MES and are the select texts of the first band's cases 5 and 6. T1 is
// reused in the later band by cases 5, 17 and 18.
constexpr const char* T1 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODRE,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO ";
constexpr const char* T2 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODRE,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO,CONDIA_ZUQ.MES ";
// T3, T4 and T5 each extend the one before: T4 adds DATA_XML and T5 adds NUMEROATO and TIPOATO. T3
// is case 7 in the first band and case 4 in the later one.
constexpr const char* T3 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CDCATEC,CONDIA_ZUQ.CODLO,CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.CDFUNCAO,CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO ";
constexpr const char* T4 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CDCATEC, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.UO, CONDIA_ZUQ.UE, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO,CONDIA_ZUQ.DATA_XML ";
constexpr const char* T5 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CDCATEC, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.UO, CONDIA_ZUQ.UE, CONDIA_ZUQ.CDFUNCAO, CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO,CONDIA_ZUQ.DATA_XML,CONDIA_ZUQ.NUMEROATO,CONDIA_ZUQ.TIPOATO ";
// T6 is T7 with AD_PERIODO added. T6 serves case 19; T7 serves cases 20 and 21.
constexpr const char* T6 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.DATA_XML,CONDIA_ZUQ.ANO_DOC,CONDIA_ZUQ.NDOC,CONDIA_ZUQ.FORN_TIPO,CONDIA_ZUQ.FORN_IDENT,CONDIA_ZUQ.AD_PERIODO ";
constexpr const char* T7 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CODLO, CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.DATA_XML,CONDIA_ZUQ.ANO_DOC,CONDIA_ZUQ.NDOC,CONDIA_ZUQ.FORN_TIPO,CONDIA_ZUQ.FORN_IDENT ";
constexpr const char* T8 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.ANO_CONTRATO,CONDIA_ZUQ.NUMCONTRATO,CONDIA_ZUQ.FORN_TIPO,CONDIA_ZUQ.FORN_IDENT ";
// T9 is shared by case 28 of the first band and case 8 of the later band.
constexpr const char* T9 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO,  CONDIA_ZUQ.CODLO, CONDIA_ZUQ.UO,CONDIA_ZUQ.UE,CONDIA_ZUQ.NDOC,CONDIA_ZUQ.ANO_DOC ";
constexpr const char* T10 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.CDFUNCAO,CONDIA_ZUQ.CDSUBFUNCAO,CONDIA_ZUQ.CDPROGRAMA,CONDIA_ZUQ.CDPROJATIV,CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO ";
// T12 extends T11 with ANO_DOC and CODCONTRIBUICAO, for cases 34 and 33 respectively.
constexpr const char* T11 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO,CONDIA_ZUQ.ORGAOCONCESSOR,CONDIA_ZUQ.ORGAORECEBEDOR,CONDIA_ZUQ.MES ";
constexpr const char* T12 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO,CONDIA_ZUQ.ORGAOCONCESSOR,CONDIA_ZUQ.ORGAORECEBEDOR,CONDIA_ZUQ.MES,CONDIA_ZUQ.ANO_DOC,CONDIA_ZUQ.CODCONTRIBUICAO ";
constexpr const char* T13 = "CONDIA_ZUQ.UG,CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONGRUPO,CONDIA_ZUQ.VINGRUPO,CONDIA_ZUQ.VINCODIGO,CONDIA_ZUQ.ANO_CONTRATO,CONDIA_ZUQ.NUMCONTRATO,CONDIA_ZUQ.FORN_TIPO,CONDIA_ZUQ.FORN_IDENT,CONDIA_ZUQ.DATA_XML ";
// T14 is used only by case 9 of the later band.
constexpr const char* T14 = "CONDIA_ZUQ.UG, CONDIA_ZUQ.BALCO, CONDIA_ZUQ.FONGRUPO, CONDIA_ZUQ.ISF";

// Montar returns a freshly built Tabela on every call. TabelaBA calls it once to fill its static.
Tabela Montar()
{
    // The bands split at 2015, and case numbers mean different things on each side. Case 8, for
    // instance, has 14 or 16 columns up to 2015 but T9's seven columns afterwards. Inside the
    // first band case 8 splits again at 2014: T4 before 2014, T5 from then on with the two act
    // columns. Cases given as lists, such as {20, 21} or {22, 23, 24}, share one column list and
    // select text. Case 0 exists only in the first band, and case 99 is the same in both.
    return Tabela({
        BandaDeAnos(AnoAte(2015), {
            Caso({0}).A({"UG", "BALCO", "ISF"}).S(rule1),
            Caso({1}).A({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO"}).S(rule),
            Caso({2}).A({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"}).S(rule),
            Caso({3}).A({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"}).S(rule),
            Caso({4}).A({"UG", "BALCO", "CODRE"}).S(ruleDash),
            Caso({5}).A({"UG", "BALCO", "CODRE", "FONGRUPO", "VINGRUPO", "VINCODIGO"}).S(T1),
            Caso({6}).A({"UG", "BALCO", "CODRE", "FONGRUPO", "VINGRUPO", "VINCODIGO", "MES"}).S(T2),
            Caso({7})
                .A({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
                    "CDPROJATIV", "FONGRUPO", "VINGRUPO", "VINCODIGO"})
                .S(T3),
            Caso({8}).Anos(AnoMenorQue(2014))
                .A({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
                    "CDPROJATIV", "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML"})
                .S(T4),
            Caso({8}).Anos(AnoDesde(2014))
                .A({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
                    "CDPROJATIV", "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML", "NUMEROATO", "TIPOATO"})
                .S(T5),
            Caso({19})
                .A({"UG", "BALCO", "CODLO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC", "FORN_TIPO", "FORN_IDENT",
                    "AD_PERIODO"})
                .S(T6),
            Caso({20, 21})
                .A({"UG", "BALCO", "CODLO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC", "FORN_TIPO", "FORN_IDENT"})
                .S(T7),
            Caso({22, 23, 24}).A({"UG", "BALCO", "ANO_CONV", "NUMCONV", "DATA_XML", "FORN_TIPO", "FORN_IDENT"})
                .S(ruleComma),
            Caso({25}).A({"UG", "BALCO", "ANO_CONTRATO", "NUMCONTRATO", "FORN_TIPO", "FORN_IDENT"}).S(T8),
            Caso({27})
                .A({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
                    "CDPROJATIV", "FONGRUPO", "VINGRUPO", "VINCODIGO"})
                .S(ruleComma),
            Caso({28}).A({"UG", "BALCO", "CODLO", "UO", "UE", "NDOC", "ANO_DOC"}).S(T9),
            Caso({29}).A({"UG", "BALCO", "CODLO", "UO", "UE", "DATA_XML", "ANO_DOC", "NDOC"}).S(ruleComma),
            Caso({30}).A({"UG", "BALCO", "ORGAORECEBEDOR"}).S(rule1),
            Caso({31})
                .A({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "FONGRUPO", "VINGRUPO",
                    "VINCODIGO"})
                .S(T10),
            Caso({32}).A({"UG", "BALCO", "ORGAOCONCESSOR"}).S(rule1),
            Caso({33})
                .A({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "ORGAOCONCESSOR", "ORGAORECEBEDOR", "MES"})
                .S(T11),
            Caso({34})
                .A({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "ORGAOCONCESSOR", "ORGAORECEBEDOR", "MES",
                    "ANO_DOC", "CODCONTRIBUICAO"})
                .S(T12),
            Caso({35})
                .A({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "ANO_CONTRATO", "NUMCONTRATO", "FORN_TIPO",
                    "FORN_IDENT", "DATA_XML"})
                .S(T13),
            Caso({99}).A({"UG", "BALCO", "FICHA_DES"}).S(ruleDash),
        }),
        BandaDeAnos(AnoMaiorQue(2015), {
            Caso({1}).A({"UG", "BALCO", "ISF"}).S(rule1),
            Caso({2}).A({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"}).S(rule),
            Caso({3}).A({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO"}).S(rule),
            Caso({4})
                .A({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA",
                    "CDPROJATIV", "FONGRUPO", "VINGRUPO", "VINCODIGO"})
                .S(T3),
            Caso({5, 17, 18}).A({"UG", "BALCO", "CODRE", "FONGRUPO", "VINGRUPO", "VINCODIGO"}).S(T1),
            Caso({6, 7}).A({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"}).S(rule),
            Caso({8}).A({"UG", "BALCO", "CODLO", "UO", "UE", "NDOC", "ANO_DOC"}).S(T9),
            Caso({9}).A({"UG", "BALCO", "FONGRUPO", "ISF"}).S(T14),
            Caso({10}).A({"UG", "BALCO", "FONGRUPO"}).S(rule),
            Caso({11}).A({"UG", "BALCO", "FONGRUPO"}).S(ruleDash),
            Caso({14}).A({"UG", "BALCO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "EXERC_COMPET"})
                .S(rule),
            Caso({99}).A({"UG", "BALCO", "FICHA_DES"}).S(ruleDash),
        }),
    });
}
}  // namespace
}  // namespace ba

const Tabela& TabelaBA()
{
    // The static is initialised from Montar's result on the first call to TabelaBA. Later calls
    // return it without building again.
    static const Tabela tabela = ba::Montar();
    return tabela;
}

}  // namespace catalogue::campos
