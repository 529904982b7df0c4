/*
 * Turns a byte stream into a SHA-256 digest, 64 bytes at a time. Update hands whole blocks to the
 * compressor chosen at construction and keeps a tail of at most 63 bytes in buffer_ for the next
 * call; HexDigest pads through Update itself, then writes state_ as hex. Both compressors change
 * the eight state words in place and must leave the same state for the same blocks. The plain one
 * unrolls its rounds through templates; the other needs a processor with the SHA instructions,
 * which is checked before it is chosen.
 */
#include "sim/Sha256.h"

#include <cstring>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// cpuid.h and the target attribute used below are GCC and Clang features; with another compiler or
// processor the macro stays undefined, #if reads it as 0 and just the plain code is built.
#define TOVRA_SHA_INSTRUCTIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace sim {

namespace {

// In round order, as both compressors index it by round: the plain one takes a word at a time, the
// other loads four at 4 * group.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// n must be 1 to 31, since n = 0 would shift a 32-bit word by 32, which is undefined. The callers
// here pass constants from 2 to 25.
constexpr std::uint32_t RotateRight(std::uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

// Each byte is widened before its shift, so a first byte of 0x80 or more does not run into the
// sign of an int. Bytes 61 62 63 80 (hex) give 0x61626380.
inline std::uint32_t BigEndianWord(const std::uint8_t* bytes) {
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

// The schedule's next word in a window of the last 16: w[i] from w[i-16], w[i-15], w[i-7] and
// w[i-2], which sit at i, i+1, i+9 and i+14 (mod 16).
inline std::uint32_t NextWord(std::array<std::uint32_t, 16>& w, int i) {
    const std::uint32_t before15 = w[(i + 1) & 15];
    const std::uint32_t before2 = w[(i + 14) & 15];
    const std::uint32_t s0 = RotateRight(before15, 7) ^ RotateRight(before15, 18) ^ (before15 >> 3);
    const std::uint32_t s1 = RotateRight(before2, 17) ^ RotateRight(before2, 19) ^ (before2 >> 10);
    // The slot still holds w[i-16], so adding in place completes the sum and replaces the oldest
    // word. For i = 16, slot 0 holds w[0] and gains terms from w[1], w[9] and w[14]. This works
    // only if i rises by one from call to call.
    return w[i & 15] += s0 + w[(i + 9) & 15] + s1;
}

// One round. The caller names the eight working words in this round's roles, turning the roles
// from round to round instead of moving every word: only d and h take new values.
inline void Round(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t& d,
                  std::uint32_t e, std::uint32_t f, std::uint32_t g, std::uint32_t& h,
                  std::uint32_t roundAndWord) {
    const std::uint32_t s1 = RotateRight(e, 6) ^ RotateRight(e, 11) ^ RotateRight(e, 25);
    // Takes the bit of f where e has a 1 and the bit of g where it has a 0: with e = 1 the g terms
    // cancel and f is left.
    const std::uint32_t choice = g ^ (e & (f ^ g));
    const std::uint32_t t1 = h + s1 + choice + roundAndWord;
    const std::uint32_t s0 = RotateRight(a, 2) ^ RotateRight(a, 13) ^ RotateRight(a, 22);
    // A bit is set where at least two of a, b and c have it set.
    const std::uint32_t majority = (a & b) | (c & (a | b));
    d += t1;
    // t1 already contains the old h, so h can be overwritten here; in the next round this word
    // plays the part of a.
    h = t1 + s0 + majority;
}

// Eight rounds from `first` on, the words named in their roles at the start; after eight the
// roles are back where they started. The rounds after the first sixteen make their words.
template <int First>
inline void EightRounds(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                        std::uint32_t& e, std::uint32_t& f, std::uint32_t& g, std::uint32_t& h,
                        std::array<std::uint32_t, 16>& w) {
    // From round 16 on, a call changes w through NextWord, so word(0) to word(7) must each run
    // once and in order. The separate statements below ensure that.
    const auto word = [&w](int i) {
        return kRound[static_cast<std::size_t>(First + i)] +
               (First < 16 ? w[static_cast<std::size_t>((First + i) & 15)]
                           : NextWord(w, First + i));
    };
    Round(a, b, c, d, e, f, g, h, word(0));
    Round(h, a, b, c, d, e, f, g, word(1));
    Round(g, h, a, b, c, d, e, f, word(2));
    Round(f, g, h, a, b, c, d, e, word(3));
    Round(e, f, g, h, a, b, c, d, word(4));
    Round(d, e, f, g, h, a, b, c, word(5));
    Round(c, d, e, f, g, h, a, b, word(6));
    Round(b, c, d, e, f, g, h, a, word(7));
}

// The fold over the comma operator runs left to right, so indices 0 to 7 give blocks of rounds
// starting at 0, 8 and so on up to 56: 64 rounds in order.
template <int... First>
inline void Rounds(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c, std::uint32_t& d,
                   std::uint32_t& e, std::uint32_t& f, std::uint32_t& g, std::uint32_t& h,
                   std::array<std::uint32_t, 16>& w, std::integer_sequence<int, First...>) {
    (EightRounds<First * 8>(a, b, c, d, e, f, g, h, w), ...);
}

// Reads count * 64 bytes from blocks, which need no alignment; a count of 0 leaves the state as it
// was.
void CompressPlainly(std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks,
                     std::size_t count) {
    for (; count > 0; --count, blocks += 64) {
        std::array<std::uint32_t, 16> w;
        for (std::size_t i = 0; i < 16; ++i) {
            w[i] = BigEndianWord(blocks + 4 * i);
        }
        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4],
                      f = state[5], g = state[6], h = state[7];
        Rounds(a, b, c, d, e, f, g, h, w, std::make_integer_sequence<int, 8>());
        // The words from before the block are added back in, and the sum is the starting state of
        // the next block, so blocks must come in stream order.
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

#if TOVRA_SHA_INSTRUCTIONS

bool ProcessorHasShaInstructions() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        return false;
    }
    // Read out before the next query, which overwrites ecx. The compressor needs SSSE3 for its
    // byte shuffles and SSE4.1 for its blends, besides the SHA instructions themselves.
    const bool ssse3 = (ecx & (1u << 9)) != 0, sse41 = (ecx & (1u << 19)) != 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        return false;
    }
    const bool sha = (ebx & (1u << 29)) != 0;
    return ssse3 && sse41 && sha;
}

// The instructions keep the state as two halves, ABEF and CDGH, and take the message four
// words at a time: sha256msg1 and sha256msg2 extend the schedule, sha256rnds2 runs two rounds.
__attribute__((target("sha,sse4.1,ssse3"))) void CompressWithInstructions(
    std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks, std::size_t count) {
    // Reverses the bytes within each 32-bit lane, because the message words are big-endian and x86
    // loads little-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data()));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state.data() + 4));
    // Names list the lanes from highest to lowest. Loading a, b, c, d gives dcba; the shuffles
    // turn that into cdab and the other half into efgh, from which the next two lines join ab with
    // ef and cd with gh.
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xb1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1b);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xf0);
    for (; count > 0; --count, blocks += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i words[4];
        for (int group = 0; group < 16; ++group) {
            __m128i& current = words[group & 3];
            if (group < 4) {
                current = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * group)),
                    byteSwap);
            } else {
                // w[i..i+3] from w[i-16..i-13], w[i-12..i-9], w[i-7..i-4] and w[i-4..i-1].
                const __m128i& last = words[(group + 3) & 3];
                const __m128i& beforeLast = words[(group + 2) & 3];
                // For group 4 the ring holds w[0..3], w[4..7], w[8..11] and w[12..15], and the
                // alignr picks w[9..12]. sha256msg2 also resolves the dependence inside the group,
                // where w[18] and w[19] need the new w[16] and w[17].
                current = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(current, words[(group + 1) & 3]),
                                  _mm_alignr_epi8(last, beforeLast, 4)),
                    last);
            }
            __m128i message = _mm_add_epi32(
                current,
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRound.data() + 4 * group)));
            // Two rounds turn the old ABEF into the new CDGH, so just the new ABEF is computed,
            // and it lands in the variable cdgh. The second call swaps the roles again, so both
            // names are right at the end of the group.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // sha256rnds2 reads the two low lanes of the message; this moves the upper two down
            // for rounds three and four.
            message = _mm_shuffle_epi32(message, 0x0e);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the regrouping done before the loop, so that state is stored as a to h again, the
    // order the plain code and HexDigest read.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1b);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xb1);
    dcba = _mm_blend_epi16(feba, dchg, 0xf0);
    hgfe = _mm_alignr_epi8(dchg, feba, 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data()), dcba);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state.data() + 4), hgfe);
}

