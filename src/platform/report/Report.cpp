#include "platform/report/Report.h"

#include "platform/report/Fonts.h"
#include "platform/report/Layout.h"
#include "platform/report/Paginator.h"
#include "platform/report/Preview.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/XlsxWriter.h"
#include "platform/rtl/SafeFile.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

namespace report {

namespace {
bool g_openFiles = true;
}

void AllowOpeningFiles(bool allow)
{
    g_openFiles = allow;
}

namespace {
QString g_screenToFile;
std::function<void()> g_beforeScreenFile;
}  // namespace

void RedirectScreenToFile(const QString& path, std::function<void()> beforeWriting)
{
    g_screenToFile = path;
    g_beforeScreenFile = std::move(beforeWriting);
}

QString UserFilesFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QFileInfo(docs).isDir() ? docs : QDir::homePath();
}

namespace {

// The name a report's file is proposed under: its title (a title, not a path).
QString fileNameOfTitle(QString title)
{
    title.replace(u'/', u'-');
    return title.trimmed().isEmpty() ? QStringLiteral("Relatório") : title;
}

}  // namespace

void ProposeUserFolder(QPrintDialog& dialog)
{
    // the dialog's own proposal is the current folder (the program's) or the home folder
    auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!file || !dialog.printer())
        return;
    file->setText(QDir(UserFilesFolder()).filePath(fileNameOfTitle(dialog.printer()->docName()) + QStringLiteral(".pdf")));
}

namespace {

// How long the desktop's opener may take to say whether it opened a file. One still running then
// is running the application itself (xdg-open does so outside a desktop environment).
constexpr int kOpenerAnswerMs = 3000;

// Hands a written file to the desktop's opener (xdg-open). What the opener writes (a score of lines
// for a spreadsheet) stays out of the program's terminal. False when there is none, it cannot
// start, or it ends saying it opened nothing.
bool openInDesktop(const QString& path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    auto process = std::make_unique<QProcess>();
    process->setProgram(opener);
    process->setArguments({path});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted())
        return false;
    if (process->waitForFinished(kOpenerAnswerMs))
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    // it goes on with the application it started and is let go when it ends
    QProcess* running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return true;
}

// Opens a written file in the application the desktop has for it; where none opens it, the user
// is told where the file is.
void openWritten(const QString& path, const QString& caption)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    if (!openInDesktop(file))
        ui::ShowMessageBox(QStringLiteral("A planilha foi gravada em\r%1\r\rNenhum programa deste computador a abriu: "
                                          "abra-a com um programa de planilhas.")
                               .arg(QDir::toNativeSeparators(file)),
                           caption, ui::MsgIcon::Information);
}

}  // namespace

Element::~Element() = default;

double Variable::AsFloat() const
{
    bool ok = false;
    const double v = Value.toDouble(&ok);
    return ok ? v : 0.0;
}

Report::Report()
{
    InstallFontSubstitutions();
}

Report::~Report() = default;

void Report::clear()
{
    byName_.clear();
    Main = report::Body();
    Title.clear();
    PageSize = QSizeF(210, 297);
    Margins = QMarginsF(6.35, 6.35, 6.35, 6.35);
    TwoPass = false;
    Device = report::Device::Screen;
    Preview = PreviewSettings();
    File = FileSettings();
    NoDataBehavior = NoData::BlankPage;
}

void Report::LoadFromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ReportError(QStringLiteral("O layout de relatório \"%1\" não pôde ser lido: %2").arg(path, f.errorString()));
    LoadFromJson(f.readAll(), path);
}

void Report::LoadFromJson(const QByteArray& json, const QString& origin)
{
    clear();
    try {
        LayoutReader::Read(*this, json, origin.isEmpty() ? QStringLiteral("(texto)") : origin);
    } catch (...) {
        clear();
        throw;
    }
    if (Title.isEmpty())
        Title = Name();
}

Element* Report::FindElement(const QString& name) const
{
    return byName_.value(name.toLower());
}

