#pragma once

#include <string>
#include <vector>

namespace desktop {

// `hexwest --check FILE [--region X0 Y0 X1 Y1] [--expect R G B [TOL]] ...`: looks at a
// screenshot the way a tester would. The picture must not be blank (a single colour or a
// handful of them); each --expect needs a pixel within TOL (0..255, default 6) of the
// colour, given as content gives colours (0..1 floats), inside the latest --region
// (fractions from the top-left corner; the whole picture at first). Prints what it found;
// 0 when every check holds.
int RunPictureCheck(const std::vector<std::string>& args);

}  // namespace desktop
