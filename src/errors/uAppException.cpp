/*
 * Turns an exception that reaches the application's handler into at most one Portuguese message
 * box, and reopens the data module's connection when the error means the server connection was
 * lost. DecideAppException picks the text by exception type, then by matching English driver and
 * dataset texts with 1-based position helpers, with TrataErroIB for server error codes; an empty
 * text means nothing is shown. InstallAppExceptionHandler creates the single TfrmAppException and
 * routes Application::OnException to its AppException, which ignores everything once a stop signal
 * has been received; ReleaseAppExceptionHandler undoes both. Reconnect closes and reopens
 * dm->Conexao and is guarded against nesting.
 */
#include "errors/uAppException.h"

#include "data/BaseDados.h"
#include "platform/db/StopSignals.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"

#include <QDebug>
#include <QFile>
#include <climits>

// The one handler form; created by InstallAppExceptionHandler, set back to null when the
// application object is destroyed or the handler is released.
TfrmAppException* frmAppException = nullptr;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
const QString kErroEstrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString kFalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");
const QString kErroOcorreu = QStringLiteral("O seguinte erro ocorreu...\rErro:");
const QString kAtualize = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString kComoAtualizar =
    QStringLiteral("Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");

// The messages are matched with 1-based positions (0 = not found) and a copy that clips, so that
// a message shaped otherwise than expected gives short or empty names, never an error.
int pos(const QString& sub, const QString& s, int from = 1)
{
    // Example: pos("b", "abc") is 2; a missing text gives -1 + 1 = 0, and `from` counts from 1
    // like the result.
    return int(s.indexOf(sub, from - 1)) + 1;
}

QString copy(const QString& s, int index, int count)
{
    // An index before the start reads from the first character, and mid clips a count past the
    // end: copy("abc", 2, 99) is "bc".
    if (index < 1)
        index = 1;
    if (count <= 0 || index > s.size())
        return QString();
    return s.mid(index - 1, count);
}

// From the 1-based `start` up to (not including) the first of `stops`, or to the end.
QString upTo(const QString& s, int start, const QString& stops, int maxLength = INT_MAX)
{
    // Example: upTo("'XYZ' x", 2, kNameEnds) is "XYZ".
    QString r = copy(s, start, maxLength);
    for (int i = 0; i < r.size(); ++i)
        if (stops.contains(r[i]))
            return r.left(i);
    return r;
}

const QString kLineBreaks = QStringLiteral("\n\r");
const QString kNameEnds = QStringLiteral("'\n\r");

QString messageOf(const std::exception& E)
{
    // Our rtl exceptions carry their text in Message(); any other std::exception gives what() read
    // as UTF-8.
    if (const auto* re = dynamic_cast<const rtl::Exception*>(&E))
        return re->Message();
    return QString::fromUtf8(E.what());
}

// A lost server connection: the driver's "Unable to complete network request", or an error our
// database layer marks as such (Firebird first reports "Error reading/writing data to the
// connection" on an attachment whose server went away).
bool lostConnection(const std::exception& E, const QString& upper)
{
    // `upper` is the message already upper-cased, so this check ignores letter case.
    if (upper.contains(QLatin1String("UNABLE TO COMPLETE")))
        return true;
    const auto* sql = dynamic_cast<const db::ESqlError*>(&E);
    return sql && sql->LostConnection();
}

// Builds the box's content; default icon Information and caption kAtencao.
AppExceptionMessage show(const QString& text, ui::MsgIcon icon = ui::MsgIcon::Information,
                         const QString& caption = kAtencao)
{
    AppExceptionMessage m;
    m.caption = caption;
    m.text = text;
    m.icon = icon;
    return m;
}

AppExceptionMessage showAndReconnect(const QString& M)
{
    // The server's text follows the fixed retry notice, and reconnect tells AppException to reopen
    // dm->Conexao after the box is shown.
    AppExceptionMessage m = show(kFalhaConexao + M);
    m.reconnect = true;
    return m;
}

