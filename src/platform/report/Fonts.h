#pragma once
// The layouts name the fonts of the machines they were drawn on (Arial, Times New Roman, Courier New,
// Tahoma, "Draft 10cpi", "MS Sans Serif"). Each one resolves to an installed font with the same
// metrics, so text measured for the page list keeps its width on screen, paper and PDF.

#include <QFont>
#include <QString>

namespace report {

// The installed family that stands for `family` (the family itself when it needs no substitute).
QString ResolveFamily(const QString& family);

// Registers the substitutions with Qt's font database; the first call does the work, later calls
// nothing. The engine calls it before measuring or painting; the program may call it at start-up so
// its own widgets resolve the same names.
void InstallFontSubstitutions();

struct FontSpec;

class OpenTypeFont;

// The tables of the installed font that paints `fontSpec` (size aside), read once per face and kept
// for the process. From any thread: every table the engine uses is read when the face is first asked
// for, and the font is not read again.
const OpenTypeFont& FontTables(const FontSpec& fontSpec);

// The Qt font of a page list font, its size multiplied by `scale` (the zoom of a preview); hinting is
// off so advance widths scale linearly and match the measurements made at pagination.
QFont MakeFont(const FontSpec& fontSpec, double scale = 1.0);

}  // namespace report
