#pragma once
// The main window: an MDI frame with the title band, the left group bar with " Quadros", the
// status bar (exercise, entity, version, user) and the centre panel shown while no child is open.

#include "forms/Intercept.TForm.h"

#include <QMainWindow>

class QLabel;
class TEvXPStyle;
class TEvFocusColor;
class QMdiArea;
class QStatusBar;
class QToolButton;
namespace ui {
class GradientPanel;
class GroupBar;
class GroupBarGroup;
class FlatSpeedButton;
}

class TFrmPrincipal : public TForm<QMainWindow> {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);
    ~TFrmPrincipal() override;

    QWidget* painel2;
    ui::GradientPanel* Barra;
    QStatusBar* StatusBar1;
    QLabel* StatusPanels[4];
    ui::GroupBar* RzGroupBar1;
    ui::GroupBarGroup* RzGroup2;
    ui::FlatSpeedButton* spAnexo;
    QWidget* Panel13;
    ui::FlatSpeedButton* spSair;
    QWidget* Panel14;
    QLabel* Image1;
    QWidget* Panel15;
    QWidget* Panel2;
    QToolButton* BitHelp;
    QWidget* PLeft;
    QWidget* PRight;
    QWidget* PCenter;
    TEvFocusColor* EvFocusColor1;
    TEvXPStyle* EvXPStyle1;
    QMdiArea* MdiArea;
    // The widths FormResize computes for the invisible side panels (may be negative).
    int PLeftWidth = 0;
    int PRightWidth = 0;

    void FormCreate();
    void FormShow() override;
    void FormPaint();
    void FormResize();
    void FormDestroy();
    void spAnexoClick();
    void spSairClick();

    // The caption the window had in its layout (the court's name).
    static const QString StoredCaption;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
};

extern TFrmPrincipal* FrmPrincipal;
