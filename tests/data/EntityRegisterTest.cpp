// The entity register on real accounting databases (embedded engine).

#include "data/classe.cadcli.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// CADCLI as older databases have it: without the columns the register adds itself.
const char* kTabelasAntigas = R"(
CREATE TABLE VERSAO (NROSCRIPT INTEGER);
CREATE TABLE TABEMPRESA (EMPRESA INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(80) NOT NULL, DB INTEGER);
CREATE TABLE CADCLI (DB INTEGER, ENDERE VARCHAR(60), ORDCRE VARCHAR(1), ORCAMENTO VARCHAR(20),
  TRAVA VARCHAR(10), TRAVADIARIO VARCHAR(10));
CREATE TABLE CONFIG_VELD (DB INTEGER, MODULO VARCHAR(30), PARAMETRO VARCHAR(60), VALOR VARCHAR(200));
SET TERM ^ ;
CREATE PROCEDURE SET_CONTEXTO (NOME VARCHAR(30), VALOR VARCHAR(30)) AS
DECLARE I INTEGER;
BEGIN
  I = RDB$SET_CONTEXT('USER_SESSION', :NOME, :VALOR);
END^
SET TERM ; ^
)";

// The columns of an up-to-date database, and two entities sharing it.
const char* kTabelasAtuais = R"(
ALTER TABLE CADCLI ADD EST VARCHAR(2), ADD MEXER VARCHAR(4), ADD CGC VARCHAR(18), ADD CLNT1 VARCHAR(80),
  ADD CONTROLE_RESERVA VARCHAR(1), ADD CID VARCHAR(30), ADD SEMXML VARCHAR(1), ADD CICLO_PPA INTEGER,
  ADD PCASP VARCHAR(1), ADD CIDADE_IBGE VARCHAR(7), ADD CARREGA_XML VARCHAR(1), ADD EMPRESA INTEGER;
ALTER TABLE TABEMPRESA ADD TIPO INTEGER;
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, DB) VALUES (1, 'PREFEITURA', 1, 1);
INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, DB) VALUES (7, 'CAMARA', 3, 2);
INSERT INTO CADCLI (DB, EST, MEXER, CGC, SEMXML, CLNT1, CICLO_PPA, CONTROLE_RESERVA, CID, ENDERE, PCASP, CIDADE_IBGE,
  CARREGA_XML, EMPRESA, ORDCRE, ORCAMENTO, TRAVA)
  VALUES (1, 'SP', '2024', '11.222.333/0001-44', 'N', 'PREFEITURA MUNICIPAL DE AURORA', 2022, 'N', 'AURORA',
  'RUA UM, 1', 'S', '3500001', 'N', 1, 'N', 'IMPLANTADO', '12/2023');
INSERT INTO CADCLI (DB, EST, MEXER, CGC, SEMXML, CLNT1, CICLO_PPA, CONTROLE_RESERVA, CID, ENDERE, PCASP, CIDADE_IBGE,
  CARREGA_XML, EMPRESA, ORDCRE, ORCAMENTO, TRAVA)
  VALUES (2, 'SP', '2024', '55.666.777/0001-88', 'S', 'CÂMARA MUNICIPAL DE AURORA', 2022, 'S', 'AURORA',
  'PRAÇA DA MATRIZ, 10', 'S', '3500001', 'S', 7, 'S', NULL, '06/2024');
INSERT INTO CONFIG_VELD VALUES (1, 'CONTABIL', 'LIMITE', '  100  ');
INSERT INTO CONFIG_VELD VALUES (2, 'CONTABIL', 'LIMITE', '  250  ');
INSERT INTO CONFIG_VELD VALUES (2, 'CONTABIL', 'FONTE', 'SIM');
)";

