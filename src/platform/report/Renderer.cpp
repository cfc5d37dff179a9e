#include "platform/report/Renderer.h"

#include "platform/report/Fonts.h"
#include "platform/report/ReportErrors.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace report {

// ---------------------------------------------------------------------------------------------
// Painting

const QFont& PageRenderer::font(int index, double zoom)
{
    if (zoom != fontsZoom_) {
        fonts_.clear();
        fontsZoom_ = zoom;
    }
    if (fonts_.size() != pages_.fonts.size()) {
        fonts_.clear();
        for (const FontSpec& fontSpec : pages_.fonts)
            fonts_.push_back(MakeFont(fontSpec, zoom));
    }
    return fonts_[size_t(index)];
}

void PageRenderer::Paint(QPainter& p, int index, double s, double zoom)
{
    if (index < 0 || size_t(index) >= pages_.pages.size())
        return;
    p.save();
    int currentFont = -1;
    for (const PageItem& it : pages_.pages[size_t(index)].items) {
        switch (it.kind) {
        case PageItem::Kind::Rect: {
            QRectF r(it.x * s, it.y * s, it.w * s, it.h * s);
            if (qAlpha(it.fill))
                p.fillRect(r, QColor::fromRgba(it.fill));
            if (it.pen > 0) {
                const double w = it.pen * s;
                p.setPen(QPen(QColor::fromRgba(it.color), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(w / 2, w / 2, -w / 2, -w / 2));
            }
            break;
        }
        case PageItem::Kind::Line:
            p.setPen(QPen(QColor::fromRgba(it.color), it.pen * s, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(QPointF(it.x * s, it.y * s), QPointF((it.x + it.w) * s, (it.y + it.h) * s));
            break;
        case PageItem::Kind::Text: {
            if (it.font != currentFont) {
                p.setFont(font(it.font, zoom));
                currentFont = it.font;
            }
            p.setPen(QColor::fromRgba(it.color));
            const int h = it.align == Align::Right ? Qt::AlignRight : it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            const QRectF box(it.x * s, it.y * s, it.w * s, it.h * s);
            if (it.clip) {
                p.save();
                p.setClipRect(box.adjusted(0, -box.height(), 0, box.height()), Qt::IntersectClip);
            }
            p.drawText(box, h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, it.text);
            if (it.clip)
                p.restore();
            break;
        }
        }
    }
    p.restore();
}

QPageLayout PaperLayout(const PageList& pages)
{
    const double w = pages.width, h = pages.height;
    return QPageLayout(QPageSize(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter),
                       w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

void PrintPages(const PageList& pages, QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(PaperLayout(pages));
    QPainter painter;
    if (!painter.begin(&printer))
        ReportError(QStringLiteral("Não foi possível iniciar a impressão em \"%1\"").arg(printer.printerName()));
    PageRenderer renderer(pages);
    const double s = printer.resolution() / 25.4;
    int first = 0, last = int(pages.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(0, printer.fromPage() - 1);
        last = std::min(last, printer.toPage() - 1);
    }
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        renderer.Paint(painter, i, s, 1.0);
    }
    painter.end();
}

}  // namespace report
