// The blocks that hold files: zero-filled, exactly as large as asked, and,
// under AddressSanitizer, guarded so that a read just outside one is caught
// as it would be in the heap.
#include <gtest/gtest.h>

#include <algorithm>

#include "named_cases.h"
#include "platform/platform.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// Sizes whose blocks end just before, at and just after a page boundary.
constexpr std::size_t kSizes[] = {1, 7, 4071, 4072, 4073, 4088, 4096, 100000};

class ZeroedBlock : public testing::TestWithParam<std::size_t> {};

TEST_P(ZeroedBlock, IsZeroFilledAndWritableToItsLastByte) {
    const std::size_t size = GetParam();
    OwnedBlock first(AllocateZeroedBlock(size));
    OwnedBlock second(AllocateZeroedBlock(size));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(std::count(first.get(), first.get() + size, 0), static_cast<std::ptrdiff_t>(size));
    std::fill(first.get(), first.get() + size, 0xFF);
    EXPECT_EQ(std::count(second.get(), second.get() + size, 0), static_cast<std::ptrdiff_t>(size));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZeroedBlock, testing::ValuesIn(kSizes), NumberedName{"Size"});

TEST(ZeroedBlockRelease, OfNoBlockDoesNothing) { ReleaseBlock(nullptr); }

std::uint8_t Read(const std::uint8_t* at) { return *static_cast<const volatile std::uint8_t*>(at); }

class ZeroedBlockDeathTest : public testing::TestWithParam<std::size_t> {};

TEST_P(ZeroedBlockDeathTest, ReadJustOutsideIsCaughtUnderAddressSanitizer) {
    if (!kAddressSanitizer) GTEST_SKIP() << "only AddressSanitizer watches the bytes around a block";
    const std::size_t size = GetParam();
    OwnedBlock block(AllocateZeroedBlock(size));
    EXPECT_DEATH(Read(block.get() + size), "use-after-poison");
    EXPECT_DEATH(Read(block.get() - 1), "use-after-poison");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ZeroedBlockDeathTest, testing::ValuesIn(kSizes), NumberedName{"Size"});

}  // namespace
