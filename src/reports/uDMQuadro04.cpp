/*
 * Builds statement 04 as six report sections, each a SQL query feeding a client dataset that the
 * report layout reads under that dataset's name. The constructor wires every section once from a
 * table of query, stored fields and SQL text. Imprimir reopens all sections inside one read
 * snapshot, then previews. The outstanding-commitments query is the only one rebuilt per print,
 * because its entity filter and its year parameters change. The global DMQuadro04 points at the
 * live instance so other code can reach it.
 */
#include "reports/uDMQuadro04.h"

#include "data/BaseDados.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/Report.h"
#include "reports/uDMQuadros.h"

// Points at the most recently constructed instance; the destructor clears it only while it still
// points at that instance.
TDMQuadro04* DMQuadro04 = nullptr;

static void initLayouts() { Q_INIT_RESOURCE(reports); }

namespace {

// The four amounts, exact to the cent as the database keeps them (any figure it holds; a sum the
// report cannot show exactly stops it with a message naming the column).
QList<db::FieldDef> valores()
{
    using db::FieldType;
    // The decimal count 2 keeps each amount at cent precision in the client dataset.
    return {db::FieldDef{QStringLiteral("INICIAL"), FieldType::BCD, 2},
            db::FieldDef{QStringLiteral("INCRICAO"), FieldType::BCD, 2},
            db::FieldDef{QStringLiteral("BAIXA"), FieldType::BCD, 2},
            db::FieldDef{QStringLiteral("ATUAL"), FieldType::BCD, 2}};
}

}  // namespace

TDMQuadro04::TDMQuadro04(QObject* parent)
    : QObject(parent),
      sqlAdiantamento(&dm->Conexao, QStringLiteral("sqlAdiantamento")),
      sqlOValores(&dm->Conexao, QStringLiteral("sqlOValores")),
      sqlRPagar(&dm->Conexao, QStringLiteral("sqlRPagar")),
      sqlDepositos(&dm->Conexao, QStringLiteral("sqlDepositos")),
      sqlDTesouraria(&dm->Conexao, QStringLiteral("sqlDTesouraria")),
      sqlOObrigacoes(&dm->Conexao, QStringLiteral("sqlOObrigacoes")),
      cdsAdiantamento(QStringLiteral("cdsAdiantamento")),
      cdsOValores(QStringLiteral("cdsOValores")),
      cdsRPagar(QStringLiteral("cdsRPagar")),
      cdsDepositos(QStringLiteral("cdsDepositos")),
      cdsDTesouraria(QStringLiteral("cdsDTesouraria")),
      cdsOObrigacoes(QStringLiteral("cdsOObrigacoes"))
{
    setObjectName(QStringLiteral("DMQuadro04"));
    // Every instance takes over the global pointer, so after several constructions it refers to
    // the last one.
    DMQuadro04 = this;
    using db::FieldType;
    // Stored fields for sections that show only an account title and the four amounts.
    const QList<db::FieldDef> titulo =
        QList<db::FieldDef>{db::FieldDef{QStringLiteral("TITCO"), FieldType::String, 90}} + valores();
    // Stored fields for sections that also show the account code, up to 21 characters.
    const QList<db::FieldDef> conta =
        QList<db::FieldDef>{db::FieldDef{QStringLiteral("BALCO_ZUQ"), FieldType::String, 21},
                            db::FieldDef{QStringLiteral("TITCO"), FieldType::String, 90}} +
        valores();
    // One row of the wiring table: the query, the dataset that reads it, the fields it keeps and
    // the SQL text set now.
    struct Secao {
        db::SqlQuery* sql;
        db::ClientDataSet* cds;
        QList<db::FieldDef> campos;
        QString texto;
    };
    // The outstanding-commitments section gets no SQL here; Imprimir sets its text, since the
    // "@filtroDD" filter and the parameters depend on the entity and the exercise.
    const Secao secoes[] = {
        {&sqlAdiantamento, &cdsAdiantamento, titulo, SqlContas(QStringLiteral("1131"))},
        {&sqlOValores, &cdsOValores, titulo, SqlContas(QStringLiteral("1138"))},
        {&sqlRPagar, &cdsRPagar,
         QList<db::FieldDef>{db::FieldDef{QStringLiteral("ANO"), FieldType::Integer},
                             db::FieldDef{QStringLiteral("CODLO"), FieldType::String, 8},
                             db::FieldDef{QStringLiteral("NOME"), FieldType::String, 60}} +
             valores(),
         QString()},
        {&sqlDepositos, &cdsDepositos, conta, SqlContas(QStringLiteral("2188"))},
        {&sqlDTesouraria, &cdsDTesouraria, titulo, SqlDTesouraria()},
        {&sqlOObrigacoes, &cdsOObrigacoes, conta, SqlContas(QStringLiteral("2189"))},
    };
    // The layout resource must be registered before LoadFromFile can read the ":/layouts/" path.
    initLayouts();
    Relatorio = std::make_unique<report::Report>();
    Relatorio->LoadFromFile(QStringLiteral(":/layouts/TDMQUADRO04.json"));
    // Each dataset is registered with the report under its own object name, which is the pipeline
    // name the layout looks for.
    for (const Secao& s : secoes) {
        s.sql->SetSQL(s.texto);
        s.cds->SetProviderDataSet(s.sql);
        s.cds->SetStoredFields(s.campos);
        Relatorio->SetPipeline(s.cds->Name(), s.cds);
    }
}

