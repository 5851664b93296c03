/*
 * Replaces the scenery holder object on each Clear, and passes Clear and Apply on to the walls
 * mesh when one is set.
 */
#include "hexmap/HexFeatureManager.h"

#include "engine/GameObject.h"
#include "hexmap/HexMesh.h"

namespace game {

void HexFeatureManager::Clear() {
    if (container_) world().Destroy(&container_->gameObject());
    engine::GameObject* holder = world().CreateObject("Features Container", &transform());
    container_ = &holder->transform();
    if (walls) walls->Clear();
}

void HexFeatureManager::Apply() {
    if (walls) walls->Apply();
}

}  // namespace game
