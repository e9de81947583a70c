/*
 * Converts between record bytes and QString, and rewrites file filters for Qt. storeText compares
 * the shown text with toQString of the bytes, so both must use the same decoding.
 */
#include "gui/qt_text.h"

#include <QStringList>

#include "common/text_encoding.h"

namespace kelpwise {

QString toQString(std::string_view bytes) {
    const std::string text = textFromBytes(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStdString(const QString& text) {
    return text.toUtf8().toStdString();
}

void storeText(const QString& shown, std::string& bytes) {
    if (shown != toQString(bytes)) {
        bytes = toStdString(shown);
    }
}

QString qtFilter(std::string_view filter) {
    // Pairs of description and pattern, ended by an empty entry.
    const QStringList parts = toQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    // "A|*.a|B|*.b||" splits into six parts, the last two empty, and gives "A;;B"; a description
    // without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        filters << parts[i];
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace kelpwise
