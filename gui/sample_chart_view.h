#pragma once

#include <QFontMetricsF>
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <string>

#include "report/sample_chart.h"
#include "report/sample_chart_layout.h"

class QAction;
class QKeyEvent;
class QMenu;
class QPainter;

namespace kelpwise {

class FileDialogs;
class Messages;

// Where the parts of `model` stand in `area`, its texts measured by `metrics`. Painting and
// hovering share it, so a point is found where it is drawn.
[[nodiscard]] SampleChartLayout sampleChartLayout(const QRectF& area, const SampleChartModel& model,
                                                  const QFontMetricsF& metrics, bool withTitle);

// Draws `model` into `area` of any painter: a widget, an image, an SVG or a PDF page. Texts
// take the painter's font. Of many points falling on one pixel only one is drawn per kind, so
// a million samples draw in the time of the pixels they cover. With `withTitle` the site's
// name heads it, for a chart that stands alone.
void paintSampleChart(QPainter& painter, const QRectF& area, const SampleChartModel& model,
                      bool withTitle = false);

// The MAC dialog's chart of the data set. Hovering a point shows its date, count, method and
// depth; the context menu saves the chart as PNG or SVG through the file dialogs port. It
// takes focus by Tab; with focus, Ctrl+S saves it as PNG, Ctrl+Shift+S as SVG, and the Menu
// key or Shift+F10 opens its context menu.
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

    // The context menu opened from the keyboard, while it is open; null otherwise.
    [[nodiscard]] QMenu* keyboardMenu() const { return keyboardMenu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class ImageFormat { Png, Svg };
    void save(ImageFormat format);
    [[nodiscard]] SampleChartLayout layout() const;
    [[nodiscard]] QAction* actionFor(const QKeyEvent& key) const;

    FileDialogs& fileDialogs_;
    Messages& messages_;
    SampleChartModel model_;
    std::string saveStem_ = "chart";
    QAction* savePng_;
    QAction* saveSvg_;
    QMenu* keyboardMenu_ = nullptr;
};

}  // namespace kelpwise
