#pragma once
// The one painter of page lists: the preview, the printer and the PDF writer all draw through it.

#include "platform/report/PageList.h"

#include <QFont>
#include <QPageLayout>
#include <functional>
#include <memory>
#include <QString>
#include <vector>

class QPainter;
class QPrintDialog;
class QPrinter;

namespace ui {
class WaitProgress;
}

namespace report {

class PageRenderer {
public:
    explicit PageRenderer(const PageList& pages) : pages_(pages) {}
    // Paints page `index` with the paper's top-left corner at the painter's origin. `pxPerMm` is the
    // device's pixels per millimetre times the zoom, `zoom` the zoom alone (it scales the fonts, whose
    // point sizes the device already resolves at its own resolution).
    void Paint(QPainter& painter, int index, double pxPerMm, double zoom);
    // Paints every colour as the grey of its brightness (a printer set to print in grey).
    void SetGrayscale(bool gray) { grayscale_ = gray; }

private:
    const QFont& font(int index, double zoom);
    QColor color(QRgb rgba) const;
    const PageList& pages_;
    std::vector<QFont> fonts_;
    double fontsZoom_ = 0;
    bool grayscale_ = false;
};

// The paper of a page list: its size and orientation, no margins.
QPageLayout PaperLayout(const PageList& pages);

// What a writer of pages says as it goes: `done` pages of `total` made so far.
using PagesDone = std::function<void(int done, int total)>;

// The pages done, said in the wait box of a work run while the window waits (ui::RunWhileWaiting):
// "Gravando o arquivo PDF... página 120 de 2178", `what` being "Gravando o arquivo PDF...".
PagesDone SayPagesDone(ui::WaitProgress& progress, const QString& what);

struct PdfInfo {
    QString Title;
    QString Author;
    QString Creator;  // the application
    bool PdfA = false;
};

// Writes the pages as a PDF (PdfWriter.cpp). The file appears complete or not at all: it is written
// beside the target under a temporary name and renamed at the end. Raises EReportError naming the path.
// `pagesDone`, when given, hears of the pages as they go. From any thread, the pages staying as they
// are meanwhile.
void WritePdf(const PageList& pages, const QString& path, const PdfInfo& info, const PagesDone& pagesDone = {});
// The same through the painter's engine, for pages holding a character this writer's fonts cannot
// embed (WritePdf and PdfStream fall back to it).
void WritePdfThroughPainter(const PageList& pages, const QString& path, const PdfInfo& info,
                            const PagesDone& pagesDone = {});

// A PDF written while the report is laid out: complete pages go to the file as they come, so the
// pages need not be kept. As WritePdf, the file appears complete (Finish) or not at all.
class PdfStream {
public:
    PdfStream(const QString& path, const PdfInfo& info);
    ~PdfStream();
    // Writes pages [Written(), upTo) of `pages`; false (nothing written) when a font of theirs cannot
    // be embedded by this writer: WritePdf then writes the whole list through the painter. The pages
    // are written while the caller goes on (the next Write, Finish or Restart waits for them); their
    // items may go at once, the characters they show (the page list's TextStore) only once that
    // next call returns.
    bool Write(const PageList& pages, int upTo);
    int Written() const;
    // Drops what was written: the layout starts over.
    void Restart();
    // Writes the remaining pages, the fonts and the end of the file, and puts the file in place;
    // false (nothing more written) when a font of the remaining pages cannot be embedded, as Write.
    bool Finish(const PageList& pages);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Prints on a printer the print dialog has set up (Printing.cpp): the pages, copies, order and colour
// it chose; the page size and orientation are the report's. A printer that writes a PDF file writes it
// in full or not at all, as WritePdf; a job goes to the print system whole, and one the print system
// does not take in full is cancelled. The document is made, and the job sent, on a thread of its own
// while the window waits (ui::RunWhileWaiting), the wait box saying the pages done. Raises
// EReportError with the cause.
void PrintPages(const PageList& pages, QPrinter& printer);

// Before the system's print dialog: the print system's own calls, which the printer and the dialog
// make on the window's thread, wait for a print server that stops answering for minutes. The server
// is asked here from a thread of its own, within the print's wait (the window working meanwhile):
// the cause ("o servidor de impressão ... não responde") when it did not answer; empty when it did,
// or when none could be reached at once (the dialog then offers no printer, without a wait).
QString PrintServerSilent();

// What the system's print dialog is given is looked at by the program before the dialog's own check,
// which waits on the print server for minutes when it stops answering, opens the file chosen to see
// whether it can be written (waiting for ever on a pipe without a reader), and for a link to a file
// not there yet makes that file empty and removes the link. A queue that does not exist, or whose
// server does not answer within the print's wait, is said in a message (the dialog then closes: it
// would wait on that server too); a file name of blanks, or one that is not a regular file (or a
// link to one), is refused in a message and the dialog stays open; the dialog checks the file a link
// names, and the printer keeps the link.
void CheckPrintChoice(QPrintDialog& dialog);

}  // namespace report
