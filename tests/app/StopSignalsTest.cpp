// The real programs, signalled once their databases are open (the Firebird client library would
// otherwise take SIGTERM and SIGINT over and leave them running without connections): the program
// ends as closing its main window does, the tools stop at once. And signalled while the databases
// hold them (an attach to a server that does not answer, a long query of a print): they end at
// once all the same.

#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <unistd.h>

namespace {

// Whether process `pid` holds open a file whose path ends with each of `names`.
bool holdsOpen(qint64 pid, const QStringList& names)
{
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    QStringList open;
    for (const QString& fd : QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        open << QFile::symLinkTarget(fdDir + u'/' + fd);
    for (const QString& name : names)
        if (!std::any_of(open.cbegin(), open.cend(), [&](const QString& path) { return path.endsWith(name); }))
            return false;
    return true;
}

// Sends `sig` to the process and waits for its end (one still running after 30 s is killed): the
// milliseconds it took, or -1 when it did not end.
qint64 signalAndWait(QProcess& p, int sig)
{
    ::kill(pid_t(p.processId()), sig);
    QElapsedTimer clock;
    clock.start();
    if (p.waitForFinished(30000))
        return clock.elapsed();
    p.kill();
    p.waitForFinished();
    return -1;
}

// Starts `program` and sends it `sig` as soon as it holds open the files named (and, when `said` is
// given, a second after it wrote that: what it does right after has been done); then waits for its
// end (a program still running after 30 s is killed). Nullptr when it never opened them.
std::unique_ptr<QProcess> signalOnceOpen(const QString& program, const QStringList& args, const QStringList& names,
                                         int sig, bool* ended, const QByteArray& said = {})
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(program, args);
    if (!p->waitForStarted())
        return nullptr;
    bool open = false;
    QByteArray output;
    for (int i = 0; i < 6000 && !open && p->state() == QProcess::Running; ++i) {
        output += p->readAll();
        open = holdsOpen(p->processId(), names) && output.contains(said);
        if (!open && !p->waitForReadyRead(5))
            QThread::msleep(1);
    }
    if (!open) {
        p->kill();
        p->waitForFinished();
        ADD_FAILURE() << program.toStdString() << " never opened its databases: " << p->readAll().constData();
        return nullptr;
    }
    if (!said.isEmpty())
        QThread::msleep(1000);
    *ended = signalAndWait(*p, sig) >= 0;
    return p;
}

TEST(StopSignals, AfterTheFirstConnectionTheProgramEndsAsWhenItsWindowCloses)
{
    const struct {
        const char* what;
        bool withRules;
        int sig;
        int exitCode;
        const char* said;  // before the signal
    } cases[] = {
        {"running, SIGTERM", true, SIGTERM, 0, ""},
        {"running, SIGINT", true, SIGINT, 0, ""},
        // the year's database open, the start-up message on the missing rules database on screen
        // (its test connection has just said why on standard error): the program ends because it
        // could not start
        {"start-up message, SIGTERM", false, SIGTERM, 1, "ZUQ_PCASP.FDB\" falhou"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Installation inst({"shell-minimal.sql"}, "2023", c.withRules);
        const QString program = test::ProgramIn(inst.programFolder(), QUORVEX23_PROGRAM);
        ASSERT_FALSE(program.isEmpty());
        const QStringList open = c.withRules ? QStringList{"/VELD2023.FDB", "/ZUQ_PCASP.FDB"} : QStringList{"/VELD2023.FDB"};
        bool ended = false;
        const auto p = signalOnceOpen(program, {}, open, c.sig, &ended, c.said);
        ASSERT_TRUE(p);
        EXPECT_TRUE(ended) << "still running after the signal";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), c.exitCode) << p->readAll().constData();
    }
}

// Whether process `pid` has a TCP connection to 127.0.0.1:`port` still waiting for the server's
// answer to its SYN.
bool connectingTo(qint64 pid, int port)
{
    QFile tcp(QStringLiteral("/proc/%1/net/tcp").arg(pid));
    if (!tcp.open(QIODevice::ReadOnly))
        return false;
    QStringList inodes;
    const QString remote = QStringLiteral("0100007F:%1").arg(port, 4, 16, QChar(u'0')).toUpper();
    for (const QByteArray& line : tcp.readAll().split('\n')) {
        const QStringList f = QString::fromLatin1(line).simplified().split(u' ');
        if (f.size() > 9 && f[2] == remote && f[3] == QLatin1String("02"))  // SYN_SENT
            inodes << QStringLiteral("socket:[%1]").arg(f[9]);
    }
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (inodes.contains(QFile::symLinkTarget(fdDir + u'/' + fd).section(u'/', -1)))
            return true;
    return false;
}

