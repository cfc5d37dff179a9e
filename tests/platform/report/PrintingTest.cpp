// Printing from the preview through the system's print dialog: to a PDF file, written in full or not
// at all, and to a printer of a print server of the test's own (CUPS on a free port of 127.0.0.1),
// whose answer is looked at: the pages, copies and order chosen arrive, a job refused or cut short is
// said in a message.

#include "ReportTestSupport.h"
#include "support/TestSupport.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <mutex>
#include <poll.h>
#include <thread>
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using report::PreviewDialog;
using report::Report;

namespace {

const char* const kLayout = R"({
  "name": "Relatorio", "title": "Quadro 03", "page": {"size": "A4"}, "pipeline": "T",
  "bands": {
    "detail": {"height": 5, "components": [
      {"type": "dbtext", "field": "CONTA", "width": 40, "height": 4},
      {"type": "dbtext", "field": "SALDO", "left": 100, "width": 40, "height": 4, "displayFormat": "#,0.00;-#,0.00"}]}
  }})";

// A report of `rows` rows, each account named after its row: the first text of a page says which
// page it is.
struct Fixture {
    explicit Fixture(int rows)
    {
        std::vector<QVariantList> data;
        for (int i = 0; i < rows; ++i)
            data.push_back({QStringLiteral("CONTA-%1").arg(i + 1, 5, 10, QLatin1Char('0')), (i % 7 - 3) * 1234.565});
        table = rt::Table({{"CONTA", db::FieldType::String, 16}, {"SALDO", db::FieldType::Float}}, data);
        report.LoadFromJson(kLayout);
        report.SetPipeline("T", table.get());
        pages = report.Paginate();
    }
    // The first account shown on page `index` (0-based).
    QString firstOn(int index) const { return rt::TextsOf(pages.pages[size_t(index)]).value(0); }
    std::unique_ptr<db::ClientDataSet> table;
    Report report;
    report::PageList pages;
};

// The first account on each page of a PDF, in the order of its pages.
QStringList firstAccounts(const QString& pdf)
{
    QStringList out;
    const QString info = test::PdfInfo(pdf);
    const int pages = info.section(QStringLiteral("Pages:"), 1).section(u'\n', 0, 0).trimmed().toInt();
    for (int p = 1; p <= pages; ++p) {
        const QString text = test::Execute(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                            QString::number(p), pdf, QStringLiteral("-")})
                                 .out;
        out << text.section(QStringLiteral("CONTA-"), 1, 1).left(5).prepend(QStringLiteral("CONTA-"));
    }
    return out;
}

// What the print dialog is given.
struct Choice {
    QString printer;  // a queue's name; empty: "Imprimir para arquivo (PDF)"
    QString file;     // the PDF, printing to a file
    int from = 0, to = 0;
    int copies = 1;
};

// "Imprimir" in the preview, the print dialog answered with `choice` and its own "Imprimir" button,
// so that the checks made there run as for a user (and "Sim" when it asks whether to replace the
// file); `beforePrint` runs with the dialog open, before its "Imprimir". A dialog still open after
// the click (the program refused what it was given) is closed.
void print(PreviewDialog* preview, const Choice& choice, const std::function<void()>& beforePrint = {})
{
    QObject waiting;
    rt::WhenModal<QPrintDialog>(&waiting, [&](QPrintDialog* dialog) {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        ASSERT_NE(printers, nullptr);
        // the queues come first, printing to a file last
        const int index = choice.printer.isEmpty() ? printers->count() - 1 : printers->findText(choice.printer);
        ASSERT_GE(index, 0) << "no printer " << choice.printer.toStdString();
        printers->setCurrentIndex(index);
        if (choice.printer.isEmpty())
            dialog->findChild<QLineEdit*>("filename")->setText(choice.file);
        if (choice.from > 0) {
            dialog->findChild<QRadioButton*>("printRange")->setChecked(true);
            dialog->findChild<QSpinBox*>("from")->setValue(choice.from);
            dialog->findChild<QSpinBox*>("to")->setValue(choice.to);
        }
        dialog->findChild<QSpinBox*>("copies")->setValue(choice.copies);
        if (beforePrint)
            beforePrint();
        rt::ClickImprimir(dialog);
    });
    preview->findChild<QAction*>("actPrint")->trigger();
}

// The message the preview shows, taken away; empty when none.
QString takeMessage(PreviewDialog* preview)
{
    auto* box = preview->findChild<QMessageBox*>("previewError");
    if (!box)
        return QString();
    const QString text = box->text();
    delete box;
    return text;
}

}  // namespace

