// hexwest-prefs-probe FILE [CONTENT]: opens a prefs file the way the game does at start-up and
// prints what a player would get back, for the kill harness (scripts/kill-harness.sh):
//   mission=<level number> owned=<states the player holds> notes=<lines the load logged>
//   coins=<coins> spent=<what the outfits owned cost> reward=<coins a win pays>
// followed by the logged lines themselves. A load that had to repair or rescue anything
// logs; a clean one says nothing, so notes=0 is the healthy answer. Prices and the reward
// come from CONTENT (the designers' folder); without it both read 0.
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/GameStorage.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/Clock.h"
#include "engine/storage/FileKeyValueStore.h"
#include "progression/PlayerStorage.h"
#include "progression/StateStorage.h"
#include "progression/WardrobeStorage.h"
#include "units/UnitTemplate.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fputs("usage: hexwest-prefs-probe FILE [CONTENT]\n", stderr);
        return 2;
    }
    game::GameStorage tuning;
    game::OutfitCatalogue outfits;
    std::string error;
    if (argc == 3 && (!tuning.LoadFromFile(std::filesystem::path(argv[2]) / "tuning.json", error) ||
                      !outfits.LoadFromFile(std::filesystem::path(argv[2]) / "store.json",
                                            game::UnitTemplate::WardrobeIds(), error))) {
        std::fprintf(stderr, "hexwest-prefs-probe: %s\n", error.c_str());
        return 2;
    }
    engine::LogCapture log;
    engine::FileKeyValueStore store(argv[1]);
    engine::ManualClock clock;
    engine::Random random(1);
    game::PlayerStorage player(store, clock);
    game::StateStorage campaign(store, random);
    game::WardrobeStorage wardrobe(store, outfits);
    player.LoadPlayer();
    campaign.Load();
    wardrobe.Load();
    int spent = 0;
    for (const game::Outfit& o : outfits.outfits)
        if (wardrobe.Owns(o.id)) spent += o.price;
    std::printf("mission=%d owned=%d notes=%zu\n", player.ConcretePlayer().PlayerCurrentMission(),
                campaign.Country().GetCountStateControlled(game::GroupingType::Union), log.lines().size());
    std::printf("coins=%d spent=%d reward=%d\n", player.ConcretePlayer().PlayerCoins(), spent,
                argc == 3 ? tuning.GameBaseParameters().CoinReward() : 0);
    for (const std::string& line : log.lines()) std::printf("  %s\n", line.c_str());
    return 0;
}
