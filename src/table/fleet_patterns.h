// A fleet as its drift patterns (--patterns, --counts and the fleet page):
// files whose chosen rows are all alike, by the two-file comparisons' rules,
// form one pattern. Each file is read into the table's pool, and only a
// hash of what it shows and the number of its pattern are kept; a pattern
// keeps the cells of its first file. So a fleet of any size costs what its
// patterns show, not what its files hold.
//
// Patterns are numbered from 1, the largest first (the earlier first file
// first among equals); the baseline, the first file named, is in one of
// them. For each chosen row where some pattern differs from the baseline's,
// the counts give its distinct values, each with how many files hold it,
// the most frequent first.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "table/table.h"

struct Pattern {
    std::vector<std::uint32_t> cells;  // its first file's cell of each row
    std::uint64_t hash = 0;
    std::vector<int> files;        // in the order named
    std::vector<int> differences;  // the chosen rows where it differs from the baseline's pattern
    std::uint32_t Cell(int row) const {
        return row < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(row)] : 0;
    }
};

// One distinct value of a row: a cell that shows it, and how many files do.
struct ValueCount {
    std::uint32_t cell;
    int files;
    int first;  // the first file that holds it
};

class FleetPatterns : public FleetFiles {
public:
    void Take(const Table& table, int file, const char* name, const std::uint32_t* cells, int rowCount) override;
    // Orders the patterns and finds their differences and the counts.
    void Finish(const Table& table);

    int FileCount() const { return static_cast<int>(names_.size()); }
    const char* Name(int file) const { return names_[static_cast<std::size_t>(file)]; }
    // In their order, after Finish.
    const std::vector<Pattern>& Patterns() const { return patterns_; }
    const Pattern& Baseline() const { return patterns_[static_cast<std::size_t>(baseline_)]; }
    int BaselineNumber() const { return baseline_; }
    // The chosen rows where any pattern differs from the baseline's, in row order.
    const std::vector<int>& Rows() const { return rows_; }
    // The values of each of Rows(), the most frequent first.
    const std::vector<std::vector<ValueCount>>& Counts() const { return counts_; }
    // How many files differ from the baseline in at least one row.
    int DriftingFiles() const { return FileCount() - static_cast<int>(Baseline().files.size()); }

private:
    bool SameAs(const Table& table, const Pattern& pattern, const std::uint32_t* cells, int rowCount) const;

    std::vector<const char*> names_;
    std::vector<Pattern> patterns_;
    std::unordered_multimap<std::uint64_t, int> byHash_;
    int baseline_ = 0;
    std::vector<int> rows_;
    std::vector<std::vector<ValueCount>> counts_;
};

// Reads the named files into `table` as patterns (no column kept), then
// finishes them. `fewest` as for ReadFleet.
int ReadPatterns(const RunState& run, const char* const* names, int nameCount, Table& table, FleetPatterns& patterns);

// The outputs of --patterns and --counts: text, CSV, JSON (fleet_text.cpp,
// fleet_csv.cpp, fleet_json.cpp).
void PrintPatternsText(const RunState& run, const Table& table, const FleetPatterns& patterns);
void PrintCountsText(const RunState& run, const Table& table, const FleetPatterns& patterns);
void WritePatternsCsv(const RunState& run, const Table& table, const FleetPatterns& patterns);
void WriteCountsCsv(const RunState& run, const Table& table, const FleetPatterns& patterns);
void WritePatternsJson(const RunState& run, const Table& table, const FleetPatterns& patterns);
void WriteCountsJson(const RunState& run, const Table& table, const FleetPatterns& patterns);

// The fleet page (table_html.cpp): the summary, the counts and a block per
// pattern; the files side by side as well when they fit across the sheet
// (`table` then holds their columns).
void WriteFleetPage(const RunState& run, const Table& table, const FleetPatterns& patterns);
