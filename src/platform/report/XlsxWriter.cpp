#include "platform/report/XlsxWriter.h"

#include "platform/report/Fonts.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/Zip.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/SafeFile.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringEncoder>
#include <QThreadPool>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <xlsxwriter.h>
#include <zlib.h>

namespace report {

namespace {

constexpr float kEdgeTolerance = 1.5f;   // mm: left edges closer than this start one column
constexpr float kRowTolerance = 1.5f;    // mm: texts whose tops are closer than this share a row
constexpr float kLineTolerance = 0.05f;  // mm: a wrapped text's next line starts where the last one ends
constexpr int kCompression = Z_BEST_SPEED; // the sheet is most of the package: written fast, a little larger
constexpr double kCellMargins = 1.6;     // mm a spreadsheet program keeps free inside a cell, both sides
constexpr double kTextSlack = 1.05;      // screens round glyph advances: a little more than the exact width
constexpr double kDefaultRowPoints = 15; // the sheet's default row height
constexpr double kLinePadding = 2;       // points around the lines of a cell
constexpr double kPointsPerMm = 72 / 25.4;
constexpr int kMeasureDpi = 1200;
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxStyleBytes = 127;  // of a font name or a number format: the library keeps no more

// The length (1 or 2 code units) of the character at text[i]; negative when a title, a font name or a
// display format may not hold it: a control character (XML holds most of them in no form), U+FFFE,
// U+FFFF or half of a surrogate pair.
int characterAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    if (c.isSurrogate() || c.unicode() >= 0xfffe || c.category() == QChar::Other_Control)
        return -1;
    return 1;
}

// `text` without the characters a title may not hold.
QString held(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const int n = characterAt(text, i);
        if (n > 0)
            out += text.mid(i, n);
        i += std::abs(n);
    }
    return out;
}

bool exported(const PageItem& it, unsigned kinds)
{
    return it.kind == PageItem::Kind::Text && (it.exportKind & kinds) && !it.text.isEmpty();
}

// Column widths in the sheet's unit (the width of a digit of the default font, 7 pixels, plus 5
// pixels of margin) from millimetres at 96 pixels an inch.
double columnWidth(double mm)
{
    const double px = mm * 96 / 25.4;
    return px >= 12 ? (px - 5) / 7 : px / 12;
}

// The family a spreadsheet program finds for a layout's font: the Windows core font whose metrics
// the printed pages used, so a text needs the width it had there.
QString sheetFamily(const QString& layoutFamily)
{
    const QString resolved = ResolveFamily(layoutFamily);
    if (resolved == QLatin1String("Liberation Sans"))
        return QStringLiteral("Arial");
    if (resolved == QLatin1String("Liberation Serif"))
        return QStringLiteral("Times New Roman");
    if (resolved == QLatin1String("Liberation Mono"))
        return QStringLiteral("Courier New");
    return layoutFamily;
}

// Text widths in millimetres as the pages print them: each character's advance, summed (kerning only
// ever brings letters closer), kept per font for the characters of Western texts.
class TextWidths {
public:
    explicit TextWidths(const PageList& pages) : pages_(pages), device_(1, 1, QImage::Format_RGB32)
    {
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        device_.setDotsPerMeterX(dpm);
        device_.setDotsPerMeterY(dpm);
    }
    double Of(int font, const QString& text)
    {
        Font& f = font_(font);
        double px = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= kTable)
                return f.metrics->horizontalAdvance(text) * 25.4 / kMeasureDpi;
            float& a = f.advance[u];
            if (a < 0)
                a = float(f.metrics->horizontalAdvance(ch));
            px += a;
        }
        return px * 25.4 / kMeasureDpi;
    }

private:
    static constexpr char16_t kTable = 0x250;  // Latin-1 and Latin Extended
    struct Font {
        std::unique_ptr<QFontMetricsF> metrics;
        std::vector<float> advance = std::vector<float>(kTable, -1.0f);
    };
    Font& font_(int index)
    {
        if (size_t(index) >= fonts_.size())
            fonts_.resize(size_t(index) + 1);
        Font& f = fonts_[size_t(index)];
        if (!f.metrics)
            f.metrics = std::make_unique<QFontMetricsF>(MakeFont(pages_.fonts[size_t(index)]), &device_);
        return f;
    }
    const PageList& pages_;
    QImage device_;
    std::vector<Font> fonts_;
};

enum class CellKind : quint8 { Text, Number, Date, DateTime };

