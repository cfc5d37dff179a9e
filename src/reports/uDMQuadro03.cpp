/*
 * Fills and previews a bank balance statement for a period end. Imprimir refreshes the header data
 * and checks the date, turns its slashes into dots, and sets the Sql text on CdsRel, which reads
 * through QrRel. It opens CdsRel inside a read snapshot, commits, then prints through dm->RBPrint.
 * Sql unions two branches: accounts outside 3114 and 3111 give movement balances, and 3114
 * accounts give investment balances. It groups them into one row per bank, branch, account, name
 * and source, with their sum.
 */
#include "reports/uDMQuadro03.h"

#include "data/BaseDados.h"
#include "platform/db/SqlConnection.h"
#include "platform/report/Report.h"
#include "platform/rtl/Convert.h"
#include "reports/uDMQuadros.h"

TDMQuadro03* DMQuadro03 = nullptr;
// Holds the date text exactly as Imprimir received it, with slashes.
QString dtFim;

// A free function at global scope because Q_INIT_RESOURCE cannot be used inside a namespace.
static void initLayouts() { Q_INIT_RESOURCE(reports); }

TDMQuadro03::TDMQuadro03(QObject* parent)
    : QObject(parent), QrRel(&dm->Conexao, QStringLiteral("QrRel")), CdsRel(QStringLiteral("CdsRel"))
{
    setObjectName(QStringLiteral("DMQuadro03"));
    DMQuadro03 = this;
    CdsRel.SetProviderDataSet(&QrRel);
    using db::FieldType;
    // Builds one stored field definition; required defaults to false, so only BANCO is required.
    auto def = [](const char* n, FieldType t, int size, bool required = false) {
        db::FieldDef d;
        d.name = QString::fromLatin1(n);
        d.type = t;
        d.size = size;
        d.required = required;
        return d;
    };
    // The names match the columns of the final SELECT in Sql; the BCD fields take size 2,
    // alongside the query's NUMERIC(18,2) casts.
    CdsRel.SetStoredFields({def("BANCO", FieldType::String, 3, true), def("AGENCIA", FieldType::String, 6),
                            def("CONTA", FieldType::String, 16), def("DENOMINACAO", FieldType::String, 16),
                            def("DISPONIVEL", FieldType::BCD, 2), def("APLICACAO", FieldType::BCD, 2),
                            def("FONTE", FieldType::String, 20), def("SALDO", FieldType::BCD, 2)});
    initLayouts();
    Relatorio = std::make_unique<report::Report>();
    Relatorio->LoadFromFile(QStringLiteral(":/layouts/TDMQUADRO03.json"));
    Relatorio->SetPipeline(QStringLiteral("CdsRel"), &CdsRel);
}

TDMQuadro03::~TDMQuadro03()
{
    if (DMQuadro03 == this)
        DMQuadro03 = nullptr;
}

