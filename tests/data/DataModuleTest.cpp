// The data module on real databases: connections configured from VELD.INI, the entity datasets,
// and the start-up failures that end the program.

#include "app/Principal.h"
#include "app/Shutdown.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlQuery.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class DataModule : public testing::Test {
protected:
    void TearDown() override
    {
        Finalize(nullptr);
        SetProgramFolder(QString());
    }
    ui::MessageRecorder messages;
};

TEST_F(DataModule, ExerciseComesFromTheConfigurationUntilTheMainWindowShows)
{
    test::Installation inst;
    SetProgramFolder(inst.programFolder());
    auto* principal = new TFrmPrincipal();
    new Tdm();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_FALSE(ui::Application::Instance()->Terminated());
    EXPECT_EQ(mexer, "2023");  // "ano" of VELD.INI
    EXPECT_TRUE(dm->Conexao.Connected());
    EXPECT_TRUE(dm->Conexao.Param("Database").endsWith("/VELD_8/DADOS/ARQ2023/VELD2023.FDB"));
    EXPECT_EQ(dm->Conexao.VendorLib, "gds32.DLL");
    EXPECT_TRUE(dm->qrCliente.Active());
    principal->show();
    EXPECT_EQ(mexer, "2024");  // the entity record's "mexer"
    EXPECT_EQ(principal->StatusPanels[0]->text(), "2024");
    EXPECT_EQ(principal->StatusPanels[1]->text(), "PREFEITURA MUNICIPAL DE SANTA AURORA");
    EXPECT_FALSE(dm->qrCliente.Active());
    // the databases opened are those of the configured year
    EXPECT_TRUE(dm->Conexao.Param("Database").contains("ARQ2023"));
    delete principal;
    EXPECT_FALSE(dm->Conexao.Connected());  // the main window disconnects as it goes
}

TEST_F(DataModule, ReportHeaderShowsTheTaxNumberPunctuatedFromEitherStoredForm)
{
    test::Installation inst;
    SetProgramFolder(inst.programFolder());
    new Tdm();
    for (const char* stored : {"12.345.678/0001-90", "12345678/000190"}) {
        db::SqlQuery u(&dm->Conexao);
        u.SetSQL("UPDATE CADCLI SET CGC = :C");
        u.SetParam("C", QString::fromLatin1(stored));
        u.ExecSQL();
        dm->cdsCabRel.Close();
        dm->cdsCabRel.Open();
        EXPECT_EQ(dm->cdsCabRel.FieldByName("END_CGC")->AsString(),
                  QString::fromUtf8("Praça São João, 100  -  CNPJ: 12.345.678/0001-90"))
            << stored;
        EXPECT_EQ(dm->cdsCabRel.FieldByName("ANO")->AsString(),
                  QString::fromUtf8("Orçamento Programa     -     Exercício de  2024"));
        EXPECT_EQ(dm->cdsCabRel.FieldByName("CLNT1")->AsString(), "PREFEITURA MUNICIPAL DE SANTA AURORA");
    }
    dm->cdsEntidade.Open();
    EXPECT_EQ(dm->cdsEntidade.RecordCount(), 3);
    EXPECT_TRUE(dm->cdsEntidade.FieldByName("EMPRESA")->ReadOnly());
}

