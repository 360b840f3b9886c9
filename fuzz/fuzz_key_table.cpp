// Key table listings of every version, with key.lst missing, valid or
// damaged; each table is also compared with itself.
#include "fuzz_input.h"
#include "keys/key_table_report.h"
#include "laws.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[3][21] = {"Tarnu Keytable V1.00", "Tarnu Keytable V1.01", "Tarnu Keytable V1.26"};
    FuzzRun fuzz(data, size, false, kVersions, 3);
    CheckJson(PrintKeyTableListing, fuzz.run, CheckReportIgnoresBytes20To23(PrintKeyTableListing, fuzz.run));
    CheckComparedWithItself(PrintKeyTableComparison, fuzz.run);
    return 0;
}
