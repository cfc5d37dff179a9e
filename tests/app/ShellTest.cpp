// The program's real objects on a database: the main window, its status bar, " Quadros" and "Sair".

#include "app/Principal.h"
#include "app/Shutdown.h"
#include "controls/EXPStyle.h"
#include "controls/EXPStyleRules.h"
#include "controls/SysColors.h"
#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "data/TrataErros.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "reports/UAnexosZUQ.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Shell : public testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(inst.programFolder());
        principal = new TFrmPrincipal();
        new Tdm();
        new TDMImg();
    }
    void TearDown() override
    {
        Finalize(principal);
        SetProgramFolder(QString());
    }
    // The main window active, with the statement panel opened by " Quadros".
    void openPanel()
    {
        principal->showMaximized();
        principal->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(principal));
        QTest::mouseClick(principal->spAnexo, Qt::LeftButton);
        ASSERT_NE(frmAnexosZUQ, nullptr);
    }
    test::Installation inst;
    ui::MessageRecorder messages;
    TFrmPrincipal* principal = nullptr;
};

TEST_F(Shell, StatusBarQuadrosAndSair)
{
    principal->showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    EXPECT_EQ(principal->windowTitle(), TFrmPrincipal::StoredCaption);
    EXPECT_EQ(principal->StatusPanels[0]->text(), "2024");
    EXPECT_EQ(principal->StatusPanels[1]->text(), "PREFEITURA MUNICIPAL DE SANTA AURORA");
    EXPECT_EQ(principal->StatusPanels[2]->text(), QString::fromUtf8("Versão : 8.0.0.1"));
    EXPECT_TRUE(principal->StatusPanels[3]->text().startsWith(QString::fromUtf8("Usuário: ")));
    EXPECT_TRUE(principal->PCenter->isVisible());

    QTest::mouseClick(principal->spAnexo, Qt::LeftButton);
    ASSERT_EQ(principal->MdiArea->subWindowList().size(), 1);
    QMdiSubWindow* sub = principal->MdiArea->subWindowList().first();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_FALSE(principal->PCenter->isVisible());
    ASSERT_NE(frmAnexosZUQ, nullptr);
    EXPECT_EQ(frmAnexosZUQ->cboEnt->count(), 4);
    EXPECT_EQ(frmAnexosZUQ->cboEnt->itemText(0), "00 - CONSOLIDADO");
    EXPECT_EQ(frmAnexosZUQ->cboEnt->itemText(2), QString::fromUtf8("07 - CÂMARA MUNICIPAL"));
    EXPECT_EQ(frmAnexosZUQ->cboEnt->itemText(3), QString::fromUtf8("123 - INSTITUTO DE PREVIDÊNCIA"));

    // a second click replaces the panel by a fresh one
    QTest::mouseClick(principal->spAnexo, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(principal->MdiArea->subWindowList().size(), 1);

    QTest::mouseClick(principal->spSair, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(principal->isVisible());
    EXPECT_TRUE(principal->PCenter->isVisible());
    QTest::mouseClick(principal->spSair, Qt::LeftButton);
    EXPECT_FALSE(principal->isVisible());
    EXPECT_TRUE(messages.messages.isEmpty());
}

// Esc typed in the panel's list or entity box is theirs to ignore: it must not end the program.
// Esc on the frame itself (no child window, nothing focused) does.
TEST_F(Shell, EscEndsTheProgramOnlyFromTheFrameItself)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    for (QWidget* child : {static_cast<QWidget*>(frmAnexosZUQ->lstMunicipais), static_cast<QWidget*>(frmAnexosZUQ->cboEnt)}) {
        SCOPED_TRACE(child->objectName().toStdString());
        child->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), child);
        QTest::keyClick(principal->windowHandle(), Qt::Key_Escape);  // to whatever has the focus
        QCoreApplication::processEvents();
        ASSERT_TRUE(principal->isVisible());
        EXPECT_NE(frmAnexosZUQ, nullptr);
    }
    QTest::mouseClick(principal->spSair, Qt::LeftButton);  // the panel goes; the frame stays
    QCoreApplication::processEvents();
    ASSERT_TRUE(principal->isVisible());
    QTest::keyClick(principal->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(principal->isVisible());
}

