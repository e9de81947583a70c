#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kelpwise {

// Records hold text as bytes in the local 8-bit encoding; the widgets hold QString.
inline QString toQString(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string toStdString(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// "Description (*.ext)|*.ext||" as Qt writes it: "Description (*.ext)".
QString qtFilter(std::string_view filter);

}  // namespace kelpwise
