// The catalogue on real Firebird databases (embedded): the data access, the rule object's queries,
// every generated condition prepared inside a SELECT over tables with the columns it names, and
// the rule object the data module creates at start-up.

#include "CatalogoTeste.h"
#include "app/Shutdown.h"
#include "data/uTPCASPDataVELD.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace teste;

namespace {

// The rules tables as the rules database has them; used until the shared schema is in the tree.
const char* const kRegrasDdl = R"(
CREATE TABLE ESTADOS_PCASP (UF VARCHAR(2) NOT NULL PRIMARY KEY, NOME VARCHAR(40), EXERC_INICIAL VARCHAR(4),
  UTILIZA_RECEITA_PADRAO VARCHAR(1), UTILIZA_DESPESA_PADRAO VARCHAR(1), UTILIZA_PLANO_PADRAO VARCHAR(1));
CREATE TABLE TABCATEC (CATEC VARCHAR(30) NOT NULL, UF VARCHAR(2) NOT NULL, ANO VARCHAR(4) NOT NULL,
  DESCRICAO VARCHAR(250), TIPO VARCHAR(1), CATEGORIA VARCHAR(1), GRUPO VARCHAR(1), MODALIDADE VARCHAR(2),
  ELEMENTO VARCHAR(2), DESDOBRO VARCHAR(2), EMPENHO_DEBITO VARCHAR(4000), EMPENHO_CREDITO VARCHAR(4000),
  CONTA_VARIACAO VARCHAR(20), CONTA_COMPETEN VARCHAR(20), PRIMARY KEY (CATEC, UF, ANO));
CREATE TABLE TABRECEITA (CODRE VARCHAR(30) NOT NULL, UF VARCHAR(2) NOT NULL, ANO VARCHAR(4) NOT NULL,
  DESCRICAO VARCHAR(250), FILTRO_VARIACAO VARCHAR(4000), FILTRO_COMPETEN VARCHAR(4000), CONTA_VARIACAO VARCHAR(20),
  CONTA_COMPETEN VARCHAR(20), PRIMARY KEY (CODRE, UF, ANO));
CREATE TABLE GRUPO (GRUPO INTEGER NOT NULL, CONTA VARCHAR(20) NOT NULL, D_C VARCHAR(1) NOT NULL,
  EVENTO VARCHAR(20) NOT NULL, ANO VARCHAR(4) NOT NULL, UF VARCHAR(2) NOT NULL);
CREATE TABLE ARQ_AUX (CODIGO INTEGER NOT NULL PRIMARY KEY, NOMEARQ VARCHAR(100) NOT NULL, DADOS BLOB SUB_TYPE 0);
CREATE TABLE VERSAO (NROVERSAOEVENTO INTEGER, NROSCRIPT INTEGER);
INSERT INTO VERSAO (NROVERSAOEVENTO, NROSCRIPT) VALUES (1, 1);
)";

// The accounting tables the catalogue reads, and the tables the generated conditions are written
// against (budget expense ORC, commitment EMP, current-account detail CCDET, budget revenue RECORC).
const char* const kContabilDdl = R"(
CREATE TABLE CADCLI (EMPRESA INTEGER, CLNT1 VARCHAR(80), MEXER VARCHAR(4), EST VARCHAR(2), CGC VARCHAR(18),
  PCASP VARCHAR(1), DB INTEGER);
INSERT INTO CADCLI VALUES (1, 'PREFEITURA MUNICIPAL DE SANTA AURORA', '2023', 'SP', '12.345.678/0001-90', 'S', 1);
CREATE TABLE TABEMPRESA (EMPRESA INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80), ABERTURA_DIARIO VARCHAR(1),
  DATA_EXT DATE, DATA_INICIO DATE);
CREATE TABLE TABCATEC_SUB (CATECSUB VARCHAR(30), VALIDO VARCHAR(1), IMPORTADO VARCHAR(1),
  EMPENHO_DEBITO VARCHAR(4000), EMPENHO_CREDITO VARCHAR(4000), CONTA_VARIACAO VARCHAR(20), CONTA_COMPETEN VARCHAR(20));
CREATE TABLE DESCON (CONTA VARCHAR(12), EMPRESA INTEGER);
CREATE TABLE DESCON_DETALHE (CONTA VARCHAR(12), CONTAD INTEGER);
CREATE TABLE ORDCAI (REG INTEGER, CONTA VARCHAR(12), CONTAD INTEGER, DTLAN DATE, CREDI NUMERIC(15,2),
  DEBIT NUMERIC(15,2));