// A server whose SYNs are dropped holds an attach for the connect timeout; a signal meanwhile ends
// the program (as closing its window does) and the tools (by the signal) at once.
TEST(StopSignals, DuringAnAttachThatGetsNoAnswerTheProgramsEndAtOnce)
{
    const test::LoopbackSocket silent(test::LoopbackSocket::Full);
    ASSERT_NE(silent.port(), 0);
    test::Installation inst({"shell-minimal.sql"});
    inst.setKey("Servidor", QStringLiteral("127.0.0.1/%1").arg(silent.port()));
    const QString program = test::ProgramIn(inst.programFolder(), QUORVEX23_PROGRAM);
    ASSERT_FALSE(program.isEmpty());
    QTemporaryDir out;
    const struct {
        const char* what;
        QString program;
        QStringList args;
        QProcess::ExitStatus how;
    } cases[] = {
        {"the program", program, {}, QProcess::NormalExit},
        {"statement-render", STATEMENT_RENDER_PROGRAM,
         {"--ini-dir", inst.programFolder(), "--quadro", "1", "--out", out.filePath("q1.pdf")}, QProcess::CrashExit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(c.program, c.args);
        ASSERT_TRUE(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        while (!connectingTo(p.processId(), silent.port()) && p.state() == QProcess::Running && clock.elapsed() < 10000)
            QThread::msleep(5);
        ASSERT_TRUE(connectingTo(p.processId(), silent.port())) << p.readAll().constData();
        const qint64 ms = signalAndWait(p, SIGTERM);
        EXPECT_GE(ms, 0) << "still running after the signal";
        EXPECT_LT(ms, 3000) << "a second is what it may take";
        EXPECT_EQ(p.exitStatus(), c.how) << p.readAll().constData();
        if (c.how == QProcess::NormalExit) {
            EXPECT_EQ(p.exitCode(), 0);
        }
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
}

// A signal while a print's query runs (statement 01, from the main window, through its dialog's
// "Imprimir"): the query is cancelled and the program ends at once, as closing its window does,
// without a message and without the statement.
TEST(StopSignals, DuringALongQueryOfAPrintTheProgramEndsAtOnce)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        test::Installation inst({"accounting.sql", "municipio.sql", "quadro01.sql"});
        {
            db::SqlConnection conn;
            test::Connect(conn, inst.accountingDatabase());
            db::ExecuteScript(conn, test::SlowStatementSql(60000));
        }
        const QString program = test::ProgramIn(inst.programFolder(), RECORDING_PROGRAM);
        ASSERT_FALSE(program.isEmpty());
        const QString pdf = inst.programFolder() + "q1.pdf";
        QProcess p;
        p.start(program, {"--imprimir", "1", "--saida", pdf});
        ASSERT_TRUE(p.waitForStarted());
        // the wait box is painted just before the statement's queries start
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (!said.contains("AGUARDE") && p.state() == QProcess::Running && clock.elapsed() < 60000) {
            p.waitForReadyRead(100);
            said += p.readAllStandardOutput();
        }
        ASSERT_TRUE(said.contains("AGUARDE")) << said.constData() << p.readAllStandardError().constData();
        QThread::msleep(500);
        const qint64 ms = signalAndWait(p, sig);
        said += p.readAllStandardOutput();
        EXPECT_GE(ms, 0) << "still running after the signal";
        EXPECT_LT(ms, 3000) << "a second is what it may take";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        EXPECT_FALSE(said.contains("CAIXA")) << said.constData();
        EXPECT_FALSE(QFile::exists(pdf));
        // and it let the database go as it should: another connection opens it at once
        db::SqlConnection after;
        EXPECT_NO_THROW(test::Connect(after, inst.accountingDatabase()));
    }
}

// The tools end by the signal itself, at once, as any command-line program does; the statement
// being written leaves nothing behind.
TEST(StopSignals, TheToolsStopAtOnce)
{
    QTemporaryDir dir;
    bool ended = false;
    auto p = signalOnceOpen(SAMPLE_DB_PROGRAM, {"--out", dir.filePath("gerando"), "--scale", "20000"},
                            {"/ZUQ_PCASP.FDB"}, SIGTERM, &ended);
    ASSERT_TRUE(p);
    EXPECT_TRUE(ended) << "sample-db still running after the signal";
    EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << p->readAll().constData();

    QString output;
    // a municipality whose statement 01 takes long enough to be stopped; made in a few seconds
    ASSERT_EQ(test::Run(SAMPLE_DB_PROGRAM, {"--out", dir.filePath("municipio"), "--scale", "demo"}, &output), 0)
        << qPrintable(output);
    ASSERT_TRUE(QDir().mkpath(dir.filePath("saida")));
    p = signalOnceOpen(STATEMENT_RENDER_PROGRAM,
                       {"--ini-dir", dir.filePath("municipio"), "--quadro", "1", "--out", dir.filePath("saida/q1.pdf")},
                       {"/VELD2023.FDB"}, SIGINT, &ended);
    ASSERT_TRUE(p);
    EXPECT_TRUE(ended) << "statement-render still running after the signal";
    EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << p->readAll().constData();
    EXPECT_EQ(QDir(dir.filePath("saida")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());

    // Stopped in the middle of their attaches, they left the embedded engine's shared memory as they
    // found it: another process still attaches at once (a tool that dies inside a Firebird call can
    // leave a mutex there locked, and every later attach on the machine waits forever).
    QFile sql(dir.filePath("um.sql"));
    ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
    sql.write("SELECT COUNT(*) FROM RDB$DATABASE;\n");
    sql.close();
    const test::Exit isql = test::Execute(QStringLiteral("isql-fb"),
                                          {"-q", "-user", test::kUser, "-password", test::kPassword, "-i", sql.fileName(),
                                           dir.filePath("municipio/ARQ2023/VELD2023.FDB")},
                                          {}, 30000);
    EXPECT_EQ(isql.code, 0) << isql.err.toStdString();
}

}  // namespace
