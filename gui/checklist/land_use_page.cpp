/*
 * Lays out the Land Use controls, then calls showMembers() once they are placed.
 */
#include "gui/checklist/land_use_page.h"

#include <QVBoxLayout>

namespace kelpwise {

void LandUsePage::build(const LandUseControls& controls) {
    auto* layout = new QVBoxLayout(this);
    addLandUse(*layout, controls);
    showMembers();
}

}  // namespace kelpwise
