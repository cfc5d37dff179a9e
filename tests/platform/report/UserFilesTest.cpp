// Where the preview puts the user's files, offscreen: "Gravar em arquivo" and printing to a file
// propose the report's title in the documents folder when it exists and the home folder otherwise,
// then the folder last written to; a spreadsheet is handed to the desktop's opener, whose output
// stays out of the terminal, and one that nothing opens is named in a message box; a write that
// fails keeps the earlier file and says why.

#include "ReportTestSupport.h"
#include "support/TestSupport.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <cstdio>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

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
    explicit Fixture(int rows = 2)
    {
        std::vector<QVariantList> data{{QStringLiteral("12345-6"), 1234.56}, {QStringLiteral("7788-9"), -0.5}};
        for (int i = 2; i < rows; ++i)
            data.push_back({QStringLiteral("%1-%2").arg(1000 + i).arg(i % 10), (i % 7 - 3) * 1234.565});
        table = rt::Table({{"CONTA", db::FieldType::String, 16}, {"SALDO", db::FieldType::Float}}, data);
        report.LoadFromJson(kLayout);
        report.SetPipeline("T", table.get());
    }
    std::unique_ptr<db::ClientDataSet> table;
    Report report;
};

// "Gravar em arquivo" in the preview: the file chooser is answered with `path` in `format`, and a
// file of that name is replaced; a chooser still open after that (the program refused the name) is
// closed.
void saveAs(PreviewDialog* preview, const QString& path, report::FileFormat format)
{
    QTimer::singleShot(0, [&] {
        auto* chooser = rt::Modal<QFileDialog>();
        ASSERT_NE(chooser, nullptr);
        chooser->selectNameFilter(format == report::FileFormat::Xlsx ? "Planilha Excel (*.xlsx)" : "Documento PDF (*.pdf)");
        chooser->selectFile(path);
        QTimer::singleShot(0, [] {
            if (auto* replace = rt::Modal<QMessageBox>(); replace && replace->button(QMessageBox::Yes))
                replace->button(QMessageBox::Yes)->click();
        });
        static_cast<QDialog*>(chooser)->accept();
        if (chooser->isVisible())
            chooser->reject();
    });
    preview->findChild<QAction*>("actSave")->trigger();
}

