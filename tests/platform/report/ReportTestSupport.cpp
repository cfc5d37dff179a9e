/*
 * Test helpers for report tests. They build in-memory datasets, read a page's text items in
 * reading order, parse printed amounts and capture report errors. They also answer modal dialogs
 * through timers that are queued before a blocking call such as Print or a write, so the timers
 * fire inside that call's event loop. WriteHeld combines a temporary-file observer with a shared
 * atomic flag to stall a file commit until the preview has repainted.
 */
#include "ReportTestSupport.h"

#include "support/TestSupport.h"

#include "platform/report/ReportErrors.h"

#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/rtl/SafeFile.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>

namespace rt {

// Defines the fields from columns, creates the dataset, appends each row with values assigned by
// position, then rewinds to the first record so callers read from the start.
std::unique_ptr<db::ClientDataSet> Table(const std::vector<Column>& columns, const std::vector<QVariantList>& rows)
{
    auto t = std::make_unique<db::ClientDataSet>(QStringLiteral("Tabela"));
    for (const Column& c : columns)
        t->AddFieldDef(QString::fromLatin1(c.name), c.type, c.size);
    t->CreateDataSet();
    for (const QVariantList& row : rows) {
        t->Append();
        for (int i = 0; i < row.size(); ++i)
            t->Fields(i)->SetValue(row[i]);
        t->Post();
    }
    t->First();
    return t;
}

std::vector<const report::PageItem*> Texts(const report::Page& page)
{
    std::vector<const report::PageItem*> out;
    for (const report::PageItem& it : page.items)
        if (it.kind == report::PageItem::Kind::Text)
            out.push_back(&it);
    // Orders top to bottom, then left to right, and y values within 0.01 count as one line: items
    // at y 10.000 x 50 and y 10.005 x 20 come out x 20 first. Being stable, the sort keeps page
    // order for identical positions.
    std::stable_sort(out.begin(), out.end(), [](const report::PageItem* a, const report::PageItem* b) {
        return a->y < b->y - 0.01f || (std::abs(a->y - b->y) <= 0.01f && a->x < b->x);
    });
    return out;
}

QStringList TextsOf(const report::Page& page)
{
    QStringList out;
    for (const report::PageItem* it : Texts(page))
        out << it->text;
    return out;
}

// Searches in page order rather than the sorted reading order of Texts, returning the first match
// or nullptr.
const report::PageItem* FindText(const report::Page& page, const QString& text)
{
    for (const report::PageItem& it : page.items)
        if (it.kind == report::PageItem::Kind::Text && it.text == text)
            return &it;
    return nullptr;
}

std::vector<int> PagesWith(const report::PageList& pages, const QString& text)
{
    std::vector<int> out;
    for (size_t i = 0; i < pages.pages.size(); ++i)
        if (FindText(pages.pages[i], text))
            out.push_back(int(i));
    return out;
}

// Dots are thousands separators and the comma marks decimals, so "-1.234,56" becomes "1234,56"
// with negative set, giving 1234*100 + 56 = 123456 and a result of -123456. The fraction is added
// as written, so two digits are expected.
qint64 Cents(const QString& printed)
{
    QString s = printed;
    s.remove(u'.');
    const bool negative = s.startsWith(u'-');
    s.remove(u'-');
    const QStringList parts = s.split(u',');
    EXPECT_EQ(parts.size(), 2) << printed.toStdString();
    const qint64 v = parts.value(0).toLongLong() * 100 + parts.value(1).toLongLong();
    return negative ? -v : v;
}

// Only EReportError is caught, so other exceptions propagate; a call that throws nothing yields
// the "(no error)" text.
QString ErrorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const report::EReportError& e) {
        return e.Message();
    }
    return QStringLiteral("(no error)");
}

QString Output(const QString& program, const QStringList& args)
{
    return test::Execute(program, args).out;
}

// Polls every 5 ms, and since it is started before a blocking call, it fires inside that call's
// modal loop. The timer is stopped and scheduled for deletion before checks run, so checks that
// spin further event loops cannot trigger it again.
void When(const std::function<bool(report::PreviewDialog*)>& ready,
          const std::function<void(report::PreviewDialog*)>& checks)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, ready, checks] {
        auto* preview = Modal<report::PreviewDialog>();
        if (!preview || !ready(preview))
            return;
        timer->stop();
        timer->deleteLater();
        checks(preview);
    });
    timer->start();
}

