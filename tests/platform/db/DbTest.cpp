// The data-access layer against real Firebird databases (embedded engine).

#include "platform/db/ClientDataSet.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace db;

namespace {

const char* kTypesDdl = R"(
CREATE TABLE TIPOS (
  ID INTEGER NOT NULL PRIMARY KEY,
  NOME VARCHAR(60),
  SIGLA CHAR(2),
  GRANDE BIGINT,
  VALOR NUMERIC(15,2),
  VALOR18 NUMERIC(18,2),
  TAXA DOUBLE PRECISION,
  DIA DATE,
  MOMENTO TIMESTAMP,
  OBS BLOB SUB_TYPE TEXT
);
INSERT INTO TIPOS VALUES (1, 'Praça São João, Nº 5', 'SP', 9007199254740993, 1234567.89,
  123456789012.34, 0.125, '31.12.2023', '01.02.2023 10:20:30', 'Ação — coração');
INSERT INTO TIPOS (ID) VALUES (2);
SET TERM ^ ;
CREATE PROCEDURE DOBRO (N INTEGER) RETURNS (I INTEGER, D INTEGER) AS
BEGIN
  I = 1;
  WHILE (I <= :N) DO BEGIN
    D = I * 2;
    SUSPEND;
    I = I + 1;
  END
END^
SET TERM ; ^
)";

class DbTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.fdb");
        test::CreateDatabase(path);
        test::Connect(conn, path);
        ExecuteScript(conn, QString::fromUtf8(kTypesDdl));
    }
    QTemporaryDir dir;
    QString path;
    SqlConnection conn;
};

TEST_F(DbTest, ReadsEveryTypeWithExactValues)
{
    SqlQuery q(&conn, "q");
    q.SetSQL("SELECT * FROM TIPOS ORDER BY ID");
    q.Open();
    EXPECT_EQ(q.FieldByName("nome")->AsString(), QString::fromUtf8("Praça São João, Nº 5"));
    EXPECT_EQ(q.FieldByName("SIGLA")->AsString(), "SP");
    EXPECT_EQ(q.FieldByName("NOME")->Size(), 60);
    EXPECT_EQ(q.FieldByName("ID")->DataType(), FieldType::Integer);
    EXPECT_TRUE(q.FieldByName("ID")->Required());
    EXPECT_FALSE(q.FieldByName("NOME")->Required());
    EXPECT_EQ(q.FieldByName("GRANDE")->AsLargeInt(), 9007199254740993LL);
    EXPECT_EQ(q.FieldByName("VALOR")->DataType(), FieldType::BCD);
    EXPECT_EQ(q.FieldByName("VALOR")->AsScaled(2), 123456789);
    EXPECT_EQ(q.FieldByName("VALOR")->AsString(), "1234567,89");
    EXPECT_EQ(q.FieldByName("VALOR18")->AsScaled(2), 12345678901234LL);
    EXPECT_DOUBLE_EQ(q.FieldByName("TAXA")->AsFloat(), 0.125);
    EXPECT_EQ(q.FieldByName("DIA")->AsDateTime().date(), QDate(2023, 12, 31));
    EXPECT_EQ(q.FieldByName("DIA")->AsString(), "31/12/2023");
    EXPECT_EQ(q.FieldByName("MOMENTO")->AsDateTime(), QDateTime(QDate(2023, 2, 1), QTime(10, 20, 30)));
    EXPECT_EQ(q.FieldByName("OBS")->DataType(), FieldType::Memo);
    EXPECT_EQ(q.FieldByName("OBS")->AsString(), QString::fromUtf8("Ação — coração"));
    q.Next();
    ASSERT_FALSE(q.Eof());
    for (const char* f : {"NOME", "SIGLA", "GRANDE", "VALOR", "TAXA", "DIA", "MOMENTO", "OBS"}) {
        EXPECT_TRUE(q.FieldByName(f)->IsNull()) << f;
        EXPECT_EQ(q.FieldByName(f)->AsString(), "") << f;
    }
    EXPECT_EQ(q.FieldByName("VALOR")->AsFloat(), 0.0);
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(DbTest, NamedParameterUsedTwiceTakesOneValue)
{
    SqlQuery q(&conn, "q");
    q.SetSQL("SELECT ID FROM TIPOS WHERE ID = :ID OR (ID > :ID AND NOME = :NOME) OR ':ID' = NOME");
    EXPECT_EQ(q.ParamNames(), QStringList({"ID", "NOME"}));
    q.SetParam("id", 2);
    q.SetParam("NOME", QString::fromUtf8("Praça São João, Nº 5"));
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 2);
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(DbTest, DateTextsAreBoundAsDatesWhereTheServerExpectsThem)
{
    // A text such as "31.12.2023" bound to a DATE parameter must arrive as that date.
    SqlQuery q(&conn, "q");
    q.SetSQL("SELECT ID FROM TIPOS WHERE DIA = :D AND MOMENTO >= :T AND VALOR = :V");
    q.SetParam("D", "31.12.2023");
    q.SetParam("T", "01.02.2023");
    q.SetParam("V", "1234567.89");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1);

    q.Close();
    q.SetParam("D", "32.12.2023");
    EXPECT_THROW(q.Open(), rtl::EConvertError);
}

