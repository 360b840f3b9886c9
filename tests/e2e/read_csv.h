// The CSV documents the tool writes, read back by a real CSV reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tool_runner.h"

// Reads a CSV output back with Python's csv module, after checking that
// every line ends with CR LF (and no CR is doubled); returns its rows.
inline nlohmann::json ReadCsv(const Sandbox& sandbox, const ToolRun& run) {
    EXPECT_EQ(run.rawOut.substr(0, 3), "\xEF\xBB\xBF");
    sandbox.Write("read_back.csv", Bytes(run.rawOut.begin(), run.rawOut.end()));
    const std::string script =
        "import csv, json, sys\n"
        "data = open(sys.argv[1], 'rb').read()\n"
        "assert data.count(b'\\n') == data.count(b'\\r\\n'), 'bare LF'\n"
        "assert b'\\r\\r' not in data, 'CR CR LF'\n"
        "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig')))\n"
        "print(json.dumps(rows))\n";
    sandbox.Write("check.py", Bytes(script.begin(), script.end()));
    FILE* reader = popen(("cd '" + sandbox.Folder() + "' && python3 check.py read_back.csv").c_str(), "r");
    if (!reader) return nullptr;
    std::string printed;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, reader)) > 0;) printed.append(buffer, got);
    EXPECT_EQ(pclose(reader), 0) << printed;
    return nlohmann::json::parse(printed, nullptr, false);
}
