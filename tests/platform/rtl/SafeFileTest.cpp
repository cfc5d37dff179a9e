// A file written in full or not at all: a write that fails at any point (a size limit standing for a
// full disk, a folder the user may not write to) leaves the previous file as it was, no temporary file
// behind, and a cause a user can read.

#include "platform/rtl/SafeFile.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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

using test::InChild;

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
        const int status = InChild([] { test::LimitWrites(48 * 1024); }, [&] {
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

// A process killed in the middle of the write (here by the write limit's own signal) leaves the old
// file and nothing else: the file being written has no name until the commit.
TEST(SafeFile, AProcessKilledWhileWritingLeavesNothingBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("q1.pdf"));
    writeFile(path, "old");
    const QByteArray data = pattern(1024 * 1024);
    const int status = InChild([] { test::LimitWrites(200 * 1024, true); }, [&] {
        rtl::SafeFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit();
    });
    EXPECT_EQ(status, 128 + SIGXFSZ);
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("q1.pdf")});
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
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.errorString(), QStringLiteral("ele já existe e é uma pasta; foi deixado como está"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
    // a folder the user may not write to (as another user when the tests run as root)
    const QString locked = dir.filePath(QStringLiteral("trancada"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("trancada")));
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const int status = InChild(
        [] {
            if (::geteuid() == 0) {
                const passwd* nobody = ::getpwnam("nobody");
                if (!nobody)
                    ::_exit(2);
                test::BecomeUser(nobody->pw_uid, nobody->pw_gid);
            }
        },
        [&] {
            rtl::SafeFile f(locked + QStringLiteral("/q1.pdf"));
            // the file could be writable: the folder is what cannot be written, and is named
            return !f.open(QIODevice::WriteOnly) &&
                   f.errorString() == QString::fromUtf8("sem permissão para criar arquivos na pasta \"%1\"").arg(locked);
        });
    EXPECT_EQ(status, 0);
}

// A name that is a symbolic link stands for the file it names, however many links lead there and
// whether or not that file exists yet: the file is written and the links stay links.
TEST(SafeFile, WritesTheFileALinkNamesAndKeepsTheLink)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString target = dir.filePath(QStringLiteral("real/q1.pdf"));
    const QString missing = dir.filePath(QStringLiteral("real/novo.pdf"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    // a relative link, a link to that link, a link to a file not yet there
    ASSERT_EQ(::symlink("real/q1.pdf", QFile::encodeName(dir.filePath(QStringLiteral("atalho.pdf"))).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath(QStringLiteral("atalho.pdf"))).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("atalho2.pdf"))).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(missing).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("pendente.pdf"))).constData()), 0);
    const struct {
        const char* link;
        QString file;
    } cases[] = {{"atalho.pdf", target}, {"atalho2.pdf", target}, {"pendente.pdf", missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const QByteArray text = QByteArray("novo por ") + c.link;
        rtl::SafeFile f(dir.filePath(QString::fromLatin1(c.link)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
        EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(c.link))).isSymLink());
        QFile written(c.file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), text);
    }
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("novo.pdf"), QStringLiteral("q1.pdf")}))
        << "a temporary file stayed";
}

