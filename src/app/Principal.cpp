/*
 * Builds the program's main MDI window and keeps the global FrmPrincipal pointing at it while it
 * lives. The constructor first lays out the title band, the left group bar, the MDI area with its
 * centre panel and the status bar. FormCreate then sets the title and the version and user panels
 * from the program file and the command line. FormShow fills the exercise and entity panels from
 * the data module's client query. " Quadros" opens the annex form as the single maximised,
 * frameless child, and "Sair" closes the active child, or the whole window when none is visible.
 * The centre panel covers the client area whenever no child is active; closing the window quits
 * the application.
 */
#include "app/Principal.h"

#include "controls/EFocCol.h"
#include "controls/EXPStyle.h"
#include "controls/SysColors.h"
#include "data/BaseDados.h"
#include "data/Funcoes.h"
#include "data/TrataErros.h"
#include "platform/ui/Application.h"
#include "platform/ui/Tag.h"
#include "platform/ui/Widgets.h"
#include "reports/UAnexosZUQ.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

// The live main window, or null before construction and after destruction; the stop-signal handler
// checks it before closing the window.
TFrmPrincipal* FrmPrincipal = nullptr;

const QString TFrmPrincipal::StoredCaption =
    QStringLiteral("TRIBUNAL DE CONTAS DO ESTADO - Instrução Normativa Nº 008/2023");

