// Printing from the print dialog: to a PDF file, or as a job to the print system (CUPS).
//
// Qt's printer writes its PDF straight into the chosen file and never says when a write failed, and
// it hands a job to the print system without looking at the answer: a full disk left a PDF cut short
// over the old one, a queue that refused the job looked like a job printed. So the document is made
// here, by the same PDF engine on the same settings, into a file written in full or not at all
// (rtl::SafeFile), or handed to the print system with every answer looked at. The print system's
// own calls wait for a server for minutes, reconnecting, on the window's thread: a job is sent here
// in requests of its own, from a thread of its own, and a server that stops answering is given up
// after a minute in all, the window working meanwhile. The document, too, is made on a thread of its
// own, the window working and its wait box saying the pages done.

#include "platform/report/Renderer.h"
#include "platform/report/ReportErrors.h"
#include "platform/rtl/SafeFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <cups/cups.h>
#include <memory>
#include <mutex>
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

// What the printer's document is made of, read from the printer on the window's thread: the
// document is made on a thread of its own while the window waits.
struct DocumentSettings {
    std::vector<int> order;  // the pages as they print
    int resolution = 1200;
    QString title;
    QString creator;
    QPagedPaintDevice::PdfVersion version = QPagedPaintDevice::PdfVersion_1_4;
    bool grayscale = false;
};

DocumentSettings documentSettings(const PageList& pages, const QPrinter& printer)
{
    DocumentSettings settings;
    settings.order = printedPages(int(pages.pages.size()), printer);
    if (settings.order.empty())
        ReportError(QStringLiteral("As páginas escolhidas não estão no relatório, que tem %1 página(s).")
                        .arg(pages.pages.size()));
    settings.resolution = printer.resolution();
    settings.title = printer.docName();
    settings.creator = printer.creator();
    settings.version = printer.pdfVersion();
    settings.grayscale = printer.colorMode() == QPrinter::GrayScale;
    return settings;
}

// The document the printer would make of the pages: a PDF at its resolution, with its title, its
// application and its colour. False when the painter's engine could not start or end it.
bool writeDocument(QIODevice& out, const PageList& pages, const DocumentSettings& settings, const PagesDone& pagesDone)
{
    QPdfWriter writer(&out);
    writer.setResolution(settings.resolution);
    writer.setPageLayout(PaperLayout(pages));
    writer.setTitle(settings.title);
    writer.setCreator(settings.creator);
    writer.setPdfVersion(settings.version);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    PageRenderer renderer(pages);
    renderer.SetGrayscale(settings.grayscale);
    const double s = writer.resolution() / 25.4;
    const int count = int(settings.order.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            writer.newPage();
        renderer.Paint(painter, settings.order[size_t(i)], s, 1.0);
        pagesDone(i + 1, count);
    }
    return painter.end();
}

void printToFile(const PageList& pages, const QPrinter& printer)
{
    const QString path = printer.outputFileName();
    const DocumentSettings settings = documentSettings(pages, printer);
    const QString what = QStringLiteral("Imprimindo para o arquivo PDF...");
    ui::RunWhileWaiting(what, [&](ui::WaitProgress& progress) {
        rtl::SafeFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            WriteFailed(path, file.errorString());
        // a document the PDF engine could not finish never takes the earlier file's place
        if (!writeDocument(file, pages, settings, SayPagesDone(progress, what))) {
            file.cancelWriting();
            WriteFailed(path, QStringLiteral("o gerador de PDF não pôde terminar o documento"));
        }
        if (!file.commit())
            WriteFailed(path, file.errorString());
    });
}

// The name typed in the print dialog as the dialog makes it a path: a relative one is in the home
// folder.
QString dialogPath(const QString& typed)
{
    return QDir::isRelativePath(typed) ? QDir::homePath() + u'/' + typed : typed;
}

const QString kNoFileName = QStringLiteral("Não foi possível imprimir: falta o nome do arquivo PDF.");

using Clock = std::chrono::steady_clock;

// How long one print may wait for the print server in all: connecting, the job, its document, the
// answers and the cancelling of a job left unfinished. A server that has not answered by then is
// given up and named in the message.
constexpr std::chrono::seconds kServerWait{60};
// Of that time, what is kept for cancelling a job the server took but not whole.
constexpr std::chrono::seconds kCancelWait{5};
// A wait for the server looks at the clock this often (seconds).
constexpr double kWaitSlice = 0.25;
// The document goes out in pieces of this size.
constexpr qsizetype kPiece = 64 * 1024;

struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, IppDelete>;

// The print server of the program's settings (CUPS_SERVER, client.conf), read on the window's
// thread: the print system keeps its settings per thread.
struct ServerAddress {
    QByteArray host;  // a name, an address or the path of a local socket
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;

    static ServerAddress Current() { return {QByteArray(cupsServer()), ippPort(), cupsEncryption()}; }
    bool operator==(const ServerAddress& o) const { return host == o.host && port == o.port; }
    // As the user knows it: "host:port", or the local socket.
    QString Name() const
    {
        const QString name = QString::fromUtf8(host);
        return host.startsWith('/') ? name : QStringLiteral("%1:%2").arg(name).arg(port);
    }
    // The address of a queue in the print protocol.
    QByteArray QueueUri(const QByteArray& queue) const
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr,
                         host.startsWith('/') ? "localhost" : host.constData(), port, "/printers/%s", queue.constData());
        return QByteArray(uri);
    }
};

// The answer to one request: done or not, and the server's words; `silent` when none came (the
// server did not answer in time, or not at all).
struct Answer {
    bool done = false;
    bool silent = false;
    ipp_status_t status = IPP_STATUS_ERROR_INTERNAL;
    QString reason;
    Ipp response;
};

// Sends one request (and `document` after it) on a connection of its own, waiting for the server
// until `deadline` at most: connecting, every write and the answer. Frees the request.
Answer ask(const ServerAddress& server, Clock::time_point deadline, ipp_t* request, const char* resource,
           const QByteArray& document = QByteArray())
{
    const Ipp owned(request);
    Answer answer;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
        answer.silent = true;
        return answer;
    }
    struct Connection {
        ~Connection()
        {
            if (http)
                httpClose(http);
        }
        // the print system's waits ask here whether to go on
        static int keepWaiting(http_t*, void* data)
        {
            return Clock::now() < *static_cast<const Clock::time_point*>(data) ? 1 : 0;
        }
        http_t* http = nullptr;
    } connection;
    // made without connecting, so that the connect and a secure link's handshake keep the deadline too
    connection.http = httpConnect2(server.host.constData(), server.port, nullptr, AF_UNSPEC, server.encryption, 1, 0, nullptr);
    if (!connection.http) {
        answer.silent = true;
        return answer;
    }
    http_t* http = connection.http;
    httpSetTimeout(http, kWaitSlice, &Connection::keepWaiting, &deadline);
    if (httpReconnect2(http, int(std::min<long long>(left, INT_MAX)), nullptr) != 0) {
        answer.silent = true;
        return answer;
    }
    http_status_t status = cupsSendRequest(http, request, resource, ippLength(request) + size_t(document.size()));
    for (qsizetype at = 0; status == HTTP_STATUS_CONTINUE && at < document.size(); at += kPiece)
        status = cupsWriteRequestData(http, document.constData() + at, size_t(std::min(kPiece, document.size() - at)));
    // after a write that failed, the server's refusal may be there to read
    if (status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK || status == HTTP_STATUS_ERROR) {
        answer.response.reset(cupsGetResponse(http, resource));
        if (!answer.response)
            status = httpGetStatus(http);
    }
    if (!answer.response) {
        // a refusal in the protocol's own terms (a request too large...) is an answer; a link that
        // broke or stayed silent is none
        answer.silent = status == HTTP_STATUS_ERROR;
        answer.status = cupsLastError();
        answer.reason = QString::fromUtf8(cupsLastErrorString());
        return answer;
    }
    answer.status = ippGetStatusCode(answer.response.get());
    answer.done = answer.status <= IPP_STATUS_OK_EVENTS_COMPLETE;
    answer.reason = QString::fromUtf8(cupsLastErrorString());  // the server's status message
    return answer;
}

// The causes of a print that did not go, and the message that names the printer.
QString silentServer(const ServerAddress& server)
{
    return QStringLiteral("o servidor de impressão \"%1\" não responde").arg(server.Name());
}

QString missingQueue(const QByteArray& queue)
{
    return QStringLiteral("a fila \"%1\" não existe").arg(QString::fromUtf8(queue));
}

QString refusedText(const QString& printer, const QString& why)
{
    return QStringLiteral("A impressora \"%1\" não aceitou a impressão: %2").arg(printer, why);
}

QString cancelledText(const QString& printer, const QString& why)
{
    return QStringLiteral("A impressão em \"%1\" não foi concluída e foi cancelada: %2").arg(printer, why);
}