// The cell formats, made once for each look and numbered as the package's styles number them.
class Formats {
public:
    Formats(lxw_workbook* wb, const PageList& pages) : wb_(wb), pages_(pages) {}
    int Get(const PageItem& it, CellKind kind, bool wrap)
    {
        // a number without a display format looks as a text does
        const int numberFormat = kind == CellKind::Date       ? 0xfffe
                                 : kind == CellKind::DateTime ? 0xffff
                                 : kind == CellKind::Number && !pages_.formats.value(it.format).isEmpty() ? it.format
                                                                                                          : 0;
        const quint64 key = quint64(it.font) | quint64(numberFormat) << 16 | quint64(it.align) << 32
                            | quint64(wrap) << 34 | quint64(it.color & 0xffffff) << 35;
        const auto found = cache_.constFind(key);
        if (found != cache_.constEnd())
            return *found;
        const FontSpec& f = pages_.fonts[it.font];
        lxw_format* fmt = workbook_add_format(wb_);
        format_set_font_name(fmt, sheetFamily(f.family).toUtf8().constData());
        format_set_font_size(fmt, f.size);
        if (f.bold)
            format_set_bold(fmt);
        if (f.italic)
            format_set_italic(fmt);
        if (f.underline)
            format_set_underline(fmt, LXW_UNDERLINE_SINGLE);
        format_set_font_color(fmt, lxw_color_t(it.color & 0xffffff));
        format_set_align(fmt, it.align == Align::Right    ? LXW_ALIGN_RIGHT
                              : it.align == Align::Center ? LXW_ALIGN_CENTER
                                                          : LXW_ALIGN_LEFT);
        format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER);
        if (wrap)
            format_set_text_wrap(fmt);
        if (numberFormat == 0xfffe)
            format_set_num_format(fmt, "dd/mm/yyyy");
        else if (numberFormat == 0xffff)
            format_set_num_format(fmt, "dd/mm/yyyy hh:mm:ss");
        else if (numberFormat != 0)
            format_set_num_format(fmt, pages_.formats.value(it.format).toUtf8().constData());
        // the index the styles give it (formats that look alike share one)
        const int index = int(lxw_format_get_xf_index(fmt));
        cache_.insert(key, index);
        return index;
    }

private:
    lxw_workbook* wb_;
    const PageList& pages_;
    QHash<quint64, int> cache_;
};

// The sheet's columns: one starts at each left edge of the texts' boxes (edges closer than the
// tolerance share one), and the last ends at the rightmost right edge.
class Columns {
public:
    Columns(const PageList& pages, unsigned kinds)
    {
        std::unordered_set<float> lefts;
        float right = 0;
        for (const Page& page : pages.pages)
            for (const PageItem& it : page.items)
                if (exported(it, kinds)) {
                    lefts.insert(it.x);
                    right = std::max(right, it.x + it.w);
                }
        std::vector<float> sorted(lefts.begin(), lefts.end());
        std::sort(sorted.begin(), sorted.end());
        for (float l : sorted) {
            if (starts_.empty() || l - starts_.back() >= kEdgeTolerance)
                starts_.push_back(l);
            column_.emplace(l, int(starts_.size()) - 1);
        }
        edges_.assign(starts_.begin(), starts_.end());
        edges_.push_back(std::max(right, starts_.empty() ? 0.0f : starts_.back() + kEdgeTolerance));
    }
    int Count() const { return int(starts_.size()); }
    // The first and the last column of a box.
    std::pair<int, int> Span(float x, float w) const
    {
        const int first = column_.at(x);
        const auto end = std::lower_bound(edges_.begin() + first + 1, edges_.end(), x + w - kEdgeTolerance);
        const int last = int(std::min(end, edges_.end() - 1) - edges_.begin()) - 1;
        return {first, std::max(first, last)};
    }
    double Width(int column) const { return edges_[size_t(column) + 1] - edges_[size_t(column)]; }

private:
    std::vector<float> starts_;
    std::vector<float> edges_;  // starts and the last right edge
    std::unordered_map<float, int> column_;  // a left edge's column
};

// One text of a page as the sheet places it: the lines of one box (a wrapped text is one item a
// line), its rows and columns, and what it needs to show whole.
struct Cell {
    const PageItem* item = nullptr;  // the first line: font, alignment, value
    const PageItem* last = nullptr;  // the last line; the lines are the page's items from `item` to it
    QString joined;                  // several texts in one cell: their text (no longer one amount or date)
    int lines = 1;
    int row = 0, lastRow = 0, column = 0, lastColumn = 0;
    double width = 0;                // mm, the widest line
    // The lines joined by blanks.
    QString Text() const
    {
        if (!joined.isNull())
            return joined;
        QString t = item->text;
        for (const PageItem* line = item + 1; line <= last; ++line)
            t += u' ' + line->text;
        return t;
    }
};

