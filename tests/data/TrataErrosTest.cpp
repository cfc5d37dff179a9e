// The configuration file and the database paths built from it.

#include "data/TrataErros.h"
#include "platform/ini/IniFile.h"
#include "platform/rtl/Exceptions.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary program folder, which is cleared on tear-down so later tests do
// not point at a deleted directory.
class Paths : public testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(dir.path());
        // With APPDATA unset, camIniUsuario keeps using the shared file (see PerUserCopy), so
        // these tests read the file that ini() writes.
        qunsetenv("APPDATA");
    }
    void TearDown() override { SetProgramFolder(QString()); }
    // VELD.INI is removed first, whatever `name` is, so keys from an earlier case do not linger.
    // Each pair is then written under the [VELD] section.
    void ini(std::initializer_list<std::pair<const char*, const char*>> keys, const QString& name = "VELD.INI")
    {
        QFile::remove(dir.filePath("VELD.INI"));
        ini::IniFile f(dir.filePath(name));
        for (const auto& k : keys)
            f.WriteString("VELD", k.first, k.second);
    }
    QTemporaryDir dir;
};

TEST_F(Paths, DatabaseFoldersByKind)
{
    struct Case {
        std::initializer_list<std::pair<const char*, const char*>> keys;
        const char* kind;
        const char* expected;
    };
    // The rows show how CaminhoDB builds each path. "B" appends ARQ plus Ano; "BA" appends year-1
    // and "ba2" year-2 (2023 gives ARQ2022 and ARQ2021). "TB" gives the upper-cased install root
    // plus TABDEF. Servidor is prefixed as "srv:". With SO_Servidor LINUX and a server, '/'
    // separates. Caminho_Base_Dados_TABDEF is used only when a server is set, and ServidorTABDEF
    // replaces the prefix for "TB".
    const Case cases[] = {
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\VELD_8\\DADOS\\ENT1\\"}}, "B",
         "srv:C:\\VELD_8\\DADOS\\ENT1\\ARQ2023\\"},
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\VELD_8\\DADOS\\ENT1\\"}}, "BA",
         "srv:C:\\VELD_8\\DADOS\\ENT1\\ARQ2022\\"},
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\VELD_8\\DADOS\\ENT1\\"}}, "ba2",
         "srv:C:\\VELD_8\\DADOS\\ENT1\\ARQ2021\\"},
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\veld_8\\DADOS\\ENT1\\"}}, "TB",
         "srv:C:\\VELD_8\\TABDEF\\"},
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/opt/veld_8/dados/"}},
         "B", "srv:/opt/veld_8/dados/ARQ2023/"},
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"SO_Servidor", "LINUX"}, {"Caminho_Base_Dados", "/opt/veld_8/dados/"}},
         "TB", "srv:/opt/VELD_8/TABDEF/"},
        {{{"Ano", "2023"}, {"SO_Servidor", "linux"}, {"Caminho_Base_Dados", "/opt/veld_8/dados/"}}, "B",
         "/opt/veld_8/dados/ARQ2023\\"},
        {{{"Ano", "2023"}, {"Caminho_Base_Dados", "C:\\VELD_8\\DADOS\\ENT1\\"}, {"Caminho_Base_Dados_TABDEF", "D:\\X\\"}},
         "B", "C:\\VELD_8\\DADOS\\ENT1\\ARQ2023\\"},
        {{{"Ano", "2023"}, {"Caminho_Base_Dados", "C:\\VELD_8\\DADOS\\ENT1\\"}, {"Caminho_Base_Dados_TABDEF", "D:\\X\\"}},
         "TB", "C:\\VELD_8\\TABDEF\\"},
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"Caminho_Base_Dados", "C:\\VELD_8\\DADOS\\"},
          {"Caminho_Base_Dados_TABDEF", "D:\\REGRAS\\"}},
         "TB", "srv:D:\\REGRAS\\TABDEF\\"},
        {{{"Ano", "2023"}, {"Servidor", "srv"}, {"ServidorTABDEF", "regras"}, {"Caminho_Base_Dados", "C:\\D\\"}},
         "TB", "regras:C:\\D\\TABDEF\\"},
    };
    for (const Case& c : cases) {
        ini(c.keys);
        EXPECT_EQ(CaminhoDB(c.kind), QString::fromLatin1(c.expected)) << c.kind << " " << c.expected;
    }
    // A year that is not a number fails only where arithmetic is needed. "BA" throws, while "B"
    // just pastes the text into ARQ20x3.
    ini({{"Ano", "20x3"}, {"Caminho_Base_Dados", "/d/"}});
    EXPECT_THROW(CaminhoDB("BA"), rtl::EConvertError);
    EXPECT_EQ(CaminhoDB("B"), "/d/ARQ20x3\\");
}