CREATE TABLE DESDIS (FICHA INTEGER, EMPRESA INTEGER, EXTRA VARCHAR(1));
CREATE TABLE DESPES (PKEMP INTEGER, FICHA INTEGER, DATAE TIMESTAMP, VADEM NUMERIC(15,2));
CREATE TABLE DESLIQ (PKEMP INTEGER, DATA DATE, VALOR NUMERIC(15,2));
CREATE VIEW VIEWLIQ (PKEMP, DATAE, VADEM) AS SELECT PKEMP, DATA, VALOR FROM DESLIQ;
CREATE TABLE DESALD (NLANC INTEGER, FICHA INTEGER, VALOR NUMERIC(15,2), DTLAN DATE);
CREATE TABLE RECDIS (FICHA INTEGER, EMPRESA INTEGER, EXTRA VARCHAR(1));
CREATE TABLE RECALP (NLANC INTEGER, FICHA INTEGER, VALOR NUMERIC(15,2), DTLAN DATE);
CREATE TABLE ORC (CFPRO VARCHAR(21), FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), TIPO_VELD VARCHAR(2),
  FONTE_STN VARCHAR(10), COMPFR_STN VARCHAR(6), TIPO_MSC VARCHAR(2), FONRO VARCHAR(10), FONCODIGO VARCHAR(4),
  VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3), EVGRUPO VARCHAR(3), EVCODIGO VARCHAR(3), BALCO VARCHAR(20));
CREATE TABLE EMP (CFPRO_ANT VARCHAR(21), TIPO_VELD VARCHAR(2), FONTE_STN VARCHAR(10), COMPFR_STN VARCHAR(6),
  TIPO_MSC VARCHAR(2), FONRO VARCHAR(10), FONCODIGO VARCHAR(4), VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3),
  EVGRUPO VARCHAR(3), EVCODIGO VARCHAR(3));
CREATE TABLE CCDET (CONTA VARCHAR(12), FONTE_STN VARCHAR(10), COMPFR_STN VARCHAR(6), TIPO_MSC VARCHAR(2),
  FONRO VARCHAR(10), FONCODIGO VARCHAR(4), VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3));
CREATE TABLE RECORC (FONTE_STN VARCHAR(10), COMPFR_STN VARCHAR(6), FONRO VARCHAR(10), FONCODIGO VARCHAR(4),
  VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3));
CREATE TABLE VINCODIGO (VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3), FILTROPADRAO VARCHAR(20));
CREATE TABLE EVCODIGO (EVGRUPO VARCHAR(3), EVCODIGO VARCHAR(3), FILTROPADRAO VARCHAR(20));
CREATE TABLE FONRO (FONRO VARCHAR(10), FILTROPADRAO VARCHAR(20));
CREATE TABLE CONDIA_ZUQ (FONINDUSO VARCHAR(1), FONGRUPO VARCHAR(3), FONCODIGO VARCHAR(4), VINGRUPO VARCHAR(3),
  BALCO VARCHAR(20));
)";

// A rules database with the shared schema and the catalogue's rows.
void criaBancoRegras(const QString& path)
{
    // The catalogue's rows are read as text first. They are run directly only on the fallback path
    // below; when the shared schema is present, the fixture file is given to CreateDatabase by
    // name instead.
    const QString dados = test::ReadText(test::FixturePath(QStringLiteral("rules-data.sql")));
    // With the shared schema in the fixtures, both scripts build the database in one step, schema
    // before rows. Otherwise an empty database gets kRegrasDdl and then the rows through a
    // connection of its own. The order matters: the INSERTs in the rows need the tables to exist
    // first.
    if (QFile::exists(test::FixturePath(QStringLiteral("rules.sql")))) {
        test::CreateDatabase(path, {QStringLiteral("rules.sql"), QStringLiteral("rules-data.sql")});
        return;
    }
    test::CreateDatabase(path);
    db::SqlConnection c;
    test::Connect(c, path);
    db::ExecuteScript(c, QString::fromUtf8(kRegrasDdl));
    db::ExecuteScript(c, dados);
}

// Runs a statement that returns no rows through a query that lives only for this call. A failure
// comes out of ExecSQL as an exception to the caller, which is how the tests below see it.
void executa(db::SqlConnection& c, const QString& sql)
{
    db::SqlQuery q(&c);
    q.SetSQL(sql);
    q.ExecSQL();
}

