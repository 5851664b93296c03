#include "ui/UIController.h"

#include "ui/IInterfacePanel.h"

namespace game {

void UIController::OnEnable() {
    ShowUIPanelAloneAction.Subscribe(this, &UIController::ShowPanelAlone);
    ShowUIPanelAlongAction.Subscribe(this, &UIController::ShowPanelAlong);
}

void UIController::OnDisable() {
    ShowUIPanelAloneAction.Unsubscribe(this, &UIController::ShowPanelAlone);
    ShowUIPanelAlongAction.Unsubscribe(this, &UIController::ShowPanelAlong);
}

void UIController::OnDestroy() {
    Reset();
}

IInterfacePanel* UIController::FirstOf(UIPanelType type) {
    for (IInterfacePanel* panel : interfacePanels_)
        if (panel && panel->UIPanelType() == type) return panel;
    return nullptr;
}

void UIController::ShowPanelAlone(UIPanelType type) {
    // A copy: a panel's Show or Hide may create (and so register) something of its own.
    const std::vector<IInterfacePanel*> panels = interfacePanels_;
    if (IInterfacePanel* shown = FirstOf(type)) shown->Show();
    // Hidden whether visible or not: nobody keeps track of what is on screen. A second
    // panel of the requested type is neither shown nor hidden.
    for (IInterfacePanel* panel : panels)
        if (panel && panel->UIPanelType() != type) panel->Hide();
}

void UIController::ShowPanelAlong(UIPanelType type) {
    if (IInterfacePanel* shown = FirstOf(type)) shown->Show();
}

}  // namespace game
