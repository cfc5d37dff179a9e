// The wait boxes as the statements show them, and the box of a work run while the window waits
// (ui::RunWhileWaiting).

#include "controls/EGauge.h"
#include "forms/UAguardeVista.h"
#include "forms/aguarde.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(WaitBoxes, TheSmallBoxShowsItsGaugeOnlyWhenItCountsSomething)
{
    for (int maximum : {1, 100}) {
        TfrmAguardeVista box;
        box.PROGRESS->SetMaxValue(maximum);
        box.show();
        EXPECT_EQ(box.PROGRESS->isVisible(), maximum != 1) << maximum;
        EXPECT_EQ(box.lblCaption->text(), "Aguarde...");
        EXPECT_EQ(box.size(), QSize(187, 45));
    }
    Tfrmaguarde big;
    EXPECT_EQ(big.size(), QSize(402, 103));
    EXPECT_EQ(big.pST->text(), "Aguarde...");
}

// The box of the wait on the screen; null when none is shown.
QLabel* waitBox()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QLabel*>(w); box && box->objectName() == "waitBox" && box->isVisible())
            return box;
    return nullptr;
}

// Polls `step` from the event loop, the wait's too, until it returns true.
void pollUntil(QObject* context, const std::function<bool()>& step)
{
    QTimer::singleShot(5, context, [context, step] {
        if (!step())
            pollUntil(context, step);
    });
}

// A work that waits for `go`: a minute at most, so that a test whose box never comes fails, not hangs.
void waitFor(const std::atomic<bool>& go)
{
    for (int i = 0; i < 60000 && !go.load(); ++i)
        QThread::msleep(1);
}

// A window that waits, on the screen and active: the box comes over it.
std::unique_ptr<QWidget> waitingWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(500, 300);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// What the work says of its course replaces the box's first text, over the window that waits; the
// box goes with the wait.
TEST(WaitBoxes, TheBoxOfAWaitSaysWhatTheWorkSaysOfItsCourse)
{
    const auto window = waitingWindow();
    std::atomic<bool> firstSeen{false}, saidSeen{false};
    QStringList seen;
    QObject context;
    pollUntil(&context, [&] {
        QLabel* box = waitBox();
        if (!box)
            return false;
        if (seen.isEmpty() || seen.last() != box->text()) {
            seen << box->text();
            EXPECT_EQ(box->parentWidget(), window.get());
            EXPECT_TRUE(window->frameGeometry().contains(box->geometry().center()));
        }
        firstSeen = true;
        saidSeen = box->text() == "Gravando... página 2 de 3";
        return saidSeen.load();
    });
    ui::RunWhileWaiting(QStringLiteral("Gravando..."), [&](ui::WaitProgress& progress) {
        waitFor(firstSeen);
        progress.Say(QStringLiteral("Gravando... página 2 de 3"));
        waitFor(saidSeen);
    });
    EXPECT_EQ(seen, (QStringList{"Gravando...", "Gravando... página 2 de 3"}));
    for (QWidget* w : QApplication::allWidgets())
        EXPECT_NE(w->objectName(), "waitBox") << "the box stayed";
}

// The window that waits is deleted during the wait (an event of its own loop): the box, its child,
// goes with it once, and the wait goes on to its end.
TEST(WaitBoxes, AWindowDeletedDuringItsWaitTakesTheBoxOnce)
{
    auto owned = waitingWindow();
    QPointer<QWidget> window = owned.release();
    std::atomic<bool> gone{false};
    bool deleted = false;
    QObject context;
    pollUntil(&context, [&] {
        QLabel* box = waitBox();
        if (!box)
            return false;
        EXPECT_EQ(box->parentWidget(), window.data());
        QObject::connect(window, &QObject::destroyed, [&] { gone = true; });
        window->deleteLater();
        deleted = true;
        return true;
    });
    ui::RunWhileWaiting(QStringLiteral("Aguardando..."), [&] { waitFor(gone); });
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(gone.load());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(waitBox(), nullptr);
}

}  // namespace
