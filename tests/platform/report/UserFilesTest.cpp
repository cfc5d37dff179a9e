// Where the preview puts the user's files, offscreen: "Gravar em arquivo" and printing to a file
// propose the documents folder when it exists and the home folder otherwise; a spreadsheet that no
// program opens after writing is named in a message box.

#include "ReportTestSupport.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using report::PreviewDialog;
using report::Report;

namespace {

const char* const kLayout = R"({
  "name": "Relatorio", "title": "Quadro 03", "page": {"size": "A4"}, "pipeline": "T",
  "file": {"format": "PDF", "fileName": "($MyDocuments)\\Report.pdf"},
  "bands": {
    "detail": {"height": 5, "components": [
      {"type": "dbtext", "field": "CONTA", "width": 40, "height": 4},
      {"type": "dbtext", "field": "SALDO", "left": 100, "width": 40, "height": 4, "displayFormat": "#,0.00;-#,0.00"}]}
  }})";

// A home folder of the test's own, with no user-dirs configuration: the documents folder is
// $HOME/Documents.
class UserHome {
public:
    UserHome() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QFile::encodeName(dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(".config")));
    }
    ~UserHome()
    {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }
    QTemporaryDir dir;

private:
    QByteArray home_, config_;
};

struct Fixture {
    Fixture()
    {
        table = rt::Table({{"CONTA", db::FieldType::String, 16}, {"SALDO", db::FieldType::Float}},
                          {{QStringLiteral("12345-6"), 1234.56}, {QStringLiteral("7788-9"), -0.5}});
        report.LoadFromJson(kLayout);
        report.SetPipeline("T", table.get());
    }
    std::unique_ptr<db::ClientDataSet> table;
    Report report;
};

// Runs `inPreview` in the report's preview, then closes it.
void inPreview(Report& r, const std::function<void(PreviewDialog*)>& inPreview)
{
    bool ran = false;
    rt::WhenLaidOut([&](PreviewDialog* preview) {
        ran = true;
        inPreview(preview);
        preview->findChild<QAction*>("actClose")->trigger();
    });
    r.Print();
    EXPECT_TRUE(ran);
}

}  // namespace

TEST(ReportPreviewFiles, ProposedInTheDocumentsFolderWhenItExistsElseInTheHomeFolder)
{
    UserHome home;
    Fixture f;
    for (const bool documents : {false, true}) {
        SCOPED_TRACE(documents ? "with a documents folder" : "without a documents folder");
        if (documents) {
            ASSERT_TRUE(QDir(home.dir.path()).mkdir("Documents"));
        }
        const QString folder = documents ? home.dir.filePath("Documents") : home.dir.path();
        EXPECT_EQ(report::UserFilesFolder(), folder);
        inPreview(f.report, [&](PreviewDialog* preview) {
            QString chosenFolder, chosenFile, printFile;
            QTimer::singleShot(0, [&] {
                auto* chooser = rt::Modal<QFileDialog>();
                ASSERT_NE(chooser, nullptr);
                chosenFolder = chooser->directory().absolutePath();
                chosenFile = chooser->selectedFiles().value(0);
                chooser->reject();
            });
            preview->findChild<QAction*>("actSave")->trigger();
            EXPECT_EQ(chosenFolder, folder);
            EXPECT_EQ(chosenFile, folder + "/Report.pdf");

            QTimer::singleShot(0, [&] {
                auto* print = rt::Modal<QPrintDialog>();
                ASSERT_NE(print, nullptr);
                auto* file = print->findChild<QLineEdit*>("filename");
                ASSERT_NE(file, nullptr);
                printFile = file->text();
                print->reject();
            });
            preview->findChild<QAction*>("actPrint")->trigger();
            EXPECT_EQ(printFile, folder + "/Quadro 03.pdf");
        });
    }
}

namespace {
QStringList g_warnings;
QtMessageHandler g_nextHandler = nullptr;
void recordWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
    g_nextHandler(type, context, message);
}
}  // namespace

TEST(ReportPreviewFiles, ASpreadsheetThatNoProgramOpensIsNamedInAMessage)
{
    // the window-less platform opens no file, as a machine without a spreadsheet program
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    QTemporaryDir dir;
    const QString path = dir.filePath("quadro 03.xlsx");
    Fixture f;
    f.report.Xlsx.OpenAfterWriting = true;
    report::AllowOpeningFiles(true);
    ui::MessageRecorder messages;
    g_nextHandler = qInstallMessageHandler(recordWarnings);
    inPreview(f.report, [&](PreviewDialog* preview) {
        QTimer::singleShot(0, [&] {
            auto* chooser = rt::Modal<QFileDialog>();
            ASSERT_NE(chooser, nullptr);
            chooser->selectNameFilter("Planilha Excel (*.xlsx)");
            chooser->selectFile(path);
            static_cast<QDialog*>(chooser)->accept();
        });
        preview->findChild<QAction*>("actSave")->trigger();
        EXPECT_TRUE(preview->isVisible());
    });
    qInstallMessageHandler(g_nextHandler);
    report::AllowOpeningFiles(false);

    EXPECT_TRUE(QFileInfo(path).size() > 0);
    ASSERT_EQ(messages.messages.size(), 1);
    const ui::MessageRequest& m = messages.messages.first();
    EXPECT_EQ(m.caption, "Quadro 03");
    EXPECT_EQ(m.icon, ui::MsgIcon::Information);
    EXPECT_EQ(m.text, QString::fromUtf8("A planilha foi gravada em\r%1\r\rNenhum programa deste computador a abriu: "
                                        "abra-a com um programa de planilhas.")
                          .arg(path));
    // the message says it, not a line on standard error
    for (const QString& w : g_warnings)
        EXPECT_FALSE(w.contains("quadro 03.xlsx")) << w.toStdString();
}
