#pragma once
// A written spreadsheet read back as a spreadsheet program reads it: the parts taken out of the file
// with unzip, the first sheet's cells with their number formats, fonts and merged ranges, the column
// widths and row heights.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

namespace test {

struct SheetCell {
    int row = 0, column = 0;          // 0-based
    int lastRow = 0, lastColumn = 0;  // the merged range the cell heads; itself when not merged
    bool number = false;              // a number (a date is a number shown as a date)
    QString raw;                      // as the XML holds it: a number's <v>, a string's text
    QString text;                     // a string's text
    double value = 0;                 // a number's value
    QString format = QStringLiteral("General");  // number format code
    QString fontName;
    double fontSize = 11;             // points
    bool bold = false, italic = false, wrap = false;
    bool IsDate() const;
};

struct Sheet {
    bool ok = false;                  // the file could be read
    QString name;
    QString title;                    // the document's title, from its properties
    std::vector<SheetCell> cells;     // in the order of the XML: rows down, columns across
    std::map<int, double> columnWidths;  // column -> width in the sheet's unit, where one is set
    std::map<int, double> rowHeights;    // row -> points, where one is set
    QStringList widthTexts;           // every width attribute as written
    // The cell heading the range that covers (row, column); null when none.
    const SheetCell* At(int row, int column) const;
    // Millimetres across columns first..last and points down rows first..last, as shown at 100 %.
    double ColumnsMm(int first, int last) const;
    double RowsPt(int first, int last) const;
};

// A string as the sheet holds it, read as a spreadsheet program shows it: each _xHHHH_ is the UTF-16
// code unit HHHH. One program reads four digits, another fewer (_x1_): both are read here. (Defined
// here: the fuzz targets read strings so too.)
inline QString ShownString(const QString& stored)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{1,4})_"));
    if (!stored.contains(QLatin1String("_x")))
        return stored;
    QString out;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(stored); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(stored).mid(from, m.capturedStart() - from);
        out += QChar(char16_t(m.captured(1).toUInt(nullptr, 16)));
        from = m.capturedEnd();
    }
    return out += QStringView(stored).mid(from);
}

// Strings are read as ShownString reads them.
Sheet ReadSheet(const QString& xlsxPath);

// The package's XML parts that a strict XML reader refuses (encoding, characters, structure), each
// with the reader's reason; empty when every part reads.
QStringList MalformedParts(const QString& xlsxPath);

// What a spreadsheet program shows in a cell: a number through its format (amounts as the pages
// print them), a date as dd/mm/yyyy, a text as it is.
QString Shown(const SheetCell& cell);

// The cells not shown whole at 100 %, each described: a text wider than its columns (with the
// margins a cell keeps), wrapped lines taller than its rows, a cell over another one's place. Texts
// are measured in the cell's font as the system finds it (the installed metric twin).
QStringList CutCells(const Sheet& sheet);

}  // namespace test
