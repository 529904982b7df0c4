#include "sim/PngEncoder.h"

#if TOVRA_PNG_PICTURES

#include <png.h>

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
        for (int x = 0; x < width; ++x) {
            if ((PixelAt(row, x) >> 24) != 0xff) {
                return false;
            }
        }
    }
    return true;
}

// A colour channel taken out of premultiplied alpha, rounded as cairo's own writer rounds it.
unsigned char Unpremultiplied(std::uint32_t channel, std::uint32_t alpha) {
    return static_cast<unsigned char>((channel * 255 + alpha / 2) / alpha);
}

// One row in PNG's byte order: RGB, or RGBA with the alpha taken out of the colours.
void ConvertRow(const unsigned char* source, int width, bool opaque, unsigned char* out) {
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

// libpng reports errors by a long jump back here; nothing here needs unwinding.
bool WriteRows(png_structp writer, png_infop info, int width, int height, bool opaque,
               std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(writer))) {
        return false;
    }
    png_set_IHDR(writer, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(writer, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(writer, 1);
    png_set_rows(writer, info, rows.data());
    png_write_png(writer, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

bool PngEncoder::Encode(const unsigned char* pixels, int width, int height, int stride,
                        std::string& png, std::string& error) {
    png.clear();
    const bool opaque = Opaque(pixels, width, height, stride);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * (opaque ? 3 : 4);
    std::vector<unsigned char> converted(rowBytes * static_cast<std::size_t>(height));
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] =
            converted.data() + rowBytes * static_cast<std::size_t>(y);
        ConvertRow(pixels + static_cast<std::ptrdiff_t>(y) * stride, width, opaque,
                   rows[static_cast<std::size_t>(y)]);
    }
    png_structp writer =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, Refuse, IgnoreWarning);
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        error = "libpng could not start a picture";
        return false;
    }
    png_set_write_fn(writer, &png, AppendBytes, Flush);
    const bool written = WriteRows(writer, info, width, height, opaque, rows);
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
