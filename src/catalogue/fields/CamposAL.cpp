// Current-account fields of AL from 2022 on, with the join fragment that the select items need.
// Asked directly, never through the dispatch by chart state; the year is read on entry.

#include "catalogue/fields/Tabelas.h"

namespace catalogue::campos {

namespace al {
namespace {
// L1 maps C.TIPO to a PO literal. The values 1, 2 and 8 each pick their own literal; any other
// value falls to the same literal as 1, including the null seen when no TABEMPRESA row matches. C
// is the alias joined by L3, which is why every case except 0 passes L3.
constexpr const char* L1 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END AS PO, ";
// L2 is L1's group-by counterpart: it opens with a comma so it can follow an existing list and
// repeats the expression without the alias. Select fragments end with a comma instead. The same
// pairing holds for L4/L5, L7/L8, L9/L10, L11/L12, L13/L14, L15/L16 and L17/L18.
constexpr const char* L2 = " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END  ";
constexpr const char* L3 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";
// L4 adds FP. For BALCO starting with 1 or 2, FP is '1' when the ISF fallback is 'F' and '2' for
// anything else, including null; for any other BALCO it is null. For example, BALCO '211...' with
// ISF null and chart identifier 'F' gives '1'. Alias B is read here but is not joined by L3.
constexpr const char* L4 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP,  ";
constexpr const char* L5 = " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END , case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END ";
// L6 is L4 plus DC, a constant '0'. A constant needs no group item, so case 3 reuses L5 as its
// group text.
constexpr const char* L6 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END  AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, '0' DC, ";
// FR is the first four characters of FONRO. CO takes characters 5 to 8 of FONRO, or of '00000000'
// when FONRO is null. CO is null when that piece is empty or reads as zero, and is the piece
// itself otherwise. The empty test comes first, so the integer cast only sees a non-empty piece.
// For example, '15001234' gives FR '1500' and CO '1234', while '15000000' gives CO null.
constexpr const char* L7 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END  AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, SUBSTRING(A.FONRO FROM 1 FOR 4) FR, CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END CO, ";
constexpr const char* L8 = " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END , case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, SUBSTRING(A.FONRO FROM 1 FOR 4), CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END ";
constexpr const char* L9 = "  CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END AS PO, SUBSTRING(A.FONRO FROM 1 FOR 4) FR, CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END CO, ";
constexpr const char* L10 = " , CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END, SUBSTRING(A.FONRO FROM 1 FOR 4), CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END ";
// L11 adds NR, the first eight characters of CODRE, after the PO, FR and CO items.
constexpr const char* L11 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END PO,  SUBSTRING(A.FONRO FROM 1 FOR 4) FR, CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END CO, SUBSTRING(A.CODRE FROM 1 FOR 8) AS NR, ";
constexpr const char* L12 = " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END , SUBSTRING(A.FONRO FROM 1 FOR 4), CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END, SUBSTRING(A.CODRE FROM 1 FOR 8) ";
// FS concatenates the function and subfunction codes, e.g. '10' and '301' give '10301'. L14 groups
// by the two columns separately, which also fixes FS. ND is CDCATEC unchanged.
constexpr const char* L13 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END as PO, A.CDFUNCAO||A.CDSUBFUNCAO AS FS, SUBSTRING(A.FONRO FROM 1 FOR 4) FR, CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END CO, A.CDCATEC AS ND, ";
constexpr const char* L14 = " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END, A.CDFUNCAO, A.CDSUBFUNCAO,SUBSTRING(A.FONRO FROM 1 FOR 4), CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END, A.CDCATEC ";
// DC in L15 is '1' for any BALCO starting with '21'. It is also '1' for a BALCO starting with '22'
// whose ISF fallback is 'F'. Otherwise it is null, e.g. for '22...' with 'P'. L16 repeats the
// whole expression, so the two have to change together.
constexpr const char* L15 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, SUBSTRING(A.FONRO FROM 1 FOR 4) FR,  case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC, ";
constexpr const char* L16 = " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, SUBSTRING(A.FONRO FROM 1 FOR 4), case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end ";
// L17 is L13 plus AI, the document year ANO_DOC. L18 groups on it as well.
constexpr const char* L17 = " CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END AS PO, A.CDFUNCAO||A.CDSUBFUNCAO AS FS, SUBSTRING(A.FONRO FROM 1 FOR 4) FR, CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END CO, A.CDCATEC AS ND, A.ANO_DOC AS AI, ";
constexpr const char* L18 = " ,CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END, A.CDFUNCAO, A.CDSUBFUNCAO, SUBSTRING(A.FONRO FROM 1 FOR 4), CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS varchar(4)) = '' THEN NULL   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END, A.CDCATEC, A.ANO_DOC ";
}  // namespace
}  // namespace al

const Tabela& TabelaAL()
{
    using namespace al;
    // Only years from 2022 on fall in the single band. Case 0 passes vazio for select, group and
    // join alike. Cases 1 to 9 each pair one select fragment with its group counterpart and the L3
    // join.
    static const Tabela tabela({BandaDeAnos(AnoDesde(2022), {
        Caso({0}).A({"UG", "BALCO"}).S(vazio).G(vazio).L(vazio),
        Caso({1}).A({"UG", "BALCO"}).S(L1).G(L2).L(L3),
        Caso({2}).A({"UG", "BALCO", "ISF"}).S(L4).G(L5).L(L3),
        Caso({3}).A({"UG", "BALCO", "ISF"}).S(L6).G(L5).L(L3),
        Caso({4}).A({"UG", "BALCO", "ISF", "FONRO"}).S(L7).G(L8).L(L3),
        Caso({5}).A({"UG", "BALCO", "FONRO"}).S(L9).G(L10).L(L3),
        Caso({6}).A({"UG", "BALCO", "CODRE", "FONRO"}).S(L11).G(L12).L(L3),
        Caso({7}).A({"UG", "BALCO", "CDCATEC", "CDFUNCAO", "CDSUBFUNCAO", "FONRO"}).S(L13).G(L14).L(L3),
        Caso({8}).A({"UG", "BALCO", "ISF", "FONRO"}).S(L15).G(L16).L(L3),
        Caso({9}).A({"UG", "BALCO", "CDCATEC", "CDFUNCAO", "CDSUBFUNCAO", "FONRO", "ANO_DOC", "NDOC"})
            .S(L17).G(L18).L(L3),
    })});
    // The table is built once, on the first call, and the same object is returned by reference
    // afterwards.
    return tabela;
}

}  // namespace catalogue::campos
