// The road a user takes, in-process on the real windows: the main window's " Quadros", a click on a
// statement in the panel's list, its dialog with the exercise's period, "&Imprimir", the preview
// (or, redirected, the PDF); and what bad input does on that road.

#include "ReportsSupport.h"

#include "SampleData.h"
#include "app/Principal.h"
#include "forms/UAguardeVista.h"
#include "forms/aguarde.h"
#include "controls/EDateEd.h"
#include "data/BaseDados.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "reports/UAnexosZUQ.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro03.h"
#include "reports/uQuadro.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <functional>
#include <thread>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Runs `act` on the main loop as soon as `find` gives a visible window (the modal loop that shows it
// is then running). A window that does not come in time fails the test and closes whatever modal
// window stands, so that nothing waits forever.
void whenShown(std::function<QWidget*()> find, std::function<void(QWidget*)> act, int timeoutMs = 30000)
{
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // The pending timer holds the poll; the poll itself only knows of itself weakly, so it goes when
    // it stops rescheduling.
    auto poll = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> self = poll;
    *poll = [=] {
        if (QWidget* w = find(); w && w->isVisible()) {
            act(w);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            ADD_FAILURE() << "the expected window did not open";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        QTimer::singleShot(10, [again = self.lock()] { (*again)(); });
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

report::PreviewDialog* preview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<report::PreviewDialog*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// Clicks " Quadros" on the main window and then the list item at `position`; `inDialog` runs once
// the statement's dialog is up, and must close it. Returns when the dialog has closed.
void abrirQuadro(TFrmPrincipal* principal, int position, std::function<void(TFrmQuadroBase*)> inDialog)
{
    if (!frmAnexosZUQ)
        QTest::mouseClick(principal->spAnexo, Qt::LeftButton);
    ASSERT_NE(frmAnexosZUQ, nullptr);
    QTreeWidget* lista = frmAnexosZUQ->lstMunicipais;
    QTreeWidgetItem* item = lista->topLevelItem(position);
    bool shown = false;
    whenShown([] { return QApplication::activeModalWidget(); },
              [&](QWidget* w) {
                  shown = true;
                  auto* d = qobject_cast<TFrmQuadroBase*>(w);
                  if (!d) {
                      ADD_FAILURE() << "another modal window: " << w->metaObject()->className();
                      w->close();
                      return;
                  }
                  inDialog(d);
                  if (d->isVisible()) {
                      ADD_FAILURE() << "the dialog was left open";
                      d->reject();
                  }
              });
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, lista->visualItemRect(item).center());
    EXPECT_TRUE(shown);
}

// --- the road on a generated municipality -----------------------------------------------------

class Road : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One generated municipality for the suite; each test copies nothing and only reads it.
        dir_ = new QTemporaryDir();
        sample::Options o;
        o.outDir = dir_->path();
        o.scale = sample::Scale::Small;
        sample::Generate(o);
    }
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { programa.start(true); }
    void TearDown() override { report::RedirectScreenToFile(QString()); }

    static QTemporaryDir* dir_;
    ui::MessageRecorder messages;
    rep::Programa programa{dir_->path()};
};
QTemporaryDir* Road::dir_ = nullptr;

