#pragma once
// The form base class: after a window built on it is shown, it asks for a page view named after the
// window's class, unless the class is one of ExcludeNames. The program connects the page view to its
// analytics client at start-up (SetPageViewHook), so the forms know nothing of that client.

#include <QShowEvent>
#include <QString>
#include <QStringList>

// Class names for which no page view is recorded (compared exactly).
const QStringList& ExcludeNames();
// Records the page view of a window shown (unless excluded) through the hook; without one, nothing.
void TFormPageView(const QString& className);
using PageViewHook = void (*)(const QString& className);
void SetPageViewHook(PageViewHook hook);

template <class Base>
class TForm : public Base {
public:
    using Base::Base;

protected:
    // Runs the window's own show handler (FormShow), then the page view. Spontaneous show events
    // (a window restored from the task bar) are not a new show.
    void showEvent(QShowEvent* e) override
    {
        Base::showEvent(e);
        if (e->spontaneous())
            return;
        FormShow();
        TFormPageView(QString::fromLatin1(this->metaObject()->className()));
    }
    virtual void FormShow() {}
};
