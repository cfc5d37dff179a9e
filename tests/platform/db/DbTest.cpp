// The data-access layer against real Firebird databases (embedded engine).

#include "platform/db/ClientDataSet.h"
#include "platform/db/ClientLibrary.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/rtl/Convert.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <cmath>

#include <QFile>
#include <QRegularExpression>
#include <limits>
#include <memory>
#include <vector>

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

// Each test gets a fresh database file in its own temporary directory, built from the script above
// and attached through conn before the test body runs.
class DbTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here ends SetUp, and gtest then skips the test body, so no test runs
        // against a missing directory.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("t.fdb");
        test::CreateDatabase(path);
        test::Connect(conn, path);
        ExecuteScript(conn, QString::fromUtf8(kTypesDdl));
    }
    // Declared before conn so that it is destroyed after it: members go in reverse order, so the
    // connection is gone before the directory and its database file are removed.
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
    EXPECT_EQ(q.FieldByName("MOMENTO")->AsDateTime(), WallClock(QDate(2023, 2, 1), QTime(10, 20, 30)));
    EXPECT_EQ(q.FieldByName("OBS")->DataType(), FieldType::Memo);
    EXPECT_EQ(q.FieldByName("OBS")->AsString(), QString::fromUtf8("Ação — coração"));
    // Row 2: every column but ID is null. A null reads as an empty string through AsString, and as
    // 0.0 through AsFloat.
    q.Next();
    ASSERT_FALSE(q.Eof());
    for (const char* f : {"NOME", "SIGLA", "GRANDE", "VALOR", "TAXA", "DIA", "MOMENTO", "OBS"}) {
        EXPECT_TRUE(q.FieldByName(f)->IsNull()) << f;
        EXPECT_EQ(q.FieldByName(f)->AsString(), "") << f;
    }
    EXPECT_EQ(q.FieldByName("VALOR")->AsFloat(), 0.0);
    // The table has only two rows, so the second Next reaches end of data.
    q.Next();
    EXPECT_TRUE(q.Eof());
}

TEST_F(DbTest, NamedParameterUsedTwiceTakesOneValue)
{
    SqlQuery q(&conn, "q");
    // The same :ID appears twice and once more inside a quoted literal. ParamNames lists each name
    // once, in first-seen order, and ignores the one inside quotes; SetParam("id") reaches ID
    // regardless of case. With ID = 2, row 1 fails all three branches and row 2 matches the first,
    // so exactly one row comes back.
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
    // Every parameter is bound as text, and the layer converts each to the type of the column it
    // is compared with. "01.02.2023" becomes midnight of that day, which precedes row 1's
    // 10:20:30, so the >= holds.
    q.SetSQL("SELECT ID FROM TIPOS WHERE DIA = :D AND MOMENTO >= :T AND VALOR = :V");
    q.SetParam("D", "31.12.2023");
    q.SetParam("T", "01.02.2023");
    q.SetParam("V", "1234567.89");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1);

    q.Close();
    // Day 32 does not exist, so the conversion fails inside Open with EConvertError before any row
    // is read.
    q.SetParam("D", "32.12.2023");
    EXPECT_THROW(q.Open(), rtl::EConvertError);
}

