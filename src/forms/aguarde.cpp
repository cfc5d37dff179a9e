/*
 * Builds the larger frameless, translucent "Aguarde..." tool window: an hourglass picture on the
 * left and a bold black caption on the right, both over a rounded card that paintEvent draws
 * itself. At construction the window is centred on the primary screen.
 */
#include "forms/aguarde.h"

#include "platform/ui/Widgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

Tfrmaguarde* frmaguarde = nullptr;

Tfrmaguarde::Tfrmaguarde(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmaguarde"));
    setWindowTitle(QStringLiteral("Aguarde..."));
    // Leaves the corners outside the rounded card see-through. The 230/255 window opacity also
    // dims the card itself.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(230.0 / 255.0);
    setFixedSize(402, 103);
    Img = new QLabel(this);
    Img->setGeometry(0, 0, 402, 103);
    Image1 = new QLabel(this);
    Image1->setGeometry(2, 2, 96, 96);
    Image1->setPixmap(QPixmap(QStringLiteral(":/img/ampulheta.xpm")).scaled(96, 96, Qt::KeepAspectRatio));
    Image1->setAlignment(Qt::AlignCenter);
    pST = new QLabel(QStringLiteral("Aguarde..."), this);
    pST->setGeometry(104, 33, 281, 42);
    pST->setAlignment(Qt::AlignCenter);
    pST->setFont(ui::MakeFont(QStringLiteral("Tahoma"), 16, true));
    pST->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void Tfrmaguarde::paintEvent(QPaintEvent*)
{
    // The background picture: a rounded light card with a dark edge.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The path is inset by one pixel and given 12-pixel corner radii, so that the two-pixel edge
    // drawn along it stays inside the 402x103 window.
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(250, 250, 245));
    g.setColorAt(1, QColor(215, 220, 205));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(64, 128, 128), 2));
    p.drawPath(path);
}
