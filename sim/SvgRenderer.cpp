#include "sim/SvgRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <fmt/format.h>

namespace sim {

namespace {

std::string Colour(const Rgb& colour) {
    auto channel = [](double value) {
        return static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    };
    return fmt::format("#{:02x}{:02x}{:02x}", channel(colour.r), channel(colour.g),
                       channel(colour.b));
}

void AppendStroke(std::string& out, const Stroke& stroke) {
    fmt::format_to(std::back_inserter(out), " stroke=\"{}\" stroke-width=\"{:.2f}\"",
                   Colour(stroke.colour), stroke.width);
    if (stroke.colour.a < 1) {
        fmt::format_to(std::back_inserter(out), " stroke-opacity=\"{:.2f}\"", stroke.colour.a);
    }
    if (stroke.dashed) {
        fmt::format_to(std::back_inserter(out), " stroke-dasharray=\"{:.1f} {:.1f}\"",
                       stroke.width * 4, stroke.width * 3);
    }
}

void AppendFill(std::string& out, bool filled, const Rgb& fill) {
    if (!filled) {
        out += " fill=\"none\"";
        return;
    }
    fmt::format_to(std::back_inserter(out), " fill=\"{}\"", Colour(fill));
    if (fill.a < 1) {
        fmt::format_to(std::back_inserter(out), " fill-opacity=\"{:.2f}\"", fill.a);
    }
}

std::string Escape(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

struct ShapeWriter {
    std::string& out;

    void operator()(const LineShape& line) {
        fmt::format_to(std::back_inserter(out),
                       "<line x1=\"{:.2f}\" y1=\"{:.2f}\" x2=\"{:.2f}\" y2=\"{:.2f}\"", line.from.x,
                       line.from.y, line.to.x, line.to.y);
        AppendStroke(out, line.stroke);
        out += "/>\n";
    }
    void operator()(const PathShape& path) {
        if (path.points.empty()) {
            return;
        }
        out += path.closed ? "<polygon points=\"" : "<polyline points=\"";
        for (std::size_t i = 0; i < path.points.size(); ++i) {
            fmt::format_to(std::back_inserter(out), "{}{:.2f},{:.2f}", i == 0 ? "" : " ",
                           path.points[i].x, path.points[i].y);
        }
        out += '"';
        AppendFill(out, path.filled, path.fill);
        AppendStroke(out, path.stroke);
        out += " stroke-linejoin=\"round\"/>\n";
    }
    void operator()(const CircleShape& circle) {
        fmt::format_to(std::back_inserter(out), "<circle cx=\"{:.2f}\" cy=\"{:.2f}\" r=\"{:.2f}\"",
                       circle.centre.x, circle.centre.y, circle.radius);
        AppendFill(out, circle.filled, circle.fill);
        if (circle.stroked) {
            AppendStroke(out, circle.stroke);
        }
        out += "/>\n";
    }
    void operator()(const TextShape& text) {
        const char* anchor = text.anchor == TextAnchor::Middle ? "middle"
                             : text.anchor == TextAnchor::End  ? "end"
                                                               : "start";
        fmt::format_to(std::back_inserter(out),
                       "<text x=\"{:.2f}\" y=\"{:.2f}\" font-family=\"sans-serif\" "
                       "font-size=\"{:.1f}\" text-anchor=\"{}\" fill=\"{}\">{}</text>\n",
                       text.at.x, text.at.y, text.size, anchor, Colour(text.colour),
                       Escape(text.text));
    }
};

}  // namespace

std::string SvgRenderer::Render(const Drawing& drawing) {
    std::string out;
    fmt::format_to(std::back_inserter(out),
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
                   "viewBox=\"0 0 {0:.0f} {1:.0f}\">\n"
                   "<rect width=\"100%\" height=\"100%\" fill=\"{2}\"/>\n",
                   drawing.width, drawing.height, Colour(drawing.background));
    ShapeWriter writer{out};
    for (const Shape& shape : drawing.shapes) {
        std::visit(writer, shape);
    }
    out += "</svg>\n";
    return out;
}

}  // namespace sim