// A link is followed as the system follows it: its target taken from the folder the link really lies
// in, so that a ".." after a linked folder leads where `readlink -f` says, and that file is written;
// the link stays, and the file of the same name that the text would suggest is left alone.
TEST(SafeFile, ALinkThroughALinkedFolderWritesTheFileTheSystemOpens)
{
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkpath(QStringLiteral("dados/docs/2023")) && root.mkdir(QStringLiteral("casa")));
    const auto at = [&](const QString& name) { return QFile::encodeName(root.filePath(name)); };
    // ~/Documentos -> /dados/docs/2023, and in it atual.pdf -> ../Quadro.pdf
    ASSERT_EQ(::symlink(at(QStringLiteral("dados/docs/2023")).constData(), at(QStringLiteral("casa/Documentos")).constData()), 0);
    ASSERT_EQ(::symlink("../Quadro.pdf", at(QStringLiteral("dados/docs/2023/atual.pdf")).constData()), 0);
    ASSERT_EQ(::symlink("Documentos/atual.pdf", at(QStringLiteral("casa/ultimo.pdf")).constData()), 0);
    ASSERT_EQ(::symlink("../novo.pdf", at(QStringLiteral("dados/docs/2023/pendente.pdf")).constData()), 0);
    writeFile(root.filePath(QStringLiteral("casa/Quadro.pdf")), "do usuário");
    writeFile(root.filePath(QStringLiteral("dados/docs/Quadro.pdf")), "antigo");

    const QString real = QDir(root.filePath(QStringLiteral("dados/docs"))).canonicalPath();
    const struct {
        const char* name;
        const char* file;  // under dados/docs
    } cases[] = {
        {"casa/Documentos/atual.pdf", "Quadro.pdf"},
        {"casa/ultimo.pdf", "Quadro.pdf"},                    // a link to that link
        {"casa/Documentos/../Quadro.pdf", "Quadro.pdf"},      // ".." typed after the linked folder
        {"casa/Documentos/pendente.pdf", "novo.pdf"},         // a file not there yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = root.filePath(QString::fromLatin1(c.name));
        const QString expected = real + u'/' + QString::fromLatin1(c.file);
        EXPECT_EQ(rtl::FollowLinks(name), expected);
        QString readlink;
        ASSERT_EQ(test::Run(QStringLiteral("readlink"), {QStringLiteral("-f"), name}, &readlink), 0);
        EXPECT_EQ(readlink.trimmed(), expected);

        rtl::SafeFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("por ") + c.name);
        ASSERT_TRUE(f.commit()) << f.errorString().toStdString();
        EXPECT_EQ(readAll(expected), QByteArray("por ") + c.name);
    }
    EXPECT_EQ(readAll(root.filePath(QStringLiteral("casa/Quadro.pdf"))), "do usuário");
    for (const char* link : {"casa/Documentos", "casa/ultimo.pdf", "dados/docs/2023/atual.pdf", "dados/docs/2023/pendente.pdf"})
        EXPECT_TRUE(QFileInfo(root.filePath(QString::fromLatin1(link))).isSymLink()) << link;
    EXPECT_EQ(QDir(real).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("novo.pdf"), QStringLiteral("Quadro.pdf")}))
        << "a temporary file stayed";
}

// A file the user may not write (read-only, or another user's) is refused as such, even in a folder
// where the user could put another in its place, and stays as it was, its mode included; nothing is
// left beside it. Root, who may write any file, replaces it.
TEST(SafeFile, AFileTheUserMayNotWriteIsRefused)
{
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString mine = dir.filePath(QStringLiteral("somente-leitura.pdf"));
    const QString theirs = dir.filePath(QStringLiteral("de-outro.pdf"));
    const QString link = dir.filePath(QStringLiteral("atalho.pdf"));
    writeFile(mine, "antigo");
    writeFile(theirs, "de outro");
    ASSERT_EQ(::chown(QFile::encodeName(mine).constData(), 1002, 1002), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0444), 0);
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 1003, 1003), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0644), 0);
    ASSERT_EQ(::symlink("somente-leitura.pdf", QFile::encodeName(link).constData()), 0);
    const int status = InChild([] { test::BecomeUser(1002, 1002); },
                               [&] {
                                   for (const QString& name : {mine, theirs, link}) {
                                       rtl::SafeFile f(name);
                                       if (f.open(QIODevice::WriteOnly) || f.commit() ||
                                           f.errorString() != QString::fromUtf8("ele já existe e é somente leitura; foi deixado como está"))
                                           return false;
                                   }
                                   return true;
                               });
    EXPECT_EQ(status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(mine).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(readAll(mine), "antigo");
    EXPECT_EQ(readAll(theirs), "de outro");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3) << "a temporary file stayed";

    if (::geteuid() == 0) {
        rtl::SafeFile f(mine);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
        f.write("novo");
        ASSERT_TRUE(f.commit());
        EXPECT_EQ(readAll(mine), "novo");
    }
}

// A name names no file when the part of its last name before the extension is blank.
TEST(SafeFile, ABlankNameBeforeItsExtensionNamesNoFile)
{
    for (const char* blank : {"", "   ", "   .pdf", ".xlsx", "pasta/ ", "/tmp/  .pdf", "pasta/"})
        EXPECT_TRUE(rtl::NamesNoFile(QString::fromLatin1(blank))) << blank;
    for (const char* name : {"a.pdf", " a .pdf", "Quadro 02", "relatorio", "/tmp/x. .pdf"})
        EXPECT_FALSE(rtl::NamesNoFile(QString::fromLatin1(name))) << name;
}