// Printing to a file over an earlier PDF when the disk fills in the middle of the file or with its
// last bytes: the earlier file stays byte for byte, nothing else is left in the folder, the message
// names the file and the cause. With room, the file is replaced by the pages printed.
TEST(ReportPrinting, APrintToAFileIsWrittenInFullOrKeepsTheEarlierFileAndSaysWhy)
{
    QTemporaryDir dir;
    Fixture f(600);
    ASSERT_GE(f.pages.pages.size(), 5u);
    const QString path = dir.filePath("quadro 03.pdf");
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        print(preview, {QString(), dir.filePath("medida.pdf")});
        ASSERT_EQ(takeMessage(preview), QString());
        const qint64 size = QFileInfo(dir.filePath("medida.pdf")).size();
        ASSERT_GT(size, 16 * 1024);
        ASSERT_TRUE(QFile::rename(dir.filePath("medida.pdf"), path));
        const QByteArray earlier = rt::Contents(path);

        for (const qint64 room : {size * 3 / 4, size - 512}) {
            SCOPED_TRACE(room);
            {
                const test::WriteLimit limit{rlim_t(room)};
                print(preview, {QString(), path});
            }
            EXPECT_EQ(takeMessage(preview),
                      QString::fromUtf8("Não foi possível gravar o arquivo \"%1\": o arquivo passou do tamanho "
                                        "máximo permitido")
                          .arg(path));
            EXPECT_TRUE(rt::Contents(path) == earlier) << "the earlier file changed";
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"quadro 03.pdf"})
                << "a temporary file stayed";
        }

        print(preview, {QString(), path, 2, 3});
        EXPECT_EQ(takeMessage(preview), QString());
    });
    EXPECT_EQ(firstAccounts(path), (QStringList{f.firstOn(1), f.firstOn(2)}));
    EXPECT_TRUE(test::PdfInfo(path).contains("(A4)"));
}

// A print to a file says in the wait box the pages made so far, of all those it prints (the copies
// too), while the window paints; the earlier file stays until the new one is whole. The write is
// held at its commit (as a slow disk would hold it) so that the box shows whatever the machine's speed.
TEST(ReportPrinting, APrintToAFileSaysThePagesDoneWhileTheWindowPaints)
{
    QTemporaryDir dir;
    Fixture f(300);
    ASSERT_GE(f.pages.pages.size(), 3u);
    const QString path = dir.filePath("quadro 03.pdf");
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        const QString what = QString::fromUtf8("Imprimindo para o arquivo PDF... página ");
        const rt::HeldWrite held =
            rt::WriteHeld(preview, path, what, [&] { print(preview, {QString(), path, 2, 3, 2}); });
        EXPECT_EQ(takeMessage(preview), QString());
        // the last page where the print is held at its end, an earlier one on a slow machine
        EXPECT_TRUE(held.shown.endsWith(" de 4")) << held.shown.toStdString();
        EXPECT_TRUE(held.painted) << "the window did not paint during the print";
    });
    QStringList pages = firstAccounts(path);
    pages.sort();
    EXPECT_EQ(pages, (QStringList{f.firstOn(1), f.firstOn(1), f.firstOn(2), f.firstOn(2)}));
}