// Each test gets its own database file in a temporary folder, built in the older CADCLI shape;
// tests that need the full shape call current, and those that need another script number or a
// second file call fresh.
class EntityRegister : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable temporary folder no database can be created, so the test stops here
        // rather than failing later on a path.
        ASSERT_TRUE(dir.isValid());
        fresh("VELD2024.FDB");
    }

    // A new database of the older shape, and the connection on it.
    void fresh(const QString& file)
    {
        // Closing first lets fresh be called again inside a test, as the script-number cases do,
        // so the connection moves to the new file.
        conn.Close();
        path = dir.filePath(file);
        test::CreateDatabase(path);
        test::Connect(conn, path);
        // Only the older tables and the context procedure exist after this; no VERSAO row is
        // inserted, so the script number is unknown until a test adds one.
        db::ExecuteScript(conn, QString::fromUtf8(kTabelasAntigas));
    }

    // The script number written to VERSAO is what TCadCli reads to decide whether rows are
    // filtered by entity number, so tests choose it explicitly.
    void current(int nroScript)
    {
        db::ExecuteScript(conn, QString::fromUtf8(kTabelasAtuais));
        exec(QStringLiteral("INSERT INTO VERSAO VALUES (%1)").arg(nroScript));
    }

    void exec(const QString& sql)
    {
        db::SqlQuery q(&conn);
        q.SetSQL(sql);
        q.ExecSQL();
    }

    // The first column of the first row, "<null>" for a null.
    QString value(const QString& sql)
    {
        db::SqlQuery q(&conn);
        q.SetSQL(sql);
        q.Open();
        // No row and a SQL null both read as "<null>", which keeps them apart from an empty string
        // when checking what SetCampo wrote.
        return q.Eof() || q.Fields(0)->IsNull() ? QStringLiteral("<null>") : q.Fields(0)->AsString();
    }

    bool hasColumn(const char* table, const char* column)
    {
        // The system tables store names in upper case, so callers pass upper-case names; a count
        // of exactly "1" means the column exists.
        return value(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1' AND "
                                    "RDB$FIELD_NAME = '%2'")
                         .arg(table, column)) == "1";
    }

    // QTemporaryDir removes the folder and the database files when the fixture is destroyed.
    QTemporaryDir dir;
    QString path;
    db::SqlConnection conn;
};

TEST_F(EntityRegister, OnAClosedConnectionItStaysEmptyAndNeverConnects)
{
    current(15344);
    // This connection is given parameters but never opened; the test checks that TCadCli does not
    // open it.
    db::SqlConnection closed;
    closed.SetParam("Database", path);
    closed.SetParam("User_Name", test::kUser);
    closed.SetParam("Password", test::kPassword);
    TCadCli cad(&closed, -1);
    for (const QString& s : {cad.Exercicio(), cad.Estado(), cad.CNPJ(), cad.CLNT1(), cad.CIDADE(), cad.ENDERECO(),
                             cad.Cidade_IBGE(), cad.Empresa(), cad.EmpresaTipo(), cad.TRAVA(), cad.TRAVADIARIO(),
                             cad.GetCampo("CLNT1"), cad.RETORNA_PARAMETRO("CONTABIL", "LIMITE")})
        EXPECT_TRUE(s.isEmpty()) << qPrintable(s);
    // Every flag reads false when nothing could be loaded, rather than taking some default.
    EXPECT_FALSE(cad.SEMXML() || cad.CARREGAXML() || cad.CONTROLE_RESERVA() || cad.PCASP() || cad.Implantado() ||
                 cad.GeraOrdemCreditoAutomatico() || cad.EstruturaDB());
    EXPECT_EQ(cad.CICLO_PPA(), 0);
    // -1 for the script number means it could not be read; DB also falls back to -1 here.
    EXPECT_EQ(cad.NROSCRIPT(), -1);
    EXPECT_EQ(cad.DB(), -1);
    EXPECT_EQ(cad.FiltraDB("A", "WHERE"), "");
    // Setters on a closed connection are expected to change nothing: the connection stays closed
    // and the stored row keeps its old name.
    cad.SetCampo("CLNT1", "X");
    cad.setTRAVA("01/2024");
    EXPECT_FALSE(closed.Connected());
    EXPECT_EQ(value("SELECT CLNT1 FROM CADCLI WHERE DB = 1"), "PREFEITURA MUNICIPAL DE AURORA");
}

