/*
 * Writes win rate curves as one SVG picture, put together as text. Write sets the panels side by
 * side at equal widths and has DrawPanel fill in each one's grid, labels and curves; it then lists
 * the bots in a legend at the right. Curves and legend both take their colours from Colour, so a
 * bot looks the same throughout.
 */
#include "app/sim/BalanceChart.h"

#include <algorithm>
#include <fstream>

namespace sim {
namespace {
// A panel's width includes its gap, so the plot itself is 470 - 50 = 420 wide; between the top and
// bottom margins it is 400 - 60 - 60 = 280 high.
constexpr int kPanelWidth = 470, kHeight = 400, kLeft = 60, kGap = 50, kTop = 60, kBottom = 60, kLegend = 110;

const char* Colour(const std::string& bot) {
    if (bot == "planner") return "#1f6fb5";
    if (bot == "greedy") return "#e08a1e";
    return "#888";
}

void DrawPanel(std::ofstream& out, const BalanceChart::Panel& panel, double left) {
    const double plotW = kPanelWidth - kGap, plotH = kHeight - kTop - kBottom;
    const size_t points = panel.labels.size();
    // Points spread evenly from edge to edge: 15 of them stand 420 / 14 = 30 apart. A single point
    // goes in the middle, which also avoids dividing by zero.
    auto x = [&](size_t i) {
        return left +
               (points > 1 ? plotW * static_cast<double>(i) / static_cast<double>(points - 1) : plotW / 2);
    };
    // SVG's y grows downwards, so the rate is flipped: 100% lies at 60, 50% at 200 and 0% at 340.
    auto y = [&](double rate) { return kTop + plotH * (1.0 - rate / 100.0); };
    out << "<text x=\"" << left << "\" y=\"" << kTop - 12 << "\" font-size=\"13\">" << panel.title
        << "</text>\n";
    for (int r = 0; r <= 100; r += 25)
        out << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << y(r) << "\" y2=\"" << y(r)
            << "\" stroke=\"#ddd\"/>\n<text x=\"" << left - 8 << "\" y=\"" << y(r) + 4
            << "\" text-anchor=\"end\">" << r << "%</text>\n";
    for (size_t i = 0; i < points; ++i) {
        out << "<text x=\"" << x(i) << "\" y=\"" << kTop + plotH + 18
            << "\" text-anchor=\"middle\" font-size=\"10\">" << panel.labels[i] << "</text>\n";
        // There may be fewer sublabels than labels, or none.
        if (i < panel.sublabels.size())
            out << "<text x=\"" << x(i) << "\" y=\"" << kTop + plotH + 32
                << "\" text-anchor=\"middle\" font-size=\"10\" fill=\"#555\">" << panel.sublabels[i]
                << "</text>\n";
    }
    out << "<text x=\"" << left + plotW / 2 << "\" y=\"" << kHeight - 8 << "\" text-anchor=\"middle\">"
        << panel.axis << "</text>\n";
    for (const BalanceChart::Curve& curve : panel.curves) {
        out << "<polyline fill=\"none\" stroke=\"" << Colour(curve.bot)
            << "\" stroke-width=\"2.5\" points=\"";
        // Rate i belongs to label i, as x spaces the points by the number of labels; a curve must
        // not have more rates than the panel has labels.
        for (size_t i = 0; i < curve.rates.size(); ++i) out << x(i) << "," << y(curve.rates[i]) << " ";
        out << "\"/>\n";
        for (size_t i = 0; i < curve.rates.size(); ++i)
            out << "<circle cx=\"" << x(i) << "\" cy=\"" << y(curve.rates[i]) << "\" r=\"3\" fill=\""
                << Colour(curve.bot) << "\"/>\n";
    }
}
}  // namespace

void BalanceChart::Write(const std::filesystem::path& path, const std::string& title,
                         const std::vector<Panel>& panels) {
    // Two panels make 60 + 2 * 470 + 110 = 1110.
    const int width = kLeft + kPanelWidth * static_cast<int>(panels.size()) + kLegend;
    std::ofstream out(path);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" "
           "fill=\"white\"/>\n";
    out << "<text x=\"" << kLeft << "\" y=\"22\" font-size=\"15\">" << title << "</text>\n";
    // Collected in order of first appearance, so a bot with a curve in both panels gets one legend
    // entry.
    std::vector<std::string> bots;
    for (size_t p = 0; p < panels.size(); ++p) {
        DrawPanel(out, panels[p], kLeft + kPanelWidth * static_cast<double>(p));
        for (const Curve& c : panels[p].curves)
            if (std::find(bots.begin(), bots.end(), c.bot) == bots.end()) bots.push_back(c.bot);
    }
    for (size_t i = 0; i < bots.size(); ++i) {
        // Entries start 10 inside the legend margin and stand 20 apart: y is 70, 90, 110 and so
        // on.
        const double lx = width - kLegend + 10, ly = kTop + 10 + 20 * static_cast<double>(i);
        out << "<line x1=\"" << lx << "\" x2=\"" << lx + 25 << "\" y1=\"" << ly << "\" y2=\"" << ly
            << "\" stroke=\"" << Colour(bots[i]) << "\" stroke-width=\"2.5\"/>\n<text x=\"" << lx + 31
            << "\" y=\"" << ly + 4 << "\">" << bots[i] << "</text>\n";
    }
    out << "</svg>\n";
}

}  // namespace sim
