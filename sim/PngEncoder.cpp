#include "sim/PngEncoder.h"

#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace sim {

namespace {

std::uint32_t PixelAt(const unsigned char* row, int x) {
    std::uint32_t pixel;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return pixel;
}

bool Opaque(const unsigned char* pixels, int width, int height, int stride) {
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        // A whole row at once, with no branch a pixel: the alpha bytes of all its pixels.
        std::uint32_t all = 0xffffffff;
        for (int x = 0; x < width; ++x) {
            all &= PixelAt(row, x);
        }
        if ((all >> 24) != 0xff) {
            return false;
        }
    }
    return true;
}

// A colour channel taken out of premultiplied alpha, rounded as cairo's own writer rounds it.
unsigned char Unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<unsigned char>((channel * 255 + alpha / 2) / alpha);
}

// A pixel's red, green and blue as PNG orders them, in the low three bytes of a little-endian
// word (cairo's pixel is 0xAARRGGBB).
std::uint32_t RgbBytes(std::uint32_t pixel) {
    return __builtin_bswap32(pixel) >> 8;
}

// One opaque row in PNG's byte order, RGB: four pixels at a time into twelve bytes.
void ConvertOpaqueRow(const unsigned char* source, int width, unsigned char* out) {
    int x = 0;
    for (; x + 4 <= width; x += 4, out += 12) {
        const std::uint64_t first = RgbBytes(PixelAt(source, x));
        const std::uint64_t second = RgbBytes(PixelAt(source, x + 1));
        const std::uint64_t third = RgbBytes(PixelAt(source, x + 2));
        const std::uint32_t fourth = RgbBytes(PixelAt(source, x + 3));
        const std::uint64_t low = first | second << 24 | third << 48;
        const auto high = static_cast<std::uint32_t>(third >> 16) | fourth << 8;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, &low, 8);
            std::memcpy(out + 8, &high, 4);
        } else {
            for (int i = 0; i < 8; ++i) {
                out[i] = static_cast<unsigned char>(low >> (8 * i));
            }
            for (int i = 0; i < 4; ++i) {
                out[8 + i] = static_cast<unsigned char>(high >> (8 * i));
            }
        }
    }
    for (; x < width; ++x, out += 3) {
        const std::uint32_t pixel = PixelAt(source, x);
        out[0] = static_cast<unsigned char>(pixel >> 16);
        out[1] = static_cast<unsigned char>(pixel >> 8);
        out[2] = static_cast<unsigned char>(pixel);
    }
}

// One row in PNG's byte order: RGB, or RGBA with the alpha taken out of the colours.
void ConvertRow(const unsigned char* source, int width, bool opaque, unsigned char* out) {
    if (opaque) {
        ConvertOpaqueRow(source, width, out);
        return;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = PixelAt(source, x);
        const std::uint32_t alpha = pixel >> 24;
        const std::uint32_t red = (pixel >> 16) & 0xff;
        const std::uint32_t green = (pixel >> 8) & 0xff;
        const std::uint32_t blue = pixel & 0xff;
        if (alpha == 0) {
            out[0] = out[1] = out[2] = out[3] = 0;
            out += 4;
        } else {
            *out++ = Unpremultiplied(red, alpha);
            *out++ = Unpremultiplied(green, alpha);
            *out++ = Unpremultiplied(blue, alpha);
            *out++ = static_cast<unsigned char>(alpha);
        }
    }
}

// The CRC-32 that every PNG chunk ends with.
class ChunkCrc {
public:
    ChunkCrc() {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t value = i;
            for (int bit = 0; bit < 8; ++bit) {
                value = (value & 1) != 0 ? 0xedb88320u ^ (value >> 1) : value >> 1;
            }
            table_[i] = value;
        }
    }

    std::uint32_t Of(const char* bytes, std::size_t count) const {
        std::uint32_t crc = 0xffffffffu;
        for (std::size_t i = 0; i < count; ++i) {
            crc = table_[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xff] ^ (crc >> 8);
        }
        return crc ^ 0xffffffffu;
    }

private:
    std::array<std::uint32_t, 256> table_;
};