void WhenLaidOut(const std::function<void(report::PreviewDialog*)>& checks)
{
    When([](report::PreviewDialog* p) { return p->Complete(); }, checks);
}

// The checks must be queued before Print, which blocks while the preview is open; triggering
// actClose ends the preview so Print returns. ran confirms that the preview appeared and finished
// laying out.
void InPreview(report::Report& r, const std::function<void(report::PreviewDialog*)>& inPreview)
{
    bool ran = false;
    WhenLaidOut([&](report::PreviewDialog* preview) {
        ran = true;
        inPreview(preview);
        preview->findChild<QAction*>("actClose")->trigger();
    });
    r.Print();
    EXPECT_TRUE(ran);
}

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

QString WaitBoxText()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QLabel*>(w); box && box->objectName() == "waitBox" && box->isVisible())
            return box->text();
    return QString();
}

namespace {

// Runs `act` with the wait box's text as soon as one shows whose text starts with `what`, polled from
// whatever event loop runs (a wait's too) while `context` lives.
void whenWaitBox(QObject* context, const QString& what, const std::function<void(const QString&)>& act)
{
    // Passing context as the receiver stops the polling once context is destroyed; until a
    // matching box shows, each tick schedules the next.
    QTimer::singleShot(5, context, [context, what, act] {
        if (const QString text = WaitBoxText(); !text.isEmpty() && text.startsWith(what))
            act(text);
        else
            whenWaitBox(context, what, act);
    });
}

// Read by the writing thread in holdAtCommit and set by the test thread.
std::atomic<bool> g_holdCommits{false};

// Told of each temporary file as it is named: at the commit, where the write waits while it is held.
void holdAtCommit(const QString& temporary)
{
    if (temporary.isEmpty())  // put in place or removed
        return;
    // Bounded at about 60 seconds, so a flag that is never cleared cannot stall the write forever.
    for (int i = 0; i < 60000 && g_holdCommits.load(); ++i)
        QThread::msleep(1);
}

}  // namespace

HeldWrite WriteHeld(report::PreviewDialog* preview, const QString& path, const QString& what,
                    const std::function<void()>& write)
{
    // Known earlier contents let the check prove the target is not replaced before the commit is
    // released.
    const QByteArray earlier("o arquivo anterior");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(earlier);
    file.close();
    HeldWrite held;
    g_holdCommits = true;
    rtl::SetTemporaryFileObserver(holdAtCommit);
    // The destructor clears the flag and the observer on whatever path leaves the function.
    struct Release {
        ~Release()
        {
            g_holdCommits = false;
            rtl::SetTemporaryFileObserver(nullptr);
        }
    } release;
    // Owns the polling and the PagePainted connection; it is destroyed on return, so nothing fires
    // later through the by-reference captures.
    QObject context;
    whenWaitBox(&context, what, [&](const QString& text) {
        held.shown = text;
        EXPECT_TRUE(Contents(path) == earlier) << "replaced before it was whole";
        // the write goes on once the window has painted its pages meanwhile
        QObject::connect(preview->View(), &report::PageView::PagePainted, &context, [&] {
            held.painted = true;
            g_holdCommits = false;
        });
        // Forces a repaint so that PagePainted fires.
        preview->View()->viewport()->update();
    });
    write();
    return held;
}

void ClickImprimir(QPrintDialog* dialog, bool replace, QString* asked)
{
    // Runs once the OK click below has opened the message box's modal loop. It answers Yes or No
    // according to replace, or rejects the box if that button is missing; with no box up, nothing
    // is answered.
    QTimer::singleShot(0, [replace, asked] {
        auto* box = Modal<QMessageBox>();
        if (!box)
            return;
        if (asked)
            *asked = box->text();
        if (QAbstractButton* answer = box->button(replace ? QMessageBox::Yes : QMessageBox::No))
            answer->click();
        else
            box->reject();
    });
    // Only direct children are searched, so nested button boxes are ignored.
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Ok)->click();
    // If the dialog is still open after the answer, it is rejected so the caller's exec returns.
    if (dialog->isVisible())
        dialog->reject();
}

}  // namespace rt
