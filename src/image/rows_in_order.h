// Tables indexed by an enumeration hold their rows in its order: row i is
// the row of value i. Checked when the table is compiled.
#pragma once

#include <cstddef>

template <typename Row, std::size_t N, typename Key>
constexpr bool RowsInOrder(const Row (&rows)[N], Key Row::*key) {
    for (std::size_t at = 0; at < N; ++at) {
        if (static_cast<std::size_t>(rows[at].*key) != at) return false;
    }
    return true;
}
