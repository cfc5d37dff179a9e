#include "platform/ui/Widgets.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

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