QString rangeMessage(const QString& M)
{
    const int v = pos(QStringLiteral("is not a valid value for"), M);
    const int r = pos(QStringLiteral("The allowed range is"), M);
    // the "to" between the two bounds (a field name may hold one too)
    const int t = r > 0 ? pos(QStringLiteral("to"), M, r + 20) : 0;
    const QString valor = copy(M, 1, v - 1).trimmed();
    // For "150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100": v = 5,
    // so the name starts at v+32 = 37, past "field '"; r = 49 gives a count of 49-3-37 = 9,
    // "PercPerda"; t = 72, so minimo is the 3 characters from 69 (" 0 ") and maximo starts at 74
    // (" 100"), both trimmed.
    QString campo = copy(M, v + 32, r - 3 - (v + 32)).trimmed();
    const QString minimo = copy(M, r + 20, t - (r + 20)).trimmed();
    const QString maximo = (t > 0 ? copy(M, t + 2, INT_MAX) : QString()).trimmed();
    // Two known field names get a Portuguese label; any other name is shown as written.
    if (campo == QLatin1String("PercConsumo"))
        campo = QStringLiteral("Percentual de Consumo");
    else if (campo == QLatin1String("PercPerda"))
        campo = QStringLiteral("Percentual da Perda");
    return QStringLiteral("O Valor Informado de: <") + valor + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") +
           campo + QStringLiteral(">  deve estar entre  <") + minimo + QStringLiteral(">  e  <") + maximo +
           QStringLiteral("%>");
}

