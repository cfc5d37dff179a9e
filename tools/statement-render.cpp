// Prints one statement of a configured installation to a file, through the statement's own dialog
// and data module, without a window (the usage text below says how to call it).
//
// The statement is written beside ARQUIVO under a temporary name and replaces ARQUIVO only once it
// is complete and every byte of it reached the disk. Whatever stops it (a message of the program, a
// database error, a disk that fills, an ARQUIVO that is a folder, a device or a link) leaves ARQUIVO
// as it was and ends with status 1 and the cause on standard error, in Portuguese. The program goes
// on after some of its messages (one shown while it starts, for one) and would print all the same;
// a statement printed after one is not the one asked for, so here the first message stops the print
// before its file is made. Status 2 is kept for a command line that cannot be used: nothing was read
// or written then. SIGINT and SIGTERM end it at once, by the signal, removing the statement written
// so far.

#include "app/Shutdown.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/StopSignals.h"
#include "platform/report/Report.h"
#include "platform/report/ReportErrors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/uQuadro.h"

#include <QCheckBox>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QTextStream>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

const char* const kUso =
    "Uso: statement-render --ini-dir PASTA --quadro 1..5 --out ARQUIVO.pdf|ARQUIVO.xlsx [--hide-zero]\n"
    "\n"
    "Imprime um quadro da instalação cujo VELD.INI está em PASTA (ela faz as vezes da pasta do\n"
    "programa), sem janela, em PDF/A ou em planilha XLSX, conforme a extensão de ARQUIVO.\n"
    "  --ini-dir PASTA   a pasta do VELD.INI\n"
    "  --quadro N        o quadro, de 1 a 5\n"
    "  --out ARQUIVO     o arquivo a gravar; um que já exista só é substituído por um quadro\n"
    "                    completo, gravado inteiro no disco\n"
    "  --hide-zero       quadro 03: omite as contas com saldo zerado\n"
    "\n"
    "Termina com 0 quando o quadro foi gravado; com 1 quando não foi (ARQUIVO fica como estava e a\n"
    "causa vai para a saída de erros: a mensagem do programa, o disco, um ARQUIVO que é uma pasta,\n"
    "um dispositivo, um link ou somente leitura); com 2 quando a linha de comando não pode ser usada\n"
    "(nada foi lido nem gravado).\n";

struct Opcoes {
    QString iniDir, out;
    int quadro = 0;
    bool hideZero = false;
};

// The options, or why the command line cannot be used (`ajuda` for --help). A value follows its
// option as the next argument or after "=".
std::optional<Opcoes> lerOpcoes(const QStringList& args, QString& erro, bool& ajuda)
{
    static const QStringList comValor = {QStringLiteral("--ini-dir"), QStringLiteral("--quadro"),
                                         QStringLiteral("--out")};
    QHash<QString, QString> valores;
    Opcoes o;
    for (int i = 1; i < args.size(); ++i) {
        QString nome = args[i];
        std::optional<QString> valor;
        if (const qsizetype igual = nome.indexOf(u'='); nome.startsWith(QLatin1String("--")) && igual > 0) {
            valor = nome.mid(igual + 1);
            nome.truncate(igual);
        }
        if ((nome == QLatin1String("--help") || nome == QLatin1String("-h")) && !valor) {
            ajuda = true;
            return std::nullopt;
        }
        if (nome == QLatin1String("--hide-zero") && !valor) {
            o.hideZero = true;
            continue;
        }
        if (!comValor.contains(nome)) {
            erro = QStringLiteral("opção desconhecida: %1").arg(args[i]);
            return std::nullopt;
        }
        if (!valor && i + 1 < args.size())
            valor = args[++i];
        if (!valor || valor->isEmpty()) {
            erro = QStringLiteral("falta o valor de %1").arg(nome);
            return std::nullopt;
        }
        valores[nome] = *valor;
    }
    for (const QString& nome : comValor)
        if (!valores.contains(nome)) {
            erro = QStringLiteral("informe %1").arg(nome);
            return std::nullopt;
        }
    bool ok = false;
    o.quadro = valores[QStringLiteral("--quadro")].toInt(&ok);
    if (!ok || o.quadro < 1 || o.quadro > 5) {
        erro = QStringLiteral("o quadro vai de 1 a 5, não \"%1\"").arg(valores[QStringLiteral("--quadro")]);
        return std::nullopt;
    }
    o.iniDir = valores[QStringLiteral("--ini-dir")];
    o.out = valores[QStringLiteral("--out")];
    // "   .pdf" or a folder's name ending in "/" names no file: nothing to write to
    if (rtl::NamesNoFile(o.out)) {
        erro = QStringLiteral("falta o nome do arquivo em --out \"%1\"").arg(o.out);
        return std::nullopt;
    }
    return o;
}