// The pages, order and copies chosen in the dialog are the pages of the file: a file is no printer
// that makes copies itself.
TEST(ReportPrinting, APrintToAFileHoldsThePagesOrderAndCopiesChosen)
{
    QTemporaryDir dir;
    Fixture f(300);
    ASSERT_GE(f.pages.pages.size(), 3u);
    const int n = int(f.pages.pages.size());
    const QString a = f.firstOn(0), b = f.firstOn(1), c = f.firstOn(2), last = f.firstOn(n - 1);
    const struct {
        const char* what;
        std::vector<std::pair<int, int>> ranges;  // first and last page, counted from 1
        bool reverse;
        int copies;
        bool collate;
        QStringList pages;  // empty: every page
    } cases[] = {
        {"page 2 alone", {{2, 2}}, false, 1, false, {b}},
        {"pages 1 and 3, last first", {{1, 1}, {3, 3}}, true, 1, false, {c, a}},
        {"pages 1-2, two copies collated", {{1, 2}}, false, 2, true, {a, b, a, b}},
        {"pages 1-2, two copies uncollated", {{1, 2}}, false, 2, false, {a, a, b, b}},
        {"all", {}, false, 1, false, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        QPageRanges ranges;
        for (const auto& [first, lastPage] : k.ranges)
            ranges.addRange(first, lastPage);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = dir.filePath("saida.pdf");
        printer.setOutputFileName(path);
        if (!ranges.isEmpty()) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setPageRanges(ranges);
        }
        printer.setPageOrder(k.reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        printer.setCopyCount(k.copies);
        printer.setCollateCopies(k.collate);
        f.report.PrintToPrinter(f.pages, printer);
        const QStringList got = firstAccounts(path);
        if (k.pages.isEmpty()) {
            EXPECT_EQ(got.size(), n);
            EXPECT_EQ(got.value(n - 1), last);
        } else {
            EXPECT_EQ(got, k.pages);
        }
    }
}

namespace {

// A print server of the test's own: CUPS on a free port of 127.0.0.1, its files in a temporary
// folder, and one queue, "fila", whose printer keeps each job's document (job-N) and the copies and
// options it came with (job-N.opcoes) in Out(). Clients of this process reach it while it lives.
class PrintServer {
public:
    // `settings`: lines added to the server's configuration.
    explicit PrintServer(const QString& settings = QString())
    {
        // the print server's own users (lp when it runs as root) reach its folders
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        QDir root(dir_.path());
        for (const char* sub : {"spool", "cache", "state", "log", "bin/backend", "out"})
            root.mkpath(sub);
        port_ = freePort();
        const QString d = dir_.path();
        write("cupsd.conf", QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing Off\nWebInterface No\n"
                                           "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                           "</Location>\n<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                           "  </Limit>\n</Policy>\n%2\n")
                                .arg(port_)
                                .arg(settings));
        QString files = QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                                       "TempDir %1/spool\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                                       "DocumentRoot /usr/share/cups/doc-root\nErrorLog %1/log/error_log\n"
                                       "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                                       "Printcap %1/state/printcap\nSystemGroup root\n")
                            .arg(d);
        if (::geteuid() == 0) {
            // the server will not run its printers as root
            const passwd* lp = ::getpwnam("lp");
            EXPECT_NE(lp, nullptr) << "no user lp";
            files += QStringLiteral("User lp\nGroup lp\n");
            if (lp)
                for (const char* sub : {"spool", "cache", "state"})
                    (void)::chown(QFile::encodeName(root.filePath(sub)).constData(), lp->pw_uid, lp->pw_gid);
        }
        write("cups-files.conf", files);
        ::chmod(QFile::encodeName(root.filePath("out")).constData(), 0777);
        // the printer: keeps what it is sent
        write("bin/backend/captura",
              "#!/bin/sh\n"
              "if [ $# -eq 0 ]; then echo 'direct captura \"Unknown\" \"Captura\"'; exit 0; fi\n"
              "out=\"${DEVICE_URI#captura:}\"\n"
              "printf '%s|%s' \"$4\" \"$5\" > \"$out/job-$1.opcoes\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out/.job-$1\" && mv \"$out/.job-$1\" \"$out/job-$1\"\n");
        ::chmod(QFile::encodeName(root.filePath("bin/backend/captura")).constData(), 0755);
        QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root.filePath("bin/daemon"));

        server_.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        server_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), root.filePath("cupsd.conf"),
                              QStringLiteral("-s"), root.filePath("cups-files.conf")});
        server_.setProcessChannelMode(QProcess::ForwardedChannels);
        server_.start();
        EXPECT_TRUE(server_.waitForStarted()) << "cupsd did not start (package cups-daemon)";
        for (int i = 0; i < 500 && !accepting(); ++i)
            QThread::msleep(20);
        EXPECT_TRUE(accepting()) << rt::Contents(root.filePath("log/error_log")).constData();
        address_ = QStringLiteral("127.0.0.1:%1").arg(port_).toLatin1();
        qputenv("CUPS_SERVER", address_);
        cupsSetServer(address_.constData());
        EXPECT_TRUE(Admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), QStringLiteral("fila"), QStringLiteral("-E"),
                                                      QStringLiteral("-v"), QStringLiteral("captura:") + Out()}));
    }
    ~PrintServer()
    {
        Stop();
        qunsetenv("CUPS_SERVER");
        cupsSetServer(nullptr);
    }
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    QString Out() const { return dir_.filePath("out"); }
    // Runs one of the print system's administration commands on this server.
    bool Admin(const QString& command, QStringList args)
    {
        args.prepend(QString::fromLatin1(address_));
        args.prepend(QStringLiteral("-h"));
        QString output;
        const int status = test::Run(QStringLiteral("/usr/sbin/") + command, args, &output);
        EXPECT_EQ(status, 0) << command.toStdString() << ": " << output.toStdString();
        return status == 0;
    }
    void Stop()
    {
        if (server_.state() == QProcess::NotRunning)
            return;
        Resume();
        server_.terminate();
        server_.waitForFinished(10000);
    }
    int Port() const { return port_; }
    // The server's process stands still (kill -STOP): it takes connections and answers nothing.
    void Freeze()
    {
        const pid_t pid = pid_t(server_.processId());
        EXPECT_EQ(::kill(pid, SIGSTOP), 0);
        frozen_ = true;
        // stopped before the caller goes on
        const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
        for (int i = 0; i < 500 && !rt::Contents(stat).contains(") T "); ++i)
            QThread::msleep(2);
    }
    void Resume()
    {
        if (frozen_)
            ::kill(pid_t(server_.processId()), SIGCONT);
        frozen_ = false;
    }
    // The jobs of the queue, the oldest first, and their states.
    std::vector<std::pair<int, ipp_jstate_t>> JobStates() const
    {
        std::vector<std::pair<int, ipp_jstate_t>> states;
        http_t* http = httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (!http)
            return states;
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(http, &jobs, "fila", 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i)
            states.emplace_back(jobs[i].id, jobs[i].state);
        cupsFreeJobs(count, jobs);
        httpClose(http);
        std::sort(states.begin(), states.end());
        return states;
    }
    // The documents the printer was sent, waiting up to 15 s for the first.
    QStringList Jobs() const
    {
        const QDir out(Out());
        const auto documents = [&] {
            QStringList jobs;
            for (const QString& name : out.entryList({QStringLiteral("job-*")}, QDir::Files))
                if (!name.endsWith(QLatin1String(".opcoes")))
                    jobs << out.filePath(name);
            return jobs;
        };
        for (int i = 0; i < 750 && documents().isEmpty(); ++i)
            QThread::msleep(20);
        return documents();
    }