TDMQuadro04::~TDMQuadro04()
{
    // Clears the global only if no newer instance has replaced it.
    if (DMQuadro04 == this)
        DMQuadro04 = nullptr;
}

// Sums the starting balance, credits, debits and current balance per account code and title over
// the rows of EXTRA with a nonzero key, keeping accounts whose code starts with the prefix; prefix
// "2188" yields "LIKE '2188%'". The left join keeps accounts that have no title.
QString TDMQuadro04::SqlContas(const QString& prefixo)
{
    return Linhas({QStringLiteral("SELECT a.BALCO_ZUQ, conpla_zuq.TITCO, SUM(a.SALDO_INICIAL) inicial, SUM(a.CREDIT) "
                                  "incricao, SUM(a.DEBIT) baixa, SUM(a.SALDO) atual "),
                   QStringLiteral("from extra a left join conpla_zuq on conpla_zuq.balco=a.balco_zuq where a.extra<>0"),
                   Pecas({QStringLiteral("AND a.BALCO_ZUQ LIKE '"), prefixo, QStringLiteral("%' GROUP BY 1,2")})});
}

// Selects the analytic accounts (TIPO 'A') under "113", leaving out those under "11311", and
// reports their title and the four amounts cast to double precision; the HAVING clause drops
// titles whose four sums add to zero.
QString TDMQuadro04::SqlDTesouraria()
{
    return Linhas({
        QStringLiteral("WITH RECURSIVE TEMP AS"),
        QStringLiteral("("),
        QStringLiteral("\tSELECT BALCO, 0 AS INICIAL, 0 AS INSCRICAO, 0 AS BAIXA, 0 AS ATUAL FROM CONPLA_ZUQ WHERE "
                       "(LEFT(BALCO,3) = '113' AND LEFT(BALCO,5) <> '11311') AND TIPO = 'A'"),
        QStringLiteral(")"),
        QStringLiteral("SELECT P.TITCO, cast(SUM(INICIAL) AS DOUBLE PRECISION) INICIAL, cast(SUM(INSCRICAO) AS "
                       "DOUBLE PRECISION) INCRICAO, cast(SUM(BAIXA) AS DOUBLE PRECISION) BAIXA, cast(SUM(ATUAL) AS "
                       "DOUBLE PRECISION) ATUAL "),
        QStringLiteral("FROM TEMP "),
        QStringLiteral("JOIN CONPLA_ZUQ P ON P.BALCO = TEMP.BALCO"),
        QStringLiteral("GROUP BY 1"),
        QStringLiteral("HAVING SUM(INICIAL) + SUM(INSCRICAO) + SUM(BAIXA) + SUM(ATUAL) <> 0"),
    });
}

