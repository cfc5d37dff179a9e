/*
 * Shows a laid-out report in a window, lays it out while the window is already open, and prints it
 * or writes it to a file. PageView is a scroll area over the shared PageList: it derives pixel
 * sizes from logical DPI and zoom, and stacks pages with kGap around them or shows one page at a
 * time. PreviewDialog::Exec shows the window and runs Report::Paginate, whose per-page hook grows
 * the view's page count, shows the first pages after kFirstShowMs and lets the window process
 * events every kLayoutSliceMs. A page asked for too early is kept in wanted_, and a print or save
 * asked for too early is kept in pending_; pageDone or finished carries them out. Closing the
 * window sets closed_, and the hook then throws LayoutStopped to end the layout.
 */
#include "platform/report/Preview.h"

#include "platform/report/ReportErrors.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SafeFile.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

namespace report {

namespace {
constexpr int kGap = 12;  // pixels around and between pages
// The steps used by the zoom-in and zoom-out buttons; their ends match the 10 to 800 range that
// SetZoom clamps to.
constexpr double kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 800};
// Used as a wanted_ value meaning "the last page": no laid-out count reaches it, so pageDone
// leaves it alone and finished turns it into the real last page.
constexpr int kLastPage = std::numeric_limits<int>::max();
constexpr qint64 kFirstShowMs = 100;   // a layout still running after this shows its first pages
constexpr qint64 kLayoutSliceMs = 40;  // then it lets the window work at least this often

// Thrown from the layout's page hook when the window has been closed: it ends the layout.
struct LayoutStopped {};

// The folder the user last wrote a file to from a preview: "write to file" proposes it next.
QString g_lastFolder;

// The file chooser of "write to file": before it asks whether to replace a file, a name that names
// no file, or one that may not be written over (a read-only file, a folder reached through a link, a
// device...), is refused with a message and the chooser stays open. A folder's name opens it, as
// the chooser does.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    // Checks only the first selected name. A folder skips the checks and reaches
    // QFileDialog::accept, which opens it. A non-empty text from CannotReplaceText, given both the
    // typed path and the path with links followed, is a refusal.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (!files.isEmpty() && !QFileInfo(files.first()).isDir()) {
            const QString path = files.first();
            if (rtl::NamesNoFile(path)) {
                ui::ShowMessageBox(QStringLiteral("Não foi possível gravar: falta o nome do arquivo."), windowTitle(),
                                   ui::MsgIcon::Warning);
                return;
            }
            if (const QString refused = CannotReplaceText(path, rtl::FollowLinks(path)); !refused.isEmpty()) {
                ui::ShowMessageBox(refused, windowTitle(), ui::MsgIcon::Warning);
                return;
            }
        }
        QFileDialog::accept();
    }
};
}  // namespace

// ---------------------------------------------------------------------------------------------
// PageView

