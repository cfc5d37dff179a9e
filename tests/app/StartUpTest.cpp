// Starts that fail, each a real start of the program in a process of its own (its message boxes
// written out): the system's message once, the cause below it in Portuguese, and an exit status
// that says the start failed; the main window never opens (the program would then run on).

#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <grp.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kMessage = QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");

// The message boxes in what the recording program wrote: caption, a line break, text.
QStringList boxes(const QString& output)
{
    QStringList found;
    const QStringList lines = output.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QLatin1String("CAIXA ")))
            continue;
        QStringList box{lines[i].mid(6)};
        for (++i; i < lines.size() && lines[i] != QLatin1String("FIM"); ++i)
            box << lines[i];
        found << box.join(u'\n');
    }
    return found;
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A process that keeps a database open while a test needs it; killed when it goes.
struct Holder {
    std::unique_ptr<QProcess> process;
    ~Holder()
    {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(10000))
                process->kill();
            process->waitForFinished();
        }
    }
};

bool holdsOpen(qint64 pid, const QString& path)
{
    const QString fdDir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fdDir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(fdDir + u'/' + fd) == path)
            return true;
    return false;
}

// Starts `program` and waits until it has `database` open.
void hold(Holder& h, const QString& program, const QStringList& args, const QString& database)
{
    h.process = std::make_unique<QProcess>();
    h.process->start(program, args);
    ASSERT_TRUE(h.process->waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!holdsOpen(h.process->processId(), database) && h.process->state() == QProcess::Running &&
           clock.elapsed() < 30000)
        QThread::msleep(10);
    ASSERT_TRUE(holdsOpen(h.process->processId(), database)) << h.process->readAll().constData();
}

// Lets another user reach the program, its configuration and the accounting database, which it may
// then open with `databaseMode`.
void openTo(const test::Installation& inst, mode_t databaseMode)
{
    for (QString d = inst.programFolder(); d.size() > 1 && d != "/tmp"; d = QFileInfo(d).path())
        ::chmod(QFile::encodeName(d).constData(), 0755);
    ::chmod(QFile::encodeName(inst.iniPath()).constData(), 0644);
    ::chmod(QFile::encodeName(inst.accountingDatabase()).constData(), databaseMode);
}

// A group other users are not in, that the Firebird package gives its lock folder.
gid_t lockGroup(QString& name)
{
    const group* g = ::getgrnam("firebird");
    if (!g)
        g = ::getgrnam("daemon");
    name = QString::fromLocal8Bit(g->gr_name);
    return g->gr_gid;
}