// The queue of a printer as the dialog names it ("fila" or "fila/instância"): the print system knows
// the queue; the instance only chose the options.
QByteArray queueOf(const QString& printer)
{
    return printer.section(u'/', 0, 0).toLocal8Bit();
}

// A request about one job of a queue, as `user`.
ipp_t* jobRequest(ipp_op_t operation, const QByteArray& uri, int id, const QByteArray& user)
{
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    if (id > 0)
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, user.constData());
    return request;
}

// A job that a print could not cancel because its server did not answer: cancelled by the next
// print to that server, the first moment the server is known to answer again. Until then it prints
// nothing: it is held, or has no document (the server ends such a job by itself).
struct LeftJob {
    ServerAddress server;
    QByteArray uri;
    int id = 0;
};

std::mutex& leftJobsMutex()
{
    static std::mutex m;
    return m;
}

std::vector<LeftJob>& leftJobs()
{
    static std::vector<LeftJob> jobs;
    return jobs;
}

// Cancels a job, waiting until `deadline`; a job whose server does not answer is left for the next
// print. True when the server answered (the job is cancelled, or ended already).
bool cancelJob(const LeftJob& job, const QByteArray& user, Clock::time_point deadline)
{
    if (!ask(job.server, deadline, jobRequest(IPP_OP_CANCEL_JOB, job.uri, job.id, user), "/jobs/").silent)
        return true;
    const std::lock_guard<std::mutex> lock(leftJobsMutex());
    leftJobs().push_back(job);
    return false;
}

// Cancels the jobs earlier prints left on `server`.
void cancelLeftJobs(const ServerAddress& server, const QByteArray& user, Clock::time_point deadline)
{
    std::vector<LeftJob> mine;
    {
        const std::lock_guard<std::mutex> lock(leftJobsMutex());
        auto& all = leftJobs();
        const auto others = std::stable_partition(all.begin(), all.end(), [&](const LeftJob& j) { return !(j.server == server); });
        mine.assign(others, all.end());
        all.erase(others, all.end());
    }
    for (const LeftJob& job : mine)
        cancelJob(job, user, deadline);
}

// A job created on a queue: cancelled unless it was handed over whole.
class Job {
public:
    Job(LeftJob job, QByteArray user, Clock::time_point deadline)
        : job_(std::move(job)), user_(std::move(user)), deadline_(deadline)
    {
    }
    ~Job()
    {
        if (done_)
            return;
        try {
            cancelJob(job_, user_, deadline_);
        } catch (...) {
            // out of memory: the job stays, held or without its document
        }
    }
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;
    void Done() { done_ = true; }

private:
    LeftJob job_;
    QByteArray user_;
    Clock::time_point deadline_;
    bool done_ = false;
};

// A job for the print system, made on the window's thread and sent from another: all it needs, by
// value.
struct JobOrder {
    ServerAddress server;
    QByteArray user;
    QString printer;   // as the dialog named it: "fila" or "fila/instância"
    QByteArray queue;  // the print system knows the queue; the instance only chose the options
    QByteArray title;
    std::vector<std::pair<QByteArray, QByteArray>> options;
    QByteArray document;  // PDF
};