// The points a cell's lines take, with the room around them.
double linesHeight(const Cell& c)
{
    return c.lines * c.item->h * kPointsPerMm + kLinePadding;
}

// Whether `it` is the next line of the wrapped text whose last line is `prev`.
bool nextLine(const PageItem& prev, const PageItem& it)
{
    return it.x == prev.x && it.w == prev.w && it.font == prev.font && it.align == prev.align && it.band == prev.band
           && it.color == prev.color && !it.numeric && !it.date && !prev.numeric && !prev.date
           && std::abs(it.y - (prev.y + prev.h)) < kLineTolerance;
}

// The package the library writes goes into a file with no name: nothing stays on disk whatever
// ends the write (a failure, the process killed), and it is read back from memory.
class AnonymousFile {
public:
    AnonymousFile() : fd_(memfd_create("planilha", MFD_CLOEXEC)) {}
    ~AnonymousFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    AnonymousFile(const AnonymousFile&) = delete;
    AnonymousFile& operator=(const AnonymousFile&) = delete;
    bool Valid() const { return fd_ >= 0; }
    QByteArray Path() const { return "/proc/self/fd/" + QByteArray::number(fd_); }
    QByteArray ReadAll() const
    {
        struct stat st{};
        if (fstat(fd_, &st) != 0)
            return QByteArray();
        QByteArray out(qsizetype(st.st_size), Qt::Uninitialized);
        qsizetype done = 0;
        while (done < out.size()) {
            const ssize_t n = pread(fd_, out.data() + done, size_t(out.size() - done), off_t(done));
            if (n <= 0)
                return QByteArray();
            done += n;
        }
        return out;
    }

private:
    int fd_;
};

// Raw deflate of the sheet in pieces compressed side by side on the thread pool. Each piece ends
// on a byte boundary (a sync flush), so the pieces joined make one stream; a final empty block
// closes it. The checksum is combined the same way.
class Deflater {
public:
    struct Piece {
        QByteArray data;
        quint32 crc = 0;
        quint64 size = 0;
        bool ok = true;
    };
    // Compresses `text` on the pool; the pieces keep the order of the calls.
    void Add(std::string&& text)
    {
        const int most = QThreadPool::globalInstance()->maxThreadCount() + 2;  // pieces in memory
        while (int(pending_.size()) >= most) {
            done_.push_back(pending_.front().get());
            pending_.pop_front();
        }
        auto task = std::make_shared<std::packaged_task<Piece()>>(
            [text = std::move(text)] { return compress(text.data(), text.size(), Z_SYNC_FLUSH); });
        pending_.push_back(task->get_future());
        QThreadPool::globalInstance()->start([task] { (*task)(); });
    }
    // Every piece: `first` compressed here and put in front of them, then the closing block.
    Piece Finish(const std::string& first)
    {
        for (auto& f : pending_)
            done_.push_back(f.get());
        pending_.clear();
        Piece all = compress(first.data(), first.size(), Z_SYNC_FLUSH);
        done_.push_back(compress(nullptr, 0, Z_FINISH));
        qsizetype bytes = all.data.size();
        for (const Piece& p : done_)
            bytes += p.data.size();
        all.data.reserve(bytes);
        for (const Piece& p : done_) {
            all.ok = all.ok && p.ok;
            all.data += p.data;
            all.crc = quint32(crc32_combine(all.crc, p.crc, z_off_t(p.size)));
            all.size += p.size;
        }
        done_.clear();
        return all;
    }

private:
    static Piece compress(const char* text, size_t size, int flush)
    {
        Piece p;
        p.size = size;
        p.crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(text), uInt(size)));
        z_stream z{};
        if (deflateInit2(&z, kCompression, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            p.ok = false;
            return p;
        }
        p.data.resize(qsizetype(deflateBound(&z, uLong(size)) + 16));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text));
        z.avail_in = uInt(size);
        z.next_out = reinterpret_cast<Bytef*>(p.data.data());
        z.avail_out = uInt(p.data.size());
        const int rc = deflate(&z, flush);
        p.ok = (rc == Z_OK || rc == Z_STREAM_END) && z.avail_in == 0 && z.avail_out > 0;  // all of it out
        p.data.resize(qsizetype(z.total_out));
        deflateEnd(&z);
        return p;
    }
    std::deque<std::future<Piece>> pending_;
    std::vector<Piece> done_;
};