// D is placed between quotes as the upper bound on DTLAN, and F is appended to both branches so
// the entity filter applies to each. Each branch sets the other balance to 0, so grouping merges
// an account's movement and investment rows, and SALDO is their sum.
QString TDMQuadro03::Sql(const QString& D, const QString& F, bool SoContaComSaldo)
{
    QStringList s = {
        QStringLiteral("WITH RECURSIVE TABELA AS ( SELECT A.BANCO, COALESCE(A.AGENCIA, '00000') AS AGENCIA,         "
                       "COALESCE(A.CONTAC, A.CONTA) AS CONTA, A.RECUR AS DENOMINACAO,         DD.FONINDUSO || '.' || "
                       "DD.FONGRUPO || '.' || DD.FONCODIGO AS FONTE,         CAST((SELECT (SUM(B.CREDI) - "
                       "SUM(B.DEBIT))         FROM ORDCAI B         WHERE B.CONTA = DD.CONTA           AND B.CONTAD = "
                       "DD.CONTAD           AND B.DTLAN <= '"),
        D,
        QStringLiteral("') AS NUMERIC(18,2)) AS DISPONIVEL, "),
        QStringLiteral("       CAST(0 AS NUMERIC(18,2)) AS APLICACAO "),
        QStringLiteral("FROM DESCON_DETALHE DD "),
        QStringLiteral("INNER JOIN DESCON A ON (A.CONTA = DD.CONTA AND A.DB = DD.DB) "),
        QStringLiteral("WHERE SUBSTRING(DD.BALCO_VELD FROM 1 FOR 4) NOT IN ('3114', '3111') "),
        F,
        QStringLiteral(" UNION ALL "),
        QStringLiteral("SELECT A.BANCO, COALESCE(A.AGENCIA, '00000') AS AGENCIA, "),
        QStringLiteral("        COALESCE(A.CONTAC, A.CONTA) AS CONTA, A.RECUR AS DENOMINACAO, "),
        QStringLiteral("        DD.FONINDUSO || '.' || DD.FONGRUPO || '.' || DD.FONCODIGO AS FONTE, "),
        QStringLiteral("        CAST(0 AS NUMERIC(18,2)) AS DISPONIVEL, "),
        QStringLiteral("        CAST((SELECT (SUM(B.CREDI) - SUM(B.DEBIT)) "),
        QStringLiteral("        FROM ORDCAI B "),
        QStringLiteral("        WHERE B.CONTA = DD.CONTA "),
        QStringLiteral("          AND B.CONTAD = DD.CONTAD "),
        QStringLiteral("          AND B.DTLAN <= '"),
        D,
        QStringLiteral("') AS NUMERIC(18,2)) AS APLICACAO "),
        QStringLiteral("FROM DESCON_DETALHE DD "),
        QStringLiteral("INNER JOIN DESCON A ON (A.CONTA = DD.CONTA AND A.DB = DD.DB) "),
        QStringLiteral("WHERE SUBSTRING(DD.BALCO_VELD FROM 1 FOR 4) = '3114' "),
        F,
        QStringLiteral(") "),
        QStringLiteral("SELECT BANCO, AGENCIA, CONTA, DENOMINACAO, FONTE, "),
        QStringLiteral("       SUM(DISPONIVEL) AS DISPONIVEL, SUM(APLICACAO) AS APLICACAO, "),
        QStringLiteral("       SUM(DISPONIVEL) + SUM(APLICACAO) AS SALDO "),
        QStringLiteral("FROM TABELA "),
        QStringLiteral("GROUP BY 1,2,3,4,5 "),
    };
    // The HAVING clause comes right after GROUP BY; for example, an account with a movement
    // balance of 100.00 and an investment balance of -100.00 is dropped.
    if (SoContaComSaldo)
        s << QStringLiteral("HAVING SUM(DISPONIVEL) + SUM(APLICACAO) <> 0");
    return Pecas(s);
}

void TDMQuadro03::Imprimir(int CodEMP, const QString& DATAFim, bool SoContaComSaldo)
{
    // The header and statement reads both run inside this snapshot, which is committed before
    // printing.
    db::ReadSnapshot leitura(dm->Conexao);
    // Reopening reloads the header data that CabecalhoQuadro then places on the report.
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    dtFim = DATAFim;
    // CodEMP 0 or below gives no filter; CodEMP 5 gives " AND A.EMPRESA = 5 ".
    const QString F = CodEMP <= 0 ? QStringLiteral(" ")
                                  : QStringLiteral(" AND A.EMPRESA = ") + QString::number(CodEMP) + u' ';
    CabecalhoQuadro(*Relatorio);
    CdsRel.Close();
    // The period end goes into the text: it must be a date.
    rtl::StrToDate(dtFim);
    // Turns a dd/mm/yyyy date into dd.mm.yyyy, the form that Sql inserts into the query.
    QString D = dtFim;
    D.replace(u'/', u'.');
    CdsRel.CommandText = Sql(D, F, SoContaComSaldo);
    CdsRel.Open();
    leitura.Commit();
    dm->RBPrint(*Relatorio);
}
