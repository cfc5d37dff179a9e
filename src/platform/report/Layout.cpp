/*
 * Reads a JSON report layout into a Report. LayoutReader::Read parses the bytes and refuses a root
 * that is not an object, then LayoutReaderImpl walks root, page, body, bands, groups and
 * components, filling Report fields and registering each named element in the report's name table.
 * The helpers in the anonymous namespace each read one typed value, giving a fallback when the key
 * is absent. On any wrong value they stop reading through Ctx::fail, which names the origin and a
 * path such as "bands.detail.components[2]". Each object's keys are checked against a fixed list,
 * so a misspelled key fails instead of being ignored. A failure partway leaves in the Report
 * whatever was read before it.
 */
#include "platform/report/Layout.h"

#include "platform/report/Report.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/XlsxWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// Where in the document a value sits, for the messages.
struct Ctx {
    // The origin given to Read, repeated in every message; path grows by one key or index at each
    // level.
    QString origin;
    QString path;
    // At the root the path is empty, so at("page") gives "page" and then at("margins") gives
    // "page.margins".
    Ctx at(const QString& key) const { return {origin, path.isEmpty() ? key : path + u'.' + key}; }
    // Appends the index without a dot, so item(3) on "groups" gives "groups[3]".
    Ctx item(int i) const { return {origin, path + QStringLiteral("[%1]").arg(i)}; }
    // Marked noreturn, so callers use it like a throw: no code after a failed check runs with the
    // bad value.
    [[noreturn]] void fail(const QString& what) const
    {
        ReportError(QStringLiteral("Layout de relatório %1, %2: %3").arg(origin, path, what));
    }
};

// The lists are short: compared in place (a set built for every object cost most of the reading).
void checkKeys(const QJsonObject& o, const Ctx& c, std::initializer_list<const char*> allowed)
{
    // Keys are compared case-sensitively with each allowed name; "Height" in a band fails even
    // though "height" is allowed. The first unknown key found stops the reading.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString key = it.key();
        if (std::none_of(allowed.begin(), allowed.end(), [&](const char* k) { return key == QLatin1String(k); }))
            c.fail(QStringLiteral("chave desconhecida \"%1\"").arg(key));
    }
}

QJsonObject object(const QJsonValue& v, const Ctx& c)
{
    // An array, string, number or null here fails; nothing is converted.
    if (!v.isObject())
        c.fail(QStringLiteral("um objeto era esperado"));
    return v.toObject();
}

double number(const QJsonObject& o, const char* key, const Ctx& c, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // Only an absent key takes the fallback; a JSON null is not undefined, so it fails as "not a
    // number" here, unlike text().
    if (v.isUndefined())
        return fallback;
    if (!v.isDouble())
        c.at(QLatin1String(key)).fail(QStringLiteral("um número era esperado"));
    return v.toDouble();
}

// The longest length a layout may give (a page, a margin, a band, a place or size on the band), in
// millimetres: ten metres, far beyond any paper, and still a few dozen pages for a band that is
// split over pages. A band a hundred kilometres tall would be paginated until memory runs out.
constexpr double kLongestLength = 10000;

double length(const QJsonObject& o, const char* key, const Ctx& c, double fallback)
{
    const double v = number(o, key, c, fallback);
    // The negated test also fails a value that is not a finite number, which abs(v) > limit would
    // let pass. Negative lengths pass; callers that need a sign check it themselves.
    if (!(std::abs(v) <= kLongestLength))
        c.at(QLatin1String(key)).fail(QStringLiteral("medida além do limite de %1 mm").arg(kLongestLength));
    return v;
}

// A whole-number setting: the range is checked on the number as written, before it is made an
// int, which could not hold 1e29.
int integer(const QJsonObject& o, const char* key, const Ctx& c, int fallback, int low, int high)
{
    // The fallback goes through the same check, so it must lie within low and high. For zoom, 1e29
    // fails here before any conversion, and 150.7 passes and becomes 150.
    const double v = number(o, key, c, fallback);
    if (!(v >= low && v <= high))
        c.at(QLatin1String(key)).fail(QStringLiteral("%1 fora de %2 a %3").arg(QLatin1String(key)).arg(low).arg(high));
    return int(v);
}