// VELD.INI saved by the suite's Windows programs (Windows-1252) and edited in a UTF-8 editor: the
// database folder typed in UTF-8 reads as typed beside a comment in Windows-1252, and the program
// opens its database there.
TEST_F(DataModule, TheDatabaseFolderTypedInUtf8ReadsAsTypedBesideWindows1252Lines)
{
    test::Installation inst;
    const QString folder = inst.programFolder() + QString::fromUtf8("Contábil/");
    ASSERT_TRUE(QDir().rename(inst.programFolder() + "DADOS", folder));
    inst.setKey("Caminho_Base_Dados", folder);
    QFile ini(inst.iniPath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray typed = ini.readAll();
    ini.close();
    ASSERT_TRUE(typed.contains("Contábil"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("; configura\xe7\xe3o do exerc\xed" "cio\r\n" + typed);
    ini.close();
    SetProgramFolder(inst.programFolder());
    new Tdm();
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
    EXPECT_TRUE(dm->Conexao.Connected());
    EXPECT_EQ(dm->Conexao.Param("Database"), folder + "ARQ2023/VELD2023.FDB");
}

// How many times a file is opened, counted by the kernel (the folder is watched: a rewrite
// replaces the file; closes are watched too, or the kernel folds repeated opens into one).
class OpenCounter {
public:
    explicit OpenCounter(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        const QFileInfo fi(path);
        name_ = QFile::encodeName(fi.fileName());
        inotify_add_watch(fd_, QFile::encodeName(fi.absolutePath()).constData(), IN_OPEN | IN_CLOSE);
    }
    ~OpenCounter() { ::close(fd_); }
    int take()
    {
        int n = 0;
        alignas(inotify_event) char buf[4096];
        for (ssize_t got; (got = ::read(fd_, buf, sizeof buf)) > 0;)
            for (char* p = buf; p < buf + got;) {
                const auto* e = reinterpret_cast<inotify_event*>(p);
                if ((e->mask & IN_OPEN) && e->len && name_ == e->name)
                    ++n;
                p += sizeof(inotify_event) + e->len;
            }
        return n;
    }

private:
    int fd_;
    QByteArray name_;
};

// Each connection reads the configuration once, and afresh.
TEST_F(DataModule, EachConnectionReadsTheConfigurationOnce)
{
    test::Installation inst;
    SetProgramFolder(inst.programFolder());
    OpenCounter opens(inst.iniPath());
    new Tdm();  // the accounting database, then the rules database
    ASSERT_TRUE(dm->Conexao.Connected());
    ASSERT_TRUE(dm->ConexaoPCASP.Connected());
    EXPECT_EQ(opens.take(), 2);
    inst.setKey("DLL", "libfbclient.so.2");
    opens.take();
    dm->Conexao.Close();
    dm->Conexao.Open();
    EXPECT_EQ(opens.take(), 1);
    EXPECT_EQ(dm->Conexao.VendorLib, "libfbclient.so.2");
}

// A configuration file that is not a regular file of sane size is refused with its reason, and
// never waited for: the program says, once, that it cannot find its database and why, and ends.
TEST_F(DataModule, AConfigurationThatIsNoFileOrTooLargeIsRefusedWithItsReason)
{
    struct Case {
        const char* what;
        const char* reason;
    };
    for (const Case c : {Case{"pipe", "não é um arquivo comum e não foi lido."},
                         Case{"large", "tem mais de 1 MB e não foi lido."}}) {
        SCOPED_TRACE(c.what);
        test::Installation inst;
        const QByteArray path = QFile::encodeName(inst.iniPath());
        QFile ini(inst.iniPath());
        ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
        QByteArray text = ini.readAll();
        ini.close();
        if (c.what == QLatin1String("pipe")) {
            ASSERT_TRUE(QFile::remove(inst.iniPath()));
            ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
        } else {
            text += ';' + QByteArray(1024 * 1024, '-') + '\n';
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(text);
            ini.close();
        }
        // Reads that wait for a writer are set free after a while (and fail the test).
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            for (int i = 0; !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (i > 100)
                    ::close(::open(path.constData(), O_WRONLY | O_NONBLOCK));
            }
        });
        SetProgramFolder(inst.programFolder());
        new Tdm();
        done = true;
        watchdog.join();
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].caption, "Erro na Base de Dados");
        EXPECT_EQ(messages.messages[0].text.toStdString(),
                  (QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r\r"
                                     "O arquivo de configuração \"") +
                   inst.iniPath() + "\" " + QString::fromUtf8(c.reason))
                      .toStdString());
        EXPECT_TRUE(ui::Application::Instance()->Terminated());
        EXPECT_FALSE(dm->Conexao.Connected());
        if (c.what == QLatin1String("large")) {
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            EXPECT_EQ(ini.readAll(), text);
            ini.close();
        }
        Finalize(nullptr);
        messages.messages.clear();
    }
}