TEST_F(EntityRegister, ScriptNumberDecidesWhetherTheEntityNumberFilters)
{
    struct Case {
        int nroScript;
        bool estrutura;
        int db;
        QString where, andWord;
    };
    // Script 15343 leaves filtering off and DB at -1, while 15344 turns it on. For example,
    // FiltraDB(" A ", " WHERE ") with entity 2 gives "  WHERE A.DB = 2 ", the padding around the
    // alias and the word dropped. An empty alias gives "  AND DB = 2 ".
    for (const Case& c : {Case{15343, false, -1, "", ""}, Case{15344, true, 2, "  WHERE A.DB = 2 ", "  AND DB = 2 "}}) {
        SCOPED_TRACE(c.nroScript);
        fresh(QStringLiteral("V%1.FDB").arg(c.nroScript));
        current(c.nroScript);
        // Entity 2 has no CADCLI row in the 15343 case's filtering, yet its number still reaches
        // SET_CONTEXTO, as the context check below shows.
        TCadCli cad(&conn, 2);
        EXPECT_EQ(cad.EstruturaDB(), c.estrutura);
        EXPECT_EQ(cad.NROSCRIPT(), c.nroScript);
        EXPECT_EQ(cad.DB(), c.db);
        EXPECT_EQ(cad.FiltraDB(" A ", " WHERE "), c.where);
        EXPECT_EQ(cad.FiltraDB("", "AND"), c.andWord);
        // the context procedure got the entity number either way
        EXPECT_EQ(value("SELECT RDB$GET_CONTEXT('USER_SESSION', '_DB') FROM RDB$DATABASE"), "2");
    }
}

TEST_F(EntityRegister, LoadsTheEntityOfItsNumberInAMultiEntityDatabase)
{
    // The database holds two entities; constructing with 2 must pick the CÂMARA row (DB = 2), not
    // the first row.
    current(15344);
    TCadCli cad(&conn, 2);
    EXPECT_EQ(cad.CLNT1(), QString::fromUtf8("CÂMARA MUNICIPAL DE AURORA"));
    EXPECT_EQ(cad.Estado(), "SP");
    EXPECT_EQ(cad.Exercicio(), "2024");
    EXPECT_EQ(cad.CNPJ(), "55.666.777/0001-88");
    EXPECT_EQ(cad.CIDADE(), "AURORA");
    EXPECT_EQ(cad.ENDERECO(), QString::fromUtf8("PRAÇA DA MATRIZ, 10"));
    EXPECT_EQ(cad.Cidade_IBGE(), "3500001");
    EXPECT_EQ(cad.CICLO_PPA(), 2022);
    EXPECT_TRUE(cad.SEMXML() && cad.CARREGAXML() && cad.CONTROLE_RESERVA() && cad.PCASP() &&
                cad.GeraOrdemCreditoAutomatico());
    EXPECT_EQ(cad.Empresa(), "7");
    EXPECT_EQ(cad.EmpresaTipo(), "3");
    // ORCAMENTO is NULL in the DB = 2 row.
    EXPECT_TRUE(cad.Implantado()) << "a null budget state reads as implanted";
    EXPECT_EQ(cad.TRAVA(), "06/2024");
    EXPECT_EQ(cad.TRAVADIARIO(), "");

    // another entity number reloads
    exec("UPDATE CADCLI SET ORCAMENTO = 'ELABORACAO' WHERE DB = 1");
    // The update above only touches entity 1, so reloading with 1 shows both that the row changes
    // and that the fresh ORCAMENTO value is read.
    cad.refreshConnection(1);
    EXPECT_EQ(cad.CLNT1(), "PREFEITURA MUNICIPAL DE AURORA");
    EXPECT_FALSE(cad.SEMXML() || cad.CARREGAXML() || cad.GeraOrdemCreditoAutomatico());
    EXPECT_FALSE(cad.Implantado());
    // The stored value '  100  ' comes back trimmed, and entity 1 gets its own LIMITE, not the 250
    // of entity 2.
    EXPECT_EQ(cad.RETORNA_PARAMETRO("CONTABIL", "LIMITE"), "100");
}

