#pragma once
// The report engine's object model: a report (page, settings, bands, groups), its components
// addressed by name, the data pipelines (datasets) that feed it, and printing to the report's device.
//
// Use:
//   report::Report r;
//   r.LoadFromFile(":/layouts/Quadro03.json");            // the JSON format: Layout.h
//   r.SetPipeline("CdsRel", &cdsRel);                      // bind the layout's pipeline names
//   r.Get<report::Label>("CLI1").Caption = "MUNICIPIO: ..."; // components by name (any letter case)
//   r.Get<report::Band>("ppTitleBand3").BeforePrint = [&] { ... };
//   r.Get<report::DBText>("ppDBText4").OnPrint = [&] { ... };
//   r.Print();   // screen: the preview (returns when closed); printer; file: writes FileName
//
// Pagination runs the events: a band's BeforePrint before the band is laid out (it may change
// captions, values, formats or hide the band), a component's OnPrint before the component is.

#include "platform/report/PageList.h"

#include <QColor>
#include <QHash>
#include <QMarginsF>
#include <QSizeF>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QPrintDialog;
class QPrinter;

namespace db {
class DataSet;
}

namespace report {

class Band;
struct PdfInfo;
class Body;
class Report;

// Anything a layout names: bands, groups and components. Names are unique in a report and compared
// without regard to letter case.
class Element {
public:
    virtual ~Element();
    const QString& Name() const { return name_; }

private:
    friend class LayoutReaderImpl;
    QString name_;
};

class Component : public Element {
public:
    enum class Type : quint8 { Label, DBText, DBCalc, Variable, Line, Shape, Region, SubReport };
    double Left = 0, Top = 0, Width = 0, Height = 0;  // mm within the band
    bool Visible = true;
    std::function<void()> OnPrint;
    Band* Owner() const { return band_; }
    // What it is, without asking the type system for every component of every row.
    Type ComponentType() const { return type_; }

protected:
    explicit Component(Type type) : type_(type) {}
    void setType(Type type) { type_ = type; }

private:
    friend class LayoutReaderImpl;
    Band* band_ = nullptr;
    Type type_;
};

struct Font {
    QString Family = QStringLiteral("Arial");
    double Size = 10;  // points
    bool Bold = false, Italic = false, Underline = false;
    QColor Color = Qt::black;
};

class TextComponent : public Component {
public:
    using Component::Component;
    report::Font Font;
    Align Alignment = Align::Left;
    bool WordWrap = false;
    bool Grows = false;         // grows downwards with its wrapped text (the band must grow too)
    bool Transparent = true;
    QColor Color = Qt::white;   // background when not transparent

private:
    friend class Paginator;
    // The page list font of Font as the layout numbered `pageFontRun_` last looked it up.
    int pageFont_ = -1;
    int pageFontRun_ = 0;
    report::Font pageFontOf_;
};

class Label : public TextComponent {
public:
    Label() : TextComponent(Type::Label) {}
    QString Caption;
};

// The value of a field of the pipeline of the band's report or sub-report. Exact amounts and whole
// numbers show every digit they have; floating-point values the 15 a double holds for sure.
class DBText : public TextComponent {
public:
    DBText() : TextComponent(Type::DBText) {}
    QString DataField;
    QString DisplayFormat;  // numeric fields: rtl::FormatScaled or FormatFloat; empty: the field's own text
    bool BlankWhenZero = false;
    QString Column;  // the caption of its column as the reader knows it, for messages about its figures
};

// The running sum of a numeric field over the report, or over a group (reset when the group starts).
// With LookAhead it shows the final sum of its scope wherever it stands (a group header with its
// group's totals). In the page header and footer it shows the sum of the rows on the pages so far.
// Sums are kept as scaled whole numbers: no drift however many rows. A sum is shown exactly up to
// 922.337.203.685.477,5807 (64 bits at four decimals); beyond, the report stops with an error naming
// Column.
class DBCalc : public TextComponent {
public:
    DBCalc() : TextComponent(Type::DBCalc) {}
    QString DataField;
    QString Column;  // the caption of the column it totals, as the reader knows it
    QString DisplayFormat;
    QString ResetGroup;  // empty: the whole report (or sub-report)
    bool LookAhead = false;
    bool BlankWhenZero = false;
    double Value() const;  // the sum as shown last

private:
    friend class Paginator;
    __int128 sum_ = 0;
    __int128 placed_ = 0;  // the sum over the rows already on pages, for page headers and footers
    int scale_ = 4;
    double shown_ = 0;
};

// An exact amount, scaled / 10^decimals, as a Variable's Value: shown with every digit it has (a
// double shows 15). QVariant::toDouble reads it as the nearest double.
struct Amount {
    qint64 scaled = 0;
    int decimals = 0;
};

// A value set by code or in an event.
class Variable : public TextComponent {
public:
    Variable() : TextComponent(Type::Variable) {}
    QVariant Value;         // a number or an Amount (shown through DisplayFormat), or a text
    QString DisplayFormat;
    bool BlankWhenZero = false;
    double AsFloat() const;
};

class Line : public Component {
public:
    Line() : Component(Type::Line) {}
    enum class Position { Top, Bottom, Left, Right };
    Position LinePosition = Position::Top;
    double Weight = 0.75;   // points
    QColor Color = Qt::black;
    bool StretchWithBand = false;
};

class Shape : public Component {
public:
    Shape() : Component(Type::Shape) {}
    QColor PenColor = Qt::black;
    double PenWidth = 0.75;  // points; 0: no border
    QColor BrushColor = Qt::white;
    bool Filled = true;
    bool StretchWithBand = false;
};

// A container drawn as a rectangle (or invisible without border and fill); its children keep
// band coordinates.
class Region : public Shape {
public:
    Region() { setType(Type::Region); }
    std::vector<std::unique_ptr<Component>> Children;
};

// The part of a report (or sub-report) that runs over one pipeline: bands and groups.
class Body {
public:
    QString PipelineName;           // empty: no pipeline (the detail band prints once)
    db::DataSet* Pipeline = nullptr;
    std::unique_ptr<Band> Title, Header, Detail, Summary, Footer;  // Header and Footer: main report only
    std::vector<std::unique_ptr<class Group>> Groups;  // outermost first
    bool TitleEveryPage = false;    // sub-reports: repeat the title band on the pages they continue on
};

// A report within a band: its own pipeline and bands, placed at its position in the band and, when
// several stand in one band, each after the previous one however far that one grew.
class SubReport : public Component {
public:
    SubReport() : Component(Type::SubReport) {}
    report::Body Body;
};

enum class BandKind { Title, Header, Detail, Summary, Footer, GroupHeader, GroupFooter };

class Band : public Element {
public:
    BandKind Kind() const { return kind_; }
    double Height = 0;   // mm
    bool Grows = false;  // grows with its content (wrapped text of growing components)
    bool Visible = true;
    std::function<void()> BeforePrint;
    std::vector<std::unique_ptr<Component>> Components;
    report::Body* Body() const { return body_; }

private:
    friend class LayoutReaderImpl;
    BandKind kind_ = BandKind::Detail;
    report::Body* body_ = nullptr;
};

// Rows with the same value of BreakField, in pipeline order, with a header and a footer band.
class Group : public Element {
public:
    QString BreakField;
    bool KeepTogether = false;  // starts on a new page when the whole group does not fit the rest of this one
    std::unique_ptr<Band> Header, Footer;
};

enum class Device { Screen, Printer, File };
enum class FileFormat { Pdf, Xlsx };
enum class PageDisplay { Single, Continuous };
enum class NoData { BlankPage, BlankReport };

struct PreviewSettings {
    PageDisplay Display = PageDisplay::Single;
    int Zoom = 100;          // percent
    bool Maximized = true;
    bool Outline = false;    // pages and groups beside the pages
};

struct FileSettings {
    FileFormat DefaultFormat = FileFormat::Pdf;  // proposed by "write to file"
    QString FileName;        // proposed file name; "($MyDocuments)" stands for the user's documents folder
};

struct PdfSettings {
    QString Author;
    bool PdfA = false;       // PDF/A-1b (fonts embedded, no encryption, XMP metadata)
};

struct XlsxSettings {
    QString ApplicationName;
    QString Author;
    unsigned ExportedKinds = ekText;  // ExportKind flags
    bool OpenAfterWriting = false;
};

class Report : public Element {
public:
    Report();
    ~Report() override;
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Loads a layout (a file or a Qt resource path, ":/..."), replacing what the report held.
    void LoadFromFile(const QString& path);
    void LoadFromJson(const QByteArray& json, const QString& origin = QString());

