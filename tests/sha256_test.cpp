// SHA-256, the digest a golden holds its trace to: the standard's own examples, the lengths at
// which the padding takes a block of its own, and a text fed in pieces that straddle blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/sha256.h"
#include "play.h"

namespace {

struct DigestCase {
    const char* name;
    std::string text;
    const char* digest;
};

class Digests : public ::testing::TestWithParam<DigestCase> {};

TEST_P(Digests, AreTheStandardOnes) {
    const DigestCase& c = GetParam();
    emu::Sha256 whole;
    whole.update(c.text.data(), c.text.size());
    EXPECT_EQ(whole.hex(), c.digest);

    // in pieces of 1 to 130 bytes, so that pieces end inside, at and past a block's end
    for (std::size_t piece : {1, 7, 63, 64, 65, 130}) {
        emu::Sha256 pieces;
        for (std::size_t at = 0; at < c.text.size(); at += piece)
            pieces.update(c.text.data() + at, std::min(piece, c.text.size() - at));
        EXPECT_EQ(pieces.hex(), c.digest) << "in pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Digests,
    ::testing::Values(
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"Abc", "abc",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"TwoBlocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // the last length whose padding fits its block, and the first whose doesn't
        DigestCase{"Length55", std::string(55, 'a'),
                   "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        DigestCase{"Length56", std::string(56, 'a'),
                   "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        DigestCase{"Length64", std::string(64, 'a'),
                   "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        DigestCase{"Length119", std::string(119, 'a'),
                   "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
        DigestCase{"AMillion", std::string(1'000'000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    CaseName());

}  // namespace