// The folder searched first for programs while the object lives holds a desktop opener, "xdg-open",
// that writes lines to its standard output and error as xdg-open does, notes the file it was given
// in "opened" beside itself and ends with `exitCode`; with an empty `exitCode` the folder holds
// none, and nothing else is searched.
class OpenerOnPath {
public:
    explicit OpenerOnPath(const QString& exitCode) : path_(qgetenv("PATH"))
    {
        if (!exitCode.isEmpty()) {
            QFile script(bin_.filePath("xdg-open"));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\n"
                         "for i in 1 2 3 4 5 6 7 8 9 10; do echo \"xdg-mime: linha $i\"; echo \"aviso $i\" >&2; done\n"
                         "printf '%s' \"$1\" > \"$(dirname \"$0\")/opened.part\"\n"
                         "mv \"$(dirname \"$0\")/opened.part\" \"$(dirname \"$0\")/opened\"\n"
                         "exit " + exitCode.toLatin1() + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", QFile::encodeName(bin_.path()) + (exitCode.isEmpty() ? QByteArray() : ":" + path_));
    }
    ~OpenerOnPath() { qputenv("PATH", path_); }
    // The file the opener was given, once it has noted it (waiting up to 10 s); empty when none.
    QString opened() const
    {
        for (int i = 0; i < 1000 && !QFile::exists(bin_.filePath("opened")); ++i)
            QThread::msleep(10);
        return QString::fromUtf8(rt::Contents(bin_.filePath("opened")));
    }

private:
    QTemporaryDir bin_;
    QByteArray path_;
};

// What this process writes to its standard output and error while the object lives (its children
// included), kept in a file instead of shown.
class CapturedOutput {
public:
    CapturedOutput()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        file_.open();
        out_ = ::dup(1);
        err_ = ::dup(2);
        ::dup2(file_.handle(), 1);
        ::dup2(file_.handle(), 2);
    }
    ~CapturedOutput() { restore(); }
    // Stops capturing; what was written.
    QByteArray take()
    {
        restore();
        return rt::Contents(file_.fileName());
    }

private:
    void restore()
    {
        if (out_ < 0)
            return;
        std::fflush(stdout);
        std::fflush(stderr);
        ::dup2(out_, 1);
        ::dup2(err_, 2);
        ::close(out_);
        ::close(err_);
        out_ = err_ = -1;
    }
    QTemporaryFile file_;
    int out_ = -1, err_ = -1;
};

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
        rt::InPreview(f.report, [&](PreviewDialog* preview) {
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
            EXPECT_EQ(chosenFile, folder + "/Quadro 03.pdf") << "the report's title, as printing to a file";

            QObject waiting;
            rt::WhenModal<QPrintDialog>(&waiting, [&](QPrintDialog* print) {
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
    // a machine without the desktop's opener
    const OpenerOnPath none{QString()};
    QTemporaryDir dir;
    const QString path = dir.filePath("quadro 03.xlsx");
    Fixture f;
    f.report.Xlsx.OpenAfterWriting = true;
    report::AllowOpeningFiles(true);
    ui::MessageRecorder messages;
    g_nextHandler = qInstallMessageHandler(recordWarnings);
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        saveAs(preview, path, report::FileFormat::Xlsx);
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

// A write that fails part way (the disk fills) over an earlier file: the earlier file stays as it
// was, nothing else is left in the folder, the message names the file and the cause, and a
// spreadsheet that was not written is not opened.
TEST(ReportPreviewFiles, AFailedWriteKeepsTheEarlierFileAndSaysWhy)
{
    QTemporaryDir dir;
    Fixture f(2000);
    f.report.Xlsx.OpenAfterWriting = true;
    QStringList written;
    for (const auto format : {report::FileFormat::Pdf, report::FileFormat::Xlsx}) {
        const QString path = dir.filePath(format == report::FileFormat::Pdf ? "quadro.pdf" : "quadro.xlsx");
        SCOPED_TRACE(path.toStdString());
        report::AllowOpeningFiles(false);
        f.report.WriteFile(f.report.Paginate(), path, format);
        const QByteArray earlier = rt::Contents(path);
        ASSERT_GT(earlier.size(), 16 * 1024);

        // an attempt to open the spreadsheet would find no opener and say so
        const OpenerOnPath none{QString()};
        report::AllowOpeningFiles(true);
        ui::MessageRecorder messages;
        rt::InPreview(f.report, [&](PreviewDialog* preview) {
            // the disk fills in the middle of the file, or with its last bytes
            for (const qsizetype room : {earlier.size() * 3 / 4, earlier.size() - 512}) {
                SCOPED_TRACE(room);
                {
                    const test::WriteLimit limit{rlim_t(room)};
                    saveAs(preview, path, format);
                }
                auto* box = preview->findChild<QMessageBox*>("previewError");
                ASSERT_NE(box, nullptr) << "no message";
                EXPECT_EQ(box->text(), QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": o arquivo passou do "
                                                         "tamanho máximo permitido")
                                           .arg(path));
                delete box;
            }
        });
        report::AllowOpeningFiles(false);
        EXPECT_TRUE(rt::Contents(path) == earlier) << "the earlier file changed";
        written << QFileInfo(path).fileName();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), written) << "a temporary file stayed";
        EXPECT_TRUE(messages.messages.isEmpty()) << "opened: " << messages.messages.value(0).text.toStdString();
    }
}

// "Gravar em arquivo" proposes the report's title in the folder the user last wrote to, while that
// folder exists, and the documents folder otherwise.
TEST(ReportPreviewFiles, ProposesTheTitleInTheFolderLastWrittenTo)
{
    UserHome home;
    ASSERT_TRUE(QDir(home.dir.path()).mkpath("Documents"));
    ASSERT_TRUE(QDir(home.dir.path()).mkpath("Prestação de contas"));
    const QString chosen = home.dir.filePath("Prestação de contas");
    report::AllowOpeningFiles(false);
    Fixture q3, q5;
    q5.report.Title = QStringLiteral("Quadro 05");
    rt::InPreview(q3.report, [&](PreviewDialog* preview) { saveAs(preview, chosen + "/q3.pdf", report::FileFormat::Pdf); });
    ASSERT_TRUE(QFile::exists(chosen + "/q3.pdf"));

    auto proposals = [&] {
        QStringList proposed;
        rt::InPreview(q5.report, [&](PreviewDialog* preview) {
            QTimer::singleShot(0, [&] {
                auto* chooser = rt::Modal<QFileDialog>();
                ASSERT_NE(chooser, nullptr);
                proposed << chooser->selectedFiles().value(0);
                chooser->selectNameFilter("Planilha Excel (*.xlsx)");
                emit chooser->filterSelected("Planilha Excel (*.xlsx)");
                proposed << chooser->selectedFiles().value(0);
                chooser->reject();
            });
            preview->findChild<QAction*>("actSave")->trigger();
        });
        return proposed;
    };
    EXPECT_EQ(proposals(), (QStringList{chosen + "/Quadro 05.pdf", chosen + "/Quadro 05.xlsx"}));
    ASSERT_TRUE(QDir(chosen).removeRecursively());
    const QString documents = home.dir.filePath("Documents");
    EXPECT_EQ(proposals(), (QStringList{documents + "/Quadro 05.pdf", documents + "/Quadro 05.xlsx"}));
}

// A written spreadsheet goes to the desktop's opener. What the opener writes stays out of the
// program's terminal (xdg-open writes a score of lines for each spreadsheet); when it ends saying it
// opened nothing, the message names the file.
TEST(ReportPreviewFiles, TheOpenerGetsTheSpreadsheetAndItsOutputStaysOutOfTheTerminal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("quadro 03.xlsx");
    Fixture f;
    f.report.Xlsx.OpenAfterWriting = true;
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "the opener opens it" : "the opener opens nothing");
        const OpenerOnPath opener(opens ? "0" : "3");
        report::AllowOpeningFiles(true);
        ui::MessageRecorder messages;
        QByteArray output;
        QString opened;
        rt::InPreview(f.report, [&](PreviewDialog* preview) {
            CapturedOutput captured;
            saveAs(preview, path, report::FileFormat::Xlsx);
            opened = opener.opened();
            output = captured.take();
        });
        report::AllowOpeningFiles(false);
        EXPECT_EQ(opened, path);
        EXPECT_FALSE(output.contains("xdg-mime") || output.contains("aviso")) << output.constData();
        if (opens) {
            EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
        } else {
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_TRUE(messages.messages.first().text.startsWith("A planilha foi gravada em\r" + path))
                << messages.messages.first().text.toStdString();
        }
    }
}