// Returns the first column of the current row after Open as an integer. Callers pass SELECT
// COUNT(*), which always yields exactly one row. For example, the health check below gets 2 for
// the two CCDET rows its condition keeps.
int conta(db::SqlConnection& c, const QString& sql)
{
    db::SqlQuery q(&c);
    q.SetSQL(sql);
    q.Open();
    return q.Fields(0)->AsInteger();
}

// Each test gets a fresh temporary folder holding a rules database (ZUQ_PCASP.FDB) and an
// accounting database (VELD2023.FDB), one open connection to each, and a data-access object bound
// to both connections.
class BancoReal : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The rules database is built and filled before anything connects to it. The accounting
        // database is created empty and gets kContabilDdl only through the open connection, so
        // CADCLI's single row exists before any rule object is made.
        criaBancoRegras(dir.filePath(QStringLiteral("ZUQ_PCASP.FDB")));
        test::CreateDatabase(dir.filePath(QStringLiteral("VELD2023.FDB")));
        test::Connect(regras, dir.filePath(QStringLiteral("ZUQ_PCASP.FDB")));
        test::Connect(contabil, dir.filePath(QStringLiteral("VELD2023.FDB")));
        db::ExecuteScript(contabil, QString::fromUtf8(kContabilDdl));
        // The data-access object keeps the addresses of the two connections. Members are destroyed
        // in reverse order of declaration, so `dados` goes first, then the connections, and the
        // folder last, after nothing holds its files.
        dados = std::make_shared<TPCASPDataVELD>(&contabil, &regras);
    }
    // Passes -1 as the entity number unless a test gives one. With a single CADCLI row this works.
    // With two rows the constructor throws, as EntityRegisterWithSeveralEntities shows.
    std::shared_ptr<TPCASP> cria(const QString& estado, const QString& ano, int db = -1)
    {
        return std::make_shared<TPCASP>(estado, ano, dados, db);
    }
    // Prepares and runs the condition inside a SELECT; a slip in its SQL fails here.
    void valida(db::SqlConnection& c, const QString& from, const QString& condicao, const std::string& caso)
    {
        // The condition is wrapped as SELECT COUNT(*) FROM <from> WHERE <condition>, so the server
        // prepares and runs it against real columns.
        SCOPED_TRACE(caso);
        // An empty condition would pass nothing through the server, so it is refused here. The
        // ASSERT only leaves this helper, and the calling loop goes on.
        ASSERT_FALSE(condicao.trimmed().isEmpty());
        try {
            conta(c, QStringLiteral("SELECT COUNT(*) FROM ") + from + QStringLiteral(" WHERE ") + condicao);
        } catch (const rtl::Exception& e) {
            ADD_FAILURE() << e.Message().toStdString() << "\n" << condicao.toStdString();
        }
    }
    // Declared before the connections, so the databases' folder exists before they open and
    // outlives them.
    QTemporaryDir dir;
    db::SqlConnection regras, contabil;
    std::shared_ptr<TPCASPDataVELD> dados;
};

}  // namespace

