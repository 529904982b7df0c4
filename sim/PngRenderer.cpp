/*
 * Paints a drawing's shapes onto a cairo image surface and passes the finished pixels to
 * PngEncoder, which fills the caller's string. Render paints the background and then visits the
 * shapes in order, so later ones cover earlier ones. A cairo context remembers its first error, so
 * the drawing calls go unchecked and the status is read once at the end. Without
 * TOVRA_PNG_PICTURES, Available says no and Render only reports why.
 */
#include "sim/PngRenderer.h"

#include "sim/PngEncoder.h"

#if TOVRA_PNG_PICTURES
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#endif

#include <fmt/format.h>

namespace sim {

#if TOVRA_PNG_PICTURES

namespace {

void SetColour(cairo_t* cairo, const Rgb& colour) {
    cairo_set_source_rgba(cairo, colour.r, colour.g, colour.b, colour.a);
}

void ApplyStroke(cairo_t* cairo, const Stroke& stroke) {
    SetColour(cairo, stroke.colour);
    cairo_set_line_width(cairo, stroke.width);
    // Dashes scale with the line: a width of 2 gives 8 on and 6 off. The round caps set in Render
    // add half a width at each end, so 10 and 4 are seen.
    if (stroke.dashed) {
        const double dashes[] = {stroke.width * 4, stroke.width * 3};
        cairo_set_dash(cairo, dashes, 2, 0);
    } else {
        // The dash pattern stays in the context, so a solid line after a dashed one has to switch
        // it off.
        cairo_set_dash(cairo, nullptr, 0, 0);
    }
    cairo_stroke(cairo);
}

// The visitor for a drawing's shapes. Each overload leaves the context without a current path,
// since leftover segments would be painted with the next shape.
struct ShapePainter {
    cairo_t* cairo;

    void operator()(const LineShape& line) {
        cairo_move_to(cairo, line.from.x, line.from.y);
        cairo_line_to(cairo, line.to.x, line.to.y);
        ApplyStroke(cairo, line.stroke);
    }
    void operator()(const PathShape& path) {
        if (path.points.empty()) {
            return;
        }
        cairo_move_to(cairo, path.points[0].x, path.points[0].y);
        for (std::size_t i = 1; i < path.points.size(); ++i) {
            cairo_line_to(cairo, path.points[i].x, path.points[i].y);
        }
        if (path.closed) {
            cairo_close_path(cairo);
        }
        if (path.filled) {
            SetColour(cairo, path.fill);
            // Preserving the path lets the stroke reuse it. The stroke comes second, so the inner
            // half of its width lies over the fill.
            cairo_fill_preserve(cairo);
        }
        ApplyStroke(cairo, path.stroke);
    }
    void operator()(const CircleShape& circle) {
        // Without a new sub-path, cairo would draw a line from any current point to the start of
        // the arc.
        cairo_new_sub_path(cairo);
        cairo_arc(cairo, circle.centre.x, circle.centre.y, circle.radius, 0, 2 * M_PI);
        if (circle.filled) {
            SetColour(cairo, circle.fill);
            cairo_fill_preserve(cairo);
        }
        if (circle.stroked) {
            ApplyStroke(cairo, circle.stroke);
        } else {
            // Nothing consumes the path here, as a stroke would, so it is dropped by hand.
            cairo_new_path(cairo);
        }
    }
    void operator()(const TextShape& text) {
        cairo_select_font_face(cairo, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cairo, text.size);
        cairo_text_extents_t extents;
        // Measured after the face and size are set, because the advance depends on both. With x at
        // 100 and an advance of 40, Middle starts the text at 80 and End at 60.
        cairo_text_extents(cairo, text.text.c_str(), &extents);
        double x = text.at.x;
        if (text.anchor == TextAnchor::Middle) {
            x -= extents.x_advance / 2;
        } else if (text.anchor == TextAnchor::End) {
            x -= extents.x_advance;
        }
        SetColour(cairo, text.colour);
        cairo_move_to(cairo, x, text.at.y);
        cairo_show_text(cairo, text.text.c_str());
        cairo_new_path(cairo);
    }
};

// cairo and the font configuration it reads keep caches for the life of the process; handing
// them back at exit keeps leak checkers quiet about memory that was never lost.
struct StaticDataRelease {
    ~StaticDataRelease() {
        // cairo goes first, since its font caches can still hold fontconfig objects.
        cairo_debug_reset_static_data();
        FcFini();
    }
};

}  // namespace

bool PngRenderer::Available() {
    return true;
}

bool PngRenderer::Render(const Drawing& drawing, std::string& png, std::string& error) {
    static StaticDataRelease release;
    // cairo refuses surfaces above 32767 pixels a side.
    const int width = std::clamp(static_cast<int>(std::ceil(drawing.width)), 1, 32767);
    // Rounded up so that a fractional edge keeps its pixels: 480.2 becomes 481, 0 becomes 1 and
    // 40000 is cut to 32767.
    const int height = std::clamp(static_cast<int>(std::ceil(drawing.height)), 1, 32767);
    // An opaque background covers every pixel whatever was there (cairo paints it as a copy),
    // so the picture's memory need not be cleared first: for a run's two pictures, 5.6 MB that
    // cairo's own surface had zeroed only for them to be painted over.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    // Declared outside the surface's lifetime on purpose: cairo only borrows this memory, so it
    // must last until the surface is destroyed.
    std::unique_ptr<unsigned char[]> pixels;
    if (drawing.background.a >= 1 && stride > 0) {
        // A failed allocation gives null instead of throwing, and the surface is then made with
        // cairo's own memory, as it is for a translucent background.
        pixels.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(stride) *
                                                      static_cast<std::size_t>(height)]);
    }
    cairo_surface_t* surface = pixels != nullptr
                                   ? cairo_image_surface_create_for_data(
                                         pixels.get(), CAIRO_FORMAT_ARGB32, width, height, stride)
                                   : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo returns an error surface, not null, when it fails, so the status is what tells.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = fmt::format("cannot make a {}x{} picture: {}", width, height,
                            cairo_status_to_string(cairo_surface_status(surface)));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_t* cairo = cairo_create(surface);
    SetColour(cairo, drawing.background);
    cairo_paint(cairo);
    cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cairo, CAIRO_LINE_JOIN_ROUND);
    ShapePainter painter{cairo};
    for (const Shape& shape : drawing.shapes) {
        std::visit(painter, shape);
    }
    cairo_status_t status = cairo_status(cairo);
    cairo_destroy(cairo);
    png.clear();
    if (status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        error = fmt::format("cannot render the picture: {}", cairo_status_to_string(status));
        return false;
    }
    // Pending drawing must reach the memory before the pixels are read directly.
    cairo_surface_flush(surface);
    bool encoded = PngEncoder::Encode(cairo_image_surface_get_data(surface), width, height,
                                      cairo_image_surface_get_stride(surface), png, error);
    // Destroyed only after encoding, which reads the surface's pixels.
    cairo_surface_destroy(surface);
    return encoded;
}

#else

bool PngRenderer::Available() {
    return false;
}

bool PngRenderer::Render(const Drawing&, std::string& png, std::string& error) {
    // Emptied so that a caller reusing the string is not left with an earlier picture.
    png.clear();
    error = "this build draws no PNG pictures (built without cairo)";
    return false;
}

#endif

}  // namespace sim
