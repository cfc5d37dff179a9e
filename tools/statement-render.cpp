// Prints one statement of a configured installation to a file, through the statement's own dialog
// and data module, without a window:
//
//   statement-render --ini-dir DIR --quadro 1..5 --out FILE.pdf|FILE.xlsx [--hide-zero]
//
// DIR holds VELD.INI (it stands for the program's folder). Exits 0 when the file was written;
// otherwise 1, with the message the program would have shown (a failed check, a database error).

#include "app/Shutdown.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/report/Report.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "reports/uQuadro.h"

#include <QCheckBox>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <cstdio>
#include <memory>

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
    QFile::remove(out);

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
    if (!shown.isEmpty() || !QFileInfo::exists(out)) {
        for (const QString& m : shown)
            err << m << "\n";
        if (shown.isEmpty())
            err << "no file was written\n";
        rc = 1;
    }
    Finalize(nullptr);
    return rc;
}