// The Adler-32 that ends a zlib stream, taken a run of one byte at a time: a run of `count`
// bytes `byte` adds count * byte to the low sum and, to the high sum, count times the low sum
// before it and byte * count * (count + 1) / 2. The sums are reduced only when they grow large.
class Adler32 {
public:
    void AddRun(unsigned char byte, std::uint64_t count) {
        high_ += count * low_ + byte * (count * (count + 1) / 2);
        low_ += count * byte;
        // Far below what 64 bits hold after one more run of a row (below 2^20 bytes).
        if (high_ >= (std::uint64_t{1} << 40) || low_ >= (std::uint64_t{1} << 20)) {
            Reduce();
        }
    }
    std::uint32_t Value() {
        Reduce();
        return static_cast<std::uint32_t>(high_ << 16 | low_);
    }

private:
    void Reduce() {
        constexpr std::uint64_t kModulus = 65521;
        low_ %= kModulus;
        high_ %= kModulus;
    }

    std::uint64_t low_ = 1;
    std::uint64_t high_ = 0;
};

// Deflate codes of the fixed Huffman table, as bits to write least significant first: each
// literal byte, and each match of 3 to 258 bytes one byte back (its length code, the length's
// extra bits and the distance code 0 together).
class FixedCodes {
public:
    struct Code {
        std::uint32_t bits;
        int length;
    };

    FixedCodes() {
        for (int symbol = 0; symbol < 288; ++symbol) {
            symbols_[static_cast<std::size_t>(symbol)] = Canonical(symbol);
        }
        static constexpr int kBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (int length = 3; length <= 258; ++length) {
            int index = 28;
            while (kBase[index] > length) {
                --index;
            }
            const Code code = symbols_[static_cast<std::size_t>(257 + index)];
            const auto extra = static_cast<std::uint32_t>(length - kBase[index]);
            // Distance 1 is distance code 0: five zero bits.
            matches_[static_cast<std::size_t>(length)] = {code.bits | extra << code.length,
                                                          code.length + kExtra[index] + 5};
        }
    }

    Code Literal(unsigned char byte) const { return symbols_[byte]; }
    Code EndOfBlock() const { return symbols_[256]; }
    Code Match(int length) const { return matches_[static_cast<std::size_t>(length)]; }

private:
    static Code Canonical(int symbol) {
        std::uint32_t code;
        int length;
        if (symbol < 144) {
            code = 0x30 + static_cast<std::uint32_t>(symbol), length = 8;
        } else if (symbol < 256) {
            code = 0x190 + static_cast<std::uint32_t>(symbol - 144), length = 9;
        } else if (symbol < 280) {
            code = static_cast<std::uint32_t>(symbol - 256), length = 7;
        } else {
            code = 0xc0 + static_cast<std::uint32_t>(symbol - 280), length = 8;
        }
        // Huffman codes go most significant bit first into a stream read least significant first.
        std::uint32_t reversed = 0;
        for (int bit = 0; bit < length; ++bit) {
            reversed |= ((code >> bit) & 1) << (length - 1 - bit);
        }
        return {reversed, length};
    }

    std::array<Code, 288> symbols_;
    std::array<Code, 259> matches_{};
};

// A zlib stream of one fixed-Huffman deflate block, fed a row at a time. Rows predicted from
// the row above are mostly zeros on a plain background, so runs of one byte are written as
// matches one byte back and everything else as literals: far cheaper than searching for
// matches, for files some two or three times the size of zlib's fastest level.
class RowCompressor {
public:
    explicit RowCompressor(std::string& out) : out_(out) {
        out_ += '\x78';  // deflate, 32 KB window
        out_ += '\x01';  // fastest, no dictionary; 0x7801 is a multiple of 31
        Put({3, 3});     // the last block, fixed codes
    }

    void Add(const unsigned char* bytes, std::size_t count) {
        std::size_t i = 0;
        while (i < count) {
            const unsigned char byte = bytes[i];
            const std::size_t end = RunEnd(bytes, i, count);
            adler_.AddRun(byte, end - i);
            Put(codes_.Literal(byte));
            std::size_t repeats = end - i - 1;
            while (repeats >= 3) {
                const std::size_t length = std::min<std::size_t>(repeats, 258);
                // A match never leaves fewer than three behind, which a match could not take.
                const std::size_t taken =
                    repeats - length > 0 && repeats - length < 3 ? length - 3 : length;
                Put(codes_.Match(static_cast<int>(taken)));
                repeats -= taken;
            }
            for (; repeats > 0; --repeats) {
                Put(codes_.Literal(byte));
            }
            i = end;
        }
    }

