// The data layer through a Firebird server: a private server started by the repository's script,
// so this test may stop and restart it without disturbing other tests.

#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace db;

namespace {

TEST(ServerMode, TextsRoundTripAndALostConnectionIsMarkedAndReopens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("srv.fdb");
    test::CreateDatabase(path);
    {
        SqlConnection c;
        test::Connect(c, path);
        SqlQuery q(&c);
        q.SetSQL("CREATE TABLE T (ID INTEGER, NOME VARCHAR(40), V NUMERIC(18,2))");
        q.ExecSQL();
        q.SetSQL("INSERT INTO T VALUES (1, :N, :V)");
        q.SetParam("N", QString::fromUtf8("Praça São João, Nº 5"));
        q.SetParam("V", 98765432101.23);
        q.ExecSQL();
    }  // the embedded engine lets go of the file before the server opens it

    test::PrivateServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.output());
    {
        SqlConnection wrong;
        wrong.SetParam("Database", server.database(path));
        wrong.SetParam("User_Name", test::kUser);
        wrong.SetParam("Password", "errada");
        try {
            wrong.Open();
            ADD_FAILURE() << "a wrong password was accepted";
        } catch (const ESqlError& e) {
            EXPECT_TRUE(e.Message().contains("user name and password are not defined")) << qPrintable(e.Message());
            EXPECT_FALSE(e.LostConnection());
        }
        EXPECT_FALSE(wrong.Connected());
    }
    SqlConnection conn;
    test::Connect(conn, server.database(path));
    SqlQuery q(&conn, "q");
    q.SetSQL("SELECT NOME, V FROM T");
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), QString::fromUtf8("Praça São João, Nº 5"));
    EXPECT_EQ(q.FieldByName("V")->AsScaled(2), 9876543210123LL);
    q.Close();

    ASSERT_TRUE(server.stop());
    // The first use after the server went away fails as a lost connection.
    try {
        q.Open();
        ADD_FAILURE() << "query ran without a server";
    } catch (const ESqlError& e) {
        EXPECT_TRUE(e.LostConnection()) << qPrintable(e.Message());
    }
    // Reconnecting while it is down fails the same way, with the network wording.
    conn.Close();
    try {
        conn.Open();
        ADD_FAILURE() << "connected without a server";
    } catch (const ESqlError& e) {
        EXPECT_TRUE(e.LostConnection()) << qPrintable(e.Message());
        EXPECT_TRUE(e.Message().contains("Unable to complete network request")) << qPrintable(e.Message());
    }
    EXPECT_FALSE(conn.Connected());

    ASSERT_TRUE(server.start()) << qPrintable(server.output());
    conn.Open();
    q.Open();
    EXPECT_EQ(q.FieldByName("NOME")->AsString(), QString::fromUtf8("Praça São João, Nº 5"));
}

// A server that takes the connection and never answers, or whose SYNs are dropped (a full queue,
// a firewall), holds no connection for Firebird's 180 s or the kernel's two minutes of SYN retries:
// the program's connection and its connection test both give up after the connect timeout and say
// that time ran out.
TEST(ServerMode, AServerThatNeverAnswersIsGivenUpOn)
{
    const struct {
        const char* what;
        test::LoopbackSocket::Kind kind;
    } cases[] = {{"accepts and never answers", test::LoopbackSocket::Listening},
                 {"drops the SYNs", test::LoopbackSocket::Full}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::LoopbackSocket silent(c.kind);
        ASSERT_NE(silent.port(), 0);
        const QString server = QStringLiteral("127.0.0.1/%1").arg(silent.port());
        const ParamList params = {
            {"Database", server + ":/dados/VELD2023.FDB"}, {"User_Name", test::kUser}, {"Password", test::kPassword}};

        QElapsedTimer clock;
        clock.start();
        std::atomic<bool> testConnected{true};
        std::atomic<qint64> testMs{0};
        QString testWhy;
        std::thread tester([&] {
            testConnected = SqlConnection::TestConnect(params, &testWhy);
            testMs = clock.elapsed();
        });
        SqlConnection conn;
        for (const auto& p : params)
            conn.SetParam(p.first, p.second);
        QString why;
        try {
            conn.Open();
        } catch (const ESqlError& e) {
            why = e.Message();
        }
        const qint64 openMs = clock.elapsed();
        tester.join();
        EXPECT_FALSE(testConnected);
        EXPECT_FALSE(conn.Connected());
        const QString expected = QString::fromUtf8("tempo esgotado: o servidor \"%1\" não respondeu em %2 s")
                                     .arg(server)
                                     .arg(SqlConnection::ConnectTimeoutSeconds);
        EXPECT_EQ(why.toStdString(), expected.toStdString());
        EXPECT_EQ(testWhy.toStdString(), expected.toStdString());
        for (const qint64 ms : {openMs, qint64(testMs)}) {
            EXPECT_GE(ms, (SqlConnection::ConnectTimeoutSeconds - 1) * 1000);
            EXPECT_LT(ms, (SqlConnection::ConnectTimeoutSeconds + 3) * 1000);
        }
    }
}

TEST(ServerMode, SharedServerAnswersWhenRunning)
{
    if (!test::ServerRunning())
        GTEST_SKIP() << "no local server on port " << test::ServerPort();
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.fdb");
    test::CreateDatabase(path);
    SqlConnection conn;
    test::Connect(conn, test::ServerDatabase(path));
    SqlQuery q(&conn);
    q.SetSQL("SELECT MON$REMOTE_PROTOCOL AS P FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    q.Open();
    EXPECT_EQ(q.FieldByName("P")->AsString().trimmed(), "TCPv4");
}

}  // namespace
