/*
 * The five statement dialogs share one layout built by TFrmQuadroBase's constructor: a title bar,
 * a month combo that cannot be changed, two hidden date edits, and the Print and Close buttons.
 * The panel makes a dialog with CriarDialogoQuadro from its list position, hands it the period
 * through SetPeriodo and runs it modally. The first show made by the program runs FormShow. Print
 * shows a wait box and calls the subclass's Imprimir, which copies the period into a statement
 * data module and runs that module's print. Subclass constructors clear ligaFormShow_, ligaCancel_
 * or ligaCombomes_ to turn off a shared handler, and each dialog records itself in a global
 * pointer that its destructor clears.
 */
#include "reports/uQuadro.h"

#include "forms/UAguardeVista.h"
#include "forms/UImg.h"
#include "controls/EDateEd.h"
#include "data/BaseDados.h"
#include "data/Funcoes.h"
#include "data/funcoes_zuq.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Tag.h"
#include "platform/ui/Widgets.h"
#include "reports/LocalizaConta.h"
#include "reports/UAnexosZUQ.h"
#include "reports/uDMQuadro01.h"
#include "reports/uDMQuadro02.h"
#include "reports/uDMQuadro03.h"
#include "reports/uDMQuadro04.h"
#include "reports/uDMQuadro05.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <memory>

// Each constructor stores its dialog here. The destructor clears the pointer through limpaGlobal,
// so a newer dialog of the same statement that has since taken the pointer keeps it.
TFrmQuadro01* FrmQuadro01 = nullptr;
TFrmQuadro02* FrmQuadro02 = nullptr;
TFrmQuadro03* FrmQuadro03 = nullptr;
TFrmQuadro04* FrmQuadro04 = nullptr;
TFrmQuadro05* FrmQuadro05 = nullptr;

namespace {

// Month names in calendar order, indexed by month minus one in mes. The text is UTF-8 (Março), so
// it is read with fromUtf8.
const char* const kMeses[12] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

// Builds a combo entry such as "03 - Março": a two-digit number first, which combomesChange reads
// back with left(2). m must be 1..12, because any other value indexes outside kMeses.
QString mes(int m)
{
    return rtl::FormatFloat(QStringLiteral("00"), m) + QStringLiteral(" - ") + QString::fromUtf8(kMeses[m - 1]);
}

// The common look of the dialog's two buttons. It also sets tag 99, the same tag that Panel5 and
// RG get.
QPushButton* botao(const QString& caption, const QIcon& icon, QWidget* parent)
{
    auto* b = new QPushButton(icon, caption, parent);
    b->setFixedHeight(34);
    b->setMinimumWidth(96);
    b->setIconSize(QSize(24, 24));
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: rgb(244,244,240); border: 1px solid rgb(0,60,116); border-radius: 3px; padding: 0 8px; }"
        "QPushButton:hover { background: rgb(225,235,245); }"));
    ui::SetTag(b, 99);
    return b;
}

// Clears the global only while it still names this object, so destroying an older dialog never
// clears a newer one.
template <class T>
void limpaGlobal(T*& global, T* self)
{
    if (global == self)
        global = nullptr;
}

// Doubles each single quote so the value can sit between quotes in SQL text: a'b becomes a''b.
QString aspas(const QString& v)
{
    QString q = v;
    return q.replace(u'\'', QStringLiteral("''"));
}

}  // namespace