TEST_F(BancoReal, DataAccessReturnsWholeDetachedAnswers)
{
    db::DataPacket p = dados->getData(QStringLiteral("select UF, NOME from ESTADOS_PCASP order by UF"));
    // The 27 rows and the names checked below are those of the rules fixture. The packet stays
    // readable after the query that filled it has gone, and is loaded into a separate dataset to
    // be searched.
    ASSERT_EQ(p.RecordCount(), 27);
    ASSERT_EQ(p.fields.size(), 2);
    EXPECT_EQ(p.fields[1].name, QStringLiteral("NOME"));
    db::ClientDataSet cds;
    cds.SetData(p);
    ASSERT_TRUE(cds.Locate(QStringLiteral("UF"), QStringLiteral("SP")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("SÃO PAULO"));
    ASSERT_TRUE(cds.Locate(QStringLiteral("UF"), QStringLiteral("PI")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME"))->AsString(), QStringLiteral("PIAUÍ"));

    // No rows: the columns stay.
    const db::DataPacket vazio = dados->getData(QStringLiteral("select UF, NOME from ESTADOS_PCASP where UF = 'XX'"));
    // A query with no rows still carries its column list and is not a null packet. This separates
    // "nothing found" from the "nothing to ask" case at the end of this test.
    EXPECT_EQ(vazio.fields.size(), 2);
    EXPECT_EQ(vazio.RecordCount(), 0);
    EXPECT_FALSE(vazio.IsNull());

    // The accounting database through the other operation.
    const db::DataPacket cli = dados->getDataVELD(QStringLiteral("select CLNT1 from CADCLI"));
    // This call goes to the accounting connection. CADCLI has exactly the one row that
    // kContabilDdl inserts.
    ASSERT_EQ(cli.RecordCount(), 1);

    // A failing text raises the server's error; the next query runs as before.
    try {
        // The server's error reaches the caller as db::ESqlError naming the missing table. The
        // next query, on the same connection, still returns all 27 rows.
        dados->getData(QStringLiteral("select * from NAO_EXISTE"));
        FAIL() << "sem erro";
    } catch (const db::ESqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("NAO_EXISTE"))) << e.Message().toStdString();
    }
    EXPECT_EQ(dados->getData(QStringLiteral("select UF from ESTADOS_PCASP")).RecordCount(), 27);

    // Without connections of its own and without a data module there is nothing to ask.
    EXPECT_TRUE(TPCASPDataVELD().getData(QStringLiteral("select 1 from rdb$database")).IsNull());
}

TEST_F(BancoReal, RuleObjectLookupsOnTheRulesRows)
{
    auto p = cria(QStringLiteral("SP"), QStringLiteral("2023"));
    // The values expected here and below come from the rules fixture's rows for SP in 2023.
    EXPECT_EQ(p->getPlanoUFPadrao(), QStringLiteral("SP"));
    EXPECT_FALSE(p->getEstadoUtilizaPlanoPadrao());
    EXPECT_TRUE(p->getEstadoUtilizaPcasp());
    EXPECT_EQ(p->GetVersaoEvento(), 3);
    EXPECT_TRUE(p->GetValidaVersaoEvento(3));

    // The expense filter is found by nature code. Its debit condition is a disjunction of BALCO
    // prefix LIKEs, and both sides are then run against CONDIA_ZUQ, which has a BALCO column.
    auto despesa = p->getFiltroDespesa(QStringLiteral("3.3.90.30.01"));
    EXPECT_EQ(despesa->filtroDebito(), QStringLiteral("(BALCO LIKE '62213%') OR (BALCO LIKE '62214%')"));
    EXPECT_EQ(despesa->contaCredito(), QStringLiteral("213110100"));
    valida(contabil, QStringLiteral("CONDIA_ZUQ"), despesa->filtroDebito(), "debito");
    valida(contabil, QStringLiteral("CONDIA_ZUQ"), despesa->filtroCredito(), "credito");

    auto receita = p->getFiltroReceita(QStringLiteral("1.1.1.2.50.0.1.00.00.00"));
    EXPECT_EQ(receita->CONTA_BALCO_PATRIM_V(), QStringLiteral("411250101"));
    valida(contabil, QStringLiteral("CONDIA_ZUQ"), receita->FILTRO_BALCO_PATRIM_V(), "variacao");
    valida(contabil, QStringLiteral("CONDIA_ZUQ"), receita->FILTRO_BALCO_PATRIM_C(), "competencia");

    const QVariant arquivo = p->getArqAux(QStringLiteral("leiaute_msc.txt"));
    // The stored blob comes back byte for byte, embedded NUL and non-ASCII bytes included. The
    // length 9 is given explicitly so the NUL does not end the literal.
    EXPECT_EQ(arquivo.toByteArray(), QByteArray("MSC;\0\n\xE7\xE3\xFF", 9));  // bytes as stored
    // A file name with no row gives an invalid QVariant, not an empty byte array.
    EXPECT_FALSE(p->getArqAux(QStringLiteral("nenhum.txt")).isValid());

    const db::DataPacket matriz = p->GetTabCatecMatriz();
    EXPECT_EQ(matriz.RecordCount(), 7);
    db::ClientDataSet cds;
    cds.SetData(matriz);
    ASSERT_TRUE(cds.Locate(QStringLiteral("CATEC"), QStringLiteral("33903001")));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("DESCRICAO"))->AsString(),
              QStringLiteral("Combustíveis e Lubrificantes Automotivos"));

    // The same code "3.3.90.30.00" is accepted with false and refused with true, so the flag
    // changes which codes pass.
    EXPECT_TRUE(p->ValidaNaturezaMSC(QStringLiteral("3.3.90.30.01"), true));
    EXPECT_TRUE(p->ValidaNaturezaMSC(QStringLiteral("3.3.90.30.00"), false));
    EXPECT_FALSE(p->ValidaNaturezaMSC(QStringLiteral("3.3.90.30.00"), true));
    // Each nature's generated condition is checked against TABCATEC in the rules database, since
    // these texts name that table's columns.
    for (const char* n : {"3.3.90.30.01", "3.3.90.31.01", "3.1.91.11.00", "4.6.90.71.00", "7.1.90.11.00",
                          "5.1.90.11.00", "3.3.20.01.01", "3.3.90.93.98"}) {
        const QString r = p->FiltroNaturezaMSC(QLatin1String(n), QString());
        valida(regras, QStringLiteral("TABCATEC"), r, n);
    }
    // The condition is a WHERE fragment that can be ANDed with others. Combined with UF = 'ZZ' it
    // keeps exactly one TABCATEC row.
    EXPECT_EQ(conta(regras, QStringLiteral("SELECT COUNT(*) FROM TABCATEC WHERE UF = 'ZZ' AND ") +
                                p->FiltroNaturezaMSC(QStringLiteral("7.1.90.11.00"), QString())),
              1);

    auto p2024 = cria(QStringLiteral("SP"), QStringLiteral("2024"));
    // The 2024 turnover lookups, traced: 213110100 maps to 213110400; 213110400 maps to an empty
    // string; 218910100 maps to itself.
    EXPECT_EQ(p2024->getPlanoRP_Virada(QStringLiteral("213110100")), QStringLiteral("213110400"));
    EXPECT_EQ(p2024->getPlanoRP_Virada(QStringLiteral("213110400")), QString());
    EXPECT_EQ(p2024->getPlanoRP_Virada(QStringLiteral("218910100")), QStringLiteral("218910100"));

    // A state that follows the standard tables.
    auto sc = cria(QStringLiteral("SC"), QStringLiteral("2023"));
    // SC reports SP as its plan state and uses the standard plan, unlike SP itself above.
    EXPECT_EQ(sc->getPlanoUFPadrao(), QStringLiteral("SP"));
    EXPECT_TRUE(sc->getEstadoUtilizaPlanoPadrao());
    auto pa = cria(QStringLiteral("PA"), QStringLiteral("2014"));
    EXPECT_TRUE(pa->getEstadoUtilizaPcasp());  // the entity register says so
}