bool flag(const QJsonObject& o, const char* key, const Ctx& c, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return fallback;
    if (!v.isBool())
        c.at(QLatin1String(key)).fail(QStringLiteral("true ou false era esperado"));
    return v.toBool();
}

QString text(const QJsonObject& o, const char* key, const Ctx& c, const QString& fallback = QString())
{
    const QJsonValue v = o.value(QLatin1String(key));
    // Null counts as absent here, unlike number() and flag(), so "name": null behaves as no name.
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isString())
        c.at(QLatin1String(key)).fail(QStringLiteral("um texto era esperado"));
    return v.toString();
}

// A font's name or a display format goes as it is into every file written: one a file cannot hold
// is refused with the layout, not when a file is written.
QString writtenText(const QJsonObject& o, const char* key, const Ctx& c, const QString& what,
                    const QString& fallback = QString())
{
    const QString v = text(o, key, c, fallback);
    // A non-empty fault is appended to `what`, giving a message such as "a fonte …" for the font
    // family.
    if (const QString fault = WrittenTextFault(v, true); !fault.isEmpty())
        c.at(QLatin1String(key)).fail(what + u' ' + fault);
    return v;
}

template <class E>
E choice(const QJsonObject& o, const char* key, const Ctx& c, E fallback,
         std::initializer_list<std::pair<const char*, E>> options)
{
    // An empty string counts as absent and gives the fallback, like a missing key.
    const QString v = text(o, key, c);
    if (v.isEmpty())
        return fallback;
    QStringList names;
    for (const auto& [name, value] : options) {
        // Matching ignores case, so "LANDSCAPE" matches "landscape"; the names tried are gathered
        // for the message.
        if (v.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
        names << QString::fromLatin1(name);
    }
    // The message lists every option joined by "/", e.g. "screen/printer/file"; fail does not
    // return, so no value follows.
    c.at(QLatin1String(key)).fail(QStringLiteral("\"%1\" não é um valor válido (%2)").arg(v, names.join(u'/')));
}

QColor colour(const QJsonObject& o, const char* key, const Ctx& c, const QColor& fallback)
{
    const QString v = text(o, key, c);
    if (v.isEmpty())
        return fallback;
    // QColor::fromString takes names such as "red" and "#rrggbb" forms; anything it cannot parse
    // is refused.
    const QColor col = QColor::fromString(v);
    if (!col.isValid())
        c.at(QLatin1String(key)).fail(QStringLiteral("cor inválida \"%1\"").arg(v));
    return col;
}

}  // namespace

// The reader proper: builds the elements and registers their names.
class LayoutReaderImpl {
public:
    // Holds the Report by reference; everything read is written straight into it, including its
    // name table.
    LayoutReaderImpl(Report& r, const QString& origin) : r_(r), origin_(origin) {}

