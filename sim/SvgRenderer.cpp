/*
 * Turns a Drawing into SVG text by appending to a single string. Render writes the header and the
 * background, then visits the shapes in order; ShapeWriter has an overload for each kind of shape
 * and builds its element from the small Append helpers. The helpers that write whole attributes
 * begin with a space, so they can follow one another inside an open tag.
 */
#include "sim/SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "sim/FloatText.h"

namespace sim {

namespace {

void AppendColour(std::string& out, const Rgb& colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    auto channel = [](double value) {
        // Clamping first keeps the result within 0 to 255, and so within two hex digits; a channel
        // of 1.2 would otherwise give 306 and index past kHex. 0.5 gives 127.5, which rounds to
        // 128 and is written as 80.
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    out += '#';
    for (const int value : {channel(colour.r), channel(colour.g), channel(colour.b)}) {
        out += kHex[value >> 4];
        out += kHex[value & 15];
    }
}

// name="value" with the value's digits after the point, and a space before.
void AppendNumber(std::string& out, std::string_view name, double value, int decimals) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendFixed(out, value, decimals);
    out += '"';
}

void AppendStroke(std::string& out, const Stroke& stroke) {
    out += " stroke=\"";
    AppendColour(out, stroke.colour);
    out += '"';
    AppendNumber(out, "stroke-width", stroke.width, 2);
    // Opacity is 1 by default in SVG, so it is written just for colours that are partly
    // transparent. AppendColour itself leaves out the alpha.
    if (stroke.colour.a < 1) {
        AppendNumber(out, "stroke-opacity", stroke.colour.a, 2);
    }
    if (stroke.dashed) {
        out += " stroke-dasharray=\"";
        // Dashes and gaps scale with the line: a width of 2 gives dashes of 8 and gaps of 6.
        AppendFixed(out, stroke.width * 4, 1);
        out += ' ';
        AppendFixed(out, stroke.width * 3, 1);
        out += '"';
    }
}

void AppendFill(std::string& out, bool filled, const Rgb& fill) {
    if (!filled) {
        // Has to be spelled out, because SVG fills a shape with black when no fill is given.
        out += " fill=\"none\"";
        return;
    }
    out += " fill=\"";
    AppendColour(out, fill);
    out += '"';
    if (fill.a < 1) {
        AppendNumber(out, "fill-opacity", fill.a, 2);
    }
}

// Replaces the characters that have a meaning in XML. Going byte by byte does not harm UTF-8 text,
// as the bytes of its multi-byte characters are all 0x80 or above and pass through unchanged.
void AppendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

// Holds a reference to the output, so the string must outlive the writer, and the overloads append
// to the caller's text directly.
struct ShapeWriter {
    std::string& out;

    void operator()(const LineShape& line) {
        out += "<line";
        AppendNumber(out, "x1", line.from.x, 2);
        AppendNumber(out, "y1", line.from.y, 2);
        AppendNumber(out, "x2", line.to.x, 2);
        AppendNumber(out, "y2", line.to.y, 2);
        AppendStroke(out, line.stroke);
        out += "/>\n";
    }
    void operator()(const PathShape& path) {
        // A path without points leaves no element behind.
        if (path.points.empty()) {
            return;
        }
        // A polygon draws the edge from the last point back to the first; a polyline leaves it
        // open.
        out += path.closed ? "<polygon points=\"" : "<polyline points=\"";
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            if (i > 0) {
                out += ' ';
            }
            AppendFixed(out, path.points[i].x, 2);
            out += ',';
            AppendFixed(out, path.points[i].y, 2);
        }
        out += '"';
        AppendFill(out, path.filled, path.fill);
        AppendStroke(out, path.stroke);
        out += " stroke-linejoin=\"round\"/>\n";
    }
    void operator()(const CircleShape& circle) {
        out += "<circle";
        AppendNumber(out, "cx", circle.centre.x, 2);
        AppendNumber(out, "cy", circle.centre.y, 2);
        AppendNumber(out, "r", circle.radius, 2);
        AppendFill(out, circle.filled, circle.fill);
        // No stroke attribute is needed otherwise, since SVG draws no outline by default.
        if (circle.stroked) {
            AppendStroke(out, circle.stroke);
        }
        out += "/>\n";
    }
    void operator()(const TextShape& text) {
        // An anchor other than Middle or End falls back to "start", where the text begins at its
        // x.
        const char* anchor = text.anchor == TextAnchor::Middle ? "middle"
                             : text.anchor == TextAnchor::End  ? "end"
                                                               : "start";
        out += "<text";
        AppendNumber(out, "x", text.at.x, 2);
        AppendNumber(out, "y", text.at.y, 2);
        out += " font-family=\"sans-serif\"";
        AppendNumber(out, "font-size", text.size, 1);
        out += " text-anchor=\"";
        out += anchor;
        out += "\" fill=\"";
        AppendColour(out, text.colour);
        out += "\">";
        AppendEscaped(out, text.text);
        out += "</text>\n";
    }
};

}  // namespace

std::string SvgRenderer::Render(const Drawing& drawing) {
    std::string out;
    // Room for the shapes, about 40 characters each, so that the text is not copied as it grows.
    out.reserve(256 + 40 * drawing.shapes.size());
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    AppendNumber(out, "width", drawing.width, 0);
    AppendNumber(out, "height", drawing.height, 0);
    // The view box repeats the width and height, so a unit of the drawing is one SVG pixel and
    // shape coordinates are written without scaling.
    out += " viewBox=\"0 0 ";
    AppendFixed(out, drawing.width, 0);
    out += ' ';
    AppendFixed(out, drawing.height, 0);
    // SVG paints in document order, so the background must come before the shapes, and a later
    // shape covers an earlier one.
    out += "\">\n<rect width=\"100%\" height=\"100%\" fill=\"";
    AppendColour(out, drawing.background);
    out += "\"/>\n";
    ShapeWriter writer{out};
    for (const Shape& shape : drawing.shapes) {
        std::visit(writer, shape);
    }
    out += "</svg>\n";
    return out;
}

}  // namespace sim