// The outer SELECT sums TABELA per year, unit code and unit name: INICIAL adds both starting
// balances, INCRICAO both inscriptions, BAIXA the payments minus the negative cancellations, and
// ATUAL is INICIAL plus INCRICAO minus BAIXA. Example: start 100, inscribed 50, paid 30, cancelled
// -10 gives BAIXA 30 + 10 = 40 and ATUAL 100 + 50 - 40 = 110. The inner join on tabunidade leaves
// out any unit code that has no row there. The starting-balance branches read calcula_apagar at
// :inicio, the others at :termino.
QString TDMQuadro04::SqlRPagar()
{
    // TABELA: nine branches, each filling one of the nine amount columns for a year and a unit:
    // owed at the start of the exercise (not processed, processed), inscribed at its end, paid,
    // cancelled (negative values), and transferred (kept in TABELA, not in the sums).
    return Pecas({
        QStringLiteral("WITH RECURSIVE TABELA AS ("),
        QStringLiteral("     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)) ANO_RESTO, "
                       "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,       "),
        QStringLiteral("     SUM(a.apagar) SALDOANT_NPROC, 0 SALDOANT_PROC, 0 INSCR_NPROC, 0 INSCR_PROC, 0 "
                       "PAGO_NPROC, 0 PAGO_PROC, 0 ANU_NPROC, 0 ANU_PROC, 0 TRANSF"),
        QStringLiteral("     FROM calcula_apagar(:inicio) a"),
        QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp"),
        QStringLiteral("     INNER JOIN desdis ON desdis.ficha=despes.ficha"),
        QStringLiteral("     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa "
                       "@filtroDD)"),
        QStringLiteral("     WHERE EXTRA.balco LIKE '3211%'  "),
        QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N')='N'"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
                       "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,SUM(a.apagar),0,0,0,0,0,0,0"),
        QStringLiteral("     FROM calcula_apagar(:inicio) a"),
        QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp"),
        QStringLiteral("     INNER JOIN desdis ON desdis.ficha=despes.ficha"),
        QStringLiteral("     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa "
                       "@filtroDD)"),
        QStringLiteral("     WHERE EXTRA.balco LIKE '3211%'  "),
        QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N')='S'"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT EXTRACT(YEAR FROM DESPES.DATAE), coalesce(despes.CODLO_ANT,desdis.CODLO) "
                       "codlo,0,0,SUM(NPROCESSADO),0,0,0,0,0,0"),
        QStringLiteral("     FROM calcula_apagar(:termino) a"),
        QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp"),
        QStringLiteral("     INNER JOIN desdis ON (desdis.ficha=despes.ficha @filtroDD)"),
        QStringLiteral("     WHERE DESDIS.EXTRA = 'N' "),
        QStringLiteral("     AND (NOT DESPES.TPEM = 'RD' AND NOT EXISTS (SELECT 1 FROM DESPES M WHERE "
                       "COALESCE(DESPES.PKEMPA, 0) = M.PKEMP AND M.TPEM = 'RD'))"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT EXTRACT(YEAR FROM DESPES.DATAE), coalesce(despes.CODLO_ANT,desdis.CODLO) "
                       "codlo,0,0,0,SUM(PROCESSADO),0,0,0,0,0"),
        QStringLiteral("     FROM calcula_apagar(:termino) a"),
        QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp"),
        QStringLiteral("     INNER JOIN desdis ON (desdis.ficha=despes.ficha @filtroDD)"),
        QStringLiteral("     WHERE DESDIS.EXTRA = 'N' "),
        QStringLiteral("     AND (NOT DESPES.TPEM = 'RD' AND NOT EXISTS (SELECT 1 FROM DESPES M WHERE "
                       "COALESCE(DESPES.PKEMPA, 0) = M.PKEMP AND M.TPEM = 'RD'))"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
                       "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,SUM(a.VAPAG),0,0,0,0"),
        QStringLiteral("     FROM VIEWVAPAG a"),
        QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp"),
        QStringLiteral("     INNER JOIN desdis ON desdis.ficha=despes.ficha"),
        QStringLiteral("     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa "
                       " @filtroDD)"),
        QStringLiteral("     WHERE EXTRA.balco LIKE '3211%' "),
        QStringLiteral("     AND a.DTPAG <= :termino "),
        QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N') = 'N'"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
                       "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,0,SUM(a.VAPAG),0,0,0"),
        QStringLiteral("     FROM VIEWVAPAG a"),
        QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp"),
        QStringLiteral("     INNER JOIN desdis ON desdis.ficha=despes.ficha"),
        QStringLiteral("     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa "
                       " @filtroDD)"),
        QStringLiteral("     WHERE EXTRA.balco LIKE '3211%' "),
        QStringLiteral("     AND a.DTPAG <= :termino  "),
        QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N') = 'S'"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT coalesce(A.ano_RESTO,extract(year from A.datae)), "
                       "coalesce(a.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,0,0,SUM(a.VADEM),0,0"),
        QStringLiteral("     FROM DESPES a"),
        QStringLiteral("     INNER JOIN desdis ON desdis.ficha=A.ficha"),
        QStringLiteral("     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa "
                       " @filtroDD)"),
        QStringLiteral("     WHERE A.VADEM < 0 "),
        QStringLiteral("     AND a.DATAE <= :termino  "),
        QStringLiteral("     AND EXTRA.balco LIKE '3211%'  "),
        QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N') = 'N'"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT coalesce(A.ano_RESTO,extract(year from A.datae)), "
                       "coalesce(a.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,0,0,0,SUM(a.VADEM),0"),
        QStringLiteral("     FROM DESPES a"),
        QStringLiteral("     INNER JOIN desdis ON desdis.ficha=A.ficha"),
        QStringLiteral("     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa "
                       " @filtroDD)"),
        QStringLiteral("     WHERE A.VADEM < 0 "),
        QStringLiteral("     AND a.DATAE <= :termino  "),
        QStringLiteral("     AND EXTRA.balco LIKE '3211%'  "),
        QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N') = 'S'"),
        QStringLiteral("     GROUP BY 1, 2"),
        QStringLiteral("     UNION"),
        QStringLiteral("     SELECT coalesce(despes.ano_RESTO,extract(year from despes.datae)), "
                       "coalesce(despes.CODLO_ANT,desdis.CODLO) codlo,0,0,0,0,0,0,0,0,sum(A.PROCESSADO)"),
        QStringLiteral("     FROM calcula_apagar(:termino) a"),
        QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp"),
        QStringLiteral("     INNER JOIN desdis ON desdis.ficha=despes.ficha"),
        QStringLiteral("     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa "
                       " @filtroDD)"),
        QStringLiteral("     WHERE EXTRA.balco LIKE '3211%' "),
        QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N') = 'N'"),
        QStringLiteral("     GROUP BY 1, 2 ) SELECT"),
        QStringLiteral("     CAST(ANO_RESTO AS INTEGER) ANO,"),
        QStringLiteral("     tabela.codlo,"),
        QStringLiteral("     tabunidade.nome,"),
        QStringLiteral("     CAST(SUM(SALDOANT_NPROC+SALDOANT_PROC) AS DOUBLE PRECISION) INICIAL,"),
        QStringLiteral("     CAST(SUM(INSCR_NPROC+INSCR_PROC) AS DOUBLE PRECISION) INCRICAO,"),
        QStringLiteral("     CAST(SUM(PAGO_NPROC+PAGO_PROC+(ANU_NPROC * -1)+(ANU_PROC * -1)) AS DOUBLE PRECISION) "
                       "BAIXA,"),
        QStringLiteral("     CAST(SUM(SALDOANT_NPROC+SALDOANT_PROC) + SUM(INSCR_NPROC+INSCR_PROC) - "
                       "SUM(PAGO_NPROC+PAGO_PROC+(ANU_NPROC * -1)+(ANU_PROC * -1)) AS DOUBLE PRECISION) ATUAL "
                       "FROM TABELA JOIN tabunidade on tabunidade.codlo = tabela.codlo GROUP BY 1, 2, 3 ORDER BY "
                       "1, 2 "),
    });
}