void Report::missing(const QString& name, bool otherKind) const
{
    if (otherKind)
        ReportError(QStringLiteral("Relatório \"%1\": o componente \"%2\" não é do tipo esperado").arg(Name(), name));
    ReportError(QStringLiteral("Relatório \"%1\": o componente \"%2\" não existe").arg(Name(), name));
}

namespace {

void bindPipeline(Body& body, const QString& name, db::DataSet* ds, bool& bound)
{
    if (!body.PipelineName.isEmpty() && body.PipelineName.compare(name, Qt::CaseInsensitive) == 0) {
        body.Pipeline = ds;
        bound = true;
    }
    for (Band* band : {body.Title.get(), body.Header.get(), body.Detail.get(), body.Summary.get(), body.Footer.get()})
        if (band)
            for (auto& c : band->Components)
                if (auto* sub = dynamic_cast<SubReport*>(c.get()))
                    bindPipeline(sub->Body, name, ds, bound);
}

}  // namespace

void Report::SetPipeline(const QString& name, db::DataSet* dataSet)
{
    bool bound = false;
    bindPipeline(Main, name, dataSet, bound);
    if (!bound)
        ReportError(QStringLiteral("Relatório \"%1\": o layout não tem o pipeline \"%2\"").arg(Name(), name));
}

int Report::Pass() const
{
    if (pass_ == 1)
        passAsked_ = true;
    return pass_;
}

int Report::PageCount() const
{
    if (pass_ == 1)
        passAsked_ = true;
    return pageCount_;
}

PageList Report::Paginate()
{
    PageList out;
    Paginate(out, nullptr);
    return out;
}

void Report::Paginate(PageList& out, const std::function<void()>& pageDone)
{
    pageCount_ = 0;
    passAsked_ = false;
    try {
        for (pass_ = 1;; ++pass_) {
            out = PageList();
            Paginator p(*this, out);
            p.PageDone = pageDone;
            p.Validate();
            p.Run();
            pageCount_ = int(out.pages.size());
            // the second pass exists for the page count; without a reader it would print the same
            if (pass_ == 2 || !TwoPass || !passAsked_)
                break;
        }
    } catch (...) {
        pass_ = 0;
        throw;
    }
    pass_ = 0;
}

FileFormat FormatOfPath(const QString& path, FileFormat fallback)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("pdf"))
        return FileFormat::Pdf;
    if (ext == QLatin1String("xlsx"))
        return FileFormat::Xlsx;
    return fallback;
}

PdfInfo Report::pdfInfo() const
{
    PdfInfo info;
    info.Title = Title.isEmpty() ? QStringLiteral("Relatório") : Title;
    info.Author = Pdf.Author;
    info.Creator = QCoreApplication::applicationName();
    info.PdfA = Pdf.PdfA;
    return info;
}

void Report::WriteFile(const PageList& pages, const QString& path, FileFormat format) const
{
    if (rtl::NamesNoFile(path))
        ReportError(QStringLiteral("Relatório \"%1\": falta o nome do arquivo a gravar").arg(Name()));
    // written on a thread of its own, the window working and the wait box saying the pages done; the
    // settings the writer reads are copied first
    if (FormatOfPath(path, format) == FileFormat::Pdf) {
        const PdfInfo info = pdfInfo();
        const QString what = QStringLiteral("Gravando o arquivo PDF...");
        ui::RunWhileWaiting(what, [&](ui::WaitProgress& progress) {
            WritePdf(pages, path, info, SayPagesDone(progress, what));
        });
        return;
    }
    const XlsxSettings settings = Xlsx;
    const QString title = Title;
    const QString what = QStringLiteral("Gravando a planilha...");
    ui::RunWhileWaiting(what, [&](ui::WaitProgress& progress) {
        WriteXlsx(pages, path, settings, title, SayPagesDone(progress, what));
    });
    if (Xlsx.OpenAfterWriting && g_openFiles)
        openWritten(path, Title);
}

