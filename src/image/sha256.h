// SHA-256 (FIPS 180-4) of a file's bytes, fed in pieces: what the sheets of
// a fleet carry per file as "sha256:HEX", so that a sheet applied later can
// refuse a file changed since. The same digits as sha256sum and
// Get-FileHash give.
// Written here rather than linked: the tool is one static executable and
// links no crypto library; this is the whole of what it needs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256() { Reset(); }
    void Reset();
    void Add(const void* data, std::size_t size);
    // The digest of every byte added since the last Reset; the object is
    // Reset afterwards.
    Digest Finish();

    // "sha256:" and 64 lower-case hexadecimal digits, in `text` (71 bytes
    // and a NUL).
    static constexpr std::size_t kTextLength = 7 + 64;
    static void Text(const Digest& digest, char (&text)[kTextLength + 1]);

    // Whether blocks are compressed with the processor's SHA instructions
    // (found at run time); `portable` makes every later object use the
    // portable code, for the tests of both.
    static bool UsesProcessorInstructions();
    static void UsePortableCode(bool portable);

private:
    std::uint32_t state_[8];
    std::uint64_t length_ = 0;  // bytes added
    std::uint8_t pending_[64];
    std::size_t pendingSize_ = 0;
};
