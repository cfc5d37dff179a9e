// The revenue joins of the balance matrix's case 6: how a balance's revenue code reaches the
// revenue table depends on the exercise band, the revenue level and, for three states, a variant.

#include "catalogue/fields/Tabelas.h"

namespace catalogue::campos {

namespace receita {
namespace {
// J1, J2 and J4 key F on the first 12, 14 or 10 characters of CODRE plus '00', then join D as F's
// origin row. J3 keys D directly on the first 8 characters plus '00'. For example, CODRE
// '11125001010001' under J4 keys F on '111250010100'. Every join from J1 to J18 starts with
// TABEMPRESA as C and joins a RECTAB row as D.
constexpr const char* J1 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 12)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J2 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J3 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' ";
constexpr const char* J4 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 10)||'00'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
// J5 picks F's key from CODRE's prefix, in this order. Codes starting '97' have every '9' replaced
// by '1', not only the leading one, plus '00', so '9719' becomes '171100'. Other codes starting
// '9', except '999', drop the first character and keep 12. Codes starting '999' just get one '0'.
// All remaining codes keep their first 12. Only F rows with VALIDO 'S' join. J6 is the same with
// 14 in place of 12.
constexpr const char* J5 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J6 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 14) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 14)||'00' END AND F.VALIDO = 'S'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
// J7 keys D directly. A code starting '9' but not '999' goes through the first RECORC_DEDUCOES row
// whose COD_ZUQ equals CODRE, with dots removed, 8 characters kept and '00' added. When no such
// row exists the key is null and D stays empty. J13 is J7 plus the CONTA_MATRIZ test.
constexpr const char* J7 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE Z.COD_ZUQ = A.CODRE )                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S'";
// J8 keys D directly with the same branches as J5, but keeps 8 characters instead of 12.
constexpr const char* J8 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S'";
// J9 keeps 8 characters like J8 but appends '0000' where J8 appends '00', and reaches D through F.
constexpr const char* J9 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'0000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'0000' END AND F.VALIDO = 'S'  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
// J10 and J17 split codes starting '9' on whether a tenth character exists. A code of nine
// characters or fewer, e.g. '912345678', gives '12345678' plus '000000'. A longer code gives the
// 12 characters after the first, plus '00' in J10 or '0000' in J17. Every join from J10 on also
// requires CONTA_MATRIZ to be set on the row it matches.
constexpr const char* J10 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'                                         WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J11 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J12 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 14) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 14)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J13 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '9%' AND A.CODRE NOT LIKE '999%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') FROM 1 FOR 8)||'00' FROM RECORC_DEDUCOES Z WHERE Z.COD_ZUQ = A.CODRE )                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL ";
constexpr const char* J14 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL ";
// J15 differs from J16 only in its last branch: it keeps 10 characters plus '00' instead of 8 plus
// '0000'. Both give 12 characters for a code that is long enough.
constexpr const char* J15 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'0000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 10)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J16 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'0000'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'0000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 8)||'0000' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
constexpr const char* J17 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB F ON F.CODRENUMERO = CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) <> '') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'0000'                                         WHEN (A.CODRE LIKE '9%') and (substring(a.codre from 10 for 1) = '') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 12) ||'000000'                                         WHEN (A.CODRE LIKE '999%') THEN A.CODRE ||'0'                                         ELSE  substring(A.CODRE from 1 for 12)||'00' END AND F.VALIDO = 'S' AND F.CONTA_MATRIZ IS NOT NULL  LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ";
// J18 differs from J14 only for codes starting '999'. For those it keys D on the NUMERO that
// PEGA_NUMERO gives for the origin code of the RECTAB row whose CODRENUMERO equals CODRE.
constexpr const char* J18 = " LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN RECTAB D ON D.CODRENUMERO =  CASE                                         WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1') ||'00'                                         WHEN (A.CODRE LIKE '9%') AND (A.CODRE NOT LIKE '97%') AND (A.CODRE NOT LIKE '999%') THEN substring(A.CODRE from 2 for 8) ||'00'                                         WHEN (A.CODRE LIKE '999%') THEN (SELECT (SELECT H.NUMERO FROM PEGA_NUMERO(Y.CODRE_ORIGEM) H) FROM RECTAB Y WHERE Y.CODRENUMERO = A.CODRE)                                         ELSE  substring(A.CODRE from 1 for 8)||'00'  END AND D.VALIDO = 'S' AND D.CONTA_MATRIZ IS NOT NULL ";

