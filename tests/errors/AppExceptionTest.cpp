// The application-wide error handler: what it shows for each kind of error, and how it is reached.

#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "errors/uAppException.h"
#include "platform/db/DbErrors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace {

using ui::MsgIcon;

// Each `kAtencao` case expects the handler's general caption, while `kEstrutura` marks the
// structure errors of tables and fields. `kComo` is the instruction that the three structure texts
// below share.
const QString kAtencao = QStringLiteral("Atenção");
const QString kEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kFalha = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");
const QString kComo =
    QStringLiteral("\rAtualize a estrutura dos arquivos!!!\rComo: \"Módulo Principal\"- Menu \"Utilitarios\"-"
                   "\"Atualização da Base de Dados\" !!!\r\r");

// Builds the expected text for a field missing from a dataset. For "XYZ" in "cdsCabRel" it starts
// `O Campo "XYZ" não foi encontrado na tabela cdsCabRel!! `. With an empty table name, "tabela" is
// followed directly by "!!". The text must match the handler character for character, trailing
// wording included.
QString campoNaoEncontrado(const QString& campo, const QString& tabela)
{
    return QStringLiteral("O Campo \"") + campo + QStringLiteral("\" não foi encontrado na tabela ") + tabela +
           QStringLiteral("!! ") + kComo +
           QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                          "pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no site.");
}

// Builds the expected text for a table the server does not know. Its closing sentence differs from
// the field texts in wording and ends with a space, and the comparison is exact.
QString tabelaDesconhecida(const QString& tabela)
{
    return QStringLiteral("A Tabela \"") + tabela + QStringLiteral("\" não foi encontrada no banco de dados !! ") +
           kComo +
           QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                          "pelo atualizador automático ou pela internet no site. ");
}

// Builds the expected text for an unknown column. The column is named as the server reported it,
// with its qualifier (for example "A.ORDCRE"), and no table name follows "tabela".
QString colunaDesconhecida(const QString& coluna)
{
    return QStringLiteral("O Campo \"") + coluna + QStringLiteral("\" não foi encontrado na tabela !! ") + kComo +
           QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das tabelas\"-\"TABDEF\" "
                          "através do módulo \"atualizador automático via internet\" ou pelo site.");
}

using Make = std::function<std::unique_ptr<std::exception>()>;

// Captures the constructor arguments by value, so every call of the returned function builds a new
// exception. This lets `cases()` be walked twice, at 185 and at 207, with fresh objects each time.
template <class E, class... A>
Make make(A... a)
{
    return [=] { return std::unique_ptr<std::exception>(new E(a...)); };
}

// The message is converted from UTF-8 so that the accented texts in the cases reach the exception
// intact.
Make dbError(const char* m) { return make<db::EDatabaseError>(QString::fromUtf8(m)); }
// `code` and `lost` go to the `ESqlError` constructor. The lost-connection case passes true, and
// its expected `reconnect` is true.
Make sqlError(const char* m, int code, bool lost) { return make<db::ESqlError>(QString::fromUtf8(m), code, lost); }

// One row of the decision table. It gives the error to raise, the debugger flag handed to
// `DecideAppException`, and the caption, icon, text and reconnect flag expected back.
struct Case {
    const char* name;
    Make error;
    // Only the access-violation cases vary this. The same error is silent without a debugger and
    // shown with one.
    bool debugger;
    QString caption;  // empty: nothing is shown
    MsgIcon icon;
    QString text;
    // True only where the text reports a lost or unreachable connection.
    bool reconnect;
};