// A name chosen in "Gravar em arquivo" that is a symbolic link (a shortcut to the folder the court's
// files are gathered in, say) writes the file the link names; the link stays a link.
TEST(ReportPreviewFiles, ALinkChosenStaysALinkAndItsFileIsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("prestacao"));
    const QString target = dir.filePath("prestacao/quadro 03.pdf");
    const QString link = dir.filePath("atalho.pdf");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    ASSERT_TRUE(QFile::link("prestacao/quadro 03.pdf", link));
    Fixture f;
    report::AllowOpeningFiles(false);
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        saveAs(preview, link, report::FileFormat::Pdf);
        EXPECT_EQ(preview->findChild<QMessageBox*>("previewError"), nullptr);
    });
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(rt::Contents(target).startsWith("%PDF-"));
    EXPECT_TRUE(test::PdfText(link).contains("12345-6"));
}

// A save that failed does not move the proposal: the next "Gravar em arquivo" proposes the folder
// last written to.
TEST(ReportPreviewFiles, AFailedSaveLeavesTheProposalInTheFolderLastWrittenTo)
{
    UserHome home;
    QDir root(home.dir.path());
    ASSERT_TRUE(root.mkpath("Documents") && root.mkpath("gravou") && root.mkpath("falhou"));
    report::AllowOpeningFiles(false);
    Fixture f(2000);
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        saveAs(preview, root.filePath("gravou/q3.pdf"), report::FileFormat::Pdf);
        ASSERT_TRUE(QFile::exists(root.filePath("gravou/q3.pdf")));
        {
            const test::WriteLimit limit{rlim_t(4096)};
            saveAs(preview, root.filePath("falhou/q3.pdf"), report::FileFormat::Pdf);
        }
        delete preview->findChild<QMessageBox*>("previewError");
        ASSERT_FALSE(QFile::exists(root.filePath("falhou/q3.pdf")));
        QString proposed;
        QTimer::singleShot(0, [&] {
            auto* chooser = rt::Modal<QFileDialog>();
            ASSERT_NE(chooser, nullptr);
            proposed = chooser->directory().absolutePath();
            chooser->reject();
        });
        preview->findChild<QAction*>("actSave")->trigger();
        EXPECT_EQ(proposed, root.filePath("gravou"));
    });
}