TEST_F(BancoReal, EntityRegisterWithSeveralEntities)
{
    // A second entity in CADCLI makes the entity number mandatory. Without one (-1) the
    // constructor throws rtl::Exception.
    executa(contabil, QStringLiteral("INSERT INTO CADCLI VALUES (2, 'CÂMARA', '2023', 'SP', '1', 'N', 2)"));
    EXPECT_THROW(cria(QStringLiteral("SP"), QStringLiteral("2023")), rtl::Exception);
    auto p = std::make_shared<PCASPTeste>(QStringLiteral("SP"), QStringLiteral("2023"), dados, 2);
    // Entity 2's row has PCASP 'N' and entity 1's has 'S', so the flag follows the chosen row.
    EXPECT_FALSE(p->pcaspAtivo());  // the second entity's row
    EXPECT_TRUE(std::make_shared<PCASPTeste>(QStringLiteral("SP"), QStringLiteral("2023"), dados, 1)->pcaspAtivo());
    // FiltraDB's text is appended directly after "1=1", so it must begin with the connector passed
    // ("AND") and use the alias given.
    valida(contabil, QStringLiteral("CADCLI c"), QStringLiteral("1=1") + p->FiltraDB(QStringLiteral("c"), QStringLiteral("AND")),
           "FiltraDB");
}