namespace {

// A Tahoma font of the given pixel size, built through ui::MakeFont.
QFont tahoma(int px, bool bold = false)
{
    return ui::MakeFont(QStringLiteral("Tahoma"), px, bold);
}

// A plain child widget of parent filled with colour c; the parent owns it, so no caller deletes
// it.
QWidget* coloured(QWidget* parent, const QColor& c)
{
    auto* w = new QWidget(parent);
    ui::SetBackground(w, c);
    return w;
}

// The suite's logo: the product name on the dark title band.
QPixmap logo()
{
    // The pixmap is 71 px high to match the fixed height of painel2, the black band that shows it.
    QPixmap pm(893, 71);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top to the bottom of the pixmap and fills only the rounded square
    // behind the "V".
    QLinearGradient g(0, 0, 0, 71);
    g.setColorAt(0, QColor(0, 160, 160));
    g.setColorAt(1, QColor(0, 64, 64));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(12, 10, 50, 50), 8, 8);
    p.setPen(Qt::white);
    p.setFont(ui::MakeFont(QStringLiteral("Tahoma"), 30, true));
    p.drawText(QRect(12, 10, 50, 50), Qt::AlignCenter, QStringLiteral("V"));
    p.drawText(QRect(76, 8, 400, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VELD 8.0"));
    p.setFont(ui::MakeFont(QStringLiteral("Tahoma"), 13));
    p.setPen(QColor(160, 220, 220));
    p.drawText(QRect(78, 42, 700, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Quadros da Instrução Normativa Nº 008/2023"));
    return pm;
}

}  // namespace

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : TForm<QMainWindow>(parent)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    FrmPrincipal = this;
    // buildLayout must run before FormCreate, which writes into StatusPanels[2] and [3], created
    // in buildLayout.
    buildLayout();
    FormCreate();
}

TFrmPrincipal::~TFrmPrincipal()
{
    // The child windows go after this destructor, and the area announces each change of active
    // window while they go: by then this is no longer a main window to repaint.
    if (MdiArea)
        MdiArea->disconnect(this);
    // FormDestroy closes the data module's connection, and only when dm still exists.
    FormDestroy();
    // The global is cleared only while it still names this window, so a pointer to another main
    // window is never erased here.
    if (FrmPrincipal == this)
        FrmPrincipal = nullptr;
}

void TFrmPrincipal::buildLayout()
{
    setWindowTitle(StoredCaption);
    setFont(ui::MakeFont(QStringLiteral("MS Sans Serif"), 11));
    resize(1044, 768);
    ui::SetBackground(this, QColor(236, 233, 216));
    // the main menu exists, empty and invisible: none of its items acts
    menuBar()->setVisible(false);
    // Tag 99 makes the focus-colour and flat-style painters set up below skip the menu bar.
    ui::SetTag(menuBar(), 99);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    painel2 = coloured(central, Qt::black);
    painel2->setObjectName(QStringLiteral("painel2"));
    painel2->setFixedHeight(71);
    auto* top = new QHBoxLayout(painel2);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    // Panel14 holds the logo and takes stretch 1 in the top layout, so it absorbs any extra width.
    // Panel15 is an empty 108 px spacer, and Panel13 is the 43 px cell holding "Sair".
    Panel14 = coloured(painel2, Qt::black);
    auto* l14 = new QHBoxLayout(Panel14);
    l14->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(Panel14);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logo());
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l14->addWidget(Image1);
    Panel15 = coloured(painel2, Qt::black);
    Panel15->setFixedWidth(108);
    Panel13 = coloured(painel2, Qt::black);
    Panel13->setFixedWidth(43);
    auto* l13 = new QHBoxLayout(Panel13);
    l13->setContentsMargins(3, 3, 3, 3);
    spSair = new ui::FlatSpeedButton(Panel13);
    spSair->setObjectName(QStringLiteral("spSair"));
    spSair->setText(QStringLiteral("Sair"));
    spSair->setIcon(QIcon(QStringLiteral(":/img/sair.xpm")));
    spSair->setIconSize(QSize(24, 24));
    spSair->SetGlyphAbove(true);
    spSair->setFixedSize(37, 65);
    spSair->setFont(tahoma(11, true));
    spSair->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; }"
                                         "QToolButton:hover { background: rgb(40,40,40); }"));
    ui::SetTag(spSair, 99);
    l13->addWidget(spSair);
    top->addWidget(Panel14, 1);
    top->addWidget(Panel15);
    top->addWidget(Panel13);
    v->addWidget(painel2);

    auto* body = new QWidget(central);
    auto* h = new QHBoxLayout(body);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // ColorFrom and ColorTo are set to the same colour, so the gradient panel paints flat.
    Barra = new ui::GradientPanel(body);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->ColorFrom = Barra->ColorTo = QColor(64, 128, 128);
    Barra->setFixedWidth(193);
    auto* lb = new QVBoxLayout(Barra);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(0);
    RzGroupBar1 = new ui::GroupBar(Barra);
    RzGroupBar1->setObjectName(QStringLiteral("RzGroupBar1"));
    RzGroupBar1->Exclusive = true;
    RzGroupBar1->ColorFrom = QColor(0, 128, 128);
    RzGroupBar1->ColorTo = Qt::black;
    RzGroup2 = RzGroupBar1->AddGroup(QStringLiteral("IMPRESSÃO"));
    RzGroup2->CaptionLabel()->setFont(tahoma(11, true));
    spAnexo = new ui::FlatSpeedButton();
    spAnexo->setObjectName(QStringLiteral("spAnexo"));
    spAnexo->setText(QStringLiteral(" Quadros"));
    spAnexo->setToolTip(QStringLiteral("Impressão dos Anexos"));
    spAnexo->setIcon(QIcon(QStringLiteral(":/img/imprimir.xpm")));
    spAnexo->setIconSize(QSize(24, 24));
    spAnexo->setFixedSize(178, 50);
    spAnexo->setFont(tahoma(13));
    spAnexo->setStyleSheet(QStringLiteral("QToolButton { color: white; border: none; text-align: left; }"
                                          "QToolButton:hover { background: rgba(255,255,255,40); }"));
    ui::SetTag(spAnexo, 99);
    RzGroup2->AddItem(spAnexo);
    lb->addWidget(RzGroupBar1, 1);
    Panel2 = coloured(Barra, Qt::black);
    Panel2->setFixedHeight(56);
    auto* l2 = new QHBoxLayout(Panel2);
    BitHelp = new QToolButton(Panel2);
    BitHelp->setText(QStringLiteral("Arquivo de Help"));
    BitHelp->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    // The help button stays hidden and has no click handler.
    BitHelp->setVisible(false);
    l2->addWidget(BitHelp);
    lb->addWidget(Panel2);
    h->addWidget(Barra);

    // PLeft and PRight stay hidden; FormResize sets their widths from the window width.
    PLeft = new QWidget(body);
    PLeft->setVisible(false);
    h->addWidget(PLeft);
    MdiArea = new QMdiArea(body);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(QColor(236, 233, 216));
    h->addWidget(MdiArea, 1);
    PRight = new QWidget(body);
    PRight->setVisible(false);
    h->addWidget(PRight);
    // The centre panel lies over the client area while no child window is open.
    PCenter = coloured(MdiArea->viewport(), QColor(236, 233, 216));
    PCenter->setObjectName(QStringLiteral("PCenter"));
    MdiArea->viewport()->installEventFilter(this);
    // When the last child closes, the area reports a null active window, and FormPaint then shows
    // the centre panel again.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) { FormPaint(); });
    v->addWidget(body, 1);
    setCentralWidget(central);

    StatusBar1 = statusBar();
    StatusBar1->setSizeGripEnabled(false);
    // Status panels hold, in order: exercise (mexer), entity (clnt1), version and user. Only the
    // first three get fixed widths.
    const int widths[4] = {108, 360, 110, 40};
    for (int i = 0; i < 4; ++i) {
        StatusPanels[i] = new QLabel(StatusBar1);
        StatusPanels[i]->setAlignment(Qt::AlignCenter);
        StatusPanels[i]->setFrameShape(QFrame::NoFrame);
        StatusPanels[i]->setMinimumWidth(widths[i]);
        // the last panel takes the rest of the bar
        if (i < 3)
            StatusPanels[i]->setFixedWidth(widths[i]);
        StatusBar1->addWidget(StatusPanels[i], i == 3 ? 1 : 0);
    }

    // The flat-style painter and the focus colour act on every window of the program; controls
    // tagged 99 keep their own look.
    EvFocusColor1 = new TEvFocusColor(this);
    EvFocusColor1->SetChangeFont(false);
    EvFocusColor1->SetColor(ctl::clMoneyGreen());
    EvFocusColor1->SetFont(ui::MakeFont(QStringLiteral("Tahoma"), 11));
    EvFocusColor1->SetSkipTag(99);
    EvXPStyle1 = new TEvXPStyle(this);
    EvXPStyle1->SetSkipTag(99);

    connect(spAnexo, &QToolButton::clicked, this, [this] { spAnexoClick(); });
    connect(spSair, &QToolButton::clicked, this, [this] { spSairClick(); });
}