namespace {

// Names that are not a regular file, in `dir`: a pipe nobody reads, a link to the null device (and
// the device itself where the tests may make one), a circle of links. `stay` checks that each is
// still what it was.
struct NotFiles {
    explicit NotFiles(const QDir& folder) : dir(folder)
    {
        const auto at = [&](const char* name) { return QFile::encodeName(dir.filePath(name)); };
        EXPECT_EQ(::mkfifo(at("pipe.pdf").constData(), 0644), 0);
        EXPECT_EQ(::symlink("/dev/null", at("nulo.pdf").constData()), 0);
        EXPECT_EQ(::symlink("b.pdf", at("a.pdf").constData()), 0);
        EXPECT_EQ(::symlink("a.pdf", at("b.pdf").constData()), 0);
        names = {{"pipe.pdf", "é um pipe"}, {"nulo.pdf", "é um dispositivo"},
                 {"a.pdf", "é um círculo de links, que não leva a nenhum arquivo"}};
        if (::mknod(at("impressora.pdf").constData(), S_IFCHR | 0644, makedev(1, 3)) == 0)
            names.push_back({"impressora.pdf", "é um dispositivo"});
    }
    void stay() const
    {
        const auto kind = [&](const char* name) {
            struct stat st {};
            return ::lstat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
        };
        EXPECT_EQ(kind("pipe.pdf"), S_IFIFO);
        EXPECT_EQ(kind("nulo.pdf"), S_IFLNK);
        EXPECT_EQ(kind("a.pdf"), S_IFLNK);
        EXPECT_EQ(kind("b.pdf"), S_IFLNK);
        if (QFileInfo::exists(dir.filePath("impressora.pdf"))) {
            EXPECT_EQ(kind("impressora.pdf"), S_IFCHR);
        }
        struct stat null {};
        ASSERT_EQ(::stat("/dev/null", &null), 0);
        EXPECT_TRUE(S_ISCHR(null.st_mode));
    }
    // The refusal's message for `name`.
    QString message(const std::pair<const char*, const char*>& name) const
    {
        return QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": ele já existe e %2; foi deixado como está")
            .arg(dir.filePath(name.first), QString::fromUtf8(name.second));
    }
    QDir dir;
    std::vector<std::pair<const char*, const char*>> names;
};

// Opens `fifo` for reading after `seconds` unless stopped: a writer waiting there for ever is let go,
// and the test knows it waited.
class PipeWatch {
public:
    PipeWatch(const QString& fifo, int seconds)
        : thread_([this, path = QFile::encodeName(fifo), seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (stop_.wait_for(lock, std::chrono::seconds(seconds), [this] { return stopped_; }))
                  return;
              fired_ = true;
              const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
              if (fd >= 0) {
                  char buffer[4096];
                  for (int i = 0; i < 50 && ::read(fd, buffer, sizeof buffer) != 0; ++i)
                      ::usleep(100 * 1000);
                  ::close(fd);
              }
          })
    {
    }
    ~PipeWatch()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        stop_.notify_all();
        thread_.join();
    }
    bool Fired() const { return fired_; }