TEST_F(BancoReal, ObrigaMovimentoDiarioRunsEveryQuery)
{
    auto p = cria(QStringLiteral("SP"), QStringLiteral("2023"));
    // TABEMPRESA is empty here, so the opening check finds no row and gives false.
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpAbertura, QStringLiteral("1")));
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpMarco, QStringLiteral("1")));  // all five, no row
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpMarco, QString()));

    executa(contabil, QStringLiteral("INSERT INTO TABEMPRESA VALUES (1, 'PREFEITURA', NULL, NULL, '01.01.2020')"));
    // Company 1 now has a row and company 2 does not, so only "1" gives true for the opening.
    EXPECT_TRUE(p->GetObrigaMovimentoDiario(TpAbertura, QStringLiteral("1")));
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpAbertura, QStringLiteral("2")));
    // A quote stays inside the one value: no row matches it, and this column is a number.
    EXPECT_THROW(p->GetObrigaMovimentoDiario(TpAbertura, QStringLiteral("1' or '1'='1")), db::ESqlError);

    executa(contabil, QStringLiteral("INSERT INTO DESDIS VALUES (10, 1, 'N')"));
    executa(contabil, QStringLiteral("INSERT INTO RECDIS VALUES (20, 1, 'N')"));
    executa(contabil, QStringLiteral("INSERT INTO RECALP VALUES (1, 20, 15.5, '10.03.2023')"));
    // The RECALP entry dated 10.03.2023, linked to company 1 through RECDIS record 20, makes March
    // true for company 1 only.
    EXPECT_TRUE(p->GetObrigaMovimentoDiario(TpMarco, QStringLiteral("1")));
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpMarco, QStringLiteral("7")));
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpAbril, QString()));
    executa(contabil, QStringLiteral("INSERT INTO DESCON VALUES ('C1', 1)"));
    executa(contabil, QStringLiteral("INSERT INTO DESCON_DETALHE VALUES ('C1', 1)"));
    executa(contabil, QStringLiteral("INSERT INTO ORDCAI VALUES (1, 'C1', 1, '05.04.2023', 0, 10)"));
    executa(contabil, QStringLiteral("INSERT INTO DESPES VALUES (1, 10, '06.05.2023', 100)"));
    executa(contabil, QStringLiteral("INSERT INTO DESLIQ VALUES (1, '07.06.2023', 100)"));
    executa(contabil, QStringLiteral("INSERT INTO DESALD VALUES (1, 10, 50, '08.07.2023')"));
    // The rows above are dated one per month, from April to July, each in a different table:
    // ORDCAI, DESPES, DESLIQ through VIEWLIQ, and DESALD. So each month's true comes from a
    // different query, while August has no row.
    for (TypeMeses m : {TpAbril, TpMaio, TpJunho, TpJulho})
        EXPECT_TRUE(p->GetObrigaMovimentoDiario(m, QStringLiteral("1"))) << int(m);
    EXPECT_FALSE(p->GetObrigaMovimentoDiario(TpAgosto, QStringLiteral("1")));
}

TEST_F(BancoReal, EveryGeneratedConditionIsValidSql)
{
    // Conditions that name both aliases are run over a cross join of the budget and commitment
    // tables, so either alias resolves.
    const QString ambos = QStringLiteral("ORC A CROSS JOIN EMP B");
    // 5 states times 5 years gives 25 rule objects. For each, every expense member is tried with
    // both aliases and with the budget alias alone, and every current-account and revenue member
    // is tried on its own table.
    for (const char* uf : {"MT", "RS", "SP", "RN", "SC"})
        for (const char* ano : {"2019", "2020", "2021", "2022", "2023"}) {
            auto p = cria(QLatin1String(uf), QLatin1String(ano));
            const std::string caso = std::string(uf) + " " + ano;
            for (int f = 0; f <= TpEmendaBancada; ++f) {
                const auto m = TypeFiltrosPadrao(f);
                valida(contabil, ambos, p->GetFiltrosPadraoDespesa(QStringLiteral("A"), QStringLiteral("B"), m, {}),
                       caso + " despesa " + std::to_string(f));
                valida(contabil, QStringLiteral("ORC A"),
                       p->GetFiltrosPadraoDespesa(QStringLiteral("A"), QString(), m, {}),
                       caso + " orcamento " + std::to_string(f));
            }
            // The commitment alias alone, for the members whose texts name no other table.
            valida(contabil, QStringLiteral("EMP B"),
                   p->GetFiltrosPadraoDespesa(QString(), QStringLiteral("B"), TpCovid19, {}), caso + " covid empenho");
            for (int f = 0; f <= TpNaoVinculadoCC; ++f)
                valida(contabil, QStringLiteral("CCDET D"),
                       p->GetFiltrosPadraoCC(QStringLiteral("D"), TypeFiltrosPadraoCC(f), {}),
                       caso + " cc " + std::to_string(f));
            for (int f = 0; f <= TpEmendaBancadaRec; ++f)
                valida(contabil, QStringLiteral("RECORC R"),
                       p->GetFiltrosPadraoReceita(QStringLiteral("R"), TypeFiltrosPadraoRec(f), {}),
                       caso + " receita " + std::to_string(f));
        }
    // SC in 2021 and 2022 is also checked for TpEnsino100 with only the commitment alias.
    for (const char* ano : {"2021", "2022"})
        valida(contabil, QStringLiteral("EMP B"),
               cria(QStringLiteral("SC"), QLatin1String(ano))
                   ->GetFiltrosPadraoDespesa(QString(), QStringLiteral("B"), TpEnsino100, {}),
               "ensino 100 empenho");

    for (const QString& uf : UFStrings()) {
        // An empty result means the state has no ordinary-source condition, and such states are
        // skipped.
        const QString c = cria(uf, QStringLiteral("2023"))->getFonteOrdinario(QStringLiteral("T"));
        if (!c.isEmpty())
            valida(contabil, QStringLiteral("CONDIA_ZUQ T"), c, uf.toStdString());
    }

    // The source expressions of Minas Gerais.
    CGCFonteAgrupadaMG = QStringLiteral("12.345.678/0001-90");
    executa(contabil, QStringLiteral("UPDATE CADCLI SET EST = 'MG'"));
    for (const char* ano : {"2017", "2022", "2023"}) {
        auto mg = std::make_shared<PCASPTeste>(QStringLiteral("MG"), QLatin1String(ano), dados, -1);
        // filtroFonte's text is placed inside COUNT( ), so it must be a value expression over
        // CONDIA_ZUQ's columns, not a condition.
        conta(contabil, QStringLiteral("SELECT COUNT(") + mg->filtroFonte() + QStringLiteral(") FROM CONDIA_ZUQ"));
    }
    CGCFonteAgrupadaMG.clear();
}

