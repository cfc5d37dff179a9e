/*
 * Paints the report's pages with a QPainter: each rectangle, line and text item of a page is drawn
 * at its coordinates times the scale `s`, in its own colour or in gray. Fonts are made from the
 * page list's font specs and kept until the zoom or the number of specs changes. It also makes the
 * paper layout for a page list and a callback that shows page progress in a wait box.
 */
#include "platform/report/Renderer.h"

#include "platform/report/Fonts.h"
#include "platform/report/ReportErrors.h"
#include "platform/ui/Widgets.h"

#include <QPageLayout>
#include <QPainter>
#include <algorithm>

namespace report {

// ---------------------------------------------------------------------------------------------
// Painting

const QFont& PageRenderer::font(int index, double zoom)
{
    // A new zoom drops the fonts made at the old one; the emptied list no longer matches the
    // specs' count, so the block below remakes it.
    if (zoom != fontsZoom_) {
        fonts_.clear();
        fontsZoom_ = zoom;
    }
    if (fonts_.size() != pages_.fonts.size()) {
        fonts_.clear();
        for (const FontSpec& fontSpec : pages_.fonts)
            fonts_.push_back(MakeFont(fontSpec, zoom));
    }
    // The index is not checked here: it must be within pages_.fonts.
    return fonts_[size_t(index)];
}

QColor PageRenderer::color(QRgb rgba) const
{
    if (!grayscale_)
        return QColor::fromRgba(rgba);
    // qGray weighs red, green and blue as 11, 16 and 5 of 32, so pure red (255, 0, 0) becomes gray
    // 87; alpha is kept.
    const int g = qGray(rgba);
    return QColor(g, g, g, qAlpha(rgba));
}

namespace {

// The painter takes U+009C in a text for the separator of its length variants and draws only what
// comes before the first; the text prints whole with it drawn as any other control character that
// the fonts lack (U+0080, a control like it).
const QString& drawable(const QString& text, QString& copy)
{
    if (!text.contains(QChar(0x9c)))
        return text;
    copy = text;
    copy.replace(QChar(0x9c), QChar(0x80));
    return copy;
}

}  // namespace

void PageRenderer::Paint(QPainter& p, int index, double s, double zoom)
{
    if (index < 0 || size_t(index) >= pages_.pages.size())
        return;
    p.save();
    // -1 matches no item's font, so the first text item sets its font; later items skip setFont
    // while the index repeats.
    int currentFont = -1;
    QString copy;
    for (const PageItem& it : pages_.pages[size_t(index)].items) {
        switch (it.kind) {
        case PageItem::Kind::Rect: {
            QRectF r(it.x * s, it.y * s, it.w * s, it.h * s);
            if (qAlpha(it.fill))
                p.fillRect(r, color(it.fill));
            if (it.pen > 0) {
                const double w = it.pen * s;
                p.setPen(QPen(color(it.color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                // A pen is drawn centred on the outline, so the rectangle shrinks by half the pen
                // width to keep the stroke inside r: with pen 2 and s 1, each side moves in by 1.
                p.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            }
            break;
        }
        case PageItem::Kind::Line:
            p.setPen(QPen(color(it.color), it.pen * s, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(it.x * s, it.y * s), QPointF((it.x + it.w) * s, (it.y + it.h) * s));
            break;
        case PageItem::Kind::Text: {
            if (it.font != currentFont) {
                p.setFont(font(it.font, zoom));
                currentFont = it.font;
            }
            p.setPen(color(it.color));
            const int h = it.align == Align::Right ? Qt::AlignRight : it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            const QRectF box(it.x * s, it.y * s, it.w * s, it.h * s);
            if (it.clip) {
                p.save();
                // Only the width is limited: the clip reaches a box height above and below, so
                // ascenders and descenders stay whole.
                p.setClipRect(box.adjusted(0, -box.height(), 0, box.height()), Qt::IntersectClip);
            }
            // With TextDontClip, text runs past its box unless it.clip set the clip above.
            p.drawText(box, h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, drawable(it.text, copy));
            if (it.clip)
                p.restore();
            break;
        }
        }
    }
    p.restore();
}

PagesDone SayPagesDone(ui::WaitProgress& progress, const QString& what)
{
    // `progress` is captured by reference: the callback must not be called after it is gone.
    return [&progress, what](int done, int total) {
        progress.Say(QStringLiteral("%1 página %2 de %3").arg(what).arg(done).arg(total));
    };
}

QPageLayout PaperLayout(const PageList& pages)
{
    const double w = pages.width, h = pages.height;
    // The size is given short side first and the orientation turns it: 297 by 210 gives a 210 by
    // 297 page in Landscape, with no margins.
    return QPageLayout(QPageSize(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter),
                       w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

}  // namespace report
