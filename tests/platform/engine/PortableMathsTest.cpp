// Every program of the build takes the C library's transcendental functions from the portable
// source (musl's, cmake/TovraPortableMaths.cmake). Each input below is one where glibc's answer
// (with or without its fused multiply-add variants) is one step away from musl's, so a program
// that fell back to the C library's functions fails here. The inputs pass through volatile
// variables so that the compiler cannot work the answer out itself.

#include <cmath>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace {

template <typename Number>
std::string Bits(Number value) {
    return fmt::format("{:a}", value);
}

struct FloatCase {
    const char* function;
    float (*call)(float, float);
    float x, y, expected;
};

struct DoubleCase {
    const char* function;
    double (*call)(double, double);
    double x, y, expected;
};

TEST(PortableMaths, SinglePrecisionFunctionsAreThePortableOnes) {
    const FloatCase cases[] = {
        {"sin", [](float x, float) { return std::sin(x); }, 0x1.50d8f8p+1f, 0, 0x1.f3de2cp-2f},
        {"cos", [](float x, float) { return std::cos(x); }, -0x1.e00b8cp+2f, 0, 0x1.62470cp-2f},
        {"tan", [](float x, float) { return std::tan(x); }, 0x1.696098p+0f, 0, 0x1.8eb1b8p+2f},
        {"asin", [](float x, float) { return std::asin(x); }, -0x1.6ac102p-1f, 0, -0x1.9322ecp-1f},
        {"acos", [](float x, float) { return std::acos(x); }, 0x1.2ae5c8p-2f, 0, 0x1.464ba4p+0f},
        {"atan", [](float x, float) { return std::atan(x); }, -0x1.8ffe58p+1f, 0, -0x1.42d6b4p+0f},
        {"atan2", [](float y, float x) { return std::atan2(y, x); }, -0x1.38b494p+0f, 0x1.bc3ffp+1f,
         -0x1.5a87ep-2f},
        {"atan2", [](float y, float x) { return std::atan2(y, x); }, 0x1.ce364p-3f, 0x1.2047cp-1f,
         0x1.86603cp-2f},
    };
    for (const FloatCase& c : cases) {
        volatile float x = c.x;
        volatile float y = c.y;
        EXPECT_EQ(Bits(c.call(x, y)), Bits(c.expected)) << c.function << "(" << Bits(c.x) << ")";
    }
}

TEST(PortableMaths, DoublePrecisionFunctionsAreThePortableOnes) {
    const DoubleCase cases[] = {
        {"sin", [](double x, double) { return std::sin(x); }, 0x1.fdfebdd1f5fc4p-1, 0,
         0x1.adbf2010f22d2p-1},
        {"cos", [](double x, double) { return std::cos(x); }, 0x1.3ec8de3c29eep+3, 0,
         -0x1.b7df04a060fbbp-1},
        {"tan", [](double x, double) { return std::tan(x); }, 0x1.b59ba07fb4ea6p-2, 0,
         0x1.d25970ee59adap-2},
        {"asin", [](double x, double) { return std::asin(x); }, -0x1.d71fb48fdd0f6p-1, 0,
         -0x1.2b22b8978926ap+0},
        {"acos", [](double x, double) { return std::acos(x); }, 0x1.fe7cd8078721ep-3, 0,
         0x1.51a20816d930cp+0},
        {"atan", [](double x, double) { return std::atan(x); }, 0x1.b5cba73ad63ccp+1, 0,
         0x1.494e448b330fep+0},
        {"atan2", [](double y, double x) { return std::atan2(y, x); }, -0x1.ee58cd3e491ccp+1,
         -0x1.1b1a7f7b12588p+0, -0x1.d98451491d8cfp+0},
        {"atan2", [](double y, double x) { return std::atan2(y, x); }, 0x1.14976c378f87fp+2,
         -0x1.47b116ddb8261p+0, 0x1.dbd7276d653c9p+0},
        // glibc's own answers for these three depend on the processor: they differ from musl's
        // only where it picks its fused multiply-add variants.
        {"exp", [](double x, double) { return std::exp(x); }, -0x1.0ec9f9180303ep+2, 0,
         0x1.dc56d74e9229p-7},
        {"log", [](double x, double) { return std::log(x); }, 0x1.d5ac4d9c03901p+5, 0,
         0x1.04a566b991b4dp+2},
        {"pow", [](double x, double y) { return std::pow(x, y); }, 0x1.3ef2f3b21d371p+0,
         0x1.83b7c5d459539p-1, 0x1.2e5fb75ced4e6p+0},
    };
    for (const DoubleCase& c : cases) {
        volatile double x = c.x;
        volatile double y = c.y;
        EXPECT_EQ(Bits(c.call(x, y)), Bits(c.expected)) << c.function << "(" << Bits(c.x) << ")";
    }
}

// The compiler turns a sine and a cosine of one angle into one sincos call: that one too.
TEST(PortableMaths, SineAndCosineOfOneAngleAreThePortableOnes) {
    volatile float angle = 0x1.50d8f8p+1f;
    const float x = angle;
    const float sine = std::sin(x);
    const float cosine = std::cos(x);
    EXPECT_EQ(Bits(sine), Bits(0x1.f3de2cp-2f));
    EXPECT_EQ(Bits(cosine), Bits(-0x1.beda34p-1f));

    volatile double wide = 0x1.fdfebdd1f5fc4p-1;
    const double w = wide;
    const double wideSine = std::sin(w);
    const double wideCosine = std::cos(w);
    EXPECT_EQ(Bits(wideSine), Bits(0x1.adbf2010f22d2p-1));
    EXPECT_EQ(Bits(wideCosine), Bits(0x1.1651da174ca8p-1));
}

}  // namespace
