#pragma once

#include <QObject>
#include <QTextFormat>
#include <QTextObjectInterface>
#include <vector>

#include "report/sample_chart.h"

namespace kelpwise {

// How a report's text document names a chart: an object of this type, the chart's index in a
// property of its format.
inline constexpr int kChartObjectType = QTextFormat::UserObject + 1;
inline constexpr int kChartIndexProperty = QTextFormat::UserProperty + 1;

// Draws the charts a report places in its text: each the width of the text, half as high and
// a little less, its texts at 8 points. The chart is drawn in units of a 96-dpi screen, by the
// dialog's painter, so its lines are as thick on the page as on the screen.
class ReportChartObject : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr qreal kAspect = 0.42;
    static constexpr qreal kPoints = 8.0;

    ReportChartObject(std::vector<const SampleChartModel*> charts, qreal width, qreal dotsPerInch);

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    std::vector<const SampleChartModel*> charts_;
    qreal width_;
    qreal dotsPerInch_;
};

}  // namespace kelpwise
