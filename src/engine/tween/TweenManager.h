#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/InplaceFunction.h"
#include "engine/Math.h"
#include "engine/tween/ChunkedArray.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/ShakeCurve.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenId.h"
#include "engine/tween/TweenTargetIndex.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// What the accessor factories accept: a getter of a tweenable value, and a setter taking it.
template <typename Getter>
using TweenGetterValue = std::decay_t<std::invoke_result_t<Getter&>>;
template <typename Getter>
concept TweenGetter = std::invocable<Getter&> && TweenValueType<TweenGetterValue<Getter>>;
template <typename Getter, typename T>
concept TweenGetterOf = TweenGetter<Getter> && std::same_as<TweenGetterValue<Getter>, T>;
template <typename Setter, typename T>
concept TweenSetter = std::invocable<Setter&, T>;

// Runs every tween and sequence of a world. The world calls Update once per frame.
//
// Timing:
// - A tween created before an Update advances by that update's delta; one created while
//   Update runs (from a callback) starts in the next one.
// - A tween finishes in the update where its time since the start reaches duration * loops
//   (within 1e-5 s, so 60 steps of 1/60 finish a one-second tween); it then sits exactly on
//   its end value and OnComplete runs once. A zero-length tween finishes in its first update.
// - The delay runs first. The update that uses it up starts the tween with the leftover time:
//   the start value is read then (getter or variable) and OnStart runs.
// - Endless loops never complete on their own.
// - Each frame the tweens update in creation order, then the sequences, so a later tween on
//   the same value wins.
// - OnKill runs whenever a tween goes away: killed, completed or finished.
//
// Kill, Complete and the rest may be called from any callback, including the tween's own;
// a dead tween's storage is only recycled once the outermost call into the manager returns.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();  // drops everything without running any callback
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Ease of tweens created from now on, until they set their own.
    Ease defaultEase = Ease::OutQuad;

    // Pre-sizes the pools so that a frame with up to this many live tweens and sequences
    // (tweens placed in sequences and sequence callbacks count as tweens) allocates nothing.
    // The pools still grow past it when needed.
    void SetCapacity(size_t tweens, size_t sequences);
    // Seeds the generator every Shake draws from.
    void SeedShakes(uint64_t seed) { shakeSeed_ = seed; }

    // Tweens a variable from the value it holds at the start to `to`. The variable also
    // becomes the tween's target; it must outlive the tween.
    template <TweenValueType T>
    TweenHandle To(T* value, std::type_identity_t<T> to, float duration);
    template <TweenValueType T>
    TweenHandle FromTo(T* value, std::type_identity_t<T> from, std::type_identity_t<T> to, float duration);
    // Tweens through accessors: the getter is read once, at the start, the setter is called
    // on every update. Each callable may capture up to 48 bytes.
    template <TweenGetter Getter, TweenSetter<TweenGetterValue<Getter>> Setter>
    TweenHandle To(Getter getter, Setter setter, TweenGetterValue<Getter> to, float duration);
    template <TweenValueType T, TweenSetter<T> Setter>
    TweenHandle FromTo(Setter setter, T from, std::type_identity_t<T> to, float duration);

    // Shakes a value around the value it holds at the start and ends exactly on it; see
    // ShakeCurve. Runs linearly unless given an ease. vibrato: shakes per second; randomness:
    // degrees a shake may stray from straight back-and-forth.
    TweenHandle Shake(Vector3* value, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
    template <TweenGetterOf<Vector3> Getter, TweenSetter<Vector3> Setter>
    TweenHandle Shake(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);

    SequenceHandle Sequence();

    // gameDelta drives ordinary tweens, unscaledDelta those set to SetUpdate(true).
    void Update(float gameDelta, float unscaledDelta);

    bool IsActive(TweenId id) const;
    // Starts fetching what killing `id` reads, for a caller about to do it on a big scene.
    void Prefetch(TweenId id) const {
        if (id.valid() && !id.isSequence() && id.slot() < meta_.size()) __builtin_prefetch(&meta_[id.slot()]);
    }
    // Stops a tween or sequence where it is (OnKill runs, OnComplete does not); with complete,
    // same as Complete. A sequence takes its tweens with it. Tweens placed in a sequence
    // cannot be killed on their own. Returns whether anything was alive to kill.
    bool Kill(TweenId id, bool complete = false);
    // Jumps to the end (the end of the current pass for endless loops), runs OnComplete once,
    // then the tween is gone. A sequence runs the rest of its current pass, so callbacks it
    // has not passed yet still fire, then snaps its tweens to where its last pass ends.
    bool Complete(TweenId id);
    // Kill or Complete for everything started with this target; returns how many.
    int KillTarget(const void* target, bool complete = false);
    int CompleteTarget(const void* target) { return KillTarget(target, true); }
    void KillAll(bool complete = false);
    bool Pause(TweenId id);
    bool Play(TweenId id);

    // Live tweens, including those placed in sequences and sequence callbacks.
    size_t tweenCount() const { return liveTweens_; }
    size_t sequenceCount() const { return liveSequences_; }

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    static constexpr uint32_t kNone = TweenTargetIndex::kNone;

    enum Flag : uint8_t {
        kStarted = 1,
        kDead = 2,
        kPaused = 4,
        kUnscaled = 8,
        kChild = 16,        // placed in a sequence
        kHasOnUpdate = 32,  // spares Update a look at the cold slot
        kFromSet = 64,      // the start value was given, do not read it at the start
    };
    // Which callables of a slot are set, so that killing and recycling skip the empty ones
    // without touching their cache lines.
    enum Callable : uint8_t {
        kSetter = 1,
        kGetter = 2,
        kOnStart = 4,
        kOnUpdate = 8,
        kOnComplete = 16,
        kOnKill = 32,
    };
    enum class Hook : uint8_t { Start, Update, Complete, Kill };
    enum class Place : uint8_t { Append, Join, Insert };

    // What Update touches per tween, dense and in update order.
    struct TweenCore {
        TweenValue from, to;
        void* dst = nullptr;  // the variable of To(T*, ...); null when a setter is used
        float time = 0;       // seconds since the start
        float delay = 0;      // seconds left before the start
        float duration = 0;
        float inverseDuration = 0;  // 0 for zero-length tweens
        float overshoot = 0, period = 0;
        int32_t loops = 1;  // passes, -1 endless
        uint32_t slot = 0;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        TweenKind kind = TweenKind::Float;
        uint8_t flags = 0;
    };
    // Membership of a tween or sequence in its target's list; linked while target is set.
    struct TargetLink {
        const void* target = nullptr;
        uint32_t prev = kNone, next = kNone;
    };
    // What killing a tween by handle or target touches, small and dense so that it stays in
    // cache with many live tweens. Indexed by slot.
    struct TweenMeta {
        uint32_t generation = 1;
        uint32_t dense = kNone;  // index into core_
        TargetLink link;
        uint8_t callables = 0;
    };
    // The rest of a tween. Slots never move, so a callback may run while others are created.
    struct TweenSlot {
        uint32_t seqPrev = kNone, seqNext = kNone;  // siblings, for tweens placed in a sequence
        float seqStart = 0, seqSpan = 0, seqEnd = 0;
        float seqLocal = -1;     // local time last applied by the sequence
        uint32_t firedPass = 0;  // sequence pass in which OnComplete last ran
        InplaceFunction<void(const TweenValue&)> setter;
        InplaceFunction<TweenValue()> getter;
        TweenCallback onStart, onUpdate, onComplete, onKill;
        ShakeCurve shake;
    };
    struct SequenceSlot {
        uint32_t generation = 1;
        uint8_t flags = 0;
        LoopType loopType = LoopType::Restart;
        int32_t loops = 1, passesDone = 0;
        uint32_t pass = 0;       // serial of the current pass
        float duration = 0;      // of one pass
        float passTime = 0;      // seconds into the current pass
        float playhead = 0;      // timeline position, runs backwards in yoyo's even passes
        float lastTweenPos = 0;  // where Join places
        uint32_t firstChild = kNone, lastChild = kNone;  // ordered by start time
        TargetLink link;
        TweenCallback onStart, onUpdate, onComplete, onKill;
    };
    struct SequenceRef {
        uint32_t slot, generation;
    };
    enum class Progress : uint8_t { Running, Finished, Died };

    // Defers recycling of dead tweens until no call into the manager is on the stack.
    struct Busy {
        explicit Busy(TweenManager& m) : manager(m) { ++m.busy_; }
        ~Busy() {
            if (--manager.busy_ == 0) manager.Flush();
        }
        TweenManager& manager;
    };

    // Creation.
    uint32_t NewTween(TweenKind kind, float duration);
    uint32_t NewShake(float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut);
    TweenHandle HandleOf(uint32_t slot) { return TweenHandle(this, TweenId{slot, meta_[slot].generation}); }
    template <TweenValueType T, typename Setter>
    void SetSetter(uint32_t slot, Setter&& setter);
    template <TweenValueType T, typename Getter>
    void SetGetter(uint32_t slot, Getter&& getter);

    // Settings, reached through the handles.
    void SetEase(TweenId id, Ease ease, float overshoot, float period);
    void SetDelay(TweenId id, float seconds);
    void SetLoops(TweenId id, int loops, LoopType type);
    void SetTarget(TweenId id, const void* target);
    void SetUpdate(TweenId id, bool unscaled);
    void SetHook(TweenId id, Hook hook, TweenCallback&& callback);
    void AddToSequence(TweenId sequence, TweenId tween, Place place, float time);
    void AddCallback(TweenId sequence, bool append, float time, TweenCallback&& callback);
    void AddInterval(TweenId sequence, float seconds, bool prepend);
    float SequenceDuration(TweenId sequence) const;

    uint32_t LiveTween(TweenId id) const;
    uint32_t LiveSequence(TweenId id) const;
    uint32_t GenerationOf(uint32_t entry) const;
    bool SetPaused(TweenId id, bool paused);

    // Target lists; an entry is a TweenId index.
    TargetLink& LinkOf(uint32_t entry);
    void Link(uint32_t entry, const void* target);
    void Unlink(uint32_t entry);

    // Tweens.
    void StepTween(size_t dense, float gameDelta, float realDelta);
    bool StartTween(uint32_t slot);  // false when the tween died in a callback
    bool Apply(uint32_t dense, float t);
    TweenValue ValueAt(const TweenCore& c, float eased) const;
    TweenValue RotationOrShakeAt(const TweenCore& c, float eased) const;
    bool Deliver(uint32_t dense, const TweenValue& value);
    bool CompleteTween(uint32_t slot);
    void FinishTween(uint32_t slot);
    void RetireTween(uint32_t slot);

    // Sequences.
    void StepSequence(size_t order, float gameDelta, float realDelta);
    bool StartSequence(uint32_t seq);
    Progress AdvanceSequence(uint32_t seq, float dt);
    bool MoveSequence(uint32_t seq, float to, bool forward, bool silent);
    bool RewindSequence(uint32_t seq);
    void InsertChild(uint32_t seq, uint32_t tween);
    bool CompleteSequence(uint32_t seq);
    void FinishSequence(uint32_t seq);
    void RetireSequence(uint32_t seq);
    void RunKillHooks(uint32_t seq);
    bool SequenceAlive(uint32_t seq) const { return !(seqSlots_[seq].flags & kDead); }

    // Recycling.
    void Flush();
    void Release(uint32_t entry);
    void CompactCores();
    void CompactSequenceOrder();

    std::vector<TweenCore> core_;
    std::vector<TweenMeta> meta_;
    ChunkedArray<TweenSlot> slots_;
    std::vector<uint32_t> freeTweens_;
    ChunkedArray<SequenceSlot> seqSlots_;
    std::vector<SequenceRef> seqOrder_;
    std::vector<uint32_t> freeSequences_;
    TweenTargetIndex targets_;
    std::vector<uint32_t> retired_;  // entries dead but not yet recycled
    std::vector<TweenId> scratch_;   // snapshots for KillTarget and KillAll, used as a stack
    size_t deadCores_ = 0;
    size_t deadSequences_ = 0;
    size_t liveTweens_ = 0;
    size_t liveSequences_ = 0;
    int busy_ = 0;
    bool compactCores_ = false;
    uint64_t shakeSeed_ = 0x5EED5EED5EED5EEDull;
};

