#pragma once
// Message boxes. Every box goes through one presenter, which tests replace to record what would be
// shown and answer at once, so no test ever waits on a modal box.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace ui {

enum class MsgIcon { None, Information, Warning, Error, Question };

// Buttons (combinable) and answers.
enum MsgButton { mbOK = 1, mbCancel = 2, mbYes = 4, mbNo = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64 };
enum MsgResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrAbort = 3, mrRetry = 4, mrIgnore = 5 };

struct MessageRequest {
    QString caption;
    QString text;      // as the program wrote it ("\r" line breaks kept)
    MsgIcon icon = MsgIcon::None;
    int buttons = mbOK;
};

using MessagePresenter = std::function<int(const MessageRequest&)>;

// Replaces the presenter (an empty one restores the real message box); returns the previous one.
MessagePresenter SetMessagePresenter(MessagePresenter presenter);

// The application's message box with a caption of the program's own.
int ShowMessageBox(const QString& text, const QString& caption, MsgIcon icon, int buttons = mbOK);

// The framework's standard message dialog: its English title by type ("Information", "Warning",
// "Error", "Confirm"; the application's name for a custom one).
enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };
int MessageDlg(const QString& text, MsgDlgType type, int buttons = mbOK);

// Records every request and answers with a fixed result; for tests.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = mrOk);
    ~MessageRecorder();
    QList<MessageRequest> messages;
    int answer;

private:
    MessagePresenter previous_;
};

}  // namespace ui
