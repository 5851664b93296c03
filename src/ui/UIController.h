#pragma once

#include <utility>
#include <vector>

#include "core/Enums.h"
#include "engine/Channel.h"
#include "engine/Component.h"

namespace game {

class IInterfacePanel;

// Shows the full-screen panels one at a time. Anyone asks for a panel by its type; the
// switcher shows it and hides the rest, so panels never reach each other directly.
//
// The registry of panels is process-wide and only grows while a scene lives: panels append
// themselves when created (IInterfacePanel::Init) and are never taken out one by one. A
// scene's end empties it: the switcher's OnDestroy calls Reset(), so a later scene (tests
// build many worlds) does not find the panels of a world that is gone. A host or test that
// builds panels without a switcher calls Reset() itself before its world goes.
class UIController : public engine::Component {
public:
    static inline engine::Channel<UIPanelType> ShowUIPanelAloneAction{"UIController.ShowUIPanelAloneAction"};
    static inline engine::Channel<UIPanelType> ShowUIPanelAlongAction{"UIController.ShowUIPanelAlongAction"};

    // In registration order. Read and write access, as the panels' registration needs.
    static std::vector<IInterfacePanel*>& InterfacePanels() { return interfacePanels_; }
    static void SetInterfacePanels(std::vector<IInterfacePanel*> panels) {
        interfacePanels_ = std::move(panels);
    }
    // Forgets every registered panel.
    static void Reset() { interfacePanels_.clear(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Shows the first panel of that type, then hides every panel of another type.
    void ShowPanelAlone(UIPanelType type);
    // Shows the first panel of that type and leaves the others as they are.
    void ShowPanelAlong(UIPanelType type);

private:
    static IInterfacePanel* FirstOf(UIPanelType type);

    static inline std::vector<IInterfacePanel*> interfacePanels_;
};

}  // namespace game