// Each value bound to a parameter is stored and read back as isql shows it, under a time zone whose
// clocks skipped midnight (São Paulo, 4 November 2018 and 15 October 2017), or the call is refused
// with an error that names the parameter, and nothing is stored.
TEST_F(DbTest, ValuesGoInAndComeOutAsIsqlShowsThem)
{
    // The time zone stays in force for the lifetime of this object, so every local conversion in
    // the test uses it.
    const test::LocalTimeZone saoPaulo("America/Sao_Paulo");
    // Guards the premise: if the installed zone data had no gap at this midnight, the
    // skipped-midnight cases below would prove nothing.
    ASSERT_FALSE(QDateTime(QDate(2018, 11, 4), QTime(0, 0)).isValid()) << "no daylight-saving gap at this midnight";
    ExecuteScript(conn, R"(
CREATE TABLE CONV (ID INTEGER NOT NULL PRIMARY KEY, N2 NUMERIC(18,2), N3 NUMERIC(15,3), BI BIGINT,
  DP DOUBLE PRECISION, FL FLOAT, BO BOOLEAN, OC CHAR(4) CHARACTER SET OCTETS,
  VO VARCHAR(8) CHARACTER SET OCTETS, TS TIMESTAMP, DT DATE, TM TIME, SI SMALLINT, IT INTEGER,
  N4 NUMERIC(4,2), N9 NUMERIC(9,2), N18 NUMERIC(18,2));
)");
    const QDate gap(2018, 11, 4);
    // a thousand thousand decimals against an exponent of as many: the one must not cancel the other
    const QString millionth = QStringLiteral("0,") + QString(999999, u'0') + QStringLiteral("1e1000005");
    // Worked: in millionth the single 1 sits at decimal place 10^-1000000, and the exponent
    // multiplies by 10^1000005, giving exactly 100000. Here, a 1 followed by 1000005 zeros is
    // divided by 10^1000005, giving exactly 1. The parser must combine digit count and exponent
    // rather than overflow on either.
    const QString million = QStringLiteral("1") + QString(1000005, u'0') + QStringLiteral("e-1000005");
    const double inf = std::numeric_limits<double>::infinity();
    // One bound value and what it must become. A refused case leaves read invalid, and its text
    // holds the exact message expected.
    struct Case {
        const char* column;
        QVariant bound;
        const char* isql;  // as isql shows it (SET LIST ON); empty: refused
        QVariant read;     // the stored form read back (exact numbers: their whole number of units)
        const char* text;  // AsString (regional settings), or the refusal's message
    };
    // The index of each case is the ID of its row, and later checks refer to rows by index (16 is
    // the first OC case; 18 and 19 are the first two TS cases), so inserting or reordering entries
    // shifts those checks.
    const Case cases[] = {
        {"BI", QString("9007199254740993"), "9007199254740993", qlonglong(9007199254740993LL), "9007199254740993"},
        {"BI", qulonglong(9007199254740993ULL), "9007199254740993", qlonglong(9007199254740993LL), "9007199254740993"},
        {"N2", QString(" 1234567890123456.78"), "1234567890123456.78", qlonglong(123456789012345678LL),
         "1234567890123456,78"},
        {"N2", QString("-92233720368547758.07"), "-92233720368547758.07", qlonglong(-9223372036854775807LL),
         "-92233720368547758,07"},
        {"N2", QString("-92233720368547758.08"), "-92233720368547758.08", qlonglong(std::numeric_limits<qint64>::min()),
         "-92233720368547758,08"},
        // a comma is the regional decimal separator, never a thousands one; halves round away from zero
        {"N3", QString("1,234"), "1.234", qlonglong(1234), "1,234"},
        {"DP", QString("1,234"), "1.234000000000000", 1.234, "1,234"},
        {"N2", QString("0,005"), "0.01", qlonglong(1), "0,01"},
        {"N2", QString("-0.125"), "-0.13", qlonglong(-13), "-0,13"},
        {"N3", QString("15E-2"), "0.150", qlonglong(150), "0,15"},
        {"N2", 1234.5, "1234.50", qlonglong(123450), "1234,5"},
        {"FL", -3.4e38, "-3.4e+38", -3.4e38, "-3,4e+38"},
        {"FL", QString("0,1"), "0.1", 0.1, "0,1"},
        {"BO", true, "<true>", true, "True"},
        {"BO", QString("false"), "<false>", false, "False"},
        {"BO", QVariant(), "<null>", QVariant(), ""},
        {"OC", QByteArray("\x00\xFF\x41\x42", 4), "00FF4142", QByteArray("\x00\xFF\x41\x42", 4), "00FF4142"},
        {"VO", QByteArray("\xC3\x28"), "C328", QByteArray("\xC3\x28"), "C328"},
        // midnights local time skipped: bound as local values, as texts and as days
        {"TS", QDateTime(gap, QTime(0, 0)), "2018-11-04 00:00:00.0000", WallClock(gap, QTime(0, 0)), "04/11/2018"},
        {"TS", QString("04.11.2018 00:30:00"), "2018-11-04 00:30:00.0000", WallClock(gap, QTime(0, 30)),
         "04/11/2018 00:30:00"},
        {"TS", QDate(2017, 10, 15), "2017-10-15 00:00:00.0000", WallClock(QDate(2017, 10, 15), QTime(0, 0)),
         "15/10/2017"},
        {"TS", WallClock(QDate(2018, 2, 17), QTime(23, 30)), "2018-02-17 23:30:00.0000",
         WallClock(QDate(2018, 2, 17), QTime(23, 30)), "17/02/2018 23:30:00"},
        {"DT", QDate(2018, 11, 4), "2018-11-04", QDate(2018, 11, 4), "04/11/2018"},
        {"TM", QTime(23, 59, 59, 999), "23:59:59.9990", QTime(23, 59, 59, 999), "23:59:59"},
        // refused, naming the parameter
        {"TS", QDate(), "", {}, "O parâmetro \"V\" recebeu uma data inválida."},
        {"TS", QDateTime(), "", {}, "O parâmetro \"V\" recebeu uma data inválida."},
        {"DT", QDate(2023, 2, 30), "", {}, "O parâmetro \"V\" recebeu uma data inválida."},
        {"DT", 45000, "", {}, "O valor \"45000\" do parâmetro \"V\" não é uma data."},
        {"TM", 5, "", {}, "O valor \"5\" do parâmetro \"V\" não é uma hora."},
        {"N3", QString("1.234,5"), "", {},
         "O valor \"1.234,5\" do parâmetro \"V\" não é um número (escreva-o sem separador de milhares)."},
        {"DP", QString("1,234.5"), "", {},
         "O valor \"1,234.5\" do parâmetro \"V\" não é um número (escreva-o sem separador de milhares)."},
        {"N2", QString("-92233720368547758.09"), "", {},
         "O valor \"-92233720368547758.09\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"N2", 1e17, "", {}, "O valor \"1e+17\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"BI", qulonglong(9223372036854775808ULL), "", {},
         "O valor \"9223372036854775808\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"DP", QDate(2023, 1, 1), "", {}, "O valor \"2023-01-01\" do parâmetro \"V\" não é um número."},
        {"BO", QString("talvez"), "", {}, "O valor \"talvez\" do parâmetro \"V\" não é um valor lógico."},
        // a moment keeps its time and a time needs no seconds, in every unambiguous form
        {"TS", QString("2023-11-04T10:30:00"), "2023-11-04 10:30:00.0000", WallClock(QDate(2023, 11, 4), QTime(10, 30)),
         "04/11/2023 10:30:00"},
        {"TS", QString("2023-11-04 10:30:15.25"), "2023-11-04 10:30:15.2500",
         WallClock(QDate(2023, 11, 4), QTime(10, 30, 15, 250)), "04/11/2023 10:30:15"},
        {"TS", QString(" 04/11/2023 10:30 "), "2023-11-04 10:30:00.0000", WallClock(QDate(2023, 11, 4), QTime(10, 30)),
         "04/11/2023 10:30:00"},
        {"TS", QString("2023-11-04"), "2023-11-04 00:00:00.0000", WallClock(QDate(2023, 11, 4), QTime(0, 0)),
         "04/11/2023"},
        {"TM", QString("12:34"), "12:34:00.0000", QTime(12, 34), "12:34:00"},
        {"TM", QString("12:34:56.7890"), "12:34:56.7890", QTime(12, 34, 56, 789), "12:34:56"},
        {"DT", QString("2023-11-04"), "2023-11-04", QDate(2023, 11, 4), "04/11/2023"},
        // stored integers to the last unit they hold, whatever the precision declared
        {"SI", QString("32767,4"), "32767", 32767, "32767"},
        {"SI", -32768.4, "-32768", -32768, "-32768"},
        {"IT", qlonglong(-2147483648LL), "-2147483648", std::numeric_limits<int>::min(), "-2147483648"},
        {"N4", QString("327,67"), "327.67", qlonglong(32767), "327,67"},
        {"N4", -327.68, "-327.68", qlonglong(-32768), "-327,68"},
        {"N9", QString("21474836.47"), "21474836.47", qlonglong(2147483647), "21474836,47"},
        {"FL", double(std::numeric_limits<float>::max()), "3.4028235e+38", 3.4028235e38, "3,4028235e+38"},
        {"N18", millionth, "100000.00", qlonglong(10000000), "100000"},
        {"N18", million, "1.00", qlonglong(100), "1"},
        {"DP", millionth, "100000.0000000000", 100000.0, "100000"},
        // junk after a date, a time lost or a time without its date, refused
        {"TS", QString("2023-11-04x"), "", {}, "O valor \"2023-11-04x\" do parâmetro \"V\" não é uma data válida."},
        {"TS", QString("2023-11-04T10:30:00Z"), "", {},
         "O valor \"2023-11-04T10:30:00Z\" do parâmetro \"V\" não é uma data válida."},
        {"TS", QString("04.11.2023 10:30x"), "", {},
         "O valor \"04.11.2023 10:30x\" do parâmetro \"V\" não é uma data válida."},
        {"TS", QString("10:30"), "", {}, "O valor \"10:30\" do parâmetro \"V\" não é uma data válida."},
        {"DT", QString("2023-11-04 10:30"), "", {},
         "O valor \"2023-11-04 10:30\" do parâmetro \"V\" não é uma data válida."},
        {"TM", QString("04.11.2023 12:34"), "", {},
         "O valor \"04.11.2023 12:34\" do parâmetro \"V\" não é uma hora válida."},
        {"TM", QString("12:34:56.7891"), "", {},
         "O valor \"12:34:56.7891\" do parâmetro \"V\" não é uma hora válida."},
        {"TM", QString("24:00"), "", {}, "O valor \"24:00\" do parâmetro \"V\" não é uma hora válida."},
        // no number, no infinity
        {"DP", std::nan(""), "", {}, "O valor \"nan\" do parâmetro \"V\" não é um número finito."},
        {"DP", -inf, "", {}, "O valor \"-inf\" do parâmetro \"V\" não é um número finito."},
        {"FL", inf, "", {}, "O valor \"inf\" do parâmetro \"V\" não é um número finito."},
        {"N2", std::nan(""), "", {}, "O valor \"nan\" do parâmetro \"V\" não é um número finito."},
        {"FL", 3.5e38, "", {}, "O valor \"3.5e+38\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        // beyond the stored integer, refused as BIGINT is
        {"SI", QString("32767,5"), "", {},
         "O valor \"32767,5\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"SI", -32769, "", {}, "O valor \"-32769\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"IT", qlonglong(2147483648LL), "", {},
         "O valor \"2147483648\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"N4", 327.675, "", {}, "O valor \"327.675\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"N9", QString("21474836,48"), "", {},
         "O valor \"21474836,48\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
        {"N9", -21474837, "", {}, "O valor \"-21474837\" do parâmetro \"V\" está fora da faixa que o parâmetro aceita."},
    };
    const int n = int(std::size(cases));
    SqlQuery q(&conn, "q");
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        // Only ID and the one column under test are written. Every other column of the row stays
        // null, which the row-18 checks below rely on.
        q.SetSQL(QStringLiteral("INSERT INTO CONV (ID, %1) VALUES (:ID, :V)").arg(c.column));
        q.SetParam("ID", i);
        q.SetParam("V", c.bound);
        try {
            // ExecSQL returns the number of rows affected, and an accepted insert must report one.
            const int rows = q.ExecSQL();
            if (*c.isql)
                EXPECT_EQ(rows, 1) << i;
            else
                ADD_FAILURE() << "accepted case " << i;
        } catch (const rtl::Exception& e) {
            // An exception for a case that should be stored is a failure. For a refused case, both
            // the reported class name and the exact message are checked.
            if (*c.isql) {
                ADD_FAILURE() << "refused case " << i << ": " << e.what();
            } else {
                // ClassName, not the C++ type, is compared, so the test pins the name the layer
                // reports.
                EXPECT_STREQ(e.ClassName(), "EConvertError") << i;
                EXPECT_EQ(e.Message().toStdString(), c.text) << i;
            }
        }
    }

    // what the database holds, as isql shows it
    conn.Close();
    // The script is written to the test's temporary directory and run by the isql command-line
    // tool, which reads the file through its own attachment, independent of this layer.
    QFile script(dir.filePath("ler.sql"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // SET LIST ON makes isql print each column as a "NAME value" line, which the regular
    // expression below parses.
    script.write("SET LIST ON;\n");
    // For each ID, one SELECT over RDB$DATABASE, which always has one row, left-joined to CONV. A
    // missing row still prints one EXISTE (N) and one V (null), so both lists get exactly n
    // entries, in case order.
    for (int i = 0; i < n; ++i)
        script.write(QStringLiteral("SELECT COALESCE((SELECT 'S' FROM CONV WHERE ID = %1), 'N') AS EXISTE, %2 AS V "
                                    "FROM RDB$DATABASE LEFT JOIN CONV ON ID = %1;\n")
                         .arg(i)
                         .arg(cases[i].column)
                         .toUtf8());
    script.close();
    // isql-fb must be on the path. A non-zero exit code fails here and prints isql's error output.
    const test::Exit isql = test::Execute(
        "isql-fb", {"-q", "-user", test::kUser, "-password", test::kPassword, "-i", script.fileName(), path});
    ASSERT_EQ(isql.code, 0) << qPrintable(isql.err);
    QStringList existe, shown;
    for (const QString& line : isql.out.split(u'\n')) {
        // Lines other than EXISTE and V, such as blank lines, are skipped; the captured values are
        // trimmed of isql's padding.
        const QRegularExpressionMatch m = QRegularExpression("^(EXISTE|V)\\s+(.*)$").match(line);
        if (m.hasMatch())
            (m.captured(1) == "V" ? shown : existe) << m.captured(2).trimmed();
    }
    ASSERT_EQ(shown.size(), n) << qPrintable(isql.out);
    for (int i = 0; i < n; ++i) {
        // A refused case must leave no row at all, so its EXISTE must be N: a refused parameter
        // never stores a partial insert.
        EXPECT_EQ(existe[i].toStdString(), *cases[i].isql ? "S" : "N") << i;
        if (*cases[i].isql) {
            EXPECT_EQ(shown[i].toStdString(), cases[i].isql) << i;
        }
    }

    // and read back by this layer
    test::Connect(conn, path);
    // Reconnected first, since the connection was closed for isql. Refused cases have no row and
    // are skipped.
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        if (!*c.isql)
            continue;
        q.SetSQL(QStringLiteral("SELECT %1 FROM CONV WHERE ID = :ID").arg(c.column));
        q.SetParam("ID", i);
        q.Open();
        const Field* f = q.Fields(0);
        // Compares the raw QVariant and its type. Exact numeric columns must come back as
        // qlonglong units, not as double: N2 "0,005" comes back as 1. The text follows the
        // regional settings.
        EXPECT_EQ(f->RawValue(), c.read) << i << ": " << f->AsString().toStdString();
        EXPECT_EQ(f->RawValue().metaType(), c.read.metaType()) << i;
        EXPECT_EQ(f->AsString().toStdString(), c.text) << i;
        q.Close();
    }

    // the columns' kinds; a value read finds its row again, as a parameter and in a client dataset
    q.SetSQL("SELECT BO, OC, TS FROM CONV WHERE ID = 18");
    // Row 18 holds only the skipped midnight in TS, so BO and OC are null there, and BO must not
    // be Required.
    q.Open();
    EXPECT_EQ(q.FieldByName("BO")->DataType(), FieldType::Boolean);
    EXPECT_FALSE(q.FieldByName("BO")->Required());
    EXPECT_EQ(q.FieldByName("OC")->DataType(), FieldType::Bytes);
    EXPECT_EQ(q.FieldByName("OC")->Size(), 4);
    // The value read back is rebound as a parameter below. It must be a valid QDateTime even
    // though that local midnight never existed.
    const QVariant midnight = q.FieldByName("TS")->Value();
    EXPECT_TRUE(midnight.toDateTime().isValid());
    // A whole serial, with no fraction of a day, shows the stored time is still 00:00 and was not
    // moved to the next hour that exists locally.
    EXPECT_EQ(rtl::DateTimeToSerial(q.FieldByName("TS")->AsDateTime()), 43408.0);
    q.Close();
    // Row 16 matches by OC and row 18 by TS, so exactly those two IDs come back, in order. The
    // bytes are built with an explicit length, so the comparison covers all four.
    q.SetSQL("SELECT ID FROM CONV WHERE TS = :TS OR OC = :OC ORDER BY ID");
    q.SetParam("TS", midnight);
    q.SetParam("OC", QByteArray("\x00\xFF\x41\x42", 4));
    // FetchAll returns the whole result as a DataPacket, whose rows are addressed as
    // [row][column].
    const DataPacket found = q.FetchAll();
    ASSERT_EQ(found.RecordCount(), 2);
    EXPECT_EQ((*found.rows)[0][0], QVariant(16));
    EXPECT_EQ((*found.rows)[1][0], QVariant(18));
    // The client dataset loads the table into memory. Locate moves to the first row whose value
    // equals the given one; 00:30 on the skipped day is stored only in row 19.
    ClientDataSet cds("cds");
    cds.SetConnection(&conn);
    cds.CommandText = "SELECT ID, TS, OC FROM CONV ORDER BY ID";
    cds.Open();
    EXPECT_TRUE(cds.Locate("TS", QDateTime(gap, QTime(0, 30))));
    EXPECT_EQ(cds.FieldByName("ID")->AsInteger(), 19);
    EXPECT_TRUE(cds.Locate("OC", QByteArray("\x00\xFF\x41\x42", 4)));
    EXPECT_EQ(cds.FieldByName("ID")->AsInteger(), 16);

    // a column of a kind this layer does not read is refused by name, not read as nulls
    ExecuteScript(conn, "CREATE TABLE VETOR (ID INTEGER, A INTEGER[3]); INSERT INTO VETOR (ID) VALUES (1);");
    // Only ID is inserted, so A is null: the refusal comes from the column's type, not its value.
    // It is raised by Open, and the message starts with the query's name.
    q.SetSQL("SELECT ID, A FROM VETOR");
    try {
        q.Open();
        ADD_FAILURE() << "an array read";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message().toStdString(), "q: A coluna \"A\" é de um tipo que não pode ser lido.");
    }
}

TEST_F(DbTest, SelectableProcedureAndExecutedStatements)
{
    SqlQuery q(&conn, "q");
    // A selectable procedure is opened like a table. Each SUSPEND in DOBRO yields one row, so N =
    // 3 gives D = 2, 4, 6.
    q.SetSQL("SELECT I, D FROM DOBRO(:N)");
    q.SetParam("N", 3);
    q.Open();
    QList<int> got;
    for (; !q.Eof(); q.Next())
        got << q.FieldByName("D")->AsInteger();
    EXPECT_EQ(got, QList<int>({2, 4, 6}));

    SqlQuery u(&conn, "u");
    // The apostrophe in the name travels as parameter data, not as SQL text, and ExecSQL reports
    // the one row changed.
    u.SetSQL("UPDATE TIPOS SET NOME = :N WHERE ID = 2");
    u.SetParam("N", QString::fromUtf8("Conceição d'Água"));
    EXPECT_EQ(u.ExecSQL(), 1);
    q.SetSQL("SELECT NOME FROM TIPOS WHERE ID = 2");
    // Reading through q on the same connection shows the update is visible there.
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), QString::fromUtf8("Conceição d'Água"));
}

