#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "mac/table_site_choice.h"

namespace kelpwise {

// Answers the first question of an import with a site already chosen (its place among the
// table's sites and its name, the dates day first and the columns as the header gives them,
// as the grader reads a table), and hands every later one to `chooser` (none: cancels it): a
// table opened again from the same dialog is the officer's to choose.
class ChosenTableSite final : public TableSiteChooser {
public:
    ChosenTableSite(std::size_t index, std::string name, TableSiteChooser* chooser)
        : index_(index), name_(std::move(name)), chooser_(chooser) {}

    std::optional<TableSiteChoice> choose(const TableReadResult& table, const std::string& fileName,
                                          const TableRereader& reread) override {
        if (!answered_) {
            answered_ = true;
            if (const std::optional<std::size_t> site = placeOf(table)) {
                return TableSiteChoice{.site = *site};
            }
        }
        return chooser_ != nullptr ? chooser_->choose(table, fileName, reread) : std::nullopt;
    }

private:
    // The site's place, checked by its name; where the table changed since, the first of the
    // name.
    [[nodiscard]] std::optional<std::size_t> placeOf(const TableReadResult& table) const {
        if (index_ < table.sites.size() && table.sites[index_].name == name_) {
            return index_;
        }
        for (std::size_t i = 0; i < table.sites.size(); ++i) {
            if (table.sites[i].name == name_) {
                return i;
            }
        }
        return std::nullopt;
    }

    std::size_t index_;
    std::string name_;
    TableSiteChooser* chooser_;
    bool answered_ = false;
};

}  // namespace kelpwise
