// The progress of a long run (see progress.h): one phase at a time.
#include "output/progress.h"

#include <chrono>

#include "platform/platform.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
    std::size_t total = 0;
    std::size_t done = 0;
    const char* what = "";
    Clock::time_point started;
    Clock::time_point shown;
    bool active = false;
    bool showing = false;
};
Phase phase;
std::string summary;

constexpr auto kQuiet = std::chrono::seconds(1);
constexpr auto kBetween = std::chrono::milliseconds(200);

}  // namespace

std::string CountText(std::size_t count) {
    std::string digits = std::to_string(count);
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
    return digits;
}

void BeginProgress(std::size_t total, const char* what) {
    EndProgress();
    phase = Phase{total, 0, what, Clock::now(), {}, true, false};
}

void StepProgress() {
    if (!phase.active) return;
    ++phase.done;
    // The clock is read every 16 steps: a step is a file, far shorter than
    // the fifth of a second between two lines.
    if (phase.done % 16 != 0 && phase.done != phase.total) return;
    const Clock::time_point now = Clock::now();
    if (now - phase.started < kQuiet || (phase.showing && now - phase.shown < kBetween)) return;
    const std::string line = CountText(phase.done) + " of " + CountText(phase.total) + " " + phase.what;
    ShowProgress(line.c_str());
    phase.shown = now;
    phase.showing = true;
}

void EndProgress() {
    if (phase.showing) ShowProgress("");
    phase = Phase{};
}

void SetRunSummary(std::string line) { summary = std::move(line); }

void ShowRunSummary() {
    if (!summary.empty()) ShowProgress(summary.c_str(), true);
}
