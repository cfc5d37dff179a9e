/*
 * Shows a window listing five report tables ("quadros") with an entity choice and opens the chosen
 * one. FormShow fills the entity list from dm->cdsEntidade each time the program shows the window,
 * with a consolidated entry first. Changing the entity sets CodEmp to the entry's two leading
 * digits, and CBMESChange turns the month and mexer into DtIni, DtFim and their quoted forms. A
 * click on a table checks the month and entity choices, hides the link box and runs AbrirQuadro.
 * AbrirQuadro shows a wait box, published as frmaguarde while it runs, and hands the table's
 * position and the whole year of mexer to ExecutarDialogoQuadro. The month and link boxes start
 * hidden.
 */
#include "reports/UAnexosZUQ.h"

#include "controls/SysColors.h"
#include "forms/aguarde.h"
#include "data/BaseDados.h"
#include "data/Funcoes.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Tag.h"
#include "platform/ui/Widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

// Set by the constructor and cleared only by the window that set it, so it never points at a
// deleted window.
TfrmAnexosZUQ* frmAnexosZUQ = nullptr;

namespace {

// The list's pictures: 0 a page with a magnifying glass (also the "opened" mark).
QIcon pageIcon(bool opened)
{
    // Drawn in code: a page with two text lines and a magnifier, whose lens is green once the
    // table has been opened and light blue before.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 9, 12);
    p.drawLine(4, 4, 9, 4);
    p.drawLine(4, 6, 9, 6);
    p.setBrush(opened ? QColor(33, 161, 33) : QColor(190, 224, 255));
    p.drawEllipse(8, 8, 5, 5);
    p.drawLine(12, 12, 15, 15);
    return QIcon(pm);
}

// Kept as UTF-8 and converted with fromUtf8, so "Março" keeps its accent.
const char* const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

}  // namespace

