// The spreadsheet writer: any texts (in cells of one line or of several, side by side), display
// formats, title, author and application name. Either every XML part of the package is well-formed,
// every text cell reads back as written (the format's escapes read as a spreadsheet program reads
// them), and the sheet's name is one a spreadsheet program accepts; or a format the package cannot
// hold is refused with the writer's error naming it, and no file is left.

#include "FuzzSupport.h"
#include "platform/report/PageList.h"
#include "platform/report/Report.h"
#include "platform/report/ReportErrors.h"
#include "platform/report/XlsxWriter.h"
#include "platform/report/Zip.h"
#include "support/Spreadsheet.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

QString g_path;

// The texts of the sheet's text cells, in the order of the XML.
QStringList textCells(const QByteArray& sheet)
{
    QStringList out;
    QXmlStreamReader r(sheet);
    bool text = false;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        if (r.name() == QLatin1String("c")) {
            text = r.attributes().value("t") == QLatin1String("inlineStr");
            if (text)
                out << QString();
        } else if (text && r.name() == QLatin1String("t")) {
            out.back() += test::ShownString(r.readElementText());
        }
    }
    return out;
}

// The code units of `text`, for the report of a difference.
QString codes(const QString& text)
{
    QString out;
    for (const QChar ch : text)
        out += ch.unicode() > 0x20 && ch.unicode() < 0x7f ? QString(ch) : QStringLiteral("<%1>").arg(ch.unicode(), 0, 16);
    return out;
}

// The text of the first element named `name`.
QString element(const QByteArray& xml, QLatin1String name)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.qualifiedName() == name)
            return r.readElementText();
    return QString();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::UseBrazilianSettings();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);  // fonts, for the texts' widths; kept for the whole run
    static QTemporaryDir dir;
    g_path = dir.filePath(QStringLiteral("planilha.xlsx"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Records, by the tag's low three bits: 0 a text on a new row, 1 the next line of the last text
    // (while nothing stands beside it), 2 a text beside it, 3 an amount on a new row with the record as
    // its display format, 4 the title, 5 the author, 6 the application name, 7 a date on a new row.
    report::PageList pages;
    pages.fonts.push_back(report::FontSpec());
    pages.pages.emplace_back();
    std::vector<report::PageItem>& items = pages.pages[0].items;
    QString title = QStringLiteral("Quadro"), author, application;
    QStringList expected;  // the text cells, in the order of the sheet
    float top = 0, bottom = 0;
    bool lines = false, beside = false;  // whether the last row takes further lines, a text beside it
    auto item = [&](float x, float y, float w) -> report::PageItem& {
        report::PageItem& it = items.emplace_back();
        it.x = x;
        it.y = y;
        it.w = w;
        it.h = 4;
        return it;
    };
    for (fuzz::Record& r : fuzz::Records(data, size)) {
        const int kind = r.tag & 7;
        if (kind == 4 || kind == 5 || kind == 6) {
            (kind == 4 ? title : kind == 5 ? author : application) = r.text;
            continue;
        }
        if (items.size() >= 400)
            break;
        if (kind == 3 || kind == 7) {
            top = bottom + 2;
            report::PageItem& it = item(10, top, 100);
            it.text = QStringLiteral("1");
            it.value = kind == 3 ? (r.tag >> 3) * 1.25 - 9 : 45000 + (r.tag >> 3);
            it.numeric = kind == 3;
            it.date = kind == 7;
            if (it.numeric)
                it.format = quint16(pages.FormatIndex(r.text));
            bottom = top + 4;
            lines = beside = false;
            continue;
        }
        if (r.text.isEmpty())  // not written
            continue;
        if (kind == 1 && lines) {
            item(10, bottom, 100).text = r.text;
            expected.back() += u' ' + r.text;
            bottom += 4;
        } else if (kind == 2 && lines && !beside) {
            item(120, top, 50).text = r.text;
            expected << r.text;
            lines = false;
            beside = true;
        } else {
            top = bottom + 2;
            item(10, top, 100).text = r.text;
            expected << r.text;
            bottom = top + 4;
            lines = true;
            beside = false;
        }
    }

    bool refused = false;
    for (const QString& format : pages.formats)
        refused = refused || !report::WrittenTextFault(format, true).isEmpty();
    report::XlsxSettings settings;
    settings.Author = author;
    settings.ApplicationName = application;
    try {
        report::WriteXlsx(pages, g_path, settings, title);
    } catch (const report::EReportError& e) {
        FUZZ_CHECK(refused && e.Message().contains(QStringLiteral("formato de exibição")));
        FUZZ_CHECK(!QFile::exists(g_path));
        return 0;
    }
    FUZZ_CHECK(!refused);
    QFile file(g_path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray zip = file.readAll();
    file.close();
    QFile::remove(g_path);

    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                             "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml", "xl/theme/theme1.xml",
                             "xl/worksheets/sheet1.xml"}) {
        const QByteArray xml = report::ZipEntry(zip, QLatin1String(part));
        FUZZ_CHECK(!xml.isNull());
        FUZZ_CHECK(fuzz::WellFormed(xml));
    }
    const QStringList cells = textCells(report::ZipEntry(zip, QStringLiteral("xl/worksheets/sheet1.xml")));
    if (cells != expected)
        for (qsizetype i = 0; i < std::max(cells.size(), expected.size()); ++i)
            std::fprintf(stderr, "cell %d: read %s, written %s\n", int(i), qPrintable(codes(cells.value(i))),
                         qPrintable(codes(expected.value(i))));
    FUZZ_CHECK(cells == expected);

    QXmlStreamReader workbook(report::ZipEntry(zip, QStringLiteral("xl/workbook.xml")));
    while (!workbook.atEnd() && !(workbook.readNext() == QXmlStreamReader::StartElement && workbook.name() == QLatin1String("sheet"))) {
    }
    const QString name = workbook.attributes().value("name").toString();
    FUZZ_CHECK(name == report::SheetName(title));
    FUZZ_CHECK(!name.isEmpty() && name.size() <= 31 && report::WrittenTextFault(name, false).isEmpty());
    const QByteArray core = report::ZipEntry(zip, QStringLiteral("docProps/core.xml"));
    FUZZ_CHECK(report::WrittenTextFault(element(core, QLatin1String("dc:title")), false).isEmpty());
    return 0;
}
