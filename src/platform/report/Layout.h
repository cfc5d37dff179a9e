#pragma once
// Report layouts are JSON documents (compiled in as Qt resources). Lengths are millimetres, font
// sizes and pen widths points, colours "#RRGGBB" or a colour name Qt knows ("black", "silver").
// Keys not listed here are refused, so a misspelt key is an error and not a silent default.
//
// {
//   "name": "Relatorio",                 report name (optional)
//   "title": "Quadro 03",                document title of written files (optional; default the name)
//   "units": "mm",                       the only unit (optional)
//   "page": { "size": "A4",              A4, A3, Letter or Legal; or "width" and "height" in mm
//             "orientation": "landscape",   portrait (default) or landscape
//             "margins": { "top": 6.35, "bottom": 6.35, "left": 4, "right": 4 } },
//   "twoPass": true,                     lay the report out again when the events of the first
//                                        pass asked for the page count (or the pass)
//   "pipeline": "CdsTemp",               main data pipeline name, bound in code with SetPipeline;
//                                        absent or null: no pipeline, the detail band prints once
//   "device": "screen",                  screen (preview), printer or file
//   "file": { "format": "PDF",           format proposed by "write to file": PDF or XLSX
//             "fileName": "($MyDocuments)\\Report.pdf" },   proposed file name
//   "preview": { "display": "continuous", "zoom": 80, "maximized": true, "outline": true },
//   "noData": "blankReport",             without rows: blankReport (every band but the detail) or
//                                        blankPage (one empty page, the default)
//   "bands": { "title": BAND, "header": BAND, "detail": BAND, "summary": BAND, "footer": BAND },
//   "groups": [ GROUP, ... ]             outermost first
// }
//
// Title prints once at the start (below the header), header at the top of every page, detail once
// per row, summary after the last row, footer at the bottom of every page.
//
// BAND  = { "name": "ppTitleBand3", "height": 24.606, "grows": false, "visible": true,
//           "components": [ COMPONENT, ... ] }
//         "grows": the band grows with the wrapped text of its growing components. A band taller
//         than the room a page has goes on over the next pages, cut between lines of text (boxes
//         and vertical lines are cut at the page ends); a line of text taller than that room is an
//         error naming the band. Lengths are at most 10 000 mm, and a report that passes 100 000
//         pages (a tall band on pages with almost no room) stops with an error naming the report.
// GROUP = { "name": "ppGroup1", "field": "ANO", "keepTogether": true, "header": BAND, "footer": BAND }
//
// COMPONENT: every kind has "type", "name" (optional, unique in the report, any letter case),
// "left", "top", "width", "height" (mm within the band) and "visible".
//   Text kinds ("label", "dbtext", "dbcalc", "variable") also have
//     "font": { "family": "Arial", "size": 10, "bold": false, "italic": false, "underline": false,
//               "color": "black" },
//     "align": "left" | "center" | "right", "wordWrap": false,
//     "grows": false (grows downwards with its wrapped text), "transparent": true, "color": background.
//   "label":    "caption".
//   "dbtext":   "field" (of the pipeline of its report or sub-report), "displayFormat", "blankWhenZero",
//               "column" (the caption of its column as the reader knows it, for messages).
//   "dbcalc":   running sum of "field"; "reset": "report" (default) or a group name; "lookAhead"
//               (show the final sum of its scope, e.g. a group's totals in its header);
//               "displayFormat", "blankWhenZero", "column" (the caption of the column it totals:
//               a sum too large to show exactly stops the report with a message naming it).
//   "variable": "value" (number or text, set in code or events), "displayFormat", "blankWhenZero".
//   "line":     "position": "top" | "bottom" | "left" | "right" (the edge of its box it is drawn on),
//               "weight" (points, default 0.75), "color", "stretchWithBand".
//   "shape":    rectangle; "pen": { "color", "width" (points; 0 none) }, "brush": { "color", "filled" },
//               "stretchWithBand" (grows with the band).
//   "region":   as "shape" (default: no pen, no fill) plus "components": children in band coordinates.
//   "subreport": "pipeline" (its own; absent: none), "titleEveryPage", "bands": { "title", "detail",
//               "summary" }, "groups". Several sub-reports in one band print one after the other, each
//               at its own distance below the previous one however far that one grew.
//
// Display formats ("#,0.00;-#,0.00", "#,0", "000") follow rtl::FormatFloat with the regional
// separators; they apply to numeric fields and values, and to text fields that hold a number.
// Exact amounts and whole numbers show every digit they have (rtl::FormatScaled).
// Text is drawn from the top of its box; a single line wider than its box is clipped to it, except
// amounts, which never lose digits: one wider than its box is drawn in a font just small enough to
// fit it, on the same baseline. A box that does not grow shows the lines it holds, the last one
// holding the rest of the text (line breaks as blanks), clipped at its edge; the spreadsheet gets
// the whole text. A word wider than its box is cut between characters.
//
// Fonts: Arial, Times New Roman, Courier New, Tahoma, "Draft 10cpi" and "MS Sans Serif" resolve to
// the installed Liberation fonts (Fonts.h).

#include <QByteArray>
#include <QString>

namespace report {

class Report;

// Fills a report from a layout document; raises EReportError naming the element and the key at fault.
class LayoutReader {
public:
    static void Read(Report& report, const QByteArray& json, const QString& origin);
};

}  // namespace report