// The rows of the sheet as its XML holds them, handed to the deflater a piece at a time.
class SheetXml {
public:
    explicit SheetXml(Deflater& out) : out_(out) { buf_.reserve(kPiece + 4096); }
    void Row(int row, double points)
    {
        buf_ += "<row r=\"";
        number(row + 1);
        if (points > 0) {
            buf_ += "\" ht=\"";
            number(points);
            buf_ += "\" customHeight=\"1";
        }
        buf_ += "\">";
    }
    void EndRow()
    {
        buf_ += "</row>";
        if (buf_.size() >= kPiece) {
            out_.Add(std::move(buf_));
            buf_ = std::string();
            buf_.reserve(kPiece + 4096);
        }
    }
    void Number(int row, int column, int style, double value)
    {
        open(row, column, style);
        buf_ += "\"><v>";
        number(value);
        buf_ += "</v></c>";
    }
    // A text cell holding `lines` joined by blanks.
    void Text(int row, int column, int style, const QString* const* lines, size_t count)
    {
        open(row, column, style);
        const bool blanksAtEnds = lines[0]->front().isSpace() || lines[count - 1]->back().isSpace();
        buf_ += blanksAtEnds ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" : "\" t=\"inlineStr\"><is><t>";
        for (size_t i = 0; i < count; ++i) {
            if (i > 0)
                buf_ += ' ';
            append(*lines[i]);
        }
        buf_ += "</t></is></c>";
    }
    // Text that follows the rows (merged ranges), then what is left of them, to the deflater.
    void Flush(const std::string& tail)
    {
        buf_ += tail;
        out_.Add(std::move(buf_));
        buf_ = std::string();
    }
    static std::string Reference(int row, int column)
    {
        std::string letters;
        for (int c = column + 1; c > 0; c = (c - 1) / 26)
            letters.insert(letters.begin(), char('A' + (c - 1) % 26));
        return letters + std::to_string(row + 1);
    }

private:
    static constexpr size_t kPiece = 512 << 10;
    void open(int row, int column, int style)
    {
        if (size_t(column) >= letters_.size())
            letters_.resize(size_t(column) + 1);
        std::string& l = letters_[size_t(column)];
        if (l.empty()) {
            l = Reference(0, column);
            l.pop_back();  // the row number
        }
        buf_ += "<c r=\"";
        buf_ += l;
        number(row + 1);
        buf_ += "\" s=\"";
        number(style);
    }
    void number(int value)
    {
        char text[16];
        buf_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    }
    // The shortest text that reads back as the same number, with a dot whatever the regional settings;
    // without an exponent where the digits allow.
    void number(double value)
    {
        char text[64];
        auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        if (r.ec != std::errc())
            r = std::to_chars(text, text + sizeof text, value);
        buf_.append(text, r.ptr);
    }
    // `text` as the sheet's XML holds it: UTF-8, XML's own characters as entities, and as the format's
    // _xHHHH_ escapes what XML cannot hold or a reader would change (control characters, a carriage
    // return, U+FFFE, U+FFFF, half of a surrogate pair) and an underscore a reader would take for the
    // start of such an escape. Each text on its own: a half pair never meets the next text's.
    void append(QStringView text)
    {
        const qsizetype n = text.size();
        const char16_t* s = text.utf16();
        const size_t at = buf_.size();
        // most texts need none of that: the library's encoder, much faster, takes them
        if (std::none_of(s, s + n, [](char16_t u) {
                return u < 0x20 || u == '&' || u == '<' || u == '>' || u == '_' || QChar::isSurrogate(u) || u >= 0xfffe;
            })) {
            buf_.resize(at + size_t(n) * 3);
            buf_.resize(size_t(plain_.appendToBuffer(buf_.data() + at, text) - buf_.data()));
            return;
        }
        buf_.resize(at + size_t(n) * kMostPerUnit);
        char* o = buf_.data() + at;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = s[i];
            if (u < 0x80) {
                if (u >= 0x20 && u != '&' && u != '<' && u != '>' && u != '_') {
                    *o++ = char(u);
                    continue;
                }
                switch (u) {
                case '&': o = put(o, "&amp;"); break;
                case '<': o = put(o, "&lt;"); break;
                case '>': o = put(o, "&gt;"); break;
                case '\t':
                case '\n': *o++ = char(u); break;
                case '_':
                    if (looksEscaped(s + i, n - i))
                        o = escape(o, u);
                    else
                        *o++ = '_';
                    break;
                default: o = escape(o, u);
                }
            } else if (u < 0x800) {
                *o++ = char(0xc0 | u >> 6);
                *o++ = char(0x80 | (u & 0x3f));
            } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
                const char32_t c = QChar::surrogateToUcs4(u, s[++i]);
                *o++ = char(0xf0 | c >> 18);
                *o++ = char(0x80 | (c >> 12 & 0x3f));
                *o++ = char(0x80 | (c >> 6 & 0x3f));
                *o++ = char(0x80 | (c & 0x3f));
            } else if (QChar::isSurrogate(u) || u >= 0xfffe) {
                o = escape(o, u);
            } else {
                *o++ = char(0xe0 | u >> 12);
                *o++ = char(0x80 | (u >> 6 & 0x3f));
                *o++ = char(0x80 | (u & 0x3f));
            }
        }
        buf_.resize(size_t(o - buf_.data()));
    }
    static constexpr size_t kMostPerUnit = 7;  // "_xFFFE_"
    template <size_t N>
    static char* put(char* o, const char (&text)[N])
    {
        std::memcpy(o, text, N - 1);
        return o + N - 1;
    }
    static char* escape(char* o, char16_t u)
    {
        static const char hex[] = "0123456789ABCDEF";
        const char e[] = {'_', 'x', hex[u >> 12], hex[u >> 8 & 15], hex[u >> 4 & 15], hex[u & 15], '_'};
        std::memcpy(o, e, sizeof e);
        return o + sizeof e;
    }
    // Whether the character at s[k] is written as an escape (less an underscore, which may be).
    static bool escaped(const char16_t* s, qsizetype k, qsizetype n)
    {
        const char16_t u = s[k];
        if (u < 0x20)
            return u != '\t' && u != '\n';
        if (QChar::isHighSurrogate(u))
            return k + 1 == n || !QChar::isLowSurrogate(s[k + 1]);
        return QChar::isLowSurrogate(u) || u >= 0xfffe;  // a low half here follows no high one
    }
    // Whether the underscore at s[0] starts what a reader may take for an escape: _x, one to four
    // hexadecimal digits, then an underscore, whether the text's own or the start of an escape
    // written for the next character (one program reads four digits, another fewer; x of either case).
    static bool looksEscaped(const char16_t* s, qsizetype n)
    {
        if (n < 3 || (s[1] != 'x' && s[1] != 'X'))
            return false;
        for (qsizetype k = 2; k < n && k < 7; ++k) {
            if (s[k] == '_' || escaped(s, k, n))
                return k > 2;
            const char16_t lower = s[k] | 0x20;
            if (!(s[k] >= '0' && s[k] <= '9') && !(lower >= 'a' && lower <= 'f'))
                return false;
        }
        return false;
    }
    Deflater& out_;
    std::string buf_;
    std::vector<std::string> letters_;
    QStringEncoder plain_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

}  // namespace

