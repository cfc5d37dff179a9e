#pragma once
// The statement dialogs: one family (one layout, one print flow) with five small differences.
// The statement panel creates a dialog, hands it the exercise's period and shows it modally.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TEvDateEdit;
class QWidget;
namespace ui {
class GradientPanel;
}

class TFrmQuadroBase : public QDialog {
    Q_OBJECT
public:
    // numero 1..5 names the dialog ("Quadro 01"); titulo goes in its title bar.
    TFrmQuadroBase(int numero, const QString& titulo, QWidget* parent = nullptr);
    ~TFrmQuadroBase() override;

    QWidget* Panel3;
    QPushButton* BtnImprimir;
    QPushButton* btncancel;
    QWidget* Panel4;
    QGroupBox* RG;
    ui::GradientPanel* PnTitulo;
    QLabel* TituloLabel;
    QGroupBox* GroupBox3;
    QLabel* Panel5;
    QComboBox* combomes;
    TEvDateEdit* DtIni;
    TEvDateEdit* DtFim;
    QString DT1, DT2;  // period start and end, dd.mm.yyyy

    int Numero() const { return numero_; }
    // The panel hands the exercise's period (dd.mm.yyyy) over before showing the dialog.
    virtual void SetPeriodo(const QString& inicio, const QString& fim);

    virtual void FormShow();
    // Shows the small wait box, prints the statement, frees the wait box on every way out.
    void BtnImprimirClick();
    void btncancelClick();
    void combomesChange();

    // "dd.mm.yyyy" -> "dd/mm/yyyy".
    static QString ConverteData(const QString& dotted);

protected:
    // The statement's own part of the print (inside the wait box).
    virtual void Imprimir() = 0;
    void showEvent(QShowEvent* e) override;
    // Which of the family's handlers this dialog binds.
    bool ligaFormShow_ = true;
    bool ligaCancel_ = true;
    bool ligaCombomes_ = true;

private:
    int numero_;
};

class TFrmQuadro01 : public TFrmQuadroBase {
    Q_OBJECT
public:
    explicit TFrmQuadro01(QWidget* parent = nullptr);
    ~TFrmQuadro01() override;

protected:
    void Imprimir() override;
};

class TFrmQuadro02 : public TFrmQuadroBase {
    Q_OBJECT
public:
    explicit TFrmQuadro02(QWidget* parent = nullptr);
    ~TFrmQuadro02() override;

protected:
    void Imprimir() override;
};

class TFrmQuadro03 : public TFrmQuadroBase {
    Q_OBJECT
public:
    explicit TFrmQuadro03(QWidget* parent = nullptr);
    ~TFrmQuadro03() override;

    QLabel* lblEmpresa;
    QCheckBox* ckSoContaSaldo;
    int CODEMP = 0;
    bool RegiaoESQ = false, RegiaoCEN = false, RegiaoDIR = false;
    QString DataJan, DataDez, MesRef, DataRef, AnoATUAL;

    void SetPeriodo(const QString& inicio, const QString& fim) override;
    void FormShow() override;
    // Opens the account search; the chosen account's entity becomes CODEMP. Nothing binds it.
    void BitBtn2Click();

protected:
    void Imprimir() override;
};

class TFrmQuadro04 : public TFrmQuadroBase {
    Q_OBJECT
public:
    explicit TFrmQuadro04(QWidget* parent = nullptr);
    ~TFrmQuadro04() override;
    int CodEMP = 0;

protected:
    void Imprimir() override;
};

class TFrmQuadro05 : public TFrmQuadroBase {
    Q_OBJECT
public:
    explicit TFrmQuadro05(QWidget* parent = nullptr);
    ~TFrmQuadro05() override;
    int CodEMP = 0;

protected:
    void Imprimir() override;
};

extern TFrmQuadro01* FrmQuadro01;
extern TFrmQuadro02* FrmQuadro02;
extern TFrmQuadro03* FrmQuadro03;
extern TFrmQuadro04* FrmQuadro04;
extern TFrmQuadro05* FrmQuadro05;

// The dialog of the statement at the panel's list position 0..4 (null for another position).
TFrmQuadroBase* CriarDialogoQuadro(int position);

// The signatories and entity data of statements 03 and 05 (nothing calls them).
QString Retorna_Cargo(const QString& TipoAssina, const QString& TipoResp, const QString& Retorno, int Entidade);
QString Retorna_Entidade(const QString& Campo, int Entidade);
