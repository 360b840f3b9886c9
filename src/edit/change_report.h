// What the runs that change files (--set, --restore, --build) say of their
// transaction: its refusals, each followed by the run's own last line; a
// commit that failed; and the text of each file's change, gathered while
// the file is read and printed once the commit is done.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "edit/edit_transaction.h"
#include "run/run_state.h"

// How the run's transaction keeps the old bytes, as its options ask.
KeepOptions KeepOptionsOf(const RunOptions& options);

// Holds the folders of `targets` for the run (a closed output no longer
// ends it) and prints, as text, what was cleared in them. Returns kStatusOk,
// or kStatusError after the refusal and `lastLine`.
int HoldForRun(const RunState& run, Transaction& transaction, const std::vector<std::string>& targets,
               const char* lastLine, bool printRemoved);

// Refuses the run with a transaction's refusal, then `lastLine`.
int RefuseChange(const RunState& run, const std::string& refusal, const char* lastLine);

// Commits the transaction. Returns kStatusOk; or, after the refusal or the
// report of the failed renames (each file's fate, as text or JSON),
// kStatusError (nothing changed) or kStatusPartial (a rollback failed).
int CommitForRun(const RunState& run, Transaction& transaction);

// Text written while the files are read, kept out of memory until the
// commit tells whether and how it is printed.
class GatheredText {
public:
    GatheredText() = default;
    ~GatheredText();
    GatheredText(const GatheredText&) = delete;
    GatheredText& operator=(const GatheredText&) = delete;

    // Opens the place it is kept in. Returns kStatusOk, or kStatusError
    // after the refusal and `lastLine`.
    int Open(const RunState& run, const char* lastLine);
    // The run, writing into the text gathered.
    RunState Into(const RunState& run) const;
    // Where the text gathered so far ends: a part runs from one end to the
    // next.
    std::int64_t End();
    // The part from `from` to `to`.
    std::string Part(std::int64_t from, std::int64_t to);
    // Writes all of it into `out`, a piece at a time.
    void CopyTo(std::FILE* out);

private:
    std::FILE* stream_ = nullptr;
};
