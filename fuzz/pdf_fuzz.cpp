// The PDF writer's text path: any texts, in the report fonts, bold or italic or underlined, aligned
// and clipped as the layout makes them, over several pages. The writer raises nothing, and the file
// it leaves is a complete PDF a reader can open: the structure below holds, whether the writer
// embedded the fonts itself or handed the pages to the painter's engine (a character its fonts lack).

#include "FuzzSupport.h"
#include "platform/report/Fonts.h"
#include "platform/report/PageList.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportErrors.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zlib.h>

namespace {

QString g_path;

// The number after `key` (a PDF name such as "/Length", or a keyword) in `text`; -1 when there is none.
qint64 numberAfter(const QByteArray& text, const char* key)
{
    const QRegularExpression number(QRegularExpression::escape(QLatin1String(key)) + QStringLiteral("\\s+(\\d+)"));
    const auto m = number.match(QString::fromLatin1(text));
    return m.hasMatch() ? m.captured(1).toLongLong() : -1;
}

bool inflates(const QByteArray& data, QByteArray* out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out->append(chunk, qsizetype(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// What a reader relies on: the header and the end marker; the cross-reference sections from the last
// one back through /Prev, every object they list found at its offset; the trailer's /Root and /Info
// among them; every stream's /Length (direct or an object) ending at endstream, its FlateDecode data
// inflating; every reference naming an object of the file; a page tree counting the pages; the
// metadata well-formed XML. An empty text when it holds, otherwise what breaks.
QString structureFault(const QByteArray& pdf)
{
    if (!pdf.startsWith("%PDF-1.") || !pdf.trimmed().endsWith("%%EOF"))
        return QStringLiteral("header or end marker");
    QHash<int, qint64> offsets;  // object -> offset, the latest section first
    QByteArray trailer;
    qint64 xref = numberAfter(pdf.mid(pdf.lastIndexOf("startxref")), "startxref");
    for (int sections = 0; xref >= 0; ++sections) {
        if (sections > 8 || xref >= pdf.size() || pdf.mid(xref, 4) != "xref")
            return QStringLiteral("cross-reference section at %1").arg(xref);
        qint64 at = xref + 4;
        while (at < pdf.size() && (pdf[at] == '\r' || pdf[at] == '\n'))
            ++at;
        while (pdf.mid(at, 7) != "trailer") {
            const qsizetype eol = pdf.indexOf('\n', at);
            const QList<QByteArray> head = pdf.mid(at, eol - at).trimmed().split(' ');
            if (eol < 0 || head.size() != 2)
                return QStringLiteral("cross-reference subsection at %1").arg(at);
            const int first = head[0].toInt(), count = head[1].toInt();
            at = eol + 1;
            for (int k = 0; k < count; ++k, at += 20) {
                const QByteArray entry = pdf.mid(at, 20);
                if (entry.size() != 20 || (entry[17] != 'n' && entry[17] != 'f'))
                    return QStringLiteral("cross-reference entry at %1").arg(at);
                if (entry[17] == 'n' && !offsets.contains(first + k))
                    offsets.insert(first + k, entry.left(10).toLongLong());
            }
        }
        const QByteArray dict = pdf.mid(at, pdf.indexOf("startxref", at) - at);
        if (trailer.isEmpty())
            trailer = dict;
        xref = numberAfter(dict, "/Prev");
    }
    // each object's text, its stream's data apart
    QHash<int, QByteArray> bodies, streams;
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) {
        const QByteArray head = QByteArray::number(it.key()) + " 0 obj";
        if (it.value() < 0 || pdf.mid(it.value(), head.size()) != head)
            return QStringLiteral("object %1 not at its offset").arg(it.key());
        const qsizetype from = it.value() + head.size();
        const qsizetype stream = pdf.indexOf("stream", from), end = pdf.indexOf("endobj", from);
        if (end < 0)
            return QStringLiteral("object %1 without endobj").arg(it.key());
        bodies.insert(it.key(), pdf.mid(from, (stream >= 0 && stream < end ? stream : end) - from));
    }
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) {
        const QByteArray& dict = bodies[it.key()];
        const qsizetype stream = it.value() + QByteArray::number(it.key()).size() + 6 + dict.size();
        if (pdf.mid(stream, 6) != "stream")
            continue;
        static const QRegularExpression indirect(QStringLiteral("/Length\\s+(\\d+)\\s+0\\s+R"));
        const auto ref = indirect.match(QString::fromLatin1(dict));
        const qint64 length = ref.hasMatch() ? bodies.value(ref.captured(1).toInt()).trimmed().toLongLong()
                                             : numberAfter(dict, "/Length");
        qsizetype data = stream + 6;
        data += pdf.mid(data, 2) == "\r\n" ? 2 : 1;
        if (length < 0 || data + length > pdf.size() || !pdf.mid(data + length, 12).trimmed().startsWith("endstream"))
            return QStringLiteral("stream of object %1: /Length").arg(it.key());
        QByteArray content = pdf.mid(data, length);
        if (dict.contains("/FlateDecode")) {
            QByteArray inflated;
            if (!inflates(content, &inflated))
                return QStringLiteral("stream of object %1 does not inflate").arg(it.key());
            content = inflated;
        }
        streams.insert(it.key(), content);
    }
    static const QRegularExpression reference(QStringLiteral("(\\d+) (\\d+) R\\b"));
    int pages = 0, count = -1;
    for (auto it = bodies.cbegin(); it != bodies.cend(); ++it) {
        for (auto m = reference.globalMatch(QString::fromLatin1(it.value())); m.hasNext();) {
            const int object = m.next().captured(1).toInt();
            if (!offsets.contains(object))
                return QStringLiteral("object %1 refers to %2, which the file lacks").arg(it.key()).arg(object);
        }
        if (it.value().contains("/Type /Page") && !it.value().contains("/Type /Pages"))
            ++pages;
        if (it.value().contains("/Type /Pages"))
            count = int(numberAfter(it.value(), "/Count"));
        if (it.value().contains("/Type /Metadata") && !fuzz::WellFormed(streams.value(it.key())))
            return QStringLiteral("metadata not well-formed XML");
    }
    if (!offsets.contains(int(numberAfter(trailer, "/Root"))) || !offsets.contains(int(numberAfter(trailer, "/Info"))))
        return QStringLiteral("trailer's /Root or /Info");
    if (pages == 0 || count != pages)
        return QStringLiteral("%1 pages, the page tree counts %2").arg(pages).arg(count);
    return QString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::UseBrazilianSettings();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);  // fonts; kept for the whole run
    report::InstallFontSubstitutions();
    static QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("relatorio.pdf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each record is a line of text. Its tag: the family (two bits), bold, italic, underlined, clipped
    // to its box, on a new page; the alignment and the size from the italic and underline bits.
    static const char* const families[] = {"Arial", "Times New Roman", "Courier New", "Draft 10cpi"};
    report::PageList pages;
    pages.pages.emplace_back();
    float y = 10;
    for (const fuzz::Record& r : fuzz::Records(data, size)) {
        if (pages.pages.size() > 3 || pages.pages.back().items.size() > 100)
            break;
        if ((r.tag & 0x40) || y > 280) {
            pages.pages.emplace_back();
            y = 10;
        }
        report::FontSpec font;
        font.family = QLatin1String(families[r.tag & 3]);
        font.bold = r.tag & 4;
        font.italic = r.tag & 8;
        font.underline = r.tag & 0x10;
        font.size = 6 + (r.tag & 0x18);
        report::PageItem& it = pages.pages.back().items.emplace_back();
        it.text = r.text;
        it.font = quint16(pages.FontIndex(font));
        it.align = report::Align((r.tag >> 3) % 3);
        it.clip = r.tag & 0x20;
        it.x = 10;
        it.y = y;
        it.w = 120;
        it.h = 5;
        y += 6;
    }
    report::PdfInfo info;
    info.Title = QStringLiteral("Relatório");
    info.Author = QStringLiteral("Município");
    info.Creator = QStringLiteral("fuzz");
    info.PdfA = true;
    try {
        report::WritePdf(pages, g_path, info);
    } catch (const report::EReportError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(!"the writer raised");
    }
    QFile file(g_path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QString fault = structureFault(file.readAll());
    file.close();
    QFile::remove(g_path);
    if (!fault.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(fault));
    FUZZ_CHECK(fault.isEmpty());
    return 0;
}
