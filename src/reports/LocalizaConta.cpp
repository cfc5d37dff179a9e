/*
 * Runs the account search dialog: the search fields build a SELECT over DESCON, the client dataset
 * cdsLocDescon runs it, and TDataSourceGrade copies the rows' display texts into a read-only grid.
 * The dataset's cursor is the current row. Picking a grid row moves the cursor, and
 * acompanharDataSet reloads the grid and puts its current row back on the cursor; acompanhando_
 * keeps those two steps from feeding each other. Showing the dialog runs the search and returns to
 * ULTIMACONTA. Ok, a double click or Enter in the grid stores the cursor's CONTA there and
 * accepts. TDesenhoCelula and TTituloGrade only paint, the cells through the window's
 * gridpesquisaDrawColumnCell.
 */
#include "reports/LocalizaConta.h"

#include "forms/UImg.h"
#include "data/BaseDados.h"
#include "data/Funcoes.h"
#include "data/classe.cadcli.h"
#include "platform/rtl/Convert.h"
#include "platform/ui/Tag.h"
#include "platform/ui/Widgets.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

// Written only by btnOkClick and read by FormShow, so the next opening of any search window lands
// on the account picked before.
QString ULTIMACONTA;
// Set by the constructor and cleared by the destructor only while it still points at the window
// being destroyed, so a newer window's pointer survives an older one's deletion.
TFrmpesqconta* Frmpesqconta = nullptr;

// Rows alternate by their 1-based number: grid row 0 is record 1 and takes the odd colour.
const QColor TFrmpesqconta::CorLinhaImpar(239, 239, 230);
const QColor TFrmpesqconta::CorLinhaPar(247, 247, 239);
// Drawn under every selected or focused cell in place of the style's own highlight.
const QColor TFrmpesqconta::CorSelecao(247, 222, 156);

namespace {

// Both the display format of CREDI, DEBIT and SALDO and the sample text that sizes amount columns,
// so a column is never narrower than the amounts it shows.
const char* const kFormatoValor = "#,0.00;-#,0.00";

// Field list of DESCON given to the client dataset as its stored fields and read again by
// ajustarColunas, where each non-Float field's size sets the least width of its column.
QList<db::FieldDef> camposDescon()
{
    using db::FieldType;
    return {
        {QStringLiteral("BANCO"), FieldType::String, 3, true},
        {QStringLiteral("CONTA"), FieldType::String, 12, true},
        {QStringLiteral("BALCO"), FieldType::String, 6, true},
        {QStringLiteral("RECUR"), FieldType::String, 16},
        {QStringLiteral("DTLAN"), FieldType::DateTime},
        {QStringLiteral("TIPO"), FieldType::String, 2},
        {QStringLiteral("VINGRUPO"), FieldType::String, 3, true},
        {QStringLiteral("VINCODIGO"), FieldType::String, 3, true},
        {QStringLiteral("CREDI"), FieldType::Float},
        {QStringLiteral("DEBIT"), FieldType::Float},
        {QStringLiteral("SALDO"), FieldType::Float},
        {QStringLiteral("SALDOINICIAL"), FieldType::Float},
        {QStringLiteral("SALDOBANCO"), FieldType::Float},
        {QStringLiteral("AGENCIA"), FieldType::String, 6},
        {QStringLiteral("BALCO_ZUQ"), FieldType::String, 18},
        {QStringLiteral("CONVENIO"), FieldType::String, 10},
        {QStringLiteral("MODCONTA"), FieldType::String, 2},
        {QStringLiteral("FONGRUPO"), FieldType::String, 3},
        {QStringLiteral("FONCODIGO"), FieldType::String, 3},
        {QStringLiteral("TIPOCONTRATO"), FieldType::String, 1},
        {QStringLiteral("EMPRESA"), FieldType::Integer},
        {QStringLiteral("DTALTERA"), FieldType::Date},
        {QStringLiteral("CONTAC"), FieldType::String, 16},
        {QStringLiteral("DT_INSERIR"), FieldType::Date},
        {QStringLiteral("DT_ALTERAR"), FieldType::Date},
    };
}

// Typed text goes between quotes in the SQL: a quote in it must not end the literal.
QString semQuebraDeAspas(QString texto)
{
    return texto.replace(u'\'', QStringLiteral("''"));
}

// Accounts with a sub-account whose source (digits 3 to 5 of FONTE_STN) passes `teste`.
QString comFonte(const QString& teste)
{
    // The spaces keep each SQL piece apart from the next, since the pieces are joined with no
    // other separator.
    const QString gap(13, u' ');
    return QStringLiteral("    EXISTS (SELECT 'X' FROM DESCON_DETALHE DD") + gap + QStringLiteral("WHERE") + gap +
           QStringLiteral("DD.DB = DESCON.DB") + gap + QStringLiteral("AND DD.CONTA = DESCON.CONTA") + gap +
           QStringLiteral("AND SUBSTRING(DD.FONTE_STN FROM 3 FOR 3) ") + teste + QStringLiteral(") ");
}

// Extra condition for the report type, matched exactly and case-sensitively; the result is added
// as one more AND condition in SqlPesquisa.
QString filtroDoTipo(const QString& tipo)
{
    if (tipo == QLatin1String("MDE"))
        return QStringLiteral("DESCON.TIPO IN ('ED','EA','CE') ");
    if (tipo == QLatin1String("FUNDEB"))
        return QStringLiteral("DESCON.TIPO IN ('FU','FA') ");
    if (tipo == QLatin1String("SAUDE"))
        return QStringLiteral("DESCON.TIPO IN ('SD','SA','CS') ");
    if (tipo == QLatin1String("12858EDUC"))
        return comFonte(QStringLiteral("= '573'"));
    if (tipo == QLatin1String("12858SAUDE"))
        return comFonte(QStringLiteral("= '635'"));
    if (tipo == QLatin1String("12858"))
        return comFonte(QStringLiteral("IN ('635', '573')"));
    return QString();  // "ONEROSA" and anything else: no filter
}

// Takes a pointer to one of TDMImg's image lists so one helper serves both icon sizes; without the
// image module the button gets an empty icon rather than a null dereference.
QIcon imagem(ImageList TDMImg::*lista, int indice)
{
    return DMImg ? (DMImg->*lista).at(indice) : QIcon();
}

}  // namespace

