// Balance-matrix field lists: select items, joins and group items that add the matrix's
// information columns to a query over the balances. The year is compared as text only.

#include "catalogue/fields/Tabelas.h"

namespace catalogue::campos {

namespace matriz {
namespace {
// Builds, once, a table that maps each year text and case number to three SQL fragments for a
// query over balance rows aliased A: select items (S), joins (L) and group items (G). Select
// fragments end in a comma so more columns can follow. Group fragments start with a comma so they
// can be appended after existing GROUP BY items. Paired select and group fragments, such as M4 and
// M5, repeat the same expressions without aliases, so they must be edited together. Rows that
// several bands share are built once and reused. Only case 6 takes a join computed at call time
// from its band.
constexpr const char* M1 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";
// Case 1 selects only PO, from the C row that M1 joins. Because the join is LEFT, an A row whose
// UG has no TABEMPRESA match still appears, with PO null.
constexpr const char* M2 = " C.CONTA_MATRIZ AS PO, ";
constexpr const char* M3 = " ,C.CONTA_MATRIZ ";
// FP is set only when BALCO starts with 1 or 2. It takes the row's own ISF, or
// X.IDENTIFICADOR_SUP_FINAN when that is null, and gives '1' for 'F' and '2' for anything else,
// including both being null. For example, balco '21110' with isf null and X 'F' gives '1', while
// balco '31110' gives null. No join here defines alias X, so the enclosing query must supply it.
constexpr const char* M4 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP,  ";
// Group counterpart of M4: the same two expressions without aliases, led by a comma like every
// group fragment here.
constexpr const char* M5 = " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END ";
// Adds a constant '0' DC, which needs no group item, so case 3 of 2018 pairs this with M5.
constexpr const char* M6 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, '0' DC ";
// M4 plus A.FONTE_STN as FR; M8 groups the same three expressions.
constexpr const char* M7 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN FR, ";
constexpr const char* M8 = " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN ";
// Case 5 drops FP and keeps PO and FR; M10 groups them.
constexpr const char* M9 = " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, ";
constexpr const char* M10 = " ,C.CONTA_MATRIZ, A.FONTE_STN ";
// Case 6 select for the 2018 and 2019 bands. No fixed join here defines D, so D must come from the
// join Juncao builds or from the enclosing query.
constexpr const char* M11 = " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, D.CONTA_MATRIZ AS NR, ";
constexpr const char* M12 = " ,C.CONTA_MATRIZ, A.FONTE_STN, D.CONTA_MATRIZ ";
// Case 7 of 2018 joins D by A.CDCATEC and E by both function and subfunction codes. A row that
// matches no E pair keeps FS null.
constexpr const char* M13 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ";
// ND keeps characters 1 to 8 of D.CONTA_MATRIZ, so '3390300100' gives '33903001'. M15 repeats the
// same SUBSTRING so that select and group match.
constexpr const char* M14 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND, ";
constexpr const char* M15 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) ";
// Case 8 of 2018: M4's FP plus a constant DC and FR. M8 groups it and leaves the constant out.
constexpr const char* M16 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, '0' AS DC, A.FONTE_STN AS FR,  ";
constexpr const char* M17 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, '0' DC, ";
// Join for the later cases 7 and 9: like M13 but without D, since ND then comes straight from
// A.CDCATEC_STN.
constexpr const char* M18 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ";
// ES maps A.TIPO_MSC 'ED' to '1' and 'SD' to '2'; any other value, or null, gives null.
constexpr const char* M19 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, ";
constexpr const char* M20 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END ";
// DC is '1' when B.CONTA_MATRIZ starts with '21', or when it starts with '22' and the resolved ISF
// is 'F'; otherwise it is null. For example, '22110' with resolved ISF 'P' gives null. Alias B,
// like X, must come from the enclosing query.
constexpr const char* M21 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN AS FR,  case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end DC, ";
constexpr const char* M22 = " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN, case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end ";
// Case 9 extends M19 with A.ANO_DOC as AI, and M24 groups it too.
constexpr const char* M23 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, ";
constexpr const char* M24 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC ";
// CF turns a zero complement into null: COMPFR_STN '000', or null, casts to 0 and yields null,
// while '07' yields '07' unchanged. A value that is not a whole number makes the cast fail in the
// database.
constexpr const char* M25 = " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, D.CONTA_MATRIZ AS NR, ";
constexpr const char* M26 = " ,C.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, D.CONTA_MATRIZ ";
constexpr const char* M27 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, ";
constexpr const char* M28 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END ";
constexpr const char* M29 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END AS ES, A.ANO_DOC AS AI, ";
constexpr const char* M30 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, A.CDCATEC_STN, CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END, A.ANO_DOC ";
// DC is null when the row's BALCO appears in stn_sql under ANEXO 'RGF02' with ITEM up to 19, a
// BALCO starting with '2' and EXERCICIO equal to the first cadcli.mexer; otherwise it is 1. The
// subquery is correlated on a.balco and is absent from M5, the group fragment this select is
// paired with.
constexpr const char* M31 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP,  case when exists (select first 1 x.balco from stn_sql x where x.ANEXO = 'RGF02' AND x.ITEM <=19 AND x.BALCO LIKE '2%' AND x.EXERCICIO=(select first 1 cadcli.mexer from cadcli) and x.balco = a.balco) then null else 1 end DC, ";
constexpr const char* M32 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN FR, CASE   WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL   ELSE A.COMPFR_STN END CF, ";
constexpr const char* M33 = " ,C.CONTA_MATRIZ, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) when 'F' then '1' else '2' end) else null END, A.FONTE_STN, CASE   WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL   ELSE A.COMPFR_STN END ";
constexpr const char* M34 = " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, CASE   WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL   ELSE A.COMPFR_STN END CF, ";
constexpr const char* M35 = " ,C.CONTA_MATRIZ, A.FONTE_STN, CASE   WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL   ELSE A.COMPFR_STN END ";
// NR falls back to RE.CONTA_MATRIZ when D gives null. RE, like D, must come from the Juncao join
// or the enclosing query.
constexpr const char* M36 = " C.CONTA_MATRIZ AS PO, A.FONTE_STN FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ) AS NR, ";
constexpr const char* M37 = " ,C.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ) ";
constexpr const char* M38 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, ";
constexpr const char* M39 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, A.CDCATEC_STN ";
// Case 8 of the last band: M21's FP and FR with M31's stn_sql-based DC, grouped by M8.
constexpr const char* M40 = " C.CONTA_MATRIZ AS PO, case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)  when 'F' then '1' else '2' end) else null end FP, A.FONTE_STN AS FR,  case when exists (select first 1 x.balco from stn_sql x where x.ANEXO = 'RGF02' AND x.ITEM <=19 AND x.BALCO LIKE '2%' AND x.EXERCICIO=(select first 1 cadcli.mexer from cadcli) and x.balco = a.balco) then null else 1 end DC, ";
// Case 9 of the last band keeps M29's columns except ES; M42 groups the same six expressions.
constexpr const char* M41 = " C.CONTA_MATRIZ AS PO, E.CONTA_MATRIZ AS FS, A.FONTE_STN AS FR, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END CF, A.CDCATEC_STN AS ND, A.ANO_DOC AS AI, ";
constexpr const char* M42 = " ,C.CONTA_MATRIZ, E.CONTA_MATRIZ, A.FONTE_STN, CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END, A.CDCATEC_STN, A.ANO_DOC ";

// Case 6 joins the revenue table in a way that depends on the revenue level, asked at the call.
Celula Juncao(BandaMatriz banda)
{
    // The band is captured by value, so the cell stays valid after Juncao returns. JuncaoReceita
    // runs only when the cell is evaluated with a context, so the case 6 join can depend on that
    // context as well as on the band.
    return Celula::Calculada([banda](const CamposContexto& ctx) { return JuncaoReceita(ctx, banda); });
}
}  // namespace
}  // namespace matriz

