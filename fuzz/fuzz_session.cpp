// Session profile listings; each profile is also compared with itself.
#include "fuzz_input.h"
#include "laws.h"
#include "session/session_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[1][21] = {"Tarnu Session V1.26 "};
    FuzzRun fuzz(data, size, false, kVersions, 1);
    CheckJson(PrintSessionReport, fuzz.run, CheckReportIgnoresBytes20To23(PrintSessionReport, fuzz.run));
    CheckComparedWithItself(PrintSessionReport, fuzz.run);
    return 0;
}