TEST_F(BancoReal, HealthAndEducationConditionsSelectTheRightRows)
{
    // Own-resource health in current accounts from 2022: sources 1.500 and 1.502 with complement 1002.
    executa(contabil, QStringLiteral("INSERT INTO CCDET (CONTA, FONTE_STN, COMPFR_STN) VALUES ('1', '1.500.0000', '0')"));
    executa(contabil, QStringLiteral("INSERT INTO CCDET (CONTA, FONTE_STN, COMPFR_STN) VALUES ('2', '1.500.0000', '1002')"));
    executa(contabil, QStringLiteral("INSERT INTO CCDET (CONTA, FONTE_STN, COMPFR_STN) VALUES ('3', '1.502.0000', '1002')"));
    executa(contabil, QStringLiteral("INSERT INTO CCDET (CONTA, FONTE_STN, COMPFR_STN) VALUES ('4', '1.502.0000', '0')"));
    auto p = cria(QStringLiteral("SC"), QStringLiteral("2023"));
    // Of the four CCDET rows, only accounts 2 and 3 (sources 1.500 and 1.502, both with complement
    // 1002) pass, giving 2.
    EXPECT_EQ(conta(contabil, QStringLiteral("SELECT COUNT(*) FROM CCDET D WHERE ") +
                                  p->GetFiltrosPadraoCC(QStringLiteral("D"), TpSaude15CC, {})),
              2);

    // Fundamental education from 2022, commitment part: only commitment accounts count.
    executa(contabil, QStringLiteral("INSERT INTO EMP (CFPRO_ANT, TIPO_VELD, FONTE_STN, COMPFR_STN) "
                                     "VALUES ('12.367.0001', 'EF', '1.500.0000', '1001')"));
    executa(contabil, QStringLiteral("INSERT INTO ORC (BALCO) VALUES ('311110100')"));
    // A single space is given as the budget alias, and the resulting " .BALCO" is rewritten to
    // "A.BALCO". The budget part of the condition then points at ORC while the commitment part
    // uses B.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM ORC A CROSS JOIN EMP B WHERE ") +
                        p->GetFiltrosPadraoDespesa(QStringLiteral(" "), QStringLiteral("B"), TpEnsino25EF, {})
                            .replace(QStringLiteral(" .BALCO"), QStringLiteral("A.BALCO"));
    // With BALCO 311110100 the one EMP row is not counted; after the update to 321110100 it is, so
    // the count goes from 0 to 1.
    EXPECT_EQ(conta(contabil, sql), 0);
    executa(contabil, QStringLiteral("UPDATE ORC SET BALCO = '321110100'"));
    EXPECT_EQ(conta(contabil, sql), 1);
}

