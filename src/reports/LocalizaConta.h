#pragma once
// The account search: lists the bank accounts of DESCON, filtered by account number, full account
// number and bank, and lets the user pick one. After exec() returns Accepted the caller reads the
// chosen row from cdsLocDescon.

#include "platform/db/ClientDataSet.h"
#include "platform/db/SqlQuery.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHeaderView>
#include <QStringList>
#include <QStyledItemDelegate>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The account chosen last, kept across openings for the program's lifetime.
extern QString ULTIMACONTA;

// A grid column: the field it shows, its title and its least width in pixels (the column grows to
// its title, the field's size and the texts it shows).
struct TColunaGrade {
    QString campo;
    QString titulo;
    int largura = 0;
};

// The grid's view of a client dataset: one line per row the cursor sees, in the cursor's order,
// read-only, each cell the field's display text. Reload() rereads the dataset after it opens,
// closes or changes order; the dataset's cursor is left where it was.
class TDataSourceGrade : public QAbstractTableModel {
    Q_OBJECT
public:
    TDataSourceGrade(db::ClientDataSet* dataSet, const QList<TColunaGrade>& colunas, QObject* parent = nullptr);

    db::ClientDataSet* DataSet() const { return dataSet_; }
    const QList<TColunaGrade>& Colunas() const { return colunas_; }
    void Reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    db::ClientDataSet* dataSet_;
    QList<TColunaGrade> colunas_;
    std::vector<QStringList> linhas_;
    QList<bool> aDireita_;  // numeric columns align right
};

// The grid's title row: a vertical gradient behind white titles.
class TTituloGrade : public QHeaderView {
    Q_OBJECT
public:
    explicit TTituloGrade(QWidget* parent = nullptr);
    QColor CorDe;
    QColor CorAte;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

class TFrmpesqconta;

// Hands the painting of each grid cell to the window's gridpesquisaDrawColumnCell.
class TDesenhoCelula : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDesenhoCelula(TFrmpesqconta* form);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The grid's usual drawing of a cell.
    void DefaultDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    TFrmpesqconta* form_;
};

class TFrmpesqconta : public QDialog {
    Q_OBJECT
public:
    explicit TFrmpesqconta(QWidget* parent = nullptr);
    ~TFrmpesqconta() override;  // FormDestroy

    QWidget* Panel1;
    QPushButton* btnOk;
    QTableView* gridpesquisa;
    QPushButton* BitBtn1;
    TDataSourceGrade* DataSource1;
    QWidget* Panel2;
    QPushButton* btnprocura;
    QLabel* Label2;
    QLineEdit* EDITCONTA;
    QLabel* Label7;
    QLabel* Label3;
    QLineEdit* editbanco;
    db::SqlQuery sqlLocDescon;
    // dspLocDescon, the provider between the two, is the client dataset's link to sqlLocDescon;
    // the client's command text replaces its SQL.
    db::ClientDataSet cdsLocDescon;
    QLineEdit* EDITCONTACOMPLETA;
    QLabel* Label1;
    QString CodEmp;
    QString FiltroTipoRelatorio;

    void FormShow();
    void FormDestroy();
    void btnprocuraClick();
    void btnOkClick();
    void gridpesquisaDblClick();
    void gridpesquisaKeyPress(QChar Key);
    void gridpesquisaTitleClick(int coluna);
    void gridpesquisaDrawColumnCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    void ENSClickCheck();
    void btnincluirClick();

    // The SELECT the search runs for the fields and filters as they stand now.
    QString SqlPesquisa() const;

    // The grid's stored columns.
    static const QList<TColunaGrade>& ColunasGrade();
    // Colours of the cells.
    static const QColor CorLinhaImpar;
    static const QColor CorLinhaPar;
    static const QColor CorSelecao;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aplicarFormatos();
    void ajustarColunas();
    // After the dataset moved or reopened: the grid shows its rows and stands on its current row.
    void acompanharDataSet();
    bool acompanhando_ = false;
};

extern TFrmpesqconta* Frmpesqconta;
