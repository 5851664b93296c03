#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TestContent.h"
#include "units/GroupingStorage.h"

// The four territory colours share one map, so they must stay apart for players with the
// common red-green colour-vision deficiencies too. Each colour is seen through the
// Machado, Oliveira and Fernandes (2009) simulation at full severity on linear sRGB, taken
// to CIELAB (D65) and compared pairwise with CIE76 delta E.

namespace {
using Matrix = std::array<std::array<double, 3>, 3>;
using Lab = std::array<double, 3>;

constexpr Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
// Clearly different at a glance on a small phone map; 10 would already be "noticeable".
constexpr double kMinimumDeltaE = 20.0;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab Perceived(engine::Color color, const Matrix& vision) {
    const double rgb[3] = {Linear(color.r), Linear(color.g), Linear(color.b)};
    double s[3];
    for (int i = 0; i < 3; ++i) {
        s[i] = vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2];
        s[i] = std::clamp(s[i], 0.0, 1.0);
    }
    const double x = (0.4124564 * s[0] + 0.3575761 * s[1] + 0.1804375 * s[2]) / 0.95047;
    const double y = 0.2126729 * s[0] + 0.7151522 * s[1] + 0.0721750 * s[2];
    const double z = (0.0193339 * s[0] + 0.1191920 * s[1] + 0.9503041 * s[2]) / 1.08883;
    auto f = [](double t) {
        constexpr double d = 6.0 / 29.0;
        return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double DeltaE(const Lab& a, const Lab& b) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(GroupingColours, TerritoryColoursStayApartForDeuteranopesAndProtanopes) {
    game::GroupingStorage storage;
    std::string error;
    auto file = testing_support::ContentPath("factions.json");
    ASSERT_TRUE(storage.LoadFromFile(file, error)) << error;
    ASSERT_EQ(storage.grouping.size(), 4u);

    struct Vision {
        const char* name;
        const Matrix* matrix;
    };
    for (Vision v : {Vision{"normal", &kNormal}, Vision{"deuteranopia", &kDeuteranopia},
                     Vision{"protanopia", &kProtanopia}}) {
        double minimum = 1e9;
        for (size_t i = 0; i < 4; ++i) {
            for (size_t j = i + 1; j < 4; ++j) {
                double d = DeltaE(Perceived(storage.grouping[i].color, *v.matrix),
                                  Perceived(storage.grouping[j].color, *v.matrix));
                EXPECT_GE(d, kMinimumDeltaE) << v.name << ": factions " << i << " and " << j;
                minimum = std::min(minimum, d);
            }
        }
        RecordProperty(std::string("min_delta_e_") + v.name, std::to_string(minimum));
        std::printf("%-13s minimum delta E %.1f\n", v.name, minimum);
    }
}

// The check itself must catch the classic confusions: reds against greens.
TEST(GroupingColours, TheSimulationMergesRedGreenPairs) {
    engine::Color red{0.8f, 0.3f, 0.2f, 1};
    engine::Color green{0.45f, 0.55f, 0.15f, 1};
    engine::Color olive{0.35f, 0.4f, 0.2f, 1};
    EXPECT_GT(DeltaE(Perceived(red, kNormal), Perceived(green, kNormal)), 60.0);
    EXPECT_LT(DeltaE(Perceived(red, kDeuteranopia), Perceived(green, kDeuteranopia)), 5.0);
    EXPECT_GT(DeltaE(Perceived(red, kNormal), Perceived(olive, kNormal)), 60.0);
    EXPECT_LT(DeltaE(Perceived(red, kProtanopia), Perceived(olive, kProtanopia)), 5.0);
}

}  // namespace
