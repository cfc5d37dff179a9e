#pragma once
// The device-independent result of pagination: pages in millimetres holding text runs (one line of
// text each, with its font, rectangle and alignment), lines and rectangles. The preview shows pages as
// they are laid out; the printer, the PDF and the spreadsheet writers read the complete list.

#include <QColor>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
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

// A page holds thousands of items: each costs its fields and its characters, nothing more. Its text
// refers to characters kept by the page list (TextStore) and owns no memory of its own.
struct PageItem {
    QString text;
    double value = 0;
    float x = 0, y = 0, w = 0, h = 0;  // mm from the paper's top-left; a line runs from (x,y) to (x+w,y+h)
    QRgb color = 0xff000000;  // text colour, line colour, rectangle border colour
    QRgb fill = 0;          // rectangle fill (alpha 0: none)
    float pen = 0;          // line or border width in mm; 0 for a rectangle: no border
    quint16 font = 0;       // index into PageList::fonts
    quint16 format = 0;     // index into PageList::formats
    enum class Kind : quint8 { Text, Line, Rect };
    Kind kind = Kind::Text;
    Align align = Align::Left;
    quint8 exportKind = ekText;
    bool numeric = false;   // a text showing an amount: `value` and `format` hold it for the spreadsheet
    bool clip = false;      // a text wider than its box: painted within the box (amounts never are)
    BandTag band = BandTag::Other;
    bool date = false;      // a text showing a date: `value` holds its day serial
};

// The characters of the items' texts, in blocks that never move, so an item's QString can refer to
// them (QString::fromRawData) instead of holding a copy. Shared by copies of a page list.
//
// Pages written while the layout goes on are let go: each block counts the texts kept in it and
// not released yet, and goes when that count comes to nothing. A text may be laid out long before
// the page it lands on (a group kept together), so only the texts themselves say when a block is done.
class TextStore {
public:
    QString Keep(QStringView text);
    // The texts of these items are read no more (each text kept is released once, with its page).
    // Texts the store did not keep are passed over.
    void Release(const std::vector<PageItem>& items);
    // Blocks still held, for the tests of the memory kept.
    size_t Blocks() const { return blocks_.size(); }

private:
    struct Block {
        std::unique_ptr<QChar[]> chars;
        qsizetype size = 0;
        size_t texts = 0;  // kept and not released
    };
    std::map<const QChar*, Block> blocks_;  // by address, to find a text's block
    Block* current_ = nullptr;              // the block being filled
    qsizetype used_ = 0;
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
    std::shared_ptr<TextStore> texts = std::make_shared<TextStore>();

    int FontIndex(const FontSpec& f);
    int FormatIndex(const QString& format);
};

}  // namespace report
