// The error handler with the real data module and database layer: structural errors as Firebird
// reports them, and the reconnection of the accounting database after its server went away.

#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "errors/uAppException.h"
#include "platform/db/ClientLibrary.h"
#include "platform/db/Firebird.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "support/TestSupport.h"

#include <QSqlDriver>
#include <gtest/gtest.h>
#include <ibase.h>
#include <memory>

namespace {

using ui::MsgIcon;

// The program's folder on a test installation; an accounting database without the entity tables
// when `withEntity` is false.
class Installation : public test::Installation {
public:
    explicit Installation(bool withEntity)
        : test::Installation(withEntity ? QStringList{"shell-minimal.sql"} : QStringList{})
    {
        if (!withEntity)
            test::CreateDatabase(accountingDatabase());
        SetProgramFolder(programFolder());
    }
    ~Installation() { SetProgramFolder(QString()); }
};

void expectStructureError(const ui::MessageRequest& m, const QString& start)
{
    EXPECT_EQ(m.caption, "ERRO DE ESTRUTURA");
    EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_TRUE(m.text.startsWith(start)) << qPrintable(m.text);
}

TEST(AppExceptionDatabase, MissingTableWhileTheDataModuleIsCreated)
{
    Installation inst(false);
    ui::MessageRecorder rec;
    Tdm module;
    // the first connection installed the handler, which received the data module's error
    ASSERT_NE(frmAppException, nullptr);
    ASSERT_EQ(rec.messages.size(), 1);
    expectStructureError(rec.messages[0], "A Tabela \"CADCLI\" não foi encontrada no banco de dados !! \r");
    EXPECT_TRUE(module.Conexao.Connected());
}

TEST(AppExceptionDatabase, MissingColumnAndFieldFromTheDataLayer)
{
    Installation inst(true);
    ui::MessageRecorder rec;
    Tdm module;
    ASSERT_TRUE(rec.messages.isEmpty()) << qPrintable(rec.messages[0].text);
    ASSERT_TRUE(module.qrCliente.Active());

    ui::Guarded([&] {
        module.qrAux.SetSQL("SELECT C.NAO_EXISTE FROM CADCLI C");
        module.qrAux.Open();
    });
    ui::Guarded([&] { module.qrCliente.FieldByName("CAMPO_NOVO"); });
    ASSERT_EQ(rec.messages.size(), 2);
    expectStructureError(rec.messages[0], "O Campo \"C.NAO_EXISTE\" não foi encontrado na tabela !! \r");
    expectStructureError(rec.messages[1], "O Campo \"CAMPO_NOVO\" não foi encontrado na tabela qrCliente!! \r");
    EXPECT_TRUE(module.Conexao.Connected());
}

// The client library may shut an attachment down under the connection (it did so on SIGTERM):
// every later query then reports an invalid database handle. That is a lost connection, and the
// handler connects again.
TEST(AppExceptionDatabase, AnAttachmentGoneUnderTheConnectionIsALostConnection)
{
    Installation inst(true);
    ui::MessageRecorder rec;
    Tdm module;
    ASSERT_TRUE(module.Conexao.Connected());
    const QVariant h = module.Conexao.Database().driver()->handle();
    ASSERT_EQ(h.metaType().sizeOf(), int(sizeof(isc_db_handle))) << h.typeName();
    isc_db_handle handle = *static_cast<const isc_db_handle*>(h.constData());
    ISC_STATUS_ARRAY status;
    ASSERT_EQ(isc_detach_database(status, &handle), 0);

    db::ESqlError lost(QString(), 0, false);
    try {
        module.qrAux.SetSQL("SELECT CLNT1 FROM CADCLI");
        module.qrAux.Open();
        ADD_FAILURE() << "the query ran without its attachment";
    } catch (const db::ESqlError& e) {
        lost = e;
    }
    EXPECT_TRUE(lost.Message().contains("invalid database handle")) << qPrintable(lost.Message());
    EXPECT_TRUE(lost.LostConnection());
    EXPECT_NO_THROW(frmAppException->AppException(nullptr, lost));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + lost.Message());
    ASSERT_TRUE(module.Conexao.Connected());
    module.qrAux.SetSQL("SELECT CLNT1 FROM CADCLI");
    module.qrAux.Open();
    EXPECT_EQ(module.qrAux.FieldByName("CLNT1")->AsString(), "PREFEITURA MUNICIPAL DE SANTA AURORA");
}