TEST_F(DbTest, SelectableProcedureAndExecutedStatements)
{
    SqlQuery q(&conn, "q");
    q.SetSQL("SELECT I, D FROM DOBRO(:N)");
    q.SetParam("N", 3);
    q.Open();
    QList<int> got;
    for (; !q.Eof(); q.Next())
        got << q.FieldByName("D")->AsInteger();
    EXPECT_EQ(got, QList<int>({2, 4, 6}));

    SqlQuery u(&conn, "u");
    u.SetSQL("UPDATE TIPOS SET NOME = :N WHERE ID = 2");
    u.SetParam("N", QString::fromUtf8("Conceição d'Água"));
    EXPECT_EQ(u.ExecSQL(), 1);
    q.SetSQL("SELECT NOME FROM TIPOS WHERE ID = 2");
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), QString::fromUtf8("Conceição d'Água"));
}

// Rows are read in read-only read-committed transactions (they cost the database no write); a
// statement that returns rows and writes, before its first row or after it, still runs, once.
TEST_F(DbTest, RowsAreReadReadOnlyAndAStatementThatAlsoWritesStillRunsOnce)
{
    ExecuteScript(conn, R"(
CREATE TABLE REGISTRO (N INTEGER);
SET TERM ^ ;
CREATE PROCEDURE GRAVA_ANTES RETURNS (N INTEGER) AS
BEGIN
  INSERT INTO REGISTRO VALUES (1);
  N = 1;
  SUSPEND;
END^
CREATE PROCEDURE GRAVA_DEPOIS RETURNS (N INTEGER) AS
BEGIN
  N = 1;
  SUSPEND;
  INSERT INTO REGISTRO VALUES (2);
  N = 2;
  SUSPEND;
END^
SET TERM ; ^
)");
    SqlQuery q(&conn, "q");
    q.SetSQL("SELECT MON$READ_ONLY, MON$ISOLATION_MODE FROM MON$TRANSACTIONS "
             "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("MON$READ_ONLY")->AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("MON$ISOLATION_MODE")->AsInteger(), 2);  // read committed, record version
    q.Close();

    q.SetSQL("SELECT N FROM GRAVA_ANTES");
    q.Open();
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 1);
    q.Close();
    ClientDataSet cds("cds");
    cds.SetConnection(&conn);
    cds.CommandText = "SELECT N FROM GRAVA_DEPOIS";
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 2);
    q.SetSQL("SELECT N, COUNT(*) AS VEZES FROM REGISTRO GROUP BY N ORDER BY N");
    q.Open();
    QList<QPair<int, int>> got;
    for (; !q.Eof(); q.Next())
        got.append({q.FieldByName("N")->AsInteger(), q.FieldByName("VEZES")->AsInteger()});
    EXPECT_EQ(got, (QList<QPair<int, int>>{{1, 1}, {2, 1}}));
}

