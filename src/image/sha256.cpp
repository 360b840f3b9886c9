// SHA-256 after FIPS 180-4: 64-byte blocks compressed into eight 32-bit
// words, the message padded with a 1 bit, zeros and its length in bits.
// The blocks are compressed by the processor's SHA instructions where it has
// them (most x86-64 processors since 2017): a sheet of 20,000 profiles hashes
// 120 MB, which the portable code takes half a second for and they a tenth.
#include "image/sha256.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
// Set only on x86 builds, where the SHA instructions can exist; elsewhere only CompressPortable is
// compiled and chosen.
#define RAREDUZUVER_SHA_INSTRUCTIONS 1
#endif

namespace {

// The 64 round constants of FIPS 180-4, one added in each round; the instruction path loads them
// four at a time, so their order matters.
constexpr std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// The standard's starting hash value; Reset copies it into state_ before any block is added.
constexpr std::uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// A right rotation; n must lie in 1 to 31, since a shift by 32 is undefined for a 32-bit value,
// and every call here uses 2 to 25.
constexpr std::uint32_t Rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Compresses `blocks` consecutive 64-byte blocks into state, each block's result feeding the next;
// zero blocks leave state unchanged.
void CompressPortable(std::uint32_t* state, const std::uint8_t* data, std::size_t blocks) {
    for (; blocks > 0; --blocks, data += 64) {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t) {
            // Message words are big-endian: bytes 0x01 0x02 0x03 0x04 give 0x01020304 on any
            // processor.
            w[t] = static_cast<std::uint32_t>(data[4 * t]) << 24 | static_cast<std::uint32_t>(data[4 * t + 1]) << 16 |
                   static_cast<std::uint32_t>(data[4 * t + 2]) << 8 | data[4 * t + 3];
        }
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0 = Rotate(w[t - 15], 7) ^ Rotate(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = Rotate(w[t - 2], 17) ^ Rotate(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) +
                                     kRoundConstants[t] + w[t];
            const std::uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's working words are added back onto the state it started from, modulo 2^32;
        // the result is this sum, not the working words alone.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#if RAREDUZUVER_SHA_INSTRUCTIONS
// Four rounds at a time: the state kept as the words A B E F and C D G H,
// the message schedule's next four words made from the last sixteen.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithInstructions(std::uint32_t* state,
                                                                           const std::uint8_t* data,
                                                                           std::size_t blocks) {
    // A byte shuffle that reverses the bytes of each 32-bit word, so the big-endian message words
    // load as the processor's integers.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // These four steps rearrange state A..H into the two registers sha256rnds2 takes, abef and
    // cdgh; the two stores at the end undo this.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];
        for (int group = 0; group < 4; ++group) {
            words[group] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * group)),
                                            byteOrder);
        }
        // Sixteen groups of four rounds; words holds the schedule's last sixteen words in a ring
        // of four registers, words[group & 3] being the oldest.
        for (int group = 0; group < 16; ++group) {
            __m128i message = _mm_add_epi32(
                words[group & 3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * group)));
            // Each sha256rnds2 runs two rounds on the message's low two words and returns the new
            // abef, while the old abef becomes cdgh; writing into cdgh and then into abef keeps
            // both names right. The 0x0E shuffle brings the upper two words down for the second
            // pair.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
            // The last four groups need no further words, since word 63 is made in group 11.
            if (group < 12) {
                // Words 4g+16 to 4g+19 from those 16, 15, 7 and 2 before each.
                const __m128i seventh = _mm_alignr_epi8(words[(group + 3) & 3], words[(group + 2) & 3], 4);
                const __m128i partial =
                    _mm_add_epi32(_mm_sha256msg1_epu32(words[group & 3], words[(group + 1) & 3]), seventh);
                words[group & 3] = _mm_sha256msg2_epu32(partial, words[(group + 3) & 3]);
            }
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the rearrangement made at entry, storing the words back in A..H order.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// Leaf 1 reports SSSE3 and SSE4.1 in ECX, and leaf 7 subleaf 0 reports the SHA extensions in EBX
// bit 29. All three are required, matching the target attribute of CompressWithInstructions.
bool ProcessorHasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return ssse3 && sse41 && (b & (1u << 29)) != 0;
}
#endif

using Compress = void (*)(std::uint32_t*, const std::uint8_t*, std::size_t);

// The compression function in use, decided once on the first call and returned by reference so
// UsePortableCode can replace it for every later Add.
Compress& Chosen() {
#if RAREDUZUVER_SHA_INSTRUCTIONS
    static Compress chosen = ProcessorHasShaInstructions() ? CompressWithInstructions : CompressPortable;
#else
    static Compress chosen = CompressPortable;
#endif
    return chosen;
}

}  // namespace

bool Sha256::UsesProcessorInstructions() { return Chosen() != CompressPortable; }

void Sha256::UsePortableCode(bool portable) {
#if RAREDUZUVER_SHA_INSTRUCTIONS
    // Parsed as (portable || no instructions) ? portable : instructions, so passing false
    // re-detects and never picks instructions the processor lacks.
    Chosen() = portable || !ProcessorHasShaInstructions() ? CompressPortable : CompressWithInstructions;
#else
    (void)portable;
#endif
}

void Sha256::Reset() {
    std::memcpy(state_, kInitialState, sizeof state_);
    length_ = 0;
    pendingSize_ = 0;
}

void Sha256::Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    length_ += size;
    // Tops up a partial block first: with 10 pending and 200 added, it takes 54, compresses that
    // block, then 2 whole blocks straight from the input, leaving 18 pending.
    if (pendingSize_ > 0) {
        const std::size_t taken = size < 64 - pendingSize_ ? size : 64 - pendingSize_;
        std::memcpy(pending_ + pendingSize_, bytes, taken);
        pendingSize_ += taken;
        bytes += taken;
        size -= taken;
        if (pendingSize_ < 64) return;
        Chosen()(state_, pending_, 1);
        pendingSize_ = 0;
    }
    if (size >= 64) {
        Chosen()(state_, bytes, size / 64);
        bytes += size / 64 * 64;
        size %= 64;
    }
    std::memcpy(pending_, bytes, size);
    pendingSize_ = size;
}

Sha256::Digest Sha256::Finish() {
    // Taken before the padding is added, since Add counts the padding into length_ too.
    const std::uint64_t bits = length_ * 8;
    std::uint8_t tail[128] = {0x80};
    // The 0x80 byte, the zeros and the 8-byte big-endian bit count end the message on a 64-byte
    // boundary. With 10 pending, padding is 46 and 54 bytes are added, one block; with 60 pending,
    // padding is 60 and 68 are added, spilling into a second block.
    const std::size_t padding = (pendingSize_ < 56 ? 56 : 120) - pendingSize_;
    for (int i = 0; i < 8; ++i) tail[padding + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
    Add(tail, padding + 8);
    Digest digest;
    for (int word = 0; word < 8; ++word) {
        for (int i = 0; i < 4; ++i) {
            digest[static_cast<std::size_t>(4 * word + i)] = static_cast<std::uint8_t>(state_[word] >> (24 - 8 * i));
        }
    }
    Reset();
    return digest;
}

// Each digest byte becomes two digits, high nibble first, at positions 7 + 2i and 8 + 2i.
void Sha256::Text(const Digest& digest, char (&text)[kTextLength + 1]) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::memcpy(text, "sha256:", 7);
    for (std::size_t i = 0; i < digest.size(); ++i) {
        text[7 + 2 * i] = kDigits[digest[i] >> 4];
        text[8 + 2 * i] = kDigits[digest[i] & 15];
    }
    text[kTextLength] = '\0';
}
