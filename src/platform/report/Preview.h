#pragma once
// The preview window: the laid-out pages one below the other (or one at a time), zoom, page
// navigation, the outline, printing and writing to a file. A report laid out within a tenth of a
// second opens complete; a longer one opens with the pages laid out so far and the layout goes on
// while the user reads: the page count and the outline grow, a page not laid out yet is waited for,
// printing and writing a file wait for the last page, and closing the window stops the layout. Only
// the pages in view are painted. Exec() returns when the window closes.

#include "platform/report/PageList.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <functional>
#include <vector>

class QAction;
class QLabel;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    PageView(const PageList& pages, QWidget* parent = nullptr);

    double Zoom() const { return zoom_; }  // percent
    void SetZoom(double percent);
    void FitWidth();
    void FitPage();
    bool Continuous() const { return continuous_; }
    void SetContinuous(bool on);
    // The pages shown: those laid out so far.
    int PageCount() const { return count_; }
    void SetPageCount(int count);
    int CurrentPage() const { return current_; }  // 0-based
    void GoToPage(int index, double yMm = 0);
    // Pages painted by the last paint event (the view paints only what it shows).
    int PaintedPages() const { return painted_; }

signals:
    void CurrentPageChanged(int index);
    void ZoomChanged(double percent);
    void PagePainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    double pxPerMm() const;
    QSizeF pagePx() const;
    double pageTop(int index) const;  // in content coordinates
    void updateScrollBars();
    void updateCurrent();

    const PageList& pages_;
    PageRenderer renderer_;
    double zoom_ = 100;
    bool continuous_ = true;
    int current_ = 0;
    int painted_ = 0;
    int count_ = 0;
};

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit PreviewDialog(Report& report, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // Shows the window as the report's preview settings say, lays the report out and returns when
    // the window is closed. Errors of the layout close the window and pass to the caller.
    int Exec();

    PageView* View() const { return view_; }
    QTreeWidget* Outline() const { return outline_; }
    // Whether every page is laid out.
    bool Complete() const { return complete_; }
    // Goes to a page (0-based), waiting for it when it is not laid out yet; past the last page of
    // a complete report, to the last page.
    void GoToPage(int index);
    // Writes the pages to `path`; a failure is shown in a message box and the preview stays open.
    // Only for a complete report.
    bool WriteToFile(const QString& path, FileFormat format);

public slots:
    void SaveToFile();  // "write to file": asks for the format and the file name
    void PrintPages();  // the system's print dialog, then the printer

signals:
    void LayoutFinished();

protected:
    void done(int result) override;

private:
    void pageDone();
    void showFirstPage();
    void finished();
    void showPages();
    void updateOutline();
    void updateActions();
    void showError(const QString& message);
    void pageChanged(int index);
    void whenComplete(const std::function<void()>& action);
    void setWaiting(bool on);

    Report& report_;
    PageList pages_;
    PageView* view_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QLabel* wait_ = nullptr;
    QAction* first_ = nullptr;
    QAction* prior_ = nullptr;
    QAction* next_ = nullptr;
    QAction* last_ = nullptr;
    bool complete_ = false;
    bool closed_ = false;
    bool shown_ = false;            // the layout has let the window show
    int wanted_ = -1;               // a page waited for; kLastPage: the last one
    std::function<void()> pending_; // printing or writing, waiting for the last page
    size_t outlineShown_ = 0;       // outline entries in the tree
    std::vector<QTreeWidgetItem*> outlineParents_;
    qint64 lastEvents_ = 0;         // when the layout last let the window work (ms)
};

}  // namespace report