// Texts of the dataset, field and client-dataset layers.
AppExceptionMessage messageChain(const std::exception& E, const QString& M)
{
    // The checks run in this order and the first match decides.
    const QString U = M.toUpper();
    // "Field" is matched with its capital letter; the other words are matched on the upper-cased
    // text.
    const bool hasField = M.contains(QLatin1String("Field"));
    if (hasField && (U.contains(QLatin1String("NOT FOUND")) || U.contains(QLatin1String("IS NOT OF THE EXPECTED TYPE")))) {
        // "cdsCabRel: Field 'XYZ' not found": the table before ": Field", the name between quotes
        const int s = pos(QStringLiteral("Field"), M);
        // For "cdsCabRel: Field 'XYZ' not found": s = 12, T is the 9 characters before ": "
        // ("cdsCabRel"), and F starts at s+7 = 19, past "Field '", up to the closing quote: "XYZ".
        const QString T = copy(M, 1, s - 3);
        const QString F = upTo(M, s + 7, kNameEnds);
        if (U.contains(QLatin1String("NOT FOUND")))
            return show(QStringLiteral("O Campo \"") + F + QStringLiteral("\" não foi encontrado na tabela ") + T +
                            QStringLiteral("!! ") + u'\r' + kAtualize + u'\r' + kComoAtualizar + QStringLiteral("\r\r") +
                            QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                           "tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet no "
                                           "site."),
                        ui::MsgIcon::Information, kErroEstrutura);
        return show(QStringLiteral("O Tipo do Campo \"") + F + QStringLiteral("\" foi modificado !!  ") + u'\r' +
                        kAtualize + u'\r' +
                        QStringLiteral("Entre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de "
                                       "Dados\" - \"Correção da Estrutura\"!!!") +
                        QStringLiteral("\r\r") +
                        QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                       "tabelas\" pela internet no site."),
                    ui::MsgIcon::Information, kErroEstrutura);
    }
    // Only the exact text; a longer message containing "Key violation" falls through to a later
    // branch that appends it.
    if (M == QLatin1String("Key violation"))
        return show(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"), ui::MsgIcon::Warning);
    if (M == QLatin1String("Master has detail records. Cannot delete or modify."))
        return show(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                                   "cadastro(s).\r\rVerifique e tente novamente..."));
    if (M.contains(QLatin1String("a valid date")))
        return show(QStringLiteral("Data inválida, favor redigitá-la."));
    // For "Field NOME must have a value": p = 12 and the name is the p-8 = 4 characters from
    // position 7, past "Field ": "NOME".
    if (const int p = pos(QStringLiteral("must have a value"), M))
        return show(QStringLiteral("O Campo ") + copy(M, 7, p - 8) + QStringLiteral(" deve ser preenchido!!"));
    if (M.contains(QLatin1String("Record locked by another user")))
        return show(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                                   "Verifique, ou tente mais tarde."));
    if (M == QLatin1String("Record/Key deleted"))
        return show(QStringLiteral("Este registro foi excluído por outro usuário!!"));
    if (M.contains(QLatin1String("Field value required"))) {
        const int q = pos(QStringLiteral("Field:"), M);
        return show(QStringLiteral("O Campo ") + copy(M, q + 7, q + 27) + QStringLiteral(" deve ser preenchido!!"));
    }
    if (M == QLatin1String("Cannot perform this operation on a closed dataset"))
        return show(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"));
    if (M.contains(QLatin1String("There is no default printer currently selected")))
        return show(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."));
    if (M.contains(QLatin1String("Table does not exist")))
        return show(QStringLiteral("O Arquivo não existe. -> ") + copy(M, pos(QStringLiteral("File:"), M) + 6, INT_MAX));
    if (M.contains(QLatin1String("Dataset not in edit or insert mode")))
        return show(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"));
    if (M.contains(QLatin1String("Cannot focus a disable")))
        return show(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"));
    if (M.contains(QLatin1String("empty dataset")))
        return show(QStringLiteral("Operação inválida em uma tabela vazia!!"));
    if (M.contains(QLatin1String("Circular datalinks are not")))
        return show(QStringLiteral("Ocorreu um Circular Datalink!!"));
    if (M.contains(QLatin1String("is not a valid floating point")))
        return show(QStringLiteral("Número inválido favor redigitá-lo!"));
    if (M.contains(QLatin1String("Key violation")))
        return show(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r") + M);
    if (M.contains(QLatin1String("Invalid input value.")))
        return show(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                                   "conteúdo anterior"));
    if (M.contains(QLatin1String("is not a valid value for field")))
        return show(rangeMessage(M));
    // A lost connection is tested only after every known text, so the reconnect follows only
    // messages none of them matched.
    if (lostConnection(E, U))
        return showAndReconnect(M);
    // Any other non-empty text is shown as it is; an empty one shows nothing.
    if (!M.isEmpty())
        return show(M);
    return AppExceptionMessage();
}

// Errors of the driver, of the server and of everything else.
AppExceptionMessage lastBranch(const std::exception& E, const QString& M)
{
    const QString U = M.toUpper();
    // Firebird reports "Table unknown" and "Column unknown" on one line and the name on the next;
    // the name is taken from the start of the line after it.
    if (const int a = pos(QStringLiteral("TABLE UNKNOWN"), U)) {
        // "TABLE UNKNOWN" has 13 characters, so a+14 skips it and one following character; the
        // name then runs to the next line break or the end.
        const QString nome = upTo(M, a + 14, kLineBreaks);
        return show(QStringLiteral("A Tabela \"") + nome + QStringLiteral("\" não foi encontrada no banco de dados !! ") +
                        u'\r' + kAtualize + u'\r' + kComoAtualizar + QStringLiteral("\r\r") +
                        QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                       "tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet no site. "),
                    ui::MsgIcon::Information, kErroEstrutura);
    }
    if (const int c = pos(QStringLiteral("COLUMN UNKNOWN"), U)) {
        // Likewise 7 + 8 skips the 14 characters of "COLUMN UNKNOWN" and one more; the name is
        // capped at 20000 characters.
        const QString nome = upTo(M, c + 7 + 8, kLineBreaks, 20000);
        return show(QStringLiteral("O Campo \"") + nome + QStringLiteral("\" não foi encontrado na tabela !! ") + u'\r' +
                        kAtualize + u'\r' + kComoAtualizar + QStringLiteral("\r\r") +
                        QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                                       "tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via "
                                       "internet\" ou pelo site."),
                    ui::MsgIcon::Information, kErroEstrutura);
    }
    if (lostConnection(E, U))
        return showAndReconnect(M);
    // Anything not matched is shown whole after the generic "O seguinte erro ocorreu" prefix.
    return show(kErroOcorreu + M);
}

}  // namespace