private:
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopped_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

// "Imprimir" in the preview, "Imprimir para arquivo (PDF)" with the name `file`, and the dialog's own
// OK button, so that the dialog's checks run as for a user ("Sim" when it asks whether to replace).
// A dialog still open after that (the program refused the name) is closed.
void printByOk(PreviewDialog* preview, const QString& file, bool replace = true, QString* asked = nullptr)
{
    QObject waiting;
    rt::WhenModal<QPrintDialog>(&waiting, [&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        printers->setCurrentIndex(printers->count() - 1);
        dialog->findChild<QLineEdit*>("filename")->setText(file);
        rt::ClickImprimir(dialog, replace, asked);
    });
    preview->findChild<QAction*>("actPrint")->trigger();
}

}  // namespace

// A name that is not a regular file (a pipe, a device or a link to one, a circle of links), given to
// "Gravar em arquivo" as a PDF or a spreadsheet, is refused in the file chooser before it asks
// whether to replace it, and stays as it was; the message says what it is; a pipe without a reader
// holds nothing.
TEST(ReportPreviewFiles, SavingOverWhatIsNotARegularFileIsRefused)
{
    QTemporaryDir dir;
    const NotFiles names(QDir(dir.path()));
    Fixture f;
    report::AllowOpeningFiles(false);
    ui::MessageRecorder messages;
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        for (const auto format : {report::FileFormat::Pdf, report::FileFormat::Xlsx})
            for (const auto& name : names.names) {
                SCOPED_TRACE(name.first);
                messages.messages.clear();
                const PipeWatch watch(dir.filePath("pipe.pdf"), 20);
                saveAs(preview, dir.filePath(name.first), format);
                EXPECT_FALSE(watch.Fired()) << "the pipe was opened";
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_EQ(messages.messages.first().text, names.message(name) + u'.');
                EXPECT_EQ(preview->findChild<QMessageBox*>("previewError"), nullptr);
            }
    });
    names.stay();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks), QStringList()) << "a file was left";
}

// The print dialog's "Imprimir para arquivo (PDF)": a name that is not a regular file is refused
// before the dialog's own check would open it (a pipe would hold the program), the dialog stays open
// and nothing changes; a name of blanks is said to be missing; a link to a file not there yet writes
// that file and stays a link, and a print through it that fails leaves no file anywhere.
TEST(ReportPreviewFiles, PrintingToWhatIsNotARegularFileIsRefusedAndALinkStays)
{
    UserHome home;
    QDir root(home.dir.path());
    ASSERT_TRUE(root.mkdir("ln") && root.mkdir("else") && root.mkdir("outros"));
    const NotFiles names(QDir(root.filePath("outros")));
    const QString link = root.filePath("ln/dangling.pdf");
    ASSERT_EQ(::symlink("../else/new.pdf", QFile::encodeName(link).constData()), 0);
    Fixture f(600);
    report::AllowOpeningFiles(false);
    ui::MessageRecorder messages;
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        for (const auto& name : names.names) {
            SCOPED_TRACE(name.first);
            messages.messages.clear();
            const PipeWatch watch(names.dir.filePath("pipe.pdf"), 20);
            printByOk(preview, names.dir.filePath(name.first));
            EXPECT_FALSE(watch.Fired()) << "the pipe was opened";
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages.first().text, names.message(name) + u'.');
            EXPECT_EQ(preview->findChild<QMessageBox*>("previewError"), nullptr);
        }
        for (const QString& blank : {QStringLiteral("   "), root.filePath("else/ ")}) {
            messages.messages.clear();
            printByOk(preview, blank);
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages.first().text, QString::fromUtf8("Não foi possível imprimir: falta o nome do arquivo PDF."));
        }

        messages.messages.clear();
        {
            const test::WriteLimit limit{16 * 1024};
            printByOk(preview, link);
        }
        auto* box = preview->findChild<QMessageBox*>("previewError");
        ASSERT_NE(box, nullptr) << "no message";
        EXPECT_TRUE(box->text().startsWith(QString::fromUtf8("Não foi possível gravar o arquivo \"%1\"").arg(link)))
            << box->text().toStdString();
        delete box;
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QDir(root.filePath("else")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << "a file was left";

        printByOk(preview, link);
        EXPECT_EQ(preview->findChild<QMessageBox*>("previewError"), nullptr);
        EXPECT_TRUE(messages.messages.isEmpty());
    });
    names.stay();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), root.filePath("else/new.pdf"));
    EXPECT_EQ(test::PdfInfo(root.filePath("else/new.pdf")).section("Pages:", 1).section('\n', 0, 0).trimmed().toInt(),
              int(f.report.Paginate().pages.size()));
    EXPECT_EQ(QDir(root.filePath("ln")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{"dangling.pdf"});
    EXPECT_EQ(root.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList()) << "a file was left in the home folder";
}