template <TweenValueType T, typename Setter>
void TweenManager::SetSetter(uint32_t slot, Setter&& setter) {
    slots_[slot].setter = [f = std::forward<Setter>(setter)](const TweenValue& v) mutable {
        f(UnpackTweenValue<T>(v));
    };
    meta_[slot].callables |= kSetter;
}

template <TweenValueType T, typename Getter>
void TweenManager::SetGetter(uint32_t slot, Getter&& getter) {
    slots_[slot].getter = [g = std::forward<Getter>(getter)]() mutable { return PackTweenValue<T>(g()); };
    meta_[slot].callables |= kGetter;
}

template <TweenValueType T>
TweenHandle TweenManager::To(T* value, std::type_identity_t<T> to, float duration) {
    const uint32_t slot = NewTween(TweenTraits<T>::kind, duration);
    TweenCore& c = core_[meta_[slot].dense];
    c.dst = value;
    c.to = PackTweenValue(to);
    Link(slot, value);
    return HandleOf(slot);
}

template <TweenValueType T>
TweenHandle TweenManager::FromTo(T* value, std::type_identity_t<T> from, std::type_identity_t<T> to,
                                 float duration) {
    TweenHandle h = To(value, to, duration);
    TweenCore& c = core_[meta_[h.id().slot()].dense];
    c.from = PackTweenValue(from);
    c.flags |= kFromSet;
    return h;
}

