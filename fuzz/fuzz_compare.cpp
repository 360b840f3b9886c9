// Comparisons of two key tables or two session profiles: bits 4-5 of the
// option byte choose the kind (and the key table version).
#include "fuzz_input.h"
#include "keys/key_table_report.h"
#include "laws.h"
#include "session/session_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[4][21] = {"Tarnu Session V1.26 ", "Tarnu Keytable V1.00", "Tarnu Keytable V1.01",
                                          "Tarnu Keytable V1.26"};
    FuzzRun fuzz(data, size, true, kVersions, 4);
    const Report comparison = fuzz.versionChoice == 0 ? PrintSessionReport : PrintKeyTableComparison;
    CheckComparison(comparison, fuzz.run);
    CheckJson(comparison, fuzz.run, Print(comparison, fuzz.run));
    return 0;
}
