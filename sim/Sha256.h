#pragma once
// SHA-256 of a byte stream, fed in pieces: the fingerprint of trace.csv that two runs compare.
// On x86-64 processors with the SHA instructions the blocks go through those; elsewhere (and
// under tools that hide them) through plain integer code. Both give the same digest.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace sim {

class Sha256 {
public:
    Sha256();

    void Update(std::string_view bytes);
    // The digest as 64 lower-case hex digits. Ends the hash; Update afterwards starts no new one.
    std::string HexDigest();

    static std::string Of(std::string_view bytes);

    // Whether this processor hashes with its SHA instructions.
    static bool UsesProcessorInstructions();
    // The plain code's digest, whatever the processor: what the instructions must agree with.
    static std::string OfWithoutProcessorInstructions(std::string_view bytes);

private:
    using State = std::array<std::uint32_t, 8>;
    using Compressor = void (*)(State& state, const std::uint8_t* blocks, std::size_t count);

    explicit Sha256(Compressor compressor);
    void Compress(const std::uint8_t* blocks, std::size_t count) {
        compress_(state_, blocks, count);
    }

    Compressor compress_;
    State state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t totalBytes_ = 0;
    bool finished_ = false;
    std::string digest_;
};

}  // namespace sim