PageView::PageView(const PageList& pages, QWidget* parent)
    : QAbstractScrollArea(parent), pages_(pages), renderer_(pages), count_(int(pages.pages.size()))
{
    // paintEvent fills the whole viewport with grey itself, so the widget's own background fill is
    // not needed.
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

double PageView::pxPerMm() const
{
    // Logical DPI divided by 25.4 gives pixels per millimetre at 100%. At 96 dpi and 150% zoom
    // this is 96 / 25.4 × 1.5 ≈ 5.67.
    return viewport()->logicalDpiX() / 25.4 * zoom_ / 100.0;
}

QSizeF PageView::pagePx() const
{
    return QSizeF(pages_.width * pxPerMm(), pages_.height * pxPerMm());
}

double PageView::pageTop(int index) const
{
    // In continuous mode, page n starts after n page heights plus their gaps. With a 1000 px page,
    // index 2 starts at 12 + 2 × 1012 = 2036. In single-page mode the shown page always starts at
    // kGap.
    return continuous_ ? kGap + index * (pagePx().height() + kGap) : kGap;
}

void PageView::SetZoom(double percent)
{
    percent = std::clamp(percent, 10.0, 800.0);
    // A change under 0.01 does nothing, so the view neither rescrolls nor emits ZoomChanged.
    if (std::abs(percent - zoom_) < 0.01)
        return;
    // Zooming scales every scroll position, so the current page is remembered and scrolled back to
    // its top once the ranges are rebuilt.
    const int page = current_;
    zoom_ = percent;
    updateScrollBars();
    GoToPage(page);
    viewport()->update();
    emit ZoomChanged(zoom_);
}

void PageView::FitWidth()
{
    const double width = viewport()->width() - 2 * kGap;
    // Makes the page width equal the viewport width minus both gaps. With an 800 px viewport, 96
    // dpi and a 210 mm page: 776 / 793.7 gives about 97.8%.
    SetZoom(100.0 * width / (pages_.width * viewport()->logicalDpiX() / 25.4));
}

void PageView::FitPage()
{
    const double unit = viewport()->logicalDpiX() / 25.4;
    const double zx = (viewport()->width() - 2 * kGap) / (pages_.width * unit);
    const double zy = (viewport()->height() - 2 * kGap) / (pages_.height * unit);
    // The smaller of the two ratios lets both the width and the height fit.
    SetZoom(100.0 * std::min(zx, zy));
}

void PageView::SetContinuous(bool on)
{
    if (on == continuous_)
        return;
    const int page = current_;
    continuous_ = on;
    updateScrollBars();
    GoToPage(page);
    viewport()->update();
}

void PageView::SetPageCount(int count)
{
    if (count == count_)
        return;
    count_ = count;
    // When the count shrinks, the current page is pulled back onto the last page, or to 0 when
    // there are no pages.
    if (current_ >= count_)
        current_ = std::max(0, count_ - 1);
    updateScrollBars();
    viewport()->update();
}

void PageView::GoToPage(int index, double yMm)
{
    if (PageCount() == 0)
        return;
    index = std::clamp(index, 0, PageCount() - 1);
    // In single-page mode the scroll range covers one page, so yMm is an offset within it.
    // CurrentPageChanged is emitted even when the page is unchanged.
    if (!continuous_) {
        current_ = index;
        verticalScrollBar()->setValue(int(yMm * pxPerMm()));
        viewport()->update();
        emit CurrentPageChanged(current_);
        return;
    }
    // Scrolling to pageTop − kGap leaves the page's top edge kGap below the viewport top. The
    // scroll bar may clamp this value near the end, so current_ is then derived from the actual
    // scroll position, not from index.
    verticalScrollBar()->setValue(int(std::lround(pageTop(index) - kGap + yMm * pxPerMm())));
    updateCurrent();
}

void PageView::updateScrollBars()
{
    const QSizeF page = pagePx();
    // In single-page mode the content is one page tall, or nothing when there are no pages.
    const int count = continuous_ ? PageCount() : std::min(1, PageCount());
    const double contentH = kGap + count * (page.height() + kGap);
    const double contentW = page.width() + 2 * kGap;
    // The range is the content height minus the viewport height, floored at 0 when everything
    // fits.
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentH)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentW)) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PageView::updateCurrent()
{
    if (!continuous_)
        return;
    // The current page is the one whose slot holds a point a third of the way down the viewport.
    // With a 1000 px page, scroll 2000 and a 600 px viewport: probe = 2200, and (2200 − 6) / 1012
    // ≈ 2.17 gives index 2.
    const double probe = verticalScrollBar()->value() + viewport()->height() / 3.0;
    const int index = std::clamp(int((probe - kGap / 2.0) / (pagePx().height() + kGap)), 0, std::max(0, PageCount() - 1));
    if (index != current_) {
        current_ = index;
        emit CurrentPageChanged(current_);
    }
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The offsets are ignored: paintEvent works from the scroll bar values, so the whole viewport is
// repainted.
void PageView::scrollContentsBy(int, int)
{
    updateCurrent();
    viewport()->update();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each wheel notch changes the zoom by 10%, upward to enlarge. SetZoom clamps the result
        // to its range.
        SetZoom(zoom_ * (event->angleDelta().y() > 0 ? 1.1 : 1 / 1.1));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(128, 128, 128));
    // Reset on every paint, so PaintedPages counts only the latest paint, including an empty one.
    painted_ = 0;
    if (PageCount() == 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF page = pagePx();
    const double scrollY = verticalScrollBar()->value();
    // Centres the page when it is narrower than the viewport and keeps a kGap margin otherwise,
    // then shifts it by the horizontal scroll.
    const double x0 = std::max(double(kGap), (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    int first = current_, last = current_;
    if (continuous_) {
        // The first and last slots touching the viewport are computed from the scroll offset. The
        // loop below still skips any page lying fully outside.
        first = std::max(0, int((scrollY - kGap) / (page.height() + kGap)));
        last = std::min(PageCount() - 1, int((scrollY + viewport()->height()) / (page.height() + kGap)));
    }
    for (int i = first; i <= last; ++i) {
        const QRectF r(x0, pageTop(i) - scrollY, page.width(), page.height());
        if (r.bottom() < 0 || r.top() > viewport()->height())
            continue;
        // A dark rectangle offset by 3 px serves as the page's shadow.
        p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(r, Qt::white);
        p.save();
        p.translate(r.topLeft());
        // The clip is in page coordinates after the translate, so the renderer cannot draw outside
        // the page.
        p.setClipRect(QRectF(QPointF(0, 0), page));
        renderer_.Paint(p, i, pxPerMm(), zoom_ / 100.0);
        p.restore();
        ++painted_;
    }
    if (painted_)
        emit PagePainted();
}

// ---------------------------------------------------------------------------------------------
// PreviewDialog

PreviewDialog::PreviewDialog(Report& report, QWidget* parent) : QDialog(parent), report_(report)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.Title.isEmpty() ? QStringLiteral("Visualização") : report.Title);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    // Creates a toolbar action with an object name, an optional shortcut and a handler. It returns
    // the action so the navigation actions can be enabled and disabled later.
    auto add = [&](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // The view keeps a reference to pages_, which Paginate fills later, so it always reads the
    // pages laid out so far.
    view_ = new PageView(pages_, this);
    add("actPrint", QStringLiteral("Imprimir"), QKeySequence::Print, [this] { PrintPages(); });
    add("actSave", QStringLiteral("Gravar em arquivo"), QKeySequence::Save, [this] { SaveToFile(); });
    bar->addSeparator();
    first_ = add("actFirst", QStringLiteral("Primeira"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { GoToPage(0); });
    prior_ = add("actPrior", QStringLiteral("Anterior"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                 [this] { GoToPage(view_->CurrentPage() - 1); });
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    bar->addWidget(pageBox_);
    // Acting on editingFinished means typing digits does not jump on each key. The box is 1-based.
    connect(pageBox_, &QSpinBox::editingFinished, this, [this] { GoToPage(pageBox_->value() - 1); });
    next_ = add("actNext", QStringLiteral("Próxima"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                [this] { GoToPage(view_->CurrentPage() + 1); });
    last_ = add("actLast", QStringLiteral("Última"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { GoToPage(kLastPage); });
    bar->addSeparator();
    add("actZoomOut", QStringLiteral("Reduzir"), QKeySequence::ZoomOut, [this] {
        // Picks the largest step more than 0.5 below the current zoom, or 10 when there is none.
        // From 97.8% this gives 75.
        double next = kZoomSteps[0];
        for (double z : kZoomSteps)
            if (z < view_->Zoom() - 0.5)
                next = z;
        view_->SetZoom(next);
    });
    zoomLabel_ = new QLabel(bar);
    zoomLabel_->setObjectName(QStringLiteral("zoomLabel"));
    bar->addWidget(zoomLabel_);
    add("actZoomIn", QStringLiteral("Ampliar"), QKeySequence::ZoomIn, [this] {
        // Picks the first step more than 0.5 above the current zoom. At 800 nothing happens.
        for (double z : kZoomSteps)
            if (z > view_->Zoom() + 0.5) {
                view_->SetZoom(z);
                return;
            }
    });
    add("actZoom100", QStringLiteral("Tamanho real"), QKeySequence(), [this] { view_->SetZoom(100); });
    add("actFitWidth", QStringLiteral("Largura da página"), QKeySequence(), [this] { view_->FitWidth(); });
    add("actFitPage", QStringLiteral("Página inteira"), QKeySequence(), [this] { view_->FitPage(); });
    bar->addSeparator();
    add("actClose", QStringLiteral("Fechar"), QKeySequence(), [this] { accept(); });

    outline_ = new QTreeWidget(this);
    outline_->setObjectName(QStringLiteral("outline"));
    outline_->setHeaderHidden(true);
    outline_->setVisible(report.Preview.Outline);
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // The data was stored by updateOutline as page and y in millimetres. Outline entries only
        // point at pages already laid out, so the view is called directly.
        view_->GoToPage(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toDouble());
    });

    auto* split = new QSplitter(this);
    split->addWidget(outline_);
    split->addWidget(view_);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 900});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(split, 1);

    // the wait box of a page or an action that waits for the layout
    wait_ = new QLabel(QStringLiteral("Aguarde..."), this);
    wait_->setObjectName(QStringLiteral("previewWait"));
    wait_->setAlignment(Qt::AlignCenter);
    wait_->setFixedSize(187, 45);
    QFont waitFont = wait_->font();
    waitFont.setBold(true);
    waitFont.setPointSize(13);
    wait_->setFont(waitFont);
    wait_->setStyleSheet(QStringLiteral("color: white; background: rgb(25, 60, 60); border: 1px solid rgb(40, 90, 90);"));
    wait_->hide();

    connect(view_, &PageView::CurrentPageChanged, this, [this](int index) { pageChanged(index); });
    connect(view_, &PageView::ZoomChanged, this,
            [this](double z) { zoomLabel_->setText(QStringLiteral(" %1% ").arg(std::lround(z))); });
    view_->SetContinuous(report.Preview.Display == PageDisplay::Continuous);
    view_->SetZoom(report.Preview.Zoom);
    // Set explicitly because SetZoom emits no ZoomChanged when the zoom stays at its 100 default.
    zoomLabel_->setText(QStringLiteral(" %1% ").arg(std::lround(view_->Zoom())));
    resize(1000, 760);
    // Fills the page box and buttons before any page exists, showing "0..." as the count.
    showPages();
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::Exec()
{
    if (report_.Preview.Maximized) {
        // fill the screen also where no window manager honours the maximised state
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // show() returns at once, unlike exec(), so the layout can run inside this call while the
    // window stays modal.
    setWindowModality(Qt::ApplicationModal);
    show();
    QElapsedTimer clock;
    clock.start();
    try {
        report_.Paginate(pages_, [this, &clock] {
            pageDone();
            // a short layout ends before the window shows; a long one shows what is laid out so far
            if (!shown_) {
                // Before 100 ms nothing is shown. A layout that ends sooner first appears through
                // exec() below, already complete.
                if (clock.elapsed() < kFirstShowMs)
                    return;
                shown_ = true;
                showFirstPage();
                lastEvents_ = clock.elapsed();
            }
            // the window works between slices of the layout: painting, scrolling, closing
            if (clock.elapsed() - lastEvents_ >= kLayoutSliceMs) {
                showPages();
                // User actions run here; a close reaches done(), and the check below catches it.
                QCoreApplication::processEvents();
                lastEvents_ = clock.elapsed();
            }
            if (closed_)
                throw LayoutStopped();
        });
    } catch (const LayoutStopped&) {
        // Closed during layout: the result comes from done().
        return result();
    } catch (...) {
        // Any other layout error hides the window before passing on, so a modal window is not left
        // on screen.
        hide();
        throw;
    }
    finished();
    if (closed_)
        return result();
    // The window is already visible; exec() enters its modal loop until the user closes it.
    return exec();
}

// The pages laid out so far are painted as soon as the window is on the screen, before the layout
// goes on.
void PreviewDialog::showFirstPage()
{
    showPages();
    QElapsedTimer waited;
    waited.start();
    // Polls for up to 500 ms, with 1 ms pauses, until the windowing system exposes the window. It
    // stops early if the window is closed, hidden or has no native window.
    while (!closed_ && isVisible() && windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    if (!closed_)
        view_->viewport()->repaint();
}

void PreviewDialog::done(int r)
{
    // closed_ makes the layout hook stop. Clearing pending_ keeps a queued print or save from
    // running after the close.
    closed_ = true;
    pending_ = nullptr;
    setWaiting(false);
    QDialog::done(r);
}

void PreviewDialog::pageDone()
{
    view_->SetPageCount(int(pages_.pages.size()));
    // A wanted page is honoured once it is laid out. The wait box stays up only while a print or
    // save is still pending.
    if (wanted_ >= 0 && wanted_ != kLastPage && wanted_ < view_->PageCount()) {
        const int page = wanted_;
        wanted_ = -1;
        setWaiting(bool(pending_));
        showPages();
        view_->GoToPage(page);
    }
}

void PreviewDialog::finished()
{
    complete_ = true;
    view_->SetPageCount(int(pages_.pages.size()));
    showPages();
    if (wanted_ >= 0) {
        // Clamps to the real last page: a wanted 50 in a 30-page report, or kLastPage, gives 29.
        const int page = std::min(wanted_, view_->PageCount() - 1);
        wanted_ = -1;
        view_->GoToPage(page);
    }
    setWaiting(false);
    if (pending_) {
        // run from the window's own loop, as a click would
        QTimer::singleShot(0, this, [this] {
            auto action = std::move(pending_);
            pending_ = nullptr;
            if (action && !closed_)
                action();
        });
    }
    emit LayoutFinished();
}

// The page count, the outline and the buttons as far as the layout has gone.
void PreviewDialog::showPages()
{
    const int count = view_->PageCount();
    const QSignalBlocker block(pageBox_);
    // While the layout runs, the large range lets the user type a page not laid out yet; GoToPage
    // then waits for it.
    pageBox_->setRange(1, complete_ ? std::max(1, count) : 999999);
    pageBox_->setSuffix(complete_ ? QStringLiteral(" de %1").arg(count) : QStringLiteral(" de %1...").arg(count));
    pageBox_->setValue(view_->CurrentPage() + 1);
    updateOutline();
    updateActions();
}

void PreviewDialog::updateActions()
{
    const int page = view_->CurrentPage();
    const int count = view_->PageCount();
    first_->setEnabled(page > 0);
    prior_->setEnabled(page > 0);
    // Until the layout ends, Next and Last stay enabled even on the last page laid out, since more
    // may follow.
    const bool more = !complete_ || page < count - 1;
    next_->setEnabled(more);
    last_->setEnabled(more);
}

void PreviewDialog::GoToPage(int index)
{
    index = std::max(0, index);
    if (index < view_->PageCount()) {
        view_->GoToPage(index);
        return;
    }
    if (complete_) {
        view_->GoToPage(view_->PageCount() - 1);
        return;
    }
    // Only the latest request is kept; a later one replaces an earlier wanted page.
    wanted_ = index;
    setWaiting(true);
}

void PreviewDialog::whenComplete(const std::function<void()>& action)
{
    if (complete_) {
        action();
        return;
    }
    // Only one action waits; a second request replaces the first.
    pending_ = action;
    setWaiting(true);
}

void PreviewDialog::setWaiting(bool on)
{
    if (on) {
        // Centred on the dialog's size at the moment it is shown, and raised above the splitter.
        wait_->move((width() - wait_->width()) / 2, (height() - wait_->height()) / 2);
        wait_->raise();
    }
    wait_->setVisible(on);
}

void PreviewDialog::pageChanged(int index)
{
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(index + 1);
    updateActions();
}

void PreviewDialog::updateOutline()
{
    // A shorter outline than the entries already shown means it was rebuilt, so the tree starts
    // over.
    if (outlineShown_ > pages_.outline.size()) {  // a second pass started over
        outline_->clear();
        outlineShown_ = 0;
        outlineParents_.clear();
    }
    for (; outlineShown_ < pages_.outline.size(); ++outlineShown_) {
        const OutlineEntry& e = pages_.outline[outlineShown_];
        auto* item = new QTreeWidgetItem(QStringList(e.text));
        item->setData(0, Qt::UserRole, e.page);
        item->setData(0, Qt::UserRole + 1, double(e.y));
        // Resizing to level + 1 also drops deeper parents. For levels 0, 1, 2, 1, the fourth entry
        // cuts the vector to 2, so a stale level-2 item can no longer become a parent.
        outlineParents_.resize(size_t(e.level) + 1, nullptr);
        QTreeWidgetItem* parent = nullptr;
        // Searches upward past levels with no item, so a level-2 entry with no level-1 item above
        // it hangs under the level-0 item.
        for (int l = e.level - 1; l >= 0 && !parent; --l)
            parent = outlineParents_[size_t(l)];
        if (parent)
            parent->addChild(item);
        else
            outline_->addTopLevelItem(item);
        outlineParents_[size_t(e.level)] = item;
    }
}

void PreviewDialog::showError(const QString& message)
{
    // not modal: the preview stays in use while the message is shown
    auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("previewError"));
    // open() returns at once, and the box deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool PreviewDialog::WriteToFile(const QString& path, FileFormat format)
{
    // Returns false without any message while the layout is still running.
    if (!complete_)
        return false;
    try {
        report_.WriteFile(pages_, path, format);
        return true;
    } catch (const rtl::Exception& e) {
        showError(e.Message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void PreviewDialog::SaveToFile()
{
    if (!complete_) {
        // Waits for the last page, then runs this method again with complete_ set.
        whenComplete([this] { SaveToFile(); });
        return;
    }
    const QString pdf = QStringLiteral("Documento PDF (*.pdf)");
    const QString xlsx = QStringLiteral("Planilha Excel (*.xlsx)");
    SaveDialog dialog(this, QStringLiteral("Gravar em arquivo"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    // The widget-based chooser is required so that SaveDialog::accept takes effect.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({pdf, xlsx});
    const FileFormat proposed = report_.File.DefaultFormat;
    dialog.selectNameFilter(proposed == FileFormat::Pdf ? pdf : xlsx);
    const QString name = report_.ProposedFileName(proposed);
    // Uses the last folder written to if it still exists; otherwise uses the folder of the
    // proposed name.
    dialog.setDirectory(!g_lastFolder.isEmpty() && QFileInfo(g_lastFolder).isDir() ? g_lastFolder : QFileInfo(name).path());
    dialog.selectFile(QFileInfo(name).fileName());
    // Changing the filter swaps the default suffix and the proposed name. Capturing by reference
    // is valid because the dialog lives until exec returns.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const FileFormat f = filter == pdf ? FileFormat::Pdf : FileFormat::Xlsx;
        dialog.setDefaultSuffix(f == FileFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
        dialog.selectFile(QFileInfo(report_.ProposedFileName(f)).fileName());
    });
    dialog.setDefaultSuffix(proposed == FileFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Any filter other than the spreadsheet one writes PDF.
    const FileFormat format = dialog.selectedNameFilter() == xlsx ? FileFormat::Xlsx : FileFormat::Pdf;
    const QString chosen = dialog.selectedFiles().first();
    // the next save proposes the folder written to, not one where writing failed
    if (WriteToFile(chosen, format))
        g_lastFolder = QFileInfo(chosen).absolutePath();
}

void PreviewDialog::PrintPages()
{
    if (!complete_) {
        whenComplete([this] { PrintPages(); });
        return;
    }
    // A non-empty text is the reason printing cannot go ahead.
    if (const QString silent = PrintServerSilent(); !silent.isEmpty()) {
        showError(QStringLiteral("Não foi possível imprimir: %1.").arg(silent));
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_.Title);
    QPrintDialog dialog(&printer, this);
    // The page range offered is limited to the pages laid out.
    dialog.setMinMax(1, std::max(1, view_->PageCount()));
    ProposeUserFolder(dialog);
    CheckPrintChoice(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        report_.PrintToPrinter(pages_, printer);
    } catch (const rtl::Exception& e) {
        showError(e.Message());
    }
}

}  // namespace report