// Every statement runs once, in the connection's normal transaction: what a procedure does outside
// the transaction (a sequence, a session variable) happens once, and one that writes after its
// first row is read to its end.
TEST_F(DbTest, AStatementThatReturnsRowsAndWritesRunsOnceInTheNormalTransaction)
{
    // NUMERA draws from sequence G, which is not undone with the transaction, and logs the value.
    // CONTA_VEZES counts its calls in a session variable. GRAVA_DEPOIS writes between its two
    // rows. A second execution of any statement would show up as G = 2, VEZES = 2 or an extra log
    // entry.
    ExecuteScript(conn, R"(
CREATE SEQUENCE G;
CREATE TABLE REGISTRO (N INTEGER);
SET TERM ^ ;
CREATE PROCEDURE NUMERA RETURNS (N INTEGER) AS
BEGIN
  N = NEXT VALUE FOR G;
  INSERT INTO REGISTRO VALUES (:N);
  SUSPEND;
END^
CREATE PROCEDURE CONTA_VEZES RETURNS (VEZES INTEGER) AS
DECLARE FEITO INTEGER;
BEGIN
  VEZES = COALESCE(CAST(RDB$GET_CONTEXT('USER_SESSION', 'VEZES') AS INTEGER), 0) + 1;
  FEITO = RDB$SET_CONTEXT('USER_SESSION', 'VEZES', VEZES);
  INSERT INTO REGISTRO VALUES (100);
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
    // Opens, reads one field of the first row as text, and closes, so the next statement starts
    // with no cursor open.
    auto one = [&q](const char* sql, const char* field) {
        q.SetSQL(sql);
        q.Open();
        const QString v = q.FieldByName(field)->AsString();
        q.Close();
        return v;
    };
    EXPECT_EQ(one("SELECT N FROM NUMERA", "N"), "1");
    EXPECT_EQ(one("SELECT VEZES FROM CONTA_VEZES", "VEZES"), "1");
    q.SetSQL("SELECT N FROM GRAVA_DEPOIS");
    q.Open();
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 1);
    // The insert in GRAVA_DEPOIS runs only when the second row is fetched, so Next must not fail
    // in the transaction the cursor runs in.
    EXPECT_NO_THROW(q.Next());
    EXPECT_EQ(q.FieldByName("N")->AsInteger(), 2);
    q.Next();
    EXPECT_TRUE(q.Eof());
    q.Close();
    // The client dataset fetches every row at Open, running GRAVA_DEPOIS a second time; that is
    // the second 2 in REGISTRO.
    ClientDataSet cds("cds");
    cds.SetConnection(&conn);
    cds.CommandText = "SELECT N FROM GRAVA_DEPOIS";
    cds.Open();
    EXPECT_EQ(cds.RecordCount(), 2);

    // The sequence and the session variable were each advanced only once.
    EXPECT_EQ(one("SELECT GEN_ID(G, 0) AS G FROM RDB$DATABASE", "G"), "1");
    EXPECT_EQ(one("SELECT RDB$GET_CONTEXT('USER_SESSION', 'VEZES') AS VEZES FROM RDB$DATABASE", "VEZES"), "1");
    // Worked: 1 from NUMERA, 2 from q's pass and 2 from the dataset's pass over GRAVA_DEPOIS, and
    // 100 from CONTA_VEZES. Sorted, that is "1,2,2,100".
    EXPECT_EQ(one("SELECT LIST(N, ',') AS L FROM (SELECT N FROM REGISTRO ORDER BY N)", "L"), "1,2,2,100");
    // A MON$READ_ONLY of 0 shows the normal transaction allows writes.
    EXPECT_EQ(one("SELECT MON$READ_ONLY FROM MON$TRANSACTIONS WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION",
                  "MON$READ_ONLY"),
              "0");
}

