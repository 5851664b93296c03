/*
 * Uses the component's own enabled flag as a one-frame request, so repeated Refresh calls before
 * LateUpdate collapse into one.
 */
#include "hexmap/HexGridChunk.h"

#include <string_view>

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace game {
namespace {
// Depth first: a match deep under the first child wins over a later direct child, and the parent's
// own name is not tested.
engine::GameObject* FindByName(const engine::Transform& parent, std::string_view name) {
    for (engine::Transform* child : parent.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (engine::GameObject* found = FindByName(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void HexGridChunk::Awake() {
    cells_.fill(nullptr);
    gridCanvas_ = FindByName(transform(), kCanvasName);
}

void HexGridChunk::LateUpdate() {
    SetEnabled(false);
}

void HexGridChunk::Refresh() {
    SetEnabled(true);
}

void HexGridChunk::ShowUI(bool visible) {
    if (gridCanvas_) gridCanvas_->SetActive(visible);
}

}  // namespace game
