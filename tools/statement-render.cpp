// Prints one statement of a configured installation to a file, through the statement's own dialog
// and data module, without a window:
//
//   statement-render --ini-dir DIR --quadro 1..5 --out FILE.pdf|FILE.xlsx [--hide-zero]
//
// DIR holds VELD.INI (it stands for the program's folder). Exits 0 when the file was written;
// otherwise 1, with the message the program would have shown (a failed check, a database error);
// 2 for a bad command line, or an FILE that exists and is not a regular file (a device, a folder, a
// link), which is never touched. The statement is written beside FILE under a temporary name and
// replaces FILE only once it is complete and every byte of it reached the disk: a statement that
// stops, or a disk that fills, leaves the previous FILE as it was.
// SIGINT and SIGTERM end it at once, by the signal, removing the statement written so far.

#include "app/Shutdown.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/db/StopSignals.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeFile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/uQuadro.h"

#include <QCheckBox>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <utility>

namespace {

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
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Prints one statement to a PDF or XLSX file."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("ini-dir"), QStringLiteral("Folder with VELD.INI."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("quadro"), QStringLiteral("Statement number, 1 to 5."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output file (.pdf or .xlsx)."), QStringLiteral("file")});
    parser.addOption({QStringLiteral("hide-zero"), QStringLiteral("Statement 03: leave out zero balances.")});
    parser.process(app);
    QTextStream err(stderr);
    bool ok = false;
    const int quadro = parser.value(QStringLiteral("quadro")).toInt(&ok);
    const QString out = QFileInfo(parser.value(QStringLiteral("out"))).absoluteFilePath();
    if (!parser.isSet(QStringLiteral("ini-dir")) || !ok || quadro < 1 || quadro > 5 || !parser.isSet(QStringLiteral("out"))) {
        err << "usage: statement-render --ini-dir DIR --quadro 1..5 --out FILE.pdf|FILE.xlsx [--hide-zero]\n";
        return 2;
    }
    std::error_code ec;
    const auto kind = std::filesystem::symlink_status(QFile::encodeName(out).toStdString(), ec).type();
    if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular) {
        err << "statement-render: " << out << " exists and is not a regular file; it was left as it is\n";
        return 2;
    }

    // The writers put the statement beside FILE under a temporary name and in FILE's place when it
    // is complete. Ctrl+C or a service manager's SIGTERM stops it at once, removing that name.
    rtl::SetTemporaryFileObserver([](const QString& temporary) { db::RemoveOnStopSignal(temporary); });
    db::EndProcessOnStopSignals();
    const auto before = fileAt(out);

    // Every message the program would show is written out; each one means the statement stopped.
    QStringList shown;
    ui::SetMessagePresenter([&](const ui::MessageRequest& r) {
        QString text = r.text;
        text.replace(u'\r', u'\n');
        shown << r.caption + QStringLiteral(": ") + text;
        return int(ui::mrOk);
    });
    SetProgramFolder(parser.value(QStringLiteral("ini-dir")));
    PrepareApplication(app);
    report::AllowOpeningFiles(false);
    report::RedirectScreenToFile(out);

    int rc = 0;
    try {
        new Tdm();
        if (app.Terminated() || !dm->qrCliente.Active())
            throw rtl::Exception(QStringLiteral("the data module could not start"));
        mexer = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
        dm->qrCliente.Close();
        new TDMImg();
        std::unique_ptr<TFrmQuadroBase> dialogo(CriarDialogoQuadro(quadro - 1));
        dialogo->SetPeriodo(QStringLiteral("01.01.") + mexer, QStringLiteral("31.12.") + mexer);
        if (auto* d3 = dynamic_cast<TFrmQuadro03*>(dialogo.get()))
            d3->ckSoContaSaldo->setChecked(parser.isSet(QStringLiteral("hide-zero")));
        dialogo->show();
        dialogo->BtnImprimirClick();
        dialogo->close();
    } catch (const rtl::Exception& e) {
        shown << e.Message();
    } catch (const std::exception& e) {
        shown << QString::fromUtf8(e.what());
    }
    const auto after = fileAt(out);
    if (shown.isEmpty() && (after == before || after.second == 0))
        shown << QStringLiteral("no file was written");
    if (!shown.isEmpty() && !db::StopRequested()) {
        for (const QString& m : shown)
            err << m << "\n";
        rc = 1;
    }
    Finalize(nullptr);
    return rc;
}