// Hands the job to the print server: created held, its document sent, then released, so that a
// document the server took without a word prints nothing until it is cancelled. Every wait keeps
// one deadline; a step that fails cancels the job and says why.
void submit(const JobOrder& order)
{
    const Clock::time_point end = Clock::now() + kServerWait;
    const Clock::time_point jobEnd = end - kCancelWait;
    const QString silent = silentServer(order.server);
    const QByteArray uri = order.server.QueueUri(order.queue);
    const QByteArray resource = "/printers/" + order.queue;
    cancelLeftJobs(order.server, order.user, jobEnd);

    ipp_t* create = jobRequest(IPP_OP_CREATE_JOB, uri, 0, order.user);
    ippAddString(create, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, order.title.constData());
    std::vector<cups_option_t> options;
    for (const auto& [option, value] : order.options)
        options.push_back(cups_option_t{const_cast<char*>(option.constData()), const_cast<char*>(value.constData())});
    cupsEncodeOptions2(create, int(options.size()), options.data(), IPP_TAG_OPERATION);
    cupsEncodeOptions2(create, int(options.size()), options.data(), IPP_TAG_JOB);
    const Answer created = ask(order.server, jobEnd, create, resource.constData());
    const auto refused = [&](const QString& why) { ReportError(refusedText(order.printer, why)); };
    if (created.silent)
        refused(silent);
    if (created.status == IPP_STATUS_ERROR_NOT_FOUND)
        refused(missingQueue(order.queue));
    if (!created.done)
        refused(created.reason);
    const int id = ippGetInteger(ippFindAttribute(created.response.get(), "job-id", IPP_TAG_INTEGER), 0);
    if (id <= 0)
        refused(QStringLiteral("o servidor de impressão \"%1\" não deu o número do trabalho").arg(order.server.Name()));
    Job job({order.server, uri, id}, order.user, end);
    const auto failed = [&](const Answer& answer) {
        ReportError(cancelledText(order.printer, answer.silent ? silent : answer.reason));
    };
    const auto step = [&](ipp_t* request, const char* where, const QByteArray& document = QByteArray()) {
        const Answer answer = ask(order.server, jobEnd, request, where, document);
        if (!answer.done)
            failed(answer);
    };
    // a job the user or the queue holds already keeps its own hold; a server that does not let the
    // job be held gets the document all the same
    bool release = false;
    if (!ippContainsString(ippFindAttribute(created.response.get(), "job-state-reasons", IPP_TAG_KEYWORD),
                           "job-hold-until-specified")) {
        const Answer hold = ask(order.server, jobEnd, jobRequest(IPP_OP_HOLD_JOB, uri, id, order.user), "/jobs/");
        if (hold.silent)
            failed(hold);
        release = hold.done;
    }
    ipp_t* send = jobRequest(IPP_OP_SEND_DOCUMENT, uri, id, order.user);
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr, order.title.constData());
    ippAddString(send, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(send, IPP_TAG_OPERATION, "last-document", 1);
    step(send, resource.constData(), order.document);
    if (release)
        step(jobRequest(IPP_OP_RELEASE_JOB, uri, id, order.user), "/jobs/");
    job.Done();
}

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
    // the document holds the pages chosen already: the print system choosing among them again would
    // print others, or none
    const bool chosen = printer.printRange() == QPrinter::PageRange;
    const QStringList set = printer.printEngine()->property(kCupsOptions).toStringList();
    for (qsizetype i = 0; i + 1 < set.size(); i += 2)
        if (!(chosen && set[i] == QLatin1String("page-ranges")))
            options.emplace_back(set[i].toLocal8Bit(), set[i + 1].toLocal8Bit());
    return options;
}

// What the wait box says while the print server is awaited.
QString waitingFor(const ServerAddress& server)
{
    return QStringLiteral("Aguardando o servidor de impressão \"%1\"...").arg(server.Name());
}

// Runs `work`, which waits on the print server, from a thread of its own while the window waits.
void whileWaitingFor(const ServerAddress& server, const std::function<void()>& work)
{
    ui::RunWhileWaiting(waitingFor(server), work);
}

// Asks the print server one request so, within the print's wait.
Answer askWaiting(const ServerAddress& server, ipp_t* request, const QByteArray& resource)
{
    Answer answer;
    whileWaitingFor(server, [&] { answer = ask(server, Clock::now() + kServerWait, request, resource.constData()); });
    return answer;
}

// Why a print to `printer` ("fila" or "fila/instância") cannot go on, asked of the print server
// from a thread of its own while the window waits, within the print's wait: empty when the queue is
// there; `silent` when the server did not answer.
QString queueProblem(const QString& printer, bool& silent)
{
    const ServerAddress server = ServerAddress::Current();
    const QByteArray queue = queueOf(printer);
    const QByteArray uri = server.QueueUri(queue);
    const QByteArray user(cupsUser());
    ipp_t* request = jobRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri, 0, user);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state");
    const Answer answer = askWaiting(server, request, "/printers/" + queue);
    silent = answer.silent;
    if (answer.silent)
        return silentServer(server);
    if (answer.status == IPP_STATUS_ERROR_NOT_FOUND)
        return missingQueue(queue);
    return QString();
}