TEST_F(Road, Quadro03OpensItsPreviewAndTheDialogStaysForAnotherPrint)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(programa.principal));
    EXPECT_EQ(mexer, "2023");
    QTest::mouseClick(programa.principal->spAnexo, Qt::LeftButton);
    ASSERT_NE(frmAnexosZUQ, nullptr);
    QTreeWidgetItem* item = frmAnexosZUQ->lstMunicipais->topLevelItem(2);
    EXPECT_EQ(item->text(0), "QUADRO 03");
    const qint64 antes = item->icon(0).pixmap(16, 16).toImage().cacheKey();

    int previews = 0;
    TDMQuadro03* modulo = nullptr;
    abrirQuadro(programa.principal, 2, [&](TFrmQuadroBase* d) {
        EXPECT_EQ(d, FrmQuadro03);
        EXPECT_EQ(d->windowTitle(), "Quadro 03");
        EXPECT_NE(frmaguarde, nullptr);  // the panel's wait box stays under the dialog
        EXPECT_EQ(d->DtIni->text(), "01/01/2023");
        EXPECT_EQ(d->DtFim->text(), "31/12/2023");
        EXPECT_FALSE(d->DtIni->isVisible());
        EXPECT_FALSE(d->DtFim->isVisible());
        EXPECT_EQ(FrmQuadro03->DataJan, "01.01.2023");
        EXPECT_EQ(FrmQuadro03->DataDez, "31.12.2023");
        EXPECT_EQ(d->combomes->currentText(), "12 - Dezembro");
        EXPECT_FALSE(d->combomes->isEnabled());
        modulo = DMQuadro03;
        ASSERT_NE(modulo, nullptr);
        EXPECT_EQ(d->BtnImprimir->text(), "&Imprimir");
        for (int vez = 0; vez < 2; ++vez) {
            whenShown(preview, [&](QWidget* w) {
                auto* p = static_cast<report::PreviewDialog*>(w);
                ++previews;
                EXPECT_NE(frmAguardeVista, nullptr);  // the small wait box lasts until the preview closes
                EXPECT_EQ(p->View()->Zoom(), 100);
                EXPECT_TRUE(p->View()->Continuous());
                EXPECT_GE(p->View()->PageCount(), 1);
                EXPECT_EQ(modulo->Relatorio->Get<report::Label>("CLI1").Caption,
                          "MUNICIPIO: Prefeitura Municipal de Santa Aurora");
                p->findChild<QAction*>("actClose")->trigger();
            });
            QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);  // returns when the preview closes
            EXPECT_EQ(previews, vez + 1);
            EXPECT_FALSE(rep::WaitBoxAlive() && frmAguardeVista);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(DMQuadro03, modulo);  // the module made on show serves every print
            EXPECT_EQ(dm->DmFIM, "31.12.2023");
        }
        QTest::mouseClick(d->btncancel, Qt::LeftButton);  // "Fechar"
    });
    EXPECT_EQ(previews, 2);
    EXPECT_EQ(FrmQuadro03, nullptr);
    EXPECT_FALSE(rep::WaitBoxAlive());
    EXPECT_NE(item->icon(0).pixmap(16, 16).toImage().cacheKey(), antes);  // marked as opened
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(Road, StatementsRedirectedToAFileHoldTheirTitle)
{
    struct Caso {
        int position;
        const char* titulo;
    };
    TDMQuadro03* anterior = nullptr;
    int vez = 0;
    // statement 03 twice: each opening makes a fresh dialog and a module of its own
    for (const Caso& c : {Caso{0, "QUADRO Nº 01 - DEMONSTRATIVO DE RESTOS A PAGAR - CONSOLIDADO"},
                          Caso{2, "QUADRO Nº 03 - SALDOS BANCÁRIOS EM 31/12/20XX"},
                          Caso{2, "QUADRO Nº 03 - SALDOS BANCÁRIOS EM 31/12/20XX"}}) {
        SCOPED_TRACE(c.titulo);
        const QString pdf = QString("%1/road%2.pdf").arg(dir_->path()).arg(++vez);
        report::RedirectScreenToFile(pdf);
        abrirQuadro(programa.principal, c.position, [&](TFrmQuadroBase* d) {
            EXPECT_EQ(d->DtIni->text(), "01/01/2023");
            EXPECT_EQ(d->DtFim->text(), "31/12/2023");
            if (auto* d3 = qobject_cast<TFrmQuadro03*>(d)) {
                d3->ckSoContaSaldo->setChecked(true);
                EXPECT_NE(DMQuadro03, nullptr);
                EXPECT_NE(DMQuadro03, anterior);
                anterior = DMQuadro03;
            }
            QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);
            EXPECT_TRUE(QFile::exists(pdf));
            EXPECT_EQ(dmQuadro01, nullptr);  // statement 01's module lives for one print
            EXPECT_FALSE(frmAguardeVista);
            QTest::keyClick(d, Qt::Key_Escape);  // Esc closes as "Fechar" does
        });
        const QString words = rep::PdfWords(pdf);
        EXPECT_TRUE(words.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(words.contains("MUNICIPIO: Prefeitura Municipal de Santa Aurora"));
        EXPECT_TRUE(words.contains("EXERCÍCIO: 2023"));
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Each dialog's global names it while it is open and nothing once the panel has freed it.
TEST_F(Road, EveryDialogsGlobalGoesWithIt)
{
    const std::function<TFrmQuadroBase*()> globais[5] = {
        [] { return FrmQuadro01; }, [] { return FrmQuadro02; }, [] { return FrmQuadro03; },
        [] { return FrmQuadro04; }, [] { return FrmQuadro05; }};
    for (int position = 0; position < 5; ++position) {
        SCOPED_TRACE(position);
        abrirQuadro(programa.principal, position, [&](TFrmQuadroBase* d) {
            EXPECT_EQ(globais[position](), d);
            QTest::mouseClick(d->btncancel, Qt::LeftButton);  // "Fechar"
        });
        EXPECT_EQ(globais[position](), nullptr);
    }
}

// --- bad input on the road --------------------------------------------------------------------

// The statement fails: the handler shows the error, both wait boxes go, the dialog stays open, the
// database is as it was.
TEST(BadInput, ReachesTheHandlerWithTheServersMessageAndChangesNothing)
{
    struct Caso {
        const char* what;
        const char* script;
        const char* sql;
        int position;
        const char* caption;
        const char* fragment;  // of the message shown
        bool englishDates = false;
        bool startUpComplains = false;  // the rule object reads the exercise at start-up too
    };
    const Caso casos[] = {
        {"01: a table missing", "quadro01.sql", "DROP TABLE DESFOR", 0, "ERRO DE ESTRUTURA",
         "A Tabela \"DESFOR\" não foi encontrada"},
        {"01: a column missing", "quadro01.sql", "ALTER TABLE DESPES DROP CATEC_ANT", 0, "ERRO DE ESTRUTURA",
         "O Campo \"DESPES.CATEC_ANT\" não foi encontrado"},
        {"03: a table missing", "quadro03.sql", "DROP TABLE ORDCAI", 2, "ERRO DE ESTRUTURA",
         "A Tabela \"ORDCAI\" não foi encontrada"},
        {"03: a column missing", "quadro03.sql", "ALTER TABLE DESCON_DETALHE DROP BALCO_VELD", 2,
         "ERRO DE ESTRUTURA", "O Campo \"DD.BALCO_VELD\" não foi encontrado"},
        {"01: the exercise is not a year", "quadro01.sql", "UPDATE CADCLI SET MEXER = '20X3'", 0, "Atenção",
         "O exercício da entidade (\"20X3\") não é um ano de quatro dígitos.", false, true},
        {"03: the exercise is not a year", "quadro03.sql", "UPDATE CADCLI SET MEXER = '20X3'", 2, "Atenção",
         "O exercício da entidade (\"20X3\") não é um ano de quatro dígitos.", false, true},
        {"01: dates in another regional order", "quadro01.sql", "", 0, "Atenção",
         "'31/12/2023' is not a valid date", true},
        {"03: the entity record without its exercise", "quadro03.sql", "ALTER TABLE CADCLI DROP MEXER", 2,
         "ERRO DE ESTRUTURA", "O Campo \"A.MEXER\" não foi encontrado", false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.what);
        ui::MessageRecorder messages;
        rep::Municipio mun({QString::fromLatin1(c.script)}, {QString::fromLatin1(c.sql)});
        const QString antes = rep::Fingerprint(mun.inst.accountingDatabase());
        mun.start(true);
        if (!c.startUpComplains) {
            EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
        }
        messages.messages.clear();
        if (c.englishDates)
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        abrirQuadro(mun.programa.principal, c.position, [&](TFrmQuadroBase* d) {
            messages.messages.clear();  // what showing the dialog said (the exercise, once more)
            QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);
            ASSERT_EQ(messages.messages.size(), 1);
            EXPECT_EQ(messages.messages[0].caption, QString::fromUtf8(c.caption));
            EXPECT_TRUE(messages.messages[0].text.contains(QString::fromUtf8(c.fragment)))
                << messages.messages[0].text.toStdString();
            EXPECT_EQ(frmAguardeVista, nullptr);
            EXPECT_NE(frmaguarde, nullptr);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(dmQuadro01, nullptr);
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            d->reject();
        });
        test::UseBrazilianSettings();
        EXPECT_FALSE(rep::WaitBoxAlive());
        EXPECT_EQ(rep::Fingerprint(mun.inst.accountingDatabase()), antes);
    }
}

// The entity's exercise is not four digits: every statement that writes it into its SQL stops on
// the road, before any SQL is built from it, with one message that says so; nothing is printed.
// ("'||'" once made statement 03 print other balances without a word.)
TEST(BadInput, AnExerciseThatIsNotFourDigitsStopsTheStatementsBeforeTheirSql)
{
    for (const char* valor : {"'||'", "23", "2O23", ""}) {
        SCOPED_TRACE(valor);
        const QString v = QString::fromLatin1(valor);
        ui::MessageRecorder messages;
        rep::Municipio mun({"quadro01.sql", "quadro03.sql", "quadro04.sql"},
                           {"UPDATE CADCLI SET MEXER = '" + QString(v).replace("'", "''") + "'"});
        const QString antes = rep::Fingerprint(mun.inst.accountingDatabase());
        mun.start(true);
        for (int position : {0, 1, 2, 3}) {
            SCOPED_TRACE(position);
            const QString pdf = mun.pdf("q.pdf");
            abrirQuadro(mun.programa.principal, position, [&](TFrmQuadroBase* d) {
                messages.messages.clear();
                QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);
                ASSERT_EQ(messages.messages.size(), 1);
                EXPECT_TRUE(messages.messages[0].text.contains(
                    "O exercício da entidade (\"" + v + "\") não é um ano de quatro dígitos."))
                    << messages.messages[0].text.toStdString();
                EXPECT_FALSE(QFile::exists(pdf));
                EXPECT_TRUE(d->isVisible());
                d->reject();
            });
        }
        EXPECT_FALSE(rep::WaitBoxAlive());
        EXPECT_EQ(rep::Fingerprint(mun.inst.accountingDatabase()), antes);
    }
}

