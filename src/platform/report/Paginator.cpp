#include "platform/report/Paginator.h"

#include "platform/db/DataSet.h"
#include "platform/report/Fonts.h"
#include "platform/report/OpenType.h"
#include "platform/report/ReportErrors.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {

constexpr double kEps = 1e-6;

// The most pages a report is laid out to. The longest real statement has about 2 200 pages (a year
// of a million cash movements): a hundred thousand leaves it room forty-five times over, and a
// layout that runs away (a band ten metres tall split a thousandth of a millimetre at a time over
// 9 million pages, gigabytes of pages and of PDF) stops there within a second, its pages a few
// megabytes. The check is made before each page is added, so the preview, the PDF written while
// laying out and both passes stop alike, naming the report.
constexpr int kMostPages = 100000;

constexpr int kMeasureDpi = 1200;

double pxToMm(double px)
{
    return px * 25.4 / kMeasureDpi;
}

double ptToMm(double pt)
{
    return pt * 25.4 / 72.0;
}

bool isText(db::FieldType t)
{
    return t == db::FieldType::String || t == db::FieldType::Memo;
}

// Calls fn for every component of a band, regions' children after their region; not inside sub-reports.
template <class Fn>
void forEachComponent(std::vector<std::unique_ptr<Component>>& list, Fn&& fn)
{
    for (auto& c : list) {
        fn(*c);
        if (auto* region = dynamic_cast<Region*>(c.get()))
            forEachComponent(region->Children, fn);
    }
}

std::vector<Band*> bandsOf(Body& b)
{
    std::vector<Band*> out;
    for (Band* band : {b.Title.get(), b.Header.get(), b.Detail.get(), b.Summary.get(), b.Footer.get()})
        if (band)
            out.push_back(band);
    for (auto& g : b.Groups) {
        if (g->Header)
            out.push_back(g->Header.get());
        if (g->Footer)
            out.push_back(g->Footer.get());
    }
    return out;
}

QString bandName(const Band& b)
{
    if (!b.Name().isEmpty())
        return b.Name();
    switch (b.Kind()) {
    case BandKind::Title: return QStringLiteral("título");
    case BandKind::Header: return QStringLiteral("cabeçalho");
    case BandKind::Detail: return QStringLiteral("detalhe");
    case BandKind::Summary: return QStringLiteral("sumário");
    case BandKind::Footer: return QStringLiteral("rodapé");
    case BandKind::GroupHeader: return QStringLiteral("cabeçalho de grupo");
    case BandKind::GroupFooter: return QStringLiteral("rodapé de grupo");
    }
    return QString();
}

// One row kept aside: group footers and the summary show the last row of what they close, after
// the pipeline has moved past it.
class RowSnapshot : public db::DataSet {
public:
    void Bind(const db::DataSet& ds)
    {
        bindFields(ds.FieldDefList());
        for (int i = 0; i < ds.FieldCount(); ++i)
            Fields(i)->DisplayFormat = ds.Fields(i)->DisplayFormat;
        values_.assign(size_t(ds.FieldCount()), QVariant());
        setState(db::DataSetState::Browse);
    }
    void Capture(const db::DataSet& ds, const std::vector<int>& cols)
    {
        for (int c : cols)
            values_[size_t(c)] = ds.RawValue(c);
    }
    void Open() override {}
    void Close() override {}
    void First() override {}
    void Next() override {}
    bool Eof() const override { return true; }
    bool Bof() const override { return true; }
    int RecordCount() const override { return 1; }
    QVariant RawValue(int col) const override { return values_[size_t(col)]; }

private:
    std::vector<QVariant> values_;
};

BandTag bandTag(const Band& band, bool titlePrinted)
{
    switch (band.Kind()) {
    case BandKind::Title: return titlePrinted ? BandTag::RepeatedTitle : BandTag::Title;
    case BandKind::Header: return BandTag::PageHeader;
    case BandKind::Footer: return BandTag::PageFooter;
    case BandKind::Detail: return BandTag::Detail;
    case BandKind::Summary: return BandTag::Summary;
    case BandKind::GroupHeader: return BandTag::GroupHeader;
    case BandKind::GroupFooter: return BandTag::GroupFooter;
    }
    return BandTag::Other;
}

PageItem rectItem(float x, float y, float w, float h, QRgb fill, float pen, QRgb penColor)
{
    PageItem item;
    item.kind = PageItem::Kind::Rect;
    item.exportKind = ekShape;
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    item.fill = fill;
    item.pen = pen;
    item.color = penColor;
    return item;
}

// An exact amount as a number, for the spreadsheet and for code reading a sum back.
double scaledValue(__int128 v, int scale)
{
    long double d = static_cast<long double>(v);
    for (int i = 0; i < scale; ++i)
        d /= 10;
    return double(d);
}

// Code reading a variable back as a number (Variable::AsFloat) sees an Amount as the nearest double.
const bool amountReadsAsNumber =
    QMetaType::registerConverter<Amount, double>([](const Amount& a) { return scaledValue(a.scaled, a.decimals); });

