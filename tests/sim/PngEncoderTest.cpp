// The simulator's PNG writer gives the picture cairo's own writer gives: read back, every pixel
// is the same, for opaque pictures and for ones with see-through parts.

#include <gtest/gtest.h>

#include "sim/PngEncoder.h"
#include "sim/PngRenderer.h"

#if __has_include(<cairo.h>)
#include <cairo.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// Cairo hands over the PNG in pieces, and the closure is the string that gathers them.
cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Keeps the place between calls of Read, as cairo asks for the bytes piece by piece. The string is
// not owned and must outlive the reading.
struct Reading {
    const std::string* bytes;
    std::size_t at = 0;
};

cairo_status_t Read(void* closure, unsigned char* data, unsigned int length) {
    auto& reading = *static_cast<Reading*>(closure);
    // A request past the end fails whole: nothing is copied and the place does not move, so a PNG
    // cut short ends in an error status.
    if (reading.at + length > reading.bytes->size()) {
        return CAIRO_STATUS_READ_ERROR;
    }
    std::memcpy(data, reading.bytes->data() + reading.at, length);
    reading.at += length;
    return CAIRO_STATUS_SUCCESS;
}

// The pixels cairo reads back from PNG bytes, row after row.
std::string Pixels(const std::string& png) {
    Reading reading{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(Read, &reading);
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    std::string pixels;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // A surface in error has no data, so the loop is skipped and the result is empty. Otherwise
    // each row gives width times four bytes, which leaves out any padding that the stride adds.
    for (int y = 0; data != nullptr && y < height; ++y) {
        pixels.append(reinterpret_cast<const char*>(data) + static_cast<std::ptrdiff_t>(y) * stride,
                      static_cast<std::size_t>(width) * 4);
    }
    cairo_surface_destroy(surface);
    return pixels;
}

// Line art with anti-aliased edges; over a plain background, or over nothing.
cairo_surface_t* Picture(bool background, int width) {
    // A new ARGB32 surface is fully transparent, so without the background everything outside the
    // drawing stays see-through. The caller destroys the surface.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, 77);
    cairo_t* cairo = cairo_create(surface);
    if (background) {
        cairo_set_source_rgb(cairo, 0.95, 0.96, 0.97);
        cairo_paint(cairo);
    }
    cairo_set_line_width(cairo, 2.5);
    cairo_set_source_rgba(cairo, 0.1, 0.4, 0.8, 0.6);
    cairo_arc(cairo, 50, 40, 30, 0, 2 * M_PI);
    // Filling keeps the path, so the stroke below follows the same circle.
    cairo_fill_preserve(cairo);
    cairo_set_source_rgba(cairo, 0.9, 0.2, 0.1, 1.0);
    cairo_stroke(cairo);
    cairo_move_to(cairo, 5, 70);
    cairo_line_to(cairo, 118, 3);
    cairo_set_source_rgba(cairo, 0.0, 0.0, 0.0, 0.3);
    cairo_stroke(cairo);
    cairo_destroy(cairo);
    // Drawing still pending must reach the memory before the encoder reads the pixels directly.
    cairo_surface_flush(surface);
    return surface;
}

TEST(PngEncoder, ReadsBackToTheSamePixelsAsCairosOwnWriter) {
    if (!sim::PngRenderer::Available()) {
        GTEST_SKIP() << "this build draws no PNG pictures";
    }
    // Narrow, and wide enough for plain runs longer than one deflate match (258 bytes).
    for (const auto& [background, width] : {std::pair{true, 123}, std::pair{false, 123},
                                            std::pair{true, 1001}, std::pair{false, 1001}}) {
        SCOPED_TRACE(testing::Message()
                     << (background ? "opaque" : "see-through") << ", " << width << " wide");
        cairo_surface_t* surface = Picture(background, width);
        std::string theirs;
        ASSERT_EQ(cairo_surface_write_to_png_stream(surface, Append, &theirs),
                  CAIRO_STATUS_SUCCESS);
        std::string ours, error;
        ASSERT_TRUE(sim::PngEncoder::Encode(cairo_image_surface_get_data(surface),
                                            cairo_image_surface_get_width(surface),
                                            cairo_image_surface_get_height(surface),
                                            cairo_image_surface_get_stride(surface), ours, error))
            << error;
        cairo_surface_destroy(surface);
        // The eight bytes that begin every PNG file.
        EXPECT_EQ(ours.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        const std::string expected = Pixels(theirs);
        // Two failed readings would both be empty and so compare equal; this rules that out.
        EXPECT_FALSE(expected.empty());
        // Pixels are compared because two encoders may compress the same picture into different
        // bytes. A plain truth check keeps a mismatch from printing both pictures, 308308 bytes
        // each at the larger width.
        EXPECT_TRUE(Pixels(ours) == expected);
    }
}

}  // namespace

#endif
