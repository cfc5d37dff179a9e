#pragma once
// Lays a report out into a page list: walks the pipelines, runs the events, measures wrapped text,
// keeps running sums and breaks pages. Used by Report::Paginate.

#include "platform/report/PageList.h"
#include "platform/report/Report.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class Field;
}

namespace report {

class OpenTypeFont;

// Text widths and line heights in millimetres, measured once for every output at a fine resolution.
// A text is measured once per font; most never are, their widest possible width being narrower
// than their box.
class TextMeasurer {
public:
    TextMeasurer();
    ~TextMeasurer();
    double Width(const PageList& list, int font, const QString& text);
    double LineHeight(const PageList& list, int font);
    double Ascent(const PageList& list, int font);  // from the top of a line to its baseline
    // Whether `text` may be wider than `width`: false only when it surely is not (cheap bound).
    bool MayExceed(const PageList& list, int font, const QString& text, double width);
    // Lines of `text` broken at blanks (a word wider than the box is broken between characters) and
    // at line breaks; without wrapping only at line breaks. With `maxLines`, at most that many: the
    // last holds the rest of the text.
    QStringList Lines(const PageList& list, int font, const QString& text, double width, bool wrap, int maxLines = 0);

private:
    // Where a word wider than `width` is cut into pieces that fit (one character, or one letter with
    // its marks, may be wider alone): the start of every piece but the first.
    std::vector<qsizetype> Cuts(const PageList& list, int font, const QString& word, double width);
    struct Font {
        std::unique_ptr<QFontMetricsF> metrics;
        const OpenTypeFont* tables = nullptr;  // null: no bound, every text is measured
        double mmPerUnit = 0;                  // design unit to millimetres
        QHash<QString, double> widths;
    };
    Font& font(const PageList& list, int index);
    QImage device_;
    std::vector<Font> fonts_;
};

class Paginator {
public:
    Paginator(Report& report, PageList& out);
    ~Paginator();
    // Checks the layout against the bound pipelines: raises EReportError before anything runs.
    void Validate();
    void Run();
    // Called after each page is complete (its footer laid out), before the next one starts.
    std::function<void()> PageDone;

private:
    struct BodyRun;
    struct Instance {
        Band* band = nullptr;
        double height = 0;        // the band as laid out (grown)
        double staticHeight = 0;  // the part above its sub-reports
        std::vector<PageItem> items;  // y relative to the band's top
        std::vector<SubReport*> subs;
        std::vector<std::pair<int, QString>> outline;  // level, text
        std::vector<std::pair<DBCalc*, __int128>> sums;  // the main running sums when it was laid out
    };

    void validateBody(Body& body);
    void checkFormat(const QString& format, const Component& c, const QString& what);
    QString describe(const Component& c) const;
    QString reportText() const;  // "Relatório \"name\"", or "Relatório" for a layout without a name

    void newPage();
    void finishPage();
    void ensureSpace(double height);
    double split(Instance& inst);
    void place(Instance& inst);
    void put(Instance& inst);
    void output(Instance&& inst);
    void flushKept();

    void runBody(Body& body, bool main);
    void prescan(BodyRun& run);
    void printBand(Band* band, BodyRun& run);
    std::optional<Instance> layout(Band& band, BodyRun& run);
    void layoutComponent(Component& c, BodyRun& run, Instance& inst, std::vector<std::pair<Component*, size_t>>& geometry,
                         double& growth);
    QString fieldText(const DBText& t, BodyRun& run, bool& numeric, double& value, QString& format);
    QString numberText(const QString& format, double value, const Component& c);
    QString exactText(const QString& format, __int128 value, int scale, const Component& c);
    // A running sum that cannot be shown exactly: an error naming its column.
    [[noreturn]] void sumTooLarge(const DBCalc& c);
    // A row's value as a running sum adds it.
    __int128 addend(const DBCalc& c, const db::Field& f);
    int fontIndex(TextComponent& t);
    int fittingFont(int font, const QString& text, double width);

    Report& r_;
    PageList& out_;
    int run_ = 0;  // tells this layout's cached font indices from an earlier one's
    TextMeasurer measure_;
    QHash<const Component*, int> fieldIndex_;
    QHash<const Group*, int> breakIndex_;
    QHash<const DBCalc*, int> resetIndex_;  // group index in its body, -1 for the whole body
    size_t lastPageItems_ = 0;  // items of the page finished last

    Page* page_ = nullptr;
    double y_ = 0, limit_ = 0, contentTop_ = 0;
    std::vector<BodyRun*> active_;  // bodies being printed, outermost first
    BodyRun* mainRun_ = nullptr;
    std::vector<Instance>* kept_ = nullptr;  // instances of a keep-together group not placed yet
    std::vector<std::pair<int, QString>> pendingOutline_;
};

}  // namespace report
