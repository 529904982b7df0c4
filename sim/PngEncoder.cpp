#include "sim/PngEncoder.h"

#if TOVRA_PNG_PICTURES

#include <png.h>
#include <zlib.h>

#if defined(__x86_64__) && !defined(__EMSCRIPTEN__) && defined(__GNUC__)
#define TOVRA_PNG_SHUFFLE 1
#include <immintrin.h>
#else
#define TOVRA_PNG_SHUFFLE 0
#endif

#include <bit>
#include <csetjmp>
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

#if TOVRA_PNG_SHUFFLE
// Four pixels a step, one byte shuffle picking each one's red, green and blue out of its
// 0xAARRGGBB word; the step's sixteen bytes are stored whole, so it stops where they would
// pass the row's end. Returns the pixels done.
__attribute__((target("ssse3"))) int ConvertOpaqueRowByShuffles(const unsigned char* source,
                                                                int width, unsigned char* out) {
    const __m128i pick = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    int x = 0;
    for (; x + 6 <= width; x += 4, out += 12) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pixels, pick));
    }
    return x;
}
#endif

// One opaque row in PNG's byte order, RGB: four pixels at a time into twelve bytes.
void ConvertOpaqueRow(const unsigned char* source, int width, unsigned char* out) {
    int x = 0;
#if TOVRA_PNG_SHUFFLE
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) {
        x = ConvertOpaqueRowByShuffles(source, width, out);
        out += 3 * x;
    }
#endif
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
        if (opaque) {
            *out++ = static_cast<unsigned char>(red);
            *out++ = static_cast<unsigned char>(green);
            *out++ = static_cast<unsigned char>(blue);
        } else if (alpha == 0) {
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

void AppendBytes(png_structp writer, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(writer))
        ->append(reinterpret_cast<char*>(data), length);
}

void Flush(png_structp) {}

void Refuse(png_structp writer, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(writer)) = message;
    png_longjmp(writer, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// libpng reports errors by a long jump back here; nothing here needs unwinding. Each row is
// converted just before libpng takes it, into one row's room.
bool WriteRows(png_structp writer, png_infop info, const unsigned char* pixels, int width,
               int height, int stride, bool opaque, std::vector<unsigned char>& row) {
    if (setjmp(png_jmpbuf(writer))) {
        return false;
    }
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(writer, 1);
    // zlib moves its table of string starts down each time its window slides, every 32 KB of
    // picture: at the default 32768 entries that alone was a third of the encoding's work. A
    // table of 4096 finds the repeats of a run's pictures as well; their files come out a
    // little smaller still.
    png_set_compression_mem_level(writer, 5);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        ConvertRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, opaque, row.data());
        png_write_row(writer, row.data());
    }
    png_write_end(writer, info);
    return true;
}

}  // namespace

bool PngEncoder::Encode(const unsigned char* pixels, int width, int height, int stride,
                        std::string& png, std::string& error) {
    png.clear();
    const bool opaque = Opaque(pixels, width, height, stride);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * (opaque ? 3 : 4));
    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, Refuse, IgnoreWarning);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        error = "libpng could not start a picture";
        return false;
    }
    png_set_write_fn(writer, &png, AppendBytes, Flush);
    const bool written = WriteRows(writer, info, pixels, width, height, stride, opaque, row);
    png_destroy_write_struct(&writer, &info);
    if (!written) {
        png.clear();
        error = "cannot write the picture: " + error;
    }
    return written;
}

}  // namespace sim

#else

namespace sim {

bool PngEncoder::Encode(const unsigned char*, int, int, int, std::string& png, std::string& error) {
    png.clear();
    error = "this build writes no PNG pictures";
    return false;
}

}  // namespace sim

#endif
