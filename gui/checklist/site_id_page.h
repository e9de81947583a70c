#pragma once

#include <QRadioButton>
#include <span>
#include <vector>

#include "gui/checklist/field_page.h"
#include "sic/shared_checklist.h"

namespace kelpwise {

// Page 0 of both sheets, Site ID: the type of site, the location with its map-grid
// references, and who made the report.
class SiteIdPage : public FieldPage {
public:
    struct Layout {
        const char* objectName;
        QString title;  // the checklist's title, above its purpose
        std::span<const ChoiceButton> siteTypes;
        int siteTypeColumns;  // the type buttons in rows of this many
        bool eastingFirst;    // the order in which the references are taken
    };

    SiteIdPage(SiteId& site, const Layout& layout);

protected:
    std::vector<QRadioButton*> siteTypeButtons_;
};

}  // namespace kelpwise
