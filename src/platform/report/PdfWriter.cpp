// PDF output. Page contents are written straight from the page list, a few pages at a time on every
// processor (text as positioned glyph runs, kerned as the shaper kerns Latin text, each stream
// compressed where it was made); the fonts are embedded as subsets of the glyphs the document uses;
// with PdfA the file is PDF/A-1b (an sRGB output intent, XMP metadata matching the document
// information, no transparency). A font whose tables this writer cannot use sends the document
// through the painter's PDF engine instead.

#include "platform/report/Fonts.h"
#include "platform/report/OpenType.h"
#include "platform/report/Renderer.h"
#include "platform/report/ReportErrors.h"
#include "platform/rtl/SafeFile.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <string>
#include <thread>
#include <zlib.h>

namespace report {

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

// A document information text as XML 1.0 can hold it: the XMP packet repeats every entry and
// PDF/A wants both alike. Control characters (a title is one line) become blanks; characters XML
// cannot hold at all (U+FFFE, U+FFFF, half a surrogate pair) are left out.
QString documentText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    const QChar* c = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (c[i].isHighSurrogate() && i + 1 < n && c[i + 1].isLowSurrogate()) {
            out += c[i];
            out += c[++i];
        } else if (c[i].unicode() < 0x20) {
            out += u' ';
        } else if (!c[i].isSurrogate() && c[i].unicode() < 0xfffe) {
            out += c[i];
        }
    }
    return out;
}

QByteArray xmlEscaped(const QString& s)
{
    return documentText(s).toHtmlEscaped().toUtf8();
}

// A PDF text string: UTF-16BE with its byte-order mark, in hexadecimal.
QByteArray pdfString(const QString& s)
{
    QByteArray out("<FEFF");
    for (QChar c : documentText(s))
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

QByteArray infoDictionary(const PdfInfo& info, const QString& producer, const QDateTime& when)
{
    const QByteArray date = "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
    QByteArray u = "<<\n/Title " + pdfString(info.Title) + "\n";
    if (!info.Author.isEmpty())
        u += "/Author " + pdfString(info.Author) + "\n";
    u += "/Creator " + pdfString(info.Creator) + "\n/Producer " + pdfString(producer) + "\n";
    u += "/CreationDate " + date + "\n/ModDate " + date + "\n>>";
    return u;
}

// ---------------------------------------------------------------------------------------------
// Content streams

// Numbers as PDF writes them: plain decimals, at most four places, never an exponent nor a comma.
void number(std::string& out, double v)
{
    long long k = std::llround(v * 10000);
    if (k < 0) {
        out += '-';
        k = -k;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, k / 10000);
    out.append(buf, r.ptr);
    int f = int(k % 10000);
    if (f) {
        char d[4] = {char('0' + f / 1000), char('0' + f / 100 % 10), char('0' + f / 10 % 10), char('0' + f % 10)};
        int n = 4;
        while (d[n - 1] == '0')
            --n;
        out += '.';
        out.append(d, size_t(n));
    }
}

void numbers(std::string& out, std::initializer_list<double> list, const char* op)
{
    for (double v : list) {
        number(out, v);
        out += ' ';
    }
    out += op;
    out += '\n';
}

void colour(std::string& out, QRgb c, const char* op)
{
    numbers(out, {qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0}, op);
}

const char kHex[] = "0123456789ABCDEF";

// The width a glyph is declared with in the font dictionary, in thousandths of the em: whole
// numbers, as PDF readers expect them.
int declaredWidth(const OpenTypeFont& t, quint16 glyph)
{
    return int(std::lround(t.Advance(glyph) * 1000.0 / t.UnitsPerEm()));
}

// The characters a line of text shows, as the painter's engine shapes it, one call of `show` a
// character: control characters as blanks; a soft hyphen only at the end of the line, as a hyphen
// (the word was broken there), nowhere else; a letter and the accents that follow it as the
// character they compose to. An accent that composes to nothing is passed on as it is: such a text
// is left to the painter (see covers).
template <class Show>
void shownCharacters(const QString& text, Show&& show)
{
    const QChar* c = text.constData();
    qsizetype n = text.size();
    QString composed;
    for (qsizetype i = 0; i < n; ++i)
        if (c[i].unicode() >= 0x300 && c[i].isMark()) {
            composed = text.normalized(QString::NormalizationForm_C);
            c = composed.constData();
            n = composed.size();
            break;
        }
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = c[i].unicode();
        if (c[i].isHighSurrogate() && i + 1 < n && c[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c[i], c[i + 1]);
            ++i;
        }
        if (u < 0x20) {
            u = 0x20;
        } else if (u == 0xad) {
            if (i + 1 < n)
                continue;
            u = u'-';
        }
        show(u);
    }
}

