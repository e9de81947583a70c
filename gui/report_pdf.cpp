#include "gui/report_pdf.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/file_save.h"
#include "common/messages.h"
#include "gui/dialog_ports.h"
#include "gui/qt_text.h"
#include "gui/report_chart_object.h"

namespace kelpwise {

namespace {

constexpr qreal kMarginMillimetres = 18.0;
constexpr int kResolution = 300;  // dots per inch; the text stays text at any resolution
constexpr qreal kBodyPoints = 10.0;
constexpr qreal kGradePoints = 12.5;
constexpr qreal kHeadingPoints[] = {15, 12.5, 11};
constexpr int kHeadingProperty = QTextFormat::UserProperty + 2;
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
    explicit DocumentBuilder(QTextDocument& document) : cursor_(&document) {}

    void title(const std::string& text) {
        // The document's first block exists already: it takes the title.
        cursor_.setBlockFormat(blockFormat(0, 12));
        cursor_.insertText(toQString(text), charFormat(18, true));
    }

    void operator()(const ReportHeading& heading) {
        static constexpr qreal kAbove[] = {18, 12, 8};
        const auto level = static_cast<std::size_t>(std::clamp(heading.level, 1, 3) - 1);
        QTextBlockFormat format = blockFormat(kAbove[level], 4);
        format.setProperty(kHeadingProperty, true);
        cursor_.insertBlock(format, charFormat(kHeadingPoints[level], true));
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
        const auto fill = [grid, &table](int row, const std::vector<std::string>& cells,
                                         bool bold) {
            for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
                const auto index = static_cast<std::size_t>(column);
                QTextCursor cell = grid->cellAt(row, column).firstCursorPosition();
                if (index < table.numeric.size() && table.numeric[index]) {
                    QTextBlockFormat right = cell.blockFormat();
                    right.setAlignment(Qt::AlignRight);
                    cell.setBlockFormat(right);
                }
                cell.insertText(toQString(cells[index]), charFormat(kBodyPoints, bold));
            }
        };
        fill(0, table.header, true);
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            fill(static_cast<int>(row) + 1, table.rows[row], false);
        }
        cursor_.movePosition(QTextCursor::End);  // out of the table, into the block after it
    }

    // The chart as the MAC dialog draws it, by the same painter, as lines and text the
    // width of the page's text.
    void operator()(const ReportSampleChart& place) {
        cursor_.insertBlock(blockFormat(4, 4), charFormat(kBodyPoints, false));
        QTextCharFormat object;
        object.setObjectType(kChartObjectType);
        object.setProperty(kChartIndexProperty, static_cast<int>(charts_.size()));
        charts_.push_back(&place.chart);
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }

    // The three grades in a framed block, each on a line of its own, and what a follow-up
    // asks for under them.
    void operator()(const ReportGrades& grades) {
        QTextFrameFormat frame;
        frame.setBorder(1.5);
        frame.setBorderBrush(QColor(120, 140, 170));
        frame.setBackground(QColor(240, 244, 250));
        frame.setPadding(16);
        frame.setTopMargin(6);
        frame.setBottomMargin(12);
        cursor_.insertFrame(frame);
        bool first = true;
        for (const ReportField& grade : grades.grades) {
            if (!first) {
                cursor_.insertBlock();
            }
            first = false;
            cursor_.setBlockFormat(blockFormat(0, 3));
            cursor_.insertText(toQString(grade.key) + QStringLiteral(": "),
                               charFormat(kGradePoints, true));
            cursor_.insertText(toQString(grade.value), charFormat(kGradePoints, false));
        }
        for (const std::string& note : grades.notes) {
            cursor_.insertBlock(blockFormat(4, 0), charFormat(kBodyPoints, false));
            cursor_.insertText(toQString(note));
        }
        cursor_.movePosition(QTextCursor::End);  // out of the frame
    }

    [[nodiscard]] const std::vector<const SampleChartModel*>& charts() const { return charts_; }

private:
    QTextCursor cursor_;
    std::vector<const SampleChartModel*> charts_;
};

int pageOf(qreal y, qreal pageHeight) {
    return static_cast<int>(std::floor(y / pageHeight));
}

// The first block after `block` that holds text or a chart; in a table, its first row of
// data, as the header row repeats on every page.
QTextBlock nextContent(const QTextBlock& block) {
    for (QTextBlock next = block.next(); next.isValid(); next = next.next()) {
        if (QTextTable* table = QTextCursor(next).currentTable()) {
            return table->cellAt(std::min(1, table->rows() - 1), 0).firstCursorPosition().block();
        }
        if (next.length() > 1) {
            return next;
        }
    }
    return {};
}

bool isHeading(const QTextBlock& block) {
    return block.blockFormat().boolProperty(kHeadingProperty);
}

// The block before `block` that holds text or a chart, outside any table; invalid at the
// document's start or after a table.
QTextBlock previousContent(const QTextBlock& block) {
    for (QTextBlock previous = block.previous(); previous.isValid();
         previous = previous.previous()) {
        if (QTextCursor(previous).currentTable() != nullptr) {
            return {};
        }
        if (previous.length() > 1) {
            return previous;
        }
    }
    return {};
}

