#include "platform/report/Preview.h"

#include "platform/rtl/Exceptions.h"

#include <QAction>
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

namespace report {

namespace {
constexpr int kGap = 12;  // pixels around and between pages
constexpr double kZoomSteps[] = {10, 25, 50, 75, 100, 125, 150, 200, 300, 400, 800};
}  // namespace

// ---------------------------------------------------------------------------------------------
// PageView

PageView::PageView(const PageList& pages, QWidget* parent)
    : QAbstractScrollArea(parent), pages_(pages), renderer_(pages)
{
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

double PageView::pxPerMm() const
{
    return viewport()->logicalDpiX() / 25.4 * zoom_ / 100.0;
}

QSizeF PageView::pagePx() const
{
    return QSizeF(pages_.width * pxPerMm(), pages_.height * pxPerMm());
}

double PageView::pageTop(int index) const
{
    return continuous_ ? kGap + index * (pagePx().height() + kGap) : kGap;
}

void PageView::SetZoom(double percent)
{
    percent = std::clamp(percent, 10.0, 800.0);
    if (std::abs(percent - zoom_) < 0.01)
        return;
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
    SetZoom(100.0 * width / (pages_.width * viewport()->logicalDpiX() / 25.4));
}

void PageView::FitPage()
{
    const double unit = viewport()->logicalDpiX() / 25.4;
    const double zx = (viewport()->width() - 2 * kGap) / (pages_.width * unit);
    const double zy = (viewport()->height() - 2 * kGap) / (pages_.height * unit);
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

void PageView::GoToPage(int index, double yMm)
{
    if (PageCount() == 0)
        return;
    index = std::clamp(index, 0, PageCount() - 1);
    if (!continuous_) {
        current_ = index;
        verticalScrollBar()->setValue(int(yMm * pxPerMm()));
        viewport()->update();
        emit CurrentPageChanged(current_);
        return;
    }
    verticalScrollBar()->setValue(int(std::lround(pageTop(index) - kGap + yMm * pxPerMm())));
    updateCurrent();
}

void PageView::updateScrollBars()
{
    const QSizeF page = pagePx();
    const int count = continuous_ ? PageCount() : std::min(1, PageCount());
    const double contentH = kGap + count * (page.height() + kGap);
    const double contentW = page.width() + 2 * kGap;
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentH)) - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(contentW)) - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void PageView::updateCurrent()
{
    if (!continuous_)
        return;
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

void PageView::scrollContentsBy(int, int)
{
    updateCurrent();
    viewport()->update();
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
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
    painted_ = 0;
    if (PageCount() == 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QSizeF page = pagePx();
    const double scrollY = verticalScrollBar()->value();
    const double x0 = std::max(double(kGap), (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    int first = current_, last = current_;
    if (continuous_) {
        first = std::max(0, int((scrollY - kGap) / (page.height() + kGap)));
        last = std::min(PageCount() - 1, int((scrollY + viewport()->height()) / (page.height() + kGap)));
    }
    for (int i = first; i <= last; ++i) {
        const QRectF r(x0, pageTop(i) - scrollY, page.width(), page.height());
        if (r.bottom() < 0 || r.top() > viewport()->height())
            continue;
        p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
        p.fillRect(r, Qt::white);
        p.save();
        p.translate(r.topLeft());
        p.setClipRect(QRectF(QPointF(0, 0), page));
        renderer_.Paint(p, i, pxPerMm(), zoom_ / 100.0);
        p.restore();
        ++painted_;
    }
}

// ---------------------------------------------------------------------------------------------
// PreviewDialog

PreviewDialog::PreviewDialog(Report& report, const PageList& pages, QWidget* parent)
    : QDialog(parent), report_(report), pages_(pages)
{
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(report.Title.isEmpty() ? QStringLiteral("Visualização") : report.Title);
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    auto add = [&](const char* name, const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    view_ = new PageView(pages, this);
    add("actPrint", QStringLiteral("Imprimir"), QKeySequence::Print, [this] { PrintPages(); });
    add("actSave", QStringLiteral("Gravar em arquivo"), QKeySequence::Save, [this] { SaveToFile(); });
    bar->addSeparator();
    add("actFirst", QStringLiteral("Primeira"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { view_->GoToPage(0); });
    add("actPrior", QStringLiteral("Anterior"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
        [this] { view_->GoToPage(view_->CurrentPage() - 1); });
    pageBox_ = new QSpinBox(bar);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    pageBox_->setRange(1, std::max(1, view_->PageCount()));
    pageBox_->setSuffix(QStringLiteral(" de %1").arg(view_->PageCount()));
    bar->addWidget(pageBox_);
    connect(pageBox_, &QSpinBox::editingFinished, this, [this] { view_->GoToPage(pageBox_->value() - 1); });
    add("actNext", QStringLiteral("Próxima"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
        [this] { view_->GoToPage(view_->CurrentPage() + 1); });
    add("actLast", QStringLiteral("Última"), QKeySequence(Qt::CTRL | Qt::Key_End),
        [this] { view_->GoToPage(view_->PageCount() - 1); });
    bar->addSeparator();
    add("actZoomOut", QStringLiteral("Reduzir"), QKeySequence::ZoomOut, [this] {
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
    buildOutline();
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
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

    connect(view_, &PageView::CurrentPageChanged, this, [this](int index) { pageChanged(index); });
    connect(view_, &PageView::ZoomChanged, this,
            [this](double z) { zoomLabel_->setText(QStringLiteral(" %1% ").arg(std::lround(z))); });
    view_->SetContinuous(report.Preview.Display == PageDisplay::Continuous);
    view_->SetZoom(report.Preview.Zoom);
    zoomLabel_->setText(QStringLiteral(" %1% ").arg(std::lround(view_->Zoom())));
    resize(1000, 760);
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
    return exec();
}

void PreviewDialog::pageChanged(int index)
{
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(index + 1);
}

void PreviewDialog::buildOutline()
{
    std::vector<QTreeWidgetItem*> parents;  // the last item of each level
    for (const OutlineEntry& e : pages_.outline) {
        auto* item = new QTreeWidgetItem(QStringList(e.text));
        item->setData(0, Qt::UserRole, e.page);
        item->setData(0, Qt::UserRole + 1, double(e.y));
        parents.resize(size_t(e.level) + 1, nullptr);
        QTreeWidgetItem* parent = nullptr;
        for (int l = e.level - 1; l >= 0 && !parent; --l)
            parent = parents[size_t(l)];
        if (parent)
            parent->addChild(item);
        else
            outline_->addTopLevelItem(item);
        parents[size_t(e.level)] = item;
    }
}

void PreviewDialog::showError(const QString& message)
{
    // not modal: the preview stays in use while the message is shown
    auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("previewError"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool PreviewDialog::WriteToFile(const QString& path, FileFormat format)
{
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
    const QString pdf = QStringLiteral("Documento PDF (*.pdf)");
    const QString xlsx = QStringLiteral("Planilha Excel (*.xlsx)");
    QFileDialog dialog(this, QStringLiteral("Gravar em arquivo"));
    dialog.setObjectName(QStringLiteral("saveDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({pdf, xlsx});
    const FileFormat proposed = report_.File.DefaultFormat;
    dialog.selectNameFilter(proposed == FileFormat::Pdf ? pdf : xlsx);
    const QString name = report_.ProposedFileName(proposed);
    dialog.setDirectory(QFileInfo(name).path());
    dialog.selectFile(QFileInfo(name).fileName());
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const FileFormat f = filter == pdf ? FileFormat::Pdf : FileFormat::Xlsx;
        dialog.setDefaultSuffix(f == FileFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
        dialog.selectFile(QFileInfo(report_.ProposedFileName(f)).fileName());
    });
    dialog.setDefaultSuffix(proposed == FileFormat::Pdf ? QStringLiteral("pdf") : QStringLiteral("xlsx"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const FileFormat format = dialog.selectedNameFilter() == xlsx ? FileFormat::Xlsx : FileFormat::Pdf;
    WriteToFile(dialog.selectedFiles().first(), format);
}

void PreviewDialog::PrintPages()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report_.Title);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, view_->PageCount()));
    ProposeUserFolder(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        report_.PrintToPrinter(pages_, printer);
    } catch (const rtl::Exception& e) {
        showError(e.Message());
    }
}

}  // namespace report