std::vector<Case> cases()
{
    // An empty string, used as both caption and text where the handler shows nothing. The test
    // then checks only that the text is empty.
    const QString none;
    // The order is free, because each case is checked alone. An InterBase code missing from the
    // handler's table, an empty database error, an access violation without a debugger, and an
    // abort all expect silence. "Key violation" alone gives a warning, while "Key violation." with
    // its period gives the longer informational text.
    return {
        {"interbase code in table", make<EIBInterBaseError>(QStringLiteral("violation"), 335544665), false, kAtencao,
         MsgIcon::Information, "Chave Primária já existente. Regitro não pode ser duplicado", false},
        {"interbase code appends message", make<EIBInterBaseError>(QStringLiteral("lock"), 335544472), false, kAtencao,
         MsgIcon::Information, "Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administradorlock", false},
        {"interbase internal error", make<EIBInterBaseError>(QStringLiteral("bug"), 335544415), false, kAtencao,
         MsgIcon::Information, "Internal ERROR. bug", false},
        {"interbase code outside table", make<EIBInterBaseError>(QStringLiteral("Key violation"), 335544999), false,
         none, MsgIcon::None, none, false},
        {"vendor library of another architecture", make<EFDException>(QStringLiteral("Cannot LOAD vendor library [x]: wrong ARCHITECTURE")),
         false, kAtencao, MsgIcon::Error,
         QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de mesma versão e 32 "
                        "bits (x86).\r\rCannot LOAD vendor library [x]: wrong ARCHITECTURE"),
         false},
        {"second kind of connection takes the chain", make<EFDException>(QStringLiteral("Key violation")), false,
         kAtencao, MsgIcon::Warning, "Não foi possível inserir este Registro. Violação de Chave!!", false},
        {"field not found in a named dataset", dbError("cdsCabRel: Field 'XYZ' not found"), false, kEstrutura,
         MsgIcon::Information, campoNaoEncontrado("XYZ", "cdsCabRel"), false},
        {"field not found without a dataset name", dbError("Field 'XYZ' not found"), false, kEstrutura,
         MsgIcon::Information, campoNaoEncontrado("XYZ", ""), false},
        {"field type changed", dbError("qrCliente: Field 'VALOR' is not of the expected type"), false, kEstrutura,
         MsgIcon::Information,
         QStringLiteral("O Tipo do Campo \"VALOR\" foi modificado !!  \rAtualize a estrutura dos arquivos!!!\rEntre no "
                        "\"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da "
                        "Estrutura\"!!!\r\rCaso a atualização não resolver o problema, atualize a \"Definição das "
                        "tabelas\" pela internet no site."),
         false},
        {"exact key violation", dbError("Key violation"), false, kAtencao, MsgIcon::Warning,
         "Não foi possível inserir este Registro. Violação de Chave!!", false},
        {"longer key violation", dbError("Key violation."), false, kAtencao, MsgIcon::Information,
         "Violação de chave primária! Código já existe! Verifique! \rKey violation.", false},
        {"master with details", dbError("Master has detail records. Cannot delete or modify."), false, kAtencao,
         MsgIcon::Information,
         "Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente "
         "novamente...",
         false},
        {"bad date", dbError("'31/02/2024' is not a valid date and time for field 'DATA'"), false, kAtencao,
         MsgIcon::Information, "Data inválida, favor redigitá-la.", false},
        {"required field", dbError("Field 'NOME' must have a value"), false, kAtencao, MsgIcon::Information,
         "O Campo 'NOME' deve ser preenchido!!", false},
        {"required field of the provider", dbError("Field value required. Field: NOME"), false, kAtencao,
         MsgIcon::Information, "O Campo NOME deve ser preenchido!!", false},
        {"record deleted", dbError("Record/Key deleted"), false, kAtencao, MsgIcon::Information,
         "Este registro foi excluído por outro usuário!!", false},
        {"closed dataset, exact", dbError("Cannot perform this operation on a closed dataset"), false, kAtencao,
         MsgIcon::Information, "Um Arquivo utilizado por esta janela não está Aberto!!", false},
        {"missing file", dbError("Table does not exist. File: CADCLI.DB"), false, kAtencao, MsgIcon::Information,
         "O Arquivo não existe. -> CADCLI.DB", false},
        {"empty dataset", dbError("qrAux: Cannot perform this operation on an empty dataset"), false, kAtencao,
         MsgIcon::Information, "Operação inválida em uma tabela vazia!!", false},
        {"range of a renamed field", dbError("150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100"),
         false, kAtencao, MsgIcon::Information,
         "O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar entre  <0>  e  "
         "<100%>",
         false},
        {"range of a field whose name holds 'to'", dbError("7 is not a valid value for field 'Desconto'. The allowed range is 1 to 5"),
         false, kAtencao, MsgIcon::Information,
         "O Valor Informado de: <7%> é Inválido!!  O Valor do Campo  <Desconto>  deve estar entre  <1>  e  <5%>", false},
        {"range text without its bounds", dbError("x is not a valid value for field"), false, kAtencao,
         MsgIcon::Information,
         "O Valor Informado de: <x%> é Inválido!!  O Valor do Campo  <>  deve estar entre  <>  e  <%>", false},
        {"database error reporting the network", dbError("unable to complete network request to host"), false, kAtencao,
         MsgIcon::Information, kFalha + "unable to complete network request to host", true},
        {"other database error as it is", dbError("Cannot modify a read-only dataset"), false, kAtencao,
         MsgIcon::Information, "Cannot modify a read-only dataset", false},
        {"empty database error", dbError(""), false, none, MsgIcon::None, none, false},
        {"conversion error", make<rtl::EConvertError>(QStringLiteral("'abc' is not a valid integer value")), false,
         kAtencao, MsgIcon::Information,
         "Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro "
         "Ocorreu:'abc' is not a valid integer value",
         false},
        {"access violation without a debugger", make<rtl::EAccessViolation>(QStringLiteral("Access violation at 0")),
         false, none, MsgIcon::None, none, false},
        {"access violation under a debugger", make<rtl::EAccessViolation>(QStringLiteral("Access violation at 0")),
         true, kAtencao, MsgIcon::Information,
         "Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote o módulo que você está "
         "operando\r e contate seu representante...\r\rAccess violation at 0",
         false},
        {"silent abort", make<rtl::EAbort>(), false, none, MsgIcon::None, none, false},
        {"table unknown from the server",
         sqlError("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nTABDEF_X\nAt line 1, column 15", -204, false),
         false, kEstrutura, MsgIcon::Information, tabelaDesconhecida("TABDEF_X"), false},
        {"table unknown at the start of the text", make<rtl::Exception>(QStringLiteral("Table unknown\nFOO\nAt line 1")),
         false, kEstrutura, MsgIcon::Information, tabelaDesconhecida("FOO"), false},
        {"column unknown from the server",
         sqlError("Dynamic SQL Error\nSQL error code = -206\nColumn unknown\nA.ORDCRE\nAt line 1, column 8", -206, false),
         false, kEstrutura, MsgIcon::Information, colunaDesconhecida("A.ORDCRE"), false},
        {"column unknown ending the text", make<std::runtime_error>("column unknown\nBAR"), false, kEstrutura,
         MsgIcon::Information, colunaDesconhecida("BAR"), false},
        {"lost connection as the server first reports it",
         sqlError("Error reading data from the connection.", -902, true), false, kAtencao, MsgIcon::Information,
         kFalha + "Error reading data from the connection.", true},
        {"unreachable server in any letter case",
         make<rtl::Exception>(QStringLiteral("Unable To Complete network request to host \"srv\"")), false, kAtencao,
         MsgIcon::Information, kFalha + "Unable To Complete network request to host \"srv\"", true},
        {"other server error", sqlError("violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"", -803, false),
         false, kAtencao, MsgIcon::Information,
         "O seguinte erro ocorreu...\rErro:violation of PRIMARY or UNIQUE KEY constraint \"PK_T\" on table \"T\"", false},
        {"exception of the standard library", make<std::runtime_error>("boom"), false, kAtencao, MsgIcon::Information,
         "O seguinte erro ocorreu...\rErro:boom", false},
    };
}

