#include "gui/report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <string_view>

#include "common/file_save.h"
#include "gui/qt_text.h"
#include "gui/sample_chart_view.h"

namespace kelpwise {

namespace {

constexpr qreal kMarginMillimetres = 18.0;
constexpr int kResolution = 300;  // dots per inch; the text stays text at any resolution
constexpr qreal kBodyPoints = 10.0;
// Any letter spacing turns ligatures off, so that "fi" stays two letters for whoever
// searches or copies the text.
constexpr qreal kLetterSpacing = 0.1;  // device pixels, a 3000th of an inch

QTextCharFormat charFormat(qreal points, bool bold) {
    QTextCharFormat format;
    format.setFontPointSize(points);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(kLetterSpacing);
    return format;
}

QTextBlockFormat blockFormat(qreal spaceAbove, qreal spaceBelow) {
    QTextBlockFormat format;
    format.setTopMargin(spaceAbove);
    format.setBottomMargin(spaceBelow);
    return format;
}

// Fills a document from the report's blocks. Every text goes in as plain text: nothing the
// records hold is read as markup.
class DocumentBuilder {
public:
    DocumentBuilder(QTextDocument& document, qreal textWidth)
        : cursor_(&document), textWidth_(textWidth) {}

    void title(const std::string& text) {
        // The document's first block exists already: it takes the title.
        cursor_.setBlockFormat(blockFormat(0, 12));
        cursor_.insertText(toQString(text), charFormat(18, true));
    }

    void operator()(const ReportHeading& heading) {
        static constexpr qreal kPoints[] = {15, 12.5, 11};
        static constexpr qreal kAbove[] = {18, 12, 8};
        const auto level = static_cast<std::size_t>(std::clamp(heading.level, 1, 3) - 1);
        cursor_.insertBlock(blockFormat(kAbove[level], 4), charFormat(kPoints[level], true));
        cursor_.insertText(toQString(heading.text));
    }

    void operator()(const ReportField& field) {
        cursor_.insertBlock(blockFormat(0, 2), charFormat(kBodyPoints, false));
        cursor_.insertText(toQString(field.key) + QStringLiteral(": "),
                           charFormat(kBodyPoints, true));
        cursor_.insertText(toQString(field.value), charFormat(kBodyPoints, false));
    }

    void operator()(const ReportParagraph& paragraph) {
        cursor_.insertBlock(blockFormat(0, 2), charFormat(kBodyPoints, false));
        cursor_.insertText(toQString(paragraph.text));
    }

    void operator()(const ReportTable& table) {
        cursor_.insertBlock(blockFormat(4, 0), charFormat(kBodyPoints, false));
        QTextTableFormat format;
        format.setHeaderRowCount(1);  // repeated on every page the table reaches
        format.setBorder(0.5);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        const auto columns = static_cast<int>(table.header.size());
        QTextTable* grid =
            cursor_.insertTable(static_cast<int>(table.rows.size()) + 1, columns, format);
        const auto fill = [grid](int row, const std::vector<std::string>& cells, bool bold) {
            for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
                grid->cellAt(row, column)
                    .firstCursorPosition()
                    .insertText(toQString(cells[static_cast<std::size_t>(column)]),
                                charFormat(kBodyPoints, bold));
            }
        };
        fill(0, table.header, true);
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            fill(static_cast<int>(row) + 1, table.rows[row], false);
        }
        cursor_.movePosition(QTextCursor::End);  // out of the table, into the block after it
    }

    // The chart as the MAC dialog draws it, as a picture the width of the text: at the
    // PDF's resolution, with its texts at the body's size.
    void operator()(const ReportSampleChart& place) {
        constexpr int kWidth = 2000;  // pixels at kResolution: 6.7 inches, the text's width
        constexpr int kHeight = 900;
        QImage image(kWidth, kHeight, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(kResolution / 0.0254));
        image.setDotsPerMeterY(qRound(kResolution / 0.0254));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            QFont font = painter.font();
            font.setPointSizeF(kBodyPoints * 0.8);
            painter.setFont(font);
            paintSampleChart(painter, QRectF(0, 0, kWidth, kHeight), place.chart);
        }
        const QUrl name(QStringLiteral("kelpwise-chart:%1").arg(++charts_));
        cursor_.document()->addResource(QTextDocument::ImageResource, name, image);
        cursor_.insertBlock(blockFormat(4, 4), charFormat(kBodyPoints, false));
        QTextImageFormat picture;
        picture.setName(name.toString());
        // An image's size counts in pixels of a 96-dpi screen, whatever the paint device.
        const qreal width = textWidth_ * 96.0 / kResolution;
        picture.setWidth(width);
        picture.setHeight(width * kHeight / kWidth);
        cursor_.insertImage(picture);
    }

private:
    QTextCursor cursor_;
    qreal textWidth_;
    int charts_ = 0;
};

}  // namespace

QPageSize reportPageSize(const QLocale& locale) {
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

ReportContext reportContextToday(const std::string& sourceFile) {
    return {toStdString(QDate::currentDate().toString(Qt::ISODate)), KELPWISE_VERSION, sourceFile};
}

bool writeReportPdf(const AssessmentReport& report, const std::string& fileName) {
    // Made in memory whole, then saved as every file is: so a pipe or device is refused, a
    // hard-linked file stays one file, and the owner and mode are kept.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return false;
    }
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageSize(reportPageSize(QLocale::system()));
        writer.setPageMargins(QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres,
                                        kMarginMillimetres),
                              QPageLayout::Millimeter);
        writer.setTitle(toQString(report.title));
        writer.setCreator(QStringLiteral("Kelpwise " KELPWISE_VERSION));

        QTextDocument document;
        document.documentLayout()->setPaintDevice(&writer);
        QFont body = document.defaultFont();
        body.setPointSizeF(kBodyPoints);
        body.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
        document.setDefaultFont(body);
        document.setDocumentMargin(0);
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        DocumentBuilder builder(document, page.width());
        builder.title(report.title);
        for (const ReportBlock& block : report.blocks) {
            std::visit(builder, block);
        }

        QPainter painter;
        if (!painter.begin(&writer)) {
            return false;
        }
        painter.setFont(body);
        const qreal footer = 2.5 * painter.fontMetrics().height();
        const QSizeF text(page.width(), page.height() - footer);
        document.setPageSize(text);
        const int pages = document.pageCount();
        for (int index = 0; index < pages; ++index) {
            if (index > 0) {
                writer.newPage();
            }
            const qreal top = index * text.height();
            painter.save();
            painter.translate(0, -top);
            document.drawContents(&painter, QRectF(QPointF(0, top), text));
            painter.restore();
            painter.drawText(QRectF(0, text.height(), text.width(), footer),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("Page %1 of %2").arg(index + 1).arg(pages));
        }
        if (!painter.end()) {
            return false;
        }
    }
    buffer.close();
    return !pdf.isEmpty() &&
           saveFile(fileName,
                    std::string_view{pdf.constData(), static_cast<std::size_t>(pdf.size())});
}

}  // namespace kelpwise
