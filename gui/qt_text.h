#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kelpwise {

// Records hold text as bytes, exactly as read from a file or typed; the widgets hold QString.
// Both directions follow the program's one rule (common/text_encoding.h): valid UTF-8 is
// shown as it is, every other byte as Windows-1252.

// Bytes of a record as text to show.
QString toQString(std::string_view bytes);
// Text the user entered as bytes of a record: UTF-8, which the rule reads back unchanged.
std::string toStdString(const QString& text);

// Stores what a control shows into the record's `bytes`: a text the user left as it was
// shown keeps its bytes, byte for byte (a Windows-1252 name stays Windows-1252); a changed
// text is stored as UTF-8.
void storeText(const QString& shown, std::string& bytes);

// "Description (*.ext)|*.ext||" as Qt writes it: "Description (*.ext)".
QString qtFilter(std::string_view filter);

}  // namespace kelpwise
