#pragma once
// The statement panel: the list of the five statements, an entity choice and two hidden boxes
// (month and link) whose choices reach no statement.

#include <QDate>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace ui {
class GradientPanel;
}

class TfrmAnexosZUQ : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAnexosZUQ(QWidget* parent = nullptr);
    ~TfrmAnexosZUQ() override;

    QGroupBox* RzGroupBox2;
    QComboBox* CBMES;
    QGroupBox* GVin;
    QLabel* LVINCULO;
    QLineEdit* VGRUPO;
    QLineEdit* VCODIGO;
    QPushButton* BitBtn2;
    QGroupBox* RzGroupBox4;
    QComboBox* cboEnt;
    QTreeWidget* lstMunicipais;
    ui::GradientPanel* PnTitulo;
    QWidget* Panel3;
    QString ANO;
    QString CodEmp;
    QString sDtIni, sDtFim;
    QDate DtIni, DtFim;

    void FormShow();
    void lstMunicipaisClick();
    void cboEntChange();
    void CBMESChange();

    // Opens the statement at list position 0..4 (what a click on that item does).
    void AbrirQuadro(int position);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};

extern TfrmAnexosZUQ* frmAnexosZUQ;

// Creates the dialog of the statement at list position 0..4, hands it the period "dd.mm.yyyy"
// and shows it modally; frees it when it returns.
void ExecutarDialogoQuadro(int position, const QString& inicio, const QString& fim);