// ---- the grid's data source ----

TDataSourceGrade::TDataSourceGrade(db::ClientDataSet* dataSet, const QList<TColunaGrade>& colunas, QObject* parent)
    : QAbstractTableModel(parent), dataSet_(dataSet), colunas_(colunas)
{
}

// Rebuilds the text cache by walking the dataset's cursor from First to Eof, so every dataset row
// becomes one grid line in the cursor's current order.
void TDataSourceGrade::Reload()
{
    // The reset brackets the whole rebuild, so views drop their indexes and never read linhas_
    // halfway through.
    beginResetModel();
    linhas_.clear();
    aDireita_.clear();
    // A closed dataset leaves the model with zero rows, which is how the grid empties when a
    // search fails.
    if (dataSet_->Active()) {
        QList<db::Field*> fields;
        for (const TColunaGrade& c : colunas_) {
            // Each grid column must name a field of the dataset; the lookup is done once, before
            // the row walk, rather than once per cell.
            fields << dataSet_->FieldByName(c.campo);
            aDireita_ << db::IsNumeric(fields.back()->DataType());
        }
        // The walk leaves the cursor at Eof, so its place is saved first; for example, cursor on
        // record 5 is walked through all rows and SetRecNo(5) brings it back.
        const int atual = dataSet_->RecNo();
        linhas_.reserve(size_t(dataSet_->RecordCount()));
        for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next()) {
            QStringList textos;
            for (db::Field* f : fields)
                textos << f->DisplayText();
            linhas_.push_back(textos);
        }
        // RecNo of 1 or less, which includes an empty result, goes to First instead of a record
        // number that may not exist.
        if (atual > 1)
            dataSet_->SetRecNo(atual);
        else
            dataSet_->First();
    }
    endResetModel();
}

int TDataSourceGrade::rowCount(const QModelIndex& parent) const
{
    // Flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(linhas_.size());
}

