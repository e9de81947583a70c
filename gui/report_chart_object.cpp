/*
 * Draws charts as inline objects of a text document: Qt asks intrinsicSize for the space during
 * layout and calls drawObject when painting. The models are held by pointer, so they must outlive
 * this object.
 */
#include "gui/report_chart_object.h"

#include <QFont>
#include <QPainter>
#include <cmath>
#include <utility>

#include "gui/sample_chart_view.h"

namespace kelpwise {

ReportChartObject::ReportChartObject(std::vector<const SampleChartModel*> charts, qreal width,
                                     qreal dotsPerInch)
    : charts_(std::move(charts)), width_(width), dotsPerInch_(dotsPerInch) {}

QSizeF ReportChartObject::intrinsicSize(QTextDocument* /*document*/, int /*position*/,
                                        const QTextFormat& /*format*/) {
    return {width_, width_ * kAspect};
}

void ReportChartObject::drawObject(QPainter* painter, const QRectF& rect,
                                   QTextDocument* /*document*/, int /*position*/,
                                   const QTextFormat& format) {
    const auto index = static_cast<std::size_t>(format.property(kChartIndexProperty).toInt());
    if (index >= charts_.size()) {
        return;
    }
    // At 300 dots per inch the scale is 3.125; the target rectangle is divided by it below, so the
    // chart still fills rect.
    const qreal scale = dotsPerInch_ / 96.0;
    painter->save();
    painter->translate(rect.topLeft());
    painter->scale(scale, scale);
    QFont font = painter->font();
    // 8 points make 10.67 pixels at 96 dpi, rounded to 11.
    font.setPixelSize(static_cast<int>(std::lround(kPoints * 96.0 / 72.0)));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    painter->setFont(font);
    paintSampleChart(*painter, QRectF(QPointF(0, 0), rect.size() / scale), *charts_[index]);
    painter->restore();
}

}  // namespace kelpwise