TEST_F(BancoReal, MissingRulesTables)
{
    // A separate, empty rules database: the rule object is built on it with the fixture's
    // accounting connection.
    QTemporaryDir outro;
    const QString path = outro.filePath(QStringLiteral("REGRAS.FDB"));
    test::CreateDatabase(path);
    db::SqlConnection c;
    test::Connect(c, path);
    // No ESTADOS_PCASP: the creation fails with the server's message.
    auto semTabelas = std::make_shared<TPCASPDataVELD>(&contabil, &c);
    try {
        std::make_shared<TPCASP>(QStringLiteral("SP"), QStringLiteral("2023"), semTabelas, -1);
        FAIL() << "sem erro";
    } catch (const db::ESqlError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("ESTADOS_PCASP"))) << e.Message().toStdString();
    }
    // Only ESTADOS_PCASP is created, and it stays empty. That is enough for construction, but
    // lookups in the other rules tables still raise the server's error.
    executa(c, QStringLiteral("CREATE TABLE ESTADOS_PCASP (UF VARCHAR(2), EXERC_INICIAL VARCHAR(4), "
                              "UTILIZA_RECEITA_PADRAO VARCHAR(1), UTILIZA_DESPESA_PADRAO VARCHAR(1), "
                              "UTILIZA_PLANO_PADRAO VARCHAR(1))"));
    auto p = std::make_shared<TPCASP>(QStringLiteral("SP"), QStringLiteral("2023"), semTabelas, -1);
    // Without VERSAO, the event-version check gives false instead of throwing.
    EXPECT_FALSE(p->GetValidaVersaoEvento(0));
    EXPECT_THROW(p->getArqAux(QStringLiteral("x")), db::ESqlError);
    EXPECT_THROW(p->ValidaNaturezaMSC(QStringLiteral("3.3.90.30.01"), true), db::ESqlError);
}

namespace {

// Message boxes are recorded in `mensagens` instead of shown. After each test, TearDown calls
// Finalize with no argument and clears the program folder the test set.
class ArranqueComRegras : public testing::Test {
protected:
    void TearDown() override
    {
        Finalize(nullptr);
        SetProgramFolder(QString());
    }
    ui::MessageRecorder mensagens;
};

}  // namespace

TEST_F(ArranqueComRegras, DataModuleCreatesTheRuleObject)
{
    // The installation is made without a rules database, and one with the catalogue's rows is
    // built at its rules path.
    test::Installation inst({QStringLiteral("shell-minimal.sql")}, QStringLiteral("2024"), /*withRules*/ false);
    criaBancoRegras(inst.rulesDatabase());
    // The folder is set before the data module is created, and the module is reached afterwards
    // through `dm`.
    SetProgramFolder(inst.programFolder());
    new Tdm();
    // A start-up without problems shows no message box at all.
    EXPECT_TRUE(mensagens.messages.isEmpty());
    ASSERT_TRUE(dm->PCASP_OBJ);
    // The plan state and financial year are filled in from the rule object's creation.
    EXPECT_EQ(UfPlano, QStringLiteral("SP"));
    EXPECT_EQ(Exercicio, QStringLiteral("2024"));
    EXPECT_TRUE(dm->ConexaoPCASP.Connected());  // the first catalogue query connected it
    // The object asks the data module's connections.
    EXPECT_EQ(dm->PCASP_OBJ->GetVersaoEvento(), 3);
    EXPECT_EQ(dm->PCASP_OBJ->getPlanoRP_Virada(QStringLiteral("213110100")), QStringLiteral("213110400"));
    EXPECT_FALSE(dm->PCASP_OBJ->GetObrigaMovimentoDiario(Tp13, QString()));
}

TEST_F(ArranqueComRegras, TwoEntitiesLeaveNoRuleObjectAndStartUpGoesOn)
{
    // As above, the rules database is built separately from the installation.
    test::Installation inst({QStringLiteral("shell-minimal.sql")}, QStringLiteral("2024"), /*withRules*/ false);
    criaBancoRegras(inst.rulesDatabase());
    {
        // The scope closes this connection before the data module opens the same accounting
        // database.
        db::SqlConnection c;
        test::Connect(c, inst.accountingDatabase());
        // A second entity row with no DB number makes the rule object's creation fail, which is
        // the case this test checks.
        executa(c, QStringLiteral("INSERT INTO CADCLI (EMPRESA, CLNT1, MEXER, EST, CGC) "
                                  "VALUES (2, 'CÂMARA', '2024', 'SP', '98.765.432/0001-10')"));
    }
    SetProgramFolder(inst.programFolder());
    new Tdm();
    // The failure leaves no rule object, and the plan state and year stay empty.
    EXPECT_FALSE(dm->PCASP_OBJ);
    EXPECT_TRUE(UfPlano.isEmpty());
    EXPECT_TRUE(Exercicio.isEmpty());
    // Exactly one box is shown, carrying the constructor's text.
    ASSERT_EQ(mensagens.messages.size(), 1);
    EXPECT_TRUE(mensagens.messages[0].text.contains(
        QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!")));
    // The application is not terminated and the client query is active, so start-up carried on
    // past the failure.
    EXPECT_FALSE(ui::Application::Instance()->Terminated());
    EXPECT_TRUE(dm->qrCliente.Active());
}
