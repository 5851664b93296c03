/*
 * Picks a quantile by nearest rank from a copy, so frameSeconds keeps its frame order.
 */
#include "engine/FrameProfile.h"

#include <algorithm>

namespace engine {

double FrameProfile::Quantile(double q) const {
    if (frameSeconds.empty()) return 0;
    std::vector<float> sorted = frameSeconds;
    // Ten frames at q = 0.5 give 4.5 + 0.5, index 5.
    const size_t k = std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(k), sorted.end());
    return sorted[k];
}

}  // namespace engine