template <TweenGetter Getter, TweenSetter<TweenGetterValue<Getter>> Setter>
TweenHandle TweenManager::To(Getter getter, Setter setter, TweenGetterValue<Getter> to, float duration) {
    using T = TweenGetterValue<Getter>;
    const uint32_t slot = NewTween(TweenTraits<T>::kind, duration);
    SetGetter<T>(slot, std::move(getter));
    SetSetter<T>(slot, std::move(setter));
    core_[meta_[slot].dense].to = PackTweenValue(to);
    return HandleOf(slot);
}

template <TweenValueType T, TweenSetter<T> Setter>
TweenHandle TweenManager::FromTo(Setter setter, T from, std::type_identity_t<T> to, float duration) {
    const uint32_t slot = NewTween(TweenTraits<T>::kind, duration);
    SetSetter<T>(slot, std::move(setter));
    TweenCore& c = core_[meta_[slot].dense];
    c.from = PackTweenValue(from);
    c.to = PackTweenValue(to);
    c.flags |= kFromSet;
    return HandleOf(slot);
}

template <TweenGetterOf<Vector3> Getter, TweenSetter<Vector3> Setter>
TweenHandle TweenManager::Shake(Getter getter, Setter setter, float duration, Vector3 strength, int vibrato,
                                float randomness, bool fadeOut) {
    const uint32_t slot = NewShake(duration, strength, vibrato, randomness, fadeOut);
    SetGetter<Vector3>(slot, std::move(getter));
    SetSetter<Vector3>(slot, std::move(setter));
    return HandleOf(slot);
}

}  // namespace engine