// With CodEMP 5 the text is " AND DESDIS.EMPRESA = 5 ", which lands inside each join that carries
// "@filtroDD", for example "extra.empresa=desdis.empresa AND DESDIS.EMPRESA = 5 )". For zero or a
// negative code a single space stands in, so the neighbouring SQL tokens stay apart.
QString TDMQuadro04::FiltroEntidade(int CodEMP)
{
    // The query joins the allocations (DESDIS) in every branch: an entity is its allocations.
    if (CodEMP <= 0)
        return QStringLiteral(" ");
    return QStringLiteral(" AND DESDIS.EMPRESA = ") + QString::number(CodEMP) + u' ';
}

// The header, the five fixed sections and the rebuilt commitments section are read in this order
// inside the snapshot. The snapshot is committed before RBPrint, so the preview runs outside it.
void TDMQuadro04::Imprimir(int CodEMP)
{
    // the six sections and the header from one moment of the database
    db::ReadSnapshot leitura(dm->Conexao);
    // Closing first makes Open fetch the header again rather than keep an earlier result.
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    const QString F = FiltroEntidade(CodEMP);
    for (db::ClientDataSet* c : {&cdsAdiantamento, &cdsOValores}) {
        c->Close();
        c->Open();
    }
    // The dataset is closed before its query text changes, so the Open below fetches with the new
    // filter and parameters.
    cdsRPagar.Close();
    // Every "@filtroDD" in the text is replaced, so the entity filter reaches each branch that
    // carries it.
    sqlRPagar.SetSQL(SqlRPagar().replace(QStringLiteral("@filtroDD"), F));
    // ConfereExercicio throws unless the value is exactly four digits, which stops the print
    // before the commitments section opens.
    const QString exercicio = ConfereExercicio(mexer);
    // The parameters are "01.01." and "31.12." followed by the four-digit year, marking the first
    // and last day of the exercise.
    sqlRPagar.SetParam(QStringLiteral("inicio"), QStringLiteral("01.01.") + exercicio);
    sqlRPagar.SetParam(QStringLiteral("termino"), QStringLiteral("31.12.") + exercicio);
    cdsRPagar.Open();
    for (db::ClientDataSet* c : {&cdsDepositos, &cdsDTesouraria, &cdsOObrigacoes}) {
        c->Close();
        c->Open();
    }
    // The client query is opened only if it is not already active.
    if (!dm->qrCliente.Active())
        dm->qrCliente.Open();
    // Fills the municipality and exercise labels, which checks the header's exercise again.
    CabecalhoQuadro(*Relatorio);
    leitura.Commit();
    dm->RBPrint(*Relatorio);
}
