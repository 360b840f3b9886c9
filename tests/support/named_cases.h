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
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

struct NamedCase {
    const char* why;
    friend std::ostream& operator<<(std::ostream& out, const NamedCase& c) { return out << c.why; }
};

// `why` with every character but letters and digits made '_'.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const {
        std::string name;
        for (const char* c = info.param.why; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    }
};
