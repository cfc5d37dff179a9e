#include "reports/uDMQuadro03.h"

#include "data/BaseDados.h"
#include "platform/report/Report.h"

TDMQuadro03* DMQuadro03 = nullptr;
QString dtFim;

static void initLayouts() { Q_INIT_RESOURCE(reports); }

TDMQuadro03::TDMQuadro03(QObject* parent)
    : QObject(parent), QrRel(&dm->Conexao, QStringLiteral("QrRel")), CdsRel(QStringLiteral("CdsRel"))
{
    setObjectName(QStringLiteral("DMQuadro03"));
    DMQuadro03 = this;
    CdsRel.SetProviderDataSet(&QrRel);
    using db::FieldType;
    auto def = [](const char* n, FieldType t, int size, bool required = false) {
        db::FieldDef d;
        d.name = QString::fromLatin1(n);
        d.type = t;
        d.size = size;
        d.required = required;
        return d;
    };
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

QString TDMQuadro03::Sql(const QString& D, const QString& F, bool SoContaComSaldo)
{
    QString s;
    s += QStringLiteral(
        "WITH RECURSIVE TABELA AS ( SELECT A.BANCO, COALESCE(A.AGENCIA, '00000') AS AGENCIA,         "
        "COALESCE(A.CONTAC, A.CONTA) AS CONTA, A.RECUR AS DENOMINACAO,         DD.FONINDUSO || '.' || DD.FONGRUPO || "
        "'.' || DD.FONCODIGO AS FONTE,         CAST((SELECT (SUM(B.CREDI) - SUM(B.DEBIT))         FROM ORDCAI B         "
        "WHERE B.CONTA = DD.CONTA           AND B.CONTAD = DD.CONTAD           AND B.DTLAN <= '");
    s += D;
    s += QStringLiteral("') AS NUMERIC(18,2)) AS DISPONIVEL, ");
    s += QStringLiteral("       CAST(0 AS NUMERIC(18,2)) AS APLICACAO ");
    s += QStringLiteral("FROM DESCON_DETALHE DD ");
    s += QStringLiteral("INNER JOIN DESCON A ON (A.CONTA = DD.CONTA AND A.DB = DD.DB) ");
    s += QStringLiteral("WHERE SUBSTRING(DD.BALCO_VELD FROM 1 FOR 4) NOT IN ('3114', '3111') ");
    s += F;
    s += QStringLiteral(" UNION ALL ");
    s += QStringLiteral("SELECT A.BANCO, COALESCE(A.AGENCIA, '00000') AS AGENCIA, ");
    s += QStringLiteral("        COALESCE(A.CONTAC, A.CONTA) AS CONTA, A.RECUR AS DENOMINACAO, ");
    s += QStringLiteral("        DD.FONINDUSO || '.' || DD.FONGRUPO || '.' || DD.FONCODIGO AS FONTE, ");
    s += QStringLiteral("        CAST(0 AS NUMERIC(18,2)) AS DISPONIVEL, ");
    s += QStringLiteral("        CAST((SELECT (SUM(B.CREDI) - SUM(B.DEBIT)) ");
    s += QStringLiteral("        FROM ORDCAI B ");
    s += QStringLiteral("        WHERE B.CONTA = DD.CONTA ");
    s += QStringLiteral("          AND B.CONTAD = DD.CONTAD ");
    s += QStringLiteral("          AND B.DTLAN <= '");
    s += D;
    s += QStringLiteral("') AS NUMERIC(18,2)) AS APLICACAO ");
    s += QStringLiteral("FROM DESCON_DETALHE DD ");
    s += QStringLiteral("INNER JOIN DESCON A ON (A.CONTA = DD.CONTA AND A.DB = DD.DB) ");
    s += QStringLiteral("WHERE SUBSTRING(DD.BALCO_VELD FROM 1 FOR 4) = '3114' ");
    s += F;
    s += QStringLiteral(") ");
    s += QStringLiteral("SELECT BANCO, AGENCIA, CONTA, DENOMINACAO, FONTE, ");
    s += QStringLiteral("       SUM(DISPONIVEL) AS DISPONIVEL, SUM(APLICACAO) AS APLICACAO, ");
    s += QStringLiteral("       SUM(DISPONIVEL) + SUM(APLICACAO) AS SALDO ");
    s += QStringLiteral("FROM TABELA ");
    s += QStringLiteral("GROUP BY 1,2,3,4,5 ");
    if (SoContaComSaldo)
        s += QStringLiteral("HAVING SUM(DISPONIVEL) + SUM(APLICACAO) <> 0");
    return s;
}

void TDMQuadro03::Imprimir(int CodEMP, const QString& DATAFim, bool SoContaComSaldo)
{
    dm->cdsCabRel.Close();
    dm->cdsCabRel.Open();
    dtFim = DATAFim;
    const QString F = CodEMP <= 0 ? QStringLiteral(" ")
                                  : QStringLiteral(" AND A.EMPRESA = ") + QString::number(CodEMP) + u' ';
    Relatorio->Get<report::Label>(QStringLiteral("CLI1")).Caption =
        QStringLiteral("MUNICIPIO: ") + dm->cdsCabRel.FieldByName(QStringLiteral("CLNT1"))->AsString();
    Relatorio->Get<report::Label>(QStringLiteral("pExercicio")).Caption =
        QStringLiteral("EXERCÍCIO: ") + dm->cdsCabRel.FieldByName(QStringLiteral("Mexer"))->AsString();
    CdsRel.Close();
    QString D = dtFim;
    D.replace(u'/', u'.');
    CdsRel.CommandText = Sql(D, F, SoContaComSaldo);
    CdsRel.Open();
    dm->RBPrint(*Relatorio);
}