    // Elements by name; Get raises EReportError when the name is unknown or of another kind.
    Element* FindElement(const QString& name) const;
    template <class T> T* Find(const QString& name) const { return dynamic_cast<T*>(FindElement(name)); }
    template <class T> T& Get(const QString& name) const
    {
        T* e = Find<T>(name);
        if (!e)
            missing(name, FindElement(name) != nullptr);
        return *e;
    }

    // Binds a pipeline name of the layout to a dataset (the main one or a sub-report's).
    void SetPipeline(const QString& name, db::DataSet* dataSet);
    // The main data pipeline's dataset; null when the report has none or it is not bound.
    db::DataSet* DataPipeline() const { return Main.Pipeline; }

    // Layout properties.
    QString Title;           // document title of written files (default: the report's name)
    QSizeF PageSize{210, 297};  // mm, width x height as printed (landscape: wider than high)
    QMarginsF Margins{6.35, 6.35, 6.35, 6.35};  // mm: left, top, right, bottom
    bool TwoPass = false;
    report::Body Main;

    // Where Print() goes and the settings of each output.
    report::Device Device = report::Device::Screen;
    QString FileName;        // the file a file device writes
    FileFormat Format = FileFormat::Pdf;  // the file device's format when FileName has no known extension
    PreviewSettings Preview;
    FileSettings File;
    PdfSettings Pdf;
    XlsxSettings Xlsx;
    NoData NoDataBehavior = NoData::BlankPage;
    bool ShowPrintDialog = true;

