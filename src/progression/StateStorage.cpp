#include "progression/StateStorage.h"

#include <algorithm>
#include <array>
#include <optional>

#include "core/RecordFit.h"
#include "engine/Log.h"
#include "engine/json/JsonRecord.h"
#include "progression/PlayerMapController.h"
#include "progression/RecordRescue.h"

namespace game {
namespace {

constexpr auto kNoState = static_cast<StateType>(-1);
constexpr auto kNoOwner = static_cast<GroupingType>(-1);

// What a stored list said, read element by element so that a missing or damaged entry
// is told apart from a real one.
struct StoredList {
    std::vector<State> states;  // every element; unknown values kept as read
    bool fifteenOnceEach = false;
};

StoredList ReadList(const engine::ordered_json& json) {
    StoredList list;
    auto it = json.find("states");
    if (it == json.end() || !it->is_array()) return list;
    std::array<bool, kStateTypeCount> seen{};
    bool allKnownOnce = true;
    for (const auto& item : *it) {
        State state(kNoState, kNoOwner);
        engine::JsonRecord::FromValue(item, state);
        if (IsKnown(state.StateType())) {
            auto index = static_cast<std::size_t>(state.StateType());
            if (seen[index]) allKnownOnce = false;
            seen[index] = true;
        } else {
            allKnownOnce = false;
        }
        list.states.push_back(state);
    }
    list.fifteenOnceEach = allKnownOnce && list.states.size() == kStateTypeCount;
    return list;
}

// The list the campaign goes on with: the stored one when it names every state once, else
// the default order with the first owner the stored list gave each state. Owners the game
// does not know fall back to the state's default owner.
std::vector<State> Usable(const StoredList* stored) {
    const game::Country defaults;
    std::vector<State> states = stored && stored->fifteenOnceEach ? stored->states : defaults.States();
    if (stored && !stored->fifteenOnceEach) {
        for (State& state : states) {
            auto given = std::find_if(stored->states.begin(), stored->states.end(),
                                      [&](const State& s) { return s.StateType() == state.StateType(); });
            if (given != stored->states.end() && IsKnown(given->Grouping()))
                state.SetGrouping(given->Grouping());
        }
    }
    for (State& state : states) {
        if (!IsKnown(state.Grouping())) state.SetGrouping(defaults.GetState(state.StateType())->Grouping());
    }
    return states;
}

}  // namespace

StateStorage::StateStorage(engine::KeyValueStore& store, engine::Random& random)
    : store_(&store), random_(&random) {}

void StateStorage::Load() {
    std::string text = store_->GetString(saveString);
    country_ = text.empty() ? game::Country() : ReadStored(text);
    loaded_ = true;
    PlayerMapController::ShowPlayerMapAction.Raise(true);
}

struct StateStorage::Reading {
    game::Country country;  // what the game goes on with if nothing better is found
    std::string problem;    // completes "campaign under <key> ..."; empty: sound
    std::string repair;     // what was done about it, completing "... and <repair>"
};

StateStorage::Reading StateStorage::Check(const std::string& text) {
    Reading r;
    engine::ordered_json json;
    if (!engine::JsonRecord::Parse(text, json, &r.problem) || !json.is_object()) {
        if (r.problem.empty()) r.problem = "is not a JSON object";
        r.repair = "started a new campaign";
        return r;
    }
    StoredList stored = ReadList(json);
    // A record without the key takes the default list; a list that is there must hold
    // every state once.
    const bool listGiven = json.contains("states");
    r.country = game::Country(Usable(listGiven ? &stored : nullptr));
    RecordFit::Mismatch mismatch;
    if (listGiven && !stored.fifteenOnceEach) {
        r.problem = "does not list the fifteen states once each";
        r.repair = "rebuilt it in the default order with the owners it gave";
    } else if (!RecordFit::Covers(json, engine::JsonRecord::ToValue(r.country), &mismatch)) {
        r.problem = "has values the game cannot use (" + mismatch.Describe() + ")";
        r.repair = "used the defaults for them";
    }
    return r;
}

game::Country StateStorage::ReadStored(const std::string& text) {
    const std::string& key = saveString;
    Reading stored = Check(text);
    if (stored.problem.empty()) return stored.country;

    // As for the player record (PlayerStorage::ReadStored): the backup survives the write
    // that keeps the copy and puts back the campaign the game goes on with.
    store_->HoldBackup();
    engine::KeyValueStore::Batch batch(*store_);
    std::string copy = RecordRescue::KeepCopy(*store_, key, text);
    const std::string kept = copy.empty() ? std::string("could not keep a copy (too many kept already)")
                                          : "kept it as \"" + copy + "\"";
    const std::string head = "campaign under \"" + key + "\" " + stored.problem + "; " + kept;

    game::Country country = stored.country;
    std::optional<std::string> old = store_->GetBackupString(key);
    const bool fromBackup = old && !old->empty() && *old != text && Check(*old).problem.empty();
    if (fromBackup) {
        engine::Log::Info(head + " and took the campaign of the backup");
        country = Check(*old).country;
    } else {
        engine::Log::Info(head + " and " + stored.repair);
    }
    store_->SetString(key, engine::JsonRecord::ToJson(country));
    return country;
}

void StateStorage::Save() {
    if (!loaded_) return;
    store_->SetString(saveString, engine::JsonRecord::ToJson(country_));
}

StateType StateStorage::GetNextState() {
    for (const State& state : country_.States())
        if (state.Grouping() != GroupingType::Union) return state.StateType();

    // Every state is the player's, so every state is a candidate; the draw's exclusive
    // upper bound leaves the last one out.
    const auto& owned = country_.States();
    if (owned.empty()) return StateType::WA;
    int index = random_->Range(0, static_cast<int>(owned.size()) - 1);
    State* state = country_.GetState(owned[static_cast<std::size_t>(index)].StateType());
    state->SetGrouping(game::Country::GetRandomGrouping(*random_));
    return state->StateType();
}

const StateSettings* StateStorage::GetStateSettings(StateType type) const {
    for (const StateSettings& settings : stateSettings)
        if (settings.StateType() == type) return &settings;
    return nullptr;
}

}  // namespace game