private:
    void write(const char* name, const QString& text)
    {
        QFile f(dir_.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    bool accepting() const
    {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(port_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(s);
        return ntohs(a.sin_port);
    }

    QTemporaryDir dir_;
    int port_ = 0;
    QByteArray address_;
    QProcess server_;
    std::atomic<bool> frozen_{false};
};

}  // namespace

// A printer chosen in the dialog gets one job: the pages chosen, as a PDF, with the paper and the
// copies asked for, and no message.
TEST(ReportPrinting, APrinterGetsTheJobWithThePagesAndCopiesChosen)
{
    PrintServer server;
    Fixture f(300);
    ASSERT_GE(f.pages.pages.size(), 3u);
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        print(preview, {QStringLiteral("fila"), QString(), 2, 3, 2});
        EXPECT_EQ(takeMessage(preview), QString());
    });
    const QStringList jobs = server.Jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(rt::Contents(jobs.first()).startsWith("%PDF-"));
    // the print system makes the copies: the document holds the pages once
    EXPECT_EQ(firstAccounts(jobs.first()), (QStringList{f.firstOn(1), f.firstOn(2)}));
    EXPECT_TRUE(test::PdfInfo(jobs.first()).contains("(A4)"));
    const QString options = QString::fromUtf8(rt::Contents(jobs.first() + ".opcoes"));
    EXPECT_TRUE(options.startsWith("2|")) << options.toStdString();
    EXPECT_TRUE(options.contains("media=A4") || options.contains("media=iso_a4")) << options.toStdString();
}

// Pages chosen as a list ("Páginas" in the dialog: Qt 6.4 refuses every entry there, later Qt takes
// them) are chosen once: the document holds them, and the print system is not asked to choose
// among those pages again (page 2 of a one-page document is none).
TEST(ReportPrinting, PagesChosenAsAListPrintOnce)
{
    PrintServer server;
    Fixture f(300);
    ASSERT_GE(f.pages.pages.size(), 3u);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QStringLiteral("fila"));
    QPageRanges pages;
    pages.addPage(2);
    pages.addPage(3);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(pages);
    // as the dialog leaves them: its options for the print system, "page-ranges" among them
    printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                       QStringList{QStringLiteral("number-up"), QStringLiteral("1"),
                                                   QStringLiteral("page-ranges"), QStringLiteral("2,3")});
    f.report.PrintToPrinter(f.pages, printer);
    const QStringList jobs = server.Jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(firstAccounts(jobs.first()), (QStringList{f.firstOn(1), f.firstOn(2)}));
    const QString options = QString::fromUtf8(rt::Contents(jobs.first() + ".opcoes"));
    EXPECT_FALSE(options.contains("page-ranges")) << options.toStdString();
    EXPECT_TRUE(options.contains("number-up=1")) << options.toStdString();
}

