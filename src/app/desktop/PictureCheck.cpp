#include "app/desktop/PictureCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

#include "app/desktop/PngFile.h"

namespace desktop {
namespace {
// Fewer colours than this, or one colour over nearly all of the frame, is a blank frame:
// a clear colour with perhaps a stray line.
constexpr size_t kMinColours = 12;
constexpr double kMaxShareOfOne = 0.97;

bool NotBlank(const Picture& p) {
    std::unordered_map<uint32_t, size_t> counts;
    for (size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        const uint32_t key = (p.rgba[i] >> 2) << 12 | (p.rgba[i + 1] >> 2) << 6 | (p.rgba[i + 2] >> 2);
        ++counts[key];
    }
    size_t top = 0;
    for (const auto& [key, n] : counts) top = std::max(top, n);
    const double pixels = static_cast<double>(p.rgba.size() / 4);
    std::printf("colours: %zu, most common covers %.1f%%\n", counts.size(),
                100.0 * static_cast<double>(top) / pixels);
    return counts.size() >= kMinColours && static_cast<double>(top) / pixels < kMaxShareOfOne;
}

struct Region {
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

bool Expect(const Picture& p, const Region& r, const int want[3], int tolerance) {
    const int x0 = std::clamp(static_cast<int>(r.x0 * p.width), 0, p.width - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(r.x1 * p.width)), x0 + 1, p.width);
    const int y0 = std::clamp(static_cast<int>(r.y0 * p.height), 0, p.height - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(r.y1 * p.height)), y0 + 1, p.height);
    int best = 1 << 30, bx = -1, by = -1;
    size_t matches = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const uint8_t* px =
                &p.rgba[(static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4];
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
        auto number = [&](size_t k) { return k < args.size() ? std::atof(args[k].c_str()) : 0.0; };
        if (args[i] == "--region" && i + 4 < args.size()) {
            region = {number(i + 1), number(i + 2), number(i + 3), number(i + 4)};
            i += 4;
        } else if (args[i] == "--expect" && i + 3 < args.size()) {
            const int want[3] = {static_cast<int>(std::lround(number(i + 1) * 255)),
                                 static_cast<int>(std::lround(number(i + 2) * 255)),
                                 static_cast<int>(std::lround(number(i + 3) * 255))};
            i += 3;
            int tolerance = 6;
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0)
                tolerance = std::atoi(args[++i].c_str());
            if (!Expect(picture, region, want, tolerance)) {
                std::printf("FAIL: colour missing\n");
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
