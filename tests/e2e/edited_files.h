// What the tests of --get and --set need beyond the Sandbox: the bytes of a
// file as the tool left it, and whether it is there at all.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tool_runner.h"

inline bool FileExists(const Sandbox& sandbox, const std::string& name) {
    return std::filesystem::exists(std::filesystem::path(sandbox.Folder()) / name);
}

inline Bytes ReadBack(const Sandbox& sandbox, const std::string& name) {
    std::ifstream in(std::filesystem::path(sandbox.Folder()) / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The files of the sandbox folder, sorted, each with its size and a
// checksum of its bytes (folders by name alone): a picture of the folder to
// compare before and after a run. The home folder and the Wine prefix the
// Sandbox keeps there are not the user's files.
inline std::string FolderPicture(const Sandbox& sandbox) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.Folder())) {
        std::string name = entry.path().filename().string();
        if (name != "home" && name != "prefix") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    std::string picture;
    for (const std::string& name : names) {
        picture += name;
        if (std::filesystem::is_regular_file(std::filesystem::path(sandbox.Folder()) / name)) {
            Bytes bytes = ReadBack(sandbox, name);
            std::uint32_t sum = 2166136261u;  // FNV-1a
            for (std::uint8_t b : bytes) sum = (sum ^ b) * 16777619u;
            picture.append(" ").append(std::to_string(bytes.size())).append(" ").append(std::to_string(sum));
        }
        picture += "\n";
    }
    return picture;
}