// The panel's group-box captions as the main window's painter draws them: money green.
TEST_F(Shell, PanelGroupCaptionsAreMoneyGreen)
{
    ASSERT_NO_FATAL_FAILURE(openPanel());
    frmAnexosZUQ->cboEnt->setFocus();  // the panel becomes the active form: the painter hooks it
    QCoreApplication::processEvents();
    QGroupBox* box = frmAnexosZUQ->RzGroupBox4;
    ASSERT_NE(TEvXPStyle::HookOf(box), nullptr);
    const QImage img = box->grab().toImage();
    int green = 0, blue = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 8; x < img.width(); ++x) {
            green += (img.pixel(x, y) & 0xFFFFFF) == (ctl::clMoneyGreen().rgb() & 0xFFFFFF);
            blue += (img.pixel(x, y) & 0xFFFFFF) == xp::Pal(xp::clGroupBoxTitle);
        }
    EXPECT_GT(green, 20);
    EXPECT_EQ(blue, 0);
}

TEST_F(Shell, CaptionNamesTheProgramFileWhenItIsThere)
{
    QFile f(inst.programFolder() + "quorvex23");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TFrmPrincipal other;
    EXPECT_TRUE(other.windowTitle().startsWith("VELD 8.0 - MODULO QUO-RV - Atualizado dia "));
    EXPECT_TRUE(other.windowTitle().endsWith(QString::fromUtf8("   Versão : 8.0.0.1")));
    other.show();
    // The offscreen screen is 800 px wide: the hidden side panels compute a negative width.
    other.resize(796, 600);
    QCoreApplication::processEvents();
    ASSERT_EQ(other.width(), 796);
    EXPECT_EQ(other.PLeftWidth, -114);
    EXPECT_EQ(other.PRightWidth, -114);
}

// Under the Brazilian regional settings the start-up gives the framework's own dialogs Portuguese
// texts: the file chooser, the print dialog, the buttons of message boxes.
TEST(StartUp, FrameworkDialogsSpeakPortugueseUnderBrazilianSettings)
{
    ASSERT_EQ(QLocale().name(), "pt_BR");
    PrepareApplication(*ui::Application::Instance());
    PrepareApplication(*ui::Application::Instance());  // the tests and tools prepare it again

    QFileDialog files(nullptr, "Gravar em arquivo");
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
        labels << files.findChild<QLabel*>(name)->text();
    QStringList buttons;
    for (QAbstractButton* b : files.findChild<QDialogButtonBox*>("buttonBox")->buttons())
        buttons << b->text();
    EXPECT_EQ(labels, QStringList({"Procurar em:", "&Nome do arquivo:", "Arquivos do tipo:"}));
    EXPECT_TRUE(buttons.contains("&Salvar") && buttons.contains("Cancelar")) << buttons.join('|').toStdString();

    QPrinter printer;
    QPrintDialog print(&printer);
    QStringList printButtons;
    for (QAbstractButton* b : print.findChildren<QPushButton*>())
        printButtons << b->text();
    EXPECT_EQ(print.windowTitle(), "Imprimir");
    for (const char* text : {"&Imprimir", "Cancelar", "&Opções >>"})
        EXPECT_TRUE(printButtons.contains(QString::fromUtf8(text))) << text << ": " << printButtons.join('|').toStdString();

    QMessageBox box(QMessageBox::Question, "Confirm", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QStringList boxButtons;
    for (QAbstractButton* b : box.buttons())
        boxButtons << b->text();
    boxButtons.sort();
    EXPECT_EQ(boxButtons, QStringList({"&Não", "&Sim", "Cancelar"})) << boxButtons.join('|').toStdString();
}

}  // namespace
