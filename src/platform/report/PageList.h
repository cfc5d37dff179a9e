#pragma once
// The device-independent result of pagination: pages in millimetres holding text runs (one line of
// text each, with its font, rectangle and alignment), lines and rectangles. The page list is complete
// before anything is shown; the preview, the printer, the PDF and the spreadsheet writers only read it.

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

namespace report {

enum class Align : quint8 { Left, Center, Right };

// What a page item came from, for the spreadsheet writer's choice of exported kinds.
enum ExportKind : unsigned {
    ekText = 1u << 0,
    ekImage = 1u << 1,
    ekRichText = 1u << 2,
    ekBarCode = 1u << 3,
    ekLine = 1u << 4,
    ekShape = 1u << 5,
    ekTable = 1u << 6,
    ekOther = 1u << 7,
};

// The kind of band a page item was laid out in. Page headers and footers, and titles repeated on a
// new page, print on every page but belong once in a spreadsheet.
enum class BandTag : quint8 {
    Other,
    Title,
    RepeatedTitle,
    PageHeader,
    PageFooter,
    Detail,
    Summary,
    GroupHeader,
    GroupFooter,
};

struct FontSpec {
    QString family = QStringLiteral("Arial");  // as the layout names it; resolved when painting
    double size = 10;                          // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec& o) const
    {
        return family == o.family && size == o.size && bold == o.bold && italic == o.italic
               && underline == o.underline;
    }
};

struct PageItem {
    enum class Kind : quint8 { Text, Line, Rect };
    Kind kind = Kind::Text;
    Align align = Align::Left;
    quint8 exportKind = ekText;
    bool numeric = false;   // a text showing an amount: `value` and `format` hold it for the spreadsheet
    bool clip = false;      // a text wider than its box: painted within the box (amounts never are)
    BandTag band = BandTag::Other;
    bool date = false;      // a text showing a date: `value` holds its day serial
    quint16 font = 0;       // index into PageList::fonts
    quint16 format = 0;     // index into PageList::formats
    QRgb color = 0xff000000;  // text colour, line colour, rectangle border colour
    QRgb fill = 0;          // rectangle fill (alpha 0: none)
    float x = 0, y = 0, w = 0, h = 0;  // mm from the paper's top-left; a line runs from (x,y) to (x+w,y+h)
    float pen = 0;          // line or border width in mm; 0 for a rectangle: no border
    double value = 0;
    QString text;
};

struct Page {
    std::vector<PageItem> items;
};

// One outline node: pages at level 0, group headers beneath the page they start on.
struct OutlineEntry {
    int level = 0;
    QString text;
    int page = 0;
    float y = 0;
};

struct PageList {
    double width = 210, height = 297;  // mm
    std::vector<Page> pages;
    std::vector<FontSpec> fonts;
    QStringList formats;  // display formats of numeric texts; index 0 is "" (general)
    std::vector<OutlineEntry> outline;

    int FontIndex(const FontSpec& f);
    int FormatIndex(const QString& format);
};

}  // namespace report