// Returns the same table on every call; the reference stays valid for the rest of the program.
const Tabela& TabelaMatriz()
{
    using namespace matriz;
    // The lambda runs on the first call only. C++ initializes a function-local static once, even
    // with concurrent callers.
    static const Tabela tabela = [] {
        // Rows several bands share.
        const Linha c0 = Caso({0}).S(vazio).L(vazio).G(vazio);
        // c0, c1 and c2 appear in every band. c4 and c5 appear in the first three bands. c8
        // appears only in 2019 and 2020/2021, since the other two bands define their own case 8.
        const Linha c1 = Caso({1}).S(M2).L(M1).G(M3);
        const Linha c2 = Caso({2}).S(M4).L(M1).G(M5);
        const Linha c4 = Caso({4}).S(M7).L(M1).G(M8);
        const Linha c5 = Caso({5}).S(M9).L(M1).G(M10);
        const Linha c8 = Caso({8}).S(M21).L(M1).G(M22);
        // The 2018 band has no case 9. The last band overrides cases 3, 4, 5 and 8 with variants
        // that add CF or the stn_sql-based DC.
        return Tabela({
            BandaDeTextos({QStringLiteral("2018")}, {
                c0, c1, c2,
                Caso({3}).S(M6).L(M1).G(M5),
                c4, c5,
                Caso({6}).S(M11).L(Juncao(BandaMatriz::Ano2018)).G(M12),
                Caso({7}).S(M14).L(M13).G(M15),
                Caso({8}).S(M16).L(M1).G(M8),
            }),
            BandaDeTextos({QStringLiteral("2019")}, {
                c0, c1, c2,
                Caso({3}).S(M17).L(M1).G(M5),
                c4, c5,
                Caso({6}).S(M11).L(Juncao(BandaMatriz::Ano2019)).G(M12),
                Caso({7}).S(M19).L(M18).G(M20),
                c8,
                Caso({9}).S(M23).L(M18).G(M24),
            }),
            BandaDeTextos({QStringLiteral("2020"), QStringLiteral("2021")}, {
                c0, c1, c2,
                Caso({3}).S(M17).L(M1).G(M5),
                c4, c5,
                Caso({6}).S(M25).L(Juncao(BandaMatriz::Anos2020e2021)).G(M26),
                Caso({7}).S(M27).L(M18).G(M28),
                c8,
                Caso({9}).S(M29).L(M18).G(M30),
            }),
            BandaDosOutrosTextos({
                c0, c1, c2,
                Caso({3}).S(M31).L(M1).G(M5),
                Caso({4}).S(M32).L(M1).G(M33),
                Caso({5}).S(M34).L(M1).G(M35),
                Caso({6}).S(M36).L(Juncao(BandaMatriz::Outros)).G(M37),
                Caso({7}).S(M38).L(M18).G(M39),
                Caso({8}).S(M40).L(M1).G(M8),
                Caso({9}).S(M41).L(M18).G(M42),
            }),
        });
    }();
    return tabela;
}

}  // namespace catalogue::campos