TEST(StartUp, AFailedStartSaysWhyOnceAndEndsWithAFailureStatus)
{
    QString groupName;
    const gid_t lockGid = lockGroup(groupName);
    const QString lockSays = QString::fromUtf8(", de que o Firebird precisa para abrir qualquer banco de dados neste "
                                               "computador. Peça ao administrador do computador que ");
    QString locks;  // the embedded engine's lock folder of a case run as another user
    const test::LoopbackSocket silent(test::LoopbackSocket::Full);
    ASSERT_NE(silent.port(), 0);
    struct Case {
        const char* what;
        // prepares the installation; gives the cause expected and the user to run as ("" = root)
        std::function<QString(test::Installation&, Holder&, QString& user)> prepare;
    };
    const Case cases[] = {
        {"VELD.INI missing",
         [](test::Installation& inst, Holder&, QString&) {
             QFile::remove(inst.iniPath());
             return QString::fromUtf8("O arquivo de configuração \"%1Veld.ini\" não existe.").arg(inst.programFolder());
         }},
        {"VELD.INI empty",
         [](test::Installation& inst, Holder&, QString&) {
             write(inst.iniPath(), QByteArray());
             return QString::fromUtf8("O arquivo de configuração \"%1\" está vazio.").arg(inst.iniPath());
         }},
        {"VELD.INI garbage",
         [](test::Installation& inst, Holder&, QString&) {
             QByteArray junk;
             for (int i = 0; i < 4096; ++i)
                 junk += char((i * 7919) % 251 + 1);
             write(inst.iniPath(), junk);
             return QString::fromUtf8("O arquivo de configuração \"%1\" não tem a seção [VELD].").arg(inst.iniPath());
         }},
        {"VELD.INI with NUL bytes after its text, as a crash leaves it",
         [](test::Installation& inst, Holder&, QString&) {
             QFile f(inst.iniPath());
             f.open(QIODevice::Append);
             f.write(QByteArray(4096, '\0'));
             return QString::fromUtf8("O arquivo de configuração \"%1\" tem bytes nulos sem ser texto UTF-16 e não foi lido.")
                 .arg(inst.iniPath());
         }},
        {"VELD.INI a folder",
         [](test::Installation& inst, Holder&, QString&) {
             QFile::remove(inst.iniPath());
             QDir().mkpath(inst.iniPath());
             return QString::fromUtf8("O arquivo de configuração \"%1\" é uma pasta.").arg(inst.iniPath());
         }},
        {"VELD.INI over 1 MB",
         [](test::Installation& inst, Holder&, QString&) {
             QFile f(inst.iniPath());
             f.open(QIODevice::Append);
             f.write(';' + QByteArray(1024 * 1024, '-') + '\n');
             return QString::fromUtf8("O arquivo de configuração \"%1\" tem mais de 1 MB e não foi lido.")
                 .arg(inst.iniPath());
         }},
        {"the database held by a second copy of the program",
         [](test::Installation& inst, Holder& h, QString&) {
             const QString other = test::ProgramIn(inst.programFolder(), QUORVEX23_PROGRAM, "quorvex23-outro");
             hold(h, other, {}, inst.accountingDatabase());
             return QString::fromUtf8("O banco de dados \"%1\" está em uso por outro programa.")
                 .arg(inst.accountingDatabase());
         }},
        {"the database held by isql",
         [](test::Installation& inst, Holder& h, QString&) {
             hold(h, "isql-fb", {"-q", "-user", test::kUser, "-password", test::kPassword, inst.accountingDatabase()},
                  inst.accountingDatabase());
             return QString::fromUtf8("O banco de dados \"%1\" está em uso por outro programa.")
                 .arg(inst.accountingDatabase());
         }},
        {"the database not readable by the user",
         [](test::Installation& inst, Holder&, QString& user) {
             // the user reaches the program and its configuration, not the database's contents
             openTo(inst, 0600);
             user = "nobody";
             return QString::fromUtf8("Sem permissão para abrir o banco de dados \"%1\".")
                 .arg(inst.accountingDatabase());
         }},
        {"the database only readable by the user",
         [](test::Installation& inst, Holder&, QString& user) {
             openTo(inst, 0644);
             user = "nobody";
             return QString::fromUtf8("O usuário \"nobody\" só pode ler o banco de dados \"%1\", e o sistema precisa "
                                      "também gravar nele. Peça ao administrador do computador que dê ao usuário "
                                      "permissão de escrita no arquivo.")
                 .arg(inst.accountingDatabase());
         }},
        // as Debian's Firebird package leaves its lock folder: its group's, which the user is not in
        {"the lock folder not usable by the user",
         [&](test::Installation& inst, Holder&, QString& user) {
             openTo(inst, 0666);
             ::chown(QFile::encodeName(locks).constData(), 0, lockGid);
             ::chmod(QFile::encodeName(locks).constData(), 0770);
             user = "nobody";
             return QString::fromUtf8("Sem permissão na pasta de travas \"%1/\"").arg(locks) + lockSays +
                 QString::fromUtf8("inclua o usuário \"nobody\" no grupo \"%1\" (o grupo da pasta; vale depois que o "
                                   "usuário entrar de novo no computador) ou que lhe dê permissão de leitura e escrita "
                                   "na pasta.")
                     .arg(groupName);
         }},
        {"a lock file of another user",
         [&](test::Installation& inst, Holder&, QString& user) {
             openTo(inst, 0666);
             const QString file = locks + "/fb_init";
             write(file, QByteArray());
             ::chmod(QFile::encodeName(file).constData(), 0600);
             user = "nobody";
             return QString::fromUtf8("Sem permissão no arquivo \"%1\" da pasta de travas \"%2/\"").arg(file, locks) +
                 lockSays + QString::fromUtf8("dê ao usuário \"nobody\" permissão de leitura e escrita no arquivo.");
         }},
        {"the lock folder missing where the user may not make it",
         [&](test::Installation& inst, Holder&, QString& user) {
             openTo(inst, 0666);
             ::chmod(QFile::encodeName(locks).constData(), 0755);
             locks += "/firebird";
             user = "nobody";
             return QString::fromUtf8("A pasta de travas \"%1/\", de que o Firebird precisa para abrir qualquer banco "
                                      "de dados neste computador, não existe e o usuário \"nobody\" não pode criá-la. "
                                      "Peça ao administrador do computador que crie a pasta com permissão de leitura e "
                                      "escrita para o usuário.")
                 .arg(locks);
         }},
        {"the server not answering",
         [&silent](test::Installation& inst, Holder&, QString&) {
             inst.setKey("Servidor", QStringLiteral("127.0.0.1/%1").arg(silent.port()));
             return QString::fromUtf8("Tempo esgotado: o servidor \"127.0.0.1/%1\" não respondeu em 15 s.")
                 .arg(silent.port());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Installation inst;
        Holder holder;
        QString user;
        // another user gets embedded-engine lock files of its own
        QTemporaryDir lockFolder;
        locks = lockFolder.path();
        ::chmod(QFile::encodeName(locks).constData(), 0777);
        const QString cause = c.prepare(inst, holder, user);
        if (testing::Test::HasFatalFailure())
            return;
        const QString program = test::ProgramIn(inst.programFolder(), RECORDING_PROGRAM);
        ASSERT_FALSE(program.isEmpty());
        const QStringList env =
            user.isEmpty() ? QStringList{} : QStringList{"FIREBIRD_LOCK=" + locks, "HOME=" + lockFolder.path()};
        QElapsedTimer clock;
        clock.start();
        const test::Exit e = user.isEmpty()
            ? test::Execute(program, {}, env, 60000)
            // in a network of its own: a local file the engine cannot open is next tried through a
            // server on this machine's standard port, which would open it (the suite's own server
            // may be listening there)
            : test::Execute("unshare", {"--net", "setpriv", "--reuid=" + user, "--regid=nogroup", "--clear-groups", program},
                            env, 60000);
        EXPECT_LT(clock.elapsed(), 20000);
        const QStringList shown = boxes(e.out);
        ASSERT_EQ(shown.size(), 1) << e.out.toStdString() << e.err.toStdString();
        EXPECT_EQ(shown[0].toStdString(),
                  (QString::fromUtf8("Erro na Base de Dados\n") + kMessage + "\n\n" + cause).toStdString());
        EXPECT_EQ(e.code, 1) << e.err.toStdString();
    }
}

}  // namespace