// A connection's before-connect test keeps the database open until the connection itself is open
// or has failed; made with the connection's own parameters it becomes the connection, otherwise it
// goes: nothing of it stays attached.
TEST_F(DbTest, TheTestConnectionOfAConnectGoesOnceTheConnectIsDone)
{
    auto attachments = [this] {
        SqlQuery q(&conn, "q");
        q.SetSQL("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
        q.Open();
        return q.FieldByName("N")->AsInteger();
    };
    const QStringList names = QSqlDatabase::connectionNames();
    ASSERT_EQ(attachments(), 1);
    auto settings = [this](SqlConnection& c) {
        c.SetParam("Database", path);
        c.SetParam("User_Name", test::kUser);
        c.SetParam("Password", test::kPassword);
    };
    int duringTest = 0;
    qint64 testAttachment = 0;
    SqlConnection other("other");
    other.BeforeConnect = [&](SqlConnection& c) {
        settings(c);
        EXPECT_TRUE(SqlConnection::TestConnect(c.Params()));
        duringTest = attachments();
        SqlQuery q(&conn, "q");
        q.SetSQL("SELECT MAX(MON$ATTACHMENT_ID) AS ID FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
        q.Open();
        testAttachment = q.FieldByName("ID")->AsLargeInt();
    };
    other.Open();
    EXPECT_EQ(duringTest, 2);
    // the test attachment, made with the connection's own parameters, is the connection
    EXPECT_EQ(attachments(), 2);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), names.size() + 1);
    {
        SqlQuery q(&other, "q");
        q.SetSQL("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
        q.Open();
        EXPECT_EQ(q.FieldByName("ID")->AsLargeInt(), testAttachment);
    }
    other.Close();
    EXPECT_EQ(attachments(), 1);
    EXPECT_EQ(QSqlDatabase::connectionNames(), names);

    SqlConnection failing("failing");
    failing.BeforeConnect = [&](SqlConnection& c) {
        settings(c);
        EXPECT_TRUE(SqlConnection::TestConnect(c.Params()));
        c.SetParam("Database", dir.filePath("nao_existe.fdb"));
    };
    EXPECT_THROW(failing.Open(), ESqlError);
    EXPECT_EQ(attachments(), 1);
    EXPECT_EQ(QSqlDatabase::connectionNames(), names);
}

// A role the user holds is taken; "RoleName", the value the program's connections carry, names none.
TEST_F(DbTest, ARoleIsTakenAndThePlaceholderNamesNone)
{
    ExecuteScript(conn, QStringLiteral("CREATE ROLE CONTADOR; GRANT CONTADOR TO %1;").arg(test::kUser));
    for (const auto& [role, expected] : {std::pair{"CONTADOR", "CONTADOR"}, {"RoleName", "NONE"}, {"", "NONE"}}) {
        SqlConnection c;
        c.SetParam("RoleName", role);
        test::Connect(c, path);
        SqlQuery q(&c, "q");
        q.SetSQL("SELECT CURRENT_ROLE AS PAPEL FROM RDB$DATABASE");
        q.Open();
        EXPECT_EQ(q.FieldByName("PAPEL")->AsString().trimmed(), expected) << role;
    }
}

TEST_F(DbTest, ZeroRowResultKeepsItsColumns)
{
    ClientDataSet cds("cds");
    cds.SetConnection(&conn);
    cds.CommandText = "SELECT ID, NOME, VALOR FROM TIPOS WHERE ID < 0";
    cds.Open();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(cds.FieldNames(), QStringList({"ID", "NOME", "VALOR"}));
    const DataPacket p = cds.Data();
    EXPECT_EQ(p.RecordCount(), 0);
    ASSERT_EQ(p.fields.size(), 3);
    ClientDataSet copy("copy");
    copy.SetData(p);
    EXPECT_EQ(copy.FieldByName("VALOR")->DataType(), FieldType::BCD);
    EXPECT_TRUE(copy.IsEmpty());
}

// Each bad input gives an exception naming its cause, and the connection stays usable.
TEST_F(DbTest, ErrorsNameTheirCause)
{
    SqlQuery q(&conn, "qrTeste");
    struct Case {
        const char* sql;
        const char* mustContain;
    };
    const Case cases[] = {
        {"SELECT * FROM NAO_EXISTE", "Table unknown\nNAO_EXISTE"},
        {"SELECT COLUNA_X FROM TIPOS", "Column unknown\nCOLUNA_X"},
        {"SELEC * FROM TIPOS", "Token unknown"},
    };
    for (const Case& c : cases) {
        q.SetSQL(c.sql);
        try {
            q.Open();
            ADD_FAILURE() << c.sql;
        } catch (const ESqlError& e) {
            QString expected = QString::fromLatin1(c.mustContain);
            EXPECT_TRUE(e.Message().contains(expected)) << qPrintable(e.Message());
            EXPECT_FALSE(e.LostConnection());
            EXPECT_NE(e.SqlCode(), 0);
        }
    }
    q.SetSQL("SELECT ID FROM TIPOS");
    q.Open();
    try {
        q.FieldByName("NADA");
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "qrTeste: Field 'NADA' not found");
    }
    q.Close();
    try {
        q.FieldByName("ID")->AsInteger();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "qrTeste: Field 'ID' not found");
    }
    ClientDataSet closed("cdsFechado");
    try {
        closed.First();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Cannot perform this operation on a closed dataset");
    }
}

TEST(DbConnect, MissingFileAndNoServerFailCleanly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.fdb");
    test::CreateDatabase(path);
    struct Case {
        QString database, password;
        const char* mustContain;
    };
    const Case cases[] = {
        {dir.filePath("nao_existe.fdb"), "qvxz", "Error while trying to open file"},
        {"127.0.0.1/1:" + path, "qvxz", "Unable to complete network request"},
    };
    for (const Case& c : cases) {
        SqlConnection conn;
        conn.SetParam("Database", c.database);
        conn.SetParam("User_Name", test::kUser);
        conn.SetParam("Password", c.password);
        try {
            conn.Open();
            ADD_FAILURE() << qPrintable(c.database);
        } catch (const ESqlError& e) {
            EXPECT_TRUE(e.Message().contains(c.mustContain)) << qPrintable(e.Message());
        }
        EXPECT_FALSE(conn.Connected());
        QString why;
        EXPECT_FALSE(SqlConnection::TestConnect(conn.Params(), &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // and the good one opens
    SqlConnection ok;
    test::Connect(ok, path);
    EXPECT_TRUE(ok.Connected());
    ok.Close();
    EXPECT_FALSE(ok.Connected());
}

}  // namespace
