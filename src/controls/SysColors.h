#pragma once
// The window system's colour names the controls are painted with, resolved from the application's
// palette (one place, so every control agrees).

#include <QColor>

namespace ctl {

enum class SysColor {
    Window,               // clWindow: background of edits and lists
    WindowText,           // clWindowText
    BtnFace,              // clBtnFace
    BtnShadow,            // clBtnShadow
    BtnHighlight,         // clBtnHighlight
    WindowFrame,          // clWindowFrame
    GrayText,             // clGrayText
    MenuText,             // clMenuText
    ActiveCaption,        // clActiveCaption
    CaptionText,          // clCaptionText
    InactiveCaption,      // clInactiveCaption
    InactiveCaptionText,  // clInactiveCaptionText
    InfoBk,               // clInfoBk: tool-tip background
};

QColor SysColorValue(SysColor color);
inline QRgb SysRgb(SysColor color) { return SysColorValue(color).rgb() & 0xFFFFFF; }

// The framework's named colours the components use as defaults.
inline QColor clMoneyGreen() { return QColor(0xC0, 0xDC, 0xC0); }

}  // namespace ctl
