/*
 * Judges a PNG by walking a list of command words from left to right. The picture is decoded once
 * and first tested for blankness; then each colour or contrast test looks inside the region set by
 * the latest region words. A failed test prints its finding and is remembered in one flag, so the
 * later tests still run and report. Words that cannot be used end the walk at once with 2, which
 * keeps a bad command apart from a bad picture, reported as 1.
 */
#include "app/desktop/PictureCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "app/desktop/PngFile.h"

namespace desktop {
namespace {
// Fewer colours than this, or one colour over nearly all of the frame, is a blank frame:
// a clear colour with perhaps a stray line.
constexpr size_t kMinColours = 12;
constexpr double kMaxShareOfOne = 0.97;

// Groups colours by their top six bits per channel, so slight shading or dithering does not pass
// for variety. Alpha is ignored. Expect and Contrast work on the full 8-bit values instead.
bool NotBlank(const Picture& p) {
    std::unordered_map<uint32_t, size_t> counts;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        // Packs three 6-bit values into one key: rgb(255,128,3) becomes 63, 32 and 0, giving 63 *
        // 4096 + 32 * 64 + 0 = 260096.
        const uint32_t key = (p.rgba[i] >> 2) << 12 | (p.rgba[i + 1] >> 2) << 6 | (p.rgba[i + 2] >> 2);
        ++counts[key];
    }
    size_t top = 0;
    for (const auto& [key, n] : counts) top = std::max(top, n);
    const double pixels = static_cast<double>(p.rgba.size() / 4);
    std::printf("colours: %zu, most common covers %.1f%%\n", counts.size(),
                100.0 * static_cast<double>(top) / pixels);
    // Both conditions must hold. In a 100x100 frame the commonest group may cover at most 9699
    // pixels, so many colours in a thin line still count as blank.
    return counts.size() >= kMinColours && static_cast<double>(top) / pixels < kMaxShareOfOne;
}

// Corners as fractions of the picture's width and height, so one set of checks fits any screenshot
// size. The defaults span the whole picture.
struct Region {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// Passes on a single matching pixel. The scan still covers the whole region, because the printed
// count and nearest miss show how far off a failing colour was.
bool Expect(const Picture& p, const Region& r, const int want[3], int tolerance) {
    // The start rounds down, the end rounds up, and the end is held at least one past the start,
    // so even an empty region tests a pixel. With width 200, 0.5 to 0.5 gives columns 100 up to
    // but not including 101. The clamps need a picture at least one pixel wide and high.
    const int x0 = std::clamp(static_cast<int>(r.x0 * p.width), 0, p.width - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.x1 * p.width)), x0 + 1, p.width);
    const int y0 = std::clamp(static_cast<int>(r.y0 * p.height), 0, p.height - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.y1 * p.height)), y0 + 1, p.height);
    // Starts above 255, the largest possible difference, so the first pixel scanned replaces it
    // along with the -1 coordinates.
    int best = 1 << 30, bx = -1, by = -1;
    size_t matches = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* px =
                &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
            // The distance is the worst single channel, not a sum: wanting (10,20,30) and finding
            // (12,15,30) gives 5.
            const int d =
                std::max({std::abs(px[0] - want[0]), std::abs(px[1] - want[1]), std::abs(px[2] - want[2])});
            if (d <= tolerance) ++matches;
            if (d < best) best = d, bx = x, by = y;
        }
    }
    std::printf("rgb(%d,%d,%d) in [%.2f,%.2f]-[%.2f,%.2f]: %zu pixels within %d; nearest %d off at (%d,%d)\n",
                want[0], want[1], want[2], r.x0, r.y0, r.x1, r.y1, matches, tolerance, best, bx, by);
    return matches > 0;
}
// Relative luminance of an sRGB colour: each channel is made linear before weighting, since the
// stored values are not proportional to light. Black gives 0 and white gives 1.
double Luminance(const double rgb[3]) {
    double l[3];
    for (int i = 0; i < 3; ++i) {
        const double v = rgb[i] / 255.0;
        l[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
}

// Letters of colour `want` in the region, and what they stand on: the commonest colour of
// the pixels just around the letters that are clearly unlike them (so not their edges).
bool Contrast(const Picture& p, const Region& r, const int want[3], double least, int tolerance) {
    // Bounds are worked out as in Expect. They limit only where letters are searched for; the
    // background around a letter may lie outside the region.
    const int x0 = std::clamp(static_cast<int>(r.x0 * p.width), 0, p.width - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.x1 * p.width)), x0 + 1, p.width);
    const int y0 = std::clamp(static_cast<int>(r.y0 * p.height), 0, p.height - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.y1 * p.height)), y0 + 1, p.height);
    // Pixels further than the tolerance but no more than 80 off count as neither letter nor
    // background. With a tolerance of 24, a blended edge pixel 50 off is left out of both
    // averages.
    constexpr int kUnlike = 80;
    // Reach in pixels each way, so each letter pixel looks at a 9x9 square around itself.
    constexpr int kAround = 4;
    auto at = [&](int x, int y) {
        return &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
    };
    auto off = [&](const uint8_t* px) {
        return std::max({std::abs(px[0] - want[0]), std::abs(px[1] - want[1]), std::abs(px[2] - want[2])});
    };
    double ink[3] = {0, 0, 0};
    size_t inked = 0;
    std::unordered_map<uint32_t, size_t> around;
    std::unordered_map<uint32_t, std::array<double, 3>> sums;
    // Sized for the whole picture because neighbours may fall outside the region. The squares of
    // adjacent letter pixels overlap, and without this mark a background pixel would be counted
    // once per letter pixel near it.
    std::vector<bool> seen(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), false);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* px = at(x, y);
            if (off(px) > tolerance) continue;
            for (int i = 0; i < 3; ++i) ink[i] += px[i];
            ++inked;
            for (int dy = -kAround; dy <= kAround; ++dy)
                for (int dx = -kAround; dx <= kAround; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                    const size_t index =
                        static_cast<size_t>(ny) * static_cast<size_t>(p.width) + static_cast<size_t>(nx);
                    const uint8_t* q = at(nx, ny);
                    if (seen[index] || off(q) <= kUnlike) continue;
                    seen[index] = true;
                    // Five bits per channel group near shades of the background: 200 and 207 both
                    // become 25, while 208 becomes 26. The sums keep the full values, so the
                    // average taken later is not coarsened by the grouping.
                    const uint32_t key = (q[0] >> 3) << 10 | (q[1] >> 3) << 5 | (q[2] >> 3);
                    ++around[key];
                    for (int i = 0; i < 3; ++i) sums[key][i] += q[i];
                }
        }
    // Both averages below divide by these counts, so a missing letter colour or background has to
    // end here, as a failure.
    if (inked == 0 || around.empty()) {
        std::printf("contrast of rgb(%d,%d,%d) in [%.2f,%.2f]-[%.2f,%.2f]: no letters or no background\n",
                    want[0], want[1], want[2], r.x0, r.y0, r.x1, r.y1);
        return false;
    }
    uint32_t common = 0;
    size_t most = 0;
    for (const auto& [key, n] : around)
        if (n > most) most = n, common = key;
    double back[3];
    for (int i = 0; i < 3; ++i) {
        ink[i] /= static_cast<double>(inked);
        back[i] = sums[common][i] / static_cast<double>(most);
    }
    const double a = Luminance(ink), b = Luminance(back);
    // The lighter colour goes on top, so dark on light and light on dark score alike. White on
    // black gives 1.05 / 0.05 = 21, and equal colours give 1.
    const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    std::printf(
        "contrast of rgb(%.0f,%.0f,%.0f) (%zu pixels) on rgb(%.0f,%.0f,%.0f) in [%.2f,%.2f]-[%.2f,%.2f]: "
        "%.2f:1, wanted %.2f\n",
        ink[0], ink[1], ink[2], inked, back[0], back[1], back[2], r.x0, r.y0, r.x1, r.y1, ratio, least);
    return ratio >= least;
}
}  // namespace

