#pragma once

#include <vector>

#include "engine/Component.h"

namespace game {

class HexCell;

// A zone beside a base that remembers the map cells it has met: attacking units walk to
// one of them. The base objects are reused for every level and the list only grows, so it
// keeps the cells of earlier levels too.
class BaseTriggerObject : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;

    const std::vector<HexCell*>& GetHexCells() const { return hexCells_; }

private:
    std::vector<HexCell*> hexCells_;
};

}  // namespace game
