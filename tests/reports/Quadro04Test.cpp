// Statement 04 on a hand-made municipality: the account sections, the outstanding commitments by
// year and unit with the exercise's dates as parameters, the empty treasury section, and the
// entity filter.

#include "ReportsSupport.h"

#include "data/BaseDados.h"
#include "reports/uDMQuadro04.h"

#include <QFileInfo>
#include <functional>
#include <thread>

#include <dlfcn.h>
#include <ibase.h>

namespace {

// Every row fetched through the client library is counted; after the fetch numbered
// `fetchHookAt`, `afterFetch` runs once.
int fetches = 0;
int fetchHookAt = -1;
std::function<void()> afterFetch;

}  // namespace

// The test program's own fetch entry, in front of the client library's (exported: fetches made
// by Qt's driver plugin come here too).
extern "C" ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* stmt, unsigned short dialect,
                                                const XSQLDA* da)
{
    using Fetch = ISC_STATUS(ISC_EXPORT*)(ISC_STATUS*, isc_stmt_handle*, unsigned short, const XSQLDA*);
    static const auto next = reinterpret_cast<Fetch>(dlsym(RTLD_NEXT, "isc_dsql_fetch"));
    const ISC_STATUS r = next(status, stmt, dialect, da);
    if (++fetches == fetchHookAt && afterFetch)
        afterFetch();
    return r;
}

