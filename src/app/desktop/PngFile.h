#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// An 8-bit RGBA picture, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

bool WritePng(const std::string& path, const Picture& picture, std::string& error);
bool ReadPng(const std::string& path, Picture& picture, std::string& error);

}  // namespace desktop
