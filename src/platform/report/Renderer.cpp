#include "platform/report/Renderer.h"

#include "platform/report/Fonts.h"
#include "platform/report/ReportErrors.h"

#include <QDateTime>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>

namespace report {

// ---------------------------------------------------------------------------------------------
// Painting

const QFont& PageRenderer::font(int index, double zoom)
{
    if (zoom != fontsZoom_) {
        fonts_.clear();
        fontsZoom_ = zoom;
    }
    if (fonts_.size() != pages_.fonts.size()) {
        fonts_.clear();
        for (const FontSpec& fontSpec : pages_.fonts)
            fonts_.push_back(MakeFont(fontSpec, zoom));
    }
    return fonts_[size_t(index)];
}

void PageRenderer::Paint(QPainter& p, int index, double s, double zoom)
{
    if (index < 0 || size_t(index) >= pages_.pages.size())
        return;
    p.save();
    int currentFont = -1;
    for (const PageItem& it : pages_.pages[size_t(index)].items) {
        switch (it.kind) {
        case PageItem::Kind::Rect: {
            QRectF r(it.x * s, it.y * s, it.w * s, it.h * s);
            if (qAlpha(it.fill))
                p.fillRect(r, QColor::fromRgba(it.fill));
            if (it.pen > 0) {
                const double w = it.pen * s;
                p.setPen(QPen(QColor::fromRgba(it.color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            }
            break;
        }
        case PageItem::Kind::Line:
            p.setPen(QPen(QColor::fromRgba(it.color), it.pen * s, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(it.x * s, it.y * s), QPointF((it.x + it.w) * s, (it.y + it.h) * s));
            break;
        case PageItem::Kind::Text: {
            if (it.font != currentFont) {
                p.setFont(font(it.font, zoom));
                currentFont = it.font;
            }
            p.setPen(QColor::fromRgba(it.color));
            const int h = it.align == Align::Right ? Qt::AlignRight : it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            const QRectF box(it.x * s, it.y * s, it.w * s, it.h * s);
            if (it.clip) {
                p.save();
                p.setClipRect(box.adjusted(0, -box.height(), 0, box.height()), Qt::IntersectClip);
            }
            p.drawText(box, h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, it.text);
            if (it.clip)
                p.restore();
            break;
        }
        }
    }
    p.restore();
}

namespace {

QPageLayout pageLayout(const PageList& pages)
{
    const double w = pages.width, h = pages.height;
    return QPageLayout(QPageSize(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter),
                       w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

// Passes everything to the file and remembers how much was written and how it ended: the document
// information is rewritten after the painter is done, which needs the trailer's references.
class Recorder : public QIODevice {
public:
    explicit Recorder(QIODevice* target) : target_(target) { open(QIODevice::WriteOnly); }
    qint64 Written() const { return written_; }
    const QByteArray& Tail() const { return tail_; }
    bool Failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (target_->write(data, len) != len)
            failed_ = true;
        written_ += len;
        tail_.append(data, len);
        if (tail_.size() > 4096)
            tail_ = tail_.right(2048);
        return len;
    }

private:
    QIODevice* target_;
    qint64 written_ = 0;
    QByteArray tail_;
    bool failed_ = false;
};

QByteArray xmlEscaped(const QString& s)
{
    return s.toHtmlEscaped().toUtf8();
}

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfString(const QString& s)
{
    QByteArray out("<FEFF");
    for (QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    out += '>';
    return out;
}

// The XMP packet: PDF/A identification, and every document information entry with the same value.
QByteArray xmp(const PdfInfo& info, const QString& producer, const QString& date)
{
    QByteArray x;
    x += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
         "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
         " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
         "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
         "   <dc:format>application/pdf</dc:format>\n"
         "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">";
    x += xmlEscaped(info.Title);
    x += "</rdf:li></rdf:Alt></dc:title>\n";
    if (!info.Author.isEmpty()) {
        x += "   <dc:creator><rdf:Seq><rdf:li>";
        x += xmlEscaped(info.Author);
        x += "</rdf:li></rdf:Seq></dc:creator>\n";
    }
    x += "  </rdf:Description>\n"
         "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n"
         "   <xmp:CreatorTool>";
    x += xmlEscaped(info.Creator);
    x += "</xmp:CreatorTool>\n   <xmp:CreateDate>" + date.toLatin1() + "</xmp:CreateDate>\n"
         "   <xmp:ModifyDate>" + date.toLatin1() + "</xmp:ModifyDate>\n"
         "   <xmp:MetadataDate>" + date.toLatin1() + "</xmp:MetadataDate>\n"
         "  </rdf:Description>\n"
         "  <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
         "   <pdf:Producer>";
    x += xmlEscaped(producer);
    x += "</pdf:Producer>\n  </rdf:Description>\n";
    if (info.PdfA)
        x += "  <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
             "   <pdfaid:part>1</pdfaid:part>\n"
             "   <pdfaid:conformance>B</pdfaid:conformance>\n"
             "  </rdf:Description>\n";
    x += " </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return x;
}

// Qt writes the document information before any page and cannot carry an author. An incremental
// update (a new information object, a one-entry cross-reference section and a trailer pointing back
// to Qt's) replaces it with one that matches the XMP packet entry for entry, dates included.
QByteArray infoUpdate(const Recorder& rec, const PdfInfo& info, const QString& producer, const QDateTime& when)
{
    const QString tail = QString::fromLatin1(rec.Tail());
    const auto size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(tail);
    const auto infoRef = QRegularExpression(QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R")).match(tail);
    const auto root = QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(tail);
    const auto id = QRegularExpression(QStringLiteral("/ID\\s*(\\[[^\\]]*\\])")).match(tail);
    const auto start = QRegularExpression(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$")).match(tail);
    if (!size.hasMatch() || !infoRef.hasMatch() || !root.hasMatch() || !start.hasMatch())
        return QByteArray();
    const QByteArray date = "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
    const qint64 objectAt = rec.Written() + 1;
    QByteArray u = "\n" + infoRef.captured(1).toLatin1() + ' ' + infoRef.captured(2).toLatin1() + " obj\n<<\n";
    u += "/Title " + pdfString(info.Title) + "\n";
    if (!info.Author.isEmpty())
        u += "/Author " + pdfString(info.Author) + "\n";
    u += "/Creator " + pdfString(info.Creator) + "\n/Producer " + pdfString(producer) + "\n";
    u += "/CreationDate " + date + "\n/ModDate " + date + "\n>>\nendobj\n";
    const qint64 xrefAt = rec.Written() + u.size();
    u += "xref\n" + infoRef.captured(1).toLatin1() + " 1\n";
    u += QByteArray::number(objectAt).rightJustified(10, '0') + ' '
         + infoRef.captured(2).toLatin1().rightJustified(5, '0') + " n \n";
    u += "trailer\n<<\n/Size " + size.captured(1).toLatin1() + "\n/Info " + infoRef.captured(1).toLatin1() + ' '
         + infoRef.captured(2).toLatin1() + " R\n/Root " + root.captured(1).toLatin1() + "\n";
    if (id.hasMatch())
        u += "/ID " + id.captured(1).toLatin1() + "\n";
    u += "/Prev " + start.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return u;
}

[[noreturn]] void writeFailed(const QString& path, const QString& why)
{
    ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, why));
}

}  // namespace

void WritePdf(const PageList& pages, const QString& path, const PdfInfo& info)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        writeFailed(path, file.errorString());
    const QString producer = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    const QDateTime when = QDateTime::currentDateTimeUtc();
    const QString xmpDate = when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
    Recorder rec(&file);
    {
        QPdfWriter writer(&rec);
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout(pages));
        writer.setTitle(info.Title);
        writer.setCreator(info.Creator);
        if (info.PdfA)
            writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setDocumentXmpMetadata(xmp(info, producer, xmpDate));
        QPainter painter;
        if (!painter.begin(&writer))
            writeFailed(path, QStringLiteral("o gerador de PDF não pôde começar"));
        PageRenderer renderer(pages);
        const double s = writer.resolution() / 25.4;
        for (int i = 0; i < int(pages.pages.size()); ++i) {
            if (i > 0)
                writer.newPage();
            renderer.Paint(painter, i, s, 1.0);
        }
        painter.end();
    }
    const QByteArray update = infoUpdate(rec, info, producer, when);
    if (update.isEmpty())
        writeFailed(path, QStringLiteral("o PDF gerado não terminou como esperado"));
    rec.write(update);
    if (rec.Failed() || !file.commit())
        writeFailed(path, file.errorString());
}

void PrintPages(const PageList& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(pages));
    QPainter painter;
    if (!painter.begin(&printer))
        ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\"").arg(printer.printerName()));
    PageRenderer renderer(pages);
    const double s = printer.resolution() / 25.4;
    int first = 0, last = int(pages.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        renderer.Paint(painter, i, s, 1.0);
    }
    painter.end();
}

}  // namespace report