namespace {

// [year, unit, name, INICIAL, INCRICAO, BAIXA, ATUAL] of each row.
QList<QVariantList> linhas(db::ClientDataSet& t, const QStringList& campos)
{
    QList<QVariantList> l;
    for (t.First(); !t.Eof(); t.Next()) {
        QVariantList r;
        for (const QString& c : campos) {
            const db::Field* f = t.FieldByName(c);
            r << (f->DataType() == db::FieldType::String ? QVariant(f->AsString()) : QVariant(f->AsFloat()));
        }
        l << r;
    }
    return l;
}

const QStringList kValores = {"INICIAL", "INCRICAO", "BAIXA", "ATUAL"};

class Quadro04 : public rep::NoMunicipio {};

TEST_F(Quadro04, SectionsAndOutstandingCommitmentsOfTheExercise)
{
    Abrir({"quadro04.sql"});
    const QString pdf = Pdf("q04.pdf");
    TDMQuadro04 q;
    q.Imprimir(0);
    EXPECT_TRUE(messages.messages.isEmpty());

    // 01.01 and 31.12 of the exercise, every occurrence of each name one value; no "@filtroDD" left
    EXPECT_EQ(q.sqlRPagar.ParamNames(), (QStringList{"inicio", "termino"}));
    EXPECT_EQ(q.sqlRPagar.Param("inicio").toString(), "01.01.2023");
    EXPECT_EQ(q.sqlRPagar.Param("termino").toString(), "31.12.2023");
    EXPECT_EQ(TDMQuadro04::SqlRPagar().count(":inicio"), 2);
    EXPECT_EQ(TDMQuadro04::SqlRPagar().count(":termino"), 7);
    EXPECT_FALSE(q.sqlRPagar.SQL().contains("@filtroDD"));

    // 2021: owed 1000 at the start, paid 300 and cancelled 200 in the year: both in BAIXA
    // 2022: processed, owed 400, paid 150
    // 2023: inscribed 700 (the "RD" commitment, the one derived from it and the unit missing from
    //       TABUNIDADE left out)
    const QList<QVariantList> rp = {{2021, "010101", "CÂMARA MUNICIPAL", 1000, 0, 500, 500},
                                    {2022, "020101", "GABINETE DO PREFEITO", 400, 0, 150, 250},
                                    {2023, "020101", "GABINETE DO PREFEITO", 0, 700, 0, 700}};
    EXPECT_EQ(linhas(q.cdsRPagar, QStringList{"ANO", "CODLO", "NOME"} + kValores), rp);

    EXPECT_EQ(linhas(q.cdsAdiantamento, QStringList{"TITCO"} + kValores),
              (QList<QVariantList>{{"ADIANTAMENTO DE FÉRIAS", 110, 55, 33, 132}}));
    EXPECT_EQ(linhas(q.cdsOValores, QStringList{"TITCO"} + kValores),
              (QList<QVariantList>{{"VALORES EM TRÂNSITO", 5, 6, 7, 4}}));
    EXPECT_EQ(linhas(q.cdsDepositos, QStringList{"BALCO_ZUQ", "TITCO"} + kValores),
              (QList<QVariantList>{{"218810101", "INSS - CONTRIBUIÇÃO RETIDA", 0, 900, 850, 50}}));
    EXPECT_EQ(linhas(q.cdsOObrigacoes, QStringList{"BALCO_ZUQ", "TITCO"} + kValores),
              (QList<QVariantList>{{"218910101", "CAUÇÕES EM DINHEIRO", 20, 0, 0, 20}}));
    EXPECT_EQ(q.cdsDTesouraria.RecordCount(), 0);

    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString t = Texto(pdf);
    EXPECT_TRUE(t.contains("QUADRO Nº 04 - DEMONSTRAÇÃO DA ORIGEM E APLICAÇÃO DE RECURSOS NÃO CONSIGNADOS NO "
                           "ORÇAMENTO"));
    EXPECT_TRUE(t.contains("MUNICIPIO: PREFEITURA MUNICIPAL DE VALE VERDE"));
    // the year groups show their sums in their header
    EXPECT_EQ(rep::Linhas(t, "EXERCÍCIO: 2021"), QStringList{"EXERCÍCIO: 2021 1.000,00 0,00 500,00 500,00"});
    EXPECT_EQ(rep::Linhas(t, "EXERCÍCIO: 2022"), QStringList{"EXERCÍCIO: 2022 400,00 0,00 150,00 250,00"});
    // below the page header's exercise
    EXPECT_EQ(rep::Linhas(t, "EXERCÍCIO: 2023"),
              (QStringList{"EXERCÍCIO: 2023", "EXERCÍCIO: 2023 0,00 700,00 0,00 700,00"}));
    EXPECT_EQ(rep::Linhas(t, "CÂMARA MUNICIPAL"), QStringList{"010101 CÂMARA MUNICIPAL 1.000,00 0,00 500,00 500,00"});
    EXPECT_EQ(rep::Linhas(t, "099901").size(), 0);
    // the sections in order; the treasury debts have a heading and no row
    QStringList ordem;
    for (const char* s : {"APLICAÇÕES (CONTAS DO ATIVO)", "ADIANTAMENTOS", "ADIANTAMENTO DE FÉRIAS", "OUTROS VALORES",
                          "ORIGENS (CONTAS DO PASSIVO)", "RESTOS A PAGAR", "DEPÓSITOS", "INSS - CONTRIBUIÇÃO RETIDA",
                          "DÉBITOS DE TESOURARIA", "OUTRAS OBRIGAÇÕES"})
        ordem << QString::number(t.indexOf(s));
    QStringList crescente = ordem;
    std::sort(crescente.begin(), crescente.end(),
              [](const QString& a, const QString& b) { return a.toInt() < b.toInt(); });
    EXPECT_EQ(ordem, crescente);
    EXPECT_FALSE(ordem.contains("-1"));
    const QStringList depois = t.mid(t.indexOf("DÉBITOS DE TESOURARIA")).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(depois.size(), 2);
    EXPECT_EQ(depois[1].simplified(), "OUTRAS OBRIGAÇÕES");
    EXPECT_FALSE(t.contains("TOTAL"));
}

// Another connection moves 5 from one extra-budget account to another while the statement reads
// its sections: wherever among the print's fetches the transfer is committed, the statement shows
// the database as it was before it or as it was after it, whole, never half of each (which would
// count the 5 in both accounts or in neither).
TEST_F(Quadro04, APrintReadsOneMomentWhileAnotherConnectionCommits)
{
    Abrir({"quadro04.sql"});
    Pdf("q04-momento.pdf");
    const auto transfer = [this](int v) {
        mun->exec({QStringLiteral("UPDATE EXTRA SET SALDO = SALDO + IIF(EXTRA = 1, %1, %2) WHERE EXTRA IN (1, 7)")
                       .arg(-v)
                       .arg(v)});
    };
    const auto print = [] {
        TDMQuadro04 q;
        q.Imprimir(0);
        QStringList rows;
        for (db::ClientDataSet* c : {&q.cdsAdiantamento, &q.cdsOValores, &q.cdsRPagar, &q.cdsDepositos,
                                     &q.cdsDTesouraria, &q.cdsOObrigacoes})
            for (c->First(); !c->Eof(); c->Next()) {
                QStringList values;
                for (int i = 0; i < c->FieldCount(); ++i)
                    values << c->Fields(i)->AsString();
                rows << c->Name() + u':' + values.join(u'|');
            }
        return rows;
    };
    const QStringList before = print();
    transfer(5);
    const QStringList after = print();
    transfer(-5);
    ASSERT_NE(before, after);
    // the other connection works on a thread of its own, as another program would
    bool transferred = false;
    QString failure;
    afterFetch = [&] {
        std::thread other([&] {
            try {
                transfer(5);
                transferred = true;
            } catch (const std::exception& e) {
                failure = QString::fromUtf8(e.what());
            }
        });
        other.join();
    };
    int k = 0;
    do {
        fetches = 0;
        fetchHookAt = ++k;
        transferred = false;
        const QStringList got = print();
        fetchHookAt = -1;
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        EXPECT_TRUE(got == before || got == after) << "transfer after fetch " << k << ":\n"
                                                   << got.join(u'\n').toStdString();
        if (transferred)
            transfer(-5);
    } while (transferred);
    EXPECT_GT(k, 6);  // the transfer landed between the fetches of every section
    afterFetch = nullptr;
    EXPECT_TRUE(messages.messages.isEmpty());
}

// A positive code keeps the allocations of that entity in the outstanding commitments; the
// account sections are the whole municipality's.
TEST_F(Quadro04, EntityCodeFiltersTheAllocationsOfTheOutstandingCommitments)
{
    EXPECT_EQ(TDMQuadro04::FiltroEntidade(0), " ");
    EXPECT_EQ(TDMQuadro04::FiltroEntidade(-3), " ");
    EXPECT_EQ(TDMQuadro04::FiltroEntidade(7), " AND DESDIS.EMPRESA = 7 ");
    Abrir({"quadro04.sql"});
    struct Caso {
        int codigo;
        int linhas;
    };
    for (const Caso& c : {Caso{0, 3}, Caso{1, 3}, Caso{2, 0}}) {
        Pdf(QStringLiteral("q04-%1.pdf").arg(c.codigo));
        TDMQuadro04 q;
        q.Imprimir(c.codigo);
        EXPECT_EQ(q.cdsRPagar.RecordCount(), c.linhas) << c.codigo;
        EXPECT_EQ(q.cdsAdiantamento.RecordCount(), 1) << c.codigo;
    }
}

}  // namespace
