// The test databases (tests/fixtures) and the sample-data generator: every object the program's SQL
// names exists and opens, the commitment arithmetic of the views and CALCULA_APAGAR holds, the
// generator lays out what VELD.INI describes, every SQL text of the statements (from their own
// builders) runs on the generated data and finds figures for every column, and the data module, the
// entity register, the account search and the catalogue find what they read there.

#include "SampleData.h"

#include "app/Shutdown.h"
#include "catalogue/uIPCASP.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "data/classe.cadcli.h"
#include "reports/LocalizaConta.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro02.h"
#include "reports/uDMQuadro03.h"
#include "reports/uDMQuadro04.h"
#include "reports/uDMQuadro05.h"
#include "reports/uDMQuadros.h"
#include "reports/uQuadro.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/ini/IniFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

// A named SQL text; `params` lists its named parameters with their values ("name=value").
struct Sql {
    // The three parts are moved in, so brace lists of literals, as the statement builders below
    // use them, make an Sql without further copies.
    Sql(QString n, QString t, QStringList p = {}) : name(std::move(n)), text(std::move(t)), params(std::move(p)) {}
    QString name;
    QString text;
    QStringList params;
};

// The statements' SQL texts for the exercise 2023 (period 01.01.2023 to 31.12.2023), from their builders.
QList<Sql> statement01()
{
    // The first two texts look for commitments without a power and organ or without a modality;
    // the statement 01 test expects both to return no rows on generated data.
    QList<Sql> out = {{"01 sem poder e órgão", SqlRestosPrerequisito(1)},
                      {"01 sem modalidade", SqlRestosPrerequisito(2)},
                      {"01 órgãos", TdmQuadro01::SqlOrgaos()},
                      {"01 tipos de órgão", TdmQuadro01::SqlTiposOrgao()},
                      {"01 tipo de entidade do poder", TdmQuadro01::SqlTipoEntidade("01")}};
    // Six aggregate queries, one per column of the statement, each named "01 " plus the column
    // (for example "01 RP_PAGO", built for "cdsRP_PAGO"); the test finds them by these names.
    for (const char* a : {"RP_ANT", "RP_EXER", "RP_CANC", "RP_PAGO", "RP_LIQ", "RP_APAGAR"})
        out << Sql{QStringLiteral("01 ") + a,
                   TdmQuadro01::SqlAgregado(QStringLiteral("cds") + a, "2022", "31.12.2023")};
    return out;
}

QList<Sql> statement02()
{
    // The three lists of statement 02 (inscribed, paid, cancelled), each built for the year 2022.
    return {{"02 inscritos", TDMQuadro02::SqlLista(TDMQuadro02::Inscritos, "2022")},
            {"02 pagos", TDMQuadro02::SqlLista(TDMQuadro02::Pagos, "2022")},
            {"02 cancelados", TDMQuadro02::SqlLista(TDMQuadro02::Cancelados, "2022")}};
}

QList<Sql> statement03(const QString& d = QStringLiteral("31.12.2023"))
{
    // The same balance query twice, the second with its last argument true; the statement 03 test
    // checks that it has exactly the rows of the first without zero or null balances.
    return {{"03 saldos", TDMQuadro03::Sql(d, " ", false)}, {"03 saldos sem zerados", TDMQuadro03::Sql(d, " ", true)}};
}

QList<Sql> statement04()
{
    // The remains-to-pay text carries an @filtroDD placeholder that is replaced here by the entity
    // filter, and its period comes as the named parameters inicio and termino, which run binds.
    return {{"04 adiantamentos", TDMQuadro04::SqlContas("1131")},
            {"04 outros valores", TDMQuadro04::SqlContas("1138")},
            {"04 restos a pagar",
             TDMQuadro04::SqlRPagar().replace("@filtroDD", TDMQuadro04::FiltroEntidade(0)),
             {"inicio=01.01.2023", "termino=31.12.2023"}},
            {"04 depósitos", TDMQuadro04::SqlContas("2188")},
            {"04 débitos de tesouraria", TDMQuadro04::SqlDTesouraria()},
            {"04 outras obrigações", TDMQuadro04::SqlContas("2189")}};
}

QList<Sql> statement05()
{
    // The four texts of statement 05: blocks A, B and C and the budget law.
    return {{"05 bloco A", TDMQuadro05::SqlQuadro5A()},
            {"05 bloco B", TDMQuadro05::SqlQuadro5B()},
            {"05 bloco C", TDMQuadro05::SqlQuadro5C()},
            {"05 lei do orçamento", TDMQuadro05::SqlLei()}};
}

// Statement 01's earlier computation: its two lists and its fourteen queries for organ or power `o`.
QList<Sql> statement01Earlier(const QString& o)
{
    // The two lists come first, then queries 1 to 14, named "01a consulta 1" to "01a consulta 14";
    // the test reads the first cell of queries 4, 5 and 7.
    QList<Sql> out = {{"01a bloco I", TdmQuadro01::SqlRestosLista(true)},
                      {"01a bloco II", TdmQuadro01::SqlRestosLista(false)}};
    for (int n = 1; n <= 14; ++n)
        out << Sql{QStringLiteral("01a consulta %1").arg(n),
                   TdmQuadro01::SqlRestos(n, o, "2022", "2023", "31.12.2023")};
    return out;
}

// A whole result: column names (upper case) and rows, numbers as doubles, texts as texts.
struct Rows {
    // Held upper case, as run stores them, so col can upper-case the name asked for and match it.
    QStringList columns;
    QList<QVariantList> rows;

