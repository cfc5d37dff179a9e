/*
 * Builds fixed SQL text for several report statements and catalogue checks, returning each as a
 * list of named Sql entries made of a label and query text. The StatementNN functions take date or
 * year strings and paste them straight into the text, so callers must pass them in the exact form
 * the queries compare against. The one exception is Statement04's restos query, which keeps named
 * :inicio and :termino placeholders and carries their values alongside as "name=value" strings.
 * The functions share no state beyond the file-local CRLF constant and the lines() helper, so they
 * can be called in any order. Within each returned list, the order of entries is fixed by the
 * order of the appends.
 */
#include "StatementSql.h"

namespace sqltext {

namespace {

// Separator used by lines(). Queries built with it have their pieces on separate lines ending in
// carriage return plus line feed, so their text differs byte for byte from a plain "\n" join.
const QString CRLF = QStringLiteral("\r\n");

// No separator is added after the last piece. An empty list gives an empty string, and an empty
// element becomes a blank line, as in Statement05's block C.
QString lines(const QStringList& l) { return l.join(CRLF); }

}  // namespace

// dtp is pasted into quoted comparisons with DATAE and DTPAG and into the CALCULA_APAGAR argument.
// yp is pasted into quoted comparisons with EXTRACT(YEAR ...). The result holds five fixed queries
// followed by one entry per Agg, eleven entries in all.
QList<Sql> Statement01(const QString& dtp, const QString& yp)
{
    QList<Sql> out;
    // check ends in "AND ", so each of the next two entries must append exactly one predicate to
    // finish the WHERE clause.
    const QString check =
        "SELECT DESPES.* FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA INNER JOIN DESFOR ON "
        "DESFOR.CODIF=DESPES.CODIF WHERE DESDIS.BALCO LIKE '3211%' AND VADEM>=0 AND ";
    // SUBSTRING(... FROM 5 FOR 2) takes characters 5 and 6, so a value such as 'ABCDEFG' yields
    // 'EF'. An empty result or a NULL column marks the row for the check.
    out << Sql{"01 sem poder e órgão", check + "(DESPES.CODLO_ANT IS NULL OR SUBSTRING(DESPES.CODLO_ANT FROM 5 FOR 2) = '') "};
    out << Sql{"01 sem modalidade", check + "(DESPES.CATEC_ANT IS NULL OR SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '') "};
    out << Sql{"01 órgãos",
               "SELECT DISTINCT   CAST('1' AS INTEGER) AS ORDEM,   CAST('2' AS INTEGER) AS GRUPO,   "
               "CAST(TABORGAO.PODER AS VARCHAR(2)) AS \"PODER\",   CAST(TABORGAO.PODER||TABORGAO.ORGAO AS VARCHAR(7)) "
               "AS \"ORGAO\",   CAST(TABORGAO.NOME AS VARCHAR(80)) AS \"NOME\", DESPES.FONTE_STN FROM TABORGAO INNER "
               "JOIN DESPES ON SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 4) = (TABORGAO.PODER||TABORGAO.ORGAO) ORDER BY "
               "1, 3, 4, 5 ASCENDING"};
    out << Sql{"01 tipos de órgão",
               "SELECT DISTINCT (A.PODER||A.ORGAO) AS ORGAO,   CASE   WHEN C.CATEC_ANT LIKE '_._.91%' THEN 'I'   WHEN "
               "D.TIPO = 2 THEN 'L'   ELSE 'E' END AS TIPO FROM TABORGAO A  INNER JOIN DESDIS B ON B.PODER = A.PODER "
               "AND B.ORGAO = A.ORGAO  INNER JOIN TABEMPRESA D ON D.EMPRESA = B.EMPRESA LEFT JOIN DESPES C ON C.FICHA "
               "= B.FICHA"};
    out << Sql{"01 tipo de entidade do poder",
               "SELECT FIRST 1   CASE TABEMPRESA.TIPO     WHEN 2 THEN '02'     ELSE '01'   END AS TIPO from "
               "TABEMPRESA INNER JOIN DESDIS ON DESDIS.EMPRESA = TABEMPRESA.EMPRESA WHERE     DESDIS.PODER = 01"};

    // One head per union branch. Branches 0 and 1 share GRUPO '0' but take 2 versus 4 leading
    // characters of CODLO_ANT as the third column, and branch 2 uses GRUPO '9' with 2 characters.
    // UNION takes its column names from the first SELECT, so only head 0 needs the aliases. Each
    // head ends in ", " so the aggregate expression can follow directly.
    const QStringList heads = {
        "SELECT '0' AS \"GRUPO\", DESDIS.RPROC AS \"PROC\", SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 2) AS \"PODER\", "
        "DESPES.FONTE_STN, ",
        "SELECT '0' AS \"GRUPO\", DESDIS.RPROC, SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 4), DESPES.FONTE_STN, ",
        "SELECT '9' AS \"GRUPO\", DESDIS.RPROC, SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 2), DESPES.FONTE_STN, ",
    };
    const QString despesSource = "FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA ";
    // Holds the parts that vary per aggregate. date must be empty or start with "AND " and end in
    // a space, because it is placed between the modality test and the CODLO_ANT test. closing is
    // appended after the final GROUP BY.
    struct Agg {
        const char* name;
        QString value, source, date, closing;
    };
    // "01 RP_APAGAR" has an empty date predicate because its cut-off goes into the
    // CALCULA_APAGAR(dtp) call in its FROM clause instead.
    const QList<Agg> aggs = {
        {"01 RP_ANT", "COALESCE(SUM(DESPES.VADEM),0)", despesSource,
         "AND (EXTRACT(YEAR FROM DESPES.DATAE) < '" + yp + "') ", "ORDER BY 1, 2 "},
        {"01 RP_EXER", "COALESCE(SUM(DESPES.VADEM),0)", despesSource,
         "AND (EXTRACT(YEAR FROM DESPES.DATAE) = '" + yp + "') ", "ORDER BY 1, 2 "},
        {"01 RP_CANC", "COALESCE(SUM(DESPES.VADEM),0)", despesSource,
         "AND (DESPES.VADEM < 0) AND (DESPES.DATAE <= '" + dtp + "') ", "ORDER BY 1, 2 "},
        {"01 RP_PAGO", "COALESCE(SUM(VIEWVAPAG.VAPAG),0)",
         "FROM VIEWVAPAG     INNER JOIN DESPES ON DESPES.PKEMP = VIEWVAPAG.PKEMP     INNER JOIN DESDIS ON "
         "DESDIS.FICHA = DESPES.FICHA ",
         "AND (VIEWVAPAG.DTPAG <= '" + dtp + "') ", "ORDER BY 1, 2"},
        {"01 RP_LIQ", "COALESCE(SUM(VIEWLIQ.VADEM),0)",
         "FROM VIEWLIQ     INNER JOIN DESPES ON DESPES.PKEMP = VIEWLIQ.PKEMP     INNER JOIN DESDIS ON DESDIS.FICHA "
         "= DESPES.FICHA ",
         "AND (VIEWLIQ.DATAE <= '" + dtp + "') ", "ORDER BY 1, 2"},
        {"01 RP_APAGAR", "COALESCE(SUM(CALCULA_APAGAR.APAGAR),0)",
         "FROM CALCULA_APAGAR('" + dtp + "') " + "    INNER JOIN DESPES ON DESPES.PKEMP = CALCULA_APAGAR.PKEMP " +
             "    INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA ",
         "", "ORDER BY 1, 2"},
    };
    // Trace for "01 RP_ANT" branch 0: heads[0] + "COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM
    // DESPES INNER JOIN DESDIS ... WHERE     ((SUBSTRING(...) <> '91') or ...) AND (EXTRACT(YEAR
    // FROM DESPES.DATAE) < 'yp') AND (NOT DESPES.CODLO_ANT IS NULL) GROUP BY 1, 2, 3, 4 ".
    for (const Agg& a : aggs) {
        QStringList branches;
        for (int b = 0; b < 3; ++b) {
            // Branches 0 and 1 take rows whose characters 5–6 of CATEC_ANT differ from '91', plus
            // rows where CATEC_ANT is NULL. Branch 2 takes only '91', so a NULL CATEC_ANT never
            // reaches the GRUPO '9' branch.
            const QString modality = b < 2 ? "((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or (DESPES.CATEC_ANT IS NULL)) "
                                           : "(SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91') ";
            // GROUP BY 1, 2, 3, 4 groups on the four head columns, and the aggregate becomes
            // column 5, VALOR.
            branches << heads[b] + a.value + " AS VALOR " + a.source + "WHERE     " + modality + a.date +
                            "AND (NOT DESPES.CODLO_ANT IS NULL) " + "GROUP BY 1, 2, 3, 4 ";
        }
        // Plain UNION, not UNION ALL, so rows that are identical in all five columns across
        // branches collapse into one. A closing without a trailing space is harmless because it is
        // the last text.
        out << Sql{QString::fromUtf8(a.name), branches.join("UNION ") + a.closing};
    }
    return out;
}

// yp is compared with EXTRACT(YEAR ...) without quotes, so it must be numeric text. The three
// entries come out in the order of names.
QList<Sql> Statement02(const QString& yp)
{
    QList<Sql> out;
    // Indexed in step with names. "pagos" further requires VAPAG = VADEM with ANULA differing from
    // VADEM, and "cancelados" requires ANULA = VADEM.
    const QStringList conditions = {
        "AND (NOT DESPES.CODLO_ANT IS NULL) ",
        "AND (NOT DESPES.CODLO_ANT IS NULL) AND DESPES.VAPAG = DESPES.VADEM AND DESPES.ANULA <> DESPES.VADEM ",
        "AND (NOT DESPES.CODLO_ANT IS NULL) AND DESPES.ANULA = DESPES.VADEM ",
    };
    const QStringList names = {"02 inscritos", "02 pagos", "02 cancelados"};
    for (int i = 0; i < 3; ++i) {
        QStringList branches;
        // Branch 0 is the non-'91' or NULL CATEC_ANT side and branch 1 the '91' side. The IIF pair
        // splits each sum by RPROC: 'N' rows feed VALOR_RNPROC and 'S' rows feed VALOR_RPROC,
        // while any other RPROC value adds 0 to both.
        for (int b = 0; b < 2; ++b)
            branches << "SELECT SUBSTRING(DESPES.CODLO_ANT FROM 1 FOR 6) AS \"UNIDADE\", DESPES.FONTE_STN, DESPES.NEMPG, "
                        "DESPES.DATAE, "
                        "DESPES.CFPRO_ANT, DESFOR.NOMEFOR, COALESCE(SUM(IIF(DESDIS.RPROC = 'N', DESPES.VADEM, 0)),0) AS "
                        "VALOR_RNPROC, "
                        "COALESCE(SUM(IIF(DESDIS.RPROC = 'S', DESPES.VADEM, 0)),0) AS VALOR_RPROC "
                        "FROM DESPES "
                        "INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
                        "INNER JOIN DESFOR ON DESFOR.CODIF = DESPES.CODIF "
                        "INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = DESDIS.EMPRESA "
                        "WHERE " +
                            QString(b == 0 ? "    ((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or (DESPES.CATEC_ANT IS NULL)) "
                                           : "    (SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91') ") +
                            "AND (EXTRACT(YEAR FROM DESPES.DATAE) < " + yp + ") " + conditions[i] + "GROUP BY 1, 2, 3, 4, 5, 6 ";
        // UNION ALL keeps each branch's rows without merging them. ORDER BY 1, 5, 4 sorts by
        // UNIDADE, then CFPRO_ANT, then DATAE.
        out << Sql{names[i], branches.join("UNION ALL ") + "ORDER BY 1, 5, 4"};
    }
    return out;
}

// d is the cut-off pasted into both B.DTLAN <= 'd' comparisons, so both columns use the same date
// bound.
QList<Sql> Statement03(const QString& d)
{
    // Only adds whitespace before " UNION ALL" and before the closing parenthesis of the CTE.
    const QString f = " ";
    // The first CTE branch puts the ORDCAI credit-minus-debit balance into DISPONIVEL for details
    // whose BALCO_VELD starts with neither '3114' nor '3111'. The second branch puts it into
    // APLICACAO for '3114' only, so '3111' details appear in neither branch. A NULL AGENCIA is
    // grouped as '00000'. Example: credits 500 and debits 200 give DISPONIVEL 300, APLICACAO 0 and
    // SALDO 300. If no ORDCAI row matches, the subquery yields NULL, which SUM skips.
    const QString text =
        "WITH RECURSIVE TABELA AS ( SELECT A.BANCO, COALESCE(A.AGENCIA, '00000') AS AGENCIA,         "
        "COALESCE(A.CONTAC, A.CONTA) AS CONTA, A.RECUR AS DENOMINACAO,         DD.FONINDUSO || '.' || DD.FONGRUPO || "
        "'.' || DD.FONCODIGO AS FONTE,         CAST((SELECT (SUM(B.CREDI) - SUM(B.DEBIT))         FROM ORDCAI B      "
        "   WHERE B.CONTA = DD.CONTA           AND B.CONTAD = DD.CONTAD           AND B.DTLAN <= '" +
        d + "') AS NUMERIC(18,2)) AS DISPONIVEL, " + "       CAST(0 AS NUMERIC(18,2)) AS APLICACAO " +
        "FROM DESCON_DETALHE DD " + "INNER JOIN DESCON A ON (A.CONTA = DD.CONTA AND A.DB = DD.DB) " +
        "WHERE SUBSTRING(DD.BALCO_VELD FROM 1 FOR 4) NOT IN ('3114', '3111') " + f + " UNION ALL " +
        "SELECT A.BANCO, COALESCE(A.AGENCIA, '00000') AS AGENCIA, " +
        "        COALESCE(A.CONTAC, A.CONTA) AS CONTA, A.RECUR AS DENOMINACAO, " +
        "        DD.FONINDUSO || '.' || DD.FONGRUPO || '.' || DD.FONCODIGO AS FONTE, " +
        "        CAST(0 AS NUMERIC(18,2)) AS DISPONIVEL, " + "        CAST((SELECT (SUM(B.CREDI) - SUM(B.DEBIT)) " +
        "        FROM ORDCAI B " + "        WHERE B.CONTA = DD.CONTA " + "          AND B.CONTAD = DD.CONTAD " +
        "          AND B.DTLAN <= '" + d + "') AS NUMERIC(18,2)) AS APLICACAO " + "FROM DESCON_DETALHE DD " +
        "INNER JOIN DESCON A ON (A.CONTA = DD.CONTA AND A.DB = DD.DB) " +
        "WHERE SUBSTRING(DD.BALCO_VELD FROM 1 FOR 4) = '3114' " + f + ") " +
        "SELECT BANCO, AGENCIA, CONTA, DENOMINACAO, FONTE, " +
        "       SUM(DISPONIVEL) AS DISPONIVEL, SUM(APLICACAO) AS APLICACAO, " +
        "       SUM(DISPONIVEL) + SUM(APLICACAO) AS SALDO " + "FROM TABELA " + "GROUP BY 1,2,3,4,5 ";
    // Both entries share the text. The second appends HAVING after the GROUP BY, whose trailing
    // space separates them, and drops groups whose summed balance is 0. Groups where that sum is
    // NULL are also dropped, because <> on NULL is not true.
    return {Sql{"03 saldos", text}, Sql{"03 saldos sem zerados", text + "HAVING SUM(DISPONIVEL) + SUM(APLICACAO) <> 0"}};
}

// year only fills the parameter strings "inicio=01.01.<year>" and "termino=31.12.<year>". The six
// entries come out in this order: adiantamentos, outros valores, restos a pagar, depósitos,
// débitos de tesouraria, outras obrigações.
QList<Sql> Statement04(const QString& year)
{
    QList<Sql> out;
    // Builds a three-line CRLF query totalling extra rows with nonzero extra whose BALCO_ZUQ
    // starts with p. The LEFT JOIN keeps accounts that have no conpla_zuq match, with TITCO NULL.
    // p is read as Latin-1, so it should be plain ASCII digits.
    auto section = [](const char* p) {
        return lines({"SELECT a.BALCO_ZUQ, conpla_zuq.TITCO, SUM(a.SALDO_INICIAL) inicial, SUM(a.CREDIT) incricao, "
                      "SUM(a.DEBIT) baixa, SUM(a.SALDO) atual ",
                      "from extra a left join conpla_zuq on conpla_zuq.balco=a.balco_zuq where a.extra<>0",
                      "AND a.BALCO_ZUQ LIKE '" + QString::fromLatin1(p) + "%' GROUP BY 1,2"});
    };
    out << Sql{"04 adiantamentos", section("1131")} << Sql{"04 outros valores", section("1138")};

    // The pieces are joined with no separator, so every boundary between two tokens relies on the
    // leading or trailing spaces written inside the pieces. Each UNION branch returns ANO_RESTO,
    // codlo and nine value columns, filling exactly one of them with its SUM and 0 everywhere
    // else, so the outer GROUP BY adds the branches side by side per year and unit. The outer
    // BAIXA negates the anulação columns, which sum negative VADEM values. Example: pagos 100 and
    // anulações -30 give BAIXA 130, and with INICIAL 500 and INCRICAO 0, ATUAL = 500 + 0 - 130 =
    // 370. The inner JOIN with tabunidade drops codlo values that have no unit row.
    const QStringList pieces = {
        "WITH RECURSIVE TABELA AS (",
        "     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)) ANO_RESTO, "
        "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,       ",
        "     SUM(a.apagar) SALDOANT_NPROC, 0 SALDOANT_PROC, 0 INSCR_NPROC, 0 INSCR_PROC, 0 PAGO_NPROC, 0 PAGO_PROC, 0 "
        "ANU_NPROC, 0 ANU_PROC, 0 TRANSF",
        "     FROM calcula_apagar(:inicio) a",
        "     INNER JOIN despes ON despes.pkemp=a.pkemp",
        "     INNER JOIN desdis ON desdis.ficha=despes.ficha",
        "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa @filtroDD)",
        "     WHERE EXTRA.balco LIKE '3211%'  ",
        "     AND COALESCE(EXTRA.RPROC,'N')='N'",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
        "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,SUM(a.apagar),0,0,0,0,0,0,0",
        "     FROM calcula_apagar(:inicio) a",
        "     INNER JOIN despes ON despes.pkemp=a.pkemp",
        "     INNER JOIN desdis ON desdis.ficha=despes.ficha",
        "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa @filtroDD)",
        "     WHERE EXTRA.balco LIKE '3211%'  ",
        "     AND COALESCE(EXTRA.RPROC,'N')='S'",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT EXTRACT(YEAR FROM DESPES.DATAE), coalesce(despes.CODLO_ANT,desdis.CODLO) "
        "codlo,0,0,SUM(NPROCESSADO),0,0,0,0,0,0",
        "     FROM calcula_apagar(:termino) a",
        "     INNER JOIN despes ON despes.pkemp=a.pkemp",
        "     INNER JOIN desdis ON (desdis.ficha=despes.ficha @filtroDD)",
        "     WHERE DESDIS.EXTRA = 'N' ",
        "     AND (NOT DESPES.TPEM = 'RD' AND NOT EXISTS (SELECT 1 FROM DESPES M WHERE COALESCE(DESPES.PKEMPA, 0) = "
        "M.PKEMP AND M.TPEM = 'RD'))",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT EXTRACT(YEAR FROM DESPES.DATAE), coalesce(despes.CODLO_ANT,desdis.CODLO) "
        "codlo,0,0,0,SUM(PROCESSADO),0,0,0,0,0",
        "     FROM calcula_apagar(:termino) a",
        "     INNER JOIN despes ON despes.pkemp=a.pkemp",
        "     INNER JOIN desdis ON (desdis.ficha=despes.ficha @filtroDD)",
        "     WHERE DESDIS.EXTRA = 'N' ",
        "     AND (NOT DESPES.TPEM = 'RD' AND NOT EXISTS (SELECT 1 FROM DESPES M WHERE COALESCE(DESPES.PKEMPA, 0) = "
        "M.PKEMP AND M.TPEM = 'RD'))",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
        "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,SUM(a.VAPAG),0,0,0,0",
        "     FROM VIEWVAPAG a",
        "     INNER JOIN despes ON despes.pkemp=a.pkemp",
        "     INNER JOIN desdis ON desdis.ficha=despes.ficha",
        "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa  @filtroDD)",
        "     WHERE EXTRA.balco LIKE '3211%' ",
        "     AND a.DTPAG <= :termino ",
        "     AND COALESCE(EXTRA.RPROC,'N') = 'N'",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
        "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,0,SUM(a.VAPAG),0,0,0",
        "     FROM VIEWVAPAG a",
        "     INNER JOIN despes ON despes.pkemp=a.pkemp",
        "     INNER JOIN desdis ON desdis.ficha=despes.ficha",
        "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa  @filtroDD)",
        "     WHERE EXTRA.balco LIKE '3211%' ",
        "     AND a.DTPAG <= :termino  ",
        "     AND COALESCE(EXTRA.RPROC,'N') = 'S'",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT coalesce(A.ano_RESTO,extract(year from A.datae)), coalesce(a.CODLO_ANT,desdis.CODLO) "
        "codlo,0,0,0,0,0,0,SUM(a.VADEM),0,0",
        "     FROM DESPES a",
        "     INNER JOIN desdis ON desdis.ficha=A.ficha",
        "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa  @filtroDD)",
        "     WHERE A.VADEM < 0 ",
        "     AND a.DATAE <= :termino  ",
        "     AND EXTRA.balco LIKE '3211%'  ",
        "     AND COALESCE(EXTRA.RPROC,'N') = 'N'",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT coalesce(A.ano_RESTO,extract(year from A.datae)), coalesce(a.CODLO_ANT,desdis.CODLO) "
        "codlo,0,0,0,0,0,0,0,SUM(a.VADEM),0",
        "     FROM DESPES a",
        "     INNER JOIN desdis ON desdis.ficha=A.ficha",
        "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa  @filtroDD)",
        "     WHERE A.VADEM < 0 ",
        "     AND a.DATAE <= :termino  ",
        "     AND EXTRA.balco LIKE '3211%'  ",
        "     AND COALESCE(EXTRA.RPROC,'N') = 'S'",
        "     GROUP BY 1, 2",
        "     UNION",
        "     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
        "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,0,0,0,0,sum(A.PROCESSADO)",
        "     FROM calcula_apagar(:termino) a",
        "     INNER JOIN despes ON despes.pkemp=a.pkemp",
        "     INNER JOIN desdis ON desdis.ficha=despes.ficha",
        "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa  @filtroDD)",
        "     WHERE EXTRA.balco LIKE '3211%' ",
        "     AND COALESCE(EXTRA.RPROC,'N') = 'N'",
        "     GROUP BY 1, 2 ) SELECT",
        "     CAST(ANO_RESTO AS INTEGER) ANO,",
        "     tabela.codlo,",
        "     tabunidade.nome,",
        "     CAST(SUM(SALDOANT_NPROC+SALDOANT_PROC) AS DOUBLE PRECISION) INICIAL,",
        "     CAST(SUM(INSCR_NPROC+INSCR_PROC) AS DOUBLE PRECISION) INCRICAO,",
        "     CAST(SUM(PAGO_NPROC+PAGO_PROC+(ANU_NPROC * -1)+(ANU_PROC * -1)) AS DOUBLE PRECISION) BAIXA,",
        "     CAST(SUM(SALDOANT_NPROC+SALDOANT_PROC) + SUM(INSCR_NPROC+INSCR_PROC) - "
        "SUM(PAGO_NPROC+PAGO_PROC+(ANU_NPROC * -1)+(ANU_PROC * -1)) AS DOUBLE PRECISION) ATUAL FROM TABELA JOIN "
        "tabunidade on tabunidade.codlo = tabela.codlo GROUP BY 1, 2, 3 ORDER BY 1, 2 ",
    };
    // Joins with an empty string, relying on the spacing described above.
    QString rp = pieces.join(QString());
    // Every @filtroDD marker sits inside a join condition. Replacing each with a space leaves only
    // the equalities shown, and this must happen before the text is stored.
    rp.replace("@filtroDD", " ");
    // The third member pairs the :inicio and :termino placeholders left in the text with their
    // values as "name=value" strings.
    out << Sql{"04 restos a pagar", rp, {"inicio=01.01." + year, "termino=31.12." + year}};
    out << Sql{"04 depósitos", section("2188")};
    // TEMP takes CONPLA_ZUQ accounts whose BALCO starts with '113' but not '11311' and whose TIPO
    // is 'A'. It joins them back to CONPLA_ZUQ for titles and groups by TITCO, so accounts sharing
    // a title merge into one row. The tab characters are part of the query text.
    out << Sql{"04 débitos de tesouraria",
               lines({"WITH RECURSIVE TEMP AS", "(",
                      "\tSELECT BALCO, 0 AS INICIAL, 0 AS INSCRICAO, 0 AS BAIXA, 0 AS ATUAL FROM CONPLA_ZUQ WHERE "
                      "(LEFT(BALCO,3) = '113' AND LEFT(BALCO,5) <> '11311') AND TIPO = 'A'",
                      ")",
                      "SELECT P.TITCO, cast(SUM(INICIAL) AS DOUBLE PRECISION) INICIAL, cast(SUM(INSCRICAO) AS DOUBLE "
                      "PRECISION) INCRICAO, cast(SUM(BAIXA) AS DOUBLE PRECISION) BAIXA, cast(SUM(ATUAL) AS DOUBLE "
                      "PRECISION) ATUAL ",
                      "FROM TEMP ", "JOIN CONPLA_ZUQ P ON P.BALCO = TEMP.BALCO", "GROUP BY 1",
                      "HAVING SUM(INICIAL) + SUM(INSCRICAO) + SUM(BAIXA) + SUM(ATUAL) <> 0"})};
    out << Sql{"04 outras obrigações", section("2189")};
    return out;
}

// Takes no input and returns four entries: blocks A, B and C, then the LEI lookup.
QList<Sql> Statement05()
{
    // A four-space line placed on each side of every "UNION ALL", adding padding lines to the
    // text.
    const QString blanks = "    ";
    // Builds one block A branch as a list of lines for a given IE. Its DESDIS filter, dotac > 0 or
    // dotac = 0 with credito outside ES and EX, is the opposite of block B's filter, so no row
    // passes both. A NULL credito fails both tests because NOT IN and IN are both unknown for
    // NULL.
    auto blockA = [&](int ie, const QString& cols) {
        return QStringList{"    SELECT A.DECRETONUM AS DECRETO, A.DATAPUB, A.VEICPUB,",
                           "            " + cols,
                           "    FROM DESALD Z",
                           "    INNER JOIN CADDECRETO A ON A.DECRETO = Z.DECRETO",
                           "    INNER JOIN DESDIS X ON X.ficha = Z.ficha ",
                           "    WHERE",
                           "    Z.IE = " + QString::number(ie),
                           "    AND ((X.dotac > 0) OR (X.dotac = 0 AND X.credito NOT IN ('ES','EX')))",
                           "    AND Z.VALOR > 0",
                           "    GROUP BY 1,2,3"};
    };
    QStringList a = {"WITH RECURSIVE TABELA AS"};
    // Row k puts SUM(Z.VALOR) in column k and 0 in the rest, so IE 1 feeds ANULACAO, 2 feeds
    // EXCESSO, 3 feeds SUPERAVIT and 4 feeds OPERACAO. The index is ie - 1.
    const QStringList colsA = {"SUM(Z.VALOR) AS ANULACAO, 0 AS EXCESSO, 0 AS SUPERAVIT, 0 AS OPERACAO",
                               "0 AS ANULACAO, SUM(Z.VALOR) AS EXCESSO, 0 AS SUPERAVIT, 0 AS OPERACAO",
                               "0 AS ANULACAO, 0 AS EXCESSO, SUM(Z.VALOR) AS SUPERAVIT, 0 AS OPERACAO",
                               "0 AS ANULACAO, 0 AS EXCESSO, 0 AS SUPERAVIT, SUM(Z.VALOR) AS OPERACAO"};
    // Four branches for IE 1 to 4. Separators are added only after the first three, so the closing
    // ") SELECT" follows the fourth branch directly.
    for (int ie = 1; ie <= 4; ++ie) {
        QStringList b = blockA(ie, colsA[ie - 1]);
        if (ie == 1)
            b[0] = "(" + b[0].mid(1);  // "(   SELECT ..."
        a << b;
        if (ie < 4)
            a << blanks << "    UNION ALL" << blanks;
    }
    // Sums the four columns per decree, publication date and publication vehicle. A decree with IE
    // 1 rows totalling 100 and IE 3 rows totalling 40 comes out as one row with ANULACAO 100,
    // SUPERAVIT 40 and 0 elsewhere.
    a << ") SELECT DECRETO, DATAPUB, VEICPUB,"
      << "        SUM(ANULACAO) AS ANULACAO," << "        SUM(EXCESSO) AS EXCESSO," << "        SUM(SUPERAVIT) AS SUPERAVIT,"
      << "        SUM(OPERACAO) AS OPERACAO" << "    FROM TABELA GROUP BY 1,2,3";

    // Mirrors block A but writes the "(   " opener inline and adds LEI, built as the law number,
    // '/', and the year of DTLEI, for example 12 with year Y giving "12/Y". The filter admits only
    // credito 'ES' or 'EX', so the CASE's ELSE 'EXTRAORDINÁRIO' covers exactly the 'EX' rows. It
    // groups on five columns instead of three.
    QStringList b = {"WITH RECURSIVE TABELA AS"};
    for (int ie = 1; ie <= 4; ++ie) {
        b << QString(ie == 1 ? "(   " : "    ") +
                 "SELECT CAST(A.LEI AS VARCHAR(10))||'/'||EXTRACT(YEAR FROM A.DTLEI) AS LEI, A.DECRETO, A.DATAPUB, A.VEICPUB,"
          << "            CASE WHEN X.credito = 'ES' THEN 'ESPECIAL' ELSE 'EXTRAORDINÁRIO' END AS TIPOCREDITO,"
          << "            " + colsA[ie - 1] << "    FROM DESALD Z" << "    INNER JOIN CADDECRETO A ON A.DECRETO = Z.DECRETO"
          << "    INNER JOIN DESDIS X ON X.ficha = Z.ficha " << "    WHERE" << "    Z.IE = " + QString::number(ie)
          << "    AND (X.dotac = 0 AND X.credito IN ('ES','EX'))" << "    AND Z.VALOR > 0" << "    GROUP BY 1,2,3,4,5";
        if (ie < 4)
            b << blanks << "    UNION ALL" << blanks;
    }
    b << ") SELECT LEI, DECRETO, DATAPUB, VEICPUB, TIPOCREDITO,"
      << "        SUM(ANULACAO) AS ANULACAO," << "        SUM(EXCESSO) AS EXCESSO," << "        SUM(SUPERAVIT) AS SUPERAVIT,"
      << "        SUM(OPERACAO) AS OPERACAO" << "    FROM TABELA GROUP BY 1,2,3,4,5";

    // Four SELECTs joined by UNION ALL. ORDEM 1 totals DESORC.DOTAC, and ORDEM 2 totals positive
    // DESALD values for IE 1 to 5. ORDEM 3, 4 and 5 split those same rows by the DESDIS credit
    // type, but only rows that match both inner joins are counted. The CASE falls back to 3 for
    // rows that meet no branch, such as dotac < 0 or a NULL credito, and dotac 0 with credito 'ES'
    // gives 4. ORDEM 6 totals the negative IE 1 values.
    const QStringList c = {
        "SELECT 1 AS ORDEM, '(1) Orçamento Inicial - LOA' AS DESCRICAO,",
        "     SUM(A.DOTAC) AS VALOR",
        "FROM DESORC A GROUP BY 1,2",
        "",
        "UNION ALL",
        "",
        "SELECT 2 AS ORDEM, '(2) Créditos Adicionais (2.1+2.2+2.3)' AS DESCRICAO,",
        "     SUM(Z.VALOR) AS VALOR",
        "FROM DESALD Z",
        "WHERE",
        "    (Z.IE >= 1 AND Z.IE <= 5)",
        "    AND Z.VALOR > 0",
        "GROUP BY 1,2",
        "",
        "UNION ALL",
        "",
        "SELECT",
        "    CASE WHEN ((X.dotac > 0) OR (X.dotac = 0 AND X.credito NOT IN ('ES','EX'))) THEN 3",
        "        WHEN (X.dotac = 0 AND X.credito IN ('ES')) THEN 4",
        "        WHEN (X.dotac = 0 AND X.credito IN ('EX')) THEN 5",
        "        ELSE 3",
        "    END AS ORDEM,",
        "    CASE WHEN ((X.dotac > 0) OR (X.dotac = 0 AND X.credito NOT IN ('ES','EX'))) THEN '2.1 - Créditos Suplementares'",
        "        WHEN (X.dotac = 0 AND X.credito IN ('ES')) THEN '2.2 - Créditos Especiais'",
        "        WHEN (X.dotac = 0 AND X.credito IN ('EX')) THEN '2.3 -Créditos Extraordinários'",
        "        ELSE '2.1 - Créditos Suplementares'",
        "    END AS DESCRICAO,",
        "    SUM(Z.VALOR) AS VALOR FROM DESALD Z",
        "INNER JOIN CADDECRETO A ON A.DECRETO = Z.DECRETO",
        "INNER JOIN DESDIS X ON X.ficha = Z.ficha ",
        "WHERE",
        "    (Z.IE >= 1 AND Z.IE <= 5)",
        "    AND Z.VALOR > 0",
        "GROUP BY 1,2",
        "",
        "UNION ALL",
        "",
        "SELECT 6 AS ORDEM, '(3) Anulações de Dotações(deduzir)' AS DESCRICAO,",
        "     SUM(Z.VALOR) AS VALOR",
        "FROM DESALD Z",
        "WHERE",
        "    Z.IE = 1 AND Z.VALOR < 0",
        "GROUP BY 1,2",
    };
    // Each block is joined with CRLF, so the empty strings in c become blank lines around each
    // UNION ALL.
    return {Sql{"05 bloco A", lines(a)}, Sql{"05 bloco B", lines(b)}, Sql{"05 bloco C", lines(c)},
            Sql{"05 lei do orçamento", "SELECT LEI FROM PARAMORC"}};
}

// o is matched as a CODLO_ANT prefix through LIKE 'o%'. dtp, yp and y are pasted into quoted
// comparisons. The result holds two fixed queries, then one entry per element of q, fourteen in
// all.
QList<Sql> Statement01Earlier(const QString& o, const QString& dtp, const QString& yp, const QString& y)
{
    QList<Sql> out;
    // GRUPO 1 rows carry a PODER code and GRUPO 2 rows carry PODER||ORGAO. ORDER BY 2,3 sorts
    // codes as text, so an organ whose code begins with its power code sorts right after that
    // power, for example "01" before "0102".
    out << Sql{"01a bloco I",
               "SELECT DISTINCT CAST('1' AS INTEGER) AS GRUPO, CAST(TABPODER.PODER AS VARCHAR(7)) AS ORGAO, "
               "CAST(TABPODER.NOME AS VARCHAR(80)) AS NOME FROM TABPODER INNER JOIN DESPES ON DESPES.CODLO_ANT LIKE "
               "TABPODER.PODER||'%' UNION SELECT DISTINCT CAST('2' AS INTEGER),CAST(TABORGAO.PODER||TABORGAO.ORGAO AS "
               "VARCHAR(7)), CAST(TABORGAO.NOME AS VARCHAR(80)) FROM TABORGAO INNER JOIN DESPES ON DESPES.CODLO_ANT "
               "LIKE TABORGAO.PODER||TABORGAO.ORGAO||'%' ORDER BY 2,3 ASCENDING "};
    out << Sql{"01a bloco II",
               "SELECT DISTINCT CAST('1' AS INTEGER) AS GRUPO, CAST(TABPODER.PODER AS VARCHAR(7)) AS ORGAO, "
               "CAST(TABPODER.NOME AS VARCHAR(80)) AS NOME FROM TABPODER INNER JOIN DESPES ON DESPES.CODLO_ANT LIKE "
               "TABPODER.PODER||'%' ORDER BY 2,3 ASCENDING"};
    // The shared predicate for CATEC_ANT characters 5–6 other than '91', or NULL. Queries 1–7 use
    // it, and queries 8–14 use the '91' form instead.
    const QString notIntra = "((SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) <> '91') or (DESPES.CATEC_ANT IS NULL))";
    // A correlated EXISTS on A.PKEMPA, so it can only be pasted into queries whose outer DESPES
    // alias is A. The year bound is '01.01.' concatenated with CADCLI.MEXER as text.
    const QString liqBefore =
        "   EXISTS    (SELECT 1 FROM VIEWLIQ E     INNER JOIN DESPES K ON K.PKEMP=E.PKEMP     INNER JOIN DESDIS F ON "
        "F.FICHA=K.FICHA     WHERE F.BALCO LIKE '3211%' AND E.DATAE<'01.01.'||(SELECT CAST(MEXER AS INTEGER) FROM "
        "CADCLI) AND E.VADEM>0 AND E.PKEMP=A.PKEMPA) ";
    // Ends in "WHERE ", so each user appends its first predicate straight after it.
    const QString paid =
        "FROM RATEIO_PAGAMENTO A    INNER JOIN DESPES ON DESPES.PKEMP = A.PKEMP    INNER JOIN DESSUB ON DESSUB.PKEMP = "
        "A.PKEMP AND A.NUMSUB=DESSUB.NUMSUB    INNER JOIN VIEWLIQ ON VIEWLIQ.PKEMP=DESSUB.PKEMP AND "
        "VIEWLIQ.NUMSUB=DESSUB.NUMLIQ    INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA    WHERE ";
    QStringList q;
    q << "SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES WHERE " + notIntra +
             " AND EXTRACT(YEAR FROM DESPES.DATAE) < '" + yp + "' " + "AND DESPES.CODLO_ANT like '" + o + "%' ";
    q << "SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) AS VALOR FROM VIEWLIQ INNER JOIN DESPES ON DESPES.PKEMP = "
         "VIEWLIQ.PKEMP WHERE  " +
             notIntra + " AND EXTRACT(YEAR FROM VIEWLIQ.DATAE) = '" + yp + "' " + "AND DESPES.CODLO_ANT like '" + o +
             "%' " + "AND EXTRACT(YEAR FROM DESPES.DATAE) = '" + yp + "'";
    q << "SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES WHERE " + notIntra +
             " AND EXTRACT(YEAR FROM DESPES.DATAE) =  '" + yp + "' " + "AND DESPES.CODLO_ANT like '" + o + "%'";
    // Multiplying by -1 turns the sum of negative VADEM values positive, so a sum of -120 reports
    // 120.
    q << "SELECT (COALESCE(SUM(A.VADEM),0)  * -1) AS VALOR FROM DESPES A    INNER JOIN DESDIS D ON D.FICHA=A.FICHA    "
         "WHERE     (D.EXTRA='S') AND (D.BALCO LIKE '3211%') AND (A.VADEM < 0 AND A.DATAE <= '" +
             dtp + "') " + "AND ((SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) <> '91') or (A.CATEC_ANT IS NULL)) " + "AND " +
             liqBefore + "AND A.CODLO_ANT LIKE '" + o + "%' ";
    // Queries 5 and 7 split the paid amounts by whether VIEWLIQ.DATAE falls before, or on and
    // after, 01.01 of the CADCLI.MEXER year. Both cap A.DTLAN at dtp.
    q << "SELECT COALESCE(SUM(A.VALOR),0) AS VALOR    " + paid + "    (DESDIS.EXTRA='S')     AND " + notIntra +
             "     AND (A.DTLAN<= '" + dtp + "') " + "    AND ((VIEWLIQ.DATAE < '01.01.'||(SELECT MEXER FROM CADCLI))) " +
             "    AND (DESDIS.BALCO LIKE '3211%') " + "    AND (DESPES.CODLO_ANT LIKE '" + o + "%')";
    // The inner SELECT totals every matching cancellation without the liqBefore test, and the
    // outer part subtracts the total restricted by it. Example: totals of -80 and -50 give 80 - 50
    // = 30. The inner alias A refers to the inner DESPES only.
    q << "SELECT ((SELECT (COALESCE(SUM(A.VADEM),0)  * -1) FROM DESPES A    INNER JOIN DESDIS D ON D.FICHA=A.FICHA    "
         "WHERE      (D.EXTRA='S')  AND (D.BALCO LIKE '3211%')  AND (A.VADEM<0)  AND (A.DATAE <= '" +
             dtp + "') " + " AND ((SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) <> '91') or (A.CATEC_ANT IS NULL)) " +
             " AND (A.CODLO_ANT LIKE '" + o + "%')) " + "- " + "(COALESCE(SUM(A.VADEM),0)  * -1)) AS VALOR " +
             "FROM DESPES A " + "   INNER JOIN DESDIS D ON D.FICHA=A.FICHA " + "   WHERE " + "        (D.EXTRA='S') " +
             "    AND (D.BALCO LIKE '3211%') " + "    AND (A.VADEM < 0) " + "    AND (A.DATAE <= '" + dtp + "') " +
             "    AND ((SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) <> '91') or (A.CATEC_ANT IS NULL)) " + "AND " + liqBefore +
             "AND A.CODLO_ANT LIKE '" + o + "%'";
    q << "SELECT COALESCE(SUM(A.VALOR),0) AS VALOR  " + paid + "       DESDIS.EXTRA='S'     AND " + notIntra +
             "     AND ((VIEWLIQ.DATAE >= '01.01.'||(SELECT MEXER FROM CADCLI)))     AND (DESDIS.BALCO LIKE '3211%')  "
             "   AND (DESPES.CODLO_ANT LIKE '" +
             o + "%') " + "    AND (A.DTLAN<= '" + dtp + "')";
    q << "SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES WHERE SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = "
         "'91' AND EXTRACT(YEAR FROM DESPES.DATAE) < '" +
             yp + "' " + "AND DESPES.CODLO_ANT like '" + o + "%' ";
    q << "SELECT COALESCE(SUM(VIEWLIQ.VADEM),0) AS VALOR FROM VIEWLIQ INNER JOIN DESPES ON DESPES.PKEMP = "
         "VIEWLIQ.PKEMP WHERE SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91' AND EXTRACT(YEAR FROM VIEWLIQ.DATAE) = '" +
             yp + "' " + "AND DESPES.CODLO_ANT like '" + o + "%' " + "AND EXTRACT(YEAR FROM DESPES.DATAE) = '" + yp + "'";
    q << "SELECT COALESCE(SUM(DESPES.VADEM),0) AS VALOR FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA "
         "WHERE SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91' AND SUBSTRING(DESDIS.BALCO FROM 1 FOR 4) = '3211' AND "
         "EXTRACT(YEAR FROM DESPES.DATAE) =  '" +
             yp + "' " + "AND DESPES.CODLO_ANT like '" + o + "%'";
    // Keeps a negative row when either EXISTS finds an earlier positive DESPES or DESSUB record
    // for A.PKEMPA in a '3211%' account.
    q << "SELECT (COALESCE(SUM(A.VADEM),0) * (-1)) AS VALOR FROM DESPES A    INNER JOIN DESDIS D ON D.FICHA=A.FICHA    "
         "WHERE D.EXTRA='S' AND A.VADEM<0 AND (EXISTS    (SELECT 1 FROM DESPES B     INNER JOIN DESDIS C ON "
         "C.FICHA=B.FICHA     WHERE C.BALCO LIKE '3211%' AND B.SUBEM=0 AND B.DTLIQ<'01.01.'||(SELECT CAST(MEXER AS "
         "INTEGER) FROM CADCLI) AND B.PKEMP=A.PKEMPA)     OR    EXISTS    (SELECT 1 FROM DESSUB E     INNER JOIN "
         "DESPES K ON K.PKEMP=E.PKEMP     INNER JOIN DESDIS F ON F.FICHA=K.FICHA     WHERE F.BALCO LIKE '3211%' AND "
         "E.DATAE<'01.01.'||(SELECT CAST(MEXER AS INTEGER) FROM CADCLI) AND E.VADEM>0 AND E.PKEMP=A.PKEMPA)) AND "
         "A.CODLO_ANT LIKE '" +
             o + "%' ";
    q << "SELECT COALESCE(SUM(A.VALOR),0) AS VALOR    " + paid +
             "    (DESDIS.EXTRA='S')     AND (SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91')     AND (A.DTLAN<= '" +
             dtp + "') " + "    AND ((VIEWLIQ.DATAE < '01.01.'||(SELECT MEXER FROM CADCLI))) " +
             "    AND (DESDIS.BALCO LIKE '3211%') " + "    AND (DESPES.CODLO_ANT LIKE '" + o + "%')";
    // Uses "01.01." + y instead of CADCLI.MEXER. Its second test is NOT EXISTS, so a row also
    // qualifies when no earlier positive DESSUB entry exists. COALESCE wraps the product, which
    // gives 0 when no rows match.
    q << "SELECT COALESCE(SUM(A.VADEM) * (-1),0) AS VALOR FROM DESPES A INNER JOIN DESDIS D ON D.FICHA = A.FICHA AND "
         "D.BALCO LIKE '3211%' WHERE SUBSTRING(A.CATEC_ANT FROM 5 FOR 2) = '91' AND A.VADEM < 0 AND A.DATAE <= '" +
             dtp + "' " + "AND " + "(EXISTS " + "(SELECT 1 FROM DESPES B " + "INNER JOIN DESDIS C ON C.FICHA = B.FICHA " +
             "WHERE SUBSTRING(B.CATEC_ANT FROM 5 FOR 2) = '91' " + "AND C.BALCO LIKE '3211%' " +
             "AND B.SUBEM = 0 AND (B.DTLIQ >= '" + "01.01." + y + "' " + "OR B.DTLIQ IS NULL) AND B.PKEMP = A.PKEMPA) " +
             "OR " + "NOT EXISTS " + "(SELECT 1 FROM DESSUB E " + "INNER JOIN DESPES K ON K.PKEMP = E.PKEMP " +
             "INNER JOIN DESDIS F ON F.FICHA = K.FICHA " + "WHERE SUBSTRING(K.CATEC_ANT FROM 5 FOR 2) = '91' " +
             "AND F.BALCO LIKE '3211%' " + "AND E.DATAE < '" + "01.01." + y + "' " +
             "AND E.VADEM > 0 AND E.PKEMP = A.PKEMPA)) " + "AND A.CODLO_ANT LIKE '" + o + "%'";
    q << "SELECT COALESCE(SUM(A.VALOR),0) AS VALOR  " + paid +
             "       DESDIS.EXTRA='S'     AND (SUBSTRING(DESPES.CATEC_ANT FROM 5 FOR 2) = '91')     AND ((VIEWLIQ.DATAE "
             ">= '01.01.'||(SELECT MEXER FROM CADCLI)))     AND (DESDIS.BALCO LIKE '3211%')     AND (DESPES.CODLO_ANT "
             "LIKE '" +
             o + "%') " + "    AND (A.DTLAN<= '" + dtp + "')";
    // Labels number from 1, so o "01" and i 0 give "01a consulta 1 (01)". The .arg calls fill %1
    // and then %2.
    for (int i = 0; i < q.size(); ++i)
        out << Sql{QStringLiteral("01a consulta %1 (%2)").arg(i + 1).arg(o), q[i]};
    return out;
}

// Every query here is fixed text with no arguments. The entries come out in append order, and
// several of them hold literal EMPRESA or month values.
QList<Sql> ShellAndCatalogueAccounting()
{
    QList<Sql> out;
    // Removes '.' and '-' from CGC, then copies characters 1–2, 3–5, 6–8, 10–13 and 14–15 with new
    // punctuation, skipping character 9. Example: "12345678/000199" becomes "12.345.678/0001-99".
    out << Sql{"cabeçalho dos relatórios",
               lines({"SELECT", "  (A.ENDERE||'  -  CNPJ: '||",
                      "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 1 FOR 2)||'.'||",
                      "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 3 FOR 3)||'.'||",
                      "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 6 FOR 3)||'/'||",
                      "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 10 FOR 4)||'-'||",
                      "   SUBSTRING( REPLACE(REPLACE(A.CGC, '.', ''),'-','') FROM 14 FOR 2)) AS End_CGC,",
                      "  'Orçamento Programa     -     Exercício de  '||A.Mexer as Ano,", "  A.*", "FROM CADCLI A"})};
    out << Sql{"registro da entidade", "SELECT * FROM CADCLI"};
    out << Sql{"entidades", "select * from TABEMPRESA"};
    out << Sql{"versão do esquema", "SELECT NROSCRIPT FROM VERSAO"};
    out << Sql{"contexto", "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1');"};
    // Reads the Firebird system table. TRIM strips the padding that the fixed-width catalogue name
    // columns carry.
    out << Sql{"colunas do registro",
               "SELECT TRIM(RDB$RELATION_NAME) AS TBL, TRIM(RDB$FIELD_NAME) AS CLMN FROM RDB$RELATION_FIELDS WHERE "
               "RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA')"};
    // Each column name is its own CRLF-joined line, and the commas sit inside the strings.
    out << Sql{"parâmetros da entidade",
               lines({"SELECT", "EST,", "MEXER,", "CGC,", "SEMXML,", "CLNT1,", "CICLO_PPA,", "CONTROLE_RESERVA,", "CID,",
                      "CGC,", "ENDERE,", "PCASP,", "CIDADE_IBGE,", "CARREGA_XML,", "EMPRESA,", "ORDCRE",
                      "FROM CADCLI CC"})};
    out << Sql{"parâmetros do módulo", "SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_VELD A "};
    out << Sql{"empresa", "select empresa from cadcli "};
    out << Sql{"implantado", "select coalesce(orcamento, 'IMPLANTADO') as orcamento from cadcli "};
    out << Sql{"tipo da empresa", "select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa "};
    out << Sql{"trava", "select TRAVA FROM CADCLI "};
    out << Sql{"trava do diário", "select TRAVADIARIO FROM CADCLI "};
    out << Sql{"responsáveis", "SELECT *  FROM RESPONSAVEIS  WHERE EMPRESA = '1'     and TIPO_RELAT = 'QUADROS'     and "
                               "TIPO_RESP = 'PREFEITO' "};
    out << Sql{"entidade do diálogo", "SELECT * FROM TABEMPRESA WHERE EMPRESA = 1"};
    out << Sql{"contas bancárias", "select * from DESCON"};
    out << Sql{"pesquisa de contas",
               "SELECT * FROM DESCON  WHERE (DESCON.CONTA IS NOT NULL) AND DESCON.EMPRESA = '1'  AND "
               "DESCON.BANCO='001' AND DESCON.TIPO IN ('ED','EA','CE')  AND     EXISTS (SELECT 'X' FROM DESCON_DETALHE "
               "DD             WHERE             DD.DB = DESCON.DB             AND DD.CONTA = DESCON.CONTA             "
               "AND SUBSTRING(DD.FONTE_STN FROM 3 FOR 3) IN ('635', '573')) "};
    out << Sql{"regra: entidades", "select count(CGC) from cadcli "};
    out << Sql{"regra: pcasp", "select pcasp from cadcli "};
    out << Sql{"regra: cnpj", "select cgc from cadcli "};
    out << Sql{"regra: subdesdobro", "select * from tabcatec_sub where catecsub = '3.3.90.30.01.01' and valido = 'S' and "
                                     "importado = 'N' "};
    // FIRST 1 returns at most one row, so this and the "movimento do mês" checks only tell whether
    // any matching row exists.
    out << Sql{"regra: abertura do diário",
               "select first 1 a.empresa from tabempresa a where coalesce(a.abertura_diario, 'S') = 'S'  and "
               "(cast(a.data_ext as date) >= '01.01.2023' or a.data_ext is null) and (cast(a.data_inicio as date) <= "
               "'01.01.2023' or a.data_inicio is null)and a.empresa  = '1' "};
    // The month is compared as quoted text with EXTRACT(MONTH ...), and the amounts are cast to
    // NUMERIC(14,2) before the > 0 test.
    out << Sql{"regra: movimento do mês 1",
               "select first 1 a.reg from ordcai a inner join descon_detalhe b on b.conta = a.conta and b.contad = "
               "a.contad inner join descon c on c.conta = a.conta where a.dtlan > '01.01.2023' and c.empresa  = '1' and "
               "(cast(a.debit as numeric(14,2)) > 0  or cast(a.credi as numeric(14,2)) > 0) and extract(month from "
               "a.dtlan) = '03'"};
    out << Sql{"regra: movimento do mês 2",
               "select first 1 a.pkemp from despes a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and "
               "cast(a.vadem as numeric(14,2)) > 0 and extract(month from a.datae) = '03' and b.empresa  = '1' "};
    out << Sql{"regra: movimento do mês 3",
               "select first 1 v.pkemp from viewliq v inner join despes a on a.pkemp = v.pkemp inner join desdis b on "
               "b.ficha = a.ficha where b.extra = 'N' and cast(v.vadem as numeric(14,2)) > 0 and extract(month from "
               "v.datae) = '03' "};
    out << Sql{"regra: movimento do mês 4",
               "select first 1 a.nlanc from desald a inner join desdis b on b.ficha = a.ficha where b.extra = 'N' and "
               "cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '02' "};
    out << Sql{"regra: movimento do mês 5",
               "select first 1 a.nlanc from recalp a inner join recdis b on b.ficha = a.ficha where b.extra = 'N' and "
               "cast(a.valor as numeric(14,2)) > 0 and extract(month from a.dtlan) = '03' and b.empresa  = '1' "};
    return out;
}

// Returns fixed lookups, in initializer order, against catalogue tables filtered by literal UF,
// year, code and file-name values.
QList<Sql> CatalogueRules()
{
    return {
        Sql{"padrões do estado",
            "select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP where uf = 'SP'"},
        Sql{"exercício inicial", "select exerc_inicial from ESTADOS_PCASP where uf = 'SP'"},
        Sql{"versão dos eventos", "SELECT FIRST 1 COALESCE(NROVERSAOEVENTO,0) VERSAO FROM VERSAO"},
        Sql{"regra da despesa", "select * from TABCATEC where CATEC = '3390300100' and uf = 'SP' and ano = '2023' "},
        Sql{"regra da receita", "select * from tabreceita where codre = '1112500100' and uf = 'SP' and ano = '2023' "},
        Sql{"conta de virada",
            "select GRUPO,CONTA,D_C from GRUPO where EVENTO='8.13-22' AND CONTA LIKE '2%' AND ANO='2022' AND UF = 'SP' "
            "ORDER BY GRUPO"},
        Sql{"arquivo auxiliar", "select codigo,dados from arq_aux where nomearq = 'LEIAME.TXT'"},
        Sql{"naturezas nacionais", "select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = '2023' "},
        Sql{"naturezas da matriz",
            "select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec where uf = 'ZZ' and "
            "ano = '2023' "},
    };
}

}  // namespace sqltext