// "Páginas" in the dialog, with a queue chosen: a list of pages is taken (Qt 6.4's dialog refused
// every entry there) and the job holds those pages, in their order.
TEST(ReportPrinting, PagesWrittenInTheDialogArePrinted)
{
    PrintServer server;
    Fixture f(300);
    ASSERT_GE(f.pages.pages.size(), 3u);
    ui::MessageRecorder messages;
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        QObject refusal;
        print(preview, {QStringLiteral("fila"), QString()}, [&] {
            auto* dialog = rt::Modal<QPrintDialog>();
            auto* pages = dialog->findChild<QRadioButton*>("pagesRadioButton");
            ASSERT_NE(pages, nullptr);
            pages->setChecked(true);
            dialog->findChild<QLineEdit*>("pagesLineEdit")->setText("1,3");
            // Qt's own refusal comes in a box of its own: closed, and said
            rt::WhenModal<QMessageBox>(&refusal, [](QMessageBox* box) {
                ADD_FAILURE() << box->text().toStdString();
                box->reject();
            });
        });
        EXPECT_EQ(takeMessage(preview), QString());
    });
    EXPECT_TRUE(messages.messages.isEmpty());
    const QStringList jobs = server.Jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(firstAccounts(jobs.first()), (QStringList{f.firstOn(0), f.firstOn(2)}));
}

// A job the print system does not take, or not whole, says so with the print system's reason, or
// names what is missing, instead of returning as if it printed: a queue that refuses jobs, a print
// server gone since the dialog, a queue removed since the dialog (the print system's calls said
// "Arquivo ou diretório inexistente" for both), a document larger than the server takes (cut short:
// the job is cancelled, nothing prints).
TEST(ReportPrinting, AJobThePrintSystemDoesNotTakeWholeIsSaid)
{
    Fixture f(300);
    enum class Fault { Refuses, Stopped, Removed, TooLarge };
    const struct {
        const char* what;
        Fault fault;
        QString settings;
        const char* message;  // %1: the server; only the start when it ends with ": "
    } cases[] = {
        {"the queue refuses jobs", Fault::Refuses, QString(), "A impressora \"fila\" não aceitou a impressão: "},
        {"the server stopped", Fault::Stopped, QString(),
         "A impressora \"fila\" não aceitou a impressão: o servidor de impressão \"%1\" não responde"},
        {"the queue was removed", Fault::Removed, QString(),
         "A impressora \"fila\" não aceitou a impressão: a fila \"fila\" não existe"},
        {"the document is too large", Fault::TooLarge, QStringLiteral("MaxRequestSize 2k"),
         "A impressão em \"fila\" não foi concluída e foi cancelada: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintServer server(c.settings);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(QStringLiteral("fila"));
        ASSERT_EQ(printer.outputFormat(), QPrinter::NativeFormat);
        if (c.fault == Fault::Stopped) {
            server.Stop();
        } else if (c.fault == Fault::Refuses) {
            ASSERT_TRUE(server.Admin(QStringLiteral("cupsreject"), {QStringLiteral("fila")}));
        } else if (c.fault == Fault::Removed) {
            ASSERT_TRUE(server.Admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), QStringLiteral("fila")}));
        }
        const QString message = rt::ErrorOf([&] { f.report.PrintToPrinter(f.pages, printer); });
        const QString expected = QString::fromUtf8(c.message).replace(QLatin1String("%1"),
                                                                      QStringLiteral("127.0.0.1:%1").arg(server.Port()));
        if (expected.endsWith(QLatin1String(": "))) {
            EXPECT_TRUE(message.startsWith(expected)) << message.toStdString();
            EXPECT_GT(message.size(), expected.size() + 10) << "the print system's reason";
        } else {
            EXPECT_EQ(message, expected);
        }
        QThread::msleep(300);
        EXPECT_TRUE(QDir(server.Out()).entryList({QStringLiteral("job-*")}, QDir::Files).isEmpty()) << "it printed";
    }
}

