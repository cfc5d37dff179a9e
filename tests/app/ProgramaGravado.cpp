// The program as main() runs it, for the tests that start it as a process of its own (as another
// user, beside another process, under a signal): every message box it would show is written to
// standard output instead, and answered with OK; the first paint of the statements' small wait box
// is noted. With --imprimir N it opens statement N from the main window once that is up and clicks
// "Imprimir" on its dialog; the statement goes to the file --saida names.
//
//   quorvex23-gravado [--imprimir N --saida FILE]
//
// Output: a line "CAIXA <caption>", the box's text (its line breaks as lines) and a line "FIM" for
// each box; "AGUARDE" at the wait box's first paint. Exit status: the program's.
//
// Copied into an installation's folder it finds VELD.INI there, as the program does.

#include "app/Principal.h"
#include "app/Shutdown.h"
#include "platform/report/Report.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "reports/UAnexosZUQ.h"
#include "reports/uQuadro.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

void say(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class WaitBoxPaint : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!seen_ && e->type() == QEvent::Paint && o->objectName() == QLatin1String("frmAguardeVista")) {
            seen_ = true;
            say(QStringLiteral("AGUARDE"));
        }
        return false;
    }

private:
    bool seen_ = false;
};

// Clicks "Imprimir" on the statement's dialog as soon as its modal loop shows it.
void clickPrintWhenShown()
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto* dialog = qobject_cast<TFrmQuadroBase*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->deleteLater();
        QTest::mouseClick(dialog->BtnImprimir, Qt::LeftButton);
    });
    poll->start(10);
}

// " Quadros" on the main window, then the statement's line in the panel's list.
void openStatement(int quadro)
{
    if (!FrmPrincipal)
        return;
    QTest::mouseClick(FrmPrincipal->spAnexo, Qt::LeftButton);
    if (!frmAnexosZUQ)
        return;
    QTreeWidget* list = frmAnexosZUQ->lstMunicipais;
    QTreeWidgetItem* item = list->topLevelItem(quadro - 1);
    clickPrintWhenShown();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(item).center());
}

}  // namespace

int main(int argc, char** argv)
{
    test::UseBrazilianSettings();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ui::SetMessagePresenter([](const ui::MessageRequest& r) {
        QString text = r.text;
        text.replace(u'\r', u'\n');
        say(QStringLiteral("CAIXA ") + r.caption + u'\n' + text + QStringLiteral("\nFIM"));
        return int(ui::mrOk);
    });
    WaitBoxPaint paints;
    app.installEventFilter(&paints);
    const QStringList args = app.arguments();
    const int at = int(args.indexOf(QStringLiteral("--imprimir")));
    const int out = int(args.indexOf(QStringLiteral("--saida")));
    if (at > 0 && at + 1 < args.size() && out > 0 && out + 1 < args.size()) {
        report::AllowOpeningFiles(false);
        report::RedirectScreenToFile(args[out + 1]);
        const int quadro = args[at + 1].toInt();
        // runs once the message loop does, the main window up
        QTimer::singleShot(0, &app, [quadro] { openStatement(quadro); });
    }
    return RunProgram(app);
}