    // Finds a column by name in any case; when it is missing it records a non-fatal failure naming
    // it and returns -1.
    int col(const QString& name) const
    {
        const int i = int(columns.indexOf(name.toUpper()));
        EXPECT_GE(i, 0) << "no column " << name.toStdString();
        return i;
    }
    // Reads a single value by row and column name, going through col, so a wrong name is reported
    // by name.
    QVariant at(int row, const QString& name) const { return rows[row][col(name)]; }
    double sum(const QString& name) const
    {
        double s = 0;
        const int c = col(name);
        for (const QVariantList& r : rows)
            s += r[c].toDouble();
        return s;
    }
    int size() const { return int(rows.size()); }
};

Rows run(db::SqlConnection& conn, const Sql& s)
{
    db::SqlQuery q(&conn);
    q.SetSQL(s.text);
    // Each parameter is split at its first '=': "inicio=01.01.2023" binds "01.01.2023" to inicio,
    // and any later '=' stays in the value.
    for (const QString& p : s.params) {
        const int eq = int(p.indexOf(QLatin1Char('=')));
        q.SetParam(p.left(eq), p.mid(eq + 1));
    }
    Rows r;
    // A text starting with EXECUTE (in any case, after leading blanks) has no result set, so it is
    // executed and gives a Rows with no columns and no rows.
    if (s.text.trimmed().startsWith(QLatin1String("EXECUTE"), Qt::CaseInsensitive)) {
        q.ExecSQL();
        return r;
    }
    q.Open();
    // Column names are stored upper case so lookups do not depend on how the SQL spelled them.
    for (int i = 0; i < q.FieldCount(); ++i)
        r.columns << q.Fields(i)->FieldName().toUpper();
    for (; !q.Eof(); q.Next()) {
        QVariantList row;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const db::Field* f = q.Fields(i);
            // A null becomes an invalid QVariant rather than 0, so tests can tell a null balance
            // from a zero one.
            if (f->IsNull())
                row << QVariant();
            else if (db::IsNumeric(f->DataType()))
                row << QVariant(f->AsFloat());
            else
                row << QVariant(f->AsString());
        }
        r.rows << row;
    }
    q.Close();
    return r;
}

// Runs every text, naming the one that fails.
std::map<QString, Rows> runAll(db::SqlConnection& conn, const QList<Sql>& list)
{
    // The map is keyed by each text's name; an unknown name looked up later with operator[] gives
    // an empty Rows, just as a failed text does.
    std::map<QString, Rows> out;
    for (const Sql& s : list) {
        // Only exceptions derived from std::exception are caught, and the loop goes on, so one
        // failing text does not hide the others.
        try {
            out[s.name] = run(conn, s);
        } catch (const std::exception& e) {
            // Reports the name, the error message and the whole SQL text, so the failing query can
            // be run by hand.
            ADD_FAILURE() << s.name.toStdString() << ": " << e.what() << "\n" << s.text.toStdString();
            // Stores an empty result under the failing name, so checks on it fail by counts
            // instead of by missing rows.
            out[s.name] = Rows{};
        }
    }
    return out;
}

int count(db::SqlConnection& conn, const QString& sql)
{
    // Returns the first cell of the first row; with no rows, QList::value gives defaults, so the
    // count is 0.
    return int(run(conn, {"count", sql}).rows.value(0).value(0).toDouble());
}

}  // namespace

// --- The schemas ------------------------------------------------------------------------------