namespace {

// A print server that stops answering at a chosen step: a relay on a port of its own in front of the
// test's print server, passing everything both ways until a request for the operation `stopAt`
// comes. Then either `stop` runs (it stops the server's process, which takes connections and
// answers nothing) and the relay goes on passing, or, without one, the relay itself takes whatever
// the clients send and passes nothing either way, until Resume(), which loses what was sent
// meanwhile: a server that answers nothing and a link that loses what it carried.
class Relay {
public:
    Relay(int serverPort, int stopAt, std::function<void()> stop = {})
        : serverPort_(serverPort), stopAt_(stopAt), stop_(std::move(stop))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listener_, 64), 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
        EXPECT_EQ(::pipe2(wake_, O_CLOEXEC), 0);
        thread_ = std::thread([this] { run(); });
    }
    ~Relay()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake();
        thread_.join();
        for (Link& l : links_)
            l.Close();
        ::close(listener_);
        ::close(wake_[0]);
        ::close(wake_[1]);
    }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    QByteArray Address() const { return QStringLiteral("127.0.0.1:%1").arg(port_).toLatin1(); }
    void Resume()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            resume_ = true;
        }
        wake();
    }

private:
    struct Link {
        int client = -1;
        int server = -1;
        QByteArray toServer, toClient;
        QByteArray unread;      // what the client sent, from the next request not looked at yet
        qsizetype bodyLeft = 0;  // of the request looked at last
        bool opaque = false;    // a body of no stated length: what follows is not looked at
        bool clientDone = false, serverDone = false;
        void Close()
        {
            for (int* fd : {&client, &server})
                if (*fd >= 0) {
                    ::close(*fd);
                    *fd = -1;
                }
        }
    };

    // Looks at the requests the client sent so far: their operations, and whether one is `stopAt`.
    void look(Link& l)
    {
        while (!l.opaque && !l.unread.isEmpty()) {
            if (l.bodyLeft > 0) {
                const qsizetype n = std::min(l.bodyLeft, l.unread.size());
                l.unread.remove(0, n);
                l.bodyLeft -= n;
                continue;
            }
            const qsizetype end = l.unread.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = l.unread.left(end).toLower();
            qsizetype body = end + 4;
            const bool chunked = head.contains("transfer-encoding: chunked");
            if (chunked) {
                const qsizetype line = l.unread.indexOf("\r\n", body);
                if (line < 0)
                    return;
                body = line + 2;
            }
            const qsizetype lengthAt = head.indexOf("content-length:");
            const qsizetype length = lengthAt < 0 ? 0 : head.mid(lengthAt + 15).split('\r').first().trimmed().toLongLong();
            if (head.startsWith("post") && (chunked || length >= 4)) {
                if (l.unread.size() < body + 4)
                    return;
                const int operation = (uchar(l.unread[body + 2]) << 8) | uchar(l.unread[body + 3]);
                if (operation == stopAt_ && !once_) {
                    once_ = true;
                    if (stop_)
                        stop_();
                    else
                        stopped_ = true;
                }
            }
            l.opaque = chunked;
            l.unread.remove(0, end + 4);
            l.bodyLeft = length;
        }
    }

    void wake() { (void)!::write(wake_[1], "x", 1); }

    void run()
    {
        for (;;) {
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                if (quit_)
                    return;
                if (resume_) {
                    resume_ = false;
                    stopped_ = false;
                    for (Link& l : links_)
                        if (!l.toServer.isEmpty())
                            l.Close();
                }
            }
            links_.erase(std::remove_if(links_.begin(), links_.end(), [](const Link& l) { return l.client < 0 && l.server < 0; }),
                         links_.end());
            std::vector<pollfd> fds{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Link& l : links_) {
                fds.push_back({l.client, short(l.client >= 0 && !l.clientDone ? POLLIN : 0), 0});
                short server = 0;
                if (!stopped_ && l.server >= 0) {
                    server = l.serverDone ? 0 : POLLIN;
                    if (!l.toServer.isEmpty())
                        server |= POLLOUT;
                }
                fds.push_back({l.server, server, 0});
                if (!l.toClient.isEmpty() && l.client >= 0)
                    fds[fds.size() - 2].events |= POLLOUT;
            }
            if (::poll(fds.data(), fds.size(), 200) < 0)
                continue;
            if (fds[0].revents) {
                char junk[64];
                (void)!::read(wake_[0], junk, sizeof junk);
            }
            const size_t polled = links_.size();
            for (size_t i = 0; i < polled; ++i)
                pass(links_[i], fds[2 + 2 * i].revents, fds[3 + 2 * i].revents);
            if (fds[1].revents & POLLIN)
                accept();
        }
    }

    void accept()
    {
        Link l;
        l.client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (l.client < 0)
            return;
        l.server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(quint16(serverPort_));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(l.server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            l.Close();
        else
            links_.push_back(std::move(l));
    }

    void pass(Link& l, short client, short server)
    {
        char buffer[65536];
        if (client & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(l.client, buffer, sizeof buffer);
            if (n <= 0) {
                l.clientDone = true;
            } else {
                l.toServer.append(buffer, n);
                l.unread.append(buffer, n);
                look(l);
            }
        }
        if (!stopped_ && l.server >= 0) {
            if (server & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::read(l.server, buffer, sizeof buffer);
                if (n <= 0)
                    l.serverDone = true;
                else
                    l.toClient.append(buffer, n);
            }
            if (server & POLLOUT) {
                const ssize_t n = ::send(l.server, l.toServer.constData(), size_t(l.toServer.size()), MSG_NOSIGNAL);
                if (n > 0)
                    l.toServer.remove(0, n);
            }
            if (l.clientDone && l.toServer.isEmpty())
                ::shutdown(l.server, SHUT_WR);
        }
        if ((client & POLLOUT) && !l.toClient.isEmpty()) {
            const ssize_t n = ::send(l.client, l.toClient.constData(), size_t(l.toClient.size()), MSG_NOSIGNAL);
            if (n > 0)
                l.toClient.remove(0, n);
            else
                l.toClient.clear();
        }
        if (l.serverDone && l.toClient.isEmpty() && l.client >= 0)
            ::shutdown(l.client, SHUT_WR);
        if ((l.clientDone && l.serverDone) || (l.clientDone && l.server < 0))
            l.Close();
    }

    const int serverPort_;
    const int stopAt_;
    const std::function<void()> stop_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};
    std::vector<Link> links_;     // the relay's thread's
    bool stopped_ = false;
    bool once_ = false;           // it stops once
    std::mutex mutex_;
    bool quit_ = false, resume_ = false;
    std::thread thread_;
};

