/*
 * Keeps bools and integers by name in two separate maps, so one name can hold a value of each kind
 * without conflict.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {

// Named animation parameters; the renderer picks poses from them.
class Animator : public Component {
public:
    void SetBool(std::string_view name, bool v) { bools_[std::string(name)] = v; }
    bool GetBool(std::string_view name) const {
        // Looked up with find, not operator[], so reading a name that was never set gives false
        // and adds no entry.
        auto it = bools_.find(std::string(name));
        return it != bools_.end() && it->second;
    }
    void SetInteger(std::string_view name, int v) { ints_[std::string(name)] = v; }
    int GetInteger(std::string_view name) const {
        auto it = ints_.find(std::string(name));
        return it != ints_.end() ? it->second : 0;
    }
    float speed = 1;

private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
};

}  // namespace engine
