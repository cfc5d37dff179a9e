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

}  // namespace
