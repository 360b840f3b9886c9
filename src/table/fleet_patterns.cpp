// Grouping a fleet's files into patterns as they are read: a file's hash
// is made from the Alike numbers of its chosen rows, and a file joins the
// pattern of equal hash whose cells it shows alike, else starts one.
#include "table/fleet_patterns.h"

#include <algorithm>
#include <numeric>

#include "run/run_state.h"

namespace {

// The value is multiplied by a fixed odd constant and folded in, then the hash is rotated left by
// 31 and multiplied again. The result depends on the order of the values.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value * 0x9E3779B97F4A7C15ull;
    return (hash << 31 | hash >> 33) * 0xBF58476D1CE4E5B9ull;
}

}  // namespace

// Hashes can collide, so equal hashes are confirmed here. Both sides are compared over the longer
// length, and rows past either side's end read as 0, the absent cell. Identical numbers and rows
// not chosen are skipped; any other row must have equal Alike numbers.
bool FleetPatterns::SameAs(const Table& table, const Pattern& pattern, const std::uint32_t* cells,
                           int rowCount) const {
    const int rows = std::max(rowCount, static_cast<int>(pattern.cells.size()));
    for (int row = 0; row < rows; ++row) {
        const std::uint32_t mine = row < rowCount ? cells[row] : 0;
        const std::uint32_t theirs = pattern.Cell(row);
        if (mine == theirs || !table.Chosen(row)) continue;
        if (table.pool.Alike(mine) != table.pool.Alike(theirs)) return false;
    }
    return true;
}

void FleetPatterns::Take(const Table& table, int file, const char* name, const std::uint32_t* cells, int rowCount) {
    names_.push_back(name);
    // Absent rows add nothing: a file with fewer rows hashes as if it had
    // the others absent.
    std::uint64_t hash = 0x6A09E667F3BCC908ull;
    for (int row = 0; row < rowCount; ++row) {
        const std::uint32_t alike = table.pool.Alike(cells[row]);
        // The row goes in the high 32 bits so that the same value in different rows hashes
        // differently: row 3 with Alike 17 mixes (3<<32)|17. Alike 0 is the absent cell and is
        // skipped, matching how SameAs treats missing rows as absent.
        if (alike != 0 && table.Chosen(row)) hash = Mix(hash, static_cast<std::uint64_t>(row) << 32 | alike);
    }
    for (auto [at, end] = byHash_.equal_range(hash); at != end; ++at) {
        Pattern& pattern = patterns_[static_cast<std::size_t>(at->second)];
        if (SameAs(table, pattern, cells, rowCount)) {
            pattern.files.push_back(file);
            return;
        }
    }
    Pattern pattern;
    // The cells are copied because, with no column kept, `cells` is the table's lastCells, which
    // the next file overwrites.
    pattern.cells.assign(cells, cells + rowCount);
    pattern.hash = hash;
    pattern.files.push_back(file);
    // The index stays valid only until Finish sorts patterns_.
    byHash_.emplace(hash, static_cast<int>(patterns_.size()));
    patterns_.push_back(std::move(pattern));
}

void FleetPatterns::Finish(const Table& table) {
    // Sorting moves the patterns, which leaves the indexes in byHash_ stale.
    byHash_.clear();
    // Files are appended in order, so files[0] is each pattern's earliest file. No pattern is ever
    // empty.
    std::stable_sort(patterns_.begin(), patterns_.end(), [](const Pattern& a, const Pattern& b) {
        return a.files.size() != b.files.size() ? a.files.size() > b.files.size() : a.files[0] < b.files[0];
    });
    for (std::size_t number = 0; number < patterns_.size(); ++number) {
        // The baseline's pattern is the one holding file 0, the first file taken.
        if (patterns_[number].files[0] == 0) baseline_ = static_cast<int>(number);
    }
    const Pattern& baseline = patterns_[static_cast<std::size_t>(baseline_)];
    std::vector<std::uint8_t> differs(static_cast<std::size_t>(table.rowCount), 0);
    for (Pattern& pattern : patterns_) {
        pattern.differences.clear();
        const int rows = static_cast<int>(std::max(pattern.cells.size(), baseline.cells.size()));
        for (int row = 0; row < rows; ++row) {
            if (!table.Chosen(row) || table.pool.Alike(pattern.Cell(row)) == table.pool.Alike(baseline.Cell(row))) {
                continue;
            }
            pattern.differences.push_back(row);
            differs[static_cast<std::size_t>(row)] = 1;
        }
    }
    rows_.clear();
    for (int row = 0; row < table.rowCount; ++row) {
        if (differs[static_cast<std::size_t>(row)]) rows_.push_back(row);
    }

    counts_.assign(rows_.size(), {});
    std::unordered_map<std::uint32_t, std::size_t> found;
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        std::vector<ValueCount>& values = counts_[at];
        found.clear();
        for (const Pattern& pattern : patterns_) {
            const std::uint32_t cell = pattern.Cell(rows_[at]);
            auto [place, added] = found.try_emplace(table.pool.Alike(cell), values.size());
            if (added) {
                values.push_back({cell, 0, pattern.files[0]});
            } else if (pattern.files[0] < values[place->second].first) {
                values[place->second].cell = cell;
                values[place->second].first = pattern.files[0];
            }
            // `files` starts at 0 when a value is added, so both branches sum here.
            values[place->second].files += static_cast<int>(pattern.files.size());
        }
        std::sort(values.begin(), values.end(), [](const ValueCount& a, const ValueCount& b) {
            return a.files != b.files ? a.files > b.files : a.first < b.first;
        });
    }
}

int ReadPatterns(const RunState& run, const char* const* names, int nameCount, Table& table,
                 FleetPatterns& patterns) {
    // No column is kept and no digest taken. Each file goes to `patterns` as it is read, and
    // Finish runs only when the whole read succeeds.
    int status = ReadFleet(run, names, nameCount, false, false, &patterns, table);
    if (status == kStatusOk) patterns.Finish(table);
    return status;
}