TfrmAnexosZUQ::TfrmAnexosZUQ(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAnexosZUQ"));
    frmAnexosZUQ = this;
    setWindowTitle(QStringLiteral("Impressão dos Quadros"));
    // Closing deletes the window; the destructor then clears frmAnexosZUQ.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(ui::MakeFont(QStringLiteral("Tahoma"), 11));
    resize(810, 616);
    ui::SetBackground(this, QColor(236, 233, 216));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    PnTitulo = ui::MakeTitleBar(this, 29, Qt::Vertical);
    PnTitulo->setFrameShape(QFrame::Panel);
    PnTitulo->setFrameShadow(QFrame::Raised);
    auto* lt = new QHBoxLayout(PnTitulo);
    lt->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(QStringLiteral("   IMPRESSÃO DOS QUADROS (Instrução Normativa Nº 008/2023)"), PnTitulo);
    title->setFont(ui::MakeFont(QStringLiteral("Tahoma"), 15, true));
    title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    lt->addWidget(title);
    v->addWidget(PnTitulo);

    Panel3 = new QWidget(this);
    Panel3->setFixedHeight(60);
    auto* lp = new QHBoxLayout(Panel3);
    lp->setContentsMargins(5, 5, 5, 5);
    lp->setSpacing(5);
    const QString groupStyle =
        QStringLiteral("QGroupBox { color: %1; font-weight: bold; }").arg(ctl::clMoneyGreen().name());
    RzGroupBox4 = new QGroupBox(QStringLiteral(" Selecione a Entidade(Opcional) "), Panel3);
    RzGroupBox4->setFixedWidth(321);
    RzGroupBox4->setStyleSheet(groupStyle);
    auto* l4 = new QHBoxLayout(RzGroupBox4);
    l4->setContentsMargins(8, 4, 8, 4);
    cboEnt = new QComboBox(RzGroupBox4);
    cboEnt->setObjectName(QStringLiteral("cboEnt"));
    cboEnt->setFixedWidth(303);
    cboEnt->setFont(ui::MakeFont(QStringLiteral("Tahoma"), 11, true));
    cboEnt->setMaxVisibleItems(12);
    l4->addWidget(cboEnt);
    lp->addWidget(RzGroupBox4);

    RzGroupBox2 = new QGroupBox(QStringLiteral(" Selecione a Referência "), Panel3);
    RzGroupBox2->setFixedWidth(180);
    RzGroupBox2->setStyleSheet(groupStyle);
    auto* l2 = new QHBoxLayout(RzGroupBox2);
    CBMES = new QComboBox(RzGroupBox2);
    CBMES->setObjectName(QStringLiteral("CBMES"));
    CBMES->setEditable(true);
    CBMES->setFont(ui::MakeFont(QStringLiteral("Courier New"), 11, true));
    CBMES->setMaxVisibleItems(12);
    // Entries read "01 - Janeiro" to "12 - Dezembro"; CBMESChange relies on the two-digit prefix.
    for (int m = 0; m < 12; ++m)
        CBMES->addItem(rtl::FormatFloat(QStringLiteral("00"), m + 1) + QStringLiteral(" - ") +
                       QString::fromUtf8(kMeses[m]));
    CBMES->setCurrentIndex(0);
    l2->addWidget(CBMES);
    // The month box stays hidden but still answers lstMunicipaisClick's check.
    RzGroupBox2->setVisible(false);
    lp->addWidget(RzGroupBox2);

    GVin = new QGroupBox(QStringLiteral(" Vinculo "), Panel3);
    GVin->setFixedWidth(274);
    GVin->setStyleSheet(groupStyle);
    auto* lv = new QHBoxLayout(GVin);
    LVINCULO = new QLabel(QStringLiteral("Vínculo"), GVin);
    VGRUPO = new QLineEdit(GVin);
    VGRUPO->setInputMask(QStringLiteral("999"));
    VCODIGO = new QLineEdit(GVin);
    VCODIGO->setInputMask(QStringLiteral("999"));
    BitBtn2 = new QPushButton(GVin);
    BitBtn2->setIcon(QIcon(QStringLiteral(":/img/ligar.xpm")));
    for (QWidget* w : {static_cast<QWidget*>(LVINCULO), static_cast<QWidget*>(VGRUPO),
                       static_cast<QWidget*>(VCODIGO), static_cast<QWidget*>(BitBtn2)})
        lv->addWidget(w);
    GVin->setVisible(false);
    lp->addWidget(GVin);
    lp->addStretch(1);
    v->addWidget(Panel3);

    lstMunicipais = new QTreeWidget(this);
    lstMunicipais->setObjectName(QStringLiteral("lstMunicipais"));
    lstMunicipais->setColumnCount(2);
    lstMunicipais->setHeaderLabels({QStringLiteral("QUADROS"), QStringLiteral("DEMONSTRATIVOS")});
    lstMunicipais->header()->setSectionsClickable(false);
    lstMunicipais->setColumnWidth(0, 120);
    lstMunicipais->setColumnWidth(1, 800);
    lstMunicipais->setRootIsDecorated(false);
    lstMunicipais->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstMunicipais->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstMunicipais->setFont(ui::MakeFont(QStringLiteral("Courier New"), 12));
    lstMunicipais->setCursor(Qt::PointingHandCursor);
    ui::SetTag(lstMunicipais, 99);
    // The order here is the position passed to AbrirQuadro, 0 for QUADRO 01 through 4 for QUADRO
    // 05.
    const char* const items[5][2] = {
        {"QUADRO 01", "Demonstrativo de Restos a Pagar Consolidado (por Poder e Orgão)"},
        {"QUADRO 02", "Demonstrativo de Situação dos Restos a Pagar Inscritos no Ano"},
        {"QUADRO 03", "Saldos Bancários em 31/12/20XX"},
        {"QUADRO 04", "Demonstrativo da Origem e Aplicação de Recursos Não Consignados do Orçamento"},
        {"QUADRO 05", "Demonstrativo dos Créditos Suplementares"},
    };
    for (const auto& it : items) {
        auto* item = new QTreeWidgetItem(lstMunicipais, {QString::fromUtf8(it[0]), QString::fromUtf8(it[1])});
        item->setIcon(0, pageIcon(false));
    }
    v->addWidget(lstMunicipais, 1);

    connect(lstMunicipais, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { lstMunicipaisClick(); });
    // Every entity change updates CodEmp right away.
    connect(cboEnt, &QComboBox::currentTextChanged, this, [this] { cboEntChange(); });
    connect(CBMES, &QComboBox::currentTextChanged, this, [this] { CBMESChange(); });
}

TfrmAnexosZUQ::~TfrmAnexosZUQ()
{
    if (frmAnexosZUQ == this)
        frmAnexosZUQ = nullptr;
}

void TfrmAnexosZUQ::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmAnexosZUQ::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);  // frees itself (WA_DeleteOnClose)
}