    void read(const QJsonObject& root)
    {
        const Ctx c{origin_, QString()};
        // Besides the report settings, the root holds the main body's own keys ("pipeline",
        // "bands", "groups"), read by readBody below.
        checkKeys(root, c, {"name", "title", "units", "page", "twoPass", "pipeline", "device", "file",
                            "preview", "noData", "bands", "groups"});
        const QString name = text(root, "name", c);
        // The report's own name goes into the same table as the elements', so no band, group or
        // component may reuse it.
        if (!name.isEmpty())
            setName(r_, name, c.at(QStringLiteral("name")));
        // The title defaults to the name. When the title is refused and "title" was absent or
        // empty, the fault is reported at "name", where the text came from.
        r_.Title = text(root, "title", c, name);
        if (const QString fault = WrittenTextFault(r_.Title, false); !fault.isEmpty())
            c.at(root.value(QLatin1String("title")).toString().isEmpty() ? QStringLiteral("name") : QStringLiteral("title"))
                .fail(QStringLiteral("o título ") + fault);
        // The comparison is exact, so "MM" is refused too; every length in the layout is taken as
        // millimetres.
        const QString units = text(root, "units", c, QStringLiteral("mm"));
        if (units != QLatin1String("mm"))
            c.at(QStringLiteral("units")).fail(QStringLiteral("só milímetros (\"mm\") são aceitos"));
        // Without "page", PageSize and Margins keep the values the Report already holds.
        if (root.contains(QLatin1String("page")))
            readPage(object(root.value(QLatin1String("page")), c.at(QStringLiteral("page"))),
                     c.at(QStringLiteral("page")));
        r_.TwoPass = flag(root, "twoPass", c, false);
        r_.Device = choice(root, "device", c, Device::Screen,
                           {{"screen", Device::Screen}, {"printer", Device::Printer}, {"file", Device::File}});
        if (root.contains(QLatin1String("file"))) {
            const Ctx fc = c.at(QStringLiteral("file"));
            const QJsonObject f = object(root.value(QLatin1String("file")), fc);
            checkKeys(f, fc, {"format", "fileName"});
            r_.File.DefaultFormat = choice(f, "format", fc, FileFormat::Pdf,
                                           {{"PDF", FileFormat::Pdf}, {"XLSX", FileFormat::Xlsx}});
            r_.File.FileName = text(f, "fileName", fc);
        }
        if (root.contains(QLatin1String("preview"))) {
            const Ctx pc = c.at(QStringLiteral("preview"));
            const QJsonObject p = object(root.value(QLatin1String("preview")), pc);
            checkKeys(p, pc, {"display", "zoom", "maximized", "outline"});
            r_.Preview.Display = choice(p, "display", pc, PageDisplay::Single,
                                        {{"single", PageDisplay::Single}, {"continuous", PageDisplay::Continuous}});
            // Zoom is a percentage kept within 10 to 800, default 100.
            r_.Preview.Zoom = integer(p, "zoom", pc, 100, 10, 800);
            r_.Preview.Maximized = flag(p, "maximized", pc, true);
            r_.Preview.Outline = flag(p, "outline", pc, false);
        }
        r_.NoDataBehavior = choice(root, "noData", c, NoData::BlankPage,
                                   {{"blankPage", NoData::BlankPage}, {"blankReport", NoData::BlankReport}});
        // main is true, so the root may have header and footer bands and its components may hold
        // subreports.
        readBody(r_.Main, root, c, true);
    }

private:
    // Names are compared lower-cased, so "Total" and "total" collide, while the element keeps the
    // case as written. The table stores the element's address, which stays fixed because every
    // element is owned through a unique_ptr.
    void setName(Element& e, const QString& name, const Ctx& c)
    {
        const QString key = name.toLower();
        if (r_.byName_.contains(key))
            c.fail(QStringLiteral("o nome \"%1\" já é usado por outro elemento").arg(name));
        e.name_ = name;
        r_.byName_.insert(key, &e);
    }

    void readPage(const QJsonObject& p, const Ctx& c)
    {
        checkKeys(p, c, {"size", "orientation", "width", "height", "margins"});
        // A4 in millimetres, used when no named size is given.
        QSizeF size(210, 297);
        const QString named = text(p, "size", c);
        if (!named.isEmpty()) {
            static const QHash<QString, QPageSize::PageSizeId> sizes{
                {QStringLiteral("a4"), QPageSize::A4}, {QStringLiteral("a3"), QPageSize::A3},
                {QStringLiteral("letter"), QPageSize::Letter}, {QStringLiteral("legal"), QPageSize::Legal}};
            const auto it = sizes.constFind(named.toLower());
            if (it == sizes.constEnd())
                c.at(QStringLiteral("size")).fail(QStringLiteral("tamanho de página desconhecido \"%1\"").arg(named));
            size = QPageSize::size(*it, QPageSize::Millimeter);
        }
        // Order of precedence: default A4, then a named size, then an explicit width or height.
        size.setWidth(length(p, "width", c, size.width()));
        size.setHeight(length(p, "height", c, size.height()));
        const bool landscape = choice(p, "orientation", c, false, {{"portrait", false}, {"landscape", true}});
        // The page is turned to agree with the orientation, which defaults to portrait. A4 with
        // "landscape" becomes 297×210, and width 300 with height 200 and no orientation becomes
        // 200×300.
        if (landscape != (size.width() > size.height()))
            size.transpose();
        // Checked after turning; each side must be at least 20 mm.
        if (size.width() < 20 || size.height() < 20)
            c.fail(QStringLiteral("página pequena demais"));
        r_.PageSize = size;
        if (p.contains(QLatin1String("margins"))) {
            const Ctx mc = c.at(QStringLiteral("margins"));
            const QJsonObject m = object(p.value(QLatin1String("margins")), mc);
            checkKeys(m, mc, {"top", "bottom", "left", "right"});
            // QMarginsF takes left, top, right, bottom; a side left out becomes 0, replacing
            // whatever margin the Report held.
            r_.Margins = QMarginsF(length(m, "left", mc, 0), length(m, "top", mc, 0), length(m, "right", mc, 0),
                                   length(m, "bottom", mc, 0));
        }
        // Checked even without "margins", against the margins the Report already holds. At least
        // 10 mm must remain each way: width 210 with left and right margins of 100 each fails,
        // since 200 ≥ 200.
        if (r_.Margins.left() + r_.Margins.right() >= size.width() - 10
            || r_.Margins.top() + r_.Margins.bottom() >= size.height() - 10)
            c.fail(QStringLiteral("as margens não deixam espaço para impressão"));
    }