// numero sets the zero-padded caption ("Quadro 03"), the object name, the height of the title bar
// and the content of the combo.
TFrmQuadroBase::TFrmQuadroBase(int numero, const QString& titulo, QWidget* parent) : QDialog(parent), numero_(numero)
{
    setWindowTitle(QStringLiteral("Quadro %1").arg(numero, 2, 10, QChar(u'0')));
    setObjectName(QStringLiteral("FrmQuadro%1").arg(numero, 2, 10, QChar(u'0')));
    setFixedSize(447, 183);
    ui::SetBackground(this, QColor(236, 233, 216));
    setFont(ui::MakeFont(QStringLiteral("Tahoma"), 11));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Statement 04 gets a taller title bar, 46 instead of 37.
    PnTitulo = ui::MakeTitleBar(this, numero == 4 ? 46 : 37, Qt::Horizontal);
    auto* lt = new QHBoxLayout(PnTitulo);
    lt->setContentsMargins(4, 0, 4, 0);
    TituloLabel = new QLabel(titulo, PnTitulo);
    TituloLabel->setAlignment(Qt::AlignCenter);
    TituloLabel->setWordWrap(true);
    TituloLabel->setFont(ui::MakeFont(QStringLiteral("Tahoma"), 15, true));
    TituloLabel->setStyleSheet(QStringLiteral("color: rgb(192,220,192); background: transparent;"));
    lt->addWidget(TituloLabel);
    v->addWidget(PnTitulo);

    Panel4 = new QWidget(this);
    auto* l4 = new QVBoxLayout(Panel4);
    l4->setContentsMargins(0, 6, 0, 0);
    l4->setSpacing(4);
    auto* meio = new QHBoxLayout();
    meio->setContentsMargins(114, 0, 0, 0);
    GroupBox3 = new QGroupBox(Panel4);
    GroupBox3->setFixedSize(221, 50);
    auto* lg = new QVBoxLayout(GroupBox3);
    lg->setContentsMargins(4, 2, 4, 4);
    lg->setSpacing(2);
    Panel5 = new QLabel(QStringLiteral("Mês de Referência"), GroupBox3);
    Panel5->setFixedSize(213, 19);
    Panel5->setAlignment(Qt::AlignCenter);
    Panel5->setStyleSheet(QStringLiteral("background: rgb(0,127,127); color: white;"));
    ui::SetTag(Panel5, 99);
    combomes = new QComboBox(GroupBox3);
    combomes->setFixedWidth(203);
    // Statement 03 lists only December. Every other statement lists all twelve months.
    if (numero == 3) {
        combomes->addItem(mes(12));
    } else {
        for (int m = 1; m <= 12; ++m)
            combomes->addItem(mes(m));
    }
    // The last entry is December in both cases. The combo is disabled, so the user cannot change
    // it. This happens before the connection at the end of the constructor, so no combomesChange
    // runs during construction.
    combomes->setCurrentIndex(combomes->count() - 1);
    combomes->setEnabled(false);
    // The date edits are never shown. They hold the period as dd/mm/yyyy text for Imprimir to
    // read.
    DtIni = new TEvDateEdit(GroupBox3);
    DtFim = new TEvDateEdit(GroupBox3);
    DtIni->setVisible(false);
    DtFim->setVisible(false);
    lg->addWidget(Panel5);
    lg->addWidget(combomes);
    meio->addWidget(GroupBox3);
    meio->addStretch(1);
    l4->addLayout(meio);
    l4->addStretch(1);
    RG = new QGroupBox(Panel4);
    RG->setFixedHeight(33);
    ui::SetTag(RG, 99);
    l4->addWidget(RG);
    v->addWidget(Panel4, 1);

    Panel3 = new QWidget(this);
    Panel3->setFixedHeight(42);
    auto* l3 = new QHBoxLayout(Panel3);
    l3->setContentsMargins(6, 4, 6, 4);
    l3->addStretch(1);
    BtnImprimir = botao(QStringLiteral("&Imprimir"), DMImg ? DMImg->ImgImpressao.at(0) : QIcon(), Panel3);
    btncancel = botao(QStringLiteral("Fechar"), DMImg ? DMImg->ImgGeral26x26.at(2) : QIcon(), Panel3);
    l3->addWidget(BtnImprimir);
    l3->addWidget(btncancel);
    v->addWidget(Panel3);

    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    // "Fechar" is the dialog's cancel button (Esc); some dialogs also bind a handler to it.
    connect(btncancel, &QPushButton::clicked, this, [this] {
        // Statements 03 and 04 clear ligaCancel_ and only reject. The others run btncancelClick,
        // which sets tag 33 on the dialog and closes it.
        if (ligaCancel_)
            btncancelClick();
        else
            reject();
    });
    // A change of the combo's text reaches combomesChange only when ligaCombomes_ is set. Because
    // the combo is disabled, only code that changes the selection triggers it.
    connect(combomes, &QComboBox::currentTextChanged, this, [this] {
        if (ligaCombomes_)
            combomesChange();
    });
}

