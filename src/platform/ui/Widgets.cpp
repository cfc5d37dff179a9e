#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

namespace ui {

namespace {

// A wait that ends within this time shows no box (ms): a box that flashes up says nothing.
constexpr int kWaitBoxDelayMs = 400;
// How often the window's thread looks whether the work has ended (ms).
constexpr int kWorkPollMs = 20;

// The box of a wait the user cannot end: what is awaited, in the colours of the program's other wait
// boxes; closing it is ignored.
class WaitBox : public QLabel {
public:
    WaitBox(const QString& text, QWidget* parent) : QLabel(text, parent, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("waitBox"));
        setAlignment(Qt::AlignCenter);
        QFont f = font();
        f.setBold(true);
        f.setPointSize(13);
        setFont(f);
        setStyleSheet(QStringLiteral("color: white; background: rgb(25, 60, 60); border: 1px solid rgb(40, 90, 90);"
                                     " padding: 12px 18px;"));
        setWindowModality(Qt::ApplicationModal);
    }

    // A new text, the box keeping its middle where it was.
    void Say(const QString& text)
    {
        const QPoint middle = geometry().center();
        setText(text);
        adjustSize();
        move(middle - rect().center());
    }

protected:
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

}  // namespace

QFont MakeFont(const QString& family, int pixelSize, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void SetBackground(QWidget* w, const QColor& color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

void ShowPainted(QWidget* w)
{
    if (w->isVisible()) {
        w->repaint();
        return;
    }
    QEventLoop loop;
    // Ends the wait at the window's first paint (the loop returns once that paint is flushed).
    class PaintWatch : public QObject {
    public:
        explicit PaintWatch(QEventLoop& l) : loop_(l) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                loop_.quit();
            return false;
        }

    private:
        QEventLoop& loop_;
    } watch(loop);
    w->installEventFilter(&watch);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    w->show();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    w->removeEventFilter(&watch);
}

void WaitProgress::Say(const QString& text)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    text_ = text;
    said_ = true;
}

bool WaitProgress::take(QString& text)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!said_)
        return false;
    text = text_;
    said_ = false;
    return true;
}

void RunWhileWaiting(const QString& what, const std::function<void(WaitProgress&)>& work)
{
    const QCoreApplication* app = QCoreApplication::instance();
    const bool window = qobject_cast<const QApplication*>(app) && QThread::currentThread() == app->thread();
    WaitProgress progress;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    // The window's wait, which the work ends the moment it is done (a short work is not held up to
    // the next look at the clock). It outlives the worker, which is joined first.
    std::optional<QEventLoop> loop;
    if (window)
        loop.emplace();
    QEventLoop* const wake = loop ? &*loop : nullptr;
    std::thread worker([&, wake] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
        done.store(true, std::memory_order_release);
        // by name: the call is queued and made inside Qt, whose own locks hand it over
        if (wake)
            QMetaObject::invokeMethod(wake, "quit", Qt::QueuedConnection);
    });
    {
        // the work ends only by itself: it is waited for on every way out
        struct Joined {
            std::thread& thread;
            ~Joined() { thread.join(); }
        } joined{worker};
        if (loop) {
            // The box is a child of the window that waits, which may go (and take the box with it)
            // before the wait ends: it is let go here only if it is still there.
            QPointer<WaitBox> box;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &*loop, [&] {
                if (done.load(std::memory_order_acquire)) {
                    loop->quit();
                    return;
                }
                QString text;
                if (box && progress.take(text))
                    box->Say(text);
            });
            poll.start(kWorkPollMs);
            // first without the user's input, which waits for the end; then the box, which holds it
            QTimer::singleShot(kWaitBoxDelayMs, &*loop, &QEventLoop::quit);
            loop->exec(QEventLoop::ExcludeUserInputEvents);
            if (!done.load(std::memory_order_acquire)) {
                QWidget* over = QApplication::activeWindow();
                box = new WaitBox(what, over);
                QString text;
                if (progress.take(text))
                    box->setText(text);
                box->adjustSize();
                if (over)  // over the middle of the window that waits
                    box->move(over->frameGeometry().center() - box->rect().center());
                box->show();
                loop->exec();
                delete box.data();
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void RunWhileWaiting(const QString& what, const std::function<void()>& work)
{
    RunWhileWaiting(what, [&work](WaitProgress&) { work(); });
}

GradientPanel::GradientPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void GradientPanel::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    if (ColorFrom == ColorTo) {
        p.fillRect(rect(), ColorFrom);
    } else {
        QLinearGradient g(0, 0, Direction == Qt::Horizontal ? width() : 0, Direction == Qt::Vertical ? height() : 0);
        g.setColorAt(0, ColorFrom);
        g.setColorAt(1, ColorTo);
        p.fillRect(rect(), g);
    }
    QFrame::paintEvent(e);
}

GradientPanel* MakeTitleBar(QWidget* parent, int height, Qt::Orientation direction)
{
    auto* p = new GradientPanel(parent);
    p->setObjectName(QStringLiteral("PnTitulo"));
    p->ColorFrom = QColor(64, 128, 128);
    p->ColorTo = QColor(83, 166, 167);
    p->Direction = direction;
    p->setFixedHeight(height);
    return p;
}

FlatSpeedButton::FlatSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::NoFocus);
}

void FlatSpeedButton::SetGlyphAbove(bool above)
{
    setToolButtonStyle(above ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
}

GroupBarGroup::GroupBarGroup(const QString& caption, QWidget* parent) : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("GroupCaption"));
    caption_->setContentsMargins(8, 4, 8, 4);
    caption_->setCursor(Qt::PointingHandCursor);
    caption_->setAutoFillBackground(true);
    QPalette pal = caption_->palette();
    pal.setColor(QPalette::Window, QColor(0, 96, 96));
    pal.setColor(QPalette::WindowText, Qt::white);
    caption_->setPalette(pal);
    caption_->installEventFilter(this);
    body_ = new QWidget(this);
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(4, 4, 4, 4);
    bodyLayout_->setSpacing(2);
    v->addWidget(caption_);
    v->addWidget(body_);
}

void GroupBarGroup::AddItem(QWidget* item)
{
    item->setParent(body_);
    bodyLayout_->addWidget(item);
}

void GroupBarGroup::SetOpened(bool open)
{
    opened_ = open;
    body_->setVisible(open);
}

bool GroupBarGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == caption_ && event->type() == QEvent::MouseButtonRelease)
        emit captionClicked(this);
    return QWidget::eventFilter(watched, event);
}

GroupBar::GroupBar(QWidget* parent) : GradientPanel(parent)
{
    ColorFrom = QColor(0, 128, 128);
    ColorTo = Qt::black;
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(GroupBorder, GroupBorder, GroupBorder, GroupBorder);
    layout_->setSpacing(GroupBorder);
    layout_->addStretch(1);
}

GroupBarGroup* GroupBar::AddGroup(const QString& caption)
{
    auto* g = new GroupBarGroup(caption, this);
    layout_->insertWidget(int(groups_.size()), g);
    groups_ << g;
    connect(g, &GroupBarGroup::captionClicked, this, [this](GroupBarGroup* x) { groupClicked(x); });
    return g;
}

void GroupBar::groupClicked(GroupBarGroup* g)
{
    const bool open = !g->Opened() || Exclusive;
    for (GroupBarGroup* other : groups_)
        if (Exclusive && other != g)
            other->SetOpened(false);
    g->SetOpened(open);
}

}  // namespace ui