TEST_F(DataModule, MissingAccountingDatabaseEndsTheProgram)
{
    test::Installation inst({}, "2023");  // no accounting database
    SetProgramFolder(inst.programFolder());
    new Tdm();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text.toStdString(),
              (QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r\r"
                                 "O banco de dados \"%1\" não existe.")
                   .arg(inst.accountingDatabase()))
                  .toStdString());
    EXPECT_EQ(messages.messages[0].caption, "Erro na Base de Dados");
    EXPECT_EQ(messages.messages[0].icon, ui::MsgIcon::Error);
    EXPECT_TRUE(ui::Application::Instance()->Terminated());
    EXPECT_FALSE(dm->Conexao.Connected());
    EXPECT_FALSE(dm->qrCliente.Active());
}

TEST_F(DataModule, YearThatIsNotANumberOrMissingIniEndsTheProgramWithTheMessage)
{
    test::Installation inst;
    inst.setKey("ano", "20x3");
    SetProgramFolder(inst.programFolder());
    new Tdm();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].caption, "Erro na Base de Dados");
    EXPECT_TRUE(ui::Application::Instance()->Terminated());
}

TEST_F(DataModule, MissingRulesDatabaseEndsTheProgram)
{
    test::Installation inst({"shell-minimal.sql"}, "2023", /*withRules*/ false);
    SetProgramFolder(inst.programFolder());
    new Tdm();
    messages.messages.clear();
    EXPECT_THROW(dm->ConexaoPCASP.Open(), rtl::EAbort);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text.toStdString(),
              (QString::fromUtf8("Base de Dados do sistema não encontrada ZUQ_PCASP.FDB!!! O Sistema será finalizado."
                                 "\r\rO banco de dados \"%1\" não existe.")
                   .arg(inst.rulesDatabase()))
                  .toStdString());
    EXPECT_EQ(messages.messages[0].caption, "Erro na Base de Dados");
    EXPECT_TRUE(ui::Application::Instance()->Terminated());
}

TEST_F(DataModule, RulesDatabaseConnectsWithItsSettings)
{
    test::Installation inst;
    SetProgramFolder(inst.programFolder());
    new Tdm();
    dm->ConexaoPCASP.Open();
    EXPECT_TRUE(dm->ConexaoPCASP.Connected());
    EXPECT_TRUE(dm->ConexaoPCASP.Param("Database").endsWith("/VELD_8/TABDEF/ZUQ_PCASP.FDB"));
    EXPECT_EQ(dm->ConexaoPCASP.VendorLib, "FBCLIENT.DLL");
    EXPECT_EQ(dm->ConexaoPCASP.Param("ServerCharSet"), "WIN1252");
    EXPECT_FALSE(dm->ConexaoAnt.Connected());
}

TEST_F(DataModule, MissingFirebirdDriverEndsTheProgram)
{
    // The databases are made through the client library alone, so Qt's driver is never loaded;
    // without its plugin folder it cannot be.
    test::Installation inst({}, "2023", /*withRules*/ false);
    db::CreateDatabase(inst.accountingDatabase(), test::kUser, test::kPassword);
    QCoreApplication::setLibraryPaths({QStringLiteral("/nonexistent")});
    if (db::SqlConnection::DriverAvailable())
        GTEST_SKIP() << "the Firebird driver was loaded before this test";
    SetProgramFolder(inst.programFolder());
    new Tdm();  // the accounting database cannot be tested: its message first
    messages.messages.clear();
    EXPECT_THROW(dm->ConexaoPCASP.Open(), rtl::EAbort);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.startsWith(QString::fromUtf8(
        "Um arquivo DLL necessário para o correto funcionamento do sistema não foi encontrado (dbxfb.dlll) !!! ")));
    EXPECT_TRUE(messages.messages[0].text.endsWith(QString::fromUtf8("\r\rO Sistema será finalizado.")));
}

}  // namespace