    // main chooses the allowed bands. Only the main body may have header and footer; a subreport's
    // Header and Footer stay null because band() returns nullptr for an absent key.
    void readBody(Body& b, const QJsonObject& o, const Ctx& c, bool main)
    {
        b.PipelineName = text(o, "pipeline", c);
        if (o.contains(QLatin1String("bands"))) {
            const Ctx bc = c.at(QStringLiteral("bands"));
            const QJsonObject bands = object(o.value(QLatin1String("bands")), bc);
            if (main)
                checkKeys(bands, bc, {"title", "header", "detail", "summary", "footer"});
            else
                checkKeys(bands, bc, {"title", "detail", "summary"});
            // Bands are read in this fixed order, so when two names collide the error is reported
            // at the one read later.
            b.Title = band(bands, "title", BandKind::Title, b, bc);
            b.Header = band(bands, "header", BandKind::Header, b, bc);
            b.Detail = band(bands, "detail", BandKind::Detail, b, bc);
            b.Summary = band(bands, "summary", BandKind::Summary, b, bc);
            b.Footer = band(bands, "footer", BandKind::Footer, b, bc);
        }
        if (o.contains(QLatin1String("groups"))) {
            const Ctx gc = c.at(QStringLiteral("groups"));
            const QJsonValue gv = o.value(QLatin1String("groups"));
            if (!gv.isArray())
                gc.fail(QStringLiteral("uma lista era esperada"));
            const QJsonArray groups = gv.toArray();
            // Groups keep list order; each is named, given its field and bands, then appended.
            for (int i = 0; i < groups.size(); ++i) {
                const Ctx ic = gc.item(i);
                const QJsonObject g = object(groups[i], ic);
                checkKeys(g, ic, {"name", "field", "keepTogether", "header", "footer"});
                auto group = std::make_unique<Group>();
                if (!text(g, "name", ic).isEmpty())
                    setName(*group, text(g, "name", ic), ic.at(QStringLiteral("name")));
                group->BreakField = text(g, "field", ic);
                // A group without "field" has nothing to break on and is refused.
                if (group->BreakField.isEmpty())
                    ic.fail(QStringLiteral("o grupo precisa de \"field\""));
                group->KeepTogether = flag(g, "keepTogether", ic, false);
                // Group bands belong to the same body b, so their components see its pipeline.
                group->Header = band(g, "header", BandKind::GroupHeader, b, ic);
                group->Footer = band(g, "footer", BandKind::GroupFooter, b, ic);
                b.Groups.push_back(std::move(group));
            }
            // Checked only after every group is read, so a fault inside a group is reported first.
            if (b.PipelineName.isEmpty() && !b.Groups.empty())
                gc.fail(QStringLiteral("grupos precisam de um pipeline"));
        }
    }

