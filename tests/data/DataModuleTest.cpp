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
#include <QLabel>
#include <gtest/gtest.h>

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

TEST_F(DataModule, MissingAccountingDatabaseEndsTheProgram)
{
    test::Installation inst({}, "2023");  // no accounting database
    SetProgramFolder(inst.programFolder());
    new Tdm();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text,
              QString::fromUtf8("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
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
    EXPECT_EQ(messages.messages[0].text,
              QString::fromUtf8("Base de Dados do sistema não encontrada ZUQ_PCASP.FDB!!! O Sistema será finalizado."));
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
