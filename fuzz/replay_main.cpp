// Runs a fuzz target on saved inputs, so the corpus and every input that
// ever crashed replay as an ordinary test with any compiler. Arguments are
// files or folders (every file in a folder is run, but for hidden ones such
// as .keep). A path that does not exist, or a replay that finds no input at
// all, fails: a wrong seed folder must not pass unnoticed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Replay(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

bool Hidden(const std::filesystem::path& path) { return path.filename().string().starts_with("."); }

}  // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        if (std::filesystem::is_directory(path)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (!entry.is_regular_file() || Hidden(entry.path())) continue;
                Replay(entry.path());
                ++inputs;
            }
        } else if (std::filesystem::is_regular_file(path)) {
            Replay(path);
            ++inputs;
        } else {
            std::printf("no such file or folder: %s\n", argv[i]);
            return 1;
        }
    }
    std::printf("replayed %d inputs\n", inputs);
    return inputs > 0 ? 0 : 1;
}