// Whatever the others could do with the old file they can do with the new one: root gives it the old
// owner, group, permission bits and access-control list; a user who may not give them all says so
// (and gives what it may: the group of which it is a member), and so does a file with a second name.
TEST(SafeFile, TheReplacementKeepsOwnerGroupAndAccessListAsFarAsTheUserMay)
{
    // the group may write the file too: a member replaces it
    const QByteArray acl = test::AccessList(6, 6, 0, {1005});
    const struct {
        const char* who;
        uid_t uid;
        std::vector<gid_t> groups;
        bool linked;
        bool keepsEverything;
        uid_t owner;
    } cases[] = {
        {"root", 0, {}, false, true, 1001},
        {"root, a second name", 0, {}, true, false, 1001},
        {"a member of the group", 1002, {2000}, false, false, 1002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who);
        QTemporaryDir dir;
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath(QStringLiteral("q1.pdf"));
        const QByteArray name = QFile::encodeName(path);
        writeFile(path, "old");
        ASSERT_EQ(::chown(name.constData(), 1001, 2000), 0);
        ASSERT_EQ(::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0), 0);
        if (c.linked) {
            ASSERT_EQ(::link(name.constData(), QFile::encodeName(dir.filePath(QStringLiteral("outro.pdf"))).constData()), 0);
        }
        const int status = InChild([&] { test::BecomeUser(c.uid, c.uid, c.groups); },
                                   [&] {
                                       rtl::SafeFile f(path);
                                       return f.open(QIODevice::WriteOnly) && f.keepsEverything() == c.keepsEverything &&
                                              f.write("new") == 3 && f.commit();
                                   });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readAll(path), "new");
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.owner);
        EXPECT_EQ(st.st_gid, 2000u);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        QByteArray now(256, '\0');
        now.truncate(int(::getxattr(name.constData(), "system.posix_acl_access", now.data(), size_t(now.size()))));
        EXPECT_EQ(now.toHex().toStdString(), acl.toHex().toStdString());
    }
}

// A file that must be new never replaces one that appeared meanwhile.
TEST(SafeFile, ANewFileNeverReplacesAnother)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VELD.INI"));
    rtl::SafeFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    writeFile(path, "theirs");
    EXPECT_FALSE(f.commitNew());
    EXPECT_EQ(f.errorString(), QStringLiteral("já existe um arquivo com esse nome"));
    EXPECT_EQ(readAll(path), "theirs");
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    EXPECT_TRUE(f.commitNew()) << f.errorString().toStdString();
    EXPECT_EQ(readAll(path), "mine");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("VELD.INI")});
}