// Where a page break before `block` goes: before the headings right above it, so that they
// move with it.
QTextBlock breakPlace(QTextBlock block) {
    for (QTextBlock previous = previousContent(block); previous.isValid() && isHeading(previous);
         previous = previousContent(previous)) {
        block = previous;
    }
    return block;
}

void breakBefore(const QTextBlock& block) {
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
    // Everything after it moves: laid out again before it is measured.
    QTextDocument& document = *cursor.document();
    document.markContentsDirty(block.position(), document.characterCount() - block.position());
}

bool crossesPage(qreal top, qreal bottom, qreal pageHeight) {
    return pageOf(top, pageHeight) != pageOf(bottom - 1, pageHeight);
}

// Moves to the next page each heading that would stand alone at a page's foot, each short
// paragraph or entry and each short table that a page's end would cut in two, and with it the
// headings above it. In reading order: a break moves only what follows it, so what was
// settled before it stays settled.
void keepHeadingsWithWhatFollows(QTextDocument& document, qreal pageHeight) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            if (table->cellAt(0, 0).firstCursorPosition().block() != block) {
                continue;
            }
            // A short table stands on one page whole.
            const QRectF box = layout->frameBoundingRect(table);
            const QTextBlock before = previousContent(table->firstCursorPosition().block());
            if (box.height() < pageHeight / 3 && crossesPage(box.top(), box.bottom(), pageHeight)) {
                if (before.isValid() && isHeading(before)) {
                    breakBefore(breakPlace(before));
                } else {
                    QTextTableFormat format = table->format();
                    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    table->setFormat(format);
                    const int start = table->firstPosition();
                    document.markContentsDirty(start, document.characterCount() - start);
                }
            }
            continue;
        }
        if (block.length() <= 1 || block.layout()->lineCount() == 0) {
            continue;
        }
        const QRectF box = layout->blockBoundingRect(block);
        if (isHeading(block)) {
            const QTextBlock next = nextContent(block);
            if (next.isValid() && next.layout()->lineCount() > 0) {
                const QRectF nextBox = layout->blockBoundingRect(next);
                if (crossesPage(box.top(), nextBox.top() + next.layout()->lineAt(0).height(),
                                pageHeight)) {
                    breakBefore(breakPlace(block));
                }
            }
        } else if (box.height() < pageHeight / 4 &&
                   crossesPage(box.top(), box.bottom(), pageHeight)) {
            // Cut in two, or its one line pushed over while its block starts on this page
            // (whose text would then be drawn, unseen, on both pages).
            breakBefore(breakPlace(block));
        }
    }
}

}  // namespace

QPageSize reportPageSize(const QLocale& locale) {
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                             : QPageSize::A4);
}

QPageLayout reportPageLayout(const QLocale& locale) {
    return {
        reportPageSize(locale), QPageLayout::Portrait,
        QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
        QPageLayout::Millimeter};
}

ReportContext reportContextToday(const std::string& sourceFile) {
    return {toStdString(QDate::currentDate().toString(Qt::ISODate)), KELPWISE_VERSION, sourceFile};
}

namespace {

// One report's text with the charts it draws.
struct LaidOutReport {
    QTextDocument document;
    std::unique_ptr<ReportChartObject> charts;
};

// The font of the body text, the footers' too.
QFont bodyFont(const QTextDocument& document) {
    QFont body = document.defaultFont();
    body.setPointSizeF(kBodyPoints);
    body.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    return body;
}

// `report`'s text for `device`, not yet laid out on pages.
std::unique_ptr<LaidOutReport> build(const AssessmentReport& report, QPagedPaintDevice& device,
                                     qreal pageWidth, bool oneEdit) {
    auto laidOut = std::make_unique<LaidOutReport>();
    QTextDocument& document = laidOut->document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(bodyFont(document));
    document.setDocumentMargin(0);
    // In one edit the text is laid out once, when it ends, not again at every cell of a table
    // (which lays out the whole table each time): a region's hundreds of reports are made in
    // seconds. A report of its own is built as it always was, so that its PDF stays the same
    // to the byte (the order its fonts are written in follows the order of the layouts).
    QTextCursor edit(&document);
    if (oneEdit) {
        document.setUndoRedoEnabled(false);
        edit.beginEditBlock();
    }
    DocumentBuilder builder(document);
    builder.title(report.title);
    for (const ReportBlock& block : report.blocks) {
        std::visit(builder, block);
    }
    if (oneEdit) {
        edit.endEditBlock();
    }
    laidOut->charts =
        std::make_unique<ReportChartObject>(builder.charts(), pageWidth, device.logicalDpiY());
    document.documentLayout()->registerHandler(kChartObjectType, laidOut->charts.get());
    return laidOut;
}

// Lays `document` out on pages of `text`'s size, headings kept with what follows them.
void paginate(QTextDocument& document, const QSizeF& text) {
    document.setPageSize(text);
    keepHeadingsWithWhatFollows(document, text.height());
    // Laid out anew whole: the moves above leave the layout of the blocks after them behind.
    document.markContentsDirty(0, document.characterCount());
}

}  // namespace

