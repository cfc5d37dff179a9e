// Printing from the print dialog: to a PDF file, or as a job to the print system (CUPS).
//
// Qt's printer writes its PDF straight into the chosen file and never says when a write failed, and
// it hands a job to the print system without looking at the answer: a full disk left a PDF cut short
// over the old one, a queue that refused the job looked like a job printed. So the document is made
// here, by the same PDF engine on the same settings, into a file written in full or not at all
// (rtl::SafeFile), or streamed to the print system with every answer looked at.

#include "platform/report/Renderer.h"
#include "platform/report/ReportErrors.h"
#include "platform/rtl/SafeFile.h"

#include "platform/ui/Dialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>
#include <cups/cups.h>
#include <utility>
#include <vector>

namespace report {

namespace {

// The options the print dialog's printer properties set (page sets, pages per sheet, trays...), as
// Qt's printer keeps them for the print system: name, value, name, value...
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The pages as the dialog chose them, in the order they print: its page ranges (all when none), last
// page first when asked, and as many copies as the device does not make itself.
std::vector<int> printedPages(int count, const QPrinter& printer)
{
    std::vector<int> chosen;
    const QPageRanges ranges = printer.pageRanges();
    const bool some = printer.printRange() == QPrinter::PageRange && !ranges.isEmpty();
    for (int i = 0; i < count; ++i)
        if (!some || ranges.contains(i + 1))
            chosen.push_back(i);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(chosen.begin(), chosen.end());
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> order;
    order.reserve(chosen.size() * size_t(copies));
    if (printer.collateCopies()) {
        for (int c = 0; c < copies; ++c)
            order.insert(order.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen)
            order.insert(order.end(), size_t(copies), page);
    }
    return order;
}

// The document the printer would make of the pages: a PDF at its resolution, with its title, its
// application and its colour. False when the painter's engine could not start or end it.
bool writeDocument(QIODevice& out, const PageList& pages, const QPrinter& printer)
{
    const std::vector<int> order = printedPages(int(pages.pages.size()), printer);
    if (order.empty())
        ReportError(QStringLiteral("As páginas escolhidas não estão no relatório, que tem %1 página(s).")
                        .arg(pages.pages.size()));
    QPdfWriter writer(&out);
    writer.setResolution(printer.resolution());
    writer.setPageLayout(PaperLayout(pages));
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    writer.setPdfVersion(printer.pdfVersion());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PageRenderer renderer(pages);
    renderer.SetGrayscale(printer.colorMode() == QPrinter::GrayScale);
    const double s = writer.resolution() / 25.4;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0)
            writer.newPage();
        renderer.Paint(painter, order[i], s, 1.0);
    }
    return painter.end();
}

void printToFile(const PageList& pages, const QPrinter& printer)
{
    const QString path = printer.outputFileName();
    rtl::SafeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        WriteFailed(path, file.errorString());
    // a document the PDF engine could not finish never takes the earlier file's place
    if (!writeDocument(file, pages, printer)) {
        file.cancelWriting();
        WriteFailed(path, QStringLiteral("o gerador de PDF não pôde terminar o documento"));
    }
    if (!file.commit())
        WriteFailed(path, file.errorString());
}

// The name typed in the print dialog as the dialog makes it a path: a relative one is in the home
// folder.
QString dialogPath(const QString& typed)
{
    return QDir::isRelativePath(typed) ? QDir::homePath() + u'/' + typed : typed;
}

// A name whose last part is blank ("   ", "pasta/ ") names no file.
bool namesNoFile(const QString& path)
{
    return QFileInfo(path).fileName().trimmed().isEmpty();
}

const QString kNoFileName = QStringLiteral("Não foi possível imprimir: falta o nome do arquivo PDF.");

QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

// A connection of its own to the print server, for one job. A server that stops answering for a
// minute fails the request instead of holding the program.
struct Connection {
    Connection() : http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr))
    {
        if (http)
            httpSetTimeout(http, 60.0, [](http_t*, void*) { return 0; }, nullptr);
    }
    ~Connection()
    {
        if (http)
            httpClose(http);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    http_t* http;
};

// A job's document as it is made, sent on to the print system. The first refused write fails this
// one and every later one, keeping the print system's reason.
class JobStream : public QIODevice {
public:
    explicit JobStream(http_t* http) : http_(http) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool Failed() const { return failed_; }
    const QString& Reason() const { return reason_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (failed_)
            return -1;
        if (cupsWriteRequestData(http_, data, size_t(len)) != HTTP_STATUS_CONTINUE) {
            failed_ = true;
            reason_ = lastCupsError();
            return -1;
        }
        return len;
    }

private:
    http_t* http_;
    bool failed_ = false;
    QString reason_;
};

