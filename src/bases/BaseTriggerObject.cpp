#include "bases/BaseTriggerObject.h"

#include <algorithm>

#include "core/Tags.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "hexmap/HexCell.h"

namespace game {

void BaseTriggerObject::OnEnable() {
    // The cells under the zone now report themselves again as they meet it.
    hexCells_.clear();
}

void BaseTriggerObject::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(Tags::Cell)) return;
    HexCell* cell = other.gameObject().GetComponent<HexCell>();
    if (!cell || cell->IsEmpty()) return;
    if (std::find(hexCells_.begin(), hexCells_.end(), cell) == hexCells_.end()) hexCells_.push_back(cell);
}

}  // namespace game
