/*
 * Writes a checklist record as SIC report text and reads such text back, with one layout driving
 * both directions. sicReportText puts the land and water uses between a shared head and tail,
 * while readSicReport gives the shared section reader a callback that tries report lines against
 * the layout's entries. Each kind of entry has a handler for writing and one for reading, and the
 * two must agree on the order of fields. The cursor is the shared position in the report, so the
 * order in which entries are tried matters once one of them moves it.
 */
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <variant>

#include "common/answers.h"
#include "common/line_writer.h"
#include "common/messages.h"
#include "common/text_fields.h"
#include "sic/checklist_sections.h"
#include "sic/report_fields.h"
#include "sic/sic_report_frame.h"
#include "sic/sic_source.h"

namespace kelpwise {

// The SIC report of a checklist, written and read by walking its layout. Any record with a
// site, impacts, further considerations and an import reset can be laid out this way.

namespace sic_layout {

template <typename Record>
void writeItem(LineWriter& out, const Record& c, const SectionItem<Record>& item) {
    std::visit(EntryVisitor{
                   [&](const FlagGroup<Record>& group) {
                       // The heading goes out before the flags are looked at, so the line is there
                       // even with no box ticked.
                       out.text(group.written);
                       writeFlags(out, c, group.rows);
                   },
                   [&](std::span<const TextField<Record>> rows) {
                       for (const TextField<Record>& row : rows) {
                           writeText(out, c, row);
                       }
                   },
                   [&](const NumberLine<Record, int>& line) {
                       writeNumberLine(out, c, line.row, line.after);
                   },
                   [&](const NumberLine<Record, double>& line) {
                       writeNumberLine(out, c, line.row, line.after);
                   },
                   [&](const NumberPairs<Record>& pairs) {
                       writePositivePairs(out, pairs.written, c, pairs.rows);
                   },
                   [&](const AnsweredPairs<Record>& pairs) {
                       // For No or an unanswered question the whole line is left out. Reading the
                       // line sets the answer to Yes, so writing it here would turn a No into a
                       // Yes on import.
                       if (c.*pairs.answer != YesNoAnswer::Yes) {
                           return;
                       }
                       out.text(pairs.written);
                       // A number that is not above 0 is left out together with its word, so the
                       // line may hold the heading alone or begin with a later pair.
                       if (const float first = c.*pairs.first.member; first > 0.0F) {
                           out.text(",")
                               .text(pairs.first.word)
                               .text(",")
                               .value(static_cast<double>(first));
                       }
                       for (const NumberField<Record, int>& row : pairs.rows) {
                           if (c.*row.member > 0) {
                               out.text(",").text(row.word).text(",").value(c.*row.member);
                           }
                       }
                   },
                   [&](std::span<const AnswerField<Record>> rows) {
                       for (const AnswerField<Record>& row : rows) {
                           writeAnswer(out, c, row);
                       }
                   },
                   [&](std::span<const DirectionField<Record>> rows) {
                       for (const DirectionField<Record>& row : rows) {
                           writeDirection(out, c, row);
                       }
                   },
                   [&](const ReportWords& words) { out.text(words.written); },
               },
               item);
}

// Pairs are matched by word and not by place, because the writer drops those without a positive
// number. With three whole-number rows pairsRead() is 4, so v takes at most 2, 4, 6 and 8. A
// trailing word without its number is passed over, since v must lie inside the fields.
template <typename Record>
void readAnsweredPairs(const std::vector<std::string_view>& fields, Record& c,
                       const AnsweredPairs<Record>& pairs) {
    // fields[v] is the number of a pair, fields[v - 1] its word.
    for (std::size_t v = 2; v < fields.size() && v <= 2 * pairs.pairsRead(); v += 2) {
        const double value = leadingNumber(fields[v]);
        if (agreesOver(fields[v - 1], pairs.first.word, pairs.first.compared)) {
            c.*pairs.first.member = static_cast<float>(value);
            continue;
        }
        // The first row that agrees takes the number, so of two rows whose words share their
        // compared characters only the earlier would be filled.
        for (const NumberField<Record, int>& row : pairs.rows) {
            if (agreesOver(fields[v - 1], row.word, row.compared)) {
                c.*row.member = wholeMetres(value);
                break;
            }
        }
    }
    // Set even when no pair was recognised, because the writer puts this line out only for a Yes.
    c.*pairs.answer = YesNoAnswer::Yes;
}

// The rules of an entry that read the current line itself.
template <typename Record>
void readItem(const ReportCursor& cursor, Record& c, const SectionItem<Record>& item) {
    // The cursor is taken as const: moving on to another line is left to readUses, so the entries
    // tried here in one pass all see the same line. ReportWords hold no data and read nothing.
    std::visit(
        EntryVisitor{
            [&](const FlagGroup<Record>& group) {
                // A group with its words on the next line is skipped, as the current line could
                // give only its heading; readUses takes it up.
                if (!group.wordsOnNextLine && cursor.beginsWith(group.heading, group.compared)) {
                    // With firstWord 2, five boxes and a widerLine of 7, lastWord() is 2 + 7 - 1 =
                    // 8; without the wider reach it would be 6.
                    readFlags(cursor.fields(), group.firstWord, group.lastWord(), c, group.rows);
                }
            },
            [&](std::span<const TextField<Record>> rows) {
                for (const TextField<Record>& row : rows) {
                    readText(cursor, c, row);
                }
            },
            [&](const NumberLine<Record, int>& line) { readIntegerLine(cursor, c, line.row); },
            [&](const NumberLine<Record, double>& line) {
                if (cursor.beginsWith(line.row.word, line.row.compared)) {
                    c.*line.row.member = leadingNumber(fieldOr(cursor.fields(), 2));
                }
            },
            [&](const NumberPairs<Record>& pairs) {
                if (cursor.beginsWith(pairs.heading, pairs.compared)) {
                    readIntegerPairs(cursor.fields(), pairs.rows.size(), c, pairs.rows);
                }
            },
            [&](const AnsweredPairs<Record>& pairs) {
                if (cursor.beginsWith(pairs.heading, pairs.compared)) {
                    readAnsweredPairs(cursor.fields(), c, pairs);
                }
            },
            [&](std::span<const AnswerField<Record>> rows) {
                for (const AnswerField<Record>& row : rows) {
                    readAnswer(cursor, c, row);
                }
            },
            [&](std::span<const DirectionField<Record>> rows) {
                for (const DirectionField<Record>& row : rows) {
                    readDirection(cursor, c, row);
                }
            },
            [](const ReportWords&) {},
        },
        item);
}

// get_if gives null for an entry of another kind, so only a flag group can read on.
template <typename Record>
bool readsOn(const SectionItem<Record>& item) {
    const auto* group = std::get_if<FlagGroup<Record>>(&item);
    return group != nullptr && group->wordsOnNextLine;
}

}  // namespace sic_layout

// The land and water uses, section by section, entry by entry.
template <typename Record>
void writeUses(LineWriter& out, const Record& c, const ChecklistLayout<Record>& layout) {
    for (const ChecklistSection<Record>& section : layout.sections) {
        for (const SectionItem<Record>& item : section.items) {
            sic_layout::writeItem(out, c, item);
        }
    }
}

// One line of the land and water uses, in the order the lines have always been tried: the
// line against every entry before the last heading whose words are on the next line; then
// those headings, each moving on to its words; then the line reached against the entries
// after the last of them.
template <typename Record>
void readUses(ReportCursor& cursor, Record& c, const ChecklistLayout<Record>& layout) {
    // The place, counted from 0 across all sections, of the last entry that reads on. For the
    // entries plain, reads on, plain, reads on, plain it ends as 3: the first pass covers 0 to 2,
    // the second the groups at 1 and 3, the third 4.
    std::size_t last = 0;
    // Needed beside `last`, where 0 could mean that the first entry reads on or that none does.
    bool anyReadsOn = false;
    std::size_t at = 0;
    for (const ChecklistSection<Record>& section : layout.sections) {
        for (const SectionItem<Record>& item : section.items) {
            if (sic_layout::readsOn(item)) {
                last = at;
                anyReadsOn = true;
            }
            ++at;
        }
    }
    // k does not restart at a new section. The passes compare it with `last`, so this walk must
    // number the entries just as the loop above does.
    const auto eachItem = [&layout](auto&& visit) {
        std::size_t k = 0;
        for (const ChecklistSection<Record>& section : layout.sections) {
            for (const SectionItem<Record>& item : section.items) {
                visit(k++, item);
            }
        }
    };
    // With no group that reads on, this pass takes every entry and the third takes none. A match
    // does not end the pass, so one line can fill several entries.
    eachItem([&](std::size_t k, const SectionItem<Record>& item) {
        if (!anyReadsOn || k < last) {
            sic_layout::readItem(cursor, c, item);
        }
    });
    eachItem([&](std::size_t, const SectionItem<Record>& item) {
        if (sic_layout::readsOn(item)) {
            const FlagGroup<Record>& group = std::get<FlagGroup<Record>>(item);
            // next() is called only once the heading agrees, so another line leaves the cursor
            // where it is; if next() fails, no words are read. After a move, the later headings in
            // this pass are compared with the line reached.
            if (cursor.beginsWith(group.heading, group.compared) && cursor.next()) {
                readFlags(cursor.fields(), group.firstWord, group.lastWord(), c, group.rows);
            }
        }
    });
    // The entry at `last` belongs to the second pass alone, hence the strict comparisons here and
    // in the first pass.
    eachItem([&](std::size_t k, const SectionItem<Record>& item) {
        if (anyReadsOn && k > last) {
            sic_layout::readItem(cursor, c, item);
        }
    });
}

// The discharge question is not one of the section entries: its answer, fetched through the
// layout's member pointer, goes to the tail with its sentences.
template <typename Record>
std::string sicReportText(const Record& c, const ChecklistLayout<Record>& layout) {
    LineWriter out;
    sic_report::writeHead(out, c.site, c.impacts);
    writeUses(out, c, layout);
    sic_report::writeTail(out, c.further, layout.considerations, c.*layout.discharge.member,
                          layout.discharge.sentences);
    return out.content();
}

// The reset and the uses reader are callbacks that hold c and layout by reference, so they must
// not outlive either. The reset is the record's own, which leaves the import defaults to each
// record type.
template <typename Record>
bool readSicReport(Record& c, const std::string& fileName, SicSource source, Messages& messages,
                   const ChecklistLayout<Record>& layout) {
    return sic_report::readSection(
        fileName, source,
        {c.site, c.impacts, c.further, layout.considerations, c.*layout.discharge.member,
         layout.discharge.sentences, [&c] { c.resetForImport(); },
         [&c, &layout](ReportCursor& cursor) { readUses(cursor, c, layout); }},
        messages);
}

}  // namespace kelpwise
