#pragma once

#include <vector>

#include "engine/Component.h"

namespace game {

class HexCell;

// A zone beside a base that remembers the map cells it has met: attacking units walk to
// one of them. The base objects are reused for every level and are shown anew for each
// one, so the zone forgets the cells of the earlier level then; otherwise attackers would
// walk to a cell beside where the base stood before and hit it from far away.
class BaseTriggerObject : public engine::Component {
public:
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    const std::vector<HexCell*>& GetHexCells() const { return hexCells_; }

private:
    std::vector<HexCell*> hexCells_;
};

}  // namespace game