// A font of the page list as the pages use it.
struct PdfFont {
    const OpenTypeFont* tables = nullptr;
    int face = -1;               // the embedded font (one per face, whatever the sizes)
    double size = 10;            // points
    double ascent = 0;           // mm from the top of a text's box to its baseline
    double underlinePos = 0, underlineWidth = 0;  // mm
    bool underline = false;
    bool used = false;
};

// An embedded font: one face of the installed fonts.
struct PdfFace {
    const OpenTypeFont* tables = nullptr;
    int object = 0;              // the Type0 font; its parts follow
};

// What one worker learns about the glyphs while it writes pages.
struct GlyphUse {
    std::vector<std::vector<char>> used;        // per font, per glyph
    std::vector<std::vector<char32_t>> unicode; // per font, per glyph: the character it shows
};

class PageWriter {
public:
    PageWriter(const std::vector<PdfFont>& fonts, const std::vector<PdfFace>& faces, double heightPt)
        : fonts_(fonts), heightPt_(heightPt)
    {
        use_.used.resize(faces.size());
        use_.unicode.resize(faces.size());
        for (size_t f = 0; f < faces.size(); ++f) {
            use_.used[f].assign(size_t(faces[f].tables->GlyphCount()), 0);
            use_.unicode[f].assign(size_t(faces[f].tables->GlyphCount()), 0);
        }
    }

