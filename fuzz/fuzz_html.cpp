// The HTML pages of key table listings and comparisons, toolbars and
// keypads (bits 4-5 of the option byte choose), checked to be well-formed
// whatever the files and the function list hold.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_input.h"
#include "html_check.h"
#include "keys/key_table_report.h"
#include "panels/panel_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char kVersions[4][21] = {"Tarnu Keytable V1.26", "Tarnu Keytable V1.00", "Tarnu Toolbar V1.26 ",
                                          "Tarnu KeyPad V1.26  "};
    const int choice = size > 0 ? (data[0] >> 4) & 3 : 0;
    FuzzRun fuzz(data, size, choice == 1, kVersions, 4);
    char* page = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&page, &length);
    fuzz.run.out = out;
    fuzz.run.options.format = OutputFormat::Html;
    switch (choice) {
        case 0: PrintKeyTableListing(fuzz.run); break;
        case 1: PrintKeyTableComparison(fuzz.run); break;
        case 2: PrintToolbarListing(fuzz.run); break;
        default: PrintKeypadListing(fuzz.run); break;
    }
    std::fclose(out);
    std::string_view text(page, length);
    // A refusal is its one text message; anything else is a page.
    if (text.find("<!DOCTYPE") != std::string_view::npos || text.find('<') == 0) {
        std::string fault = html_check::PageFault(text);
        if (!fault.empty()) {
            std::fprintf(stderr, "page not well-formed: %s\n", fault.c_str());
            std::abort();
        }
    }
    std::free(page);
    return 0;
}