QString WrittenTextFault(QStringView text, bool limited)
{
    for (qsizetype i = 0; i < text.size();) {
        const int n = characterAt(text, i);
        if (n > 0) {
            i += n;
            continue;
        }
        const char16_t u = text[i].unicode();
        const QString code = QStringLiteral("U+") + QString::number(u, 16).toUpper().rightJustified(4, u'0');
        if (QChar::isSurrogate(u))
            return QStringLiteral("tem metade de um caractere (%1)").arg(code);
        if (u >= 0xfffe)
            return QStringLiteral("tem o não-caractere %1").arg(code);
        return QStringLiteral("tem o caractere de controle %1").arg(code);
    }
    if (limited && text.toUtf8().size() > kMaxStyleBytes)
        return QStringLiteral("tem mais de %1 bytes").arg(kMaxStyleBytes);
    return QString();
}

QString SheetName(const QString& title)
{
    QString name = held(title);
    for (QChar& ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = u'-';
    name = name.simplified();
    if (name.size() > 31)
        name.truncate(name.at(30).isHighSurrogate() ? 30 : 31);
    while (!name.isEmpty() && (name.front() == u'\'' || name.front() == u' '))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'\'' || name.back() == u' '))
        name.chop(1);
    return name.isEmpty() ? QStringLiteral("Relatório") : name;
}