// Showing statement 03's dialog fails (the entity record lost its exercise column), the user has the
// structure updated with the dialog still open, and prints: the statement runs on the module it
// lacked and reports the missing period instead of crashing.
TEST(BadInput, Quadro03PrintAfterAFailedShowIsReportedNotACrash)
{
    ui::MessageRecorder messages;
    rep::Municipio mun({"quadro03.sql"}, {"ALTER TABLE CADCLI DROP MEXER"});
    mun.start(true);
    DMQuadro03 = nullptr;
    abrirQuadro(mun.programa.principal, 2, [&](TFrmQuadroBase* d) {
        ASSERT_FALSE(messages.messages.isEmpty());
        EXPECT_TRUE(messages.messages.last().text.contains("\"mexer\" não foi encontrado"));
        EXPECT_EQ(DMQuadro03, nullptr);
        mun.exec({"ALTER TABLE CADCLI ADD MEXER VARCHAR(4)", "UPDATE CADCLI SET MEXER = '2023'"});
        messages.messages.clear();
        QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_TRUE(messages.messages[0].text.contains("'' is not a valid date"))
            << messages.messages[0].text.toStdString();
        EXPECT_NE(DMQuadro03, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(frmAguardeVista, nullptr);
        d->reject();
    });
}

// "Imprimir" puts the small wait box on screen before the statement's queries hold the event loop:
// it has been painted by the time a long query of the print runs (a connection of its own watches
// the query start).
TEST(WaitBox, IsOnScreenWhileThePrintsQueriesRun)
{
    ui::MessageRecorder messages;
    rep::Municipio mun({"quadro01.sql"}, {test::SlowStatementSql(800)});
    mun.start(true);
    const QString pdf = mun.pdf("q1.pdf");
    class PaintSeen : public QObject {
    public:
        std::atomic<bool> painted{false};
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("frmAguardeVista"))
                painted = true;
            return false;
        }
    } seen;
    qApp->installEventFilter(&seen);
    std::atomic<int> paintedWhenQueryRan{-1};
    abrirQuadro(mun.programa.principal, 0, [&](TFrmQuadroBase* d) {
        std::atomic<bool> done{false};
        std::thread watcher([&] {
            db::SqlConnection conn;
            test::Connect(conn, mun.inst.accountingDatabase());
            db::SqlQuery q(&conn);
            q.SetSQL("SELECT GEN_ID(G_LEITURA, 0) AS N FROM RDB$DATABASE");
            while (!done) {
                q.Open();
                const bool running = q.FieldByName("N")->AsInteger() > 0;
                q.Close();
                if (running) {
                    paintedWhenQueryRan = seen.painted ? 1 : 0;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
        QTest::mouseClick(d->BtnImprimir, Qt::LeftButton);
        done = true;
        watcher.join();
        d->reject();
    });
    qApp->removeEventFilter(&seen);
    EXPECT_EQ(paintedWhenQueryRan, 1) << "-1: the query was never seen running";
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.value(0).text.toStdString();
}

}  // namespace