// A ReadSnapshot reads every statement from the moment it began, in one read-only transaction, and
// lets go of it when committed; one inside another joins it.
TEST_F(DbTest, AReadSnapshotSeesOneMomentUntilCommitted)
{
    // A second attachment commits its own changes, so the snapshot's isolation can be checked
    // against it.
    SqlConnection other("other");
    test::Connect(other, path);
    // Moves amount from row 1 to every other row, a null VALOR counting as zero. The total stays
    // the same, but the list of values changes.
    auto transfer = [&other](int amount) {
        SqlQuery u(&other, "u");
        u.SetSQL("UPDATE TIPOS SET VALOR = COALESCE(VALOR, 0) + IIF(ID = 1, :MENOS, :MAIS)");
        u.SetParam("MENOS", -amount);
        u.SetParam("MAIS", amount);
        u.ExecSQL();
    };
    SqlQuery q(&conn, "q");
    // Joins every column of the first row with '|'.
    auto read = [&q](const char* sql) {
        q.SetSQL(sql);
        q.Open();
        QStringList out;
        for (int i = 0; i < q.FieldCount(); ++i)
            out << q.Fields(i)->AsString();
        q.Close();
        return out.join(u'|');
    };
    const char* const tipos = "SELECT LIST(COALESCE(VALOR, 0), ';') FROM (SELECT VALOR FROM TIPOS ORDER BY ID)";
    // Includes the current transaction's id, so two equal results mean the same transaction.
    const char* const transacao = "SELECT CURRENT_TRANSACTION, MON$READ_ONLY, MON$ISOLATION_MODE FROM MON$TRANSACTIONS "
                                  "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION";
    // Taken before the snapshot, in a transaction of its own.
    const QString before = read(tipos);
    {
        ReadSnapshot snapshot(conn);
        const QString first = read(transacao);
        EXPECT_TRUE(first.endsWith("|1|1")) << qPrintable(first);  // read only, concurrency
        // The other connection's update is committed, yet the snapshot still reads the values from
        // the moment it began.
        transfer(5);
        EXPECT_EQ(read(tipos), before);
        {
            // A nested snapshot joins the outer one: it reads the same moment, and its Commit
            // leaves the outer transaction in place, as the unchanged id below shows.
            ReadSnapshot inner(conn);
            EXPECT_EQ(read(tipos), before);
            inner.Commit();
        }
        EXPECT_EQ(read(transacao), first);
        // A write on the same connection during the snapshot goes into the read-only transaction,
        // and the server refuses it with ESqlError.
        SqlQuery w(&conn, "w");
        w.SetSQL("UPDATE TIPOS SET NOME = 'X' WHERE ID = 2");
        try {
            w.ExecSQL();
            ADD_FAILURE() << "a write went through in the reading transaction";
        } catch (const ESqlError& e) {
            EXPECT_TRUE(e.Message().contains("read-only")) << qPrintable(e.Message());
        }
        // a cursor still open when the snapshot ends loses it
        q.SetSQL("SELECT ID FROM TIPOS");
        q.Open();
        snapshot.Commit();
        EXPECT_FALSE(q.Active());
    }
    // Outside the snapshot, the committed transfer is visible.
    const QString after = read(tipos);
    EXPECT_NE(after, before);
    EXPECT_NE(read(transacao), read(transacao));  // each statement in a transaction of its own again
    {
        ReadSnapshot snapshot(conn);
        EXPECT_EQ(read(tipos), after);
        // The transfer back is made and committed by the other connection. Leaving this scope
        // without Commit only releases the read-only transaction, so the +5 and -5 cancel and the
        // values match those at the start.
        transfer(-5);
    }  // ended without a commit: rolled back, nothing to keep
    EXPECT_EQ(read(tipos), before);
}

