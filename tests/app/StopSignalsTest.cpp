// The real programs, signalled once their databases are open (the Firebird client library would
// otherwise take SIGTERM and SIGINT over and leave them running without connections): the program
// ends as closing its main window does, the tools stop at once.

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

// Starts `program` and sends it `sig` as soon as it holds open the files named; then waits for
// its end (a program still running after 30 s is killed). Nullptr when it never opened them.
std::unique_ptr<QProcess> signalOnceOpen(const QString& program, const QStringList& args, const QStringList& names,
                                         int sig, bool* ended)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(program, args);
    if (!p->waitForStarted())
        return nullptr;
    bool open = false;
    for (int i = 0; i < 6000 && !open && p->state() == QProcess::Running; ++i) {
        open = holdsOpen(p->processId(), names);
        if (!open)
            QThread::msleep(5);
    }
    if (!open) {
        p->kill();
        p->waitForFinished();
        ADD_FAILURE() << program.toStdString() << " never opened its databases: " << p->readAll().constData();
        return nullptr;
    }
    ::kill(pid_t(p->processId()), sig);
    *ended = p->waitForFinished(30000);
    if (!*ended) {
        p->kill();
        p->waitForFinished();
    }
    return p;
}

TEST(StopSignals, AfterTheFirstConnectionTheProgramEndsAsWhenItsWindowCloses)
{
    const struct {
        const char* what;
        bool withRules;
        int sig;
    } cases[] = {
        {"running, SIGTERM", true, SIGTERM},
        {"running, SIGINT", true, SIGINT},
        // the year's database open, the start-up message on the missing rules database on screen
        {"start-up message, SIGTERM", false, SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::Installation inst({"shell-minimal.sql"}, "2023", c.withRules);
        // The program finds VELD.INI in its own folder.
        const QString program = inst.programFolder() + "quorvex23";
        if (::link(QUORVEX23_PROGRAM, QFile::encodeName(program).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QUORVEX23_PROGRAM, program));
        }
        const QStringList open = c.withRules ? QStringList{"/VELD2023.FDB", "/ZUQ_PCASP.FDB"} : QStringList{"/VELD2023.FDB"};
        bool ended = false;
        const auto p = signalOnceOpen(program, {}, open, c.sig, &ended);
        ASSERT_TRUE(p);
        EXPECT_TRUE(ended) << "still running after the signal";
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().constData();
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