// Which file a path names (none: zeros); a file put in its place is another one.
std::pair<dev_t, ino_t> fileAt(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    return {st.st_dev, st.st_ino};
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // The statements are read with the regional settings of Brazil, as the program runs there.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QTextStream err(stderr);
    QString erro;
    bool ajuda = false;
    const std::optional<Opcoes> lidas = lerOpcoes(QCoreApplication::arguments(), erro, ajuda);
    if (ajuda) {
        QTextStream(stdout) << kUso;
        return 0;
    }
    if (!lidas) {
        err << "statement-render: " << erro << "\n\n" << kUso;
        return 2;
    }
    const Opcoes& opcoes = *lidas;
    // as the system reads the name: a ".." after a linked folder is not taken away as text
    const QString out = QDir::isRelativePath(opcoes.out) ? QDir::currentPath() + u'/' + opcoes.out : opcoes.out;

    // Refused when it exists and is not a regular file (opening a pipe would wait for a reader;
    // renaming over a link would replace the link, not the file it names), or is one the user may not
    // write. A path that cannot be looked at is left to the writer, which says why.
    if (const QString r = report::CannotReplaceText(out, out); !r.isEmpty()) {
        err << r << "\n";
        return 1;
    }

    // The writers put the statement beside ARQUIVO under a temporary name and in its place when it is
    // complete. Ctrl+C or a service manager's SIGTERM stops it at once, removing that name.
    rtl::SetTemporaryFileObserver([](const QString& temporary) { db::RemoveOnStopSignal(temporary); });
    db::EndProcessOnStopSignals();
    const auto before = fileAt(out);

    // Every message the program would show is written out; the first one stops the statement.
    QStringList shown;
    ui::SetMessagePresenter([&](const ui::MessageRequest& r) {
        shown << r.caption + QStringLiteral(": ") + r.text;
        return int(ui::mrOk);
    });
    const auto stopIfShown = [&shown] {
        if (!shown.isEmpty())
            rtl::Abort();
    };
    SetProgramFolder(opcoes.iniDir);
    PrepareApplication(app);
    report::AllowOpeningFiles(false);
    // A message shown anywhere before the file is made (while the dialog shows, while the statement
    // reads its data) stops the print there.
    report::RedirectScreenToFile(out, stopIfShown);

    int rc = 0;
    try {
        new Tdm();
        stopIfShown();
        if (app.Terminated() || !dm->qrCliente.Active())
            throw rtl::Exception(
                QStringLiteral("O registro da entidade não pôde ser lido na base de dados do exercício."));
        mexer = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
        dm->qrCliente.Close();
        new TDMImg();
        std::unique_ptr<TFrmQuadroBase> dialogo(CriarDialogoQuadro(opcoes.quadro - 1));
        dialogo->SetPeriodo(QStringLiteral("01.01.") + mexer, QStringLiteral("31.12.") + mexer);
        if (auto* d3 = dynamic_cast<TFrmQuadro03*>(dialogo.get()))
            d3->ckSoContaSaldo->setChecked(opcoes.hideZero);
        dialogo->show();
        stopIfShown();
        dialogo->BtnImprimirClick();
        dialogo->close();
    } catch (const rtl::EAbort&) {
        // stopped after a message, which is in `shown`, or silently by the program
    } catch (const rtl::Exception& e) {
        shown << e.Message();
    } catch (const std::exception& e) {
        shown << QString::fromUtf8(e.what());
    }
    const auto after = fileAt(out);
    if (shown.isEmpty() && (after == before || after.second == 0))
        shown << QStringLiteral("O quadro não foi gravado: o programa terminou sem imprimi-lo.");
    if (!shown.isEmpty() && !db::StopRequested()) {
        for (QString m : std::as_const(shown))
            err << m.replace(u'\r', u'\n') << "\n";
        rc = 1;
    }
    Finalize(nullptr);
    return rc;
}
