/*
 * Reads a written spreadsheet package back to check what a spreadsheet program would show. Each
 * part is taken out by running unzip: styles.xml becomes a list of styles indexed like the cells'
 * s attribute, sharedStrings.xml a list of texts, and the first worksheet the cells, widths,
 * heights and merged ranges of a Sheet. Shown renders a cell through its format, and CutCells
 * measures that rendering in the cell's font against the space that Sheet's width and height
 * conversions give it.
 */
#include "Spreadsheet.h"

#include "TestSupport.h"
#include "platform/rtl/Convert.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace test {

namespace {

// A part's bytes as the package holds them (an XML reader checks their encoding itself).
QByteArray part(const QString& xlsx, const QString& name)
{
    // Turns each [ into [[] so unzip matches a literal bracket; a failed start, a crash, a
    // non-zero exit or a run over 60 seconds yields an empty array.
    QString pattern = name;
    pattern.replace(u'[', QLatin1String("[[]"));  // unzip takes the name as a pattern
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, pattern});
    if (!unzip.waitForFinished(60000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return QByteArray();
    return unzip.readAllStandardOutput();
}

// "AB12" -> (11, 27): 0-based row and column.
std::pair<int, int> cellRef(const QString& ref)
{
    // Letters are read as base-26 digits with A as 1: for AB12, A gives 1 and B gives 1*26+2 = 28,
    // so the column is 27 and the row 12-1 = 11. Letters must be upper case; a reference with no
    // digits gives row -1.
    int col = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i)
        col = col * 26 + (ref[i].unicode() - 'A' + 1);
    return {ref.mid(i).toInt() - 1, col - 1};
}

// One entry of cellXfs with its font resolved; a cell without a usable style keeps these defaults.
struct Style {
    QString format = QStringLiteral("General");
    QString fontName;
    double fontSize = 11;
    bool bold = false, italic = false, wrap = false;
};

// The built-in number formats a writer may refer to by number alone.
QString builtInFormat(int id)
{
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 14: return QStringLiteral("mm-dd-yy");
    case 22: return QStringLiteral("m/d/yy h:mm");
    default: return QStringLiteral("General");
    }
}

std::vector<Style> styles(const QByteArray& xml)
{
    std::map<int, QString> formats;
    struct Font {
        QString name;
        double size = 11;
        bool bold = false, italic = false;
    };
    std::vector<Font> fonts;
    std::vector<Style> out;
    QXmlStreamReader r(xml);
    // The last container element seen: children are read only under fonts and cellXfs, so the xf
    // elements of cellStyleXfs add no style and the indices of out match the cells' s attribute.
    QString section;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto n = r.name();
        const auto a = r.attributes();
        if (n == QLatin1String("numFmt")) {
            formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        } else if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs")) {
            section = n.toString();
        } else if (section == QLatin1String("fonts")) {
            if (n == QLatin1String("font"))
                fonts.emplace_back();
            else if (n == QLatin1String("b"))
                fonts.back().bold = true;
            else if (n == QLatin1String("i"))
                fonts.back().italic = true;
            else if (n == QLatin1String("sz"))
                fonts.back().size = a.value("val").toDouble();
            else if (n == QLatin1String("name"))
                fonts.back().name = a.value("val").toString();
        } else if (section == QLatin1String("cellXfs")) {
            if (n == QLatin1String("xf")) {
                Style s;
                const int id = a.value("numFmtId").toInt();
                s.format = formats.count(id) ? formats[id] : builtInFormat(id);
                const size_t font = a.value("fontId").toUInt();
                // A fontId past the fonts read keeps the Style defaults.
                if (font < fonts.size()) {
                    s.fontName = fonts[font].name;
                    s.fontSize = fonts[font].size;
                    s.bold = fonts[font].bold;
                    s.italic = fonts[font].italic;
                }
                out.push_back(s);
            } else if (n == QLatin1String("alignment") && !out.empty()) {
                // alignment is a child of the xf just pushed, so it sets that style's wrap.
                out.back().wrap = a.value("wrapText") == QLatin1String("1");
            }
        }
    }
    return out;
}

}  // namespace

bool SheetCell::IsDate() const
{
    if (!number)
        return false;
    // a date format shows days, months or years: letters outside quotes and brackets
    QString f = format;
    // Quoted literals and bracketed parts go first, so "[Red]0.00" and a format with a quoted m
    // stay numbers while "dd/mm/yyyy" is a date.
    f.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\[[^\\]]*\\]")));
    return f != QLatin1String("General") && f.contains(QRegularExpression(QStringLiteral("[dmyDMY]")));
}

const SheetCell* Sheet::At(int row, int column) const
{
    // Linear search in cell order; after ReadSheet only cells with a value remain, so a blank cell
    // inside a merged range is found through its head.
    for (const SheetCell& c : cells)
        if (row >= c.row && row <= c.lastRow && column >= c.column && column <= c.lastColumn)
            return &c;
    return nullptr;
}

