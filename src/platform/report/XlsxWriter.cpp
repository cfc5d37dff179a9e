#include "platform/report/XlsxWriter.h"

#include "platform/report/ReportErrors.h"
#include "platform/report/Zip.h"
#include "platform/rtl/Convert.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <xlsxwriter.h>

namespace report {

namespace {

constexpr float kRowTolerance = 1.0f;     // mm: texts whose tops are this close share a row
constexpr float kColumnTolerance = 1.0f;  // mm: left edges this close share a column
constexpr int kMaxRows = 1048576;

[[noreturn]] void writeFailed(const QString& path, const QString& why)
{
    ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, why));
}

bool exported(const PageItem& it, unsigned kinds)
{
    return it.kind == PageItem::Kind::Text && (it.exportKind & kinds) && !it.text.isEmpty();
}

class Formats {
public:
    explicit Formats(lxw_workbook* wb, const PageList& pages) : wb_(wb), pages_(pages) {}
    lxw_format* get(const PageItem& it, bool number)
    {
        const FontSpec& f = pages_.fonts[it.font];
        const QString numberFormat = number ? pages_.formats.value(it.format) : QString();
        const quint64 key = quint64(it.font) | quint64(number ? it.format : 0) << 16 | quint64(it.align) << 32
                            | quint64(it.color & 0xffffff) << 36;
        if (lxw_format* fmt = cache_.value(key))
            return fmt;
        lxw_format* fmt = workbook_add_format(wb_);
        format_set_font_size(fmt, f.size);
        if (f.bold)
            format_set_bold(fmt);
        if (f.italic)
            format_set_italic(fmt);
        format_set_font_color(fmt, lxw_color_t(it.color & 0xffffff));
        format_set_align(fmt, it.align == Align::Right    ? LXW_ALIGN_RIGHT
                              : it.align == Align::Center ? LXW_ALIGN_CENTER
                                                          : LXW_ALIGN_LEFT);
        if (!numberFormat.isEmpty())
            format_set_num_format(fmt, numberFormat.toUtf8().constData());
        cache_.insert(key, fmt);
        return fmt;
    }

private:
    lxw_workbook* wb_;
    const PageList& pages_;
    QHash<quint64, lxw_format*> cache_;  // font, number format, alignment, colour
};

// The cells of one sheet row: texts that fall in the same cell are joined.
struct Cell {
    QString text;
    const PageItem* item = nullptr;  // the first text; its font and alignment format the cell
    bool joined = false;             // several texts: no longer one amount
};

struct RowCells {
    std::map<int, Cell> cells;
    void add(int col, const PageItem& it)
    {
        auto [pos, fresh] = cells.try_emplace(col, Cell{it.text, &it, false});
        if (!fresh) {
            pos->second.text += u' ' + it.text;
            pos->second.joined = true;
        }
    }
};

}  // namespace

void WriteXlsx(const PageList& pages, const QString& path, const XlsxSettings& settings, const QString& title)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        writeFailed(path, out.errorString());

    // columns: the distinct left edges of the exported texts
    std::vector<float> lefts;
    float right = 0;
    for (const Page& page : pages.pages)
        for (const PageItem& it : page.items)
            if (exported(it, settings.ExportedKinds)) {
                lefts.push_back(it.x);
                right = std::max(right, it.x + it.w);
            }
    std::sort(lefts.begin(), lefts.end());
    std::vector<float> columns;
    for (float l : lefts)
        if (columns.empty() || l - columns.back() > kColumnTolerance)
            columns.push_back(l);
    auto columnOf = [&](float x) {
        const auto it = std::upper_bound(columns.begin(), columns.end(), x + kColumnTolerance / 2);
        return std::max(0, int(it - columns.begin()) - 1);
    };

    // the library prints numbers and column widths with printf
    const rtl::CNumericScope cNumbers;
    QTemporaryDir work;
    if (!work.isValid())
        writeFailed(path, QStringLiteral("a pasta temporária não pôde ser criada"));
    const QByteArray tempName = QFile::encodeName(work.filePath(QStringLiteral("planilha.xlsx")));
    QByteArray tmpDir = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go out as they are written
    options.tmpdir = tmpDir.data();
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
    if (!wb)
        writeFailed(path, QStringLiteral("a planilha não pôde ser criada"));
    QByteArray titleBytes = title.toUtf8(), authorBytes = settings.Author.toUtf8();
    lxw_doc_properties props{};
    props.title = titleBytes.data();
    props.author = authorBytes.data();
    workbook_set_properties(wb, &props);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
    if (pages.width > pages.height)
        worksheet_set_landscape(ws);
    for (size_t i = 0; i < columns.size(); ++i) {
        const float mm = (i + 1 < columns.size() ? columns[i + 1] : right) - columns[i];
        worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), std::max(1.0, mm * 0.54), nullptr);
    }

    Formats formats(wb, pages);
    int row = -1;
    lxw_error rc = LXW_NO_ERROR;
    auto writeRow = [&](const RowCells& r) {
        for (const auto& [col, cell] : r.cells) {
            const PageItem& it = *cell.item;
            lxw_error e;
            if (it.numeric && !cell.joined)
                e = worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), it.value, formats.get(it, true));
            else
                e = worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), cell.text.toUtf8().constData(),
                                           formats.get(it, false));
            if (e != LXW_NO_ERROR && rc == LXW_NO_ERROR)
                rc = e;
        }
    };
    std::vector<const PageItem*> items;
    for (const Page& page : pages.pages) {
        items.clear();
        for (const PageItem& it : page.items)
            if (exported(it, settings.ExportedKinds))
                items.push_back(&it);
        std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
            return a->y < b->y || (a->y == b->y && a->x < b->x);
        });
        RowCells cells;
        float rowTop = 0;
        for (const PageItem* it : items) {
            if (cells.cells.empty() || it->y - rowTop > kRowTolerance) {
                if (!cells.cells.empty())
                    writeRow(cells);
                cells.cells.clear();
                rowTop = it->y;
                if (++row >= kMaxRows) {
                    workbook_close(wb);
                    writeFailed(path, QStringLiteral("o relatório tem linhas demais para uma planilha"));
                }
            }
            cells.add(columnOf(it->x), *it);
        }
        if (!cells.cells.empty())
            writeRow(cells);
    }
    const lxw_error closed = workbook_close(wb);
    if (rc == LXW_NO_ERROR)
        rc = closed;
    if (rc != LXW_NO_ERROR)
        writeFailed(path, QString::fromUtf8(lxw_strerror(rc)));

    // the library names itself as the application; the package says which program wrote it
    QFile written(QFile::decodeName(tempName));
    if (!written.open(QIODevice::ReadOnly))
        writeFailed(path, written.errorString());
    const QByteArray zip = written.readAll();
    written.close();
    QByteArray app = ZipEntry(zip, QStringLiteral("docProps/app.xml"));
    const QByteArray name = settings.ApplicationName.toHtmlEscaped().toUtf8();
    const qsizetype from = app.indexOf("<Application>"), to = app.indexOf("</Application>");
    if (from < 0 || to < from)
        writeFailed(path, QStringLiteral("a planilha gerada não tem as propriedades esperadas"));
    app.replace(from + 13, to - from - 13, name);
    const QByteArray patched = ZipReplace(zip, QStringLiteral("docProps/app.xml"), app);
    if (patched.isEmpty())
        writeFailed(path, QStringLiteral("a planilha gerada não pôde ser relida"));
    if (out.write(patched) != patched.size() || !out.commit())
        writeFailed(path, out.errorString());
}

}  // namespace report