    // The compressed content stream of one page.
    QByteArray Stream(const std::vector<PageItem>& items)
    {
        s_.clear();
        fill_ = stroke_ = 0x01000000;  // no colour set yet
        lineWidth_ = -1;
        cap_ = -1;
        font_ = -1;
        for (const PageItem& it : items) {
            switch (it.kind) {
            case PageItem::Kind::Rect: rect(it); break;
            case PageItem::Kind::Line: line(it); break;
            case PageItem::Kind::Text: text(it); break;
            }
        }
        uLongf size = compressBound(uLong(s_.size()));
        QByteArray out(int(size), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(s_.data()),
                      uLong(s_.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
            return QByteArray();
        out.resize(int(size));
        return out;
    }

    const GlyphUse& Use() const { return use_; }

private:
    double px(double mm) const { return mm * kPtPerMm; }
    double py(double mm) const { return heightPt_ - mm * kPtPerMm; }

    void setFill(QRgb c)
    {
        c |= 0xff000000;
        if (c != fill_) {
            colour(s_, c, "rg");
            fill_ = c;
        }
    }
    void setStroke(QRgb c, double width, int cap)
    {
        c |= 0xff000000;
        if (c != stroke_) {
            colour(s_, c, "RG");
            stroke_ = c;
        }
        if (width != lineWidth_) {
            numbers(s_, {width}, "w");
            lineWidth_ = width;
        }
        if (cap != cap_) {
            s_ += cap == 0 ? "0 J\n" : "2 J 0 j\n";
            cap_ = cap;
        }
    }

    void rect(const PageItem& it)
    {
        if (qAlpha(it.fill)) {
            setFill(it.fill);
            numbers(s_, {px(it.x), py(it.y + it.h), px(it.w), px(it.h)}, "re f");
        }
        if (it.pen > 0) {
            // the border lies within the box, as the painter draws it
            const double w = it.pen;
            setStroke(it.color, px(w), 2);
            numbers(s_, {px(it.x + w / 2), py(it.y + it.h - w / 2), px(it.w - w), px(it.h - w)}, "re S");
        }
    }

    void line(const PageItem& it)
    {
        setStroke(it.color, px(it.pen), 0);
        numbers(s_, {px(it.x), py(it.y)}, "m");
        numbers(s_, {px(it.x + it.w), py(it.y + it.h)}, "l S");
    }

    void text(const PageItem& it)
    {
        // an empty line draws nothing, and its font may be one no page draws with (no face)
        if (it.text.isEmpty())
            return;
        const PdfFont& f = fonts_[it.font];
        const OpenTypeFont& t = *f.tables;
        std::vector<char>& used = use_.used[size_t(f.face)];
        std::vector<char32_t>& unicode = use_.unicode[size_t(f.face)];
        glyphs_.clear();
        shownCharacters(it.text, [&](char32_t u) {
            const quint16 g = t.Glyph(u);
            glyphs_.push_back(g);
            used[g] = 1;
            if (!unicode[g])
                unicode[g] = u;
        });
        if (glyphs_.empty())
            return;
        // Positions as the painter's engine places glyphs at its 1200 dpi: every advance and kerning
        // rounded to 1/64 of a pixel, so the text lands where the preview and the printer put it.
        // The glyph widths the PDF declares are exact; the difference goes into the TJ adjustments.
        const double pxSize = f.size * 1200.0 / 72.0;  // a whole number of pixels
        const double toPx64 = pxSize * 64.0 / t.UnitsPerEm();
        kerns_.assign(glyphs_.size(), 0);
        adjust_.assign(glyphs_.size(), 0);
        qint64 width64 = 0;
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            const int advance = t.Advance(glyphs_[i]);
            qint64 step = std::llround(advance * toPx64);
            if (i + 1 < glyphs_.size())
                step += std::llround(t.Kerning(glyphs_[i], glyphs_[i + 1]) * toPx64);
            width64 += step;
            // thousandths of the em the TJ operator moves back
            adjust_[i] = declaredWidth(t, glyphs_[i]) - step * 1000.0 / (64.0 * pxSize);
        }
        constexpr double kPx64ToMm = 25.4 / 1200.0 / 64.0;
        const auto fixed = [](double mm) { return std::llround(mm / kPx64ToMm); };  // mm to 1/64 px
        qint64 x64 = fixed(it.x);
        if (it.align == Align::Right)
            x64 = fixed(it.x) + fixed(it.w) - width64;
        else if (it.align == Align::Center)
            x64 = fixed(it.x) + (fixed(it.w) - width64) / 2;
        const double x = x64 * kPx64ToMm;
        const double widthMm = width64 * kPx64ToMm;
        const double baseline = fixed(it.y) * kPx64ToMm + f.ascent;
        if (it.clip) {
            s_ += "q\n";
            numbers(s_, {px(it.x), py(it.y + 2 * it.h), px(it.w), px(3 * it.h)}, "re W n");
        }
        setFill(it.color);
        s_ += "BT\n";
        if (font_ != it.font) {
            s_ += "/F";
            number(s_, f.face);
            s_ += ' ';
            number(s_, f.size);
            s_ += " Tf\n";
            font_ = it.font;
        }
        numbers(s_, {1, 0, 0, 1, px(x), py(baseline)}, "Tm");
        s_ += "[<";
        for (size_t i = 0; i < glyphs_.size(); ++i) {
            const quint16 g = glyphs_[i];
            s_ += kHex[g >> 12];
            s_ += kHex[g >> 8 & 15];
            s_ += kHex[g >> 4 & 15];
            s_ += kHex[g & 15];
            if (i + 1 < glyphs_.size() && std::abs(adjust_[i]) >= 0.00005) {
                s_ += "> ";
                number(s_, adjust_[i]);
                s_ += " <";
            }
        }
        s_ += ">] TJ\nET\n";
        if (f.underline) {
            setStroke(it.color, px(f.underlineWidth), 0);
            numbers(s_, {px(x), py(baseline + f.underlinePos)}, "m");
            numbers(s_, {px(x + widthMm), py(baseline + f.underlinePos)}, "l S");
        }
        if (it.clip) {
            s_ += "Q\n";
            fill_ = stroke_ = 0x01000000;
            lineWidth_ = -1;
            cap_ = -1;
            font_ = -1;
        }
    }

    const std::vector<PdfFont>& fonts_;
    double heightPt_;
    GlyphUse use_;
    std::string s_;
    std::vector<quint16> glyphs_;
    std::vector<int> kerns_;
    std::vector<double> adjust_;
    QRgb fill_ = 0, stroke_ = 0;
    double lineWidth_ = -1;
    int cap_ = -1;
    int font_ = -1;
};

// ---------------------------------------------------------------------------------------------
// The file

class PdfFile {
public:
    PdfFile(QIODevice& out) : out_(out) { write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"); }
    int Reserve() { return next_++; }
    void Begin(int object)
    {
        if (size_t(object) > offsets_.size())
            offsets_.resize(size_t(object), 0);
        offsets_[size_t(object) - 1] = written_;
        write(QByteArray::number(object) + " 0 obj\n");
    }
    void Object(int object, const QByteArray& body)
    {
        Begin(object);
        write(body);
        write("\nendobj\n");
    }
    void Stream(int object, const QByteArray& dictionary, const QByteArray& data)
    {
        Begin(object);
        write("<<\n" + dictionary + "/Length " + QByteArray::number(data.size()) + "\n>>\nstream\n");
        write(data);
        write("\nendstream\nendobj\n");
    }
    void Finish(int root, int info, const QByteArray& id)
    {
        const qint64 xref = written_;
        offsets_.resize(size_t(next_ - 1), 0);
        QByteArray x = "xref\n0 " + QByteArray::number(qsizetype(offsets_.size()) + 1) + "\n0000000000 65535 f \n";
        for (qint64 at : offsets_)
            x += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
        write(x);
        write("trailer\n<<\n/Size " + QByteArray::number(qsizetype(offsets_.size()) + 1) + "\n/Root "
              + QByteArray::number(root) + " 0 R\n/Info " + QByteArray::number(info) + " 0 R\n/ID [<" + id + "> <" + id
              + ">]\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    }
    bool Failed() const { return failed_; }

private:
    void write(const QByteArray& b)
    {
        if (out_.write(b) != b.size())
            failed_ = true;
        written_ += b.size();
    }
    QIODevice& out_;
    std::vector<qint64> offsets_;
    int next_ = 1;
    qint64 written_ = 0;
    bool failed_ = false;
};

QByteArray deflated(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(int(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
              uLong(data.size()), Z_DEFAULT_COMPRESSION);
    out.resize(int(size));
    return out;
}

QByteArray hex4(quint32 v)
{
    return QByteArray::number(v, 16).rightJustified(4, '0').toUpper();
}

// The character codes (glyph numbers) to Unicode, so text can be searched and copied.
QByteArray toUnicode(const std::vector<char32_t>& unicode)
{
    QByteArray entries;
    int count = 0;
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    auto flush = [&] {
        if (count)
            out += QByteArray::number(count) + " beginbfchar\n" + entries + "endbfchar\n";
        entries.clear();
        count = 0;
    };
    for (size_t g = 0; g < unicode.size(); ++g) {
        const char32_t u = unicode[g];
        if (!u)
            continue;
        QByteArray dst;
        if (u > 0xffff)
            dst = hex4(QChar::highSurrogate(u)) + hex4(QChar::lowSurrogate(u));
        else
            dst = hex4(u);
        entries += '<' + hex4(quint32(g)) + "> <" + dst + ">\n";
        if (++count == 100)
            flush();
    }
    flush();
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

void writeFont(PdfFile& file, const PdfFace& f, int index, const std::vector<char>& used, const std::vector<char32_t>& unicode)
{
    const OpenTypeFont& t = *f.tables;
    std::vector<bool> keep(used.size());
    for (size_t g = 0; g < used.size(); ++g)
        keep[g] = used[g];
    // six capitals naming this subset, from the glyphs it holds
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(t.PostScriptName().toLatin1());
    hash.addData(QByteArray::number(index));
    hash.addData(QByteArrayView(used.data(), qsizetype(used.size())));
    const QByteArray digest = hash.result();
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag += char('A' + quint8(digest[i]) % 26);
    const QByteArray name = tag + '+' + t.PostScriptName().toLatin1();
    const double k = 1000.0 / t.UnitsPerEm();
    auto n = [](double v) {
        std::string s;
        number(s, v);
        return QByteArray::fromStdString(s);
    };

    const int type0 = f.object, cid = f.object + 1, descriptor = f.object + 2, program = f.object + 3,
              cmap = f.object + 4, cidSet = f.object + 5;
    file.Object(type0, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts ["
                           + QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(cmap) + " 0 R >>");
    QByteArray widths = "[";
    for (size_t g = 0; g < used.size();) {
        if (!used[g]) {
            ++g;
            continue;
        }
        widths += QByteArray::number(qulonglong(g)) + " [";
        for (; g < used.size() && used[g]; ++g)
            widths += QByteArray::number(declaredWidth(t, quint16(g))) + ' ';
        widths += "] ";
    }
    widths += ']';
    file.Object(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
                         + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                         + QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /W " + widths + " >>");
    file.Object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" + n(t.XMin() * k) + ' '
                                + n(t.YMin() * k) + ' ' + n(t.XMax() * k) + ' ' + n(t.YMax() * k) + "] /ItalicAngle "
                                + n(t.ItalicAngle()) + " /Ascent " + n(t.Ascender() * k) + " /Descent "
                                + n(t.Descender() * k) + " /CapHeight " + n(t.CapHeight() * k) + " /StemV "
                                + (t.WeightClass() >= 600 ? "140" : "80") + " /FontFile2 " + QByteArray::number(program)
                                + " 0 R /CIDSet " + QByteArray::number(cidSet) + " 0 R >>");
    std::vector<bool> present;
    const QByteArray subset = t.Subset(keep, &present);
    file.Stream(program, "/Length1 " + QByteArray::number(subset.size()) + "\n/Filter /FlateDecode\n", deflated(subset));
    file.Stream(cmap, "/Filter /FlateDecode\n", deflated(toUnicode(unicode)));
    // the glyphs the subset holds (.notdef and the parts of composite glyphs included), a bit each
    QByteArray set((qsizetype(present.size()) + 7) / 8, '\0');
    for (size_t g = 0; g < present.size(); ++g)
        if (present[g])
            set[qsizetype(g / 8)] = char(quint8(set[qsizetype(g / 8)]) | (0x80 >> (g % 8)));
    file.Stream(cidSet, "/Filter /FlateDecode\n", deflated(set));
}

// Whether this writer draws `text` as the painter does: the font has a glyph for every character
// it shows, and none of them is an accent to place over the letter before it (the painter places
// it from the font's positioning tables).
bool covers(const OpenTypeFont& font, const QString& text)
{
    bool all = true;
    shownCharacters(text, [&](char32_t u) {
        if (font.Glyph(u) == 0 || (u >= 0x300 && QChar::isMark(u)))
            all = false;
    });
    return all;
}

QByteArray iccProfile()
{
    // the profile Qt's own PDF/A output carries; Qt's generated sRGB profile where it has none
    QFile qt(QStringLiteral(":/qpdf/sRGB2014.icc"));
    if (qt.open(QIODevice::ReadOnly))
        return qt.readAll();
    return QColorSpace(QColorSpace::SRgb).iccProfile();
}

// Writes with the painter's PDF engine (shaping every text); for fonts the direct writer cannot use.
void writeThroughPainter(QIODevice& out, const PageList& pages, const PdfInfo& info, const QString& producer,
                         const QString& xmpDate, const QString& path, const PagesDone& pagesDone)
{
    QPdfWriter writer(&out);
    writer.setResolution(1200);
    writer.setPageLayout(PaperLayout(pages));
    writer.setTitle(info.Title);
    writer.setCreator(info.Creator);
    if (info.PdfA)
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    writer.setDocumentXmpMetadata(xmp(info, producer, xmpDate));
    QPainter painter;
    if (!painter.begin(&writer))
        WriteFailed(path, QStringLiteral("o gerador de PDF não pôde começar"));
    PageRenderer renderer(pages);
    const double s = writer.resolution() / 25.4;
    const int count = int(pages.pages.size());
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            writer.newPage();
        renderer.Paint(painter, i, s, 1.0);
        if (pagesDone)
            pagesDone(i + 1, count);
    }
    painter.end();
}

// Passes everything to the file and remembers how much was written and how it ended: the document
// information of the painter's engine is rewritten afterwards, which needs the trailer's references.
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

// The painter's engine writes the document information before any page and cannot carry an
// author. An incremental update (a new information object, a one-entry cross-reference section
// and a trailer pointing back) replaces it with one that matches the XMP packet entry for entry.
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
    const qint64 objectAt = rec.Written() + 1;
    QByteArray u = "\n" + infoRef.captured(1).toLatin1() + ' ' + infoRef.captured(2).toLatin1() + " obj\n";
    u += infoDictionary(info, producer, when) + "\nendobj\n";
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

}  // namespace

namespace {

QImage measuringDevice()
{
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(1200 / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(1200 / 0.0254)));
    return device;
}

QString producerOf(const PdfInfo& info)
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? info.Creator : info.Creator + u' ' + version;
}

}  // namespace

struct PdfStream::Impl {
    Impl(const QString& p, const PdfInfo& i) : path(p), info(i), producer(producerOf(i)), device(measuringDevice()) {}

    void begin()
    {
        file = std::make_unique<rtl::SafeFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            WriteFailed(path, file->errorString());
        when = QDateTime::currentDateTimeUtc();
        xmpDate = when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
        pdf = std::make_unique<PdfFile>(*file);
        fonts.clear();
        faces.clear();
        writers.clear();
        pageObjects.clear();
        written = 0;
        catalog = pdf->Reserve();
        pageTree = pdf->Reserve();
        infoObject = pdf->Reserve();
        metadata = pdf->Reserve();
        resources = pdf->Reserve();
        pdf->Object(infoObject, infoDictionary(info, producer, when));
        pdf->Stream(metadata, "/Type /Metadata\n/Subtype /XML\n", xmp(info, producer, xmpDate));
        QByteArray catalogBody = "<< /Type /Catalog /Pages " + QByteArray::number(pageTree) + " 0 R /Metadata "
                                 + QByteArray::number(metadata) + " 0 R";
        if (info.PdfA) {
            const int intent = pdf->Reserve(), profile = pdf->Reserve();
            pdf->Stream(profile, "/N 3\n/Alternate /DeviceRGB\n/Filter /FlateDecode\n", deflated(iccProfile()));
            pdf->Object(intent, "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) /Info (sRGB "
                                "IEC61966-2.1) /RegistryName (http://www.color.org) /DestOutputProfile "
                                    + QByteArray::number(profile) + " 0 R >>");
            catalogBody += " /OutputIntents [" + QByteArray::number(intent) + " 0 R]";
        }
        pdf->Object(catalog, catalogBody + " >>");
    }

    // The fonts of pages [from, to) ready to write; false when one cannot be embedded here, or a
    // character has no glyph in its font (the painter would draw it from another font).
    bool prepareFonts(const PageList& pages, int from, int to)
    {
        if (fonts.size() < pages.fonts.size())
            fonts.resize(pages.fonts.size());
        for (int p = from; p < to; ++p)
            for (const PageItem& it : pages.pages[size_t(p)].items) {
                if (it.kind != PageItem::Kind::Text || it.text.isEmpty() || it.font >= fonts.size())
                    continue;
                PdfFont& f = fonts[it.font];
                if (f.used) {
                    if (!covers(*f.tables, it.text))
                        return false;
                    continue;
                }
                const FontSpec& wanted = pages.fonts[it.font];
                f.tables = &FontTables(wanted);
                if (!f.tables->Usable() || !covers(*f.tables, it.text))
                    return false;
                f.used = true;
                const auto face = std::find_if(faces.begin(), faces.end(), [&](const PdfFace& x) { return x.tables == f.tables; });
                f.face = int(face - faces.begin());
                if (face == faces.end()) {
                    faces.push_back({f.tables, pdf->Reserve()});
                    for (int k = 0; k < 5; ++k)
                        pdf->Reserve();
                }
                const QFontMetricsF m(MakeFont(wanted), &device);
                // the painter's engine draws at a whole number of pixels of its 1200 dpi, and so does this
                f.size = std::round(wanted.size * 1200.0 / 72.0) * 72.0 / 1200.0;
                f.ascent = m.ascent() * 25.4 / 1200;
                f.underline = wanted.underline;
                f.underlinePos = m.underlinePos() * 25.4 / 1200;
                f.underlineWidth = m.lineWidth() * 25.4 / 1200;
            }
        return true;
    }

    // Pages [written, to) go to the workers, each processor writing and compressing pages of its
    // own, while the caller lays out the pages that follow; they are written to the file when the
    // next pages come (or at the end). The workers read copies of the pages' items (a few bytes an
    // item), so the caller may let the items go at once; the characters they show are read until
    // the next call returns.
    void writePages(const PageList& pages, int to)
    {
        waitForPages();
        if (mediaBox.isEmpty()) {
            const QSizeF paper = PaperLayout(pages).fullRectPoints().size();
            mediaBox = "[0 0 " + QByteArray::number(qRound(paper.width())) + ' ' + QByteArray::number(qRound(paper.height()))
                       + ']';
            heightPt = qRound(paper.height());
        }
        const int threads = std::max(1, std::min<int>(8, int(std::thread::hardware_concurrency())));
        // the workers keep what they learn about glyphs for the whole document; a face met later
        // gets a new set of workers beside the old ones
        if (writers.empty() || writersFaces != faces.size()) {
            for (int t = 0; t < threads; ++t)
                writers.push_back(std::make_unique<PageWriter>(fonts, faces, heightPt));
            writersFaces = faces.size();
        }
        const size_t firstWriter = writers.size() - size_t(threads);
        batch = std::make_unique<Batch>();
        batch->texts = pages.texts;
        for (int i = written; i < to; ++i)
            batch->items.push_back(pages.pages[size_t(i)].items);
        batch->streams.resize(batch->items.size());
        Batch* b = batch.get();
        const auto work = [b](PageWriter* w) {
            for (size_t i = b->next++; i < b->items.size(); i = b->next++)
                b->streams[i] = w->Stream(b->items[i]);
        };
        for (int t = 0; t < threads && t < int(b->items.size()); ++t)
            b->workers.emplace_back(work, writers[firstWriter + size_t(t)].get());
        written = std::max(written, to);
    }

    // The pages the workers have in hand, written to the file.
    void waitForPages()
    {
        if (!batch)
            return;
        for (std::thread& t : batch->workers)
            t.join();
        const std::unique_ptr<Batch> done = std::move(batch);
        for (QByteArray& stream : done->streams) {
            // the page itself is written with the page tree, which only the last page settles
            const int page = pdf->Reserve(), contents = pdf->Reserve();
            pageObjects.push_back({page, contents});
            pdf->Stream(contents, "/Filter /FlateDecode\n", stream);
            stream.clear();
        }
        if (pdf->Failed())
            WriteFailed(path, file->errorString());
    }

    // The workers stop, their pages dropped (the file is abandoned).
    void stopWorkers()
    {
        if (!batch)
            return;
        for (std::thread& t : batch->workers)
            t.join();
        batch.reset();
    }
    ~Impl() { stopWorkers(); }

    // The page tree: nodes of at most kKids pages or nodes, every page as deep as the others, so
    // that no array comes near the 8 191 entries PDF/A allows and a reader finds a page in a few
    // steps. Writes the node `object` over pages [first, last), `depth` levels above them.
    static constexpr size_t kKids = 64;
    void writePageNode(int object, int parent, size_t first, size_t last, int depth)
    {
        QByteArray kids;
        if (depth == 1) {
            for (size_t i = first; i < last; ++i) {
                const auto [page, contents] = pageObjects[i];
                pdf->Object(page, "<< /Type /Page /Parent " + QByteArray::number(object) + " 0 R /MediaBox " + mediaBox
                                      + " /Resources " + QByteArray::number(resources) + " 0 R /Contents "
                                      + QByteArray::number(contents) + " 0 R >>");
                kids += QByteArray::number(page) + " 0 R ";
            }
        } else {
            size_t below = 1;  // the most pages a kid holds
            for (int d = 1; d < depth; ++d)
                below *= kKids;
            const size_t count = last - first, parts = (count + below - 1) / below;
            for (size_t k = 0; k < parts; ++k) {
                const int kid = pdf->Reserve();
                writePageNode(kid, object, first + count * k / parts, first + count * (k + 1) / parts, depth - 1);
                kids += QByteArray::number(kid) + " 0 R ";
            }
        }
        pdf->Object(object, "<< /Type /Pages " + (parent ? "/Parent " + QByteArray::number(parent) + " 0 R " : QByteArray())
                                + "/Kids [" + kids + "] /Count " + QByteArray::number(qulonglong(last - first)) + " >>");
    }

    void finish()
    {
        waitForPages();
        int depth = 1;
        for (size_t below = kKids; below < pageObjects.size(); below *= kKids)
            ++depth;
        writePageNode(pageTree, 0, 0, pageObjects.size(), depth);
        QByteArray fontList;
        for (size_t i = 0; i < faces.size(); ++i)
            fontList += "/F" + QByteArray::number(qulonglong(i)) + ' ' + QByteArray::number(faces[i].object) + " 0 R ";
        pdf->Object(resources, "<< /Font << " + fontList + ">> /ProcSet [/PDF /Text] >>");
        for (size_t i = 0; i < faces.size(); ++i) {
            std::vector<char> used(size_t(faces[i].tables->GlyphCount()), 0);
            std::vector<char32_t> unicode(used.size(), 0);
            for (const auto& w : writers) {
                const GlyphUse& u = w->Use();
                if (i >= u.used.size())
                    continue;
                for (size_t g = 0; g < used.size(); ++g) {
                    used[g] = char(used[g] | u.used[i][g]);
                    if (!unicode[g])
                        unicode[g] = u.unicode[i][g];
                }
            }
            writeFont(*pdf, faces[i], int(i), used, unicode);
        }
        const QByteArray id = QCryptographicHash::hash((path + xmpDate).toUtf8() + QByteArray::number(qsizetype(pageObjects.size())),
                                                       QCryptographicHash::Md5)
                                  .toHex()
                                  .toUpper();
        pdf->Finish(catalog, infoObject, id);
        if (pdf->Failed() || !file->commit())
            WriteFailed(path, file->errorString());
    }

    QString path;
    PdfInfo info;
    QString producer;
    QImage device;
    std::unique_ptr<rtl::SafeFile> file;
    std::unique_ptr<PdfFile> pdf;
    QDateTime when;
    QString xmpDate;
    std::vector<PdfFont> fonts;
    std::vector<PdfFace> faces;
    std::vector<std::unique_ptr<PageWriter>> writers;
    size_t writersFaces = 0;
    // pages in the workers' hands
    struct Batch {
        std::vector<std::vector<PageItem>> items;
        std::shared_ptr<TextStore> texts;  // the characters the items show
        std::vector<QByteArray> streams;
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
    };
    std::unique_ptr<Batch> batch;
    std::vector<std::pair<int, int>> pageObjects;  // each page and its contents
    QByteArray mediaBox;
    double heightPt = 0;
    int written = 0;
    int catalog = 0, pageTree = 0, infoObject = 0, metadata = 0, resources = 0;
};

PdfStream::PdfStream(const QString& path, const PdfInfo& info) : d_(std::make_unique<Impl>(path, info))
{
    d_->begin();
}

PdfStream::~PdfStream() = default;

bool PdfStream::Write(const PageList& pages, int upTo)
{
    upTo = std::min(upTo, int(pages.pages.size()));
    if (upTo <= d_->written)
        return true;
    d_->waitForPages();  // the workers read the fonts that new pages may add to
    if (!d_->prepareFonts(pages, d_->written, upTo))
        return false;
    d_->writePages(pages, upTo);
    return true;
}

int PdfStream::Written() const
{
    return d_->written;
}

void PdfStream::Restart()
{
    d_->stopWorkers();
    d_->file->cancelWriting();
    d_->file.reset();
    d_->mediaBox.clear();
    d_->begin();
}

bool PdfStream::Finish(const PageList& pages)
{
    if (!Write(pages, int(pages.pages.size())))
        return false;
    d_->finish();
    return true;
}

void WritePdf(const PageList& pages, const QString& path, const PdfInfo& info, const PagesDone& pagesDone)
{
    {
        // a batch of pages at a time: the writer holds copies of the pages it writes
        PdfStream pdf(path, info);
        const int count = int(pages.pages.size());
        bool written = true;
        for (int upTo = 64; written && upTo < count + 64; upTo += 64) {
            written = pdf.Write(pages, std::min(upTo, count));
            if (written && pagesDone)  // the batch before is in the file, this one being written
                pagesDone(std::min(upTo, count), count);
        }
        if (written && pdf.Finish(pages))
            return;
    }
    WritePdfThroughPainter(pages, path, info, pagesDone);
}

void WritePdfThroughPainter(const PageList& pages, const QString& path, const PdfInfo& info, const PagesDone& pagesDone)
{
    rtl::SafeFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        WriteFailed(path, file.errorString());
    const QString producer = producerOf(info);
    const QDateTime when = QDateTime::currentDateTimeUtc();
    Recorder rec(&file);
    writeThroughPainter(rec, pages, info, producer, when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")), path,
                        pagesDone);
    const QByteArray update = infoUpdate(rec, info, producer, when);
    if (update.isEmpty())
        WriteFailed(path, QStringLiteral("o PDF gerado não terminou como esperado"));
    rec.write(update);
    if (rec.Failed() || !file.commit())
        WriteFailed(path, file.errorString());
}

}  // namespace report
