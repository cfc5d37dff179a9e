/*
 * Maps each SysColor to a colour of the application's current palette. The palette is read afresh
 * on every call, so a palette change shows on the next paint. Every colour comes from the Active
 * group except GrayText, which takes the Disabled group's text colour, and WindowFrame, which is
 * always black.
 */
#include "controls/SysColors.h"

#include <QApplication>
#include <QPalette>

namespace ctl {

QColor SysColorValue(SysColor color)
{
    const QPalette pal = QApplication::palette();
    switch (color) {
    case SysColor::Window: return pal.color(QPalette::Active, QPalette::Base);
    case SysColor::WindowText: return pal.color(QPalette::Active, QPalette::Text);
    case SysColor::BtnFace: return pal.color(QPalette::Active, QPalette::Button);
    case SysColor::BtnShadow: return pal.color(QPalette::Active, QPalette::Dark);
    case SysColor::BtnHighlight: return pal.color(QPalette::Active, QPalette::Light);
    case SysColor::WindowFrame: return QColor(0, 0, 0);
    case SysColor::GrayText: return pal.color(QPalette::Disabled, QPalette::Text);
    case SysColor::MenuText: return pal.color(QPalette::Active, QPalette::WindowText);
    case SysColor::ActiveCaption: return pal.color(QPalette::Active, QPalette::Highlight);
    case SysColor::CaptionText: return pal.color(QPalette::Active, QPalette::HighlightedText);
    case SysColor::InactiveCaption: return pal.color(QPalette::Active, QPalette::Mid);
    case SysColor::InactiveCaptionText: return pal.color(QPalette::Active, QPalette::Light);
    case SysColor::InfoBk: return pal.color(QPalette::Active, QPalette::ToolTipBase);
    }
    // Reached only for a value outside the enum; it yields an invalid QColor.
    return QColor();
}

}  // namespace ctl