    std::unique_ptr<Band> band(const QJsonObject& parent, const char* key, BandKind kind, Body& body, const Ctx& pc)
    {
        if (!parent.contains(QLatin1String(key)))
            return nullptr;
        const Ctx c = pc.at(QLatin1String(key));
        const QJsonObject o = object(parent.value(QLatin1String(key)), c);
        checkKeys(o, c, {"name", "height", "grows", "visible", "components"});
        auto b = std::make_unique<Band>();
        b->kind_ = kind;
        b->body_ = &body;
        if (!text(o, "name", c).isEmpty())
            setName(*b, text(o, "name", c), c.at(QStringLiteral("name")));
        // Height defaults to 0; a negative height is refused, and length() bounds it at 10,000 mm.
        b->Height = length(o, "height", c, 0);
        if (b->Height < 0)
            c.at(QStringLiteral("height")).fail(QStringLiteral("altura negativa"));
        b->Grows = flag(o, "grows", c, false);
        b->Visible = flag(o, "visible", c, true);
        components(o, *b, b->Components, c);
        return b;
    }

    // out is either a band's components or a region's children; in both cases `band` is the
    // enclosing band.
    void components(const QJsonObject& o, Band& band, std::vector<std::unique_ptr<Component>>& out, const Ctx& pc)
    {
        if (!o.contains(QLatin1String("components")))
            return;
        const Ctx c = pc.at(QStringLiteral("components"));
        const QJsonValue v = o.value(QLatin1String("components"));
        if (!v.isArray())
            c.fail(QStringLiteral("uma lista era esperada"));
        const QJsonArray list = v.toArray();
        // Each component is fully built and named before it is appended; the first faulty one
        // stops the reading.
        for (int i = 0; i < list.size(); ++i)
            out.push_back(component(object(list[i], c.item(i)), band, c.item(i)));
    }