int TDataSourceGrade::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(colunas_.size());
}

QVariant TDataSourceGrade::data(const QModelIndex& index, int role) const
{
    // Guards indexes left over from before a reset, which could point past the cached rows.
    if (!index.isValid() || index.row() >= int(linhas_.size()) || index.column() >= colunas_.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return linhas_[size_t(index.row())].at(index.column());
    if (role == Qt::TextAlignmentRole)
        return int((aDireita_.value(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

QVariant TDataSourceGrade::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal titles come from the columns; everything else keeps the base class's answer.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < colunas_.size())
        return colunas_[section].titulo;
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- the title row ----

TTituloGrade::TTituloGrade(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setFont(ui::MakeFont(QStringLiteral("Arial"), 11));
    // Fixes the title row to the font's line height plus 8 pixels, so the gradient has room above
    // and below the text.
    setFixedHeight(QFontMetrics(font()).height() + 8);
}

void TTituloGrade::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // Sections with an empty rect, such as zero-width ones, are skipped.
    if (!rect.isValid())
        return;
    // Pen, font and brush changes stay inside this section, since the painter is shared with the
    // rest of the header.
    painter->save();
    // Top edge to bottom edge, so the gradient runs vertically from CorDe down to CorAte.
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, CorDe);
    g.setColorAt(1, CorAte);
    painter->fillRect(rect, g);
    painter->setPen(Qt::white);
    painter->setFont(font());
    // The header's model is the grid's model, so titles come from TDataSourceGrade::headerData;
    // the 2-pixel inset keeps text off the left edge.
    painter->drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString());
    // a raised edge between titles, over a title that fills its column
    painter->setPen(CorDe.lighter(125));
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(CorAte.darker(140));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}

// ---- the cells ----

TDesenhoCelula::TDesenhoCelula(TFrmpesqconta* form) : QStyledItemDelegate(form), form_(form) {}

void TDesenhoCelula::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Every cell goes through the window, which picks its background and then calls
    // DefaultDrawColumnCell for the text.
    form_->gridpesquisaDrawColumnCell(painter, option, index);
}

void TDesenhoCelula::DefaultDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    // Calls the base class directly; calling paint here would loop back into the window's drawing.
    QStyledItemDelegate::paint(painter, option, index);
}

// ---- the window ----

