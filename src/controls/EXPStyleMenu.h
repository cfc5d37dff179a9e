#pragma once
// The menus of the flat-style painter: a proxy of the application's style set on each menu bar
// and menu the painter restyles. Drop-down items get a 24-pixel icon column with a white-to-blue
// gradient, a pale yellow highlight with a navy frame, orange check boxes, grayed images when
// disabled, blue separators and right-aligned shortcut texts; menu-bar items blue or orange
// gradient highlights. The style keeps no state of its own: it lives with the application, so a
// menu never calls a painter that is gone.

#include <QProxyStyle>

class TEvXPMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    static TEvXPMenuStyle* Instance();

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    TEvXPMenuStyle();
    void DrawMenuItem(const class QStyleOptionMenuItem* item, QPainter* painter, const QWidget* widget,
                      bool topLevel) const;
};