void Report::PrintToPrinter(const PageList& pages, QPrinter& printer) const
{
    if (printer.docName().isEmpty())
        printer.setDocName(Title);
    PrintPages(pages, printer);
}

QString Report::ProposedFileName(FileFormat format) const
{
    QString name = File.FileName;
    const QString docs = UserFilesFolder();
    name.replace(QStringLiteral("($MyDocuments)"), docs + u'/', Qt::CaseInsensitive);
    name.replace(u'\\', u'/');
    name.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (QFileInfo(name).isRelative())
        name = docs + u'/' + name;
    const QFileInfo info(name);
    // a layout that names no file, or keeps the engine's default "Report", gets the report's title,
    // as printing to a file proposes it
    QString base = info.completeBaseName();
    if (base.trimmed().isEmpty() || base.compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0)
        base = fileNameOfTitle(Title);
    const QString ext = format == FileFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx");
    return QDir(info.path()).filePath(base + u'.' + ext);
}

namespace {
// Thrown from the layout when a font cannot be embedded by the PDF stream.
struct NeedsPainter {};
constexpr int kPdfBatch = 64;  // pages written to a PDF at a time while laying out
}  // namespace

// A PDF file written while the report is laid out: pages written are let go, and their characters
// once the file has them, so memory does not grow with the pages.
void Report::printToPdf(const QString& path)
{
    if (rtl::NamesNoFile(path))
        ReportError(QStringLiteral("Relatório \"%1\": falta o nome do arquivo a gravar").arg(Name()));
    bool painter = false;
    {
        PdfStream pdf(path, pdfInfo());
        PageList pages;
        int pass = 0;
        std::vector<Page> writing;  // pages being written: their characters are still read
        try {
            Paginate(pages, [&] {
                if (pass_ != pass) {  // a second pass starts the file over
                    if (pass)
                        pdf.Restart();
                    pass = pass_;
                    writing.clear();  // their characters went with the first pass's page list
                }
                const int complete = int(pages.pages.size());
                const int from = pdf.Written();
                if (complete - from < kPdfBatch)
                    return;
                if (!pdf.Write(pages, complete))
                    throw NeedsPainter();
                // the pages handed over before are in the file now
                for (const Page& page : writing)
                    pages.texts->Release(page.items);
                writing.clear();
                for (int i = from; i < complete; ++i)
                    writing.emplace_back().items.swap(pages.pages[size_t(i)].items);
            });
            // the last pages may hold the first character this writer cannot embed
            if (!pdf.Finish(pages))
                throw NeedsPainter();
        } catch (const NeedsPainter&) {
            painter = true;
        }
    }
    if (painter)
        WritePdfThroughPainter(Paginate(), path, pdfInfo());
}

void Report::Print()
{
    if (Device == report::Device::Screen && g_screenToFile.isEmpty()) {
        // the preview shows the first page at once and lays out the rest while it is read
        PreviewDialog preview(*this);
        preview.Exec();
        return;
    }
    const QString file = Device == report::Device::Screen ? g_screenToFile : FileName;
    if (Device == report::Device::Screen && g_beforeScreenFile)
        g_beforeScreenFile();
    if ((Device == report::Device::Screen || Device == report::Device::File) && FormatOfPath(file, Format) == FileFormat::Pdf) {
        printToPdf(file);
        return;
    }
    const PageList pages = Paginate();
    if (Device == report::Device::Screen) {
        WriteFile(pages, g_screenToFile, Format);
        return;
    }
    switch (Device) {
    case report::Device::Screen:
        break;
    case report::Device::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(Title);
        if (ShowPrintDialog) {
            QPrintDialog dialog(&printer);
            dialog.setMinMax(1, int(pages.pages.size()));
            ProposeUserFolder(dialog);
            if (dialog.exec() != QDialog::Accepted)
                return;
        }
        PrintToPrinter(pages, printer);
        break;
    }
    case report::Device::File:
        WriteFile(pages, FileName, Format);
        break;
    }
}

}  // namespace report