namespace {

// Gives a folder and all in it (links themselves) to the user the tests act as.
void giveToUser(const QString& path)
{
    ASSERT_EQ(test::Run(QStringLiteral("chown"),
                        {QStringLiteral("-hR"), QStringLiteral("%1:%2").arg(test::AsOrdinaryUser::uid()).arg(test::AsOrdinaryUser::gid()), path}),
              0);
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The working folder while the object lives.
class InFolder {
public:
    explicit InFolder(const QString& folder) : before_(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~InFolder() { QDir::setCurrent(before_); }

private:
    QString before_;
};

}  // namespace

// The print dialog's "Imprimir para arquivo (PDF)", as an ordinary user working in the program's
// folder, which is not the user's to write: a name typed without a folder is the home folder's file,
// where the dialog writes it. An existing one is asked about before it is replaced ("Não" keeps it),
// a new one is written there, a read-only one is refused; a link reached through a linked folder
// writes the file the system opens, not the one its name suggests. Nothing is made or removed in the
// program's folder.
TEST(ReportPreviewFiles, ANameWithoutAFolderInThePrintDialogIsTheHomeFoldersFile)
{
    UserHome home;
    QDir root(home.dir.path());
    QTemporaryDir program;
    ASSERT_TRUE(root.mkpath("dados/docs/2023"));
    // ~/Documentos -> ~/dados/docs/2023, and in it atual.pdf -> ../Quadro.pdf
    ASSERT_EQ(::symlink(QFile::encodeName(root.filePath("dados/docs/2023")).constData(),
                        QFile::encodeName(root.filePath("Documentos")).constData()), 0);
    ASSERT_EQ(::symlink("../Quadro.pdf", QFile::encodeName(root.filePath("dados/docs/2023/atual.pdf")).constData()), 0);
    writeText(root.filePath("relatorio.pdf"), "do usuário");
    writeText(root.filePath("Quadro.pdf"), "outro do usuário");
    writeText(root.filePath("guardado.pdf"), "somente leitura");
    writeText(root.filePath("dados/docs/Quadro.pdf"), "antigo");
    ASSERT_EQ(::chmod(QFile::encodeName(root.filePath("guardado.pdf")).constData(), 0444), 0);
    ASSERT_NO_FATAL_FAILURE(giveToUser(root.path()));
    ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0555), 0);
    const InFolder inProgram(program.path());
    Fixture f;
    report::AllowOpeningFiles(false);
    ui::MessageRecorder messages;
    {
        const test::AsOrdinaryUser user;
        rt::InPreview(f.report, [&](PreviewDialog* preview) {
            QString asked;
            printByOk(preview, "relatorio.pdf", false, &asked);
            EXPECT_TRUE(asked.contains(root.filePath("relatorio.pdf"))) << asked.toStdString();
            EXPECT_EQ(rt::Contents(root.filePath("relatorio.pdf")), "do usuário");

            asked.clear();
            printByOk(preview, "relatorio.pdf", true, &asked);
            EXPECT_TRUE(asked.contains(root.filePath("relatorio.pdf"))) << asked.toStdString();
            EXPECT_TRUE(rt::Contents(root.filePath("relatorio.pdf")).startsWith("%PDF-"));

            asked.clear();
            printByOk(preview, "novo.pdf", true, &asked);
            EXPECT_EQ(asked, QString()) << "a new file was asked about";
            EXPECT_TRUE(rt::Contents(root.filePath("novo.pdf")).startsWith("%PDF-"));

            printByOk(preview, "guardado.pdf");
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages.first().text,
                      QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": ele já existe e é somente leitura; foi "
                                        "deixado como está.")
                          .arg(root.filePath("guardado.pdf")));

            printByOk(preview, "Documentos/atual.pdf");
            EXPECT_EQ(preview->findChild<QMessageBox*>("previewError"), nullptr);
        });
    }
    EXPECT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(rt::Contents(root.filePath("guardado.pdf")), "somente leitura");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(root.filePath("guardado.pdf")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_TRUE(rt::Contents(root.filePath("dados/docs/Quadro.pdf")).startsWith("%PDF-"));
    EXPECT_EQ(rt::Contents(root.filePath("Quadro.pdf")), "outro do usuário");
    EXPECT_TRUE(QFileInfo(root.filePath("dados/docs/2023/atual.pdf")).isSymLink());
    EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList())
        << "a file was made in the program's folder";
}

