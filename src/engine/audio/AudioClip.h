#pragma once

#include <string>

namespace engine {

// A sound the platform can make. There are no sample files: `name` is a voice the
// synthesizer of each build knows ("button_click", "main_melody"), and `length` is how long
// one pass of it lasts, which is all the game needs to tell when a one-shot is over.
struct AudioClip {
    std::string name;
    float length = 0;
};

template <class V>
void Fields(V& v, AudioClip& clip) {
    v("name", clip.name);
    v("length", clip.length);
}

}  // namespace engine
