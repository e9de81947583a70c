#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <string>

#include "mac/sample_chart.h"

class QAction;
class QPainter;

namespace kelpwise {

class FileDialogs;
class Messages;

// Where the parts of a chart stand in a rectangle: the plot inside its axes, days across on a
// linear axis, counts up on a logarithmic one. Painting and hovering share it, so a point is
// found where it is drawn.
class SampleChartFrame {
public:
    SampleChartFrame(const QRectF& area, const SampleChartModel& model,
                     const QFontMetricsF& metrics);

    [[nodiscard]] QRectF plot() const { return plot_; }
    [[nodiscard]] double xOf(int day) const;
    [[nodiscard]] double yOf(double value) const;
    [[nodiscard]] QPointF positionOf(const ChartPoint& point) const {
        return {xOf(point.day), yOf(point.value)};
    }
    [[nodiscard]] double lowLog() const { return lowLog_; }
    [[nodiscard]] double highLog() const { return highLog_; }

private:
    QRectF plot_;
    int firstDay_ = 0;
    int lastDay_ = 1;
    double lowLog_ = 0.0;
    double highLog_ = 1.0;
};

// Draws `model` into `area` of any painter: a widget, an image, an SVG or a PDF page. Texts
// take the painter's font. Of many points falling on one pixel only one is drawn per kind, so
// a million samples draw in the time of the pixels they cover.
void paintSampleChart(QPainter& painter, const QRectF& area, const SampleChartModel& model);

// The MAC dialog's chart of the data set. Hovering a point shows its date, count, method and
// depth; the context menu saves the chart as PNG or SVG through the file dialogs port.
class SampleChartView : public QWidget {
    Q_OBJECT

public:
    // The size of a saved chart, in pixels (PNG) or SVG units.
    static constexpr QSize kSavedSize{1200, 600};

    SampleChartView(FileDialogs& fileDialogs, Messages& messages, QWidget* parent = nullptr);

    void setModel(SampleChartModel model);
    [[nodiscard]] const SampleChartModel& model() const { return model_; }
    // The name the save dialogs offer, without its extension: "FreshwaterMAC".
    void setSaveName(std::string stem) { saveStem_ = std::move(stem); }

    // The hover text of the point nearest `position` within a few pixels; empty elsewhere.
    [[nodiscard]] QString toolTipAt(const QPointF& position) const;
    // Where `point` is drawn in the widget.
    [[nodiscard]] QPointF positionOf(const ChartPoint& point) const;

    [[nodiscard]] QAction& savePngAction() const { return *savePng_; }
    [[nodiscard]] QAction& saveSvgAction() const { return *saveSvg_; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class ImageFormat { Png, Svg };
    void save(ImageFormat format);
    [[nodiscard]] SampleChartFrame frame() const;

    FileDialogs& fileDialogs_;
    Messages& messages_;
    SampleChartModel model_;
    std::string saveStem_ = "chart";
    QAction* savePng_;
    QAction* saveSvg_;
};

}  // namespace kelpwise
