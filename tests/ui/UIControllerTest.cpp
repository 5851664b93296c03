/*
 * Checks which panels the switcher shows and hides, and in what order, by raising its two static
 * request channels. Panels made for the test append "show name" or "hide name" to one log shared
 * with the fixture, so a whole reaction can be compared as a list. A test loads the scene first,
 * then registers its panels, then raises requests. The registry of panels is static and is filled
 * by the panels' own Init.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuPanelsWorld.h"
#include "ui/IInterfacePanel.h"
#include "ui/UIController.h"

namespace {
using game::UIController;
using game::UIPanelType;

// A panel that only notes what the switcher asks of it.
class NotingPanel : public game::IInterfacePanel {
public:
    // The log is borrowed by pointer, so it has to outlive the panel.
    NotingPanel(std::string name, game::UIPanelType type, std::vector<std::string>& log)
        : name_(std::move(name)), type_(type), log_(&log) {}
    game::UIPanelType UIPanelType() const override { return type_; }
    void Show() override { log_->push_back("show " + name_); }
    void Hide() override { log_->push_back("hide " + name_); }
    // Registration stores a raw pointer and gives no ownership. The position in this list decides
    // which panel counts as the first of its type.
    void Init() override { UIController::InterfacePanels().push_back(this); }

private:
    std::string name_;
    game::UIPanelType type_;
    std::vector<std::string>* log_;
};

class UiSwitcher : public ui_test::MenuPanelsWorld {
public:
    // Creates the panels in the given order, then runs Init on everything in the vector. Call it
    // once per test: a second call would run Init again on the earlier panels and enter them in
    // the registry twice.
    void Register(std::initializer_list<std::pair<const char*, UIPanelType>> registered) {
        for (const auto& [name, type] : registered)
            panels.push_back(std::make_unique<NotingPanel>(name, type, log));
        for (auto& p : panels) p->Init();
    }
    std::vector<std::string> log;
    // Held by unique_ptr so that the addresses put in the registry stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<NotingPanel>> panels;
};

struct AloneCase {
    const char* what;
    UIPanelType request;
    std::vector<std::string> expected;
};

TEST_F(UiSwitcher, AloneShowsTheFirstOfItsTypeAndHidesEveryOtherType) {
    Load([](game::UIBuilder&, engine::Transform*) {});
    Register({{"main", UIPanelType::Main},
              {"hud", UIPanelType::Game},
              {"hud2", UIPanelType::Game},
              {"store", UIPanelType::Store}});
    // The cases run in sequence on the same four panels, and each list is the complete set of
    // calls expected. A panel absent from a list, such as hud2 in the Game cases, must receive
    // neither Show nor Hide.
    const AloneCase cases[] = {
        {"None hides every panel", UIPanelType::None, {"hide main", "hide hud", "hide hud2", "hide store"}},
        {"no panel of the type: all hidden",
         UIPanelType::PU_RateUs,
         {"hide main", "hide hud", "hide hud2", "hide store"}},
        {"a duplicate type shows the first only and leaves the second be",
         UIPanelType::Game,
         {"show hud", "hide main", "hide store"}},
        {"asking again for the same panel shows it again",
         UIPanelType::Game,
         {"show hud", "hide main", "hide store"}},
        {"the shown panel comes first, then the hidden in registration order",
         UIPanelType::Store,
         {"show store", "hide main", "hide hud", "hide hud2"}},
    };
    for (const AloneCase& c : cases) {
        log.clear();
        UIController::ShowUIPanelAloneAction.Raise(c.request);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST_F(UiSwitcher, AlongShowsTheFirstOfItsTypeAndTouchesNothingElse) {
    Load([](game::UIBuilder&, engine::Transform*) {});
    Register({{"main", UIPanelType::Main}, {"hud", UIPanelType::Game}, {"hud2", UIPanelType::Game}});
    UIController::ShowUIPanelAlongAction.Raise(UIPanelType::Game);
    EXPECT_EQ(log, (std::vector<std::string>{"show hud"}));
    log.clear();
    // No Store panel is registered, so nothing is called; unlike the alone request, this one hides
    // nobody.
    UIController::ShowUIPanelAlongAction.Raise(UIPanelType::Store);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiSwitcher, HearsRequestsOnlyWhileEnabledAndForgetsThePanelsWithItsScene) {
    Load([](game::UIBuilder&, engine::Transform*) {});
    Register({{"main", UIPanelType::Main}});
    // Both channels must be silent while disabled. The panel is not registered again afterwards,
    // so the later "show main" also proves that disabling keeps the registry.
    switcher->SetEnabled(false);
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    UIController::ShowUIPanelAlongAction.Raise(UIPanelType::Main);
    EXPECT_TRUE(log.empty());
    switcher->SetEnabled(true);
    UIController::ShowUIPanelAloneAction.Raise(UIPanelType::Main);
    EXPECT_EQ(log, (std::vector<std::string>{"show main"}));

    // The fixture still owns the panels here, so the registry is emptied by the end of the scene
    // and not by the panels being destroyed.
    world.reset();
    EXPECT_TRUE(UIController::InterfacePanels().empty());
}

}  // namespace