// Only a regular file is replaced. A device, a pipe, a socket, a folder or a circle of links at the
// name (or at the end of the links it leads through) stays as it was, nothing is opened there (a pipe
// without a reader holds nothing), and the cause says what it is. Something put at a new name while
// the file was being written is not replaced either.
TEST(SafeFile, WhatIsNotARegularFileIsNeverReplaced)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return QFile::encodeName(dir.filePath(QString::fromLatin1(name))); };
    ASSERT_EQ(::mkfifo(at("pipe.pdf").constData(), 0644), 0);
    ASSERT_EQ(::mkdir(at("pasta.pdf").constData(), 0755), 0);
    ASSERT_EQ(::symlink("/dev/null", at("nulo.pdf").constData()), 0);
    ASSERT_EQ(::symlink("pipe.pdf", at("para-pipe.pdf").constData()), 0);
    ASSERT_EQ(::symlink("b.pdf", at("a.pdf").constData()), 0);
    ASSERT_EQ(::symlink("a.pdf", at("b.pdf").constData()), 0);
    ASSERT_EQ(::symlink("eu.pdf", at("eu.pdf").constData()), 0);
    const bool devices = ::mknod(at("impressora.pdf").constData(), S_IFCHR | 0644, makedev(1, 3)) == 0;
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = at("socket.pdf");
    ASSERT_LT(size_t(sockPath.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sockPath.constData(), size_t(sockPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    const struct {
        const char* name;
        const char* cause;
        mode_t kind;  // of what stays at the end of the links
    } cases[] = {
        {"pipe.pdf", "ele já existe e é um pipe; foi deixado como está", S_IFIFO},
        {"para-pipe.pdf", "ele já existe e é um pipe; foi deixado como está", S_IFIFO},
        {"pasta.pdf", "ele já existe e é uma pasta; foi deixado como está", S_IFDIR},
        {"nulo.pdf", "ele já existe e é um dispositivo; foi deixado como está", S_IFCHR},
        {"impressora.pdf", "ele já existe e é um dispositivo; foi deixado como está", S_IFCHR},
        {"socket.pdf", "ele já existe e é um socket; foi deixado como está", S_IFSOCK},
        {"a.pdf", "ele já existe e é um círculo de links, que não leva a nenhum arquivo; foi deixado como está", S_IFLNK},
        {"eu.pdf", "ele já existe e é um círculo de links, que não leva a nenhum arquivo; foi deixado como está", S_IFLNK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!devices && std::strcmp(c.name, "impressora.pdf") == 0)
            continue;  // only root makes device nodes; the link to /dev/null stands for them
        rtl::SafeFile f(dir.filePath(QString::fromLatin1(c.name)));
        EXPECT_FALSE(f.open(QIODevice::WriteOnly));
        EXPECT_EQ(f.errorString(), QString::fromUtf8(c.cause));
        EXPECT_FALSE(f.commit());
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(rtl::FollowLinks(dir.filePath(QString::fromLatin1(c.name)))).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
    }
    ::close(sock);
    struct stat null {};
    ASSERT_EQ(::stat("/dev/null", &null), 0);
    EXPECT_TRUE(S_ISCHR(null.st_mode));

    // a pipe made at the name while the file was written
    const QString later = dir.filePath(QStringLiteral("depois.pdf"));
    rtl::SafeFile f(later);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("documento");
    ASSERT_EQ(::mkfifo(QFile::encodeName(later).constData(), 0644), 0);
    EXPECT_FALSE(f.commit());
    EXPECT_EQ(f.errorString(), QStringLiteral("ele já existe e é um pipe; foi deixado como está"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(later).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral(".depois")).isEmpty())
        << "a temporary file stayed";
}

namespace {
// What the observer was told: each name, and whether a file of that name was there then.
std::vector<std::pair<QString, bool>> g_told;
}  // namespace

// A program that a signal ends at once removes the temporary file it is writing: it is told each
// name a temporary file gets while the file has it, and an empty name once the name is gone, however
// the writing ended (put in place, dropped, failed).
TEST(SafeFile, TheObserverKnowsTheTemporaryFileWhileItHasAName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    rtl::SetTemporaryFileObserver([](const QString& temporary) {
        g_told.emplace_back(temporary, !temporary.isEmpty() && QFile::exists(temporary));
    });
    const struct {
        const char* what;
        const char* file;
        bool commit;
    } cases[] = {{"put in place", "q1.pdf", true}, {"dropped", "q2.pdf", false}, {"failed", "q3.pdf", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_told.clear();
        {
            rtl::SafeFile f(dir.filePath(QString::fromLatin1(c.file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
            if (std::strcmp(c.file, "q3.pdf") == 0) {  // a pipe made at the name meanwhile: the rename is refused
                ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("q3.pdf"))).constData(), 0644), 0);
            }
            if (c.commit)
                f.commit();
        }
        if (c.commit) {
            ASSERT_FALSE(g_told.empty()) << "the name it has between the commit and the rename";
        }
        if (g_told.empty())
            continue;  // a file without a name, dropped
        ASSERT_EQ(g_told.size(), 2u);
        EXPECT_TRUE(g_told.front().second) << "told a name no file had";
        EXPECT_TRUE(g_told.front().first.startsWith(dir.filePath(QStringLiteral(".%1.").arg(QLatin1String(c.file)))));
        EXPECT_FALSE(QFile::exists(g_told.front().first));
        EXPECT_EQ(g_told.back().first, QString());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("q1.pdf")});
    rtl::SetTemporaryFileObserver(nullptr);
}
