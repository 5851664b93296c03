#pragma once

#include "core/Enums.h"

namespace game {

// What the panel switcher knows of a full-screen panel. Each panel registers itself (Init)
// when it is created, so the switcher never needs to know the concrete panel classes.
class IInterfacePanel {
public:
    virtual ~IInterfacePanel() = default;

    // The panel's type. Spelled with the enumeration's qualified name inside implementing
    // classes too, since this member hides the type's plain name there.
    virtual game::UIPanelType UIPanelType() const = 0;
    // Visible, with the panel's entry animation.
    virtual void Show() = 0;
    // Invisible, possibly after an exit animation.
    virtual void Hide() = 0;
    // Appends the panel to UIController::InterfacePanels().
    virtual void Init() = 0;

protected:
    IInterfacePanel() = default;
    IInterfacePanel(const IInterfacePanel&) = default;
    IInterfacePanel& operator=(const IInterfacePanel&) = default;
};

}  // namespace game
