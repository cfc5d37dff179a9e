// The real program, signalled once its databases are open: SIGTERM and SIGINT end it as closing
// its main window does (the Firebird client library would otherwise take them over and leave it
// running without connections).

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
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

TEST(StopSignals, AfterTheFirstConnectionTheProgramEndsAsWhenItsWindowCloses)
{
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        test::Installation inst;
        // The program finds VELD.INI in its own folder.
        const QString program = inst.programFolder() + "quorvex23";
        if (::link(QUORVEX23_PROGRAM, QFile::encodeName(program).constData()) != 0) {
            ASSERT_TRUE(QFile::copy(QUORVEX23_PROGRAM, program));
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, QStringList());
        ASSERT_TRUE(p.waitForStarted());
        bool connected = false;
        for (int i = 0; i < 600 && !connected && p.state() == QProcess::Running; ++i) {
            connected = holdsOpen(p.processId(), {"/VELD2023.FDB", "/ZUQ_PCASP.FDB"});
            if (!connected)
                QThread::msleep(50);
        }
        ASSERT_TRUE(connected) << p.readAll().constData();
        QThread::msleep(300);  // let it reach its message loop (a signal before that ends it as well)
        ::kill(pid_t(p.processId()), sig);
        const bool ended = p.waitForFinished(30000);
        if (!ended) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(ended) << "still running after the signal";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAll().constData();
    }
}

}  // namespace