    void Finish() {
        Put(codes_.EndOfBlock());
        while (count_ > 0) {
            out_ += static_cast<char>(bits_ & 0xff);
            bits_ >>= 8;
            count_ = count_ > 8 ? count_ - 8 : 0;
        }
        const std::uint32_t adler = adler_.Value();
        for (int shift = 24; shift >= 0; shift -= 8) {
            out_ += static_cast<char>((adler >> shift) & 0xff);
        }
    }

private:
    // Where the run of the byte at `start` ends: eight bytes at a time through long runs.
    static std::size_t RunEnd(const unsigned char* bytes, std::size_t start, std::size_t count) {
        const unsigned char byte = bytes[start];
        std::size_t end = start + 1;
        if (end == count || bytes[end] != byte) {
            return end;
        }
        if constexpr (std::endian::native == std::endian::little) {
            const std::uint64_t pattern = 0x0101010101010101u * byte;
            for (; end + 8 <= count; end += 8) {
                std::uint64_t word;
                std::memcpy(&word, bytes + end, sizeof word);
                if (const std::uint64_t differ = word ^ pattern; differ != 0) {
                    return end + static_cast<std::size_t>(std::countr_zero(differ) / 8);
                }
            }
        }
        while (end < count && bytes[end] == byte) {
            ++end;
        }
        return end;
    }

    void Put(FixedCodes::Code code) {
        bits_ |= static_cast<std::uint64_t>(code.bits) << count_;
        count_ += code.length;
        if (count_ >= 32) {
            char bytes[4];
            for (int i = 0; i < 4; ++i) {
                bytes[i] = static_cast<char>((bits_ >> (8 * i)) & 0xff);
            }
            out_.append(bytes, 4);
            bits_ >>= 32;
            count_ -= 32;
        }
    }

    static const FixedCodes codes_;
    std::string& out_;
    Adler32 adler_;
    std::uint64_t bits_ = 0;
    int count_ = 0;
};

const FixedCodes RowCompressor::codes_;

// Each byte of `row` less the byte above it, eight at a time: the high bits are taken apart so
// that no borrow crosses from one byte into the next.
void PredictFromAbove(const unsigned char* row, const unsigned char* above, std::size_t count,
                      unsigned char* out) {
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t a, b;
        std::memcpy(&a, row + i, sizeof a);
        std::memcpy(&b, above + i, sizeof b);
        const std::uint64_t difference = ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
        std::memcpy(out + i, &difference, sizeof difference);
    }
    for (; i < count; ++i) {
        out[i] = static_cast<unsigned char>(row[i] - above[i]);
    }
}

void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xff);
    }
}

// A chunk: its length, its type, what `fill` appends, and the CRC of type and contents.
template <typename Fill>
void AppendChunk(std::string& png, const char* type, Fill fill) {
    static const ChunkCrc crc;
    const std::size_t start = png.size();
    AppendBigEndian(png, 0);
    png.append(type, 4);
    fill(png);
    const std::size_t length = png.size() - start - 8;
    for (int i = 0; i < 4; ++i) {
        png[start + static_cast<std::size_t>(i)] =
            static_cast<char>((length >> (24 - 8 * i)) & 0xff);
    }
    AppendBigEndian(png, crc.Of(png.data() + start + 4, length + 4));
}

}  // namespace

bool PngEncoder::Encode(const unsigned char* pixels, int width, int height, int stride,
                        std::string& png, std::string& error) {
    png.clear();
    if (width <= 0 || height <= 0 || stride < 4 * width) {
        error = "cannot write the picture: it has no pixels";
        return false;
    }
    const bool opaque = Opaque(pixels, width, height, stride);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (opaque ? 3 : 4);
    png.append("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", [&](std::string& out) {
        AppendBigEndian(out, static_cast<std::uint32_t>(width));
        AppendBigEndian(out, static_cast<std::uint32_t>(height));
        // 8 bits a channel, RGB or RGBA, deflate, adaptive filters, not interlaced.
        const char rest[] = {8, static_cast<char>(opaque ? 2 : 6), 0, 0, 0};
        out.append(rest, sizeof rest);
    });
    AppendChunk(png, "IDAT", [&](std::string& out) {
        // Each row as its difference from the row above (filter type 2, "up").
        std::vector<unsigned char> above(rowBytes, 0), row(rowBytes), predicted(rowBytes + 1);
        predicted[0] = 2;
        RowCompressor compressor(out);
        for (int y = 0; y < height; ++y) {
            ConvertRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, opaque, row.data());
            PredictFromAbove(row.data(), above.data(), rowBytes, predicted.data() + 1);
            compressor.Add(predicted.data(), predicted.size());
            row.swap(above);
        }
        compressor.Finish();
    });
    AppendChunk(png, "IEND", [](std::string&) {});
    return true;
}

}  // namespace sim
