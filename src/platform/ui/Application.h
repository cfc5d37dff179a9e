#pragma once
// The application object: the message loop, the exception event that receives every exception an
// event handler lets out, and the request to end the program.

#include <QApplication>
#include <exception>
#include <functional>
#include <thread>

namespace ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Receives each exception that leaves an event handler; the program then goes on.
    // Without a handler the exception's text is shown in a message box.
    std::function<void(const std::exception&)> OnException;
    // Hands an exception to OnException (as the message loop does); a silent abort is dropped.
    void HandleException(const std::exception& e);

    // "End the program": before the message loop runs, main() checks Terminated() and leaves;
    // once it runs, the loop ends. A program that ends because it could not start says so with a
    // non-zero exit status, which a later request keeps.
    void Terminate(int exitStatus = 0);
    bool Terminated() const { return terminated_; }
    int ExitStatus() const { return exitStatus_; }

    bool notify(QObject* receiver, QEvent* event) override;

    static Application* Instance();

    // Objects made "through the application" (data modules that live until the end): their owner,
    // and their release, which the shutdown runs before the shared data module goes.
    QObject* Components();
    void ReleaseComponents();

    // Reads the system's font list on a thread of its own while the program goes on with its start
    // (the databases' attach); the first window or report then finds it read. Once, after the font
    // substitutions are installed.
    void LoadFontsInBackground();

private:
    bool terminated_ = false;
    int exitStatus_ = 0;
    QObject* components_ = nullptr;
    std::thread fontLoader_;
};

// Runs `f`; an exception it lets out goes to the application's exception event (or, without an
// application object, is dropped after a warning). For code outside Qt's event dispatch.
void Guarded(const std::function<void()>& f);

}  // namespace ui