double Sheet::ColumnsMm(int first, int last) const
{
    double mm = 0;
    for (int col = first; col <= last; ++col) {
        const auto it = columnWidths.find(col);
        // An unset column takes a fixed default width. For a width of 10 the loop adds trunc(70 +
        // 0.4921875) = 70 pixels, and 70 * 25.4 / 96 is about 18.52 mm.
        const double width = it == columnWidths.end() ? 8.43 + 0.7109375 : it->second;
        // a spreadsheet program shows a column of width w as w digits of 7 pixels, at 96 pixels an inch
        mm += std::trunc(width * 7 + 0.4921875) * 25.4 / 96;
    }
    return mm;
}

double Sheet::RowsPt(int first, int last) const
{
    double pt = 0;
    for (int r = first; r <= last; ++r) {
        const auto it = rowHeights.find(r);
        // Rows without a height of their own count as 15 points each.
        pt += it == rowHeights.end() ? 15 : it->second;
    }
    return pt;
}

Sheet ReadSheet(const QString& xlsxPath)
{
    Sheet sheet;
    const QString workbook = QString::fromUtf8(part(xlsxPath, QStringLiteral("xl/workbook.xml")));
    const QByteArray xml = part(xlsxPath, QStringLiteral("xl/worksheets/sheet1.xml"));
    // Without a workbook or a first sheet, the sheet is returned with ok false and no cells.
    if (workbook.isEmpty() || xml.isEmpty())
        return sheet;
    // The name is taken raw from the first sheet element, still carrying XML escapes such as
    // &amp;.
    const auto name = QRegularExpression(QStringLiteral("<sheet name=\"([^\"]*)\"")).match(workbook);
    QXmlStreamReader w(QStringLiteral("<x a=\"%1\"/>").arg(name.captured(1)));  // unescapes the name
    while (!w.atEnd() && !w.isStartElement())
        w.readNext();
    sheet.name = w.attributes().value("a").toString();
    QXmlStreamReader core(part(xlsxPath, QStringLiteral("docProps/core.xml")));
    while (!core.atEnd())
        if (core.readNext() == QXmlStreamReader::StartElement && core.qualifiedName() == QLatin1String("dc:title"))
            sheet.title = core.readElementText();

    const std::vector<Style> styleList = styles(part(xlsxPath, QStringLiteral("xl/styles.xml")));
    QStringList shared;
    {
        QXmlStreamReader r(part(xlsxPath, QStringLiteral("xl/sharedStrings.xml")));
        while (!r.atEnd()) {
            r.readNext();
            // Each si opens an entry and every t inside it, the runs of rich text included, is
            // appended, so a shared string's index is its position among the si elements.
            if (r.isStartElement() && r.name() == QLatin1String("si"))
                shared << QString();
            else if (r.isStartElement() && r.name() == QLatin1String("t") && !shared.isEmpty())
                shared.back() += ShownString(r.readElementText());
        }
    }

    QXmlStreamReader r(xml);
    SheetCell* cell = nullptr;
    QString type;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement() && r.name() == QLatin1String("c")) {
            // Dropping the cell at </c> keeps v and t elements outside a cell from being read, and
            // the pointer, taken after emplace_back, is never used after the vector grows again.
            cell = nullptr;
            continue;
        }
        if (!r.isStartElement())
            continue;
        const auto n = r.name();
        const auto a = r.attributes();
        if (n == QLatin1String("col")) {
            sheet.widthTexts << a.value("width").toString();
            // min and max are 1-based and inclusive: min 2, max 4 sets columns 1 to 3.
            for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                sheet.columnWidths[c - 1] = a.value("width").toDouble();
        } else if (n == QLatin1String("row")) {
            if (a.hasAttribute("ht"))
                sheet.rowHeights[a.value("r").toInt() - 1] = a.value("ht").toDouble();
        } else if (n == QLatin1String("c")) {
            sheet.cells.emplace_back();
            cell = &sheet.cells.back();
            std::tie(cell->row, cell->column) = cellRef(a.value("r").toString());
            cell->lastRow = cell->row;
            cell->lastColumn = cell->column;
            const size_t s = a.value("s").toUInt();
            if (s < styleList.size()) {
                const Style& st = styleList[s];
                cell->format = st.format;
                cell->fontName = st.fontName;
                cell->fontSize = st.fontSize;
                cell->bold = st.bold;
                cell->italic = st.italic;
                cell->wrap = st.wrap;
            }
            type = a.value("t").toString();
        } else if (cell && n == QLatin1String("v")) {
            cell->raw = r.readElementText();
            if (type == QLatin1String("s")) {
                cell->text = shared.value(cell->raw.toInt());
            } else if (type == QLatin1String("str")) {
                cell->text = cell->raw;
            } else {
                cell->number = true;
                cell->value = cell->raw.toDouble();
            }
        } else if (cell && n == QLatin1String("t")) {
            // An inline string: its t text is appended and also becomes the raw value.
            cell->text += ShownString(r.readElementText());
            cell->raw = cell->text;
        } else if (n == QLatin1String("mergeCell")) {
            const QStringList ends = a.value("ref").toString().split(u':');
            const auto [r0, c0] = cellRef(ends.value(0));
            const auto [r1, c1] = cellRef(ends.value(1));
            // Only the head cell, at the range's top-left, gets the range's end; the other cells
            // in the range keep their single-cell range.
            for (SheetCell& c : sheet.cells)
                if (c.row == r0 && c.column == c0) {
                    c.lastRow = r1;
                    c.lastColumn = c1;
                }
        }
    }
    // cells without a value (the blank rest of a merged range) are not cells to read
    sheet.cells.erase(std::remove_if(sheet.cells.begin(), sheet.cells.end(),
                                     [](const SheetCell& c) { return !c.number && c.text.isEmpty(); }),
                      sheet.cells.end());
    // Only the worksheet reader's error decides ok; the other parts can fail to parse without
    // changing it.
    sheet.ok = !r.hasError();
    return sheet;
}