void TFrmPrincipal::FormCreate()
{
    // Missing arguments read as empty strings through value(). For example, "prog x design ana"
    // appends " (Debug)" to the title and shows "Usuário: ana".
    const QStringList args = QCoreApplication::arguments();
    const QFileInfo programFile(ProgramFolder() + QStringLiteral("quorvex23"));
    // The title carries the modification time of the file quorvex23 in the program folder; when
    // that file is absent, StoredCaption stays as the title.
    if (programFile.exists())
        setWindowTitle(QStringLiteral("VELD 8.0 - MODULO QUO-RV - Atualizado dia ") +
                       QLocale().toString(programFile.lastModified(), QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                       QStringLiteral("   ") + QStringLiteral("Versão : ") + GetBuildInfo(QString()));
    if (args.value(2) == QLatin1String("design"))
        setWindowTitle(windowTitle() + QStringLiteral(" (Debug)"));
    StatusPanels[2]->setText(QStringLiteral("Versão : ") + GetBuildInfo(QString()));
    StatusPanels[3]->setText(QStringLiteral("Usuário: ") + args.value(3));
    // The window maximises here only when the primary screen is exactly 800 px wide.
    if (QScreen* s = QGuiApplication::primaryScreen(); s && s->geometry().width() == 800)
        setWindowState(windowState() | Qt::WindowMaximized);
    update();
}

void TFrmPrincipal::FormShow()
{
    // Only the current record of the client query is read, and the query is closed again right
    // after.
    dm->qrCliente.Open();
    mexer = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
    StatusPanels[1]->setText(dm->qrCliente.FieldByName(QStringLiteral("clnt1"))->AsString());
    StatusPanels[0]->setText(mexer);
    dm->qrCliente.Close();
    // Lays the group bar out afresh.
    RzGroupBar1->setFixedWidth(100);
    repaint();
    RzGroupBar1->setMinimumWidth(0);
    RzGroupBar1->setMaximumWidth(QWIDGETSIZE_MAX);
    repaint();
}

void TFrmPrincipal::FormPaint()
{
    // This method only ever shows the panel; spAnexoClick is where it gets hidden.
    if (!MdiArea->activeSubWindow())
        PCenter->setVisible(true);
}

void TFrmPrincipal::FormResize()
{
    // Each side gets half of the width beyond 1024 px, passed through arredonda with 0. For
    // example, a width of 1280 gives 128 for each side. A width of 800 gives -112, which stays in
    // the fields while the widgets get 0.
    PLeftWidth = PRightWidth = int(arredonda((width() - 1024) / 2.0, 0));
    PLeft->setFixedWidth(qMax(0, PLeftWidth));
    PRight->setFixedWidth(qMax(0, PRightWidth));
}

void TFrmPrincipal::FormDestroy()
{
    if (dm)
        dm->Conexao.Close();
}

void TFrmPrincipal::spAnexoClick()
{
    // Closing and deleting any visible active child first keeps the new annex form as the only
    // child.
    if (QMdiSubWindow* active = MdiArea->activeSubWindow(); active && active->isVisible()) {
        active->close();
        delete active;
    }
    // Updates stay off until the child is maximised, so it is never painted at its first size.
    setUpdatesEnabled(false);
    frmAnexosZUQ = new TfrmAnexosZUQ();
    // Maximised children show no frame of their own: the panel has its own title bar.
    QMdiSubWindow* sub = MdiArea->addSubWindow(frmAnexosZUQ, Qt::FramelessWindowHint);
    // Closing the sub-window deletes it along with the form inside it.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    PCenter->setVisible(false);
    sub->showMaximized();
    setUpdatesEnabled(true);
    // Pending layout and paint events are processed before the click returns.
    QCoreApplication::processEvents();
}

void TFrmPrincipal::spSairClick()
{
    // The first click closes the visible child; a click with no visible child closes the main
    // window, which ends the program.
    QMdiSubWindow* active = MdiArea->activeSubWindow();
    if (!active || !active->isVisible()) {
        close();
        return;
    }
    active->close();
    delete active;
}

void TFrmPrincipal::keyPressEvent(QKeyEvent* e)
{
    // A child that leaves Esc unused passes it up here: only Esc on the frame itself ends the program.
    if (e->key() == Qt::Key_Escape) {
        // Esc ends the program only when nothing has focus or the frame itself has it.
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus == this) {
            close();
            return;
        }
    }
    TForm<QMainWindow>::keyPressEvent(e);
}

void TFrmPrincipal::resizeEvent(QResizeEvent* e)
{
    // The base handler runs first so that width() already holds the new size when FormResize reads
    // it.
    TForm<QMainWindow>::resizeEvent(e);
    FormResize();
}

void TFrmPrincipal::closeEvent(QCloseEvent* e)
{
    // Closing the main window ends the program.
    TForm<QMainWindow>::closeEvent(e);
    // Quitting is done by hand because PrepareApplication turns off quit-on-last-window-closed; a
    // close the base class refused does not end the program.
    if (e->isAccepted())
        QCoreApplication::quit();
}

// Resize events on the viewport keep PCenter covering it, and paint events recheck whether a child
// is active. The event still goes on to the base filter, so nothing is swallowed here.
bool TFrmPrincipal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MdiArea->viewport() && event->type() == QEvent::Resize)
        PCenter->setGeometry(MdiArea->viewport()->rect());
    if (watched == MdiArea->viewport() && event->type() == QEvent::Paint)
        FormPaint();
    return TForm<QMainWindow>::eventFilter(watched, event);
}