// A connection closed under a snapshot ends it first (an attachment with a transaction open would
// stay attached); the statements of that snapshot then fail rather than read another moment.
TEST_F(DbTest, AConnectionClosedUnderASnapshotLetsGoAndItsReadersFail)
{
    SqlConnection other("other");
    test::Connect(other, path);
    auto attachments = [&other] {
        SqlQuery q(&other, "q");
        // MON$SYSTEM_FLAG = 0 leaves out the engine's own attachments, so only conn and other are
        // counted.
        q.SetSQL("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
        q.Open();
        return q.FieldByName("N")->AsInteger();
    };
    ASSERT_EQ(attachments(), 2);
    SqlQuery q(&conn, "q");
    q.SetSQL("SELECT ID FROM TIPOS");
    {
        ReadSnapshot snapshot(conn);
        q.Open();
        // Closing the connection ends the snapshot's transaction and detaches, and the open cursor
        // becomes inactive.
        conn.Close();
        EXPECT_FALSE(q.Active());
        EXPECT_EQ(attachments(), 1);
        // While the snapshot object still lives, its statements are refused instead of running in
        // a fresh transaction at a later moment.
        EXPECT_THROW(q.Open(), ESqlError);
        EXPECT_NO_THROW(snapshot.Commit());  // nothing was read from another moment
    }
    // With the snapshot gone, the same query opens again through conn and reads rows.
    q.Open();
    EXPECT_FALSE(q.Eof());
}

// Queries may outlive their connection: its destruction leaves them unbound, open or not.
TEST_F(DbTest, QueriesOutliveTheirConnection)
{
    // The connection lives on the heap, so it can be destroyed while the queries on the stack
    // remain.
    auto c = std::make_unique<SqlConnection>("c");
    test::Connect(*c, path);
    SqlQuery open(c.get(), "open"), closed(c.get(), "closed");
    open.SetSQL("SELECT ID FROM TIPOS");
    open.Open();
    closed.SetSQL("SELECT ID FROM TIPOS");
    closed.Open();
    closed.Close();
    // Destroying the connection unbinds both queries, the open one and the closed one alike.
    c.reset();
    for (SqlQuery* q : {&open, &closed}) {
        EXPECT_EQ(q->Connection(), nullptr) << qPrintable(q->Name());
        EXPECT_FALSE(q->Active());
        // Close on an unbound query is accepted without error; only Open needs a connection.
        q->Close();
        EXPECT_THROW(q->Open(), EDatabaseError);
    }
}

// A connection's before-connect test keeps the database open until the connection itself is open
// or has failed; made with the connection's own parameters it becomes the connection, otherwise it
// goes: nothing of it stays attached.
TEST_F(DbTest, TheTestConnectionOfAConnectGoesOnceTheConnectIsDone)
{
    auto attachments = [this] {
        // Counts through conn, the fixture's own attachment, which is always one of those counted.
        SqlQuery q(&conn, "q");
        q.SetSQL("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0");
        q.Open();
        return q.FieldByName("N")->AsInteger();
    };
    // QtSql's registry of named connections, used to check that no entry is left behind.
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
    // The hook runs inside Open, before the real attach. It tests the same parameters, then
    // records through conn how many attachments exist and the newest one's id.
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
    // Inside the hook there were two attachments: conn and the test attachment.
    EXPECT_EQ(duringTest, 2);
    // the test attachment, made with the connection's own parameters, is the connection
    EXPECT_EQ(attachments(), 2);
    // Opening adds exactly one registry entry.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), names.size() + 1);
    {
        SqlQuery q(&other, "q");
        q.SetSQL("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE");
        q.Open();
        // The connection's own attachment id equals the newest id seen inside the hook, so the
        // test attachment was kept as the connection rather than a second one being made.
        EXPECT_EQ(q.FieldByName("ID")->AsLargeInt(), testAttachment);
    }
    // Closing removes both the attachment and the registry entry.
    other.Close();
    EXPECT_EQ(attachments(), 1);
    EXPECT_EQ(QSqlDatabase::connectionNames(), names);

    SqlConnection failing("failing");
    // The hook tests good parameters and then points Database at a file that does not exist. The
    // parameters no longer match the test attachment, so it must be dropped, and Open fails on the
    // missing file.
    failing.BeforeConnect = [&](SqlConnection& c) {
        settings(c);
        EXPECT_TRUE(SqlConnection::TestConnect(c.Params()));
        c.SetParam("Database", dir.filePath("nao_existe.fdb"));
    };
    EXPECT_THROW(failing.Open(), ESqlError);
    // After the failure, neither the test attachment nor a registry entry remains.
    EXPECT_EQ(attachments(), 1);
    EXPECT_EQ(QSqlDatabase::connectionNames(), names);
}

// A role the user holds is taken; "RoleName", the value the program's connections carry, names none.
TEST_F(DbTest, ARoleIsTakenAndThePlaceholderNamesNone)
{
    // CONTADOR is granted to the test user, so a connection asking for it may take it.
    ExecuteScript(conn, QStringLiteral("CREATE ROLE CONTADOR; GRANT CONTADOR TO %1;").arg(test::kUser));
    // Each pair is a RoleName value and the CURRENT_ROLE expected. A fresh connection is made for
    // each value, so no role carries over.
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

// Amounts are exact to the last decimal or not made at all: a value read from the database or set
// in a work table that the scaled whole numbers cannot hold, and a sum that overflows them, raise;
// values up to the limit keep every digit, rounding included.
TEST_F(DbTest, AmountsBeyondTheExactRangeRaiseAndTheRestStayExact)
{
    // Row 1 holds the largest values that still fit 64-bit integers at four decimals; row 2 has
    // INTEIRO and DUPLO just past that limit and FINO at its negative extreme.
    ExecuteScript(conn, R"(
CREATE TABLE GRANDES (ID INTEGER, INTEIRO BIGINT, FINO NUMERIC(18,10), DUPLO DOUBLE PRECISION);
INSERT INTO GRANDES VALUES (1, 922337203685477, 922337203.6854775807, 922337203685477.0);
INSERT INTO GRANDES VALUES (2, 1000000000000000, -922337203.6854775807, 1e15);
)");
    ClientDataSet t("t");
    t.SetConnection(&conn);
    t.CommandText = "SELECT * FROM GRANDES ORDER BY ID";
    t.Open();
    // the largest that fit, exact, the NUMERIC rounded half away from zero at 8 and 4 decimals
    EXPECT_EQ(t.FieldByName("INTEIRO")->AsScaled(4), 9223372036854770000LL);
    // Worked: 922337203685477 × 10^4 = 9223372036854770000, under the qint64 maximum of
    // 9223372036854775807. For FINO, 922337203.6854775807 at 8 decimals drops .07, leaving
    // 92233720368547758.
    EXPECT_EQ(t.FieldByName("FINO")->AsScaled(8), 92233720368547758LL);
    // Worked: at 4 decimals, 9223372036854.775807 rounds up to 9223372036855.
    EXPECT_EQ(t.FieldByName("FINO")->AsScaled(4), 9223372036855LL);
    // FINO has exactly 10 decimals, so at 10 nothing is rounded and the result is the qint64
    // maximum itself.
    EXPECT_EQ(t.FieldByName("FINO")->AsScaled(10), 9223372036854775807LL);
    EXPECT_EQ(t.FieldByName("DUPLO")->AsScaled(4), 9223372036854770000LL);
    t.Next();
    EXPECT_EQ(t.FieldByName("FINO")->AsScaled(8), -92233720368547758LL);
    // At 9 decimals the dropped digit is 7, so -922337203685477580.7 rounds away from zero to
    // ...581.
    EXPECT_EQ(t.FieldByName("FINO")->AsScaled(9), -922337203685477581LL);
    // Row 2's 10^15 × 10^4 exceeds the maximum. The message quotes the field's text and name.
    for (const char* f : {"INTEIRO", "DUPLO"}) {
        try {
            t.FieldByName(f)->AsScaled(4);
            ADD_FAILURE() << f;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("O valor %1 do campo \"%2\" é grande demais para ser calculado com exatidão.")
                          .arg(t.FieldByName(f)->AsString(), f));
        }
    }
    // 11 decimals would need ten times the maximum.
    EXPECT_THROW(t.FieldByName("FINO")->AsScaled(11), rtl::Exception);

    // A work table with no connection: fields are defined by hand, CreateDataSet makes the empty
    // in-memory table, and Append starts a row.
    ClientDataSet w("w");
    w.AddFieldDef("VALOR", FieldType::Currency);
    w.CreateDataSet();
    w.Append();
    w.FieldByName("VALOR")->SetValue(922337203685477.0);
    EXPECT_EQ(w.FieldByName("VALOR")->AsScaled(4), 9223372036854770000LL);
    // A Currency field holds four-decimal scaled integers, so 10^15 is refused when set, whether
    // given as a double or as an integer.
    EXPECT_THROW(w.FieldByName("VALOR")->SetValue(1e15), rtl::Exception);
    EXPECT_THROW(w.FieldByName("VALOR")->SetValue(qlonglong(1000000000000000LL)), rtl::Exception);
    // AddScaled and SubtractScaled raise instead of wrapping: max − 1 plus 1 gives the maximum,
    // while max plus 1, and −max minus 2, raise.
    EXPECT_EQ(AddScaled(9223372036854775806LL, 1), 9223372036854775807LL);
    EXPECT_THROW(AddScaled(9223372036854775807LL, 1), rtl::Exception);
    EXPECT_THROW(SubtractScaled(-9223372036854775807LL, 2), rtl::Exception);
}

// Amounts of more digits than a double holds (a double has no cent left at 10^13 with four
// decimals) go from a query and from scaled numbers into a work table exactly.
TEST_F(DbTest, AmountsGoIntoWorkTablesExactlyAtEveryDigit)
{
    ExecuteScript(conn, R"(
CREATE TABLE DIGITOS (ID INTEGER, VALOR NUMERIC(18,2), FINO NUMERIC(18,6));
INSERT INTO DIGITOS VALUES (1, 9999999999999.99, 0.000050);
INSERT INTO DIGITOS VALUES (2, -12345678901234.56, -0.000049);
INSERT INTO DIGITOS VALUES (3, NULL, NULL);
)");
    ClientDataSet t("t");
    t.SetConnection(&conn);
    t.CommandText = "SELECT * FROM DIGITOS ORDER BY ID";
    // The stored field types are fixed before Open, so VALOR and FINO arrive as Currency, with
    // four decimals, whatever the columns declare.
    t.SetStoredFields({FieldDef{"ID", FieldType::Integer}, FieldDef{"VALOR", FieldType::Currency},
                       FieldDef{"FINO", FieldType::Currency}});
    t.Open();
    // Worked: 9999999999999.99 at four decimals is 99999999999999900.
    EXPECT_EQ(t.FieldByName("VALOR")->AsScaled(4), 99999999999999900LL);
    EXPECT_EQ(t.FieldByName("FINO")->AsScaled(4), 1LL);  // a half away from zero
    t.Next();
    EXPECT_EQ(t.FieldByName("VALOR")->AsScaled(4), -123456789012345600LL);
    // −0.000049 is −0.49 of a unit, which rounds to zero.
    EXPECT_EQ(t.FieldByName("FINO")->AsScaled(4), 0LL);
    t.Next();
    // Row 3: a null column stays null in the Currency field.
    EXPECT_TRUE(t.FieldByName("VALOR")->IsNull());

    ClientDataSet w("w");
    w.AddFieldDef("MOEDA", FieldType::Currency);
    w.AddFieldDef("CENTAVOS", FieldType::BCD, 2);
    w.AddFieldDef("INTEIRO", FieldType::LargeInt);
    w.CreateDataSet();
    w.Append();
    Field* moeda = w.FieldByName("MOEDA");
    Field* centavos = w.FieldByName("CENTAVOS");
    // 1000000005377352 hundredths; AsScaled(4) multiplies by 100, and AsString writes the regional
    // comma.
    moeda->SetScaled(1000000005377352, 2);
    EXPECT_EQ(moeda->AsScaled(4), 100000000537735200LL);
    EXPECT_EQ(moeda->AsString(), "10000000053773,52");
    // The section after ';' is used for negatives; the grouping separator shown is the regional
    // period.
    moeda->DisplayFormat = "#,0.00;-#,0.00";
    EXPECT_EQ(moeda->DisplayText().toStdString(), "10.000.000.053.773,52");
    centavos->SetScaled(-1234567890123456785LL, 5);  // to two decimals, the half away from zero
    // Worked: dividing by 10^3 leaves −1234567890123456.785, and the half rounds away from zero to
    // …457.
    EXPECT_EQ(centavos->AsScaled(2), -1234567890123457LL);
    // A LargeInt field takes the scaled value rounded to a whole number: 2.5 becomes 3.
    w.FieldByName("INTEIRO")->SetScaled(25, 1);
    EXPECT_EQ(w.FieldByName("INTEIRO")->AsLargeInt(), 3);
    // Currency keeps four decimals, so a value at three decimals is multiplied by 10, and the
    // maximum overflows.
    EXPECT_THROW(moeda->SetScaled(std::numeric_limits<qint64>::max(), 3), rtl::Exception);

    // shown through a display format, to the last digit too (as the account search's grid shows them)
    ClientDataSet shown("shown");
    // Built from a query over RDB$DATABASE, which yields one row holding a NUMERIC(18,4) and a
    // BIGINT past 2^53.
    shown.SetConnection(&conn);
    shown.CommandText = "SELECT CAST(12345678901234.5678 AS NUMERIC(18,4)) AS QUATRO, "
                        "CAST(-9007199254740993 AS BIGINT) AS GRANDE FROM RDB$DATABASE";
    shown.Open();
    // DisplayFormat is read at each DisplayText call, so changing it changes the next text. Fewer
    // decimals round the exact value: …5678 becomes …57.
    shown.FieldByName("QUATRO")->DisplayFormat = "#,0.0000";
    EXPECT_EQ(shown.FieldByName("QUATRO")->DisplayText().toStdString(), "12.345.678.901.234,5678");
    shown.FieldByName("QUATRO")->DisplayFormat = "#,0.00";
    EXPECT_EQ(shown.FieldByName("QUATRO")->DisplayText().toStdString(), "12.345.678.901.234,57");
    // The negative section replaces the minus sign with parentheses, and the BIGINT keeps its last
    // digit.
    shown.FieldByName("GRANDE")->DisplayFormat = "#,0;(#,0)";
    EXPECT_EQ(shown.FieldByName("GRANDE")->DisplayText().toStdString(), "(9.007.199.254.740.993)");

    // an amount in thousands, to four decimals
    EXPECT_EQ(RescaleScaled(123456785, 4 + 3, 4), 123457LL);
    // RescaleScaled(value, from, to) rounds half away from zero. Worked: 123456785 and −123456784
    // divided by 10^3 are 123456.785 and −123456.784, giving 123457 and −123457. −5 at two
    // decimals is −0.05, which rounds to 0; −50 is −0.5, a half, which rounds away to −1.
    EXPECT_EQ(RescaleScaled(-123456784, 4 + 3, 4), -123457LL);
    EXPECT_EQ(RescaleScaled(-5, 2, 0), 0LL);
    EXPECT_EQ(RescaleScaled(-50, 2, 0), -1LL);
}

TEST_F(DbTest, ZeroRowResultKeepsItsColumns)
{
    ClientDataSet cds("cds");
    cds.SetConnection(&conn);
    cds.CommandText = "SELECT ID, NOME, VALOR FROM TIPOS WHERE ID < 0";
    // The query returns no rows, but Open still builds the three fields from the result's
    // description.
    cds.Open();
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(cds.FieldNames(), QStringList({"ID", "NOME", "VALOR"}));
    // The packet carries the field definitions even with no records, so SetData on another dataset
    // rebuilds the same columns and types.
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
    // The query's name prefixes the layer's own errors, as checked below.
    SqlQuery q(&conn, "qrTeste");
    struct Case {
        const char* sql;
        const char* mustContain;
    };
    // Server messages are compared by substring; the parts of each message are separated by
    // newlines.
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
            // A syntax or name error leaves the attachment alive, so the loop goes on using the
            // same connection.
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
    // Once closed, the query has no fields, so even a real column is reported as not found.
    q.Close();
    try {
        q.FieldByName("ID")->AsInteger();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "qrTeste: Field 'ID' not found");
    }
    // A dataset never opened refuses navigation, and this message carries no name prefix.
    ClientDataSet closed("cdsFechado");
    try {
        closed.First();
        ADD_FAILURE();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Cannot perform this operation on a closed dataset");
    }
}