const QList<TColunaGrade>& TFrmpesqconta::ColunasGrade()
{
    // Built once and shared by the grid model, the width code and title clicks; a width of 0 lets
    // the title, field size and contents decide.
    static const QList<TColunaGrade> colunas = {
        {QStringLiteral("BANCO"), QStringLiteral("BANCO"), 0},
        {QStringLiteral("CONTA"), QStringLiteral("CONTA"), 0},
        {QStringLiteral("CONTAC"), QStringLiteral("CONTA COMPLETA"), 0},
        {QStringLiteral("EMPRESA"), QStringLiteral("EMPRESA"), 55},
        {QStringLiteral("RECUR"), QStringLiteral("RECUR"), 0},
        {QStringLiteral("DEBIT"), QStringLiteral("DEBIT"), 0},
        {QStringLiteral("CREDI"), QStringLiteral("CREDI"), 0},
        {QStringLiteral("SALDO"), QStringLiteral("SALDO"), 0},
        {QStringLiteral("BALCO"), QStringLiteral("BALCO"), 78},
        {QStringLiteral("TIPO"), QStringLiteral("TIPO"), 36},
        {QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPO"), 63},
        {QStringLiteral("VINCODIGO"), QStringLiteral("VINCODIGO"), 70},
    };
    return colunas;
}

TFrmpesqconta::TFrmpesqconta(QWidget* parent)
    : QDialog(parent), sqlLocDescon(dm ? &dm->Conexao : nullptr, QStringLiteral("sqlLocDescon")),
      cdsLocDescon(QStringLiteral("cdsLocDescon"))
{
    setObjectName(QStringLiteral("Frmpesqconta"));
    Frmpesqconta = this;
    setWindowTitle(QStringLiteral("Pesquisa de contas"));
    setFont(ui::MakeFont(QStringLiteral("Tahoma"), 11));

    // Placeholder SQL only: each search replaces the client's command text before opening.
    sqlLocDescon.SetSQL(QStringLiteral("select * from DESCON"));
    cdsLocDescon.SetProviderDataSet(&sqlLocDescon);
    cdsLocDescon.SetStoredFields(camposDescon());
    cdsLocDescon.CollateText = true;  // names in the order a Portuguese reader looks them up

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // search fields
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(72);
    auto* p2 = new QVBoxLayout(Panel2);
    p2->setContentsMargins(8, 4, 8, 4);
    p2->setSpacing(2);
    Label2 = new QLabel(
        QStringLiteral("PREENCHA O CAMPO DESEJADO E PRESSIONE <ENTER> PARA LOCALIZAR OU CLIQUE NO BOTÃO <PROCURAR>"), Panel2);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setFont(ui::MakeFont(QStringLiteral("Arial"), 11));
    Label2->setStyleSheet(QStringLiteral("color: rgb(0,128,128);"));
    p2->addWidget(Label2);
    auto* campos = new QHBoxLayout;
    campos->setSpacing(10);
    auto coluna = [&](QLabel*& rotulo, const QString& texto, QLineEdit*& edit, const char* nome, int tamanho,
                      int largura) {
        auto* c = new QVBoxLayout;
        c->setSpacing(1);
        rotulo = new QLabel(texto, Panel2);
        edit = new QLineEdit(Panel2);
        edit->setObjectName(QString::fromLatin1(nome));
        edit->setMaxLength(tamanho);
        edit->setFixedWidth(largura);
        rotulo->setBuddy(edit);
        c->addWidget(rotulo);
        c->addWidget(edit);
        campos->addLayout(c);
    };
    coluna(Label7, QStringLiteral("N Conta"), EDITCONTA, "EDITCONTA", 16, 130);
    coluna(Label1, QStringLiteral("N Conta Completa"), EDITCONTACOMPLETA, "EDITCONTACOMPLETA", 16, 150);
    coluna(Label3, QStringLiteral("N Banco"), editbanco, "editbanco", 3, 50);
    btnprocura = new QPushButton(QStringLiteral("&Procurar"), Panel2);
    btnprocura->setObjectName(QStringLiteral("btnprocura"));
    btnprocura->setIcon(imagem(&TDMImg::Img16x16, 8));
    btnprocura->setIconSize(QSize(16, 16));
    campos->addWidget(btnprocura, 0, Qt::AlignBottom);
    campos->addStretch(1);
    p2->addLayout(campos);
    v->addWidget(Panel2);

    // the list
    gridpesquisa = new QTableView(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    ui::SetTag(gridpesquisa, 99);
    auto* titulo = new TTituloGrade(gridpesquisa);
    titulo->CorDe = QColor(83, 166, 167);
    titulo->CorAte = QColor(64, 128, 128);
    gridpesquisa->setHorizontalHeader(titulo);
    gridpesquisa->verticalHeader()->setVisible(false);
    // Row height is the dialog font's height plus 5 pixels.
    gridpesquisa->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 5);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Title clicks reorder through the dataset's index instead, so grid rows stay in cursor order
    // and row N stays record N+1.
    gridpesquisa->setSortingEnabled(false);  // the dataset's index orders the rows
    gridpesquisa->setWordWrap(false);
    gridpesquisa->setItemDelegate(new TDesenhoCelula(this));
    DataSource1 = new TDataSourceGrade(&cdsLocDescon, ColunasGrade(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    gridpesquisa->setModel(DataSource1);
    // Runs before any search, when the grid is empty, so the first widths come from titles and
    // field sizes alone.
    ajustarColunas();
    {
        int total = 0;
        for (int i = 0; i < ColunasGrade().size(); ++i)
            total += gridpesquisa->columnWidth(i);
        // Makes the window fit every column without a horizontal scroll bar: columns summing to
        // 900 pixels, a 1-pixel frame and a 17-pixel scroll bar give 900 + 2 + 17 + 4 = 923 pixels
        // wide.
        resize(total + 2 * gridpesquisa->frameWidth() + gridpesquisa->verticalScrollBar()->sizeHint().width() + 4, 480);
    }
    // The filter lets eventFilter catch Enter before the table's own key handling.
    gridpesquisa->installEventFilter(this);
    v->addWidget(gridpesquisa, 1);

    // buttons
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(43);
    auto* p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(8, 4, 8, 4);
    p1->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("&Ok"), Panel1);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setIcon(imagem(&TDMImg::ImgGeral26x26, 34));
    BitBtn1 = new QPushButton(QStringLiteral("&Cancela"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(imagem(&TDMImg::ImgGeral26x26, 2));
    for (QPushButton* b : {btnOk, BitBtn1}) {
        b->setIconSize(QSize(24, 24));
        b->setMinimumSize(100, 33);
        p1->addWidget(b);
    }
    v->addWidget(Panel1);

    // Enter acts only where a handler says so: no button is the dialog's default.
    for (QPushButton* b : {btnOk, BitBtn1, btnprocura}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    setTabOrder(EDITCONTA, EDITCONTACOMPLETA);
    setTabOrder(EDITCONTACOMPLETA, editbanco);
    setTabOrder(editbanco, btnprocura);
    setTabOrder(btnprocura, gridpesquisa);
    setTabOrder(gridpesquisa, btnOk);
    setTabOrder(btnOk, BitBtn1);

    connect(btnprocura, &QPushButton::clicked, this, [this] { btnprocuraClick(); });
    // btnOkClick runs before accept, so ULTIMACONTA and the cursor are current when exec()
    // returns.
    connect(btnOk, &QPushButton::clicked, this, [this] {
        btnOkClick();
        accept();
    });
    // Cancel leaves ULTIMACONTA as it was.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(gridpesquisa, &QTableView::doubleClicked, this, [this] { gridpesquisaDblClick(); });
    connect(titulo, &QHeaderView::sectionClicked, this, [this](int c) { gridpesquisaTitleClick(c); });
    // The user's choice of row moves the dataset's cursor.
    connect(gridpesquisa->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) {
                // RecNo is 1-based, hence the +1; while acompanharDataSet is moving the grid,
                // these row changes are ignored so they do not move the cursor back.
                if (!acompanhando_ && atual.isValid() && cdsLocDescon.Active())
                    cdsLocDescon.SetRecNo(atual.row() + 1);
            });
    // The search fields keep the label's promise: Enter searches.
    for (QLineEdit* e : {EDITCONTA, EDITCONTACOMPLETA, editbanco})
        connect(e, &QLineEdit::returnPressed, btnprocura, &QPushButton::click);
}

TFrmpesqconta::~TFrmpesqconta()
{
    // Closes the dataset before its members are destroyed.
    FormDestroy();
    if (Frmpesqconta == this)
        Frmpesqconta = nullptr;
}

void TFrmpesqconta::FormDestroy()
{
    cdsLocDescon.Close();
}

void TFrmpesqconta::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only shows the program asks for run the search again; a window restored by the system keeps
    // its list and row.
    if (!e->spontaneous())
        FormShow();
}

void TFrmpesqconta::FormShow()
{
    // The search opens the dataset first, since Locate needs open rows to search.
    btnprocuraClick();
    if (!ULTIMACONTA.isEmpty())
        cdsLocDescon.Locate(QStringLiteral("CONTA"), ULTIMACONTA);
    // Locate moved the cursor after the search's own reload, so the grid must follow it again.
    acompanharDataSet();
    gridpesquisa->setFocus();
}

QString TFrmpesqconta::SqlPesquisa() const
{
    // This condition is always present, so the first added filter always starts with WHERE and the
    // others with AND.
    QStringList condicoes{QStringLiteral("(DESCON.CONTA IS NOT NULL)")};
    // A blank CodEmp or "0" means every company; any other value filters, quote-doubled like the
    // typed fields.
    if (!CodEmp.trimmed().isEmpty() && CodEmp.trimmed() != QLatin1String("0"))
        condicoes << QStringLiteral("DESCON.EMPRESA = '") + semQuebraDeAspas(CodEmp) + QStringLiteral("' ");
    if (!EDITCONTA->text().trimmed().isEmpty())
        condicoes << PESQUISA(QStringLiteral("DESCON.CONTA"), semQuebraDeAspas(EDITCONTA->text()));
    if (!EDITCONTACOMPLETA->text().trimmed().isEmpty())
        condicoes << PESQUISA(QStringLiteral("DESCON.CONTAC"), semQuebraDeAspas(EDITCONTACOMPLETA->text()));
    if (!editbanco->text().trimmed().isEmpty())
        condicoes << QStringLiteral("DESCON.BANCO='") + semQuebraDeAspas(editbanco->text()) + u'\'';
    // For example, with only editbanco "001" and type "MDE" the conditions become " WHERE
    // (DESCON.CONTA IS NOT NULL) AND DESCON.BANCO='001' AND DESCON.TIPO IN ('ED','EA','CE') ".
    const QString tipo = filtroDoTipo(FiltroTipoRelatorio);
    if (!tipo.isEmpty())
        condicoes << tipo;

    QString onde;
    for (int i = 0; i < condicoes.size(); ++i)
        onde += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicoes[i];
    // Whatever CadCli's FiltraDB gives for DESCON is appended after the conditions; without dm or
    // CadCli nothing is appended.
    const QString entidade =
        dm && dm->CadCli ? dm->CadCli->FiltraDB(QStringLiteral("DESCON"), QStringLiteral("AND")) : QString();
    return QStringLiteral("SELECT * FROM DESCON ") + onde + entidade;
}

void TFrmpesqconta::btnprocuraClick()
{
    const QString sql = SqlPesquisa();
    // The command text is changed only while the dataset is closed, and the new text takes effect
    // on the next Open.
    cdsLocDescon.Close();
    cdsLocDescon.CommandText = sql;
    try {
        cdsLocDescon.Open();
    } catch (...) {
        // The exception still reaches the caller; this only empties the grid first.
        acompanharDataSet();  // the grid must not keep showing the rows of the closed list
        throw;
    }
    // Formats go on before the reload, because the grid caches display texts and would otherwise
    // show unformatted amounts.
    aplicarFormatos();
    // Each search restarts in RECUR order, replacing any order chosen by a title click.
    cdsLocDescon.SetIndexFieldNames(QStringLiteral("RECUR"));  // the index "INDICE"
    cdsLocDescon.First();
    acompanharDataSet();
    // Widths are recomputed from the new rows, so a column can grow to fit a longer value.
    ajustarColunas();
    gridpesquisa->setFocus();
}

void TFrmpesqconta::ajustarColunas()
{
    // Each column is at least its stored width, its title, the field's characters (an amount up to
    // hundreds of millions), and as wide as the widest text it shows: nothing is cut.
    const QFontMetrics cell(gridpesquisa->font());
    const QFontMetrics head(gridpesquisa->horizontalHeader()->font());
    // Leaves room for the style's focus margin on both sides plus 2 pixels, so the widest text is
    // not clipped.
    const int margem = 2 * (gridpesquisa->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, gridpesquisa) + 1) + 2;
    const int valor = cell.horizontalAdvance(rtl::FormatFloat(QString::fromLatin1(kFormatoValor), -999999999.99));
    const QList<db::FieldDef> defs = camposDescon();
    for (int i = 0; i < ColunasGrade().size(); ++i) {
        const TColunaGrade& c = ColunasGrade()[i];
        // Float columns, and columns without a field definition, start at the width of the
        // formatted sample amount.
        int texto = valor;
        for (const db::FieldDef& d : defs)
            if (d.name == c.campo && d.type != db::FieldType::Float)
                texto = d.size * cell.horizontalAdvance(u'0');
        // Each column is checked against every cached row, so the cost grows with both rows and
        // columns.
        for (int r = 0; r < DataSource1->rowCount(); ++r)
            texto = std::max(texto, cell.horizontalAdvance(DataSource1->index(r, i).data().toString()));
        gridpesquisa->setColumnWidth(i, std::max({c.largura, head.horizontalAdvance(c.titulo) + 8, texto + margem}));
    }
}

void TFrmpesqconta::aplicarFormatos()
{
    // Assumes the dataset is open, since it looks up fields; btnprocuraClick calls it only after a
    // successful Open.
    for (const char* nome : {"CREDI", "DEBIT", "SALDO"})
        cdsLocDescon.FieldByName(QString::fromLatin1(nome))->DisplayFormat = QString::fromLatin1(kFormatoValor);
}

void TFrmpesqconta::acompanharDataSet()
{
    // The flag blocks the currentRowChanged handler while the model resets and the current index
    // is set here.
    acompanhando_ = true;
    DataSource1->Reload();
    // The grid row is RecNo minus 1; a closed or empty dataset leaves no current row.
    const int rec = cdsLocDescon.Active() ? cdsLocDescon.RecNo() : 0;
    if (rec > 0) {
        // Keeps the column the user was in; with no current index it falls back to column 0.
        const int col = std::max(0, gridpesquisa->currentIndex().column());
        const QModelIndex i = DataSource1->index(rec - 1, col);
        gridpesquisa->setCurrentIndex(i);
        gridpesquisa->scrollTo(i);
    }
    acompanhando_ = false;
}

void TFrmpesqconta::btnOkClick()
{
    // Reads the row the cursor is on, which the grid keeps in step with the selected row.
    ULTIMACONTA = cdsLocDescon.FieldByName(QStringLiteral("CONTA"))->AsString();
}

void TFrmpesqconta::gridpesquisaDblClick()
{
    // Goes through the button, so a double click also stores the account and accepts.
    btnOk->click();
}

void TFrmpesqconta::gridpesquisaKeyPress(QChar Key)
{
    // Character 13 is Enter, which confirms the row like Ok.
    if (Key == QChar(13))
        btnOk->click();
}

void TFrmpesqconta::gridpesquisaTitleClick(int coluna)
{
    // Out-of-range sections are ignored, so only real columns change the order.
    if (coluna < 0 || coluna >= ColunasGrade().size())
        return;
    // Lets pending events run, such as the repaint after the click, before the reorder.
    QCoreApplication::processEvents();
    // The order stays on the dataset until the next search resets it to RECUR.
    cdsLocDescon.SetIndexFieldNames(ColunasGrade()[coluna].campo);
    if (cdsLocDescon.Active())
        cdsLocDescon.First();
    // The index change moved the cursor to the first row of the new order; the grid rebuilds in
    // that order.
    acompanharDataSet();
}

void TFrmpesqconta::gridpesquisaDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option,
                                               const QModelIndex& index)
{
    QStyleOptionViewItem o(option);
    // Focus alone also counts as highlighted, so the focused cell keeps the selection colour.
    const bool destaque = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const QColor fundo = destaque ? CorSelecao : ((index.row() + 1) % 2 ? CorLinhaImpar : CorLinhaPar);
    painter->fillRect(option.rect, fundo);
    // Clearing these states stops the style from painting its own highlight over the chosen
    // background.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = fundo;
    // Text stays black on every background, including the light selection colour.
    o.palette.setColor(QPalette::Text, Qt::black);
    o.palette.setColor(QPalette::HighlightedText, Qt::black);
    // The cast holds because the constructor installs a TDesenhoCelula as the grid's delegate.
    static_cast<TDesenhoCelula*>(gridpesquisa->itemDelegate())->DefaultDrawColumnCell(painter, o, index);
}

void TFrmpesqconta::ENSClickCheck()
{
    // Runs the search through the button's click signal.
    btnprocura->click();
}

void TFrmpesqconta::btnincluirClick() {}

bool TFrmpesqconta::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses that produce text reach gridpesquisaKeyPress; keys like arrows have empty
    // text and go on to the table.
    if (watched == gridpesquisa && event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(event)->text();
        if (!t.isEmpty()) {
            gridpesquisaKeyPress(t.at(0));
            // Enter is consumed after it clicks Ok, so the table does not also act on it.
            if (t.at(0) == QChar(13))
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