// The number a spreadsheet cell gets for an exact amount. A cell holds a double and spreadsheets
// show 15 significant digits of it: an amount with more (trailing zeros aside) would show other
// cents than the page, so it gets no number (NaN) and its cell holds the text printed instead.
double spreadsheetValue(__int128 v, int scale)
{
    unsigned __int128 digits = rtl::Magnitude(v);
    while (digits != 0 && digits % 10 == 0)
        digits /= 10;
    return digits < 1000000000000000ull ? scaledValue(v, scale) : std::nan("");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Text measurement

TextMeasurer::TextMeasurer() : device_(1, 1, QImage::Format_RGB32)
{
    const int dpm = int(std::lround(kMeasureDpi / 0.0254));
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
}

TextMeasurer::~TextMeasurer() = default;

TextMeasurer::Font& TextMeasurer::font(const PageList& list, int index)
{
    if (size_t(index) >= fonts_.size())
        fonts_.resize(size_t(index) + 1);
    Font& f = fonts_[size_t(index)];
    if (!f.metrics) {
        const FontSpec& wanted = list.fonts[size_t(index)];
        f.metrics = std::make_unique<QFontMetricsF>(MakeFont(wanted), &device_);
        const OpenTypeFont& tables = FontTables(wanted);
        if (tables.Usable()) {
            f.tables = &tables;
            f.mmPerUnit = ptToMm(wanted.size) / tables.UnitsPerEm();
        }
    }
    return f;
}

double TextMeasurer::Width(const PageList& list, int index, const QString& text)
{
    Font& f = font(list, index);
    const auto it = f.widths.constFind(text);
    if (it != f.widths.constEnd())
        return *it;
    if (f.widths.size() > 100000)  // texts seldom repeat beyond this: keep the memory bounded
        f.widths.clear();
    const double w = pxToMm(f.metrics->horizontalAdvance(text));
    f.widths.insert(text, w);
    return w;
}

bool TextMeasurer::MayExceed(const PageList& list, int index, const QString& text, double width)
{
    const Font& f = font(list, index);
    if (!f.tables)
        return true;
    // the advances of the glyphs plus the most any pair of them may widen; a character the font
    // lacks (painted from another font) or beyond the BMP leaves the question to the measurement
    qint64 units = 0;
    for (QChar c : text) {
        const quint16 g = f.tables->Glyph(c.unicode());
        if (g == 0 || c.isSurrogate())
            return true;
        units += f.tables->Advance(g);
    }
    units += qint64(std::max(0, f.tables->MaxKerning())) * std::max<qsizetype>(0, text.size() - 1);
    // a margin well beyond the rounding of the measurement's fixed-point pixels
    return units * f.mmPerUnit * 1.001 + 0.01 > width;
}

double TextMeasurer::LineHeight(const PageList& list, int index)
{
    return pxToMm(font(list, index).metrics->lineSpacing());
}

double TextMeasurer::Ascent(const PageList& list, int index)
{
    return pxToMm(font(list, index).metrics->ascent());
}

std::vector<qsizetype> TextMeasurer::Cuts(const PageList& list, int font, const QString& word, double width)
{
    // Measuring ever shorter beginnings of the word would take time growing with the square of its
    // length: the clusters' own widths say about where each piece ends, one or two measurements of
    // the piece settle it (kerning makes a piece a little narrower or wider than its clusters).
    std::vector<qsizetype> bounds{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        bounds.push_back(at);
    if (bounds.back() != word.size())
        bounds.push_back(word.size());
    const size_t clusters = bounds.size() - 1;
    std::vector<double> widths(clusters);
    for (size_t i = 0; i < clusters; ++i)
        widths[i] = Width(list, font, word.mid(bounds[i], bounds[i + 1] - bounds[i]));
    auto fits = [&](size_t from, size_t to) {
        return Width(list, font, word.mid(bounds[from], bounds[to] - bounds[from])) <= width + kEps;
    };
    std::vector<qsizetype> cuts;
    size_t from = 0;
    for (;;) {
        size_t to = from;
        double sum = 0;
        while (to < clusters && sum + widths[to] <= width + kEps)
            sum += widths[to++];
        to = std::max(to, from + 1);  // a cluster wider than the box stands alone
        if (fits(from, to)) {
            while (to < clusters && fits(from, to + 1))
                ++to;
        } else {
            while (to > from + 1 && !fits(from, to))
                --to;
        }
        if (to >= clusters)
            return cuts;
        cuts.push_back(bounds[to]);
        from = to;
    }
}

QStringList TextMeasurer::Lines(const PageList& list, int font, const QString& text, double width, bool wrap,
                                int maxLines)
{
    // most texts are one paragraph: they skip the line-break normalisation
    const bool breaks = std::any_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; });
    QString t = text;
    if (breaks) {
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        t.replace(u'\r', u'\n');
    }
    QStringList out;
    qsizetype lastAt = 0;  // where the last line starts in `t`
    // Adds the line starting at `at` of `t`. A line beyond `maxLines`: the last line takes the rest
    // of the text instead, its line breaks as blanks, as a painter draws a single line; what the
    // box cannot show is cut at its edge, and still goes whole to the spreadsheet.
    auto addLine = [&](qsizetype at, const QString& line) {
        if (maxLines > 0 && out.size() == maxLines) {
            QString rest = t.mid(lastAt).replace(u'\n', u' ');
            while (!rest.isEmpty() && rest.back() == u' ')
                rest.chop(1);
            out.back() = rest;
            return false;
        }
        out << line;
        lastAt = at;
        return true;
    };
    for (qsizetype start = 0; start <= t.size();) {
        qsizetype end = t.indexOf(u'\n', start);
        if (end < 0)
            end = t.size();
        const QString para = t.mid(start, end - start);
        if (!wrap || Width(list, font, para) <= width + kEps) {
            if (!addLine(start, para))
                return out;
            start = end + 1;
            continue;
        }
        // words at blanks; leading blanks (an indent) stay in front of the first one
        QString line;
        qsizetype lineAt = start;
        for (qsizetype i = start; i < end;) {
            qsizetype wordAt = i;
            while (wordAt < end && t[wordAt] == u' ')
                ++wordAt;
            if (wordAt == end)
                break;
            qsizetype wordEnd = t.indexOf(u' ', wordAt);
            if (wordEnd < 0 || wordEnd > end)
                wordEnd = end;
            if (i == start)
                wordAt = start;
            const QString word = t.mid(wordAt, wordEnd - wordAt);
            i = wordEnd;
            const bool alone = line.isEmpty();
            const QString candidate = alone ? word : line + u' ' + word;
            if (Width(list, font, candidate) <= width + kEps) {
                if (alone)
                    lineAt = wordAt;
                line = candidate;
                continue;
            }
            if (!alone && !addLine(lineAt, line))
                return out;
            line = word;
            lineAt = wordAt;
            // a word wider than the box is cut where it must be, between characters
            if (!alone && Width(list, font, word) <= width + kEps)
                continue;
            qsizetype piece = 0;
            for (qsizetype cut : Cuts(list, font, word, width)) {
                if (!addLine(wordAt + piece, word.mid(piece, cut - piece)))
                    return out;
                piece = cut;
            }
            line = word.mid(piece);
            lineAt = wordAt + piece;
        }
        if (!addLine(lineAt, line))
            return out;
        start = end + 1;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------

double DBCalc::Value() const
{
    return shown_;
}

// The state of one pipeline being printed (the report's or a sub-report's).
struct Paginator::BodyRun {
    explicit BodyRun(Body& b) : body(b) {}
    Body& body;
    db::DataSet* ds = nullptr;
    db::DataSet* source = nullptr;  // where data components read: the pipeline or `prev`
    RowSnapshot prev;
    std::vector<int> captured;      // columns kept in `prev`
    std::vector<QVariant> groupValues;
    std::vector<int> groupInstance;
    std::vector<DBCalc*> calcs;
    std::vector<db::Field*> calcFields;  // the field each of `calcs` sums
    std::vector<int> breakColumns;       // the break field of each group
    QHash<const DBCalc*, std::vector<__int128>> ahead;  // look-ahead totals per scope instance
    bool titlePrinted = false;
    int keepGroup = -1;             // the keep-together group whose instances `kept` holds
    std::vector<Instance> kept;
};

Paginator::Paginator(Report& report, PageList& out) : r_(report), out_(out)
{
    static int runs = 0;
    run_ = ++runs;
}

Paginator::~Paginator() = default;

QString Paginator::reportText() const
{
    return r_.Name().isEmpty() ? QStringLiteral("Relatório") : QStringLiteral("Relatório \"%1\"").arg(r_.Name());
}

QString Paginator::describe(const Component& c) const
{
    const QString report = r_.Name().isEmpty() ? QStringLiteral("relatório") : QStringLiteral("relatório \"%1\"").arg(r_.Name());
    const QString comp = c.Name().isEmpty()
                             ? QStringLiteral("um componente da banda \"%1\"").arg(bandName(*c.Owner()))
                             : QStringLiteral("componente \"%1\"").arg(c.Name());
    return report + QStringLiteral(", ") + comp;
}

void Paginator::checkFormat(const QString& format, const Component& c, const QString& what)
{
    if (format.isEmpty())
        return;
    try {
        rtl::CheckFloatFormat(format);
    } catch (const rtl::EConvertError&) {
        ReportError(QStringLiteral("%1: o formato de exibição \"%2\" não pode ser aplicado a %3")
                        .arg(describe(c), format, what));
    }
}

void Paginator::Validate()
{
    validateBody(r_.Main);
}

void Paginator::validateBody(Body& body)
{
    db::DataSet* ds = body.Pipeline;
    if (!body.PipelineName.isEmpty()) {
        if (!ds)
            ReportError(QStringLiteral("Relatório \"%1\": o pipeline \"%2\" não foi ligado a um conjunto de dados")
                            .arg(r_.Name(), body.PipelineName));
        if (!ds->Active())
            ReportError(QStringLiteral("Relatório \"%1\": o conjunto de dados do pipeline \"%2\" está fechado")
                            .arg(r_.Name(), body.PipelineName));
    }
    auto fieldOf = [&](const QString& name, const QString& who) -> db::Field* {
        db::Field* f = ds->FindField(name);
        if (!f)
            ReportError(QStringLiteral("%1: o campo \"%2\" não existe no pipeline \"%3\"").arg(who, name, body.PipelineName));
        return f;
    };
    for (auto& g : body.Groups) {
        const QString who = QStringLiteral("Relatório \"%1\", grupo \"%2\"").arg(r_.Name(), g->Name());
        breakIndex_.insert(g.get(), fieldOf(g->BreakField, who)->Index());
    }
    for (Band* band : bandsOf(body)) {
        forEachComponent(band->Components, [&](Component& c) {
            if (auto* t = dynamic_cast<DBText*>(&c)) {
                db::Field* f = fieldOf(t->DataField, describe(c));
                fieldIndex_.insert(t, f->Index());
                if (!t->DisplayFormat.isEmpty() && !db::IsNumeric(f->DataType()) && !isText(f->DataType()))
                    ReportError(QStringLiteral("%1: o formato de exibição \"%2\" não pode ser aplicado ao campo \"%3\" (%4)")
                                    .arg(describe(c), t->DisplayFormat, f->FieldName(),
                                         QString::fromLatin1(db::FieldTypeName(f->DataType()))));
                checkFormat(t->DisplayFormat, c, QStringLiteral("o campo \"%1\"").arg(f->FieldName()));
            } else if (auto* calc = dynamic_cast<DBCalc*>(&c)) {
                db::Field* f = fieldOf(calc->DataField, describe(c));
                if (!db::IsNumeric(f->DataType()))
                    ReportError(QStringLiteral("%1: o campo \"%2\" não é numérico e não pode ser somado")
                                    .arg(describe(c), f->FieldName()));
                fieldIndex_.insert(calc, f->Index());
                checkFormat(calc->DisplayFormat, c, QStringLiteral("a soma de \"%1\"").arg(f->FieldName()));
                int reset = -1;
                if (!calc->ResetGroup.isEmpty()) {
                    for (size_t i = 0; i < body.Groups.size(); ++i)
                        if (body.Groups[i]->Name().compare(calc->ResetGroup, Qt::CaseInsensitive) == 0)
                            reset = int(i);
                    if (reset < 0)
                        ReportError(QStringLiteral("%1: o grupo \"%2\" não existe neste relatório")
                                        .arg(describe(c), calc->ResetGroup));
                }
                resetIndex_.insert(calc, reset);
            } else if (auto* v = dynamic_cast<Variable*>(&c)) {
                checkFormat(v->DisplayFormat, c, QStringLiteral("a variável"));
            } else if (auto* sub = dynamic_cast<SubReport*>(&c)) {
                validateBody(sub->Body);
            }
        });
    }
}

// ---------------------------------------------------------------------------------------------
// Pages

void Paginator::Run()
{
    out_.width = r_.PageSize.width();
    out_.height = r_.PageSize.height();
    db::DataSet* ds = r_.Main.Pipeline;
    if (ds && r_.NoDataBehavior == NoData::BlankPage) {
        ds->First();
        if (ds->Eof()) {
            out_.pages.emplace_back();
            out_.outline.push_back({0, QStringLiteral("Página 1"), 0, 0});
            if (PageDone)
                PageDone();
            return;
        }
    }
    runBody(r_.Main, true);
}

void Paginator::newPage()
{
    if (page_)
        finishPage();
    if (out_.pages.size() >= size_t(kMostPages))
        ReportError(QStringLiteral("%1: a paginação passou de %2 páginas, mais do que qualquer relatório tem, e foi interrompida")
                        .arg(reportText(), rtl::FormatFloat(QStringLiteral("#,0"), kMostPages)));
    out_.pages.emplace_back();
    page_ = &out_.pages.back();
    // pages of a report hold about as many items as the one before
    page_->items.reserve(lastPageItems_);
    const int index = int(out_.pages.size()) - 1;
    out_.outline.push_back({0, QStringLiteral("Página %1").arg(index + 1), index, 0});
    y_ = r_.Margins.top();
    const Band* footer = r_.Main.Footer.get();
    limit_ = r_.PageSize.height() - r_.Margins.bottom() - (footer && footer->Visible ? footer->Height : 0);
    if (r_.Main.Header && mainRun_) {
        if (auto inst = layout(*r_.Main.Header, *mainRun_)) {
            put(*inst);
            y_ += inst->height;
        }
    }
    for (BodyRun* run : active_) {
        if (run->body.TitleEveryPage && run->titlePrinted && run->body.Title) {
            if (auto inst = layout(*run->body.Title, *run)) {
                put(*inst);
                y_ += inst->height;
            }
        }
    }
    contentTop_ = y_;
}

void Paginator::finishPage()
{
    if (!page_)
        return;
    if (r_.Main.Footer && mainRun_) {
        if (auto inst = layout(*r_.Main.Footer, *mainRun_)) {
            y_ = r_.PageSize.height() - r_.Margins.bottom() - r_.Main.Footer->Height;
            put(*inst);
        }
    }
    // the page keeps what its items need: room left over goes unless it is a small part
    auto& items = page_->items;
    if (items.capacity() - items.size() > items.size() / 8)
        items.shrink_to_fit();
    lastPageItems_ = items.size();
    page_ = nullptr;
    if (PageDone)
        PageDone();
}

void Paginator::ensureSpace(double height)
{
    // a band that fits a page of its own goes whole to the next one; a taller one starts here
    if (!page_ || (y_ + height > limit_ + kEps && y_ > contentTop_ + kEps && height <= limit_ - contentTop_ + kEps))
        newPage();
}

double Paginator::split(Instance& inst)
{
    // Each page takes the lines of text that end above its bottom; a line that does not is where
    // the next page goes on, with the lines below it. Boxes and vertical lines are cut at the page
    // ends, a horizontal line goes with the page its height falls on.
    constexpr double kTol = 1e-3;  // items' positions are floats
    double from = 0;  // where the part still to place starts, from the band's top
    bool first = true;
    // Each text goes to exactly one page and its characters stay kept until that page is let go.
    auto move = [&](const PageItem& it, std::vector<PageItem>& to) {
        to.push_back(it);
        to.back().y -= float(from);
    };
    std::vector<bool> placed(inst.items.size(), false);
    std::vector<size_t> taken;
    for (;;) {
        const double room = limit_ - y_;
        if (inst.staticHeight - from <= room + kEps)
            break;
        const double cut = from + room;
        Instance piece;
        taken.clear();
        bool anyText = false;
        const PageItem* blocked = nullptr;  // the highest line of text left for the next page
        for (size_t i = 0; i < inst.items.size(); ++i) {
            const PageItem& it = inst.items[i];
            if (placed[i])
                continue;
            if (it.kind == PageItem::Kind::Text) {
                if (it.y + it.h <= cut + kTol) {
                    anyText = true;
                    taken.push_back(i);
                    move(it, piece.items);
                } else if (!blocked || it.y < blocked->y) {
                    blocked = &it;
                }
            } else if (it.h <= 0) {
                if (it.y < cut - kTol) {
                    taken.push_back(i);
                    move(it, piece.items);
                }
            } else {
                const double top = first ? it.y : std::max<double>(it.y, from);
                const double bottom = std::min<double>(it.y + it.h, cut);
                if (bottom - top > kTol) {
                    piece.items.push_back(it);
                    piece.items.back().y = float(top - from);
                    piece.items.back().h = float(bottom - top);
                }
            }
        }
        // a page holds at least one line of what is left, or the room above the next line, or the
        // band goes on on the next page
        if (blocked ? !anyText && std::min<double>(cut, blocked->y) <= from + kTol : cut <= from + kTol) {
            if (y_ > contentTop_ + kEps) {
                newPage();
                continue;
            }
            const QString mm = QStringLiteral("0.0");
            QString why = QStringLiteral("a página tem %1 mm livres").arg(rtl::FormatFloat(mm, std::max(0.0, room)));
            if (blocked) {
                QString line = blocked->text;
                if (line.size() > 60)
                    line = line.left(line[59].isHighSurrogate() ? 59 : 60) + QStringLiteral("...");
                why = QStringLiteral("a linha \"%1\" ocupa %2 mm e %3").arg(line, rtl::FormatFloat(mm, blocked->h), why);
            }
            ReportError(QStringLiteral("%1: a banda \"%2\" não cabe numa página e não pode ser dividida: %3")
                            .arg(reportText(), bandName(*inst.band), why));
        }
        for (size_t i : taken)
            placed[i] = true;
        if (first) {
            piece.sums = inst.sums;
            piece.outline = std::move(inst.outline);
            first = false;
        }
        put(piece);
        from = blocked ? std::min<double>(cut, blocked->y) : cut;
        newPage();
    }
    Instance rest;
    if (first) {
        rest.sums = inst.sums;
        rest.outline = std::move(inst.outline);
    }
    for (size_t i = 0; i < inst.items.size(); ++i) {
        const PageItem& it = inst.items[i];
        if (placed[i])
            continue;
        if (it.kind == PageItem::Kind::Text || it.h <= 0 || first) {
            move(it, rest.items);
            continue;
        }
        const double top = std::max<double>(it.y, from);
        if (it.y + it.h - top > kTol) {
            rest.items.push_back(it);
            rest.items.back().y = float(top - from);
            rest.items.back().h = float(it.y + it.h - top);
        }
    }
    put(rest);
    y_ += inst.staticHeight - from;
    return y_ - inst.staticHeight;
}

void Paginator::put(Instance& inst)
{
    const float dy = float(y_);
    for (PageItem& item : inst.items) {
        item.y += dy;
        page_->items.push_back(std::move(item));
    }
    inst.items.clear();
    for (auto& [calc, sum] : inst.sums)
        calc->placed_ = sum;
    const int index = int(out_.pages.size()) - 1;
    for (auto& [level, text] : inst.outline)
        out_.outline.push_back({level, text, index, dy});
    inst.outline.clear();
}

void Paginator::output(Instance&& inst)
{
    if (kept_)
        kept_->push_back(std::move(inst));
    else
        place(inst);
}

void Paginator::place(Instance& inst)
{
    ensureSpace(inst.staticHeight);
    double top = y_;
    if (y_ + inst.staticHeight > limit_ + kEps)
        top = split(inst);  // where its top would be on the page it ends on
    else
        put(inst);
    const int page = int(out_.pages.size());
    if (inst.subs.empty()) {
        y_ = top + inst.height;
        return;
    }
    std::stable_sort(inst.subs.begin(), inst.subs.end(),
                     [](const SubReport* a, const SubReport* b) { return a->Top < b->Top; });
    const SubReport* prev = nullptr;
    for (SubReport* sub : inst.subs) {
        // each sub-report keeps its distance from the end of the previous one, however far that grew
        y_ = prev ? y_ + std::max(0.0, sub->Top - (prev->Top + prev->Height)) : std::max(contentTop_, top + sub->Top);
        runBody(sub->Body, false);
        prev = sub;
    }
    if (int(out_.pages.size()) == page)
        y_ = std::max(y_, top + inst.staticHeight);
}

void Paginator::flushKept()
{
    std::vector<Instance> list = std::move(*kept_);
    kept_ = nullptr;
    double total = 0;
    for (const Instance& i : list)
        total += i.subs.empty() ? i.height : i.staticHeight;
    // moved whole to the next page when it does not fit here but fits a page of its own
    if (page_ && y_ + total > limit_ + kEps && y_ > contentTop_ + kEps && total <= limit_ - contentTop_ + kEps)
        newPage();
    for (Instance& i : list)
        place(i);
}

// ---------------------------------------------------------------------------------------------
// Bodies: title, groups and details over the pipeline, summary

void Paginator::prescan(BodyRun& run)
{
    db::DataSet* ds = run.ds;
    const size_t ng = run.body.Groups.size();
    std::vector<QVariant> values(ng);
    std::vector<int> instance(ng, -1);
    std::vector<DBCalc*> ahead;
    for (DBCalc* c : run.calcs)
        if (c->LookAhead) {
            ahead.push_back(c);
            run.ahead[c] = resetIndex_.value(c) < 0 ? std::vector<__int128>{0} : std::vector<__int128>{};
        }
    bool open = false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        size_t level = open ? ng : 0;
        if (open)
            for (size_t g = 0; g < ng; ++g)
                if (ds->RawValue(run.breakColumns[g]) != values[g]) {
                    level = g;
                    break;
                }
        for (size_t g = level; g < ng; ++g) {
            values[g] = ds->RawValue(run.breakColumns[g]);
            ++instance[g];
            for (DBCalc* c : ahead)
                if (resetIndex_.value(c) == int(g))
                    run.ahead[c].push_back(0);
        }
        open = true;
        for (DBCalc* c : ahead)
            run.ahead[c].back() += addend(*c, *ds->Fields(fieldIndex_.value(c)));
    }
}

void Paginator::runBody(Body& body, bool main)
{
    BodyRun run(body);
    run.ds = body.Pipeline;
    run.source = run.ds;
    for (Band* band : bandsOf(body))
        forEachComponent(band->Components, [&](Component& c) {
            if (auto* calc = dynamic_cast<DBCalc*>(&c)) {
                calc->sum_ = 0;
                calc->placed_ = 0;
                calc->shown_ = 0;
                calc->scale_ = std::clamp(run.ds->Fields(fieldIndex_.value(calc))->Scale(), 4, 8);
                run.calcs.push_back(calc);
            } else if (dynamic_cast<DBText*>(&c)) {
                run.captured.push_back(fieldIndex_.value(&c));
            }
        });
    if (run.ds) {
        run.prev.Bind(*run.ds);
        for (DBCalc* calc : run.calcs)
            run.calcFields.push_back(run.ds->Fields(fieldIndex_.value(calc)));
        for (auto& g : body.Groups)
            run.breakColumns.push_back(breakIndex_.value(g.get()));
    }
    std::sort(run.captured.begin(), run.captured.end());
    run.captured.erase(std::unique(run.captured.begin(), run.captured.end()), run.captured.end());

    // sums shown ahead are known before anything prints, the title included
    if (std::any_of(run.calcs.begin(), run.calcs.end(), [](const DBCalc* c) { return c->LookAhead; }))
        prescan(run);
    active_.push_back(&run);
    if (main) {
        mainRun_ = &run;
        newPage();
    }
    printBand(body.Title.get(), run);
    run.titlePrinted = true;

    if (!run.ds) {
        printBand(body.Detail.get(), run);
    } else {
        db::DataSet* ds = run.ds;
        const size_t ng = body.Groups.size();
        run.groupValues.assign(ng, QVariant());
        run.groupInstance.assign(ng, -1);
        bool open = false;
        bool any = false;
        auto close = [&](size_t level) {
            run.source = &run.prev;
            for (size_t g = ng; g-- > level;) {
                printBand(body.Groups[g]->Footer.get(), run);
                if (run.keepGroup == int(g)) {
                    run.keepGroup = -1;
                    flushKept();
                }
            }
            run.source = ds;
        };
        for (ds->First(); !ds->Eof(); ds->Next()) {
            any = true;
            size_t level = open ? ng : 0;
            if (open)
                for (size_t g = 0; g < ng; ++g)
                    if (ds->RawValue(run.breakColumns[g]) != run.groupValues[g]) {
                        level = g;
                        break;
                    }
            if (open && level < ng)
                close(level);
            for (size_t g = level; g < ng; ++g) {
                Group& group = *body.Groups[g];
                run.groupValues[g] = ds->RawValue(run.breakColumns[g]);
                ++run.groupInstance[g];
                for (DBCalc* c : run.calcs)
                    if (resetIndex_.value(c) == int(g))
                        c->sum_ = 0;
                pendingOutline_.emplace_back(int(g) + 1, ds->Fields(breakIndex_.value(&group))->DisplayText());
                if (group.KeepTogether && !kept_) {
                    run.keepGroup = int(g);
                    kept_ = &run.kept;
                }
                printBand(group.Header.get(), run);
            }
            open = true;
            for (size_t k = 0; k < run.calcs.size(); ++k)
                run.calcs[k]->sum_ += addend(*run.calcs[k], *run.calcFields[k]);
            printBand(body.Detail.get(), run);
            run.prev.Capture(*ds, run.captured);
        }
        if (open)
            close(0);
        if (any)
            run.source = &run.prev;
    }
    printBand(body.Summary.get(), run);
    pendingOutline_.clear();
    active_.pop_back();
    if (main) {
        finishPage();
        mainRun_ = nullptr;
    }
}

void Paginator::printBand(Band* band, BodyRun& run)
{
    if (!band)
        return;
    auto inst = layout(*band, run);
    if (!inst)
        return;
    inst->outline = std::move(pendingOutline_);
    pendingOutline_.clear();
    output(std::move(*inst));
}

// ---------------------------------------------------------------------------------------------
// Bands and components

std::optional<Paginator::Instance> Paginator::layout(Band& band, BodyRun& run)
{
    if (band.BeforePrint)
        band.BeforePrint();
    if (!band.Visible)
        return std::nullopt;
    Instance inst;
    inst.band = &band;
    std::vector<std::pair<Component*, size_t>> geometry;  // items to stretch: (owner, item index)
    double growth = 0;
    for (auto& c : band.Components)
        layoutComponent(*c, run, inst, geometry, growth);
    const BandTag tag = bandTag(band, run.titlePrinted);
    for (PageItem& item : inst.items)
        item.band = tag;
    if (!band.Grows)
        growth = 0;
    if (growth > kEps) {
        for (auto& [c, index] : geometry) {
            PageItem& item = inst.items[index];
            auto* line = c->ComponentType() == Component::Type::Line ? static_cast<Line*>(c) : nullptr;
            if (line && line->LinePosition == Line::Position::Bottom)
                item.y += float(growth);
            else if (!line || line->LinePosition == Line::Position::Left || line->LinePosition == Line::Position::Right)
                item.h += float(growth);
        }
    }
    inst.height = band.Height + growth;
    inst.staticHeight = inst.height;
    if (&run == mainRun_ && band.Kind() != BandKind::Header && band.Kind() != BandKind::Footer)
        for (DBCalc* calc : run.calcs)
            inst.sums.emplace_back(calc, calc->sum_);
    if (!inst.subs.empty()) {
        double bottom = 0;
        forEachComponent(band.Components, [&](Component& c) {
            if (!dynamic_cast<SubReport*>(&c) && c.Visible)
                bottom = std::max(bottom, c.Top + c.Height);
        });
        inst.staticHeight = std::min(inst.height, bottom + growth);
    }
    return inst;
}

// The largest size of `font`, in quarter points, at which `text` is no wider than `width`.
int Paginator::fittingFont(int font, const QString& text, double width)
{
    FontSpec smaller = out_.fonts[size_t(font)];
    const double full = measure_.Width(out_, font, text);
    double size = std::floor(smaller.size * width / full * 4) / 4;
    for (;;) {
        smaller.size = std::max(0.25, size);
        const int index = out_.FontIndex(smaller);
        if (size <= 0.25 || measure_.Width(out_, index, text) <= width + kEps)
            return index;
        size -= 0.25;
    }
}

// The page list font of a text component, looked up again only when its font changed.
int Paginator::fontIndex(TextComponent& t)
{
    const Font& f = t.Font;
    const Font& was = t.pageFontOf_;
    if (t.pageFontRun_ == run_ && f.Size == was.Size && f.Bold == was.Bold && f.Italic == was.Italic
        && f.Underline == was.Underline && f.Family == was.Family)
        return t.pageFont_;
    FontSpec wanted;
    wanted.family = f.Family;
    wanted.size = f.Size;
    wanted.bold = f.Bold;
    wanted.italic = f.Italic;
    wanted.underline = f.Underline;
    t.pageFont_ = out_.FontIndex(wanted);
    t.pageFontRun_ = run_;
    t.pageFontOf_ = f;
    return t.pageFont_;
}

QString Paginator::numberText(const QString& format, double value, const Component& c)
{
    if (format.isEmpty())
        return rtl::FloatToStr(value);
    checkFormat(format, c, QStringLiteral("um valor numérico"));
    return rtl::FormatFloat(format, value);
}

QString Paginator::exactText(const QString& format, __int128 value, int scale, const Component& c)
{
    checkFormat(format, c, QStringLiteral("um valor numérico"));
    return rtl::FormatScaled(format, value, scale);
}

void Paginator::sumTooLarge(const DBCalc& c)
{
    ReportError(c.Column.isEmpty()
                    ? QStringLiteral("A soma do campo \"%1\" é grande demais para ser mostrada com exatidão.").arg(c.DataField)
                    : QStringLiteral("A soma da coluna \"%1\" é grande demais para ser mostrada com exatidão.").arg(c.Column));
}

__int128 Paginator::addend(const DBCalc& c, const db::Field& f)
{
    try {
        return f.AsScaled(c.scale_);
    } catch (const db::EAmountOutOfRange&) {
        sumTooLarge(c);
    }
}

QString Paginator::fieldText(const DBText& t, BodyRun& run, bool& numeric, double& value, QString& format)
{
    db::Field* f = run.source->Fields(fieldIndex_.value(&t));
    if (f->IsNull())
        return QString();
    const db::FieldType type = f->DataType();
    if (db::IsNumeric(type)) {
        value = f->AsFloat();
        if (t.BlankWhenZero && value == 0)
            return QString();
        numeric = true;
        format = t.DisplayFormat.isEmpty() ? f->DisplayFormat : t.DisplayFormat;
        if (type == db::FieldType::Float)
            return format.isEmpty() ? f->AsString() : numberText(format, value, t);
        // exact amounts and whole numbers: every digit, and a number in the spreadsheet only where
        // it shows the same digits
        const qint64 raw = f->RawValue().toLongLong();
        value = spreadsheetValue(raw, f->Scale());
        return format.isEmpty() ? f->AsString() : exactText(format, raw, f->Scale(), t);
    }
    if (t.DisplayFormat.isEmpty())
        return f->DisplayText();
    if (!isText(type))
        ReportError(QStringLiteral("%1: o formato de exibição \"%2\" não pode ser aplicado ao campo \"%3\" (%4)")
                        .arg(describe(t), t.DisplayFormat, f->FieldName(), QString::fromLatin1(db::FieldTypeName(type))));
    // a code kept as text ("1" with "000") is shown through the format; other text as it is
    const QString s = f->AsString();
    double d = 0;
    if (rtl::TryStrToFloat(s, d))
        return numberText(t.DisplayFormat, d, t);
    return s;
}

void Paginator::layoutComponent(Component& c, BodyRun& run, Instance& inst,
                                std::vector<std::pair<Component*, size_t>>& geometry, double& growth)
{
    if (c.OnPrint)
        c.OnPrint();
    if (!c.Visible)
        return;
    const float x = float(r_.Margins.left() + c.Left);
    const float y = float(c.Top);
    const float w = float(c.Width);
    const float h = float(c.Height);

    const Component::Type type = c.ComponentType();
    if (type == Component::Type::SubReport) {
        inst.subs.push_back(static_cast<SubReport*>(&c));
        return;
    }
    if (type == Component::Type::Line) {
        auto* line = static_cast<Line*>(&c);
        PageItem item;
        item.kind = PageItem::Kind::Line;
        item.exportKind = ekLine;
        item.color = line->Color.rgba();
        item.pen = float(ptToMm(line->Weight));
        const float half = item.pen / 2;
        switch (line->LinePosition) {
        case Line::Position::Top: item.x = x; item.y = y + half; item.w = w; break;
        case Line::Position::Bottom: item.x = x; item.y = y + h - half; item.w = w; break;
        case Line::Position::Left: item.x = x + half; item.y = y; item.h = h; break;
        case Line::Position::Right: item.x = x + w - half; item.y = y; item.h = h; break;
        }
        inst.items.push_back(std::move(item));
        if (line->StretchWithBand)
            geometry.emplace_back(&c, inst.items.size() - 1);
        return;
    }
    if (type == Component::Type::Shape || type == Component::Type::Region) {
        auto* shape = static_cast<Shape*>(&c);
        if (shape->PenWidth > 0 || shape->Filled) {
            inst.items.push_back(rectItem(x, y, w, h, shape->Filled ? shape->BrushColor.rgba() : 0,
                                          shape->PenWidth > 0 ? float(ptToMm(shape->PenWidth)) : 0,
                                          shape->PenColor.rgba()));
            if (shape->StretchWithBand)
                geometry.emplace_back(&c, inst.items.size() - 1);
        }
        if (type == Component::Type::Region)
            for (auto& child : static_cast<Region*>(&c)->Children)
                layoutComponent(*child, run, inst, geometry, growth);
        return;
    }
    auto* t = static_cast<TextComponent*>(&c);

    QString text;
    bool numeric = false;
    bool date = false;
    double value = 0;
    QString format;
    if (type == Component::Type::Label) {
        text = static_cast<Label*>(&c)->Caption;
    } else if (type == Component::Type::DBText) {
        auto* dbText = static_cast<DBText*>(&c);
        text = fieldText(*dbText, run, numeric, value, format);
        // a date shown as the field shows it: the spreadsheet gets the day itself
        const db::Field* f = run.source->Fields(fieldIndex_.value(dbText));
        if (!text.isEmpty() && dbText->DisplayFormat.isEmpty()
            && (f->DataType() == db::FieldType::Date || f->DataType() == db::FieldType::DateTime)) {
            date = true;
            value = rtl::DateTimeToSerial(f->AsDateTime());
        }
    } else if (type == Component::Type::DBCalc) {
        auto* calc = static_cast<DBCalc*>(&c);
        const BandKind kind = calc->Owner()->Kind();
        __int128 sum = kind == BandKind::Header || kind == BandKind::Footer ? calc->placed_ : calc->sum_;
        if (calc->LookAhead) {
            const int reset = resetIndex_.value(calc);
            const auto& totals = run.ahead[calc];
            const size_t at = reset < 0 ? 0 : size_t(std::max(0, run.groupInstance[size_t(reset)]));
            sum = at < totals.size() ? totals[at] : 0;
        }
        // as far as the amounts of a row go: 64 bits at four decimals
        const __int128 limit =
            __int128(std::numeric_limits<qint64>::max()) * __int128(rtl::Pow10(calc->scale_ - 4));
        if (sum > limit || sum < -limit)
            sumTooLarge(*calc);
        calc->shown_ = scaledValue(sum, calc->scale_);
        value = spreadsheetValue(sum, calc->scale_);
        numeric = true;
        format = calc->DisplayFormat;
        text = calc->BlankWhenZero && sum == 0 ? QString() : exactText(format, sum, calc->scale_, c);
    } else if (type == Component::Type::Variable) {
        auto* var = static_cast<Variable*>(&c);
        if (var->Value.metaType().id() == QMetaType::QString) {
            text = var->Value.toString();
        } else if (var->Value.metaType() == QMetaType::fromType<Amount>()) {
            const Amount a = var->Value.value<Amount>();
            value = spreadsheetValue(a.scaled, a.decimals);
            numeric = true;
            format = var->DisplayFormat;
            text = var->BlankWhenZero && a.scaled == 0 ? QString() : exactText(format, a.scaled, a.decimals, c);
        } else if (var->Value.isValid() && var->Value.canConvert<double>()) {
            value = var->Value.toDouble();
            numeric = true;
            format = var->DisplayFormat;
            text = var->BlankWhenZero && value == 0 ? QString() : numberText(format, value, c);
        }
    }
    if (text.isEmpty())
        numeric = false;

    const int font = fontIndex(*t);
    const double lineHeight = measure_.LineHeight(out_, font);
    const bool grows = t->Grows && t->Owner()->Grows;

    if (!t->Transparent) {
        inst.items.push_back(rectItem(x, y, w, h, t->Color.rgba(), 0, 0));
        if (grows)
            geometry.emplace_back(&c, inst.items.size() - 1);
    }
    if (text.isEmpty())
        return;
    // most texts are one line that is not wrapped; a box that does not grow shows the lines it holds
    const int fit = grows ? 0 : std::max(1, int(std::floor((c.Height + 0.01) / lineHeight)));
    const QStringList lines = numeric || (!t->WordWrap && !text.contains(u'\n') && !text.contains(u'\r'))
                                  ? QStringList(text)
                                  : measure_.Lines(out_, font, text, c.Width, t->WordWrap, fit);
    if (grows)
        growth = std::max(growth, lines.size() * lineHeight - c.Height);
    const int formatIndex = numeric ? out_.FormatIndex(format) : 0;
    for (int i = 0; i < lines.size(); ++i) {
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.exportKind = ekText;
        item.align = t->Alignment;
        item.font = quint16(font);
        item.color = t->Font.Color.rgba();
        item.x = x;
        item.y = y + float(i * lineHeight);
        item.w = w;
        item.h = float(lineHeight);
        item.text = out_.texts->Keep(lines[i]);
        if (numeric) {
            item.numeric = true;
            item.value = value;
            item.format = quint16(formatIndex);
            if (measure_.MayExceed(out_, font, text, c.Width) && measure_.Width(out_, font, text) > c.Width + kEps) {
                // an amount keeps every digit in its box: a smaller font, on the same baseline
                const int smaller = fittingFont(font, text, c.Width);
                item.font = quint16(smaller);
                item.y += float(measure_.Ascent(out_, font) - measure_.Ascent(out_, smaller));
            }
        } else {
            if (date && lines.size() == 1) {
                item.date = true;
                item.value = value;
            }
            if (measure_.MayExceed(out_, font, lines[i], c.Width))
                item.clip = measure_.Width(out_, font, lines[i]) > c.Width + kEps;
        }
        inst.items.push_back(std::move(item));
    }
}

// ---------------------------------------------------------------------------------------------

QString TextStore::Keep(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return QString();
    if (!current_ || used_ + n > current_->size) {
        if (current_ && current_->texts == 0)
            blocks_.erase(current_->chars.get());
        Block block;
        block.size = std::max<qsizetype>(n, 16384);
        block.chars = std::make_unique<QChar[]>(size_t(block.size));
        const QChar* at = block.chars.get();
        current_ = &blocks_.emplace(at, std::move(block)).first->second;
        used_ = 0;
    }
    QChar* at = current_->chars.get() + used_;
    std::copy(text.begin(), text.end(), at);
    used_ += n;
    ++current_->texts;
    return QString::fromRawData(at, n);
}

void TextStore::Release(const std::vector<PageItem>& items)
{
    auto block = blocks_.end();
    for (const PageItem& it : items) {
        if (it.kind != PageItem::Kind::Text || it.text.isEmpty())
            continue;
        const QChar* c = it.text.constData();
        // the texts of a page mostly share a block
        if (block == blocks_.end() || c < block->first || c >= block->first + block->second.size) {
            block = blocks_.upper_bound(c);
            if (block == blocks_.begin()) {
                block = blocks_.end();
                continue;
            }
            --block;
            if (c >= block->first + block->second.size) {
                block = blocks_.end();
                continue;
            }
        }
        if (--block->second.texts == 0 && &block->second != current_) {
            blocks_.erase(block);
            block = blocks_.end();
        }
    }
}

int PageList::FontIndex(const FontSpec& f)
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f)
            return int(i);
    fonts.push_back(f);
    return int(fonts.size()) - 1;
}

int PageList::FormatIndex(const QString& format)
{
    if (formats.isEmpty())
        formats << QString();
    const int i = formats.indexOf(format);
    if (i >= 0)
        return i;
    formats << format;
    return int(formats.size()) - 1;
}

}  // namespace report
