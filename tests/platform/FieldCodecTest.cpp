// The report's float numbers: the shortest text that reads back as the float, made without
// to_chars (which the browser build's library lacks) and checked here against it.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/FieldCodec.hpp"

namespace laneshift {
namespace {

// What the native library's shortest text gives, read back as a double.
double viaToChars(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    double shortest = 0;
    std::from_chars(buffer, end, shortest);
    return shortest;
}

void expectSameAsToChars(float value) {
    const double expected = viaToChars(value);
    const double got = floatJson(value).get<double>();
    EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
        << value << ": " << got << " instead of " << expected;
}

TEST(FieldCodec, FloatsPrintAsTheirShortestText) {
    EXPECT_EQ(floatJson(0.6f).dump(), "0.6");
    EXPECT_EQ(floatJson(0.1f).dump(), "0.1");
    EXPECT_EQ(floatJson(-2.5f).dump(), "-2.5");
    EXPECT_EQ(floatJson(1e20f).dump(), "1e+20");
    // A whole number written in full keeps its exact digits, as to_chars's fixed form does.
    EXPECT_EQ(floatJson(240823472.0f).dump(), "240823472.0");
    EXPECT_EQ(floatJson(std::numeric_limits<float>::infinity()).get<double>(),
              std::numeric_limits<double>::infinity());
}

TEST(FieldCodec, FloatsReadBackAsToCharsGivesThem) {
    for (float edge : {0.0f, -0.0f, 1.0f / 60, 1e-45f, 1.17549435e-38f, 3.4028235e38f, 16777216.0f,
                       16777217.0f, 1e9f, 1.5e10f, -3.34959241e12f, 1e15f})
        expectSameAsToChars(edge);
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isnan(value)) expectSameAsToChars(value);
    }
}

}  // namespace
}  // namespace laneshift
