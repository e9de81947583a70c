/*
 * Turns the build's KELPWISE_VERSION string literal into a QString.
 */
#include "gui/program_version.h"

namespace kelpwise {

QString programVersion() {
    return QStringLiteral(KELPWISE_VERSION);
}

}  // namespace kelpwise
