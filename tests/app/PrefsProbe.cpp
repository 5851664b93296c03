// hexwest-prefs-probe FILE: opens a prefs file the way the game does at start-up and prints
// what a player would get back, for the kill harness (scripts/kill-harness.sh):
//   mission=<level number> owned=<states the player holds> notes=<lines the load logged>
// followed by the logged lines themselves. A load that had to repair or rescue anything
// logs; a clean one says nothing, so notes=0 is the healthy answer.
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/Clock.h"
#include "engine/storage/FileKeyValueStore.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: hexwest-prefs-probe FILE\n", stderr);
        return 2;
    }
    engine::LogCapture log;
    engine::FileKeyValueStore store(argv[1]);
    engine::ManualClock clock;
    engine::Random random(1);
    game::PlayerStorage player(store, clock);
    game::StateStorage campaign(store, random);
    player.LoadPlayer();
    campaign.Load();
    std::printf("mission=%d owned=%d notes=%zu\n", player.ConcretePlayer().PlayerCurrentMission(),
                campaign.Country().GetCountStateControlled(game::GroupingType::Union), log.lines().size());
    for (const std::string& line : log.lines()) std::printf("  %s\n", line.c_str());
    return 0;
}