    std::unique_ptr<Component> component(const QJsonObject& o, Band& band, const Ctx& c0)
    {
        // The type is matched without regard to case ("DBText" or "dbtext"); a missing type reads
        // as empty and fails as unknown.
        const QString type = text(o, "type", c0).toLower();
        const QString name = text(o, "name", c0);
        // With a name, messages read e.g. "components[2] (Total)", which locates the component
        // more easily than its index.
        const Ctx c = name.isEmpty() ? c0 : Ctx{c0.origin, c0.path + QStringLiteral(" (%1)").arg(name)};
        std::unique_ptr<Component> comp;
        if (type == QLatin1String("label")) {
            checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "font", "align",
                             "wordWrap", "grows", "transparent", "color", "caption"});
            auto l = std::make_unique<Label>();
            l->Caption = text(o, "caption", c);
            comp = std::move(l);
        } else if (type == QLatin1String("dbtext")) {
            checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "font", "align",
                             "wordWrap", "grows", "transparent", "color", "field", "displayFormat", "blankWhenZero",
                             "column"});
            auto t = std::make_unique<DBText>();
            // requiredField also refuses a field in a band whose body has no pipeline.
            t->DataField = requiredField(o, band, c);
            t->DisplayFormat = writtenText(o, "displayFormat", c, QStringLiteral("o formato de exibição"));
            t->BlankWhenZero = flag(o, "blankWhenZero", c, false);
            t->Column = text(o, "column", c);
            comp = std::move(t);
        } else if (type == QLatin1String("dbcalc")) {
            checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "font", "align",
                             "wordWrap", "grows", "transparent", "color", "field", "displayFormat", "blankWhenZero",
                             "reset", "lookAhead", "column"});
            auto t = std::make_unique<DBCalc>();
            t->DataField = requiredField(o, band, c);
            t->Column = text(o, "column", c);
            t->DisplayFormat = writtenText(o, "displayFormat", c, QStringLiteral("o formato de exibição"));
            t->BlankWhenZero = flag(o, "blankWhenZero", c, false);
            t->ResetGroup = text(o, "reset", c);
            // "report", in any letter case, is stored as an empty reset group, the same as leaving
            // "reset" out.
            if (t->ResetGroup.compare(QLatin1String("report"), Qt::CaseInsensitive) == 0)
                t->ResetGroup.clear();
            t->LookAhead = flag(o, "lookAhead", c, false);
            comp = std::move(t);
        } else if (type == QLatin1String("variable")) {
            checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "font", "align",
                             "wordWrap", "grows", "transparent", "color", "value", "displayFormat", "blankWhenZero"});
            auto t = std::make_unique<Variable>();
            const QJsonValue v = o.value(QLatin1String("value"));
            // A number or a string becomes the value; absent or null leaves the Variable's own
            // default.
            if (v.isDouble())
                t->Value = v.toDouble();
            else if (v.isString())
                t->Value = v.toString();
            else if (!v.isUndefined() && !v.isNull())
                c.at(QStringLiteral("value")).fail(QStringLiteral("um número ou texto era esperado"));
            t->DisplayFormat = writtenText(o, "displayFormat", c, QStringLiteral("o formato de exibição"));
            t->BlankWhenZero = flag(o, "blankWhenZero", c, false);
            comp = std::move(t);
        } else if (type == QLatin1String("line")) {
            checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "position", "weight",
                             "color", "stretchWithBand"});
            auto l = std::make_unique<Line>();
            l->LinePosition = choice(o, "position", c, Line::Position::Top,
                                     {{"top", Line::Position::Top}, {"bottom", Line::Position::Bottom},
                                      {"left", Line::Position::Left}, {"right", Line::Position::Right}});
            // Weight defaults to 0.75 and is bounded like any length.
            l->Weight = length(o, "weight", c, 0.75);
            l->Color = colour(o, "color", c, Qt::black);
            l->StretchWithBand = flag(o, "stretchWithBand", c, false);
            comp = std::move(l);
        } else if (type == QLatin1String("shape") || type == QLatin1String("region")) {
            // A region is a Shape with children. Its PenWidth 0 and Filled false are set before
            // "pen" and "brush" are read, so a region without them draws neither border nor fill,
            // while a plain shape keeps Shape's defaults.
            const bool region = type == QLatin1String("region");
            if (region)
                checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "pen", "brush",
                                 "stretchWithBand", "components"});
            else
                checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "pen", "brush",
                                 "stretchWithBand"});
            std::unique_ptr<Shape> s;
            if (region) {
                auto r = std::make_unique<Region>();
                r->PenWidth = 0;
                r->Filled = false;
                // Children are read against the same band, so their fields need that band's
                // pipeline and their names share the report's table.
                components(o, band, r->Children, c);
                s = std::move(r);
            } else {
                s = std::make_unique<Shape>();
            }
            if (o.contains(QLatin1String("pen"))) {
                const Ctx pc = c.at(QStringLiteral("pen"));
                const QJsonObject pen = object(o.value(QLatin1String("pen")), pc);
                checkKeys(pen, pc, {"color", "width"});
                s->PenColor = colour(pen, "color", pc, Qt::black);
                // A "pen" object given without "width" gets 0.75, even on a region whose default
                // was 0.
                s->PenWidth = length(pen, "width", pc, 0.75);
            }
            if (o.contains(QLatin1String("brush"))) {
                const Ctx bc = c.at(QStringLiteral("brush"));
                const QJsonObject brush = object(o.value(QLatin1String("brush")), bc);
                checkKeys(brush, bc, {"color", "filled"});
                s->BrushColor = colour(brush, "color", bc, Qt::white);
                // A "brush" object given without "filled" fills, white unless "color" says
                // otherwise.
                s->Filled = flag(brush, "filled", bc, true);
            }
            s->StretchWithBand = flag(o, "stretchWithBand", c, false);
            comp = std::move(s);
        } else if (type == QLatin1String("subreport")) {
            // Only bands of the main body may hold a subreport, which keeps subreports one level
            // deep.
            if (band.Body() != &r_.Main)
                c.fail(QStringLiteral("sub-relatórios só podem estar nas bandas do relatório principal"));
            checkKeys(o, c, {"type", "name", "left", "top", "width", "height", "visible", "pipeline",
                             "titleEveryPage", "bands", "groups"});
            auto s = std::make_unique<SubReport>();
            s->Body.TitleEveryPage = flag(o, "titleEveryPage", c, false);
            // Reads "pipeline", "bands" (title, detail, summary only) and "groups" from the
            // component object itself, not from a nested object.
            readBody(s->Body, o, c, false);
            comp = std::move(s);
        } else {
            // Uses c0, because the name suffix adds nothing when the type itself is wrong.
            c0.fail(QStringLiteral("tipo de componente desconhecido \"%1\"").arg(type));
        }
        // Named only after its branch, so a region's children and a subreport's elements are
        // registered first; a name clash between parent and child is reported at the parent.
        if (!name.isEmpty())
            setName(*comp, name, c);
        comp->band_ = &band;
        // Every type's key list includes left, top, width and height; each defaults to 0.
        comp->Left = length(o, "left", c, 0);
        comp->Top = length(o, "top", c, 0);
        comp->Width = length(o, "width", c, 0);
        comp->Height = length(o, "height", c, 0);
        // Position may be negative; only a negative size is refused.
        if (comp->Width < 0 || comp->Height < 0)
            c.fail(QStringLiteral("largura ou altura negativa"));
        comp->Visible = flag(o, "visible", c, true);
        // Only components derived from TextComponent read font, alignment, wrapping and colours.
        if (auto* t = dynamic_cast<TextComponent*>(comp.get()))
            readText(*t, o, c);
        return comp;
    }

    QString requiredField(const QJsonObject& o, const Band& band, const Ctx& c)
    {
        // An empty field and a body without a pipeline both fail; for components inside a
        // subreport, the body checked is the subreport's.
        const QString f = text(o, "field", c);
        if (f.isEmpty())
            c.fail(QStringLiteral("falta o campo (\"field\")"));
        if (band.Body()->PipelineName.isEmpty())
            c.fail(QStringLiteral("o campo \"%1\" está numa banda sem pipeline").arg(f));
        return f;
    }

    void readText(TextComponent& t, const QJsonObject& o, const Ctx& c)
    {
        if (o.contains(QLatin1String("font"))) {
            const Ctx fc = c.at(QStringLiteral("font"));
            const QJsonObject f = object(o.value(QLatin1String("font")), fc);
            checkKeys(f, fc, {"family", "size", "bold", "italic", "underline", "color"});
            // Family and size fall back to the component's current Font values, while bold,
            // italic, underline and colour reset to their defaults. Without a "font" object, Font
            // is left as it was.
            t.Font.Family = writtenText(f, "family", fc, QStringLiteral("a fonte"), t.Font.Family);
            t.Font.Size = number(f, "size", fc, t.Font.Size);
            // Size is in points, within 1 to 200; the check runs after the fallback, so an
            // inherited size outside that range also fails.
            if (t.Font.Size < 1 || t.Font.Size > 200)
                fc.at(QStringLiteral("size")).fail(QStringLiteral("tamanho de fonte fora de 1 a 200"));
            t.Font.Bold = flag(f, "bold", fc, false);
            t.Font.Italic = flag(f, "italic", fc, false);
            t.Font.Underline = flag(f, "underline", fc, false);
            t.Font.Color = colour(f, "color", fc, Qt::black);
        }
        t.Alignment = choice(o, "align", c, Align::Left,
                             {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
        t.WordWrap = flag(o, "wordWrap", c, false);
        t.Grows = flag(o, "grows", c, false);
        // Text components are transparent by default; "color" is the background, default white.
        t.Transparent = flag(o, "transparent", c, true);
        t.Color = colour(o, "color", c, Qt::white);
    }

    Report& r_;
    QString origin_;
};

void LayoutReader::Read(Report& report, const QByteArray& json, const QString& origin)
{
    // On a syntax error, err.offset gives the byte position in `json` named in the message.
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        ReportError(QStringLiteral("Layout de relatório %1: JSON inválido na posição %2: %3")
                        .arg(origin)
                        .arg(err.offset)
                        .arg(err.errorString()));
    // Valid JSON whose root is an array or a single value is refused here.
    if (!doc.isObject())
        ReportError(QStringLiteral("Layout de relatório %1: um objeto JSON era esperado").arg(origin));
    // A new reader for each call, working directly on `report`.
    LayoutReaderImpl(report, origin).read(doc.object());
}

}  // namespace report