TEST(Fixtures, EveryObjectOfBothSchemasExistsAndOpens)
{
    QTemporaryDir dir;
    const QString accounting = dir.filePath("VELD2023.FDB");
    const QString rules = dir.filePath("ZUQ_PCASP.FDB");
    test::CreateDatabase(accounting, {"accounting.sql"});
    // The rules data script is added only when the fixture exists, so the schema test runs with or
    // without it.
    QStringList ruleScripts = {"rules.sql"};
    if (QFileInfo::exists(test::FixturePath("rules-data.sql")))
        ruleScripts << "rules-data.sql";
    test::CreateDatabase(rules, ruleScripts);

    struct Case {
        QString database;
        QStringList relations;
    };
    // The relations the program's SQL names, per database; a missing one is reported by name.
    const QList<Case> cases = {
        {accounting,
         {"CADCLI", "TABEMPRESA", "CONFIG_VELD", "VERSAO", "DESPES", "DESDIS", "DESFOR", "TABORGAO", "TABPODER",
          "TABUNIDADE", "VIEWVAPAG", "VIEWLIQ", "DESCON", "DESCON_DETALHE", "ORDCAI", "EXTRA", "CONPLA_ZUQ", "DESALD",
          "CADDECRETO", "DESORC", "PARAMORC", "RATEIO_PAGAMENTO", "DESSUB", "RESPONSAVEIS", "TABCATEC_SUB", "RECALP",
          "RECDIS", "CONDIA_ZUQ"}},
        {rules, {"ESTADOS_PCASP", "TABCATEC", "TABRECEITA", "GRUPO", "ARQ_AUX", "VERSAO"}},
    };
    // Each database gets its own connection, which closes when the loop body ends.
    for (const Case& c : cases) {
        db::SqlConnection conn;
        test::Connect(conn, c.database);
        // Every table and view of the schema opens, the named ones among them.
        const Rows all = run(conn, {"relations", "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                 "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"});
        QSet<QString> present;
        for (const QVariantList& r : all.rows)
            present << r[0].toString();
        for (const QString& name : c.relations)
            EXPECT_TRUE(present.contains(name)) << name.toStdString();
        // All user tables and views are opened with SELECT *, not just the listed ones, so a view
        // that no longer compiles against its tables is caught.
        for (const QString& name : present) {
            EXPECT_NO_THROW(run(conn, {name, "SELECT * FROM " + name})) << name.toStdString();
        }
    }
    db::SqlConnection conn;
    test::Connect(conn, accounting);
    // The procedure must accept a date given as text and return the four columns that statements
    // 01 and 04 read.
    EXPECT_NO_THROW(run(conn, {"proc", "SELECT PKEMP, APAGAR, PROCESSADO, NPROCESSADO FROM CALCULA_APAGAR('31.12.2023')"}));
    // The context is set by one statement and read back by another on the same connection, which
    // shows SET_CONTEXTO writes the session's USER_SESSION namespace.
    run(conn, {"ctx", "EXECUTE PROCEDURE SET_CONTEXTO('_DB', '-1');"});
    EXPECT_EQ(run(conn, {"get", "SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"}).rows[0][0].toString(), "-1");
    // The register's column upgrades find every column they would add, so they never alter the schema.
    const Rows cols = run(conn, {"columns", "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                            "WHERE RDB$RELATION_NAME IN ('CADCLI', 'TABEMPRESA')"});
    QSet<QString> have;
    for (const QVariantList& r : cols.rows)
        have << r[0].toString() + "." + r[1].toString();
    // Table and column are joined as "TABLE.COLUMN" to match the names collected above.
    for (const char* c : {"CADCLI.EST", "CADCLI.MEXER", "CADCLI.CGC", "CADCLI.CLNT1", "CADCLI.CONTROLE_RESERVA",
                          "CADCLI.CID", "CADCLI.SEMXML", "CADCLI.CICLO_PPA", "CADCLI.PCASP", "CADCLI.CIDADE_IBGE",
                          "CADCLI.CARREGA_XML", "CADCLI.EMPRESA", "TABEMPRESA.TIPO"})
        EXPECT_TRUE(have.contains(c)) << c;
}

// What a commitment still owes, step by step through its life.
TEST(Fixtures, CalculaApagarFollowsCommitmentLiquidationPaymentAndCancellation)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VELD2023.FDB");
    test::CreateDatabase(path, {"accounting.sql"});
    db::SqlConnection conn;
    test::Connect(conn, path);
    // Commitment 1 traced: on 25.03 it has 1000 committed, 600 liquidated and 400 paid, so it owes
    // 600, of which 200 is processed (600 - 400) and 400 not processed (1000 - 600).
    const QStringList setup = {
        // 1: committed 1000 on 10.03, liquidated 600 + 200, paid 400 + 400, cancelled 100 + 100.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, 1, 1, '10.03.2023', 1000)",
        "INSERT INTO DESLIQ (PKEMP, NUMLIQ, DTLIQ, VALOR) VALUES (1, 1, '20.03.2023', 600)",
        "INSERT INTO DESLIQ (PKEMP, NUMLIQ, DTLIQ, VALOR) VALUES (1, 2, '20.05.2023', 200)",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, VALOR, DTLAN) VALUES (1, 1, 1, 400, '25.03.2023')",
        "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, VALOR, DTLAN) VALUES (2, 1, 2, 400, '30.06.2023')",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM) VALUES (2, 1, 1, 1, '10.06.2023', -100)",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM) VALUES (3, 1, 1, 1, '01.07.2023', -100)",
        // 4: carried over, liquidated in full in 2021, part cancelled in 2023: all it owes is processed.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (4, 7, 2, '05.05.2021', 500)",
        "INSERT INTO DESLIQ (PKEMP, NUMLIQ, DTLIQ, VALOR) VALUES (4, 1, '10.06.2021', 500)",
        "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM) VALUES (5, 4, 7, 2, '15.02.2023', -200)",
        // 6: committed late on the last day, with a time of day.
        "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (6, 2, 1, '31.12.2023 10:30', 70)",
    };
    // Each insert runs as its own statement, in the order listed; cancellations point at their
    // commitment through PKEMPA.
    for (const QString& s : setup) {
        db::SqlQuery q(&conn);
        q.SetSQL(s);
        q.ExecSQL();
    }
    struct Case {
        const char* date;
        int pkemp;
        double apagar, processado, nprocessado;  // apagar < 0: no row
    };
    // On 10.06 the first cancellation takes 100 from the unliquidated part: owes 500, processed
    // 400, not processed 100. On 01.07 nothing is owed any more, and the commitment has no row at
    // all.
    const Case cases[] = {
        {"09.03.2023", 1, -1, 0, 0},      {"10.03.2023", 1, 1000, 0, 1000}, {"20.03.2023", 1, 1000, 600, 400},
        {"25.03.2023", 1, 600, 200, 400}, {"20.05.2023", 1, 600, 400, 200}, {"10.06.2023", 1, 500, 400, 100},
        {"30.06.2023", 1, 100, 0, 100},   {"01.07.2023", 1, -1, 0, 0},      {"31.12.2022", 4, 500, 500, 0},
        {"15.02.2023", 4, 300, 300, 0},   {"30.12.2023", 6, -1, 0, 0},      {"31.12.2023", 6, 70, 0, 70},
    };
    // Each case filters one commitment out of the procedure's result for its date.
    for (const Case& c : cases) {
        const Rows r = run(conn, {"calc", QStringLiteral("SELECT APAGAR, PROCESSADO, NPROCESSADO FROM CALCULA_APAGAR('%1') "
                                                         "WHERE PKEMP = %2").arg(c.date).arg(c.pkemp)});
        SCOPED_TRACE(std::string(c.date) + " commitment " + std::to_string(c.pkemp));
        // A negative expected value marks a case where the commitment must be absent, as before
        // its date or once fully settled.
        if (c.apagar < 0) {
            EXPECT_EQ(r.size(), 0);
            continue;
        }
        // With a row expected there must be exactly one, so a commitment split over several rows
        // also fails.
        ASSERT_EQ(r.size(), 1);
        EXPECT_DOUBLE_EQ(r.at(0, "APAGAR").toDouble(), c.apagar);
        EXPECT_DOUBLE_EQ(r.at(0, "PROCESSADO").toDouble(), c.processado);
        EXPECT_DOUBLE_EQ(r.at(0, "NPROCESSADO").toDouble(), c.nprocessado);
    }
    // Cancellations are never commitments of their own.
    EXPECT_EQ(count(conn, "SELECT COUNT(*) FROM CALCULA_APAGAR('31.12.2023') WHERE PKEMP IN (2, 3, 5)"), 0);
    // VIEWLIQ has a row per liquidation, numbered by NUMSUB; the second is the 200 of 20.05.
    const Rows liq = run(conn, {"liq", "SELECT PKEMP, NUMSUB, DATAE, VADEM FROM VIEWLIQ WHERE PKEMP = 1 ORDER BY NUMSUB"});
    ASSERT_EQ(liq.size(), 2);
    EXPECT_EQ(liq.at(1, "NUMSUB").toInt(), 2);
    EXPECT_DOUBLE_EQ(liq.at(1, "VADEM").toDouble(), 200);
    // Payments 400 + 400 add up to 800; the latest date comes back as pt_BR text, as run renders
    // dates.
    const Rows pag = run(conn, {"pag", "SELECT SUM(VAPAG) AS VAPAG, MAX(DTPAG) AS DTPAG FROM VIEWVAPAG WHERE PKEMP = 1"});
    EXPECT_DOUBLE_EQ(pag.at(0, "VAPAG").toDouble(), 800);
    EXPECT_EQ(pag.at(0, "DTPAG").toString(), "30/06/2023");
}

// --- The generator ----------------------------------------------------------------------------

class SampleDbProgram : public testing::Test {
protected:
    // Runs Finalize and clears the program folder after each test, also after a failed assertion,
    // so the state set here does not reach the next test.
    void TearDown() override
    {
        Finalize(nullptr);
        SetProgramFolder(QString());
    }
    // Collects the messages the program would show; tests expect none.
    ui::MessageRecorder messages;
};

TEST_F(SampleDbProgram, LaysOutWhatVeldIniDescribesAndTheProgramFindsIt)
{
    QTemporaryDir tmp;
    // An installation folder VELD_8 with the data below it: the rules go to VELD_8/TABDEF.
    const QString out = tmp.path() + "/VELD_8/DADOS";
    QString output;
    // test::Run gives standard output and error together, so the failure message shows the
    // generator's complete output.
    ASSERT_EQ(test::Run(SAMPLE_DB_PROGRAM, {"--out", out, "--year", "2023", "--scale", "small"}, &output), 0)
        << output.toStdString();
    EXPECT_TRUE(output.contains("VELD2023.FDB")) << output.toStdString();

    const sample::Layout l = sample::LayoutFor(out, 2023);
    EXPECT_EQ(l.dataFolder, out + "/");
    EXPECT_EQ(l.rulesDb, tmp.path() + "/VELD_8/TABDEF/ZUQ_PCASP.FDB");
    for (const QString& f : {l.ini, l.yearDb, l.previousYearDb, l.rulesDb})
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

    const ini::IniFile ini(l.ini);
    // Keys of section VELD with their expected values; "?" as the default tells a missing key from
    // an empty one.
    const std::map<QString, QString> keys = {{"ano", "2023"},         {"DLL", ""},
                                             {"Servidor", ""},        {"SO_Servidor", "LINUX"},
                                             {"Caminho_Base_Dados", out + "/"}, {"TERMINAL_SERVICES", "N"}};
    for (const auto& [key, value] : keys) {
        EXPECT_TRUE(ini.ValueExists("VELD", key)) << key.toStdString();
        EXPECT_EQ(ini.ReadString("VELD", key, "?"), value) << key.toStdString();
    }

    // The program, started from that folder, derives the same three files and can open them.
    SetProgramFolder(out + "/");
    EXPECT_EQ(CaminhoDB("B") + "VELD2023.FDB", l.yearDb);
    EXPECT_EQ(CaminhoDB("BA") + "VELD2022.FDB", l.previousYearDb);
    EXPECT_EQ(CaminhoDB("TB") + "ZUQ_PCASP.FDB", l.rulesDb);
    EXPECT_TRUE(StatusConexao("VELD2023.FDB", "D"));
    EXPECT_TRUE(StatusConexao("VELD2022.FDB", "DA"));
    EXPECT_TRUE(StatusConexao("ZUQ_PCASP.FDB", "TD"));

    // The data module starts on them without a message.
    new Tdm();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_FALSE(ui::Application::Instance()->Terminated());
    EXPECT_EQ(mexer, "2023");
    dm->cdsCabRel.Open();
    EXPECT_EQ(dm->cdsCabRel.FieldByName("END_CGC")->AsString(),
              QString::fromUtf8("Praça Marechal Deodoro, 100  -  CNPJ: 12.345.678/0001-90"));
    dm->cdsEntidade.Open();
    // The generated data has four entities.
    EXPECT_EQ(dm->cdsEntidade.RecordCount(), 4);
    dm->ConexaoPCASP.Open();
    EXPECT_TRUE(dm->ConexaoPCASP.Connected());
    // The data module is finished before the test opens its own connections to the same files.
    Finalize(nullptr);

    db::SqlConnection conn;
    test::Connect(conn, l.yearDb);
    EXPECT_EQ(count(conn, "SELECT COUNT(*) FROM CADCLI"), 1);
    const Rows cli = run(conn, {"cli", "SELECT CLNT1, CGC, MEXER, EST FROM CADCLI"});
    EXPECT_EQ(cli.at(0, "CLNT1").toString(), "Prefeitura Municipal de Santa Aurora");
    EXPECT_EQ(cli.at(0, "CGC").toString(), "12.345.678/0001-90");
    EXPECT_EQ(cli.at(0, "MEXER").toString(), "2023");
    EXPECT_GE(count(conn, "SELECT COUNT(*) FROM TABEMPRESA"), 3);
    EXPECT_GE(count(conn, "SELECT COUNT(*) FROM DESPES WHERE VADEM > 0"), 60);
    // There are more cash entries in ORDCAI than payment splits in RATEIO_PAGAMENTO.
    EXPECT_GT(count(conn, "SELECT COUNT(*) FROM ORDCAI"), count(conn, "SELECT COUNT(*) FROM RATEIO_PAGAMENTO"));
    conn.Close();
    db::SqlConnection prev;
    test::Connect(prev, l.previousYearDb);
    EXPECT_EQ(run(prev, {"ano", "SELECT MEXER FROM CADCLI"}).rows[0][0].toString(), "2022");
    prev.Close();
    db::SqlConnection rules;
    test::Connect(rules, l.rulesDb);
    EXPECT_EQ(count(rules, "SELECT COUNT(*) FROM ESTADOS_PCASP WHERE UF = 'SP'"), 1);
    rules.Close();

    // Run again: the databases that exist are kept unless --force says otherwise.
    const QDateTime before = QFileInfo(l.yearDb).lastModified();
    // Without --force, an existing database makes the run fail with "já existe" in its output.
    EXPECT_NE(test::Run(SAMPLE_DB_PROGRAM, {"--out", out, "--scale", "small"}, &output), 0);
    EXPECT_TRUE(output.contains(QString::fromUtf8("já existe"))) << output.toStdString();
    EXPECT_EQ(QFileInfo(l.yearDb).lastModified(), before);
    // An unknown scale is refused, with a message that mentions "escala".
    EXPECT_NE(test::Run(SAMPLE_DB_PROGRAM, {"--out", out, "--scale", "tiny"}, &output), 0);
    EXPECT_TRUE(output.contains("escala")) << output.toStdString();
}

TEST(SampleDb, ScaleOption)
{
    struct Case {
        const char* text;
        bool ok;
        sample::Scale scale;
        int commitments;
    };
    // Named scales set only the scale; a number sets Large with that many commitments; "99", "big"
    // and the empty text are refused.
    const Case cases[] = {{"small", true, sample::Scale::Small, 0}, {"demo", true, sample::Scale::Demo, 0},
                          {"200000", true, sample::Scale::Large, 200000}, {"99", false, sample::Scale::Small, 0},
                          {"big", false, sample::Scale::Small, 0}, {"", false, sample::Scale::Small, 0}};
    for (const Case& c : cases) {
        sample::Options o;
        EXPECT_EQ(sample::ParseScale(c.text, o), c.ok) << c.text;
        // Options are only checked when the text was accepted; a refused text leaves nothing to
        // check.
        if (c.ok) {
            EXPECT_EQ(o.scale, c.scale) << c.text;
            EXPECT_EQ(o.commitments, c.commitments) << c.text;
        }
    }
}

TEST(SampleDb, SameOptionsGiveTheSameData)
{
    QTemporaryDir a, b;
    // Two generations with equal options, each into its own folder.
    for (QTemporaryDir* d : {&a, &b}) {
        sample::Options o;
        o.outDir = d->path();
        o.scale = sample::Scale::Small;
        sample::Generate(o);
    }
    // Counts, totals, sums weighted by key or register (so a value moved between rows shows), the
    // latest date and the supplier list, all joined into one text per database.
    const QString fingerprint =
        "SELECT (SELECT COUNT(*) || ':' || SUM(VADEM) || ':' || SUM(PKEMP * VADEM) || ':' || MAX(DATAE) FROM DESPES) || '|' || "
        "(SELECT COUNT(*) || ':' || SUM(CREDI - DEBIT) || ':' || SUM(REG * CREDI) FROM ORDCAI) || '|' || "
        "(SELECT COUNT(*) || ':' || SUM(VALOR * IE) FROM DESALD) || '|' || "
        "(SELECT COUNT(*) || ':' || SUM(VALOR * PKEMP) FROM RATEIO_PAGAMENTO) || '|' || "
        "(SELECT LIST(CODIF || NOMEFOR, ',') FROM DESFOR) FROM RDB$DATABASE";
    QStringList prints;
    for (QTemporaryDir* d : {&a, &b}) {
        db::SqlConnection conn;
        test::Connect(conn, sample::LayoutFor(d->path(), 2023).yearDb);
        prints << run(conn, {"print", fingerprint}).rows[0][0].toString();
    }
    // Two empty fingerprints would also be equal, so the first must have content for the
    // comparison to prove anything.
    EXPECT_FALSE(prints[0].isEmpty());
    EXPECT_EQ(prints[0], prints[1]);
}

// --- The program's SQL on the generated municipality -------------------------------------------

class SampleStatements : public testing::Test {
protected:
    // Each test gets a freshly generated small municipality and a connection to its 2023 database.
    void SetUp() override
    {
        sample::Options o;
        o.outDir = dir.path();
        o.scale = sample::Scale::Small;
        sample::Generate(o);
        test::Connect(conn, sample::LayoutFor(dir.path(), 2023).yearDb);
    }
    // Declared before conn, so conn is destroyed first and the connection is closed before the
    // folder is deleted.
    QTemporaryDir dir;
    db::SqlConnection conn;
};

TEST_F(SampleStatements, Statement01HasFiguresInEveryColumnOfEveryOrganAndSource)
{
    auto r = runAll(conn, statement01());
    EXPECT_EQ(r["01 sem poder e órgão"].size(), 0);
    EXPECT_EQ(r["01 sem modalidade"].size(), 0);
    const Rows& organs = r["01 órgãos"];
    // Organ rows come one per organ and source; more than three are needed for the following
    // checks.
    ASSERT_GT(organs.size(), 3);
    QSet<QString> distinct;
    for (int i = 0; i < organs.size(); ++i)
        distinct << organs.at(i, "ORGAO").toString();
    // Fewer distinct organs than rows means at least one organ appears with two sources.
    EXPECT_LT(distinct.size(), organs.size()) << "no organ with two sources";
    QSet<QString> types;
    // The organ type is read from the second column.
    for (const QVariantList& row : r["01 tipos de órgão"].rows)
        types << row[1].toString();
    EXPECT_EQ(types, (QSet<QString>{"I", "L", "E"}));
    EXPECT_EQ(r["01 tipo de entidade do poder"].size(), 1);

    // Look up each organ row as the statement does: GRUPO "0", kind, organ, source.
    struct Column {
        const char* query;
        const char* kind;
    };
    // S and N stand for the processed and not processed halves of the statement; RP_LIQ is looked
    // up only for N.
    const Column columns[] = {{"01 RP_ANT", "S"},  {"01 RP_EXER", "S"},   {"01 RP_CANC", "S"}, {"01 RP_PAGO", "S"},
                              {"01 RP_APAGAR", "S"}, {"01 RP_ANT", "N"},  {"01 RP_EXER", "N"}, {"01 RP_LIQ", "N"},
                              {"01 RP_PAGO", "N"}, {"01 RP_CANC", "N"},   {"01 RP_APAGAR", "N"}};
    // Each organ and source row must find a non-zero value in every column, matched on GRUPO "0",
    // kind, organ (the PODER column) and source.
    for (int i = 0; i < organs.size(); ++i) {
        const QString organ = organs.at(i, "ORGAO").toString();
        const QString source = organs.at(i, "FONTE_STN").toString();
        for (const Column& c : columns) {
            const Rows& q = r[c.query];
            double value = 0;
            for (int k = 0; k < q.size(); ++k)
                if (q.at(k, "GRUPO").toString() == "0" && q.at(k, "PROC").toString() == c.kind &&
                    q.at(k, "PODER").toString() == organ && q.at(k, "FONTE_STN").toString() == source)
                    value = q.at(k, "VALOR").toDouble();
            EXPECT_NE(value, 0) << c.query << " " << c.kind << " " << organ.toStdString() << " " << source.toStdString();
        }
    }
    // Intra-budget rows (GRUPO 9) exist in the inscriptions.
    bool intra = false;
    // At least one inscription row must carry GRUPO "9".
    for (int k = 0; k < r["01 RP_EXER"].size(); ++k)
        intra |= r["01 RP_EXER"].at(k, "GRUPO").toString() == "9";
    EXPECT_TRUE(intra);
}

TEST_F(SampleStatements, Statement02ListsInscribedPaidAndCancelled)
{
    auto r = runAll(conn, statement02());
    const Rows& inscribed = r["02 inscritos"];
    // More than five inscribed commitments, plus at least one paid and one cancelled.
    EXPECT_GT(inscribed.size(), 5);
    EXPECT_GT(r["02 pagos"].size(), 0);
    EXPECT_GT(r["02 cancelados"].size(), 0);
    bool both = false;
    for (int i = 0; i < inscribed.size(); ++i) {
        // At least one line must have both processed and not processed amounts.
        both |= inscribed.at(i, "VALOR_RPROC").toDouble() != 0 && inscribed.at(i, "VALOR_RNPROC").toDouble() != 0;
        // DATAE arrives as dd/MM/yyyy text, possibly followed by a time; left(10) keeps the date,
        // whose year must be before 2022.
        EXPECT_LT(QDate::fromString(inscribed.at(i, "DATAE").toString().left(10), "dd/MM/yyyy").year(), 2022);
    }
    EXPECT_TRUE(both) << "no commitment with processed and not processed parts on one line";
    // Intra-budget commitments are listed too (second branch).
    EXPECT_GT(count(conn, "SELECT COUNT(*) FROM DESPES WHERE SUBSTRING(CATEC_ANT FROM 5 FOR 2) = '91' "
                          "AND EXTRACT(YEAR FROM DATAE) < 2022"), 0);
}

TEST_F(SampleStatements, Statement03BalancesSplitByKindWithClosedAndIdleAccounts)
{
    auto r = runAll(conn, statement03());
    const Rows& all = r["03 saldos"];
    const Rows& nonZero = r["03 saldos sem zerados"];
    ASSERT_GT(all.size(), 4);
    EXPECT_GT(all.sum("DISPONIVEL"), 0);
    EXPECT_GT(all.sum("APLICACAO"), 0);
    int zero = 0, empty = 0, onlyInvested = 0;
    for (int i = 0; i < all.size(); ++i) {
        // A null balance marks an account that never moved; a zero balance marks one that closed
        // during the year.
        const QVariant saldo = all.at(i, "SALDO");
        if (saldo.isNull())
            ++empty;
        else if (saldo.toDouble() == 0)
            ++zero;
        onlyInvested += all.at(i, "DISPONIVEL").toDouble() == 0 && all.at(i, "APLICACAO").toDouble() > 0;
    }
    EXPECT_GE(zero, 1) << "the account closed during the year";
    EXPECT_GE(empty, 1) << "the account never moved";
    // The second query must have exactly the rows of the first minus the zero and null balances.
    EXPECT_EQ(nonZero.size(), all.size() - zero - empty);
    // Movements after the period's end are left out of the balances at 31 December.
    EXPECT_GT(count(conn, "SELECT COUNT(*) FROM ORDCAI WHERE DTLAN > '31.12.2023'"), 0);
    const Rows later = runAll(conn, statement03("31.01.2024"))["03 saldos"];
    EXPECT_NE(later.sum("SALDO"), all.sum("SALDO"));
    Q_UNUSED(onlyInvested);
}

TEST_F(SampleStatements, Statement04HasEverySectionButTheTreasuryDebts)
{
    auto r = runAll(conn, statement04());
    // Each account section needs rows, inscriptions, write-offs and a title on every row.
    for (const char* s : {"04 adiantamentos", "04 outros valores", "04 depósitos", "04 outras obrigações"}) {
        const Rows& q = r[s];
        EXPECT_GT(q.size(), 0) << s;
        EXPECT_GT(q.sum("INCRICAO"), 0) << s;
        EXPECT_GT(q.sum("BAIXA"), 0) << s;
        for (int i = 0; i < q.size(); ++i)
            EXPECT_FALSE(q.at(i, "TITCO").toString().isEmpty()) << s;
    }
    // The generator makes no treasury debts, so that section stays empty.
    EXPECT_EQ(r["04 débitos de tesouraria"].size(), 0);
    const Rows& rp = r["04 restos a pagar"];
    ASSERT_GT(rp.size(), 3);
    QSet<int> years;
    for (int i = 0; i < rp.size(); ++i) {
        years << rp.at(i, "ANO").toInt();
        EXPECT_FALSE(rp.at(i, "NOME").toString().isEmpty());
        // Within a cent, current = initial + inscribed - written off; for example 100 + 50 - 30
        // gives 120.
        EXPECT_NEAR(rp.at(i, "ATUAL").toDouble(),
                    rp.at(i, "INICIAL").toDouble() + rp.at(i, "INCRICAO").toDouble() - rp.at(i, "BAIXA").toDouble(), 0.01);
    }
    EXPECT_TRUE(years.contains(2023)) << "commitments of the exercise to inscribe";
    EXPECT_TRUE(years.contains(2022));
    // Rows of the exercise, of 2022 and of at least two other years.
    EXPECT_GT(years.size(), 3);
    for (const char* c : {"INICIAL", "INCRICAO", "BAIXA", "ATUAL"})
        EXPECT_GT(rp.sum(c), 0) << c;
    // Kinds of commitment that are never inscribed, and those derived from them, are there to leave out.
    EXPECT_GT(count(conn, "SELECT COUNT(*) FROM DESPES D JOIN DESPES M ON M.PKEMP = D.PKEMPA "
                          "WHERE M.TPEM = 'RD' AND D.VADEM > 0"), 0);
}

TEST_F(SampleStatements, Statement05HasBothBlocksAndEveryItemOfTheAllocationMovement)
{
    auto r = runAll(conn, statement05());
    const Rows& a = r["05 bloco A"];
    ASSERT_GT(a.size(), 1);
    bool twoSources = false;
    for (int i = 0; i < a.size(); ++i) {
        int n = 0;
        // Counts the funding sources with a positive amount on each row; one row with two or more
        // is required.
        for (const char* c : {"ANULACAO", "EXCESSO", "SUPERAVIT", "OPERACAO"})
            n += a.at(i, c).toDouble() > 0;
        twoSources |= n >= 2;
        EXPECT_FALSE(a.at(i, "VEICPUB").toString().isEmpty());
    }
    EXPECT_TRUE(twoSources) << "no decree funded from two sources";
    const Rows& b = r["05 bloco B"];
    QSet<QString> kinds;
    for (int i = 0; i < b.size(); ++i) {
        kinds << b.at(i, "TIPOCREDITO").toString().trimmed();  // CHAR(14) of the CASE
        // Every credit of block B has a law of 2023.
        EXPECT_TRUE(b.at(i, "LEI").toString().endsWith("/2023")) << b.at(i, "LEI").toString().toStdString();
    }
    EXPECT_EQ(kinds, (QSet<QString>{"ESPECIAL", QString::fromUtf8("EXTRAORDINÁRIO")}));
    const Rows& c = r["05 bloco C"];
    QSet<int> items;
    for (int i = 0; i < c.size(); ++i) {
        items << c.at(i, "ORDEM").toInt();
        // Item 6 must be negative and items 1 to 5 positive, and all six must be present.
        if (c.at(i, "ORDEM").toInt() == 6)
            EXPECT_LT(c.at(i, "VALOR").toDouble(), 0);
        else
            EXPECT_GT(c.at(i, "VALOR").toDouble(), 0);
    }
    EXPECT_EQ(items, (QSet<int>{1, 2, 3, 4, 5, 6}));
    // Every source of allocation movements is there.
    EXPECT_EQ(count(conn, "SELECT COUNT(DISTINCT IE) FROM DESALD"), 5);
    ASSERT_EQ(r["05 lei do orçamento"].size(), 1);
    EXPECT_EQ(r["05 lei do orçamento"].rows[0][0].toString(), "3.503/2022");
}

TEST_F(SampleStatements, Statement01EarlierComputationRunsForEveryOrganAndPower)
{
    double processedPaid = 0, openPaid = 0, processedCancelled = 0;
    // Consultas 4, 5 and 7 are summed over all seven codes, so only the totals must be positive; a
    // single code may give 0.
    for (const QString o : {"01", "02", "0101", "0201", "0204", "0205", "0210"}) {
        auto r = runAll(conn, statement01Earlier(o));
        EXPECT_GT(r["01a bloco I"].size(), 0);
        // rows.value(0).value(0) gives 0 when a query returns no rows, so an empty result adds
        // nothing.
        processedCancelled += r["01a consulta 4"].rows.value(0).value(0).toDouble();
        processedPaid += r["01a consulta 5"].rows.value(0).value(0).toDouble();
        openPaid += r["01a consulta 7"].rows.value(0).value(0).toDouble();
    }
    EXPECT_GT(processedCancelled, 0);
    EXPECT_GT(processedPaid, 0);
    EXPECT_GT(openPaid, 0);
}

// The program on the generated municipality: what the data module, the entity register, the account
// search and the rule catalogue read is there, and every query they send runs.
TEST_F(SampleStatements, ShellCatalogueAndRulesFindTheirRows)
{
    // The fixture's connection is closed before the program opens the same database.
    conn.Close();
    ui::MessageRecorder messages;
    // The program folder is the folder of VELD.INI, with a trailing "/", as the generator laid it
    // out.
    SetProgramFolder(QFileInfo(sample::LayoutFor(dir.path(), 2023).ini).path() + "/");
    new Tdm();
    // Stops here if the data module showed a message or ended the application, and prints the
    // first message.
    ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    ASSERT_FALSE(ui::Application::Instance()->Terminated());

    dm->cdsCabRel.Open();
    EXPECT_TRUE(dm->cdsCabRel.FieldByName("END_CGC")->AsString().endsWith("  -  CNPJ: 12.345.678/0001-90"))
        << dm->cdsCabRel.FieldByName("END_CGC")->AsString().toStdString();
    // The header year line must match exactly, spacing included.
    EXPECT_EQ(dm->cdsCabRel.FieldByName("ANO")->AsString(),
              QString::fromUtf8("Orçamento Programa     -     Exercício de  2023"));
    EXPECT_EQ(ExercicioCabecalho(), "2023");

    {
        // the register goes before the data module whose connection it reads
        TCadCli cadastro(&dm->Conexao, -1);
        // refreshConnection(1) is called before any of the register's values are read.
        cadastro.refreshConnection(1);
        EXPECT_EQ(cadastro.Exercicio(), "2023");
        EXPECT_EQ(cadastro.Estado(), "SP");
        EXPECT_TRUE(cadastro.PCASP());
        EXPECT_FALSE(cadastro.EstruturaDB());  // one entity per database
        EXPECT_EQ(cadastro.RETORNA_PARAMETRO("QUADROS", "INSTRUCAO_NORMATIVA"), "008/2023");
        EXPECT_EQ(cadastro.Empresa(), "1");
        EXPECT_FALSE(cadastro.EmpresaTipo().isEmpty());
        EXPECT_NO_THROW(cadastro.Implantado());
        EXPECT_NO_THROW(cadastro.TRAVA());
        EXPECT_NO_THROW(cadastro.TRAVADIARIO());
    }

    // The mayor's name is read from the QUADROS parameters of entity 1.
    EXPECT_FALSE(Retorna_Cargo("QUADROS", "PREFEITO", "NOME", 1).isEmpty());
    {
        // The search dialog lives in its own block, so it is destroyed before Finalize.
        TFrmpesqconta pesquisa;
        // Searching bank "001" must return at least one account.
        pesquisa.editbanco->setText("001");
        pesquisa.btnprocuraClick();
        EXPECT_GT(pesquisa.cdsLocDescon.RecordCount(), 0);
    }

    IPCASP& regras = *dm->PCASP_OBJ;
    EXPECT_TRUE(regras.getEstadoUtilizaPcasp());  // the state's first exercise, 2014, is not after 2023
    EXPECT_GE(regras.GetVersaoEvento(), 0);
    EXPECT_TRUE(regras.GetObrigaMovimentoDiario(TpAbertura, "1"));
    // Daily movement is required for the opening and for each month checked, for entity 1.
    for (TypeMeses m : {TpJaneiro, TpMarco, TpJunho, TpDezembro})
        EXPECT_TRUE(regras.GetObrigaMovimentoDiario(m, "1")) << int(m);
    EXPECT_NO_THROW(regras.getFiltroDespesa("3.3.90.30.01.01"));
    EXPECT_NO_THROW(regras.getFiltroReceita("1.1.1.2.50.0.1.00"));
    EXPECT_NO_THROW(regras.getPlanoRP_Virada("213110100"));
    EXPECT_TRUE(regras.getArqAux("leiaute_msc.txt").isValid());
    EXPECT_GT(regras.GetTabCatecMatriz().RecordCount(), 0);
    EXPECT_NO_THROW(regras.ValidaNaturezaMSC("3.3.90.30.00", false));
    // None of the calls on the register, the search or the rules may show a message.
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    // SampleStatements has no TearDown, so this test runs Finalize and clears the program folder
    // itself.
    Finalize(nullptr);
    SetProgramFolder(QString());
}