TFrmQuadroBase::~TFrmQuadroBase() = default;

// Works by character position: "31.12.2024" becomes "31/12/2024". The characters at positions 2
// and 5 are dropped whatever they are, so the input must have a two-digit day and a two-digit
// month.
QString TFrmQuadroBase::ConverteData(const QString& d)
{
    return d.mid(0, 2) + u'/' + d.mid(3, 2) + u'/' + d.mid(6, 4);
}

// The base version stores the period in DT1 and DT2. TFrmQuadro03 overrides it and keeps the
// period in DataJan and DataDez, which leaves its DT1 and DT2 empty.
void TFrmQuadroBase::SetPeriodo(const QString& inicio, const QString& fim)
{
    DT1 = inicio;
    DT2 = fim;
}

// Spontaneous show events come from the window system. Only a show made by the program runs
// FormShow, and only in dialogs that keep ligaFormShow_, which is every dialog but 04.
void TFrmQuadroBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && ligaFormShow_)
        FormShow();
}

// Puts the handed period into the date edits and opens the header record dm->cdsCabRel, which the
// statement header reads.
void TFrmQuadroBase::FormShow()
{
    DtIni->setText(ConverteData(DT1));
    DtFim->setText(ConverteData(DT2));
    dm->cdsCabRel.Open();
}

// The global frmAguardeVista points at the wait box only while Imprimir runs. Reset is declared
// after wait, so it is destroyed first: the global is cleared before the box is freed, and this
// also holds when Imprimir throws.
void TFrmQuadroBase::BtnImprimirClick()
{
    std::unique_ptr<TfrmAguardeVista> wait(new TfrmAguardeVista());
    frmAguardeVista = wait.get();
    struct Reset {
        ~Reset() { frmAguardeVista = nullptr; }
    } reset;
    // on screen before the statement's first query holds the event loop
    ui::ShowPainted(wait.get());
    Imprimir();
}

void TFrmQuadroBase::btncancelClick()
{
    ui::SetTag(this, 33);
    close();
}

void TFrmQuadroBase::combomesChange()
{
    // For "02 - Fevereiro" with mexer "2024", DT1 becomes "01.02.2024". DT2 is PegaDia's result
    // for "02" and "2024", followed by ".02.2024".
    const QString mm = combomes->currentText().left(2);
    DT1 = QStringLiteral("01.") + mm + u'.' + mexer;
    DT2 = PegaDia(mm, mexer) + u'.' + mm + u'.' + mexer;
}

// ---- statement 01 ----------------------------------------------------------------------------