// RE joins D's origin row, so it can only follow a join that defines D, which every J text does.
constexpr const char* RE = " LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ";

// Which field of the rule object picks between the two joins of a level.
enum class Variante { Nenhuma, UfReceita, Estado };

// An option given only a level and a join keeps the defaults below, so no variant is checked and
// uf and senao stay null.
struct Opcao {
    // Within each Regras the levels 8 to 11 appear once each, so at most one option matches a
    // given level.
    int nivel;
    const char* juncao;            // the join, or the one taken when the variant matches
    Variante variante = Variante::Nenhuma;
    const char* uf = nullptr;      // the state the variant compares with
    const char* senao = nullptr;   // the join of every other state
};

// The four options of one exercise band are visited in order, and the first whose level matches
// decides the join.
struct Regras {
    Opcao opcoes[4];
    bool comRE;  // the last band also joins the origin revenue row
};

// Each band's rules are function-local statics built on first use, so the returned reference stays
// valid. Outros, and any value the switch does not name, gets the last set.
const Regras& RegrasDaBanda(BandaMatriz banda)
{
    static const Regras r2018 = {{{8, J3}, {9, J4}, {10, J1}, {11, J2}}, false};
    // In 2019, level 8 keeps J7 only when the revenue UF is "PB" and takes J8 otherwise. Levels 9
    // to 11 have no variant.
    static const Regras r2019 = {
        {{8, J7, Variante::UfReceita, "PB", J8}, {9, J9}, {10, J5}, {11, J6}}, false};
    // From 2020, levels 9 and 10 compare the state rather than the revenue UF. For level 9, "PA"
    // keeps J15 and every other state gets J16. For level 10, only "MS" keeps J10.
    static const Regras r2020 = {
        {{8, J13, Variante::UfReceita, "PB", J14},
         {9, J15, Variante::Estado, "PA", J16},
         {10, J10, Variante::Estado, "MS", J11},
         {11, J12}},
        false};
    // The last set differs from the 2020 one in three ways: level 8 falls back to J18 instead of
    // J14, level 10's main join is J17 instead of J10, and RE is appended.
    static const Regras outros = {
        {{8, J13, Variante::UfReceita, "PB", J18},
         {9, J15, Variante::Estado, "PA", J16},
         {10, J17, Variante::Estado, "MS", J11},
         {11, J12}},
        true};
    switch (banda) {
    case BandaMatriz::Ano2018: return r2018;
    case BandaMatriz::Ano2019: return r2019;
    case BandaMatriz::Anos2020e2021: return r2020;
    case BandaMatriz::Outros: break;
    }
    return outros;
}
}  // namespace
}  // namespace receita

// Finds the band's rules, picks the option for the context's revenue level and returns its join,
// with RE appended in the last band. For example, band Outros, level 10 and state "SP": "SP" is
// not "MS", so J17 gives way to J11, and RE follows it.
QVariant JuncaoReceita(const CamposContexto& ctx, BandaMatriz banda)
{
    using namespace receita;
    const Regras& regras = RegrasDaBanda(banda);
    for (const Opcao& o : regras.opcoes) {
        // The level is asked anew for each comparison.
        if (ctx.nivelReceita() != o.nivel)
            continue;
        const char* juncao = o.juncao;
        if (o.variante != Variante::Nenhuma) {
            // The comparison is exact and case-sensitive, so "pb" does not match "PB". Every
            // option with a variant also sets senao, so the chosen join is never null.
            const QString& campo = o.variante == Variante::UfReceita ? ctx.ufReceita : ctx.estado;
            if (campo != QLatin1String(o.uf))
                juncao = o.senao;
        }
        // The constant is copied into a new QString, so appending RE leaves the constant text
        // unchanged.
        QString texto = QString::fromUtf8(juncao);
        if (regras.comRE)
            texto += QString::fromUtf8(RE);
        // The QString converts implicitly to a QVariant holding the text.
        return texto;
    }
    // A level without a join of its own gets no answer in every band: the origin join alone
    // would name a table the query never joins.
    return {};
}

}  // namespace catalogue::campos
