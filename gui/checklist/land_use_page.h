#pragma once

#include <QCheckBox>
#include <array>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "gui/checklist/field_page.h"
#include "sic/checklist_fields.h"

namespace kelpwise {

// Page 1 of both sheets, Land Use: Part A (land cover, urban uses and what they discharge) and
// Part B (rural land use), each checklist's from its own tables.
class LandUsePage final : public FieldPage {
public:
    template <typename Record>
    LandUsePage(const char* objectName, Record& record,
                std::span<const FlagField<std::type_identity_t<Record>>> cover,
                std::span<const FlagField<std::type_identity_t<Record>>> urban,
                const std::array<TextField<std::type_identity_t<Record>>, 3>& urbanTexts,
                std::span<const FlagField<std::type_identity_t<Record>>> rural,
                const TextField<std::type_identity_t<Record>>& animalWastes)
        : FieldPage(QStringLiteral("Land Use")) {
        setObjectName(QString::fromLatin1(objectName));
        std::vector<QCheckBox*> coverBoxes = checks(cover, record);
        std::vector<QCheckBox*> urbanBoxes = checks(urban, record);
        std::vector<QCheckBox*> ruralBoxes = checks(rural, record);
        const auto& [industry, wastes, polluting] = urbanTexts;
        build({std::move(coverBoxes), std::move(urbanBoxes), captionedText(industry, record),
               captionedText(wastes, record), captionedText(polluting, record),
               std::move(ruralBoxes), captionedText(animalWastes, record)});
    }

private:
    void build(const LandUseControls& controls);
};

}  // namespace kelpwise
