// A file written in full or not at all: a write that fails at any point (a size limit standing for a
// full disk, a folder the user may not write to) leaves the previous file as it was, no temporary file
// behind, and a cause a user can read.

#include "platform/rtl/SafeFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray pattern(qsizetype size)
{
    QByteArray b(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

// Runs `body` in a child process (after `prepare`, also in the child) and returns the child's
// status: 0 when body returned true.
template <class Prepare, class Body>
int inChild(Prepare prepare, Body body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        prepare();
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

TEST(SafeFile, ReplacesTheFileKeepingItsModeAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q1.pdf"));
    writeFile(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);

    rtl::SafeFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    const QByteArray big = pattern(300 * 1024);  // more than the buffer, in pieces of every size
    EXPECT_EQ(f.write(big.left(10)), 10);
    EXPECT_EQ(f.write(big.mid(10, 200 * 1024)), 200 * 1024);
    EXPECT_EQ(f.write(big.mid(10 + 200 * 1024)), big.size() - 10 - 200 * 1024);
    EXPECT_EQ(readAll(path), "old");  // nothing reaches the target before the commit
    ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
    EXPECT_EQ(readAll(path), big);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("q1.pdf")});
}

TEST(SafeFile, AbandonedWritesKeepTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VELD.INI"));
    writeFile(path, "old");
    {
        rtl::SafeFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new");
    }  // destroyed without a commit
    {
        rtl::SafeFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new");
        f.cancelWriting();
        EXPECT_FALSE(f.commit());
    }
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A write limit (RLIMIT_FSIZE, SIGXFSZ ignored) stands for a disk that fills: at the first write past
// it, in the middle of the buffer or at the last flush, the commit fails and nothing changes.
TEST(SafeFile, AWriteLimitFailsTheCommitAndKeepsTheOldFile)
{
    const QByteArray old = pattern(40 * 1024);
    for (const qsizetype size : {qsizetype(50 * 1024), qsizetype(70 * 1024), qsizetype(1024 * 1024)}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q1.pdf"));
        writeFile(path, old);
        const QByteArray data = pattern(size);
        const int status = inChild(
            [] {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{48 * 1024, 48 * 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            },
            [&] {
                rtl::SafeFile f(path);
                if (!f.open(QIODevice::WriteOnly))
                    return false;
                for (qsizetype at = 0; at < data.size(); at += 1000)
                    f.write(data.mid(at, 1000));  // the encoders do not always look at each result
                return !f.commit() && f.error() == EFBIG
                       && f.errorString() == QStringLiteral("o arquivo passou do tamanho máximo permitido");
            });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readAll(path), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("q1.pdf")});
    }
}

TEST(SafeFile, CausesAUserCanRead)
{
    QTemporaryDir dir;
    {
        rtl::SafeFile f(dir.filePath(QStringLiteral("nao-existe/q1.pdf")));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.errorString(), QStringLiteral("a pasta não existe"));
    }
    {
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
        rtl::SafeFile f(dir.filePath(QStringLiteral("pasta")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        EXPECT_FALSE(f.commit());
        EXPECT_EQ(f.errorString(), QStringLiteral("há uma pasta com esse nome"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
    // a folder the user may not write to (as another user when the tests run as root)
    const QString locked = dir.filePath(QStringLiteral("trancada"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("trancada")));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const int status = inChild(
        [] {
            if (::geteuid() == 0) {
                const passwd* nobody = ::getpwnam("nobody");
                if (!nobody || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)
                    ::_exit(2);
            }
        },
        [&] {
            rtl::SafeFile f(locked + QStringLiteral("/q1.pdf"));
            return !f.open(QIODevice::WriteOnly) && f.errorString() == QStringLiteral("sem permissão");
        });
    EXPECT_EQ(status, 0);
}
