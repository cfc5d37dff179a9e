#include "reports/uDMQuadro04.h"

#include "data/BaseDados.h"
#include "platform/report/Report.h"
#include "reports/uDMQuadro01.h"

TDMQuadro04* DMQuadro04 = nullptr;

static void initLayouts() { Q_INIT_RESOURCE(reports); }

namespace {

const QString CRLF = QStringLiteral("\r\n");

QList<db::FieldDef> valores()
{
    using db::FieldType;
    return {db::FieldDef{QStringLiteral("INICIAL"), FieldType::Float},
            db::FieldDef{QStringLiteral("INCRICAO"), FieldType::Float},
            db::FieldDef{QStringLiteral("BAIXA"), FieldType::Float},
            db::FieldDef{QStringLiteral("ATUAL"), FieldType::Float}};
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
    DMQuadro04 = this;
    using db::FieldType;
    const QList<db::FieldDef> titulo =
        QList<db::FieldDef>{db::FieldDef{QStringLiteral("TITCO"), FieldType::String, 90}} + valores();
    const QList<db::FieldDef> conta =
        QList<db::FieldDef>{db::FieldDef{QStringLiteral("BALCO_ZUQ"), FieldType::String, 21},
                            db::FieldDef{QStringLiteral("TITCO"), FieldType::String, 90}} +
        valores();
    struct Secao {
        db::SqlQuery* sql;
        db::ClientDataSet* cds;
        QList<db::FieldDef> campos;
        QString texto;
    };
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
    initLayouts();
    Relatorio = std::make_unique<report::Report>();
    Relatorio->LoadFromFile(QStringLiteral(":/layouts/TDMQUADRO04.json"));
    for (const Secao& s : secoes) {
        s.sql->SetSQL(s.texto);
        s.cds->SetProviderDataSet(s.sql);
        s.cds->SetStoredFields(s.campos);
        Relatorio->SetPipeline(s.cds->Name(), s.cds);
    }
}

TDMQuadro04::~TDMQuadro04()
{
    if (DMQuadro04 == this)
        DMQuadro04 = nullptr;
}

QString TDMQuadro04::SqlContas(const QString& prefixo)
{
    return QStringLiteral("SELECT a.BALCO_ZUQ, conpla_zuq.TITCO, SUM(a.SALDO_INICIAL) inicial, SUM(a.CREDIT) "
                          "incricao, SUM(a.DEBIT) baixa, SUM(a.SALDO) atual ") +
           CRLF + QStringLiteral("from extra a left join conpla_zuq on conpla_zuq.balco=a.balco_zuq where a.extra<>0") +
           CRLF + QStringLiteral("AND a.BALCO_ZUQ LIKE '") + prefixo + QStringLiteral("%' GROUP BY 1,2");
}

QString TDMQuadro04::SqlDTesouraria()
{
    return QStringList{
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
    }
        .join(CRLF);
}

QString TDMQuadro04::SqlRPagar()
{
    // TABELA: nine branches, each filling one of the nine amount columns for a year and a unit.
    auto colunas = [](int coluna, const QString& valor) {
        QString c;
        for (int i = 0; i < 9; ++i)
            c += u',' + (i == coluna ? valor : QStringLiteral("0"));
        return c;
    };
    const QString ano = QStringLiteral("coalesce(despes.ano_RESTO,extract(year from despes.datae))");
    const QString codlo = QStringLiteral(", coalesce(despes.CODLO_ANT,desdis.CODLO) codlo");
    const QString comDespes = QStringLiteral("     INNER JOIN despes ON despes.pkemp=a.pkemp");
    const QString comDesdis = QStringLiteral("     INNER JOIN desdis ON desdis.ficha=despes.ficha");
    auto comExtra = [](const QString& folga) {
        return QStringLiteral(
                   "     INNER JOIN extra ON (extra.extra=desdis.ficha_extra and extra.empresa=desdis.empresa ") +
               folga + QStringLiteral("@filtroDD)");
    };
    auto processado = [](QChar k, const QString& igual) {
        return QStringLiteral("     AND COALESCE(EXTRA.RPROC,'N')") + igual + u'\'' + k + u'\'';
    };
    const QString grupo = QStringLiteral("     GROUP BY 1, 2");
    const QString uniao = QStringLiteral("     UNION");
    const QChar NS[] = {u'N', u'S'};
    QString s = QStringLiteral("WITH RECURSIVE TABELA AS (");
    // 1, 2: what was owed at the start of the exercise
    for (int k = 0; k < 2; ++k) {
        if (k == 0)
            s += QStringLiteral("     SELECT ") + ano + QStringLiteral(" ANO_RESTO") + codlo +
                 QStringLiteral(",       ") +
                 QStringLiteral("     SUM(a.apagar) SALDOANT_NPROC, 0 SALDOANT_PROC, 0 INSCR_NPROC, 0 INSCR_PROC, 0 "
                                "PAGO_NPROC, 0 PAGO_PROC, 0 ANU_NPROC, 0 ANU_PROC, 0 TRANSF");
        else
            s += QStringLiteral("     SELECT ") + ano + codlo + colunas(1, QStringLiteral("SUM(a.apagar)"));
        s += QStringLiteral("     FROM calcula_apagar(:inicio) a") + comDespes + comDesdis + comExtra(QString()) +
             QStringLiteral("     WHERE EXTRA.balco LIKE '3211%'  ") + processado(NS[k], QStringLiteral("=")) + grupo +
             uniao;
    }
    // 3, 4: inscribed at the end of the exercise, leaving out the "RD" kind and what derives from it
    for (int k = 0; k < 2; ++k)
        s += QStringLiteral("     SELECT EXTRACT(YEAR FROM DESPES.DATAE)") + codlo +
             colunas(2 + k, k == 0 ? QStringLiteral("SUM(NPROCESSADO)") : QStringLiteral("SUM(PROCESSADO)")) +
             QStringLiteral("     FROM calcula_apagar(:termino) a") + comDespes +
             QStringLiteral("     INNER JOIN desdis ON (desdis.ficha=despes.ficha @filtroDD)") +
             QStringLiteral("     WHERE DESDIS.EXTRA = 'N' ") +
             QStringLiteral("     AND (NOT DESPES.TPEM = 'RD' AND NOT EXISTS (SELECT 1 FROM DESPES M WHERE "
                            "COALESCE(DESPES.PKEMPA, 0) = M.PKEMP AND M.TPEM = 'RD'))") +
             grupo + uniao;
    // 5, 6: paid up to the end of the exercise
    for (int k = 0; k < 2; ++k)
        s += QStringLiteral("     SELECT ") + ano + codlo + colunas(4 + k, QStringLiteral("SUM(a.VAPAG)")) +
             QStringLiteral("     FROM VIEWVAPAG a") + comDespes + comDesdis + comExtra(QStringLiteral(" ")) +
             QStringLiteral("     WHERE EXTRA.balco LIKE '3211%' ") + QStringLiteral("     AND a.DTPAG <= :termino ") +
             processado(NS[k], QStringLiteral(" = ")) + grupo + uniao;
    // 7, 8: cancelled up to the end of the exercise (negative values)
    for (int k = 0; k < 2; ++k)
        s += QStringLiteral("     SELECT coalesce(A.ano_RESTO,extract(year from A.datae)), "
                            "coalesce(a.CODLO_ANT,desdis.CODLO) codlo") +
             colunas(6 + k, QStringLiteral("SUM(a.VADEM)")) + QStringLiteral("     FROM DESPES a") +
             QStringLiteral("     INNER JOIN desdis ON desdis.ficha=A.ficha") + comExtra(QStringLiteral(" ")) +
             QStringLiteral("     WHERE A.VADEM < 0 ") + QStringLiteral("     AND a.DATAE <= :termino  ") +
             QStringLiteral("     AND EXTRA.balco LIKE '3211%'  ") + processado(NS[k], QStringLiteral(" = ")) + grupo +
             uniao;
    // 9: transferred (kept in TABELA, not in the sums)
    s += QStringLiteral("     SELECT ") + ano + codlo + colunas(8, QStringLiteral("sum(A.PROCESSADO)")) +
         QStringLiteral("     FROM calcula_apagar(:termino) a") + comDespes + comDesdis +
         comExtra(QStringLiteral(" ")) + QStringLiteral("     WHERE EXTRA.balco LIKE '3211%' ") +
         processado(u'N', QStringLiteral(" = ")) + grupo;
    s += QStringLiteral(" ) SELECT");
    s += QStringLiteral("     CAST(ANO_RESTO AS INTEGER) ANO,");
    s += QStringLiteral("     tabela.codlo,");
    s += QStringLiteral("     tabunidade.nome,");
    s += QStringLiteral("     CAST(SUM(SALDOANT_NPROC+SALDOANT_PROC) AS DOUBLE PRECISION) INICIAL,");
    s += QStringLiteral("     CAST(SUM(INSCR_NPROC+INSCR_PROC) AS DOUBLE PRECISION) INCRICAO,");
    s += QStringLiteral(
        "     CAST(SUM(PAGO_NPROC+PAGO_PROC+(ANU_NPROC * -1)+(ANU_PROC * -1)) AS DOUBLE PRECISION) BAIXA,");
    s += QStringLiteral("     CAST(SUM(SALDOANT_NPROC+SALDOANT_PROC) + SUM(INSCR_NPROC+INSCR_PROC) - "
                        "SUM(PAGO_NPROC+PAGO_PROC+(ANU_NPROC * -1)+(ANU_PROC * -1)) AS DOUBLE PRECISION) ATUAL FROM "
                        "TABELA JOIN tabunidade on tabunidade.codlo = tabela.codlo GROUP BY 1, 2, 3 ORDER BY 1, 2 ");
    return s;
}

QString TDMQuadro04::FiltroEntidade(int CodEMP)
{
    // The query joins the allocations (DESDIS) in every branch: an entity is its allocations.
    if (CodEMP <= 0)
        return QStringLiteral(" ");
    return QStringLiteral(" AND DESDIS.EMPRESA = ") + QString::number(CodEMP) + u' ';
}

void TDMQuadro04::Imprimir(int CodEMP)
{
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    const QString F = FiltroEntidade(CodEMP);
    for (db::ClientDataSet* c : {&cdsAdiantamento, &cdsOValores}) {
        c->Close();
        c->Open();
    }
    cdsRPagar.Close();
    sqlRPagar.SetSQL(SqlRPagar().replace(QStringLiteral("@filtroDD"), F));
    sqlRPagar.SetParam(QStringLiteral("inicio"), QStringLiteral("01.01.") + mexer);
    sqlRPagar.SetParam(QStringLiteral("termino"), QStringLiteral("31.12.") + mexer);
    cdsRPagar.Open();
    for (db::ClientDataSet* c : {&cdsDepositos, &cdsDTesouraria, &cdsOObrigacoes}) {
        c->Close();
        c->Open();
    }
    if (!dm->qrCliente.Active())
        dm->qrCliente.Open();
    CabecalhoQuadro(*Relatorio);
    dm->RBPrint(*Relatorio);
}