void printOnPrinter(const PageList& pages, QPrinter& printer)
{
    JobOrder order;
    order.printer = printer.printerName();
    if (order.printer.isEmpty())
        ReportError(QStringLiteral("Não foi possível imprimir: nenhuma impressora foi escolhida."));
    order.server = ServerAddress::Current();
    order.user = QByteArray(cupsUser());
    order.queue = queueOf(order.printer);
    order.title = (printer.docName().isEmpty() ? QStringLiteral("Relatório") : printer.docName()).toUtf8();
    order.options = jobOptions(printer);
    const DocumentSettings settings = documentSettings(pages, printer);
    // one wait for the document and the server: the box says which of them is awaited
    const QString what = QStringLiteral("Preparando a impressão em \"%1\"...").arg(order.printer);
    ui::RunWhileWaiting(what, [&](ui::WaitProgress& progress) {
        // the whole document before the server is asked anything: its waits are for the server alone
        QBuffer document(&order.document);
        document.open(QIODevice::WriteOnly);
        if (!writeDocument(document, pages, settings, SayPagesDone(progress, what)))
            ReportError(cancelledText(order.printer, QStringLiteral("o gerador de PDF não pôde terminar o documento")));
        document.close();
        progress.Say(waitingFor(order.server));
        submit(order);
    });
}

}  // namespace

void PrintPages(const PageList& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(PaperLayout(pages));
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (rtl::NamesNoFile(printer.outputFileName()))
            ReportError(kNoFileName);
        printToFile(pages, printer);
        return;
    }
    printOnPrinter(pages, printer);
}

QString PrintServerSilent()
{
    const ServerAddress server = ServerAddress::Current();
    const auto start = Clock::now();
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const Answer answer = askWaiting(server, request, "/");
    // a server that is not there is said at once, to the dialog too: only the wait is given up on
    if (answer.silent && Clock::now() - start >= kServerWait - std::chrono::seconds(1))
        return silentServer(server);
    return QString();
}

namespace {

// The dialog's "Imprimir" with a queue chosen: the queue asked for first (a silent server closes the
// dialog, which would wait on it too), then the dialog's own check, with the pages written in
// "Páginas" on the printer: Qt's dialog looks at the printer's pages before it has read that field,
// and refused every entry there.
void checkPrinter(QPrintDialog& dialog, const QString& printer)
{
    bool silent = false;
    if (const QString why = queueProblem(printer, silent); !why.isEmpty()) {
        ui::ShowMessageBox(refusedText(printer, why), dialog.windowTitle(), ui::MsgIcon::Error);
        if (silent)
            dialog.reject();
        return;
    }
    auto* pagesChosen = dialog.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    auto* pagesText = dialog.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    const QPageRanges pages = pagesChosen && pagesChosen->isChecked() && pagesText
                                  ? QPageRanges::fromString(pagesText->text())
                                  : QPageRanges();
    QPrinter* p = dialog.printer();
    if (!pages.isEmpty() && p)
        p->setPageRanges(pages);
    QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    if (!pages.isEmpty() && p && dialog.result() == QDialog::Accepted) {
        p->setPrintRange(QPrinter::PageRange);
        p->setPageRanges(pages);
    }
}

// The dialog's "Imprimir" printing to the file named in `name`: a blank name or what may not be
// written over refused, the dialog staying open. Every check looks at the file that will be written:
// a name without a folder is in the home folder, as the dialog makes it, and a link stands for the
// file it names. The dialog's own check (does it exist, may it be written, the question before it is
// replaced) is given that file, and the printer then the name as typed, made absolute: the writer
// follows the link itself, and the link stays.
void checkFile(QPrintDialog& dialog, QLineEdit& name)
{
    const QString typed = name.text();
    const QString path = dialogPath(typed);
    if (rtl::NamesNoFile(path)) {
        ui::ShowMessageBox(kNoFileName, dialog.windowTitle(), ui::MsgIcon::Warning);
        return;
    }
    const QString file = rtl::FollowLinks(path);
    if (const QString refused = CannotReplaceText(path, file); !refused.isEmpty()) {
        ui::ShowMessageBox(refused, dialog.windowTitle(), ui::MsgIcon::Warning);
        return;
    }
    name.setText(file);
    QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    name.setText(typed);
    if (dialog.result() == QDialog::Accepted && dialog.printer())
        dialog.printer()->setOutputFileName(path);
}

}  // namespace

void CheckPrintChoice(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    // a dialog made otherwise keeps its own check; the writer still refuses what is not a file
    if (!buttons || !name || !printers || dialog.metaObject()->indexOfSlot("_q_checkFields()") < 0)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, name, printers] {
        if (name->isEnabled())  // "Imprimir para arquivo (PDF)"
            checkFile(dialog, *name);
        else
            checkPrinter(dialog, printers->currentText());
    });
}

}  // namespace report
