// Tables of cases for parameterised tests. A case is a struct that starts
// with NamedCase: its `why` is what gtest prints for the case and, made
// into an identifier by CaseName, the name of its test.
//
//     struct Refusal : NamedCase {
//         std::vector<std::string> arguments;
//         std::string out;
//     };
//     class Refusals : public testing::TestWithParam<Refusal> {};
//     INSTANTIATE_TEST_SUITE_P(Entry, Refusals,
//                              testing::Values(Refusal{"different kinds", {"a.key", "b.ses"}, kSameType}),
//                              CaseName());
//
// The cases of a range of numbers (the steps of a change, sizes) are named
// by NumberedName: testing::Range(1, 22), NumberedName{"Step"} names them
// Step1 to Step21.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

struct NamedCase {
    const char* why;
    friend std::ostream& operator<<(std::ostream& out, const NamedCase& c) { return out << c.why; }
};

// `text` with every character but letters and digits made '_'.
inline std::string CaseIdentifier(std::string_view text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

// The name of a case: its `why` as an identifier.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return CaseIdentifier(info.param.why);
    }
};

// The name of a case that is a number: `prefix` and the number.
struct NumberedName {
    const char* prefix;
    template <class Number>
    std::string operator()(const testing::TestParamInfo<Number>& info) const {
        return prefix + std::to_string(info.param);
    }
};
