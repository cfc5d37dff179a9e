#pragma once
// Small stand-ins for the component pack's widgets: a gradient panel, a flat speed button and a
// group bar with collapsible groups.

#include <QColor>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QToolButton>
#include <functional>
#include <mutex>

class QLabel;
class QVBoxLayout;

namespace ui {

// A font by family, pixel height and weight, as the layouts give them.
QFont MakeFont(const QString& family, int pixelSize, bool bold = false);

// Fills the widget's background with a plain colour.
void SetBackground(QWidget* w, const QColor& color);

// Shows a window and returns once it is on screen and painted (or after a second at most): for a
// wait box shown before work that holds the event loop, which would otherwise map and paint it only
// when the work is done. Input meanwhile waits for the loop that follows.
void ShowPainted(QWidget* w);

// What a work run by RunWhileWaiting says of its course, from its own thread: the wait box shows the
// last text said in place of the first ("Gravando o arquivo PDF... página 120 de 2178").
class WaitProgress {
public:
    void Say(const QString& text);

private:
    friend void RunWhileWaiting(const QString&, const std::function<void(WaitProgress&)>&);
    // The text said since the last call, if any (the window's thread).
    bool take(QString& text);

    std::mutex mutex_;
    QString text_;
    bool said_ = false;
};

// Runs `work` on a thread of its own and returns when it has ended, passing on what it threw. On
// the program's window thread the windows keep working meanwhile (painting, timers), and when the
// work goes on for a moment a wait box (object name "waitBox") says `what` is awaited, or what the
// work said of its course since, and holds the input to the other windows until the end. `work`
// must not touch widgets, and what it reads must stay as it is until it ends.
void RunWhileWaiting(const QString& what, const std::function<void(WaitProgress&)>& work);
// The same for a work that says nothing of its course.
void RunWhileWaiting(const QString& what, const std::function<void()>& work);

// A panel filled with a vertical (or horizontal) two-colour gradient, or a plain colour.
class GradientPanel : public QFrame {
    Q_OBJECT
public:
    explicit GradientPanel(QWidget* parent = nullptr);
    QColor ColorFrom = Qt::black;
    QColor ColorTo = Qt::black;
    Qt::Orientation Direction = Qt::Vertical;

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The statement windows' title bar: the teal gradient RGB(64,128,128) to RGB(83,166,167).
GradientPanel* MakeTitleBar(QWidget* parent, int height, Qt::Orientation direction);

// A flat button: no frame until the mouse is over it, glyph beside or above the caption.
class FlatSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit FlatSpeedButton(QWidget* parent = nullptr);
    void SetGlyphAbove(bool above);
};

// One group of a group bar: a caption band and its items below it.
class GroupBarGroup : public QWidget {
    Q_OBJECT
public:
    GroupBarGroup(const QString& caption, QWidget* parent = nullptr);
    void AddItem(QWidget* item);
    bool Opened() const { return opened_; }
    void SetOpened(bool open);
    QLabel* CaptionLabel() const { return caption_; }

signals:
    void captionClicked(GroupBarGroup* group);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* caption_;
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
    bool opened_ = true;
};

// A vertical bar of groups on a gradient; in exclusive mode one group is open at a time.
class GroupBar : public GradientPanel {
    Q_OBJECT
public:
    explicit GroupBar(QWidget* parent = nullptr);
    GroupBarGroup* AddGroup(const QString& caption);
    bool Exclusive = true;
    int GroupBorder = 5;

private:
    void groupClicked(GroupBarGroup* g);
    QVBoxLayout* layout_;
    QList<GroupBarGroup*> groups_;
};

}  // namespace ui
