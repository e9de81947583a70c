#pragma once

#include <QCheckBox>
#include <cstddef>
#include <utility>
#include <variant>
#include <vector>

#include "gui/checklist/field_page.h"
#include "sic/checklist_fields.h"
#include "sic/checklist_sections.h"

namespace kelpwise {

// Whether a section has the shape the Land Use page lays out: three groups of boxes (land
// cover, urban uses, rural uses) and four texts (industry, wastes and polluting activities
// under the urban uses, animal wastes under the rural ones). A box added to a group fits
// anywhere; a new kind of entry needs a place on the page first.
template <typename Record>
consteval bool fitsLandUsePage(const ChecklistSection<Record>& section) {
    std::size_t groups = 0;
    std::size_t texts = 0;
    for (const SectionItem<Record>& item : section.items) {
        using Texts = std::span<const TextField<Record>>;
        if (std::holds_alternative<FlagGroup<Record>>(item)) {
            ++groups;
        } else if (std::holds_alternative<Texts>(item)) {
            texts += std::get<Texts>(item).size();
        } else {
            return false;
        }
    }
    return groups == 3 && texts == 4;
}

// Page 1 of both sheets, Land Use: Part A (land cover, urban uses and what they discharge) and
// Part B (rural land use), each checklist's from its own Land Use section.
class LandUsePage final : public FieldPage {
public:
    template <typename Record>
    LandUsePage(const char* objectName, Record& record, const ChecklistSection<Record>& section)
        : FieldPage(QStringLiteral("Land Use")) {
        setObjectName(QString::fromLatin1(objectName));
        // The page takes the boxes first, then the texts.
        std::vector<FramedChecks> groups;
        std::vector<CaptionedField> texts;
        for (const SectionItem<Record>& item : section.items) {
            if (const auto* group = std::get_if<FlagGroup<Record>>(&item)) {
                groups.push_back({labelText(group->title), checks(group->rows, record)});
            }
        }
        for (const SectionItem<Record>& item : section.items) {
            if (const auto* rows = std::get_if<std::span<const TextField<Record>>>(&item)) {
                for (const TextField<Record>& row : *rows) {
                    texts.push_back(captionedText(row, record));
                }
            }
        }
        build({std::move(groups.at(0)), std::move(groups.at(1)), texts.at(0), texts.at(1),
               texts.at(2), std::move(groups.at(2)), texts.at(3)});
    }

private:
    void build(const LandUseControls& controls);
};

}  // namespace kelpwise