bool renderReport(const AssessmentReport& report, QPagedPaintDevice& device) {
    return renderReports(std::span<const AssessmentReport>(&report, 1), device);
}

bool renderReports(std::span<const AssessmentReport> reports, QPagedPaintDevice& device) {
    if (reports.empty()) {
        return false;
    }
    const qreal dotsPerInch = device.logicalDpiY();
    const QRectF page = device.pageLayout().paintRectPixels(static_cast<int>(dotsPerInch));
    std::vector<std::unique_ptr<LaidOutReport>> laidOut;
    laidOut.reserve(reports.size());
    for (const AssessmentReport& report : reports) {
        laidOut.push_back(build(report, device, page.width(), reports.size() > 1));
    }
    const QFont body = laidOut.front()->document.defaultFont();

    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    painter.setFont(body);
    const qreal footer = 2.5 * painter.fontMetrics().height();
    const QSizeF text(page.width(), page.height() - footer);
    // Every report is laid out before the first page is drawn: the footers count the pages of
    // all of them.
    int pages = 0;
    for (const std::unique_ptr<LaidOutReport>& one : laidOut) {
        paginate(one->document, text);
        pages += one->document.pageCount();
    }
    int pageNumber = 0;
    for (const std::unique_ptr<LaidOutReport>& one : laidOut) {
        QTextDocument& document = one->document;
        // Each report starts on a page of its own.
        for (int index = 0; index < document.pageCount(); ++index, ++pageNumber) {
            if (pageNumber > 0 && !device.newPage()) {
                painter.end();
                return false;
            }
            const qreal top = index * text.height();
            painter.save();
            painter.translate(0, -top);
            document.drawContents(&painter, QRectF(QPointF(0, top), text));
            painter.restore();
            painter.drawText(QRectF(0, text.height(), text.width(), footer),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("Page %1 of %2").arg(pageNumber + 1).arg(pages));
        }
    }
    return painter.end();
}

bool writeReportPdf(const AssessmentReport& report, const std::string& fileName) {
    return writeReportPdf(report, fileName, reportPageLayout(QLocale::system()));
}

std::optional<QByteArray> reportPdf(const AssessmentReport& report, const QPageLayout& page) {
    return reportsPdf(std::span<const AssessmentReport>(&report, 1), page);
}

std::optional<QByteArray> reportsPdf(std::span<const AssessmentReport> reports,
                                     const QPageLayout& page) {
    if (reports.empty()) {
        return std::nullopt;
    }
    QByteArray pdf;
    QBuffer buffer(&pdf);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return std::nullopt;
    }
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kResolution);
        writer.setPageLayout(page);
        writer.setTitle(toQString(reports.front().title));
        writer.setCreator(QStringLiteral("Kelpwise " KELPWISE_VERSION));
        if (!renderReports(reports, writer)) {
            return std::nullopt;
        }
    }
    buffer.close();
    if (pdf.isEmpty()) {
        return std::nullopt;
    }
    return pdf;
}

bool writeReportPdf(const AssessmentReport& report, const std::string& fileName,
                    const QPageLayout& page) {
    // Made in memory whole, then saved as every file is: so a pipe or device is refused, a
    // hard-linked file stays one file, and the owner and mode are kept.
    const std::optional<QByteArray> pdf = reportPdf(report, page);
    return pdf && saveFile(fileName, std::string_view{pdf->constData(),
                                                      static_cast<std::size_t>(pdf->size())});
}

void printReport(const AssessmentReport& report, const std::string& pdfName, ModalRunner& runner,
                 Messages& messages, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(reportPageLayout(QLocale::system()));
    printer.setDocName(toQString(report.title));
    printer.setCreator(QStringLiteral("Kelpwise " KELPWISE_VERSION));
    // A file name chooses "Print to File (PDF)" in the dialog, under that name.
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The dialog reads a bare name in the home folder: it is offered in the current folder,
    // where the program's other files are saved.
    printer.setOutputFileName(
        QFileInfo(QFile::decodeName(QByteArray::fromStdString(pdfName))).absoluteFilePath());
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QString::fromLatin1(kPrintDialogName));
    dialog.setWindowTitle(QStringLiteral("Print / Save as PDF"));
    if (runner.run(dialog) != QDialog::Accepted) {
        return;
    }
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Not written by the printer: made and saved as every file of the program is.
        const std::string name = QFile::encodeName(printer.outputFileName()).toStdString();
        if (name.empty() || !writeReportPdf(report, name, printer.pageLayout())) {
            messages.show("Error writing report file " + name, "Error");
        }
        return;
    }
    if (!renderReport(report, printer)) {
        messages.show("Error printing the report on " + toStdString(printer.printerName()),
                      "Error");
    }
}

}  // namespace kelpwise
