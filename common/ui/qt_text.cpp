#include "common/ui/qt_text.h"

#include <QStringList>

namespace kelpwise {

QString qtFilter(std::string_view filter) {
    // Pairs of description and pattern, ended by an empty entry.
    const QStringList parts = toQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) {
            break;
        }
        filters << parts[i];
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace kelpwise