// With VERSAO emptied, the script number is not fixed at -1: after a row is inserted, the same
// object reports 15400 and starts filtering without being rebuilt.
TEST_F(EntityRegister, AnEmptyVersionTableIsAskedAgain)
{
    current(15344);
    exec("DELETE FROM VERSAO");
    TCadCli cad(&conn, 2);
    EXPECT_FALSE(cad.EstruturaDB());
    EXPECT_EQ(cad.NROSCRIPT(), -1);
    EXPECT_EQ(cad.FiltraDB("", "WHERE"), "");
    exec("INSERT INTO VERSAO VALUES (15400)");
    EXPECT_TRUE(cad.EstruturaDB());
    EXPECT_EQ(cad.NROSCRIPT(), 15400);
    EXPECT_EQ(cad.FiltraDB("", "WHERE"), "  WHERE DB = 2 ");
}

// The database stays in the older shape with script 15000; constructing the register must add the
// missing CADCLI columns and TABEMPRESA.TIPO before reading.
TEST_F(EntityRegister, MissingColumnsAreAddedOnTheFirstLoad)
{
    exec("INSERT INTO VERSAO VALUES (15000)");
    // The row has no DB value, and with -1 and no filtering at 15000 it is still the row loaded.
    exec("INSERT INTO CADCLI (ENDERE, ORDCRE) VALUES ('RUA DOIS, 2', 'S')");
    ASSERT_FALSE(hasColumn("CADCLI", "PCASP"));
    TCadCli cad(&conn, -1);
    for (const char* c : {"EST", "MEXER", "CGC", "CLNT1", "CONTROLE_RESERVA", "CID", "SEMXML", "CICLO_PPA", "PCASP",
                          "CIDADE_IBGE", "CARREGA_XML", "EMPRESA"})
        EXPECT_TRUE(hasColumn("CADCLI", c)) << c;
    EXPECT_TRUE(hasColumn("TABEMPRESA", "TIPO"));
    // CIDADE_IBGE must be created with length 7, the size of the stored code, checked through the
    // system tables.
    EXPECT_EQ(value("SELECT RDB$FIELD_LENGTH FROM RDB$FIELDS F JOIN RDB$RELATION_FIELDS R ON R.RDB$FIELD_SOURCE = "
                    "F.RDB$FIELD_NAME WHERE R.RDB$RELATION_NAME = 'CADCLI' AND R.RDB$FIELD_NAME = 'CIDADE_IBGE'"),
              "7");
    EXPECT_EQ(cad.ENDERECO(), "RUA DOIS, 2");
    // ORDCRE 'S' turns on automatic credit orders; PCASP and CLNT1 are NULL in the new columns and
    // read as false and empty.
    EXPECT_TRUE(cad.GeraOrdemCreditoAutomatico());
    EXPECT_FALSE(cad.PCASP());
    EXPECT_EQ(cad.CLNT1(), "");
}

TEST_F(EntityRegister, AUserWhoMayNotAlterTablesStillLoadsTheRow)
{
    // Script 15343 keeps filtering off, so the first row (entity 1, CNPJ starting "11") is the one
    // loaded.
    current(15343);
    // an upgrade the user cannot make is dropped; the load does not need that column
    exec("ALTER TABLE TABEMPRESA DROP TIPO");
    // LEITOR gets read rights and the procedure only, enough for a load but not for schema
    // changes.
    for (const char* t : {"CADCLI", "TABEMPRESA", "VERSAO", "CONFIG_VELD"})
        exec(QStringLiteral("GRANT SELECT ON %1 TO LEITOR").arg(t));
    exec("GRANT EXECUTE ON PROCEDURE SET_CONTEXTO TO LEITOR");
    conn.Close();

    // The embedded engine takes the user's name as given; the rights are the database's own.
    db::SqlConnection leitor;
    leitor.SetParam("Database", path);
    leitor.SetParam("User_Name", "LEITOR");
    leitor.SetParam("Password", "x");
    leitor.Open();
    {
        db::SqlQuery q(&leitor);
        q.SetSQL("ALTER TABLE CADCLI ADD NOVA INTEGER");
        // This proves the rights are really missing before TCadCli is tried, so a passing load is
        // not merely a sign of full rights.
        EXPECT_THROW(q.ExecSQL(), db::ESqlError) << "the user must not be allowed to alter the table";
    }
    TCadCli cad(&leitor, -1);
    EXPECT_FALSE(cad.EstruturaDB());
    EXPECT_EQ(cad.CNPJ().left(2), "11") << "the first entity row";
    EXPECT_FALSE(cad.CLNT1().isEmpty());
    EXPECT_EQ(cad.RETORNA_PARAMETRO("CONTABIL", "FONTE"), "SIM");
    leitor.Close();
    test::Connect(conn, path);
    // The failed upgrade left no column behind; the load went on without it.
    EXPECT_FALSE(hasColumn("TABEMPRESA", "TIPO"));
}