TEST_F(Paths, FileNameAndLocalFoldersAreFound)
{
    // The file is found whatever its letter case; the local year folder is created on demand.
    ini({{"ano", "2023"}, {"Diretorio_Servidor", qPrintable(dir.filePath("local"))}}, "veld.ini");
    EXPECT_EQ(VeldIniPath(), dir.filePath("veld.ini"));
    EXPECT_EQ(LerVeld("ANO"), "2023");
    // The "D" kind uses Diretorio_Servidor with '/' separators.
    const QString d = CaminhoDB("D");
    EXPECT_EQ(d, dir.filePath("local") + "/ARQ2023/");
    EXPECT_TRUE(QDir(d).exists());
    // The root is cut at the veld_8 folder and upper-cased. A path without that folder is returned
    // unchanged.
    EXPECT_EQ(RaizInstalacao("C:\\veld_8\\DADOS\\ENT1\\"), "C:\\VELD_8");
    EXPECT_EQ(RaizInstalacao("/srv/dados/"), "/srv/dados/");
}

TEST_F(Paths, PerUserCopy)
{
    QTemporaryDir appdata;
    struct Case {
        const char* ts;
        bool appdataSet;
        bool expectUserCopy;
    };
    // Only an upper-case S counts, with surrounding spaces ignored. A per-user copy also needs
    // APPDATA.
    const Case cases[] = {{"S", true, true}, {" S ", true, true}, {"s", true, false},
                          {"N", true, false}, {"S", false, false}};
    for (const Case& c : cases) {
        // The folder is emptied each round, so a copy made by an earlier case cannot satisfy a
        // later one.
        QDir(appdata.path()).removeRecursively();
        QDir().mkpath(appdata.path());
        ini({{"ano", "2023"}, {"TERMINAL_SERVICES", c.ts}});
        if (c.appdataSet)
            qputenv("APPDATA", appdata.path().toUtf8());
        else
            qunsetenv("APPDATA");
        const QString userFolder = appdata.path() + "/Tarquend/VELD_8/";
        // The result is the folder whose VELD.INI will be read: the user's folder when the copy is
        // in use, else ProgramFolder().
        const QString got = camIniUsuario("VELD.INI", false);
        if (c.expectUserCopy) {
            EXPECT_EQ(got, userFolder) << c.ts;
            EXPECT_TRUE(QFile::exists(userFolder + "VELD.INI"));
            // the copy is made once: later changes to the shared file do not reach it
            ini::IniFile(dir.filePath("VELD.INI")).WriteString("VELD", "ano", "2030");
            EXPECT_EQ(LerVeld("ano"), "2023");
        } else {
            EXPECT_EQ(got, ProgramFolder()) << c.ts;
            EXPECT_FALSE(QFile::exists(userFolder + "VELD.INI")) << c.ts;
        }
    }
}

