#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {
// Clock sums drift by a few ulps; a wait that is due up to this much early still wakes.
constexpr double kWakeSlack = 1e-5;
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitGame(h.promise().slot, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->WaitReal(h.promise().slot, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { h.promise().scheduler->WaitFrame(h.promise().slot); }
void WaitUntil::await_suspend(Routine::Handle h) {
    h.promise().scheduler->WaitCondition(h.promise().slot, std::move(condition));
}

RoutineScheduler::RoutineScheduler() : framePool_(new RoutineFramePool) {}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    framePool_->Close();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.handle = h;
    s.owner = owner;
    s.waitSeq = 0;
    s.cancelled = false;
    s.state = SlotState::Waiting;
    h.promise().scheduler = this;
    h.promise().slot = index;
    byOwner_[owner].push_back(index);
    ++active_;
    RoutineHandle handle{index, s.generation};
    Resume(index);
    return IsRunning(handle) ? handle : RoutineHandle{};
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle.valid() || handle.slot >= slots_.size()) return false;
    const Slot& s = slots_[handle.slot];
    return s.state != SlotState::Free && s.generation == handle.generation && !s.cancelled;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Slot& s = slots_[handle.slot];
    if (s.state == SlotState::Running) {
        s.cancelled = true;  // it is on the stack; freed when it suspends
        return;
    }
    Free(handle.slot);
}

void RoutineScheduler::StopAllOf(const void* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end() || it->second.empty()) return;
    // Stopping runs the routines' destructors, which may start or stop others: work from a
    // copy, on the stack for the few routines a component usually has.
    std::array<uint32_t, 16> small;
    std::vector<uint32_t> many;
    const std::vector<uint32_t>& current = it->second;
    const size_t n = current.size();
    uint32_t* slots = small.data();
    if (n > small.size()) {
        many = current;
        slots = many.data();
    } else {
        std::copy(current.begin(), current.end(), small.begin());
    }
    for (size_t i = 0; i < n; ++i) Stop({slots[i], slots_[slots[i]].generation});
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state != SlotState::Free) Stop({i, slots_[i].generation});
}

void RoutineScheduler::SetClock(double gameTime, double realTime, long frame) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    frame_ = frame;
}

uint64_t RoutineScheduler::EnterWait(uint32_t slot) {
    uint64_t seq = nextSeq_++;
    slots_[slot].waitSeq = seq;
    return seq;
}

void RoutineScheduler::WaitGame(uint32_t slot, float seconds) {
    gameWaits_.Add(gameTime_ + seconds, EnterWait(slot), slot, frame_);
}

void RoutineScheduler::WaitReal(uint32_t slot, float seconds) {
    realWaits_.Add(realTime_ + seconds, EnterWait(slot), slot, frame_);
}

void RoutineScheduler::WaitFrame(uint32_t slot) { frameWaits_.push_back({EnterWait(slot), slot, frame_}); }

void RoutineScheduler::WaitCondition(uint32_t slot, InplaceFunction<bool()> condition) {
    conditionWaits_.push_back({EnterWait(slot), slot, frame_, std::move(condition)});
}

void RoutineScheduler::Tick() {
    due_.clear();
    // A wait never ends in the frame it began, so the current frame's waits stay.
    gameWaits_.Collect(gameTime_, kWakeSlack, frame_, due_);
    realWaits_.Collect(realTime_, kWakeSlack, frame_, due_);
    size_t kept = 0;
    for (size_t i = 0; i < frameWaits_.size(); ++i) {
        const FrameWait& w = frameWaits_[i];
        if (w.frame < frame_)
            due_.push_back({w.seq, w.slot});
        else
            frameWaits_[kept++] = w;
    }
    frameWaits_.resize(kept);
    for (size_t i = 0; i < conditionWaits_.size();) {
        ConditionWait& w = conditionWaits_[i];
        const Slot& s = slots_[w.slot];
        bool stale = s.state == SlotState::Free || s.waitSeq != w.seq;
        if (!stale && (w.frame >= frame_ || !w.condition())) {
            ++i;
            continue;
        }
        if (!stale) due_.push_back({w.seq, w.slot});
        conditionWaits_.erase(conditionWaits_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Wakes run in the order their waits were entered. Most frames wake one kind of wait,
    // collected in that order already.
    const auto bySeq = [](const Due& a, const Due& b) { return a.seq < b.seq; };
    if (!std::is_sorted(due_.begin(), due_.end(), bySeq)) std::sort(due_.begin(), due_.end(), bySeq);
    std::vector<Due> due;
    due.swap(due_);
    for (const Due& d : due) {
        const Slot& s = slots_[d.slot];
        if (s.state == SlotState::Waiting && s.waitSeq == d.seq) Resume(d.slot);
    }
    due.clear();
    if (due_.empty()) due_.swap(due);  // keep the capacity for the next frame
}

void RoutineScheduler::Resume(uint32_t slot) {
    slots_[slot].state = SlotState::Running;
    slots_[slot].waitSeq = 0;
    Routine::Handle h = slots_[slot].handle;
    h.resume();
    Slot& s = slots_[slot];  // the slot vector may have grown during the resume
    if (h.done() || s.cancelled)
        Free(slot);
    else
        s.state = SlotState::Waiting;
}

void RoutineScheduler::Free(uint32_t slot) {
    Slot& s = slots_[slot];
    Routine::Handle h = s.handle;
    const void* owner = s.owner;
    s.handle = {};
    s.state = SlotState::Free;
    s.waitSeq = 0;
    s.cancelled = false;
    s.owner = nullptr;
    ++s.generation;
    freeSlots_.push_back(slot);
    --active_;
    // An owner's list stays, empty, for its next routine: components restart theirs often.
    auto it = byOwner_.find(owner);
    if (it != byOwner_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), slot), v.end());
    }
    // Destroying the frame runs the routine's destructors, which may stop other routines.
    if (h) h.destroy();
}

}  // namespace engine