    // Lays the whole report out, running the events. A two-pass report is laid out a second time
    // only when the first pass's events asked for the page count or the pass: nothing else differs.
    PageList Paginate();
    // The same into `out`, calling `pageDone` after each complete page (`out` then holds the pages
    // so far; a second pass starts `out` anew). An exception from `pageDone` stops the layout.
    void Paginate(PageList& out, const std::function<void()>& pageDone);
    // The pass being laid out (1 or 2) and, on the second pass, the page count of the first.
    int Pass() const;
    int PageCount() const;

    // Prints to the report's device.
    void Print();
    // Writes a file from a page list (Paginate()); the format from the extension, else `format`. The
    // file is written on a thread of its own (ui::RunWhileWaiting): the windows keep working, and a
    // write that takes a moment shows the wait box with the pages done. `pages` stays as it is
    // meanwhile.
    void WriteFile(const PageList& pages, const QString& path, FileFormat format) const;
    void PrintToPrinter(const PageList& pages, QPrinter& printer) const;

    // The proposed file name of "write to file", with the documents folder and the extension of
    // `format`; the report's title where the layout names no file of its own.
    QString ProposedFileName(FileFormat format) const;

private:
    friend class LayoutReaderImpl;
    friend class Paginator;
    [[noreturn]] void missing(const QString& name, bool otherKind) const;
    void clear();
    PdfInfo pdfInfo() const;
    void printToPdf(const QString& path);

    QHash<QString, Element*> byName_;  // lower-case name
    int pass_ = 0;
    int pageCount_ = 0;
    mutable bool passAsked_ = false;  // the first pass's events read Pass() or PageCount()
};

// The file format a path's extension names; `fallback` when it names none.
FileFormat FormatOfPath(const QString& path, FileFormat fallback);

// The folder proposed for the files a user writes (a report written to a file, printed to a file):
// the documents folder when it exists, the home folder otherwise.
QString UserFilesFolder();
// The system's print dialog proposes, for printing to a file, the printer's document name in that
// folder, as writing to a file does.
void ProposeUserFolder(QPrintDialog& dialog);

// Whether written spreadsheets may be opened in their application when the report asks for it
// (XlsxSettings::OpenAfterWriting). Tests and the benchmark turn it off once for the process.
void AllowOpeningFiles(bool allow);

// Reports meant for the preview write this file instead (format from its extension); empty turns
// it off. For programs that print statements without a window (the command-line renderer, tests).
// `beforeWriting`, when given, runs as such a report starts its file: an exception from it stops the
// print there, with nothing written.
void RedirectScreenToFile(const QString& path, std::function<void()> beforeWriting = {});

}  // namespace report

Q_DECLARE_METATYPE(report::Amount)