TFrmQuadro01::TFrmQuadro01(QWidget* parent)
    : TFrmQuadroBase(1, QStringLiteral("Demonstrativo de Restos a Pagar no Exercício"), parent)
{
    // A dialog with a caption only: the flags keep the title text and drop the title-bar buttons.
    FrmQuadro01 = this;
    // no title-bar icons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

TFrmQuadro01::~TFrmQuadro01()
{
    limpaGlobal(FrmQuadro01, this);
}

// Refreshes the date edits from DT1 and DT2, because combomesChange may have changed them. It then
// hands the module the dd/mm/yyyy texts, the month's combo text and unit 0. The module is freed
// when Imprimir returns or throws.
void TFrmQuadro01::Imprimir()
{
    DtIni->setText(ConverteData(DT1));
    DtFim->setText(ConverteData(DT2));
    std::unique_ptr<TdmQuadro01> modulo(new TdmQuadro01(ui::Application::Instance()->Components()));
    modulo->_DT1 = DtIni->text();
    modulo->_DT2 = DtFim->text();
    modulo->_CbMes = combomes->currentText();
    modulo->_gUnidade = 0;
    modulo->Imprimir();
}

// ---- statement 02 ----------------------------------------------------------------------------

TFrmQuadro02::TFrmQuadro02(QWidget* parent)
    : TFrmQuadroBase(2, QStringLiteral("Demonstrativo de Situação dos Restos a Pagar Inscritos no Ano"), parent)
{
    FrmQuadro02 = this;
}

TFrmQuadro02::~TFrmQuadro02()
{
    limpaGlobal(FrmQuadro02, this);
}

// Same flow as statement 01, without a unit.
void TFrmQuadro02::Imprimir()
{
    DtIni->setText(ConverteData(DT1));
    DtFim->setText(ConverteData(DT2));
    std::unique_ptr<TDMQuadro02> modulo(new TDMQuadro02(ui::Application::Instance()->Components()));
    modulo->_DT1 = DtIni->text();
    modulo->_DT2 = DtFim->text();
    modulo->_CbMes = combomes->currentText();
    modulo->Imprimir();
}

// ---- statement 03 ----------------------------------------------------------------------------

TFrmQuadro03::TFrmQuadro03(QWidget* parent) : TFrmQuadroBase(3, QStringLiteral("Saldos Bancários em 31/12/20XX"), parent)
{
    // Statement 03 turns off the cancel and combo handlers. It puts a zero-balance checkbox and
    // the entity label at the left of Panel3, ahead of the stretch and the buttons.
    FrmQuadro03 = this;
    ligaCancel_ = false;
    ligaCombomes_ = false;
    // The static_cast relies on the base constructor having given Panel3 a QHBoxLayout.
    auto* l3 = static_cast<QHBoxLayout*>(Panel3->layout());
    auto* esquerda = new QVBoxLayout();
    esquerda->setSpacing(0);
    ckSoContaSaldo = new QCheckBox(QStringLiteral("Ocultar contas com saldo zerado"), Panel3);
    ckSoContaSaldo->setFixedSize(196, 17);
    ckSoContaSaldo->setChecked(false);
    lblEmpresa = new QLabel(Panel3);
    lblEmpresa->setFixedSize(203, 16);
    esquerda->addWidget(ckSoContaSaldo);
    esquerda->addWidget(lblEmpresa);
    l3->insertLayout(0, esquerda);
}

TFrmQuadro03::~TFrmQuadro03()
{
    limpaGlobal(FrmQuadro03, this);
}

// Keeps the handed period apart. FormShow of 03 takes its dates from the client's exercise
// instead, and nothing in this file reads DataJan or DataDez.
void TFrmQuadro03::SetPeriodo(const QString& inicio, const QString& fim)
{
    DataJan = inicio;
    DataDez = fim;
}

// The exercise comes from the client record's mexer field, not from the handed period. The dates
// cover the whole year, 01/01 to 31/12.
void TFrmQuadro03::FormShow()
{
    dm->qrCliente.Open();
    AnoATUAL = dm->qrCliente.FieldByName(QStringLiteral("mexer"))->AsString();
    dm->qrCliente.Close();
    DtIni->setText(QStringLiteral("01/01/") + AnoATUAL);
    DtFim->setText(QStringLiteral("31/12/") + AnoATUAL);
    // One module per opening of the dialog, reused by every print from it; the application
    // releases it at the end.
    new TDMQuadro03(ui::Application::Instance()->Components());
}

void TFrmQuadro03::BitBtn2Click()
{
    // Only an accepted search changes anything. The label then shows the chosen account's entity,
    // and CODEMP is computed from the label's digits through OnlyDigit, STRZERO and StrToInt.
    std::unique_ptr<TFrmpesqconta> pesquisa(new TFrmpesqconta(this));
    if (pesquisa->exec() != QDialog::Accepted)
        return;
    lblEmpresa->setText(QStringLiteral("Cód. Entidade: ") +
                        pesquisa->cdsLocDescon.FieldByName(QStringLiteral("empresa"))->AsString());
    CODEMP = rtl::StrToInt(STRZERO(OnlyDigit(lblEmpresa->text()), 4));
}

void TFrmQuadro03::Imprimir()
{
    // dm receives the period as dd.mm.yyyy. The print receives CODEMP, which stays 0 unless a
    // search chose an entity, the end date as dd/mm/yyyy, and whether zero-balance accounts are
    // hidden.
    dm->DmINICIO = DtIni->text().replace(u'/', u'.');
    dm->DmFIM = DtFim->text().replace(u'/', u'.');
    // Showing the dialog may have failed before it made the module (a lost connection, a column
    // missing); the print then makes it rather than run on none.
    if (!DMQuadro03)
        new TDMQuadro03(ui::Application::Instance()->Components());
    DMQuadro03->Imprimir(CODEMP, DtFim->text(), ckSoContaSaldo->isChecked());
}

// ---- statement 04 ----------------------------------------------------------------------------

TFrmQuadro04::TFrmQuadro04(QWidget* parent)
    : TFrmQuadroBase(4, QStringLiteral("Demonstração da Origem e Aplicação de Recursos não Consignados no Orçamento"),
                     parent)
{
    // Statement 04 binds none of the three shared handlers. With no FormShow, its date edits are
    // set only in Imprimir.
    FrmQuadro04 = this;
    ligaFormShow_ = false;
    ligaCancel_ = false;
    ligaCombomes_ = false;
}

TFrmQuadro04::~TFrmQuadro04()
{
    limpaGlobal(FrmQuadro04, this);
}

// CodEMP stays 0 unless something outside this file sets it.
void TFrmQuadro04::Imprimir()
{
    DtIni->setText(ConverteData(DT1));
    DtFim->setText(ConverteData(DT2));
    // A module for each print, kept by the application until the end.
    auto* modulo = new TDMQuadro04(ui::Application::Instance()->Components());
    modulo->_DT1 = DtIni->text();
    modulo->_DT2 = DtFim->text();
    modulo->_CbMes = combomes->currentText();
    modulo->Imprimir(CodEMP);
}

// ---- statement 05 ----------------------------------------------------------------------------

TFrmQuadro05::TFrmQuadro05(QWidget* parent)
    : TFrmQuadroBase(5, QStringLiteral("Demonstrativo dos Créditos Suplementares"), parent)
{
    FrmQuadro05 = this;
}

TFrmQuadro05::~TFrmQuadro05()
{
    limpaGlobal(FrmQuadro05, this);
}

void TFrmQuadro05::Imprimir()
{
    // The whole year of mexer fills the date edits.
    DtIni->setText(QStringLiteral("01/01/") + mexer);
    DtFim->setText(QStringLiteral("31/12/") + mexer);
    // No period is handed over; a module for each print, kept by the application until the end.
    (new TDMQuadro05(ui::Application::Instance()->Components()))->Imprimir();
}

// ---- shared helpers of statements 03 and 05 --------------------------------------------------

QString Retorna_Cargo(const QString& TipoAssina, const QString& TipoResp, const QString& Retorno, int Entidade)
{
    // Entidade 0 stands for the client record's own entity, read from its Empresa field.
    if (Entidade == 0) {
        dm->qrCliente.Open();
        Entidade = dm->qrCliente.FieldByName(QStringLiteral("Empresa"))->AsInteger();
        dm->qrCliente.Close();
    }
    // The entity goes in as a number. Both types are uppercased and their quotes doubled. Any
    // failure, such as a failing query or a column named by Retorno that does not exist, returns
    // an empty text with qrAux closed.
    try {
        dm->qrAux.Close();
        dm->qrAux.SetSQL(QStringLiteral("SELECT *  FROM RESPONSAVEIS  WHERE EMPRESA = '") + QString::number(Entidade) +
                         QStringLiteral("' ") + QStringLiteral("    and TIPO_RELAT = '") + aspas(TipoAssina.toUpper()) +
                         QStringLiteral("' ") + QStringLiteral("    and TIPO_RESP = '") + aspas(TipoResp.toUpper()) +
                         QStringLiteral("' "));
        dm->qrAux.Open();
        const QString r = dm->qrAux.FieldByName(Retorno)->AsString();
        dm->qrAux.Close();
        return r;
    } catch (...) {
        dm->qrAux.Close();
        return QString();
    }
}

QString Retorna_Entidade(const QString& Campo, int Entidade)
{
    // Restore puts sqlEntidade's saved SQL back on every way out, exceptions included, so other
    // users of the query find their text unchanged.
    const QString stored = dm->sqlEntidade.SQL();
    struct Restore {
        QString sql;
        ~Restore() { dm->sqlEntidade.SetSQL(sql); }
    } restore{stored};
    dm->sqlEntidade.Close();
    dm->sqlEntidade.SetSQL(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = ") + QString::number(Entidade));
    dm->sqlEntidade.Open();
    dm->qrCliente.Close();
    dm->qrCliente.Open();
    QString nome, endereco, cnpj;
    // When MNOME is "T", the name, address and CNPJ come from the entity's record. Otherwise the
    // name and address come from the client record and the CNPJ stays empty. The city always comes
    // from the client record.
    const bool propria = dm->sqlEntidade.FieldByName(QStringLiteral("MNOME"))->AsString() == QLatin1String("T");
    if (propria) {
        nome = dm->sqlEntidade.FieldByName(QStringLiteral("nome"))->AsString();
        endereco = dm->sqlEntidade.FieldByName(QStringLiteral("endereco"))->AsString();
        cnpj = dm->sqlEntidade.FieldByName(QStringLiteral("cgc"))->AsString();
    } else {
        nome = dm->qrCliente.FieldByName(QStringLiteral("clnt1"))->AsString();
        endereco = dm->qrCliente.FieldByName(QStringLiteral("endere"))->AsString();
    }
    const QString cidade = dm->qrCliente.FieldByName(QStringLiteral("cid"))->AsString();
    dm->sqlEntidade.Close();
    // Campo must match exactly, in upper case. Any other name returns an empty text.
    if (Campo == QLatin1String("NOME"))
        return nome;
    if (Campo == QLatin1String("ENDERECO"))
        return endereco;
    if (Campo == QLatin1String("CIDADE"))
        return cidade;
    if (Campo == QLatin1String("CNPJ"))
        return cnpj;
    return QString();
}

// ---- opening a dialog from the panel ---------------------------------------------------------

TFrmQuadroBase* CriarDialogoQuadro(int position)
{
    // Positions 0..4 map to statements 01..05.
    switch (position) {
    case 0: return new TFrmQuadro01();
    case 1: return new TFrmQuadro02();
    case 2: return new TFrmQuadro03();
    case 3: return new TFrmQuadro04();
    case 4: return new TFrmQuadro05();
    default: return nullptr;
    }
}

void ExecutarDialogoQuadro(int position, const QString& inicio, const QString& fim)
{
    // An unknown position does nothing. Otherwise the dialog runs modally and is freed on return,
    // and its destructor clears its global pointer.
    std::unique_ptr<TFrmQuadroBase> dialogo(CriarDialogoQuadro(position));
    if (!dialogo)
        return;
    dialogo->SetPeriodo(inicio, fim);
    dialogo->exec();
}