// A copy that cannot be written whole (a write limit stands for a full disk; the file is smaller than
// any write buffer, so only the last flush fails) is not made: the shared file is used, and a later
// start makes the copy.
TEST_F(Paths, PerUserCopyIsMadeWholeOrNotAtAll)
{
    QTemporaryDir appdata;
    qputenv("APPDATA", appdata.path().toUtf8());
    // A 10 KiB value makes the file larger than the 4 KiB write limit set in the child.
    ini({{"ano", "2023"}, {"TERMINAL_SERVICES", "S"}, {"Caminho_Base_Dados", qPrintable(QString(10 * 1024, u'x'))}});
    verificaAppException();  // made here, not in the child
    const QString userFolder = appdata.path() + "/Tarquend/VELD_8/";
    const int status = test::InChild(
        [] { test::LimitWrites(4 * 1024); },
        [] { return camIniUsuario("VELD.INI", false) == ProgramFolder(); });
    EXPECT_EQ(status, 0);
    // Hidden files are listed too, so a partial or temporary copy left behind would be caught.
    EXPECT_EQ(QDir(userFolder).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(camIniUsuario("VELD.INI", false), userFolder);
    QFile copy(userFolder + "VELD.INI");
    QFile shared(dir.filePath("VELD.INI"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly) && shared.open(QIODevice::ReadOnly));
    // The copy made on the second call must be byte-identical to the shared file.
    EXPECT_TRUE(copy.readAll() == shared.readAll());
    qunsetenv("APPDATA");
}

// The installation has the 2023 accounting database and ZUQ_PCASP but no 2022 one. "DA" therefore
// fails, and VELD2023 is not found under "TD".
TEST(StatusConexao, TrueForAnOpenableDatabaseFalseOtherwise)
{
    test::Installation inst;
    SetProgramFolder(inst.programFolder());
    EXPECT_TRUE(StatusConexao("VELD2023.FDB", "D"));
    EXPECT_TRUE(StatusConexao("ZUQ_PCASP.FDB", "TD"));
    EXPECT_FALSE(StatusConexao("VELD2022.FDB", "DA"));
    EXPECT_FALSE(StatusConexao("VELD2023.FDB", "TD"));
    inst.setKey("ano", "ABCD");
    EXPECT_FALSE(StatusConexao("VELD2022.FDB", "DA"));  // never raises
    SetProgramFolder(QString());
}

// The configuration as Windows machines save it: in their code page (Windows-1252, Notepad's "ANSI"),
// or as UTF-16 (Notepad's "Unicode", with its mark; iconv's, without), naming a data folder "Contábil".
TEST(StatusConexao, AConfigurationSavedOnWindowsIsRead)
{
    const auto windows1252 = [](const QString& text) {
        // the text's characters are Latin-1 letters, the same bytes in Windows-1252
        return text.toLatin1();
    };
    const struct {
        const char* what;
        std::function<QByteArray(const QString&)> save;
    } encodings[] = {
        {"Windows-1252", windows1252},
        {"UTF-16 little-endian", [](const QString& t) { return test::Utf16File(t); }},
        {"UTF-16 big-endian", [](const QString& t) { return test::Utf16File(t, true); }},
        {"UTF-16 little-endian without its mark", [](const QString& t) { return test::Utf16File(t).mid(2); }},
        {"UTF-16 big-endian without its mark", [](const QString& t) { return test::Utf16File(t, true).mid(2); }},
    };
    // Each encoding gets a fresh installation, so the renamed folder and the rewritten file do not
    // carry over.
    for (const auto& e : encodings) {
        SCOPED_TRACE(e.what);
        test::Installation inst;
        SetProgramFolder(inst.programFolder());
        const QString folder = inst.programFolder() + QString::fromUtf8("Contábil/");
        // The data folder is renamed to a name with a non-ASCII letter. The databases are then
        // found only if the configuration's bytes are decoded correctly.
        ASSERT_TRUE(QDir().rename(inst.programFolder() + "DADOS", folder));
        QString text = test::ReadText(inst.iniPath());
        text.replace("/DADOS/", QString::fromUtf8("/Contábil/"));
        // Windows line ends, as a Notepad save would write.
        text.replace("\n", "\r\n");
        {
            QFile f(inst.iniPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(e.save(text));
        }
        // The file is read once and the same object is passed to both ProblemaConfiguracao and
        // StatusConexao.
        const ini::IniFile veld = LerVeldIni();
        EXPECT_EQ(ProblemaConfiguracao(veld), "");
        EXPECT_EQ(CaminhoDB("B"), folder + "ARQ2023/");
        QString causa;
        EXPECT_TRUE(StatusConexao("VELD2023.FDB", "D", veld, &causa)) << qPrintable(causa);
        EXPECT_TRUE(StatusConexao("ZUQ_PCASP.FDB", "TD", veld, &causa)) << qPrintable(causa);
        {
            QFile f(inst.iniPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A file holding only a line break, in the same encoding, must count as empty and be
            // reported as such.
            f.write(e.save("\r\n"));
        }
        EXPECT_EQ(ProblemaConfiguracao(LerVeldIni()),
                  QString::fromUtf8("O arquivo de configuração \"%1\" está vazio.").arg(inst.iniPath()));
    }
    SetProgramFolder(QString());
}

// What the process writes to standard error while `f` runs.
QString standardErrorOf(const std::function<void()>& f)
{
    // If the temporary file cannot be opened, `f` is not run and an empty text is returned.
    QTemporaryFile out;
    if (!out.open())
        return QString();
    // Buffered stderr output is flushed before each dup2. This keeps earlier text out of the
    // capture and keeps `f`'s text from arriving after the descriptor is restored.
    std::fflush(stderr);
    // Descriptor 2 is duplicated so it can be restored after the capture; the duplicate is closed
    // afterwards.
    const int saved = ::dup(2);
    ::dup2(out.handle(), 2);
    f();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    // The read starts at the beginning, because the writes went through descriptor 2 into the same
    // file.
    out.seek(0);
    return QString::fromUtf8(out.readAll());
}

// The user's message stays the caller's; the server's reason goes to standard error, so that a
// technician can tell a missing file from one that another program holds.
TEST(StatusConexao, AFailedTestTellsTheServersReasonOnStandardError)
{
    test::Installation inst;
    SetProgramFolder(inst.programFolder());
    const QString missing = inst.programFolder() + "DADOS/ARQ2022/VELD2022.FDB";
    // The year-2022 database does not exist. The line must name its full path, followed by the
    // engine's own message.
    QString err = standardErrorOf([] { EXPECT_FALSE(StatusConexao("VELD2022.FDB", "DA")); });
    EXPECT_TRUE(err.contains(QString::fromUtf8("Teste de conexão com \"") + missing + "\" falhou: ")) << qPrintable(err);
    EXPECT_TRUE(err.contains("Error while trying to open file")) << qPrintable(err);

    // another program holds the year's database
    QProcess holder;
    // isql-fb keeps an attachment to the year's database open for as long as its input stays open.
    holder.start("isql-fb", {"-user", test::kUser, "-password", test::kPassword, inst.accountingDatabase()});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("select 'aberto' from rdb$database;\n");
    QByteArray said;
    // Reading continues until the query's answer appears, which proves the attachment exists
    // before the test. Each wait is capped at 10 seconds.
    while (!said.contains("aberto") && holder.waitForReadyRead(10000))
        said += holder.readAllStandardOutput();
    ASSERT_TRUE(said.contains("aberto")) << said.constData() << holder.readAllStandardError().constData();
    err = standardErrorOf([] { EXPECT_FALSE(StatusConexao("VELD2023.FDB", "D")); });
    EXPECT_TRUE(err.contains(QString::fromUtf8("Teste de conexão com \"") + inst.accountingDatabase() + "\" falhou: "))
        << qPrintable(err);
    EXPECT_TRUE(err.contains("Database already opened with engine instance")) << qPrintable(err);
    // Closing isql's input ends it and releases the database, so the next check succeeds.
    holder.closeWriteChannel();
    holder.waitForFinished();

    // A successful test writes nothing to standard error.
    err = standardErrorOf([] { EXPECT_TRUE(StatusConexao("VELD2023.FDB", "D")); });
    EXPECT_FALSE(err.contains(QString::fromUtf8("Teste de conexão"))) << qPrintable(err);
    SetProgramFolder(QString());
}

// A failed test says why in Portuguese, for the user's message: what the configuration lacks first,
// else what the server said of the database.
TEST(StatusConexao, AFailedTestSaysWhyInPortuguese)
{
    const test::LoopbackSocket closed(test::LoopbackSocket::Bound);  // nobody listens on its port
    struct Case {
        const char* what;
        std::function<void(test::Installation&)> prepare;
        std::function<QString(const test::Installation&)> cause;
    };
    // This is the relative path of the previous year's database, which the "DA" kind resolves to
    // in the installation.
    const QString previous = "DADOS/ARQ2022/VELD2022.FDB";
    const Case cases[] = {
        {"missing", [](test::Installation&) {},
         [&](const test::Installation& i) {
             return QString::fromUtf8("O banco de dados \"%1\" não existe.").arg(i.programFolder() + previous);
         }},
        {"not a database",
         [&](test::Installation& i) {
             QDir().mkpath(i.programFolder() + "DADOS/ARQ2022");
             QFile f(i.programFolder() + previous);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The file exists but holds only filler bytes, so the engine rejects it as a database
             // rather than as missing.
             f.write(QByteArray(16384, 'x'));
         },
         [&](const test::Installation& i) {
             return QString::fromUtf8("O arquivo \"%1\" não é um banco de dados do Firebird.").arg(i.programFolder() + previous);
         }},
        {"no server on the port",
         [&](test::Installation& i) { i.setKey("Servidor", QStringLiteral("127.0.0.1/%1").arg(closed.port())); },
         [&](const test::Installation&) {
             return QString::fromUtf8("Não foi possível conectar ao servidor \"127.0.0.1/%1\": o Firebird não está ativo "
                                      "nele, a porta está errada ou a rede não o alcança.")
                 .arg(closed.port());
         }},
        {"a configuration without its section",
         [](test::Installation& i) {
             QFile f(i.iniPath());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // The file has content, but only under another section.
             f.write("[outra]\r\nano=2022\r\n");
         },
         [](const test::Installation& i) {
             return QString::fromUtf8("O arquivo de configuração \"%1\" não tem a seção [VELD].").arg(i.iniPath());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Installation inst;
        // Each case changes its installation before it becomes the program folder.
        c.prepare(inst);
        SetProgramFolder(inst.programFolder());
        QString causa;
        EXPECT_FALSE(StatusConexao("VELD2022.FDB", "DA", LerVeldIni(), &causa));
        // Comparing as std::string makes gtest print both texts in full on failure.
        EXPECT_EQ(causa.toStdString(), c.cause(inst).toStdString());
    }
    SetProgramFolder(QString());
}

// A database the engine can only read: on a disk mounted read-only (a bind mount of its folder),
// opened by the embedded engine and by a server.
TEST(StatusConexao, ADatabaseOnlyReadSaysWhatToDo)
{
    test::Installation inst;
    const QString folder = QFileInfo(inst.accountingDatabase()).path();
    // Unmounting in the destructor runs even when an assertion returns early, so the folder is
    // never left mounted read-only.
    struct ReadOnlyMount {
        QString folder;
        bool mounted = false;
        ~ReadOnlyMount()
        {
            if (mounted)
                test::Run("umount", {folder});
        }
    } mount{folder};
    // Binding the folder onto itself requires mount privileges; without them the test is skipped
    // rather than failed.
    if (test::Run("mount", {"--bind", folder, folder}) != 0)
        GTEST_SKIP() << "no mounts here";
    mount.mounted = true;
    ASSERT_EQ(test::Run("mount", {"-o", "remount,bind,ro", folder}), 0);
    SetProgramFolder(inst.programFolder());
    QString causa;
    EXPECT_FALSE(StatusConexao("VELD2023.FDB", "D", LerVeldIni(), &causa));
    EXPECT_EQ(causa.toStdString(),
              QString::fromUtf8("O banco de dados \"%1\" está num disco montado só para leitura, e o sistema precisa "
                                "também gravar nele. Peça ao administrador do computador que o monte para leitura e "
                                "escrita.")
                  .arg(inst.accountingDatabase())
                  .toStdString());

    test::PrivateServer server;
    ASSERT_TRUE(server.start()) << qPrintable(server.output());
    inst.setKey("Servidor", QStringLiteral("localhost/%1").arg(server.port()));
    EXPECT_FALSE(StatusConexao("VELD2023.FDB", "D", LerVeldIni(), &causa));
    // The expected path is the one server.database gives for the accounting database, as the
    // server sees it.
    EXPECT_EQ(
        causa.toStdString(),
        QString::fromUtf8("O Firebird do servidor só pode ler o banco de dados \"%1\", e o sistema precisa também "
                          "gravar nele. Peça ao administrador do servidor que dê ao Firebird permissão de escrita "
                          "no arquivo.")
            .arg(server.database(inst.accountingDatabase()))
            .toStdString());
    SetProgramFolder(QString());
}

}  // namespace
