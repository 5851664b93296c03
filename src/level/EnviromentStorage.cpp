/*
 * Looks up terrain sets by type and loads them from JSON. LoadFromFile reads the file and hands
 * its content to LoadFromJson, which fills a separate storage, resolves each decoration id into a
 * template and replaces the current content last. A failure on the way returns false with a
 * message.
 */
#include "level/EnviromentStorage.h"

#include "core/ContentFile.h"
#include "level/EnviromentDecorations.h"

namespace game {

// The pointer leads into the vector, so it must not be kept across a successful load, which
// replaces the sets.
const EnviromentSet* EnviromentStorage::GetEnviromentSet(EnviromentType type) const {
    for (const EnviromentSet& set : _enviromentSets)
        if (set.enviromentType == type) return &set;
    return nullptr;
}

bool EnviromentStorage::LoadFromFile(const std::filesystem::path& path, std::string& error) {
    ContentFile::Result content = ContentFile::Read(path);
    if (!content.ok) {
        error = content.error;
        return false;
    }
    return LoadFromJson(content.json, path.string(), error);
}

bool EnviromentStorage::LoadFromJson(const engine::ordered_json& json, std::string_view name,
                                     std::string& error) {
    // Everything is built in this local object, so an early return leaves the present sets intact.
    EnviromentStorage loaded;
    if (!ContentFile::LoadRecord(json, name, "the terrain catalogue", loaded, error)) return false;
    for (size_t s = 0; s < loaded._enviromentSets.size(); ++s) {
        EnviromentSet& set = loaded._enviromentSets[s];
        set.enviromentTemplates.clear();
        for (size_t i = 0; i < set.enviromentObjects.size(); ++i) {
            const std::string& id = set.enviromentObjects[i];
            engine::Template made = EnviromentDecorations::Make(id);
            if (!made) {
                // Both indices go into the message, for example: terrain.json:
                // _enviromentSets[2].enviromentObjects[0]: "palm" is not a known decoration.
                error = std::string(name) + ": _enviromentSets[" + std::to_string(s) +
                        "].enviromentObjects[" + std::to_string(i) + "]: \"" + id +
                        "\" is not a known decoration";
                return false;
            }
            set.enviromentTemplates.push_back(std::move(made));
        }
    }
    *this = std::move(loaded);
    return true;
}

void EnviromentStorage::CheckRanges(ContentRange& range) const {
    for (std::size_t i = 0; i < _enviromentSets.size(); ++i) {
        const engine::Color& c = _enviromentSets[i].cellsColor;
        // Naming the set by its index lets a range message point at one channel, such as
        // _enviromentSets[2].cellsColor.g.
        const std::string at = "_enviromentSets[" + std::to_string(i) + "].cellsColor.";
        range.Float(at + "r", c.r, 0, 1);
        range.Float(at + "g", c.g, 0, 1);
        range.Float(at + "b", c.b, 0, 1);
        range.Float(at + "a", c.a, 0, 1);
    }
}

}  // namespace game