TEST(AppExceptionDecision, EachErrorGivesItsMessageOrNothing)
{
    // Several cases expect `reconnect`, and the handler is also called for them below. With no
    // data module there is nothing for those calls to reconnect.
    ASSERT_EQ(dm, nullptr) << "the data module would be reconnected";
    // A form built on the stack, so the handler runs without `verificaAppException` installing it.
    TfrmAppException form;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets its own exception object, which the decision and the handler then both
        // read.
        const std::unique_ptr<std::exception> e = c.error();
        // The decision alone, with no message shown. The debugger flag comes from the case here,
        // whereas the handler at 199 decides it for itself.
        const AppExceptionMessage m = DecideAppException(*e, c.debugger);
        EXPECT_EQ(m.text, c.text);
        // Silent cases promise only an empty text, so their caption, icon and flag are not
        // compared.
        if (c.text.isEmpty())
            continue;
        EXPECT_EQ(m.caption, c.caption);
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.reconnect, c.reconnect);
        // The handler takes no debugger flag, so a case that needs one cannot be replayed through
        // it.
        if (c.debugger)
            continue;
        // the handler itself shows exactly that, once
        ui::MessageRecorder rec;
        // The null sender stands for an error raised outside any particular object.
        form.AppException(nullptr, *e);
        ASSERT_EQ(rec.messages.size(), c.text.isEmpty() ? 0 : 1);
        EXPECT_EQ(rec.messages[0].text, c.text);
        EXPECT_EQ(rec.messages[0].caption, c.caption);
        EXPECT_EQ(rec.messages[0].icon, c.icon);
    }
    // nothing at all is shown for the cases that show nothing
    ui::MessageRecorder rec;
    // All silent cases without a debugger share one recorder, so a single stray message from any
    // of them fails the check at 210.
    for (const Case& c : cases())
        if (c.text.isEmpty() && !c.debugger)
            form.AppException(nullptr, *c.error());
    EXPECT_TRUE(rec.messages.isEmpty());
}