TEST_F(EntityRegister, SetCampoQuotesItsValueAndWritesNullForEmpty)
{
    current(15344);
    TCadCli cad(&conn, 2);
    cad.SetCampo("CLNT1", QString::fromUtf8("CÂMARA D'OESTE"));
    EXPECT_EQ(value("SELECT CLNT1 FROM CADCLI WHERE DB = 2"), QString::fromUtf8("CÂMARA D'OESTE"));
    EXPECT_EQ(cad.GetCampo("CLNT1"), QString::fromUtf8("CÂMARA D'OESTE"));
    // The quote and the trailing SQL are stored as plain text, and the row count and other rows
    // are unaffected.
    cad.SetCampo("CLNT1", "x' WHERE 1=0 --");
    EXPECT_EQ(value("SELECT CLNT1 FROM CADCLI WHERE DB = 2"), "x' WHERE 1=0 --");
    // An empty value is written as NULL, not as an empty string.
    cad.SetCampo("CLNT1", "");
    EXPECT_EQ(value("SELECT CLNT1 FROM CADCLI WHERE DB = 2"), "<null>");
    cad.setTRAVA("07/2024");
    EXPECT_EQ(value("SELECT TRAVA FROM CADCLI WHERE DB = 2"), "07/2024");
    // only this entity's row is written
    EXPECT_EQ(value("SELECT CLNT1 || TRAVA FROM CADCLI WHERE DB = 1"), "PREFEITURA MUNICIPAL DE AURORA12/2023");
    // a column name cannot carry SQL of its own
    EXPECT_THROW(cad.SetCampo("CLNT1 = NULL, CGC", "x"), rtl::Exception);
    // The rejected column name must leave CGC as it was.
    EXPECT_EQ(value("SELECT CGC FROM CADCLI WHERE DB = 2"), "55.666.777/0001-88");
    // A missing column raises an rtl::Exception whose message names the column and table in
    // Portuguese; the exact text is checked.
    try {
        cad.GetCampo("NAO_EXISTE");
        ADD_FAILURE() << "a missing column was read";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Campo: NAO_EXISTE não encontrado na tabela cadcli.\r\nPor favor atualizar o sistema ou "
                               "entra em contato com o nosso suporte");
    }
}

// Parameters for the entity are read once into a cache and answered from there until
// FECHA_CDS_PARAMETRO closes it.
TEST_F(EntityRegister, ParametersAreReadOnceAndKeptUntilClosed)
{
    current(15344);
    TCadCli cad(&conn, 2);
    EXPECT_EQ(cad.RETORNA_PARAMETRO("CONTABIL", "LIMITE"), "250");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("CONTABIL", "FONTE"), "SIM");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("CONTABIL", "NAO_HA"), "");
    // Module and parameter names match only with the same letter case as stored.
    EXPECT_EQ(cad.RETORNA_PARAMETRO("contabil", "limite"), "") << "the key is matched exactly";
    exec("INSERT INTO CONFIG_VELD VALUES (2, 'CONTABIL', 'NAO_HA', 'AGORA HA')");
    EXPECT_EQ(cad.RETORNA_PARAMETRO("CONTABIL", "NAO_HA"), "") << "answered from the cache";
    // Closing the cached dataset makes the next lookup read CONFIG_VELD again and see the row
    // inserted above.
    cad.FECHA_CDS_PARAMETRO();
    EXPECT_EQ(cad.RETORNA_PARAMETRO("CONTABIL", "NAO_HA"), "AGORA HA");
}

}  // namespace
