/*
 * Every message box goes through one presenter, kept in a function-local static. present() hands
 * each request to that presenter when one is set; otherwise showReal() builds a modal QMessageBox
 * over the active window. ShowMessageBox() and MessageDlg() only fill in a MessageRequest.
 * MessageRecorder installs a recording presenter for its lifetime and puts the previous one back
 * when destroyed, so nested recorders unwind correctly only in reverse order.
 */
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace ui {

namespace {

MessagePresenter& presenter()
{
    static MessagePresenter p;
    return p;
}

int showReal(const MessageRequest& r)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(r.caption);
    QString text = r.text;
    // "\r\n" pairs are collapsed first; replacing lone "\r" first would turn each pair into two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    box.setText(text);
    switch (r.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    struct B { int flag; QMessageBox::StandardButton sb; int result; };
    const B all[] = {{mbOK, QMessageBox::Ok, mrOk},          {mbYes, QMessageBox::Yes, mrYes},
                     {mbNo, QMessageBox::No, mrNo},          {mbCancel, QMessageBox::Cancel, mrCancel},
                     {mbAbort, QMessageBox::Abort, mrAbort}, {mbRetry, QMessageBox::Retry, mrRetry},
                     {mbIgnore, QMessageBox::Ignore, mrIgnore}};
    QMessageBox::StandardButtons sbs;
    for (const B& b : all)
        if (r.buttons & b.flag)
            sbs |= b.sb;
    // A request whose flags match no known button (buttons == 0, say) still gets an OK button, so
    // the box can always be closed.
    if (!sbs)
        sbs = QMessageBox::Ok;
    box.setStandardButtons(sbs);
    const int answer = box.exec();
    // Maps the pressed standard button back to the program's answer; any other return value of
    // exec() yields mrCancel.
    for (const B& b : all)
        if (answer == b.sb)
            return b.result;
    return mrCancel;
}

int present(const MessageRequest& r)
{
    if (presenter())
        return presenter()(r);
    return showReal(r);
}

}  // namespace

MessagePresenter SetMessagePresenter(MessagePresenter p)
{
    MessagePresenter old = presenter();
    // An empty presenter makes present() fall back to showReal().
    presenter() = std::move(p);
    return old;
}

int ShowMessageBox(const QString& text, const QString& caption, MsgIcon icon, int buttons)
{
    return present({caption, text, icon, buttons});
}

int MessageDlg(const QString& text, MsgDlgType type, int buttons)
{
    MessageRequest r;
    r.text = text;
    r.buttons = buttons;
    switch (type) {
    case MsgDlgType::Warning: r.caption = QStringLiteral("Warning"); r.icon = MsgIcon::Warning; break;
    case MsgDlgType::Error: r.caption = QStringLiteral("Error"); r.icon = MsgIcon::Error; break;
    case MsgDlgType::Information: r.caption = QStringLiteral("Information"); r.icon = MsgIcon::Information; break;
    case MsgDlgType::Confirmation: r.caption = QStringLiteral("Confirm"); r.icon = MsgIcon::Question; break;
    case MsgDlgType::Custom: r.caption = QApplication::applicationName(); r.icon = MsgIcon::None; break;
    }
    return present(r);
}

MessageRecorder::MessageRecorder(int a) : answer(a)
{
    // The lambda captures this, so it reads `answer` at each request: changing it later changes
    // the reply.
    previous_ = SetMessagePresenter([this](const MessageRequest& r) {
        messages << r;
        return answer;
    });
}

MessageRecorder::~MessageRecorder()
{
    SetMessagePresenter(previous_);
}

}  // namespace ui
