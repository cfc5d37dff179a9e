/*
 * Builds the small frameless tool window: a gradient picture behind a white bold "Aguarde..."
 * caption, a second label and a two-pixel gauge along the bottom. The window is centred on the
 * primary screen when it is built. Each show that is not spontaneous puts the caption back to
 * "Aguarde...", and the gauge appears only when its maximum has been set to something other than
 * 1.
 */
#include "forms/UAguardeVista.h"

#include "controls/EGauge.h"
#include "platform/ui/Widgets.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>

TfrmAguardeVista* frmAguardeVista = nullptr;

namespace {

// The background picture: a dark band with a soft highlight.
QPixmap fundo()
{
    QPixmap pm(200, 60);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 60);
    g.setColorAt(0, QColor(40, 90, 90));
    g.setColorAt(1, QColor(10, 30, 30));
    p.fillRect(pm.rect(), g);
    return pm;
}

}  // namespace

TfrmAguardeVista::TfrmAguardeVista(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmAguardeVista"));
    setWindowOpacity(220.0 / 255.0);
    setFixedSize(187, 45);
    Img = new QLabel(this);
    // The 200x60 picture is shifted by (-9,-5), so the 187x45 window shows its pixels 9 to 195
    // across and 5 to 49 down.
    Img->setGeometry(-9, -5, 200, 60);
    Img->setPixmap(fundo());
    lblCaption = new QLabel(QStringLiteral("Aguarde..."), this);
    lblCaption->setGeometry(41, 13, 144, 26);
    lblCaption->setAlignment(Qt::AlignCenter);
    lblCaption->setFont(ui::MakeFont(QStringLiteral("Tahoma"), 13, true));
    lblCaption->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    PROGRESS = new TEvGauge(this);
    PROGRESS->SetAutoSize(false);
    PROGRESS->SetBevelStyle(gauge::bvNone);
    PROGRESS->SetGaugeStyle(gauge::gsBar);
    PROGRESS->SetBoxColor(QColor(128, 255, 0));
    PROGRESS->SetColor(Qt::black);
    PROGRESS->SetMargin(0);
    PROGRESS->SetMaxValue(1);
    PROGRESS->SetProgress(0);
    PROGRESS->setGeometry(2, 40, 183, 2);
    Lmens1 = new QLabel(this);
    Lmens1->setGeometry(41, 28, 100, 13);
    Lmens1->setStyleSheet(QStringLiteral("background: transparent;"));
    // Example: the window's rect().center() is (93,22), and a 1920x1080 screen at the origin has
    // its centre at (959,539), so the window moves to (866,517).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void TfrmAguardeVista::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmAguardeVista::FormShow()
{
    // The constructor sets the maximum to 1, so the gauge stays hidden unless a caller gives it
    // another maximum before showing the window.
    PROGRESS->setVisible(PROGRESS->MaxValue() != 1);
    lblCaption->setText(QStringLiteral("Aguarde..."));
}