TEST(AppExceptionDecision, InterBaseCodes)
{
    // Every code in this list must give some text.
    const int codes[] = {335544321, 335544324, 335544346, 335544363, 335544375, 335544402, 335544404,
                         335544415, 335544451, 335544466, 335544472, 335544517, 335544531, 335544665,
                         335544676, 335544706, 335544721, 335544722, 335544726, 335544741, 335544751,
                         335544753, 335544754, 335544755, 335544756};
    for (int code : codes)
        EXPECT_FALSE(TrataErroIB(code, "M").isEmpty()) << code;
    // For these codes the text ends with the exception's own message, as in "…Administrador"
    // followed by "lock" in the cases.
    const int appending[] = {335544324, 335544402, 335544415, 335544472, 335544517, 335544706, 335544721, 335544722};
    for (int code : appending)
        EXPECT_TRUE(TrataErroIB(code, "<msg>").endsWith("<msg>")) << code;
    // This code leaves the message out and gives only its fixed text.
    EXPECT_FALSE(TrataErroIB(335544404, "<msg>").contains("<msg>"));
    EXPECT_TRUE(TrataErroIB(335544404, "").startsWith("Foi detecado corrupção no Banco de Dados.\r"));
    // Includes 0, -1, the integers just below the first listed code and just above the last, and
    // an unlisted code between them. Together they show the lookup goes by exact code, not by
    // range.
    for (int code : {0, -1, 335544320, 335544757, 335544700})
        EXPECT_TRUE(TrataErroIB(code, "M").isEmpty()) << code;
}