// The data module on the accounting database of a private server, which the tests stop.
class Reconnection : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << qPrintable(server.output());
        inst.setKey("Servidor", QStringLiteral("localhost/%1").arg(server.port()));
        module = std::make_unique<Tdm>();
        ASSERT_TRUE(rec.messages.isEmpty()) << qPrintable(rec.messages[0].text);
        ASSERT_TRUE(module->Conexao.Connected());
        ASSERT_TRUE(module->Conexao.Param("Database").startsWith(server.database("")));
        ASSERT_NE(frmAppException, nullptr);
    }

    // Stops the server and returns the error of the next query on the accounting database.
    db::ESqlError loseTheServer()
    {
        EXPECT_TRUE(server.stop());
        try {
            module->qrAux.SetSQL("SELECT CLNT1 FROM CADCLI");
            module->qrAux.Open();
        } catch (const db::ESqlError& e) {
            return e;
        }
        ADD_FAILURE() << "the query ran without a server";
        return db::ESqlError(QString(), 0, false);
    }

    QString entityName()
    {
        module->qrAux.SetSQL("SELECT CLNT1 FROM CADCLI");
        module->qrAux.Open();
        const QString name = module->qrAux.FieldByName("CLNT1")->AsString();
        module->qrAux.Close();
        return name;
    }

    test::PrivateServer server;
    Installation inst{true};
    ui::MessageRecorder rec;
    std::unique_ptr<Tdm> module;
};

TEST_F(Reconnection, WithTheServerBackTheConnectionIsReopened)
{
    const db::ESqlError lost = loseTheServer();
    ASSERT_TRUE(lost.LostConnection()) << qPrintable(lost.Message());
    EXPECT_FALSE(lost.Message().contains("Unable to complete", Qt::CaseInsensitive)) << "reported first as a read or write";
    ASSERT_TRUE(server.start()) << qPrintable(server.output());

    EXPECT_NO_THROW(frmAppException->AppException(nullptr, lost));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].caption, "Atenção");
    EXPECT_EQ(rec.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(rec.messages[0].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + lost.Message());
    ASSERT_TRUE(module->Conexao.Connected());
    EXPECT_EQ(entityName(), "PREFEITURA MUNICIPAL DE SANTA AURORA");
}

// A server killed in the middle of a statement's exchange may leave the client library saying only
// "request synchronization error" (isc_req_sync): that too is a lost connection, and reconnected.
TEST_F(Reconnection, ARequestSynchronizationErrorIsALostConnection)
{
    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start()) << qPrintable(server.output());
    const ISC_STATUS status[] = {isc_arg_gds, isc_req_sync, isc_arg_end};
    db::ESqlError lost(QString(), 0, false);
    try {
        db::RaiseStatus(status);
    } catch (const db::ESqlError& e) {
        lost = e;
    }
    EXPECT_EQ(lost.Message(), "request synchronization error");
    EXPECT_NO_THROW(frmAppException->AppException(nullptr, lost));
    ASSERT_EQ(rec.messages.size(), 1);
    EXPECT_EQ(rec.messages[0].text.toStdString(), "FALHA DE CONEXÃO. TENTE NOVAMENTE!!request synchronization error");
    ASSERT_TRUE(module->Conexao.Connected());
    EXPECT_EQ(entityName(), "PREFEITURA MUNICIPAL DE SANTA AURORA");
}

TEST_F(Reconnection, WithTheServerStillDownTheConnectionReportsItOnce)
{
    const db::ESqlError lost = loseTheServer();
    EXPECT_NO_THROW(frmAppException->AppException(nullptr, lost));
    // the connection's own check finds no database: its message, and the program is asked to end
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + lost.Message());
    EXPECT_EQ(rec.messages[1].caption, "Erro na Base de Dados");
    EXPECT_EQ(rec.messages[1].icon, MsgIcon::Error);
    // and the cause below it: the server is down
    EXPECT_TRUE(rec.messages[1].text.startsWith("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.\r\r"
                                                "Não foi possível conectar ao servidor \"localhost/"))
        << qPrintable(rec.messages[1].text);
    EXPECT_TRUE(rec.messages[1].text.endsWith("\": o Firebird não está ativo nele, a porta está errada ou a rede não o "
                                              "alcança."))
        << qPrintable(rec.messages[1].text);
    EXPECT_FALSE(module->Conexao.Connected());
    EXPECT_TRUE(ui::Application::Instance()->Terminated());
}

TEST_F(Reconnection, AnOpenThatFailsAfterTheCheckIsReportedOnceAndNotRetried)
{
    const db::ESqlError lost = loseTheServer();
    ASSERT_TRUE(server.start()) << qPrintable(server.output());
    const bool terminated = ui::Application::Instance()->Terminated();
    // the server goes away again between the connection's check and its open
    const auto check = module->Conexao.BeforeConnect;
    module->Conexao.BeforeConnect = [&](db::SqlConnection& c) {
        check(c);
        server.stop();
    };
    EXPECT_NO_THROW(frmAppException->AppException(nullptr, lost));
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].text, "FALHA DE CONEXÃO. TENTE NOVAMENTE!!" + lost.Message());
    EXPECT_EQ(rec.messages[1].caption, "Atenção");
    EXPECT_TRUE(rec.messages[1].text.startsWith("O seguinte erro ocorreu...\rErro:Unable to complete network request"))
        << qPrintable(rec.messages[1].text);
    EXPECT_FALSE(module->Conexao.Connected());
    EXPECT_EQ(ui::Application::Instance()->Terminated(), terminated) << "no end of the program is asked for";
}

}  // namespace