// Where a print finds its server not answering, and how.
struct SilenceCase {
    const char* name;
    int stopAt;           // the operation the server stops answering at; -1: as the dialog's "Imprimir" is clicked
    bool stopsProcess;    // the server's process stops (kill -STOP); otherwise the relay stops and loses
    bool tooLarge;        // the server takes no document: the job is refused, then cancelled
    const char* message;  // %1: the server as the program reaches it; only the start when it ends with ": "
    bool createdJob;      // the server has the job when it answers again: it ends cancelled, not printed
};

class ReportPrintingSilentServer : public ::testing::TestWithParam<SilenceCase> {};

}  // namespace

// A print to a server that stops answering, whatever step the print is in, ends within about a
// minute with a message that names the server (the print system's own calls held the window for
// three to six minutes, or two while the job was sent, and said "Arquivo ou diretório inexistente");
// meanwhile the window works and a box says what is awaited. When the server answers again, the
// job it had is cancelled, not printed, and the next print prints.
TEST_P(ReportPrintingSilentServer, IsGivenUpWithinAMinuteSayingWhyAndTheNextPrintPrints)
{
    const SilenceCase& c = GetParam();
    Fixture f(300);
    PrintServer server(c.tooLarge ? QStringLiteral("MaxRequestSize 2k") : QString());
    std::function<void()> stop;
    if (c.stopsProcess)
        stop = [&server] { server.Freeze(); };
    Relay relay(server.Port(), c.stopAt, stop);
    // the program reaches the print server through the relay
    const QByteArray address = relay.Address();
    qputenv("CUPS_SERVER", address);
    cupsSetServer(address.constData());
    const QString name = QString::fromLatin1(address);
    const Choice choice{QStringLiteral("fila"), QString()};
    // the message of a print the dialog's check stopped comes in a box of the program's own
    ui::MessageRecorder messages;
    const auto freezeAtImprimir = [&] {
        if (c.stopAt < 0)
            server.Freeze();
    };
    rt::InPreview(f.report, [&](PreviewDialog* preview) {
        bool printing = true;
        QString waited;
        QTimer::singleShot(3000, preview, [&] {
            if (printing)
                waited = rt::WaitBoxText();
        });
        const auto start = std::chrono::steady_clock::now();
        print(preview, choice, freezeAtImprimir);
        printing = false;
        const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::cout << "[ measured ] " << c.name << ": " << seconds << " s from \"Imprimir\" to the message" << std::endl;
        // a bound, not a speed: the print system's own calls waited three to six minutes
        EXPECT_LT(seconds, 75);
        QString expected = QString::fromUtf8(c.message);
        if (expected.contains(QLatin1String("%1")))
            expected = expected.arg(name);
        QString message = takeMessage(preview);
        if (message.isEmpty() && !messages.messages.isEmpty())
            message = messages.messages.takeFirst().text;
        EXPECT_TRUE(messages.messages.isEmpty());
        if (expected.endsWith(QLatin1String(": "))) {
            // the server's own reason, not its silence
            EXPECT_TRUE(message.startsWith(expected)) << message.toStdString();
            EXPECT_FALSE(message.contains(QString::fromUtf8("não responde"))) << message.toStdString();
        } else {
            EXPECT_EQ(message, expected);
        }
        EXPECT_EQ(waited, QStringLiteral("Aguardando o servidor de impressão \"%1\"...").arg(name))
            << "no wait box, or a window that did not work meanwhile";

        // the server answers again
        if (c.stopsProcess)
            server.Resume();
        else
            relay.Resume();
        QThread::msleep(500);
        print(preview, choice);
        if (c.tooLarge)
            EXPECT_TRUE(takeMessage(preview).startsWith(expected));
        else
            EXPECT_EQ(takeMessage(preview), QString());
    });
    QThread::msleep(500);
    const auto jobs = server.JobStates();
    if (c.tooLarge) {
        EXPECT_TRUE(QDir(server.Out()).entryList({QStringLiteral("job-*")}, QDir::Files).isEmpty()) << "it printed";
    } else {
        // the second print's job alone prints
        ASSERT_EQ(server.Jobs().size(), 1);
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.back().second, IPP_JSTATE_COMPLETED);
        EXPECT_TRUE(QFile::exists(QStringLiteral("%1/job-%2").arg(server.Out()).arg(jobs.back().first)));
    }
    if (c.createdJob) {
        ASSERT_FALSE(jobs.empty());
        EXPECT_EQ(jobs.front().second, IPP_JSTATE_CANCELED) << "the first print's job";
    }
    for (size_t i = 0; i + 1 < jobs.size(); ++i)
        EXPECT_NE(jobs[i].second, IPP_JSTATE_COMPLETED) << "job " << jobs[i].first;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportPrintingSilentServer,
    ::testing::Values(
        // the server stops as "Imprimir" is clicked in the preview: the printer and the dialog would
        // each wait on it for minutes before the dialog showed; the print stops before them
        SilenceCase{"StopsWhenThePreviewsImprimirIsClicked", IPP_OP_CUPS_GET_DEFAULT, true, false,
                    "Não foi possível imprimir: o servidor de impressão \"%1\" não responde.", false},
        // the server stops as "Imprimir" is clicked in the dialog, whose own check asks it for the
        // queue (and waited three minutes before the print began): the print stops there
        SilenceCase{"StopsWhenTheDialogsImprimirIsClicked", -1, true, false,
                    "A impressora \"fila\" não aceitou a impressão: o servidor de impressão \"%1\" não responde", false},
        // connections taken, nothing answered, nothing of the job reaches the server
        SilenceCase{"NeverAnswers", IPP_OP_CREATE_JOB, false, false,
                    "A impressora \"fila\" não aceitou a impressão: o servidor de impressão \"%1\" não responde", false},
        // the server gets the job's creation and answers when it has been given up: the job it then
        // creates has no document, prints nothing, and the server ends it by itself
        SilenceCase{"StopsWhenTheJobIsCreated", IPP_OP_CREATE_JOB, true, false,
                    "A impressora \"fila\" não aceitou a impressão: o servidor de impressão \"%1\" não responde", false},
        // the job stays held without its document: the next print cancels it
        SilenceCase{"StopsWhileTheDocumentIsSentAndLosesIt", IPP_OP_SEND_DOCUMENT, false, false,
                    "A impressão em \"fila\" não foi concluída e foi cancelada: o servidor de impressão \"%1\" não "
                    "responde",
                    true},
        // the whole document and the cancel wait in the server's connections: held, then cancelled
        SilenceCase{"StopsWhileTheDocumentIsSent", IPP_OP_SEND_DOCUMENT, true, false,
                    "A impressão em \"fila\" não foi concluída e foi cancelada: o servidor de impressão \"%1\" não "
                    "responde",
                    true},
        // the document refused, the cancel unanswered: the reason is the refusal
        SilenceCase{"StopsWhenTheRefusedJobIsCancelled", IPP_OP_CANCEL_JOB, true, true,
                    "A impressão em \"fila\" não foi concluída e foi cancelada: ", true}),
    [](const ::testing::TestParamInfo<SilenceCase>& param) { return std::string(param.param.name); });