#endif

}  // namespace

bool Sha256::UsesProcessorInstructions() {
#if TOVRA_SHA_INSTRUCTIONS
    // A local static is set once, on the first call, so later hashes do not query the processor
    // again.
    static const bool uses = ProcessorHasShaInstructions();
    return uses;
#else
    return false;
#endif
}

Sha256::Sha256()
    : Sha256(
#if TOVRA_SHA_INSTRUCTIONS
          UsesProcessorInstructions() ? CompressWithInstructions :
#endif
                                      CompressPlainly) {
}

Sha256::Sha256(Compressor compressor)
    : compress_(compressor), state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Update(std::string_view bytes) {
    if (finished_) {
        return;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t size = bytes.size();
    totalBytes_ += size;
    if (buffered_ > 0) {
        // With 60 bytes buffered and 200 arriving, 4 complete the buffer, 192 go through as three
        // blocks directly from the input and the last 4 are buffered.
        const std::size_t take = std::min(size, buffer_.size() - buffered_);
        std::memcpy(buffer_.data() + buffered_, data, take);
        buffered_ += take;
        data += take;
        size -= take;
        if (buffered_ < buffer_.size()) {
            return;
        }
        Compress(buffer_.data(), 1);
        buffered_ = 0;
    }
    if (size >= 64) {
        Compress(data, size / 64);
        data += size / 64 * 64;
        size %= 64;
    }
    // The buffer is empty by now, so the tail goes to its start; it is shorter than 64 bytes,
    // which keeps buffered_ below a full block between calls.
    if (size > 0) {
        std::memcpy(buffer_.data(), data, size);
        buffered_ = size;
    }
}

std::string Sha256::HexDigest() {
    if (!finished_) {
        // Taken before the padding, because Update adds the padding to totalBytes_ as well.
        const std::uint64_t bits = totalBytes_ * 8;
        // Padding: a one bit, zeros up to 56 bytes into a block, then the length in bits.
        std::uint8_t padding[72] = {0x80};
        // Leaves exactly 8 bytes of a block for the length. With 3 bytes buffered it is 53, and 3
        // + 53 + 8 = 64; with 60 it is 60, which fills a second block to 128. It ranges from 1 to
        // 64, so the array is long enough.
        const std::size_t padLength = buffered_ < 56 ? 56 - buffered_ : 120 - buffered_;
        std::uint8_t length[8];
        for (int i = 0; i < 8; ++i) {
            length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        }
        Update(std::string_view(reinterpret_cast<const char*>(padding), padLength));
        Update(std::string_view(reinterpret_cast<const char*>(length), 8));
        // Set after both updates, since Update ignores its input once this is true. Later calls
        // return the stored digest.
        finished_ = true;
        static constexpr char kHex[] = "0123456789abcdef";
        digest_.reserve(64);
        for (std::uint32_t word : state_) {
            for (int shift = 28; shift >= 0; shift -= 4) {
                digest_ += kHex[(word >> shift) & 0xf];
            }
        }
    }
    return digest_;
}

std::string Sha256::Of(std::string_view bytes) {
    Sha256 hash;
    hash.Update(bytes);
    return hash.HexDigest();
}

std::string Sha256::OfWithoutProcessorInstructions(std::string_view bytes) {
    Sha256 hash(CompressPlainly);
    hash.Update(bytes);
    return hash.HexDigest();
}

}  // namespace sim
