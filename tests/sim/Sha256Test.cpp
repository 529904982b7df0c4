/*
 * Checks that the SHA-256 code gives one digest for a given input whichever way it is computed.
 * Known digests pin the one-shot call and the variant without processor instructions, pieces of
 * several sizes exercise the incremental object against the one-shot result, and pseudo-random
 * input compares the two one-shot variants directly.
 */
#include "sim/Sha256.h"

#include <gtest/gtest.h>

namespace {

TEST(Sha256, MatchesPublishedVectors) {
    struct Vector {
        std::string message;
        const char* digest;
    };
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
         "m"
         "nopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Vector& vector : vectors) {
        // Only the first 20 characters label a failure, so the million-letter message is not
        // printed.
        SCOPED_TRACE(vector.message.substr(0, 20));
        EXPECT_EQ(sim::Sha256::Of(vector.message), vector.digest);
        EXPECT_EQ(sim::Sha256::OfWithoutProcessorInstructions(vector.message), vector.digest);
    }
}

TEST(Sha256, GivesTheSameDigestHoweverTheInputIsCut) {
    // Lengths around the 56-byte padding limit and the 64-byte block.
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        std::string message(length, '\0');
        for (std::size_t i = 0; i < length; ++i) {
            message[i] = static_cast<char>('a' + i % 26);
        }
        const std::string whole = sim::Sha256::Of(message);
        // Since 7 does not divide 64, nine pieces give 63 bytes and the tenth straddles the block
        // boundary; 64 hands over whole blocks.
        for (std::size_t piece : {1u, 7u, 64u}) {
            sim::Sha256 hash;
            for (std::size_t at = 0; at < length; at += piece) {
                hash.Update(std::string_view(message).substr(at, piece));
            }
            EXPECT_EQ(hash.HexDigest(), whole) << length << " in pieces of " << piece;
        }
    }
}

TEST(Sha256, ProcessorInstructionsAgreeWithThePlainCode) {
    // Many blocks in one piece, with every byte value, as trace.csv is hashed.
    std::string message(64 * 257 + 13, '\0');
    std::uint32_t seed = 12345;
    for (char& byte : message) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is used because the low bits of such a generator repeat quickly: its lowest
        // byte has a period of at most 256.
        byte = static_cast<char>(seed >> 24);
    }
    // Nothing at all, one block, ten blocks, then 257 blocks with a 13-byte tail.
    for (std::size_t length : {0u, 64u, 640u, 64u * 257u + 13u}) {
        const std::string_view piece = std::string_view(message).substr(0, length);
        EXPECT_EQ(sim::Sha256::Of(piece), sim::Sha256::OfWithoutProcessorInstructions(piece))
            << length
            << " bytes; processor instructions used: " << sim::Sha256::UsesProcessorInstructions();
    }
}

}  // namespace
