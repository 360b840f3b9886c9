// A run's files: the extension that tells their kind, and loading a named file
// whole into a zero-filled block, with the refusal its failure gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "image/file_image.h"
#include "image/sha256.h"
#include "platform/platform.h"
#include "run/run_state.h"

// The longest name a plain command line takes; a run with options takes a
// path as long as its room, each part of it as long as the file system
// allows.
inline constexpr std::size_t kNameRoom = 255;
inline constexpr std::size_t kLongestPath = kPathRoom - 1;

// A letter a-z in upper case; any other character as it is.
constexpr char UpperCaseLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The text after the last "." of a name, anywhere in it; empty without one.
const char* ExtensionOf(const char* name);
// The extension that tells a file's kind after options: that of NAME for
// NAME.bak and NAME.bak.~N~ (a backup the tool keeps), else ExtensionOf.
std::string KindExtensionOf(const char* name);
bool SameExtension(const char* a, const char* b);

// Loads a named file whole into a zero-filled block of kImageSize bytes.
// On failure LoadFailureCode() tells the system's reason. A block already
// held is read into as it is: the caller has zeroed what the last file
// filled, which `got` tells. `length`, when asked for, receives the file's
// real length, however long. `digest`, when given, is fed every byte of the
// file, those past the block read on in pieces from the same open file. A
// name longer than `longest` is refused as too long.
enum class LoadFailure { None, NameTooLong, Open, Memory, Read };
LoadFailure LoadFileImage(const char* name, OwnedBlock& block, std::uint32_t* got = nullptr,
                          std::int64_t* length = nullptr, Sha256* digest = nullptr,
                          std::size_t longest = kLongestPath);
int LoadFailureCode(LoadFailure failure);
// "Error opening file %s\nrc=%d msg=%s": the first file's open message, and
// the message of any file whose block cannot be had.
int RefuseWithSystemError(const RunState& run, const char* name, LoadFailure failure);