QStringList MalformedParts(const QString& xlsxPath)
{
    const QStringList names = Execute(QStringLiteral("unzip"), {QStringLiteral("-Z1"), xlsxPath}).out.split(u'\n', Qt::SkipEmptyParts);
    if (names.isEmpty())
        return {QStringLiteral("(no part could be listed)")};
    QStringList bad;
    for (const QString& name : names) {
        // Only XML and relationship parts are parsed; images and other parts are skipped.
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        QXmlStreamReader r(part(xlsxPath, name));
        while (!r.atEnd())
            r.readNext();
        if (r.hasError())
            bad << QStringLiteral("%1: %2 (line %3, column %4)").arg(name, r.errorString()).arg(r.lineNumber()).arg(r.columnNumber());
    }
    return bad;
}

QString Shown(const SheetCell& c)
{
    if (!c.number)
        return c.text;
    if (c.IsDate())
        return rtl::SerialToDateTime(c.value).date().toString(QStringLiteral("dd/MM/yyyy"));
    // A General integer loses its decimals, 3.0 giving "3", while 2.5 stays "2.5".
    if (c.format == QLatin1String("General"))
        return c.value == std::floor(c.value) ? QString::number(qint64(c.value)) : QString::number(c.value);
    // Every other non-date format is shown as a two-decimal amount, whatever its code.
    return rtl::FormatFloat(QStringLiteral("#,0.00;-#,0.00"), c.value);
}

QStringList CutCells(const Sheet& sheet)
{
    constexpr double kMarginsMm = 1.0;  // what a cell keeps free around its text
    constexpr double kDpi = 1200, kMmPerPx = 25.4 / kDpi;
    // A 1x1 image at 1200 dpi, about 47244 dots per metre, serves as the paint device so metrics
    // come in fine pixels; one pixel is 25.4/1200 mm.
    static QImage device = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(std::lround(kDpi / 0.0254)));
        i.setDotsPerMeterY(int(std::lround(kDpi / 0.0254)));
        return i;
    }();
    QStringList cut;
    // Each grid position a cell's range covers is claimed once; a later cell landing on a claimed
    // position is reported once per such position.
    QSet<std::pair<int, int>> covered;
    for (const SheetCell& c : sheet.cells) {
        const QString where = QStringLiteral("\"%1\" (row %2, columns %3-%4)").arg(Shown(c)).arg(c.row + 1).arg(c.column + 1).arg(c.lastColumn + 1);
        for (int r = c.row; r <= c.lastRow; ++r)
            for (int col = c.column; col <= c.lastColumn; ++col)
                if (covered.contains({r, col}))
                    cut << where + QStringLiteral(" over another cell");
                else
                    covered.insert({r, col});
        QFont font(c.fontName);
        font.setPointSizeF(c.fontSize);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF m(font, &device);
        // The usable width is the columns' width less the 1 mm kept around the text.
        const double width = sheet.ColumnsMm(c.column, c.lastColumn) - kMarginsMm;
        const QString shown = Shown(c);
        if (!c.wrap) {
            if (m.horizontalAdvance(shown) * kMmPerPx > width)
                cut << where + QStringLiteral(" wider than its columns");
            continue;
        }
        // wrapped at blanks: every word fits across, every line fits down
        int lines = 1;
        QString line;
        // Lines are filled greedily word by word: a word that does not fit after the current line
        // starts a new one, and a lone word too wide is reported but still placed.
        for (const QString& word : shown.split(u' ', Qt::SkipEmptyParts)) {
            if (m.horizontalAdvance(word) * kMmPerPx > width)
                cut << where + QStringLiteral(": \"%1\" wider than its columns").arg(word);
            const QString longer = line.isEmpty() ? word : line + u' ' + word;
            if (!line.isEmpty() && m.horizontalAdvance(longer) * kMmPerPx > width) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
        }
        // lineSpacing pixels become millimetres and then points: at 1200 dpi a spacing of 240
        // pixels is 14.4 points, so two lines (28.8) overflow a single unset row of 15 points.
        if (lines * m.lineSpacing() * kMmPerPx * 72 / 25.4 > sheet.RowsPt(c.row, c.lastRow))
            cut << where + QStringLiteral(": %1 lines taller than its rows").arg(lines);
    }
    return cut;
}

}  // namespace test