// The errors the client library reports when the server goes away are marked as a lost connection,
// each as the library words it; the same words inside another error are not.
TEST(DbErrors, AServerGoneIsALostConnectionAsTheClientLibraryReportsIt)
{
    // Status vectors in the client library's format: pairs of argument kind and value, ended by
    // isc_arg_end.
    const struct {
        const char* what;
        std::vector<ISC_STATUS> status;
        bool lost;
    } cases[] = {
        {"read", {isc_arg_gds, isc_net_read_err, isc_arg_end}, true},
        {"write", {isc_arg_gds, isc_net_write_err, isc_arg_end}, true},
        {"stopped", {isc_arg_gds, isc_att_shutdown, isc_arg_end}, true},
        // a server killed between a statement's preparation and its next call
        {"request synchronization", {isc_arg_gds, isc_req_sync, isc_arg_end}, true},
        {"a statement used out of turn",
         {isc_arg_gds, isc_sqlerr, isc_arg_number, -804, isc_arg_gds, isc_dsql_sqlda_err, isc_arg_gds, isc_req_sync,
          isc_arg_end},
         false},
        {"a key violation", {isc_arg_gds, isc_no_dup, isc_arg_string, ISC_STATUS("PK_T"), isc_arg_end}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // RaiseStatus raises the vector as an ESqlError, and only its lost-connection flag is
            // checked.
            RaiseStatus(c.status.data());
        } catch (const ESqlError& e) {
            EXPECT_EQ(e.LostConnection(), c.lost) << qPrintable(e.Message());
        }
    }
}

TEST(DbConnect, MissingFileAndNoServerFailCleanly)
{
    // Its own directory and database, separate from any fixture.
    QTemporaryDir dir;
    const QString path = dir.filePath("a.fdb");
    test::CreateDatabase(path);
    struct Case {
        QString database, password;
        const char* mustContain;
    };
    // The first case names a missing file on the local engine. The second puts a host and port
    // before the path, on a port where the test expects no server, so the network request fails.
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
        // After a failed Open the connection reports not connected, and TestConnect with the same
        // parameters also fails and fills the reason string.
        EXPECT_FALSE(conn.Connected());
        QString why;
        EXPECT_FALSE(SqlConnection::TestConnect(conn.Params(), &why));
        EXPECT_FALSE(why.isEmpty());
    }
    // and the good one opens
    SqlConnection ok;
    // A good database opens, and Connected follows both the open and the close.
    test::Connect(ok, path);
    EXPECT_TRUE(ok.Connected());
    ok.Close();
    EXPECT_FALSE(ok.Connected());
}

}  // namespace
