#pragma once
// Helpers of the report engine tests: in-memory work tables and looking texts up in page lists.

#include "platform/db/ClientDataSet.h"
#include "platform/report/PageList.h"

#include <QApplication>
#include <QTimer>

class QPrintDialog;
#include <QStringList>
#include <functional>
#include <ostream>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

// Readable QStrings in GoogleTest's messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace report {
class PreviewDialog;
class Report;
}

namespace rt {

struct Column {
    const char* name;
    db::FieldType type;
    int size = 0;
};

// An open work table with these columns and rows (values in column order; an invalid QVariant is null).
std::unique_ptr<db::ClientDataSet> Table(const std::vector<Column>& columns, const std::vector<QVariantList>& rows);

// The text runs of a page, top to bottom and left to right.
std::vector<const report::PageItem*> Texts(const report::Page& page);
QStringList TextsOf(const report::Page& page);
// The first text run equal to `text` on the page; null when none.
const report::PageItem* FindText(const report::Page& page, const QString& text);
// The page numbers (0-based) on which `text` appears.
std::vector<int> PagesWith(const report::PageList& pages, const QString& text);

// An amount printed with the Brazilian separators ("-1.234,56") in cents.
qint64 Cents(const QString& printed);

// The message of the report error `fn` raises; "(no error)" when it raises none.
QString ErrorOf(const std::function<void()>& fn);

// Runs a program and returns its standard output (empty when it could not run).
QString Output(const QString& program, const QStringList& args);

// The modal window on top when it is a T; null otherwise.
template <class T>
T* Modal()
{
    return qobject_cast<T*>(QApplication::activeModalWidget());
}

// Runs `act` on the first modal window that is a T, as soon as one is on top, while `context`
// lives (a window may come only after a wait, the print server asked first, say).
template <class T>
void WhenModal(QObject* context, const std::function<void(T*)>& act)
{
    QTimer::singleShot(5, context, [context, act] {
        if (T* w = Modal<T>())
            act(w);
        else
            WhenModal<T>(context, act);
    });
}

// Clicks the print dialog's own "Imprimir", so that the checks made there run as for a user, answering
// "Sim" (or `replace`) when it asks whether to replace the file, and noting in `asked` what its own
// box said (a box that asks nothing is closed); a dialog still open after the click (the program
// refused what it was given) is closed.
void ClickImprimir(QPrintDialog* dialog, bool replace = true, QString* asked = nullptr);

// Runs `checks` on the preview once `ready` says so (polled from the preview's own event loop).
void When(const std::function<bool(report::PreviewDialog*)>& ready,
          const std::function<void(report::PreviewDialog*)>& checks);
// Runs `checks` on the preview once it has laid the whole report out: before that the preview
// defers the writing and printing buttons, and a slow machine may not be there at its first event.
void WhenLaidOut(const std::function<void(report::PreviewDialog*)>& checks);
// Prints the report to its preview, runs `inPreview` there once every page is laid out, then closes it.
void InPreview(report::Report& r, const std::function<void(report::PreviewDialog*)>& inPreview);

// A layout whose pages never end: a band ten metres tall on pages where the header leaves 0.0011 mm,
// just more than the least room a band is split over (9 090 910 pages without a limit on pages), and
// the message that stops it. The header ("cabecalho") is laid out once a page.
inline const char* const kRunawayLayout = R"({"name": "Fuga",
  "page": {"width": 210, "height": 100, "orientation": "landscape", "margins": {"top": 0, "bottom": 0}},
  "bands": {"header": {"name": "cabecalho", "height": 99.9989}, "title": {"height": 10000}}})";
inline QString RunawayMessage()
{
    return QString::fromUtf8(
        "Relatório \"Fuga\": a paginação passou de 100.000 páginas, mais do que qualquer relatório tem, e foi interrompida");
}

// A file's bytes; "(unreadable)" when it cannot be read.
QByteArray Contents(const QString& path);

// The text of the wait box on the screen (ui::RunWhileWaiting's, object name "waitBox"); empty when
// none is shown.
QString WaitBoxText();

// What a held write showed: the wait box's text, and whether the window painted meanwhile.
struct HeldWrite {
    QString shown;
    bool painted = false;
};
// Runs `write`, a save or a print from `preview` to `path`, over an earlier file of a few bytes put
// there first, with every file written in full or not at all (rtl::SafeFile) held at its commit:
// complete, not yet in place, as a slow disk would hold it, so that the wait box shows whatever the
// machine's speed. The hold ends once the box shows a text starting with `what` and the preview has
// painted its pages meanwhile (after a minute at most: a test whose box never shows fails instead of
// hanging); the earlier file is checked to be there untouched while the box shows.
HeldWrite WriteHeld(report::PreviewDialog* preview, const QString& path, const QString& what,
                    const std::function<void()>& write);

}  // namespace rt