int RunPictureCheck(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "hexwest: --check needs a PNG file\n");
        return 2;
    }
    Picture picture;
    std::string error;
    if (!ReadPng(args[0], picture, error)) {
        std::fprintf(stderr, "hexwest: %s\n", error.c_str());
        return 2;
    }
    bool ok = NotBlank(picture);
    if (!ok) std::printf("FAIL: the frame is blank\n");
    Region region;
    for (size_t i = 1; i < args.size(); ++i) {
        // Text that is not a number reads as 0 through atof, without an error.
        auto number = [&](size_t k) { return k < args.size() ? std::atof(args[k].c_str()) : 0.0; };
        // With fewer than four words after it, the flag falls through to the last branch and is
        // reported as unexpected. Skipping four leaves i on the last operand, and the loop's own
        // step moves past it.
        if (args[i] == "--region" && i + 4 < args.size()) {
            region = {number(i + 1), number(i + 2), number(i + 3), number(i + 4)};
            i += 4;
        } else if (args[i] == "--expect" && i + 3 < args.size()) {
            // Scales 0..1 to byte values with rounding: 0.5 * 255 = 127.5 becomes 128.
            const int want[3] = {static_cast<int>(std::lround(number(i + 1) * 255)),
                                 static_cast<int>(std::lround(number(i + 2) * 255)),
                                 static_cast<int>(std::lround(number(i + 3) * 255))};
            i += 3;
            int tolerance = 6;
            // The tolerance is optional, so the next word is taken for it only when it does not
            // start with two dashes.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                tolerance = std::atoi(args[++i].c_str());
            if (!Expect(picture, region, want, tolerance)) {
                std::printf("FAIL: colour missing\n");
                ok = false;
            }
        } else if (args[i] == "--contrast" && i + 4 < args.size()) {
            const int want[3] = {static_cast<int>(std::lround(number(i + 1) * 255)),
                                 static_cast<int>(std::lround(number(i + 2) * 255)),
                                 static_cast<int>(std::lround(number(i + 3) * 255))};
            // A contrast ratio such as 4.5, so unlike the colour it is not scaled by 255.
            const double least = number(i + 4);
            i += 4;
            int tolerance = 24;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                tolerance = std::atoi(args[++i].c_str());
            if (!Contrast(picture, region, want, least, tolerance)) {
                std::printf("FAIL: too little contrast\n");
                ok = false;
            }
        } else {
            std::fprintf(stderr, "hexwest: --check: unexpected \"%s\"\n", args[i].c_str());
            return 2;
        }
    }
    std::printf("%s\n", ok ? "OK" : "FAILED");
    return ok ? 0 : 1;
}

}  // namespace desktop
