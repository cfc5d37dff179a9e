#pragma once
// The preview window: the laid-out pages one below the other (or one at a time), zoom, page
// navigation, the outline, printing and writing to a file. Only the pages in view are painted, so a
// report of thousands of pages opens at once. Exec() returns when the window is closed.

#include "platform/report/PageList.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"

#include <QAbstractScrollArea>
#include <QDialog>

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
    int PageCount() const { return int(pages_.pages.size()); }
    int CurrentPage() const { return current_; }  // 0-based
    void GoToPage(int index, double yMm = 0);
    // Pages painted by the last paint event (the view paints only what it shows).
    int PaintedPages() const { return painted_; }

signals:
    void CurrentPageChanged(int index);
    void ZoomChanged(double percent);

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
};

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    PreviewDialog(Report& report, const PageList& pages, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    // Shows the window as the report's preview settings say and returns when it is closed.
    int Exec();

    PageView* View() const { return view_; }
    QTreeWidget* Outline() const { return outline_; }
    // Writes the pages to `path`; a failure is shown in a message box and the preview stays open.
    bool WriteToFile(const QString& path, FileFormat format);

public slots:
    void SaveToFile();  // "write to file": asks for the format and the file name
    void PrintPages();  // the system's print dialog, then the printer

private:
    void buildOutline();
    void showError(const QString& message);
    void pageChanged(int index);

    Report& report_;
    const PageList& pages_;
    PageView* view_ = nullptr;
    QTreeWidget* outline_ = nullptr;
    QSpinBox* pageBox_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
};

}  // namespace report