// A job created on a queue, cancelled unless it was handed over whole.
class Job {
public:
    Job(const QByteArray& queue, int id) : queue_(queue), id_(id) {}
    ~Job()
    {
        // on a connection of its own: the job's may be in the middle of a request
        if (!done_)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, queue_.constData(), id_, 0);
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    void Done() { done_ = true; }

private:
    QByteArray queue_;
    int id_;
    bool done_ = false;
};

// The options Qt's own printer sends with a job: the paper, copies, sides, orientation and what the
// printer's properties set.
std::vector<std::pair<QByteArray, QByteArray>> jobOptions(QPrinter& printer)
{
    std::vector<std::pair<QByteArray, QByteArray>> options;
    const QPageLayout layout = printer.pageLayout();
    options.emplace_back("media", layout.pageSize().key().toLocal8Bit());
    if (printer.copyCount() > 1) {
        options.emplace_back("copies", QByteArray::number(printer.copyCount()));
        if (printer.collateCopies())
            options.emplace_back("Collate", "True");
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", portrait ? "two-sided-long-edge" : "two-sided-short-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (!portrait)
        options.emplace_back("landscape", "");
    const QStringList set = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < set.size(); i += 2)
        options.emplace_back(set[i].toLocal8Bit(), set[i + 1].toLocal8Bit());
    return options;
}

void printOnPrinter(const PageList& pages, QPrinter& printer)
{
    const QString name = printer.printerName();
    if (name.isEmpty())
        ReportError(QStringLiteral("Não foi possível imprimir: nenhuma impressora foi escolhida."));
    // "fila/instância": the print system knows the queue; the instance only chose the options
    const QByteArray queue = name.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray title = (printer.docName().isEmpty() ? QStringLiteral("Relatório") : printer.docName()).toUtf8();
    auto options = jobOptions(printer);
    std::vector<cups_option_t> list;
    for (auto& [option, value] : options)
        list.push_back(cups_option_t{option.data(), value.data()});
    const auto refused = [&](const QString& why) {
        ReportError(QStringLiteral("A impressora \"%1\" não aceitou a impressão: %2").arg(name, why));
    };
    const Connection server;
    if (!server.http)
        refused(QStringLiteral("o servidor de impressão \"%1\" não responde").arg(QString::fromUtf8(cupsServer())));
    http_t* http = server.http;
    const int id = cupsCreateJob(http, queue.constData(), title.constData(), int(list.size()), list.data());
    if (id == 0)
        refused(lastCupsError());
    Job job(queue, id);
    if (cupsStartDocument(http, queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE)
        refused(lastCupsError());
    JobStream stream(http);
    const bool made = writeDocument(stream, pages, printer);
    const auto cancelled = [&](const QString& why) {
        ReportError(QStringLiteral("A impressão em \"%1\" não foi concluída e foi cancelada: %2").arg(name, why));
    };
    // after a refused write the request is over: waiting for its answer would wait for ever
    if (stream.Failed())
        cancelled(stream.Reason());
    if (!made)
        cancelled(QStringLiteral("o gerador de PDF não pôde terminar o documento"));
    if (cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_CONFLICTING)
        cancelled(lastCupsError());
    job.Done();
}

}  // namespace

void PrintPages(const PageList& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(PaperLayout(pages));
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (namesNoFile(printer.outputFileName()))
            ReportError(kNoFileName);
        printToFile(pages, printer);
        return;
    }
    printOnPrinter(pages, printer);
}

void CheckFileChoice(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    // a dialog made otherwise keeps its own check; the writer still refuses what is not a file
    if (!buttons || !name || dialog.metaObject()->indexOfSlot("_q_checkFields()") < 0)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, name] {
        if (!name->isEnabled()) {  // a printer, not a file
            QMetaObject::invokeMethod(&dialog, "_q_checkFields");
            return;
        }
        const QString typed = name->text();
        const QString path = dialogPath(typed);
        if (namesNoFile(path)) {
            ui::ShowMessageBox(kNoFileName, dialog.windowTitle(), ui::MsgIcon::Warning);
            return;
        }
        const QString file = rtl::FollowLinks(path);
        if (const QString what = rtl::NotAFile(file); !what.isEmpty()) {
            ui::ShowMessageBox(WriteFailedText(typed, rtl::NotAFileCause(what)) + u'.', dialog.windowTitle(),
                               ui::MsgIcon::Warning);
            return;
        }
        if (file == path) {
            QMetaObject::invokeMethod(&dialog, "_q_checkFields");
            return;
        }
        // the dialog's check on the file the link names; the printer writes through the link
        name->setText(file);
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
        name->setText(typed);
        if (dialog.result() == QDialog::Accepted && dialog.printer())
            dialog.printer()->setOutputFileName(path);
    });
}

}  // namespace report