TEST(AppExceptionDecision, DebuggerIsTheTracerOfTheProcess)
{
    // `TracerPid` reads the number after "TracerPid:" in a status text. 0 means no tracer.
    EXPECT_EQ(TracerPid("Name:\tx\nState:\tR\nTracerPid:\t0\nUid:\t1\n"), 0);
    EXPECT_EQ(TracerPid("Name:\tgdb-target\nTracerPid:\t4711\nUid:\t1\n"), 4711);
    // A text without that line gives 0, the same as no tracer.
    EXPECT_EQ(TracerPid("Name:\tx\n"), 0);
    // the test runs without a debugger (unless someone is debugging it)
    if (qEnvironmentVariableIsEmpty("VELD_UNDER_DEBUGGER")) {
        EXPECT_FALSE(DebuggerAttached());
    }
}

// An object whose event handler lets an exception out, as a window's handler would.
class Thrower : public QObject {
public:
    // Replaced between posts, so one object raises each kind of error in turn.
    std::function<void()> action;
    bool event(QEvent* e) override
    {
        // Only the user event runs the action. Any exception it raises leaves `event` and goes
        // back through the application's dispatch.
        if (e->type() == QEvent::User) {
            action();
            // Marks the event as handled, so the base class never sees it.
            return true;
        }
        return QObject::event(e);
    }
};

TEST(AppExceptionInstall, ExceptionsLeavingEventHandlersReachTheHandlerAndTheProgramGoesOn)
{
    // The handler is installed on the application object, so one must exist.
    ui::Application* app = ui::Application::Instance();
    ASSERT_NE(app, nullptr);
    // Creates the global form and points the application's exception event at it.
    verificaAppException();
    TfrmAppException* form = frmAppException;
    ASSERT_NE(form, nullptr);
    // The form only presents messages, so it is never shown itself.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "frmAppException");
    EXPECT_EQ(form->size(), QSize(234, 160));
    verificaAppException();
    // Calling it again reuses the existing form and does not create a second one.
    EXPECT_EQ(frmAppException, form) << "a second call only re-assigns the event";

    ui::MessageRecorder rec;
    Thrower t;
    t.action = [] { throw db::EDatabaseError(QStringLiteral("Key violation")); };
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    // Delivers the posted event at once, in this call. The exception is handled there and the test
    // carries on, which is what "the program goes on" means here.
    QCoreApplication::sendPostedEvents(&t);
    // An abort counts as a silent error, so it adds no message.
    t.action = [] { rtl::Abort(); };
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&t);
    // A thrown value that is not a `std::exception` still reaches the handler and is reported as
    // an unknown error.
    t.action = [] { throw 42; };
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&t);
    // Three errors give two messages, because the abort shows nothing.
    ASSERT_EQ(rec.messages.size(), 2);
    EXPECT_EQ(rec.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(rec.messages[0].text, "Não foi possível inserir este Registro. Violação de Chave!!");
    EXPECT_EQ(rec.messages[1].text, "O seguinte erro ocorreu...\rErro:Erro desconhecido");

    // Destroys the form and clears the application's event, so later tests start with no handler
    // installed.
    ReleaseAppExceptionHandler();
    EXPECT_EQ(frmAppException, nullptr);
    EXPECT_FALSE(app->OnException);
}

TEST(AppExceptionInstall, TheHandlerNeverRaises)
{
    TfrmAppException form;
    // even a failing message box stays inside the handler
    const ui::MessagePresenter previous =
        ui::SetMessagePresenter([](const ui::MessageRequest&) -> int { throw std::runtime_error("no display"); });
    // A key violation shows a message, so it meets the throwing presenter.
    EXPECT_NO_THROW(form.AppException(nullptr, db::EDatabaseError(QStringLiteral("Key violation"))));
    // A lost connection also takes the reconnect path. That path has to keep a failing message box
    // inside the handler too.
    EXPECT_NO_THROW(form.AppException(nullptr, db::ESqlError(QStringLiteral("Error writing data to the connection."), -902, true)));
    ui::SetMessagePresenter(previous);
}

}  // namespace
