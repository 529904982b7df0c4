#pragma once
// A picture as a list of simple shapes in pixel coordinates (y down), built once and rendered
// both as SVG text (SvgRenderer) and as a PNG through cairo (PngRenderer), so map.svg and
// map.png show the same thing.

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace sim {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

struct Point {
    double x = 0, y = 0;
};

struct Stroke {
    Rgb colour;
    double width = 1;
    bool dashed = false;
};

struct LineShape {
    Point from, to;
    Stroke stroke;
};

struct PathShape {
    std::vector<Point> points;
    Stroke stroke;
    bool closed = false;
    bool filled = false;
    Rgb fill;
};

struct CircleShape {
    Point centre;
    double radius = 1;
    bool filled = true;
    Rgb fill;
    bool stroked = false;
    Stroke stroke;
};

enum class TextAnchor { Start, Middle, End };

struct TextShape {
    Point at;
    std::string text;
    double size = 12;
    Rgb colour;
    TextAnchor anchor = TextAnchor::Start;
};

using Shape = std::variant<LineShape, PathShape, CircleShape, TextShape>;

struct Drawing {
    double width = 100;
    double height = 100;
    Rgb background{1, 1, 1, 1};
    std::vector<Shape> shapes;

    // Built in place: going through a temporary variant makes GCC warn about members of the
    // alternatives that were not chosen.
    template <class T>
    void Add(T&& shape) {
        shapes.emplace_back(std::in_place_type<std::decay_t<T>>, std::forward<T>(shape));
    }
};

}  // namespace sim