void WriteXlsx(const PageList& pages, const QString& path, const XlsxSettings& settings, const QString& title,
               const PagesDone& pagesDone)
{
    rtl::SafeFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        WriteFailed(path, out.errorString());
    const unsigned kinds = settings.ExportedKinds;

    // page headers from the first page that has one, page footers from the last
    int headerPage = -1, footerPage = -1;
    for (size_t p = 0; p < pages.pages.size(); ++p)
        for (const PageItem& it : pages.pages[p].items)
            if (exported(it, kinds)) {
                if (it.band == BandTag::PageHeader && headerPage < 0)
                    headerPage = int(p);
                if (it.band == BandTag::PageFooter)
                    footerPage = int(p);
            }
    auto kept = [&](const PageItem& it, int page) {
        switch (it.band) {
        case BandTag::PageHeader: return page == headerPage;
        case BandTag::PageFooter: return page == footerPage;
        case BandTag::RepeatedTitle: return false;
        default: return true;
        }
    };
    const Columns columns(pages, kinds);
    const int ncols = columns.Count();
    if (ncols > kMaxColumns)
        WriteFailed(path, QStringLiteral("o relatório tem colunas demais para uma planilha"));
    // font names and display formats go into the styles as they are
    for (const FontSpec& f : pages.fonts)
        if (const QString fault = WrittenTextFault(sheetFamily(f.family), true); !fault.isEmpty())
            WriteFailed(path, QStringLiteral("a fonte \"%1\" %2").arg(f.family, fault));
    for (const QString& format : pages.formats)
        if (const QString fault = WrittenTextFault(format, true); !fault.isEmpty())
            WriteFailed(path, QStringLiteral("o formato de exibição \"%1\" %2").arg(format, fault));

    // The library writes the package: properties, styles, the sheet's columns and page setup. The
    // sheet's rows are written here, a few times faster than cell by cell through the library, and
    // put into the package when it is closed.
    const rtl::CNumericScope cNumbers;  // the library prints numbers with printf
    const AnonymousFile package;
    if (!package.Valid())
        WriteFailed(path, QStringLiteral("o arquivo temporário não pôde ser criado"));
    lxw_workbook* wb = workbook_new(package.Path().constData());
    if (!wb)
        WriteFailed(path, QStringLiteral("a planilha não pôde ser criada"));
    // the workbook is closed on every way out
    struct Closer {
        lxw_workbook* wb;
        ~Closer()
        {
            if (wb)
                workbook_close(wb);
        }
        lxw_error Close()
        {
            const lxw_error rc = workbook_close(wb);
            wb = nullptr;
            return rc;
        }
    } closer{wb};
    QByteArray titleBytes = held(title).toUtf8(), authorBytes = held(settings.Author).toUtf8();
    lxw_doc_properties props{};
    props.title = titleBytes.data();
    props.author = authorBytes.data();
    workbook_set_properties(wb, &props);
    lxw_worksheet* ws = workbook_add_worksheet(wb, SheetName(title).toUtf8().constData());
    if (!ws)
        WriteFailed(path, QStringLiteral("a planilha não pôde ser criada"));
    worksheet_set_paper(ws, 9);  // A4
    if (pages.width > pages.height)
        worksheet_set_landscape(ws);
    worksheet_fit_to_pages(ws, 1, 0);  // printed as wide as one page, as the report was

    Formats formats(wb, pages);
    TextWidths widths(pages);
    Deflater deflater;
    SheetXml xml(deflater);
    std::string merges;
    int mergeCount = 0;
    // the width each run of columns needs, as (first, last) -> mm
    std::vector<double> needs(size_t(ncols) * size_t(ncols), 0.0);

    int sheetRow = 0;
    std::vector<Cell> cells;
    std::vector<float> rowTops;
    std::vector<int> owner;  // the cell covering each (row, column) of the page
    std::vector<double> heights;
    std::vector<const QString*> texts;
    const int pageCount = int(pages.pages.size());
    for (size_t p = 0; p < pages.pages.size(); ++p) {
        if (pagesDone)
            pagesDone(int(p) + 1, pageCount);
        cells.clear();
        for (const PageItem& it : pages.pages[p].items) {
            if (!exported(it, kinds) || !kept(it, int(p)))
                continue;
            if (!cells.empty() && nextLine(*cells.back().last, it) && cells.back().last + 1 == &it) {
                Cell& c = cells.back();
                c.last = &it;
                ++c.lines;
                c.width = std::max(c.width, widths.Of(it.font, it.text));
                continue;
            }
            Cell c;
            c.item = c.last = &it;
            c.width = widths.Of(it.font, it.text);
            std::tie(c.column, c.lastColumn) = columns.Span(it.x, it.w);
            cells.push_back(std::move(c));
        }
        if (cells.empty())
            continue;
        auto byTop = [](const Cell& a, const Cell& b) {
            return a.item->y < b.item->y || (a.item->y == b.item->y && a.column < b.column);
        };
        if (!std::is_sorted(cells.begin(), cells.end(), byTop))
            std::stable_sort(cells.begin(), cells.end(), byTop);
        // rows: texts starting together share one; a text reaches down over the rows starting
        // before its last line ends
        rowTops.clear();
        for (Cell& c : cells) {
            if (rowTops.empty() || c.item->y - rowTops.back() >= kRowTolerance)
                rowTops.push_back(c.item->y);
            c.row = int(rowTops.size()) - 1;
        }
        const int nrows = int(rowTops.size());
        if (sheetRow + nrows > kMaxRows)
            WriteFailed(path, QStringLiteral("o relatório tem linhas demais para uma planilha"));
        for (Cell& c : cells) {
            const float bottom = c.last->y + c.last->h - kRowTolerance;
            c.lastRow = c.row;
            while (c.lastRow + 1 < nrows && rowTops[size_t(c.lastRow) + 1] < bottom)
                ++c.lastRow;
        }
        auto byRow = [](const Cell& a, const Cell& b) { return a.row < b.row || (a.row == b.row && a.column < b.column); };
        if (!std::is_sorted(cells.begin(), cells.end(), byRow))
            std::stable_sort(cells.begin(), cells.end(), byRow);

        // place them: a text starting where another is goes into that cell; one reaching over
        // another's cells gives up its further rows, then its further columns
        owner.assign(size_t(nrows) * size_t(ncols), -1);
        auto at = [&](int r, int col) -> int& { return owner[size_t(r) * size_t(ncols) + size_t(col)]; };
        auto isFree = [&](const Cell& c) {
            for (int r = c.row; r <= c.lastRow; ++r)
                for (int col = c.column; col <= c.lastColumn; ++col)
                    if (at(r, col) >= 0)
                        return false;
            return true;
        };
        for (size_t i = 0; i < cells.size(); ++i) {
            Cell& c = cells[i];
            const int taken = at(c.row, c.column);
            if (taken >= 0) {
                Cell& into = cells[size_t(taken)];
                into.joined = into.Text() + u' ' + c.Text();
                into.width = into.lines > 1 ? std::max(into.width, c.width) : widths.Of(into.item->font, into.joined);
                c.item = nullptr;
                continue;
            }
            if (!isFree(c))
                c.lastRow = c.row;
            for (int col = c.column + 1; col <= c.lastColumn; ++col)
                if (at(c.row, col) >= 0) {
                    c.lastColumn = col - 1;
                    break;
                }
            for (int r = c.row; r <= c.lastRow; ++r)
                for (int col = c.column; col <= c.lastColumn; ++col)
                    at(r, col) = int(i);
        }

        // what each text needs: the width of its widest line, its lines' height
        heights.assign(size_t(nrows), 0.0);
        for (const Cell& c : cells) {
            if (!c.item)
                continue;
            double& need = needs[size_t(c.column) * size_t(ncols) + size_t(c.lastColumn)];
            need = std::max(need, c.width * kTextSlack + kCellMargins);
            if (c.lastRow == c.row)
                heights[size_t(c.row)] = std::max(heights[size_t(c.row)], linesHeight(c));
        }
        for (double& h : heights)
            h = h > kDefaultRowPoints ? std::ceil(h * 4) / 4 : 0;  // 0: the default height
        for (const Cell& c : cells) {
            if (!c.item || c.lastRow == c.row)
                continue;
            double have = 0;
            for (int r = c.row; r <= c.lastRow; ++r)
                have += heights[size_t(r)] > 0 ? heights[size_t(r)] : kDefaultRowPoints;
            const double need = linesHeight(c);
            if (need > have) {
                double& last = heights[size_t(c.lastRow)];
                last = std::ceil(((last > 0 ? last : kDefaultRowPoints) + need - have) * 4) / 4;
            }
        }

        size_t next = 0;
        for (int r = 0; r < nrows; ++r) {
            const int row = sheetRow + r;
            xml.Row(row, heights[size_t(r)]);
            for (; next < cells.size() && cells[next].row == r; ++next) {
                const Cell& c = cells[next];
                if (!c.item)
                    continue;
                const PageItem& it = *c.item;
                const bool one = c.joined.isNull();
                if (it.numeric && one && std::isfinite(it.value)) {
                    xml.Number(row, c.column, formats.Get(it, CellKind::Number, false), it.value);
                } else if (it.date && one) {
                    const CellKind kind = it.value == std::floor(it.value) ? CellKind::Date : CellKind::DateTime;
                    xml.Number(row, c.column, formats.Get(it, kind, false), it.value);
                } else {
                    texts.clear();
                    if (one)
                        for (const PageItem* line = c.item; line <= c.last; ++line)
                            texts.push_back(&line->text);
                    else
                        texts.push_back(&c.joined);
                    xml.Text(row, c.column, formats.Get(it, CellKind::Text, c.lines > 1), texts.data(), texts.size());
                }
                if (c.lastRow > c.row || c.lastColumn > c.column) {
                    merges += "<mergeCell ref=\"" + SheetXml::Reference(row, c.column) + ':'
                              + SheetXml::Reference(sheetRow + c.lastRow, c.lastColumn) + "\"/>";
                    ++mergeCount;
                }
            }
            xml.EndRow();
        }
        sheetRow += nrows;
    }
    if (mergeCount > 0)
        merges = "<mergeCells count=\"" + std::to_string(mergeCount) + "\">" + merges + "</mergeCells>";
    xml.Flush("</sheetData>" + merges);

    // column widths: each column as wide as the boxes starting in it, widened where a text needs more
    std::vector<double> mm(static_cast<size_t>(ncols));
    for (int col = 0; col < ncols; ++col)
        mm[size_t(col)] = columns.Width(col);
    for (int last = 0; last < ncols; ++last)
        for (int first = last; first >= 0; --first) {
            const double need = needs[size_t(first) * size_t(ncols) + size_t(last)];
            double have = 0;
            for (int col = first; col <= last; ++col)
                have += mm[size_t(col)];
            if (need > have)
                mm[size_t(last)] += need - have;
        }
    lxw_error rc = LXW_NO_ERROR;
    for (int col = 0; col < ncols && rc == LXW_NO_ERROR; ++col)
        rc = worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), columnWidth(mm[size_t(col)]), nullptr);
    const lxw_error closed = closer.Close();
    if (rc == LXW_NO_ERROR)
        rc = closed;
    if (rc != LXW_NO_ERROR)
        WriteFailed(path, QStringLiteral("a planilha não pôde ser montada (%1)").arg(QString::fromUtf8(lxw_strerror(rc))));

    // the rows go where the library left the sheet's data empty, after its columns
    const QByteArray zip = package.ReadAll();
    const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
    const QByteArray skeleton = ZipEntry(zip, sheetPart);
    const qsizetype data = skeleton.indexOf("<sheetData/>");
    const QByteArray dimension = "<dimension ref=\"A1\"/>";
    const qsizetype dim = skeleton.indexOf(dimension);
    if (data < 0 || dim < 0 || dim > data)
        WriteFailed(path, QStringLiteral("a planilha gerada não tem a forma esperada"));
    std::string head(skeleton.constData(), size_t(data));
    if (sheetRow > 0)
        head.replace(size_t(dim), size_t(dimension.size()),
                     "<dimension ref=\"A1:" + SheetXml::Reference(sheetRow - 1, std::max(0, ncols - 1)) + "\"/>");
    head += "<sheetData>";
    // the rest of the library's sheet (margins, page setup) follows the rows
    xml.Flush(std::string(skeleton.constData() + data + 12, size_t(skeleton.size() - data - 12)));
    Deflater::Piece sheet = deflater.Finish(head);
    if (!sheet.ok || sheet.size > 0xffffffffu)
        WriteFailed(path, QStringLiteral("a planilha é grande demais"));
    ZipPart sheetEntry;
    sheetEntry.name = sheetPart;
    sheetEntry.data = std::move(sheet.data);
    sheetEntry.deflated = true;
    sheetEntry.crc = sheet.crc;
    sheetEntry.size = quint32(sheet.size);

    // the library names itself as the application; the package says which program wrote it
    QByteArray app = ZipEntry(zip, QStringLiteral("docProps/app.xml"));
    const QByteArray name = held(settings.ApplicationName).toHtmlEscaped().toUtf8();
    const qsizetype from = app.indexOf("<Application>"), to = app.indexOf("</Application>");
    if (from < 0 || to < from)
        WriteFailed(path, QStringLiteral("a planilha gerada não tem as propriedades esperadas"));
    app.replace(from + 13, to - from - 13, name);
    const QByteArray patched = ZipReplace(zip, {sheetEntry, StoredPart(QStringLiteral("docProps/app.xml"), app)});
    if (patched.isEmpty())
        WriteFailed(path, QStringLiteral("a planilha gerada não pôde ser relida"));
    if (out.write(patched) != patched.size() || !out.commit())
        WriteFailed(path, out.errorString());
}

}  // namespace report
