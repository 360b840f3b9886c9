// What both backends of the platform layer share, written once: the fault
// plan of RAREDUZUVER_TEST_FAULT and the matching of names to patterns.
// Included by the backends alone.
#pragma once

#include <string>

// What the fault plan does at a step.
enum class FaultAction { None, Fail, Stop, Pause };

// Counts one step of a transaction against the plan `planText` (the
// variable's value, read by the backend at the first step; nullptr or ""
// when unset) and tells what the plan does there: "fail:N" fails step N,
// "fail:N+" step N and every later one, "stop:N" and "pause:N" stop at
// step N.
FaultAction CountFaultStep(const char* (*planText)());

// Whether `name` matches `pattern`, both ending in a zero unit: "*" stands
// for any run of units, "?" for one, any other unit for one that `same`
// finds alike. Written once for the bytes of one system and the UTF-16
// units of the other.
template <typename Unit, typename Same>
bool MatchesPattern(const Unit* pattern, const Unit* name, Same same) {
    const Unit* star = nullptr;
    const Unit* resume = nullptr;
    while (*name) {
        if (*pattern == Unit('*')) {
            star = pattern++;
            resume = name;
        } else if (*pattern == Unit('?') || (*pattern && same(*pattern, *name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == Unit('*')) ++pattern;
    return *pattern == Unit(0);
}