QString TrataErroIB(int code, const QString& M)
{
    // Codes not listed give an empty text, and DecideAppException then shows nothing for that
    // error; entries that add M put the server's message straight after the fixed text.
    switch (code) {
    case 335544321: return QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte");
    case 335544324: return QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + M;
    case 335544346: return QStringLiteral("Tabelas de Sistema Corrompidas");
    case 335544363:
        return QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ");
    case 335544375:
        return QStringLiteral(
            "O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r"
            "(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo "
            "ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo");
    case 335544402:
    case 335544415: return QStringLiteral("Internal ERROR. ") + M;
    case 335544404:
        return QStringLiteral("Foi detecado corrupção no Banco de Dados.\rAnote o módulo que você está operando e "
                              "entre em contato com o suporte.");
    case 335544451:
        return QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
                              "atualizado por outro Usuário");
    case 335544466:
        return QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não "
                              "foram excluídos");
    case 335544472:
        return QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + M;
    case 335544517: return QStringLiteral("Exceção encontrata no banco de dados. ") + M;
    case 335544531: return QStringLiteral("Voce não pode entrar com um Registro NULO.");
    case 335544665: return QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado");
    case 335544676: return QStringLiteral("Falta de Memória no Servidor Interbase");
    case 335544706: return QStringLiteral("O Nome do Servidor não foi Encontrado ") + M;
    case 335544721: return QStringLiteral("O servidor de rede selecionado no SetupServer não foi encontrado ") + M;
    case 335544722: return QStringLiteral("Erro na Conexão de Rede Local ") + M;
    case 335544726: return QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede");
    case 335544741:
        return QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
                              "\rlocalidade selecionada ou tente mais tarde.");
    case 335544751:
        return QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido");
    case 335544753: return QStringLiteral("Usuário Já Existente no Interbase");
    case 335544754: return QStringLiteral("Erro Adicionando Usuário");
    case 335544755: return QStringLiteral("Erro Modificando dados do Usuário");
    case 335544756: return QStringLiteral("Erro deletando Usuário do Servidor Interbase");
    default: return QString();
    }
}

AppExceptionMessage DecideAppException(const std::exception& E, bool debuggerAttached)
{
    const QString M = messageOf(E);
    // EAbort is the silent exception: no box at all.
    if (dynamic_cast<const rtl::EAbort*>(&E))
        return AppExceptionMessage();
    // The type tests run in this order and the first that matches decides; an InterBase error is
    // judged only by its code.
    if (const auto* ib = dynamic_cast<const EIBInterBaseError*>(&E)) {
        const QString text = TrataErroIB(ib->IBErrorCode(), M);
        return text.isEmpty() ? AppExceptionMessage() : show(text);
    }
    if (dynamic_cast<const EFDException*>(&E)) {
        const QString lower = M.toLower();
        // Both words must appear, in any letter case; the message gets the Error icon with the
        // server text after it.
        if (lower.contains(QLatin1String("cannot load vendor library")) && lower.contains(QLatin1String("architecture")))
            return show(QStringLiteral("DLL de conexão “FBCLIENT.DLL” do Firebird instalado no servidor deve ser de "
                                       "mesma versão e 32 bits (x86).\r\r") +
                            M,
                        ui::MsgIcon::Error);
        // Any other error of this type goes through the same text matching as dataset errors.
        return messageChain(E, M);
    }
    if (dynamic_cast<const db::EDatabaseError*>(&E))
        return messageChain(E, M);
    if (dynamic_cast<const rtl::EConvertError*>(&E))
        return show(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa "
                                   "permitida! O seguinte Erro Ocorreu:") +
                    M);
    // Access violations are shown only while a debugger is attached (see DebuggerAttached);
    // otherwise they pass silently.
    if (dynamic_cast<const rtl::EAccessViolation*>(&E)) {
        if (!debuggerAttached)
            return AppExceptionMessage();
        return show(QStringLiteral("Erro de violação de compartilhamento de Memória.\rErro interno da aplicação.Anote "
                                   "o módulo que você está operando\r e contate seu representante...\r\r") +
                    M);
    }
    return lastBranch(E, M);
}