void TfrmAnexosZUQ::FormShow()
{
    // Reopening reloads the entities on each programmatic show.
    dm->cdsEntidade.Close();
    dm->cdsEntidade.Open();
    dm->cdsEntidade.First();
    // The blocker keeps clear() and the additions from firing cboEntChange one by one; CodEmp is
    // set directly at the end.
    QSignalBlocker block(cboEnt);
    cboEnt->clear();
    cboEnt->addItem(QStringLiteral("00 - CONSOLIDADO"));
    while (!dm->cdsEntidade.Eof()) {
        // For example, empresa 3 named X becomes "03 - X", and choosing it sets CodEmp to "03".
        cboEnt->addItem(rtl::FormatFloat(QStringLiteral("00"), dm->cdsEntidade.FieldByName(QStringLiteral("empresa"))->AsInteger()) +
                        QStringLiteral(" - ") + dm->cdsEntidade.FieldByName(QStringLiteral("nome"))->AsString());
        dm->cdsEntidade.Next();
    }
    cboEnt->setCurrentIndex(0);
    // Matches the "00 - CONSOLIDADO" entry chosen just above.
    CodEmp = QStringLiteral("00");
}

void TfrmAnexosZUQ::cboEntChange()
{
    CodEmp = cboEnt->currentText().left(2);
}

void TfrmAnexosZUQ::CBMESChange()
{
    // The two-digit prefix of the entry, such as "03" from "03 - Março", is both the month number
    // and the month text in the dates.
    const QString mm = CBMES->currentText().left(2);
    const int m = rtl::StrToInt(mm);
    const int y = rtl::StrToInt(mexer);
    // The month and mexer must fit uint16_t before the cast below, otherwise a range error is
    // thrown.
    if (m < 0 || m > 65535 || y < 0 || y > 65535)
        throw rtl::Exception(QStringLiteral("Range check error"));
    const int last = retorna_ultimo_dia_mes(uint16_t(m), uint16_t(y));
    // January starts on its second day here, as it always has.
    DtIni = rtl::StrToDate((mm == QLatin1String("01") ? QStringLiteral("02") : QStringLiteral("01")) + u'/' + mm + u'/' + mexer);
    // The day is zero-padded here but not in sDtFim; for mm "03" and year Y the results are DtFim
    // last/03/Y and sDtFim 'last.03.Y'.
    DtFim = rtl::StrToDate(rtl::FormatFloat(QStringLiteral("00"), last) + u'/' + mm + u'/' + mexer);
    // The quoted forms use dots between day, month and year.
    sDtIni = QStringLiteral("'01.") + mm + u'.' + mexer + u'\'';
    sDtFim = u'\'' + QString::number(last) + u'.' + mm + u'.' + mexer + u'\'';
}

void TfrmAnexosZUQ::lstMunicipaisClick()
{
    QTreeWidgetItem* selected = lstMunicipais->currentItem();
    // With no selection, currentItem may still be left over from an earlier click, so it is not
    // trusted.
    if (!lstMunicipais->selectionModel()->hasSelection())
        selected = nullptr;
    const int position = selected ? lstMunicipais->indexOfTopLevelItem(selected) : -1;
    // The third table, position 2, is opened without the month check; every other table requires a
    // month.
    if (CBMES->currentIndex() < 0 && position != 2) {
        ui::ShowMessageBox(QStringLiteral("Escolha o Mês de Referência!"), QStringLiteral("Atenção"),
                           ui::MsgIcon::Information);
        CBMES->setFocus();
        return;
    }
    if (cboEnt->currentIndex() < 0) {
        ui::ShowMessageBox(QStringLiteral("Selecione uma Entidade!"), QStringLiteral("Atenção"),
                           ui::MsgIcon::Information);
        cboEnt->setFocus();
        return;
    }
    // The link box is hidden again before each table opens.
    GVin->setVisible(false);
    AbrirQuadro(position);
    // The icon changes only after AbrirQuadro returns, so a table whose opening throws keeps the
    // plain icon.
    if (selected)
        selected->setIcon(0, pageIcon(true));
}

void TfrmAnexosZUQ::AbrirQuadro(int position)
{
    // Positions outside 0 to 4, including -1 for no selection, do nothing.
    if (position < 0 || position > 4)
        return;
    // The wait box stays under the dialog and goes in every case.
    std::unique_ptr<Tfrmaguarde> wait(new Tfrmaguarde(this));
    frmaguarde = wait.get();
    struct Reset {
        // Declared after wait, so it runs first on exit and frmaguarde is cleared before the box
        // is deleted.
        ~Reset() { frmaguarde = nullptr; }
    } reset;
    // The box is painted before the long work starts, so it is visible while the table loads.
    ui::ShowPainted(wait.get());
    // The table always covers the whole year of mexer, from 01.01 to 31.12, whatever month is
    // chosen.
    ExecutarDialogoQuadro(position, QStringLiteral("01.01.") + mexer, QStringLiteral("31.12.") + mexer);
}