// "Gravar em arquivo", as an ordinary user, as a PDF or a spreadsheet: a file the user may not write
// (read-only, or another user's) is refused in the chooser, before it asks whether to replace it,
// with a message saying so, and stays as it was, its mode included; a name that is blank before its
// extension is said to be missing. Nothing is written or left beside them.
TEST(ReportPreviewFiles, SavingOverAFileTheUserMayNotWriteOrUnderABlankNameIsRefused)
{
    QTemporaryDir dir;
    const QString mine = dir.filePath("somente-leitura.pdf");
    const QString theirs = dir.filePath("de-outro.xlsx");
    writeText(mine, "somente leitura");
    writeText(theirs, "de outro");
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0444), 0);
    ASSERT_NO_FATAL_FAILURE(giveToUser(dir.path()));
    if (::geteuid() == 0) {  // another user's file: root's
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 0, 0), 0);
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0444), 0);
    }
    const auto modes = [&] {
        return std::make_pair(QFileInfo(mine).permissions(), QFileInfo(theirs).permissions());
    };
    const auto before = modes();
    Fixture f;
    report::AllowOpeningFiles(false);
    ui::MessageRecorder messages;
    {
        const test::AsOrdinaryUser user;
        rt::InPreview(f.report, [&](PreviewDialog* preview) {
            for (const auto format : {report::FileFormat::Pdf, report::FileFormat::Xlsx}) {
                for (const QString& name : {mine, theirs}) {
                    SCOPED_TRACE(name.toStdString());
                    messages.messages.clear();
                    saveAs(preview, name, format);
                    ASSERT_EQ(messages.messages.size(), 1);
                    EXPECT_EQ(messages.messages.first().text,
                              QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": ele já existe e é somente "
                                                "leitura; foi deixado como está.")
                                  .arg(name));
                }
                for (const QString& blank : {dir.filePath("   "), dir.filePath("   .pdf"), dir.filePath("  .xlsx")}) {
                    SCOPED_TRACE(blank.toStdString());
                    messages.messages.clear();
                    saveAs(preview, blank, format);
                    ASSERT_EQ(messages.messages.size(), 1);
                    EXPECT_EQ(messages.messages.first().text, QString::fromUtf8("Não foi possível gravar: falta o nome do arquivo."));
                }
            }
            EXPECT_EQ(preview->findChild<QMessageBox*>("previewError"), nullptr);
        });
    }
    EXPECT_EQ(rt::Contents(mine), "somente leitura");
    EXPECT_EQ(rt::Contents(theirs), "de outro");
    EXPECT_EQ(modes(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"de-outro.xlsx", "somente-leitura.pdf"}))
        << "a file was written or left";
}
