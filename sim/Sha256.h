#pragma once
// SHA-256 of a byte stream, fed in pieces: the fingerprint of trace.csv that two runs compare.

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

private:
    void Compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t totalBytes_ = 0;
    bool finished_ = false;
    std::string digest_;
};

}  // namespace sim