// Example: a line "TracerPid:\t4711" gives 4711, since mid(10) skips the 10 characters of
// "TracerPid:". No such line, or text that is not a number, gives 0.
int TracerPid(const QByteArray& procStatus)
{
    for (const QByteArray& line : procStatus.split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt();
    return 0;
}

bool DebuggerAttached()
{
    QFile f(QStringLiteral("/proc/self/status"));
    // Where /proc/self/status cannot be opened the answer is false.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return TracerPid(f.readAll()) != 0;
}

TfrmAppException::TfrmAppException(QWidget* parent) : TForm<QWidget>(parent)
{
    setObjectName(QStringLiteral("frmAppException"));
    setWindowTitle(QStringLiteral("frmAppException"));
    resize(234, 160);
}

void TfrmAppException::AppException(QObject*, const std::exception& E)
{
    // After a stop signal the program is ending: what failed then (the statement it cancelled) is
    // its doing, not an error to show.
    if (db::StopRequested())
        return;
    try {
        // The message is decided first and shown only when it has text; the reconnect comes after
        // the box, so the user reads the reason before the connection is reopened.
        const AppExceptionMessage m = DecideAppException(E, DebuggerAttached());
        if (m.text.isEmpty())
            return;
        ui::ShowMessageBox(m.text, m.caption, m.icon);
        if (m.reconnect)
            Reconnect();
    } catch (...) {
        // the handler is the last stop: nothing may leave it
        qWarning() << "the error handler failed";
    }
}

void TfrmAppException::Reconnect()
{
    // A lost connection met while reconnecting is reported below, never reconnected again.
    if (reconnecting_ || !dm)
        return;
    // Set before Open so that a lost-connection message met during the attempt does not start a
    // nested reconnect; the catches below let every path reach the reset.
    reconnecting_ = true;
    db::SqlConnection& conexao = dm->Conexao;
    try {
        conexao.Close();
        // runs the before-connect handler again: configuration and test connection
        conexao.Open();
    } catch (const rtl::EAbort&) {
        // the before-connect handler has said why and stopped the connect
    } catch (const std::exception& e) {
        // On any other failure the connection is left closed and the reason shown with the generic
        // prefix.
        conexao.Close();
        ui::ShowMessageBox(kErroOcorreu + messageOf(e), kAtencao, ui::MsgIcon::Information);
    } catch (...) {
        conexao.Close();
    }
    reconnecting_ = false;
}

void InstallAppExceptionHandler()
{
    // Without an application object nothing is installed.
    ui::Application* app = ui::Application::Instance();
    if (!app)
        return;
    // The form is made once; the destroyed hook only forgets it, so calling this again just
    // re-assigns OnException.
    if (!frmAppException) {
        frmAppException = new TfrmAppException();
        QObject::connect(app, &QObject::destroyed, [] { frmAppException = nullptr; });
    }
    // The handler looks the form up at each call, so once the application is destroyed or the
    // handler released it does nothing.
    app->OnException = [](const std::exception& e) {
        if (frmAppException)
            frmAppException->AppException(nullptr, e);
    };
}

void ReleaseAppExceptionHandler()
{
    // The handler is cleared first, so no exception reaches the form while it is being deleted.
    if (ui::Application* app = ui::Application::Instance())
        app->OnException = nullptr;
    delete frmAppException;
    frmAppException = nullptr;
}
