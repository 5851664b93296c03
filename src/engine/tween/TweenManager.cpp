/*
 * Runs value tweens and timelines of tweens, writing results through a pointer or a setter and
 * calling hooks along the way. Update steps the free tweens first and then the sequences, which
 * drive their children through MoveSequence. A tween is split over three arrays: slots_ and meta_
 * share a stable slot index, while core_ is a dense array reached through meta_.dense. Dying marks
 * the record, bumps the generation and queues the slot in retired_; Flush later destroys the
 * callbacks and frees the slot. Callbacks may create or kill tweens, so stepping code looks up
 * core_ again and checks for death after them.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace engine {
namespace {

// Steps of 1/60 do not add up to exactly 1 in floats; this close to an end counts as there.
constexpr float kEpsilon = 1e-5f;

// What LoopAt returns. finished is set only for a finite loop count, and t is then the position
// the last pass rests on.
struct LoopPoint {
    float t;  // normalised position in the current pass, already mirrored for yoyo
    bool finished;
};

// The value at the end of the last pass.
float FinalPosition(int32_t loops, LoopType type) {
    // Yoyo with 2 passes ends back at 0, with 3 it ends at 1. Endless tweens have no last pass and
    // are completed to 1.
    return loops > 0 && type == LoopType::Yoyo && loops % 2 == 0 ? 0.0f : 1.0f;
}

int32_t NormalizedLoops(int loops) {
    // -5 becomes -1 and 0 becomes 1, so the sign alone tells endless from finite and no count is
    // ever zero.
    return loops < 0 ? -1 : std::max(loops, 1);
}

TweenValue Lerp(const TweenValue& a, const TweenValue& b, float e) {
    // The exact end value matters more than one multiply: a + (b - a) * 1 may miss b.
    if (e == 1.0f) return b;
    TweenValue r;
    // e may lie outside 0 to 1 for eases that overshoot, so nothing is clamped. All four
    // components are blended; CopyOut takes only those the kind uses.
    for (int i = 0; i < 4; ++i) r.v[i] = a.v[i] + (b.v[i] - a.v[i]) * e;
    return r;
}

// dst must point to an object of the type that kind names, as exactly that type's size is written.
// A Vector2 tween leaves whatever follows its two floats untouched.
void CopyOut(void* dst, TweenKind kind, const TweenValue& v) {
    switch (kind) {
        case TweenKind::Float:
            std::memcpy(dst, v.v, sizeof(float));
            break;
        case TweenKind::Vector2:
            std::memcpy(dst, v.v, sizeof(Vector2));
            break;
        case TweenKind::Vector3:
        case TweenKind::Shake:
            std::memcpy(dst, v.v, sizeof(Vector3));
            break;
        case TweenKind::Quaternion:
        case TweenKind::Color:
            std::memcpy(dst, v.v, sizeof(TweenValue));
            break;
        case TweenKind::Callback:
            break;
    }
}

// Where a tween stands `time` seconds after its start.
inline LoopPoint LoopAt(float time, float duration, float inverse, int32_t loops, LoopType type) {
    if (loops == 1) {  // the common case, without a division
        // Also covers zero duration: the test then holds at time 0, so the tween finishes on its
        // first step.
        if (time >= duration - kEpsilon) return {1.0f, true};
        return {time * inverse, false};
    }
    const bool yoyo = type == LoopType::Yoyo;
    if (loops > 0 && time >= duration * static_cast<float>(loops) - kEpsilon)
        return {(yoyo && loops % 2 == 0) ? 0.0f : 1.0f, true};
    if (duration <= 0) return {1.0f, false};  // endless and zero-length: parked on the end
    // A pass boundary reached within epsilon already belongs to the next pass. Time is never
    // negative, so truncation is the floor.
    const int64_t pass = static_cast<int64_t>((time + kEpsilon) * inverse);
    // The clamp catches the epsilon above: with duration 0.5 and time 0.499995, pass is already 1
    // and the difference slightly negative, which becomes 0. For time 0.6, pass is 1 and t is 0.2,
    // or 0.8 once mirrored for yoyo.
    float t = std::clamp((time - static_cast<float>(pass) * duration) * inverse, 0.0f, 1.0f);
    if (yoyo && (pass & 1)) t = 1 - t;
    return {t, false};
}

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::SetCapacity(size_t tweens, size_t sequences) {
    slots_.Reserve(tweens);
    // meta_ and the free lists follow the real capacity of the slot containers rather than the
    // request. retired_, scratch_ and targets_ hold tweens and sequences alike, hence the sums
    // below.
    meta_.reserve(slots_.capacity());
    core_.reserve(tweens);
    freeTweens_.reserve(slots_.capacity());
    seqSlots_.Reserve(sequences);
    seqOrder_.reserve(sequences);
    freeSequences_.reserve(seqSlots_.capacity());
    retired_.reserve(tweens + sequences);
    scratch_.reserve(tweens + sequences);
    targets_.Reserve(tweens + sequences);
}

// ---- creation ----

uint32_t TweenManager::NewTween(TweenKind kind, float duration) {
    uint32_t slot;
    if (!freeTweens_.empty()) {
        slot = freeTweens_.back();
        freeTweens_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.Add());
        // meta_ must grow in step with slots_, since one slot number indexes both.
        meta_.emplace_back();
        // Room for each slot up front, so that Release can hand a slot back without allocating.
        if (freeTweens_.capacity() < slots_.capacity()) freeTweens_.reserve(slots_.capacity());
    }
    // Kills outside Update leave dead records behind; reclaim them rather than grow, as long
    // as that frees enough room to pay for the pass.
    if (core_.size() == core_.capacity() && busy_ == 0 && deadCores_ > core_.size() / 8) CompactCores();

    // A reused slot keeps the generation RetireTween moved on, so old ids stay dead. Its callables
    // were cleared by Release.
    TweenMeta& m = meta_[slot];
    m.dense = static_cast<uint32_t>(core_.size());
    m.link = TargetLink{};
    TweenSlot& s = slots_[slot];
    s.seqPrev = s.seqNext = kNone;
    s.seqStart = s.seqSpan = s.seqEnd = 0;
    // -1 differs from any clamped local time, so MoveSequence applies a child the first time even
    // at local time 0.
    s.seqLocal = -1;
    s.firedPass = 0;
    TweenCore& c = core_.emplace_back();
    c.slot = slot;
    c.kind = kind;
    c.duration = std::max(duration, 0.0f);
    // 0 avoids a division by zero; LoopAt returns for zero durations before it would use the
    // inverse.
    c.inverseDuration = c.duration > 0 ? 1 / c.duration : 0.0f;
    c.ease = defaultEase;
    c.overshoot = DefaultOvershoot(defaultEase);
    ++liveTweens_;
    return slot;
}

uint32_t TweenManager::NewShake(float duration, Vector3 strength, int vibrato, float randomness,
                                bool fadeOut) {
    const uint32_t slot = NewTween(TweenKind::Shake, duration);
    // splitmix step: consecutive shakes get unrelated seeds.
    shakeSeed_ += 0x9E3779B97F4A7C15ull;
    slots_[slot].shake = ShakeCurve(duration, strength, vibrato, randomness, fadeOut, shakeSeed_);
    TweenCore& c = core_[meta_[slot].dense];
    // The position Offset receives has been through the ease, so the default ease is replaced to
    // run the curve at an even pace.
    c.ease = Ease::Linear;
    c.overshoot = 0;
    return slot;
}

TweenHandle TweenManager::Shake(Vector3* value, float duration, Vector3 strength, int vibrato,
                                float randomness, bool fadeOut) {
    const uint32_t slot = NewShake(duration, strength, vibrato, randomness, fadeOut);
    core_[meta_[slot].dense].dst = value;
    // The value's address doubles as the target, so KillTarget(value) finds the shake until
    // SetTarget moves it to another group.
    Link(slot, value);
    return HandleOf(slot);
}

SequenceHandle TweenManager::Sequence() {
    uint32_t seq;
    if (!freeSequences_.empty()) {
        seq = freeSequences_.back();
        freeSequences_.pop_back();
    } else {
        seq = static_cast<uint32_t>(seqSlots_.Add());
        if (freeSequences_.capacity() < seqSlots_.capacity()) freeSequences_.reserve(seqSlots_.capacity());
    }
    SequenceSlot& s = seqSlots_[seq];
    s.flags = 0;
    s.loopType = LoopType::Restart;
    s.loops = 1;
    s.passesDone = 0;
    s.pass = 0;
    s.duration = s.passTime = s.playhead = s.lastTweenPos = 0;
    s.firstChild = s.lastChild = kNone;
    s.link = TargetLink{};
    // The generation lets StepSequence, KillAll and CompactSequenceOrder tell this sequence from a
    // later one in the same slot.
    seqOrder_.push_back({seq, s.generation});
    ++liveSequences_;
    return SequenceHandle(this, TweenId{seq | TweenId::kSequenceBit, s.generation});
}

// ---- lookups and settings ----

uint32_t TweenManager::LiveTween(TweenId id) const {
    // Tween and sequence slots are numbered separately, so a sequence id must be turned away
    // before its slot is looked up. A matching generation is the whole liveness test, as
    // RetireTween bumps it at once.
    if (!id.valid() || id.isSequence()) return kNone;
    const uint32_t slot = id.slot();
    return slot < meta_.size() && meta_[slot].generation == id.generation ? slot : kNone;
}

uint32_t TweenManager::LiveSequence(TweenId id) const {
    if (!id.isSequence()) return kNone;
    const uint32_t seq = id.slot();
    return seq < seqSlots_.size() && seqSlots_[seq].generation == id.generation ? seq : kNone;
}

uint32_t TweenManager::GenerationOf(uint32_t entry) const {
    // An entry is a slot number with kSequenceBit telling the two kinds apart: 0x80000003 is
    // sequence slot 3, plain 3 is tween slot 3.
    return (entry & TweenId::kSequenceBit) ? seqSlots_[entry & ~TweenId::kSequenceBit].generation
                                           : meta_[entry].generation;
}

bool TweenManager::IsActive(TweenId id) const {
    return LiveTween(id) != kNone || LiveSequence(id) != kNone;
}

void TweenManager::SetEase(TweenId id, Ease ease, float overshoot, float period) {
    const uint32_t slot = LiveTween(id);
    if (slot == kNone) return;
    TweenCore& c = core_[meta_[slot].dense];
    c.ease = ease;
    c.overshoot = overshoot;
    c.period = period;
}

void TweenManager::SetDelay(TweenId id, float seconds) {
    const uint32_t slot = LiveTween(id);
    if (slot == kNone) return;
    TweenCore& c = core_[meta_[slot].dense];
    if (c.flags & (kStarted | kChild)) {
        Log::Info("tween: SetDelay ignored, the tween has started or sits in a sequence");
        return;
    }
    c.delay = std::max(seconds, 0.0f);
}

void TweenManager::SetLoops(TweenId id, int loops, LoopType type) {
    if (const uint32_t slot = LiveTween(id); slot != kNone) {
        TweenCore& c = core_[meta_[slot].dense];
        if (c.flags & kChild) {
            Log::Info("tween: SetLoops ignored, the tween already sits in a sequence");
            return;
        }
        c.loops = NormalizedLoops(loops);
        c.loopType = type;
    } else if (const uint32_t seq = LiveSequence(id); seq != kNone) {
        // Allowed on a running sequence too; AdvanceSequence reads the count at the end of each
        // pass.
        seqSlots_[seq].loops = NormalizedLoops(loops);
        seqSlots_[seq].loopType = type;
    }
}

void TweenManager::SetTarget(TweenId id, const void* target) {
    uint32_t entry = kNone;
    if (const uint32_t slot = LiveTween(id); slot != kNone) {
        // Tweens in a sequence answer to the sequence's target only.
        if (core_[meta_[slot].dense].flags & kChild) return;
        entry = slot;
    } else if (const uint32_t seq = LiveSequence(id); seq != kNone) {
        entry = seq | TweenId::kSequenceBit;
    }
    if (entry == kNone) return;
    // Link overwrites the links without looking, so the entry has to leave its old list first.
    Unlink(entry);
    Link(entry, target);
}

// For a tween in a sequence the flag has no effect: StepTween skips children and StepSequence
// looks at the sequence's own flag.
void TweenManager::SetUpdate(TweenId id, bool unscaled) {
    uint8_t* flags = nullptr;
    if (const uint32_t slot = LiveTween(id); slot != kNone)
        flags = &core_[meta_[slot].dense].flags;
    else if (const uint32_t seq = LiveSequence(id); seq != kNone)
        flags = &seqSlots_[seq].flags;
    if (!flags) return;
    *flags = unscaled ? (*flags | kUnscaled) : (*flags & ~kUnscaled);
}

void TweenManager::SetHook(TweenId id, Hook hook, TweenCallback&& callback) {
    if (const uint32_t slot = LiveTween(id); slot != kNone) {
        TweenSlot& s = slots_[slot];
        TweenCallback& target = hook == Hook::Start      ? s.onStart
                                : hook == Hook::Update   ? s.onUpdate
                                : hook == Hook::Complete ? s.onComplete
                                                         : s.onKill;
        const uint8_t bit = hook == Hook::Start      ? kOnStart
                            : hook == Hook::Update   ? kOnUpdate
                            : hook == Hook::Complete ? kOnComplete
                                                     : kOnKill;
        // The bits record which callables are set, so steps can test one byte instead of touching
        // the slot. They are worked out before callback is moved from.
        uint8_t& callables = meta_[slot].callables;
        callables = callback ? (callables | bit) : (callables & ~bit);
        // Mirrored into the core record because Apply chooses its short path from that record
        // alone.
        if (hook == Hook::Update) {
            uint8_t& flags = core_[meta_[slot].dense].flags;
            flags = callback ? (flags | kHasOnUpdate) : (flags & ~kHasOnUpdate);
        }
        target = std::move(callback);
    } else if (const uint32_t seq = LiveSequence(id); seq != kNone) {
        SequenceSlot& s = seqSlots_[seq];
        TweenCallback& target = hook == Hook::Start      ? s.onStart
                                : hook == Hook::Update   ? s.onUpdate
                                : hook == Hook::Complete ? s.onComplete
                                                         : s.onKill;
        target = std::move(callback);
    }
}

bool TweenManager::SetPaused(TweenId id, bool paused) {
    uint8_t* flags = nullptr;
    // A child has no clock of its own to stop, so the call returns false and the sequence has to
    // be paused instead.
    if (const uint32_t slot = LiveTween(id); slot != kNone && !(core_[meta_[slot].dense].flags & kChild))
        flags = &core_[meta_[slot].dense].flags;
    else if (const uint32_t seq = LiveSequence(id); seq != kNone)
        flags = &seqSlots_[seq].flags;
    if (!flags) return false;
    *flags = paused ? (*flags | kPaused) : (*flags & ~kPaused);
    return true;
}

bool TweenManager::Pause(TweenId id) {
    return SetPaused(id, true);
}
bool TweenManager::Play(TweenId id) {
    return SetPaused(id, false);
}

// ---- target lists ----

TweenManager::TargetLink& TweenManager::LinkOf(uint32_t entry) {
    return (entry & TweenId::kSequenceBit) ? seqSlots_[entry & ~TweenId::kSequenceBit].link
                                           : meta_[entry].link;
}

// Pushes the entry at the front of the target's doubly linked list. targets_ knows only the head;
// the links live in the entries, so Unlink needs no walk through the list.
void TweenManager::Link(uint32_t entry, const void* target) {
    if (!target) return;
    const uint32_t head = targets_.Head(target);
    TargetLink& l = LinkOf(entry);
    l.target = target;
    l.prev = kNone;
    l.next = head;
    if (head != kNone) LinkOf(head).prev = entry;
    targets_.SetHead(target, entry);
}

void TweenManager::Unlink(uint32_t entry) {
    TargetLink& l = LinkOf(entry);
    if (!l.target) return;
    // Without a predecessor the entry is the head, and its successor, or kNone for a list of one,
    // takes over.
    if (l.prev == kNone)
        targets_.SetHead(l.target, l.next);
    else
        LinkOf(l.prev).next = l.next;
    if (l.next != kNone) LinkOf(l.next).prev = l.prev;
    // Cleared so that a second Unlink, such as RetireTween on a tween that has joined a sequence,
    // returns at once.
    l = TargetLink{};
}

// ---- update ----

void TweenManager::Update(float gameDelta, float unscaledDelta) {
    Busy busy(*this);
    // Time only runs forward: LoopAt's truncation needs a time that is not negative.
    gameDelta = std::max(gameDelta, 0.0f);
    unscaledDelta = std::max(unscaledDelta, 0.0f);
    // Bounds taken up front: whatever callbacks create now waits for the next update.
    const size_t tweens = core_.size();
    for (size_t i = 0; i < tweens; ++i) StepTween(i, gameDelta, unscaledDelta);
    const size_t sequences = seqOrder_.size();
    // Where a free tween and a sequence write the same value in one update, the later sequence
    // step wins.
    for (size_t i = 0; i < sequences; ++i) StepSequence(i, gameDelta, unscaledDelta);
    if (deadCores_ > 0) compactCores_ = true;
}

void TweenManager::StepTween(size_t i, float gameDelta, float realDelta) {
    TweenCore* c = &core_[i];
    if (c->flags & (kDead | kPaused | kChild)) return;
    float dt = (c->flags & kUnscaled) ? realDelta : gameDelta;
    if (!(c->flags & kStarted)) {
        if (c->delay > 0) {
            // The part of the step beyond the delay goes to the tween: with 0.01 left and a step
            // of 0.016, it starts at time 0.006.
            c->delay -= dt;
            if (c->delay > kEpsilon) return;
            dt = std::max(0.0f, -c->delay);
            c->delay = 0;
        }
        if (!StartTween(c->slot)) return;
        // The getter or onStart may have created tweens and reallocated core_. The index still
        // holds because NewTween appends.
        c = &core_[i];
    }
    c->time += dt;
    // Endless loops keep their clock small so float precision holds over a long session;
    // two passes keep yoyo's direction.
    if (c->loops < 0 && c->duration > 0 && c->time >= 2 * c->duration)
        c->time = std::fmod(c->time, 2 * c->duration);
    const LoopPoint p = LoopAt(c->time, c->duration, c->inverseDuration, c->loops, c->loopType);
    // Read before Apply, whose callbacks can leave c dangling.
    const uint32_t slot = c->slot;
    if (!Apply(static_cast<uint32_t>(i), p.t)) return;
    if (p.finished) FinishTween(slot);
}

// Runs once per tween, at its first step or when it is completed unstarted. The start value is
// read now rather than at creation, so a tween picks up wherever earlier ones left the value.
// Returns false if the getter or onStart killed the tween.
bool TweenManager::StartTween(uint32_t slot) {
    const uint32_t d = meta_[slot].dense;
    const uint8_t callables = meta_[slot].callables;
    TweenCore& c = core_[d];
    c.flags |= kStarted;
    TweenSlot& s = slots_[slot];
    if (!(c.flags & kFromSet)) {
        if (c.dst) {
            std::memcpy(c.from.v, c.dst, TweenValueSize(c.kind));
        } else if (callables & kGetter) {
            // Held in a local because the getter may reallocate core_, after which c is no longer
            // valid.
            const TweenValue v = s.getter();
            if (core_[d].flags & kDead) return false;
            core_[d].from = v;
        }
    }
    if (callables & kOnStart) {
        s.onStart();
        if (core_[d].flags & kDead) return false;
    }
    return true;
}

inline TweenValue TweenManager::ValueAt(const TweenCore& c, float e) const {
    if (c.kind == TweenKind::Quaternion || c.kind == TweenKind::Shake) return RotationOrShakeAt(c, e);
    return Lerp(c.from, c.to, e);
}

// e is the eased position. For a shake it is a point in time on the curve, whose offset is added
// to the start value; c.to plays no part.
TweenValue TweenManager::RotationOrShakeAt(const TweenCore& c, float e) const {
    if (c.kind == TweenKind::Shake)
        return PackTweenValue(UnpackTweenValue<Vector3>(c.from) + slots_[c.slot].shake.Offset(e));
    // The exact ends skip the slerp, so rounding cannot keep the rotation off its target.
    if (e == 0.0f) return c.from;
    if (e == 1.0f) return c.to;
    return PackTweenValue(Quaternion::SlerpUnclamped(UnpackTweenValue<Quaternion>(c.from),
                                                     UnpackTweenValue<Quaternion>(c.to), e));
}

// Writes the value at loop position t; false means a callback killed the tween and the caller must
// stop. A value that goes straight to memory without an onUpdate runs no game code, so that path
// needs no check afterwards.
inline bool TweenManager::Apply(uint32_t d, float t) {
    const TweenCore& c = core_[d];
    if (c.kind == TweenKind::Callback) return true;
    const TweenValue v = ValueAt(c, EaseValue(c.ease, t, c.overshoot, c.period));
    if (c.dst && !(c.flags & kHasOnUpdate)) {
        CopyOut(c.dst, c.kind, v);
        return true;
    }
    return Deliver(d, v);
}

bool TweenManager::Deliver(uint32_t d, const TweenValue& v) {
    // Setters and hooks are game code: they may create tweens (core_ moves) or kill this one.
    const TweenCore& c = core_[d];
    const uint32_t slot = c.slot;
    // This reference is kept across the callbacks while core_ is indexed anew, so the code relies
    // on slots_ not moving its elements when it grows.
    TweenSlot& s = slots_[slot];
    if (c.dst) {
        CopyOut(c.dst, c.kind, v);
    } else if (meta_[slot].callables & kSetter) {
        s.setter(v);
        if (core_[d].flags & kDead) return false;
    }
    if (core_[d].flags & kHasOnUpdate) {
        s.onUpdate();
        if (core_[d].flags & kDead) return false;
    }
    return true;
}

void TweenManager::FinishTween(uint32_t slot) {
    const uint8_t callables = meta_[slot].callables;
    // Retiring comes before the hooks, so they see the tween as inactive and cannot finish it
    // twice. The callbacks stay usable because they are only destroyed in Release.
    RetireTween(slot);
    TweenSlot& s = slots_[slot];
    if (callables & kOnComplete) s.onComplete();
    if (callables & kOnKill) s.onKill();
}

// Makes the tween's ids stale at once, but leaves callables, slot contents and child links alone
// for the hooks still to run. Must happen once per tween, or its slot would enter the free list
// twice.
void TweenManager::RetireTween(uint32_t slot) {
    TweenMeta& m = meta_[slot];
    core_[m.dense].flags |= kDead;
    ++deadCores_;
    ++m.generation;
    Unlink(slot);
    --liveTweens_;
    retired_.push_back(slot);
}

bool TweenManager::CompleteTween(uint32_t slot) {
    const uint32_t d = meta_[slot].dense;
    // Starting first gives the tween its start value and its onStart, and skips any remaining
    // delay. If a callback in there killed it, the call still returns true, as the id was live
    // when it came in.
    if (!(core_[d].flags & kStarted) && !StartTween(slot)) return true;
    const uint8_t callables = meta_[slot].callables;
    // Retired before the last write, so its callbacks cannot complete it a second time.
    RetireTween(slot);
    TweenSlot& s = slots_[slot];
    const TweenCore& c = core_[d];
    // The resting position goes in as the eased value, without passing through EaseValue. v is
    // computed before the setter runs, which may move core_.
    const TweenValue v = ValueAt(c, FinalPosition(c.loops, c.loopType));
    if (c.dst)
        CopyOut(c.dst, c.kind, v);
    else if (callables & kSetter)
        s.setter(v);
    if (callables & kOnUpdate) s.onUpdate();
    if (callables & kOnComplete) s.onComplete();
    if (callables & kOnKill) s.onKill();
    return true;
}

// ---- sequences ----

void TweenManager::AddToSequence(TweenId sequence, TweenId tween, Place place, float time) {
    const uint32_t seq = LiveSequence(sequence), slot = LiveTween(tween);
    if (seq == kNone || slot == kNone) {
        if (seq != kNone && tween.isSequence()) Log::Info("tween: sequences cannot be placed in sequences");
        return;
    }
    SequenceSlot& s = seqSlots_[seq];
    TweenCore& c = core_[meta_[slot].dense];
    if ((s.flags & kStarted) || (c.flags & (kStarted | kChild))) {
        Log::Info("tween: only unstarted tweens can be placed in an unstarted sequence");
        return;
    }
    // Leaves its target's list, since Kill refuses children and KillTarget could do nothing with
    // it.
    Unlink(slot);
    c.flags |= kChild;
    // An endless tween would hold the sequence forever.
    if (c.loops < 0) c.loops = 1;
    TweenSlot& ts = slots_[slot];
    const float pos = place == Place::Append ? s.duration
                      : place == Place::Join ? s.lastTweenPos
                                             : std::max(time, 0.0f);
    // Leaves out the delay, so a Join lines up with the place and not with the delayed start. In a
    // sequence 1.0 long, appending a tween with delay 0.5, duration 0.3 and 2 loops gives start
    // 1.5, span 0.6, end 2.1 and a new length of 2.1.
    s.lastTweenPos = pos;
    ts.seqStart = pos + c.delay;
    c.delay = 0;
    ts.seqSpan = c.duration * static_cast<float>(c.loops);
    ts.seqEnd = ts.seqStart + ts.seqSpan;
    s.duration = std::max(s.duration, ts.seqEnd);
    InsertChild(seq, slot);
}

void TweenManager::AddCallback(TweenId sequence, bool append, float time, TweenCallback&& callback) {
    const uint32_t seq = LiveSequence(sequence);
    if (seq == kNone) return;
    SequenceSlot& s = seqSlots_[seq];
    if (s.flags & kStarted) {
        Log::Info("tween: callbacks can only be placed in an unstarted sequence");
        return;
    }
    const float pos = append ? s.duration : std::max(time, 0.0f);
    // A callback is a zero-length tween whose completion is the call: it then orders with
    // the tweens by start time and shares their bookkeeping.
    const uint32_t slot = NewTween(TweenKind::Callback, 0);
    // Keeps StepTween from finishing the zero-length tween at the next update.
    core_[meta_[slot].dense].flags |= kChild;
    // Tested before the move below. An empty callback leaves a silent marker that can still
    // lengthen the sequence.
    if (callback) meta_[slot].callables |= kOnComplete;
    TweenSlot& ts = slots_[slot];
    ts.seqStart = ts.seqEnd = pos;
    ts.onComplete = std::move(callback);
    // lastTweenPos stays as it is, so a later Join still pairs with the last tween and not with
    // the callback.
    s.duration = std::max(s.duration, pos);
    InsertChild(seq, slot);
}

void TweenManager::AddInterval(TweenId sequence, float seconds, bool prepend) {
    const uint32_t seq = LiveSequence(sequence);
    if (seq == kNone) return;
    SequenceSlot& s = seqSlots_[seq];
    if (s.flags & kStarted) {
        Log::Info("tween: intervals can only be added to an unstarted sequence");
        return;
    }
    seconds = std::max(seconds, 0.0f);
    if (prepend) {
        // Everything shifts by the same amount, so the start order holds without sorting:
        // prepending 0.5 moves a child from 1.0-1.6 to 1.5-2.1.
        for (uint32_t c = s.firstChild; c != kNone; c = slots_[c].seqNext) {
            slots_[c].seqStart += seconds;
            slots_[c].seqEnd += seconds;
        }
        s.lastTweenPos += seconds;
    }
    // An appended interval is nothing but extra length: the next Append starts after it, and at
    // the end it keeps each pass running longer.
    s.duration += seconds;
}

float TweenManager::SequenceDuration(TweenId sequence) const {
    const uint32_t seq = LiveSequence(sequence);
    // The length of one pass; loops are not counted.
    return seq == kNone ? 0.0f : seqSlots_[seq].duration;
}

void TweenManager::InsertChild(uint32_t seq, uint32_t tween) {
    // Stable order by start time: ties keep the order they were added in.
    SequenceSlot& s = seqSlots_[seq];
    TweenSlot& ts = slots_[tween];
    // Searching from the back ends at once for children added in time order.
    uint32_t after = s.lastChild;
    while (after != kNone && slots_[after].seqStart > ts.seqStart) after = slots_[after].seqPrev;
    ts.seqPrev = after;
    ts.seqNext = after == kNone ? s.firstChild : slots_[after].seqNext;
    if (after == kNone)
        s.firstChild = tween;
    else
        slots_[after].seqNext = tween;
    if (ts.seqNext == kNone)
        s.lastChild = tween;
    else
        slots_[ts.seqNext].seqPrev = tween;
}

void TweenManager::StepSequence(size_t order, float gameDelta, float realDelta) {
    // Copied, since callbacks may add sequences and reallocate seqOrder_.
    const SequenceRef ref = seqOrder_[order];
    SequenceSlot& s = seqSlots_[ref.slot];
    if (s.generation != ref.generation || (s.flags & (kDead | kPaused))) return;
    const uint32_t seq = ref.slot;
    const float dt = (s.flags & kUnscaled) ? realDelta : gameDelta;
    if (!(s.flags & kStarted) && !StartSequence(seq)) return;
    const Progress p = AdvanceSequence(seq, dt);
    if (p == Progress::Died) return;
    // Follows the children, so the hook sees their new values; on the last step it still runs
    // before onComplete.
    if (s.onUpdate) {
        s.onUpdate();
        if (!SequenceAlive(seq)) return;
    }
    if (p == Progress::Finished) FinishSequence(seq);
}

bool TweenManager::StartSequence(uint32_t seq) {
    SequenceSlot& s = seqSlots_[seq];
    s.flags |= kStarted;
    // Starts at 1 because 0 is what a child's firedPass holds before its completion has fired.
    s.pass = 1;
    s.passTime = s.playhead = 0;
    if (s.onStart) s.onStart();
    return SequenceAlive(seq);
}

// Spends dt pass by pass, stopping exactly on each end so that a long step skips no callback
// there. A yoyo of length 1 at passTime 0.9 with dt 0.25 uses 0.1 to reach the end, turns round
// and has 0.15 left, which puts the playhead at 0.85.
TweenManager::Progress TweenManager::AdvanceSequence(uint32_t seq, float dt) {
    SequenceSlot& s = seqSlots_[seq];
    for (;;) {
        const bool forward = s.loopType == LoopType::Restart || (s.passesDone & 1) == 0;
        const float left = s.duration - s.passTime;
        if (dt + kEpsilon < left) {
            s.passTime += dt;
            const float at = forward ? s.passTime : s.duration - s.passTime;
            return MoveSequence(seq, at, forward, false) ? Progress::Running : Progress::Died;
        }
        // A dt that falls short of the end by less than epsilon would come out slightly negative.
        dt = std::max(0.0f, dt - left);
        if (!MoveSequence(seq, forward ? s.duration : 0.0f, forward, false)) return Progress::Died;
        ++s.passesDone;
        // Not an equality test, because SetLoops may have lowered the count below the passes
        // already done.
        if (s.loops > 0 && s.passesDone >= s.loops) return Progress::Finished;
        if (s.loops < 0) s.passesDone &= 1;  // only yoyo's direction matters
        s.passTime = 0;
        ++s.pass;
        // Placed after the finish test, so a finished sequence keeps its end values. Yoyo needs no
        // rewind, as its next pass starts where this one ended.
        if (s.loopType == LoopType::Restart && !RewindSequence(seq)) return Progress::Died;
        // An empty timeline loops once per update rather than forever.
        if (dt <= kEpsilon || s.duration <= kEpsilon) return Progress::Running;
    }
}

// Puts the playhead at to and brings the children along; false means the sequence died in a
// callback. Children start only in forward moves, which is enough because the first pass runs
// forward to its end before any backward one. silent holds back the children's onComplete, not
// their values or other hooks.
bool TweenManager::MoveSequence(uint32_t seq, float to, bool forward, bool silent) {
    SequenceSlot& s = seqSlots_[seq];
    s.playhead = to;
    // Forward in start order and backward in reverse, so that of several tweens on one value
    // the one that owns the playhead's position writes last.
    uint32_t child = forward ? s.firstChild : s.lastChild;
    while (child != kNone) {
        TweenSlot& cs = slots_[child];
        const uint32_t next = forward ? cs.seqNext : cs.seqPrev;
        const uint32_t d = meta_[child].dense;
        if (forward && !(core_[d].flags & kStarted) && to + kEpsilon >= cs.seqStart) {
            // A child only dies with its sequence.
            if (!StartTween(child) || !SequenceAlive(seq)) return false;
        }
        if (core_[d].flags & kStarted) {
            // Clamped so that a child the playhead has passed rests exactly on its end. With start
            // 0.5 and span 1, a playhead at 0.8 gives 0.3 and one at 2 gives 1.
            const float local = std::clamp(to - cs.seqStart, 0.0f, cs.seqSpan);
            // An unchanged local time means the child is resting, so it neither overwrites a value
            // another tween now owns nor calls onUpdate.
            if (local != cs.seqLocal) {
                cs.seqLocal = local;
                const TweenCore& c = core_[d];
                // p.finished goes unused: children stay alive for further passes and retire with
                // the sequence.
                const LoopPoint p = LoopAt(local, c.duration, c.inverseDuration, c.loops, c.loopType);
                if (!Apply(d, p.t) || !SequenceAlive(seq)) return false;
            }
        }
        // Marking the pass, rather than comparing with where the playhead came from, keeps
        // each callback to one call per pass even when a callback completes the sequence
        // halfway through this move.
        if (forward && !silent && cs.firedPass != s.pass && cs.seqEnd <= to + kEpsilon) {
            // Has to be set before the call, because completing the sequence from inside it runs
            // this loop again.
            cs.firedPass = s.pass;
            if (meta_[child].callables & kOnComplete) {
                cs.onComplete();
                if (!SequenceAlive(seq)) return false;
            }
        }
        child = next;
    }
    return true;
}

// Puts started children back on their start for the next Restart pass. They stay started, so the
// start value is not read again and onStart does not repeat.
bool TweenManager::RewindSequence(uint32_t seq) {
    SequenceSlot& s = seqSlots_[seq];
    s.playhead = 0;
    // Reverse order, so the earliest tween on a shared value leaves its start value.
    for (uint32_t child = s.lastChild; child != kNone;) {
        TweenSlot& cs = slots_[child];
        const uint32_t prev = cs.seqPrev;
        const uint32_t d = meta_[child].dense;
        if ((core_[d].flags & kStarted) && cs.seqLocal != 0) {
            cs.seqLocal = 0;
            const TweenCore& c = core_[d];
            const LoopPoint p = LoopAt(0, c.duration, c.inverseDuration, c.loops, c.loopType);
            if (!Apply(d, p.t) || !SequenceAlive(seq)) return false;
        }
        child = prev;
    }
    return true;
}

// Ends the current pass, then jumps to where the last pass would rest; passes in between are
// skipped along with their callbacks. A yoyo with 3 loops completed in its second pass goes to 0,
// then silently to the full length, as the third pass runs forward. Returns true even if a
// callback ended the sequence on the way.
bool TweenManager::CompleteSequence(uint32_t seq) {
    SequenceSlot& s = seqSlots_[seq];
    if (!(s.flags & kStarted) && !StartSequence(seq)) return true;
    const bool forward = s.loopType == LoopType::Restart || (s.passesDone & 1) == 0;
    if (s.loops < 0) {
        // Endless: the forward end of the current pass. From a backward yoyo pass, that is a
        // jump, not a pass over the callbacks.
        if (!MoveSequence(seq, s.duration, true, !forward)) return true;
    } else {
        if (!MoveSequence(seq, forward ? s.duration : 0.0f, forward, false)) return true;
        const int32_t last = s.loops - 1;
        const bool lastForward = s.loopType == LoopType::Restart || (last & 1) == 0;
        if (s.passesDone != last && lastForward != forward &&
            !MoveSequence(seq, lastForward ? s.duration : 0.0f, lastForward, true))
            return true;
    }
    FinishSequence(seq);
    return true;
}

void TweenManager::FinishSequence(uint32_t seq) {
    // Retired first, so the hooks find the sequence inactive and cannot complete it again.
    RetireSequence(seq);
    if (seqSlots_[seq].onComplete) seqSlots_[seq].onComplete();
    RunKillHooks(seq);
}

void TweenManager::RetireSequence(uint32_t seq) {
    SequenceSlot& s = seqSlots_[seq];
    s.flags |= kDead;
    ++s.generation;
    Unlink(seq | TweenId::kSequenceBit);
    --liveSequences_;
    ++deadSequences_;
    retired_.push_back(seq | TweenId::kSequenceBit);
    // Ids of the children go stale together with the sequence's own.
    for (uint32_t c = s.firstChild; c != kNone; c = slots_[c].seqNext) RetireTween(c);
}

void TweenManager::RunKillHooks(uint32_t seq) {
    // The child list stays intact until the sequence is recycled.
    SequenceSlot& s = seqSlots_[seq];
    // Children's hooks run in start order, before the sequence's own.
    for (uint32_t c = s.firstChild; c != kNone; c = slots_[c].seqNext)
        if (meta_[c].callables & kOnKill) slots_[c].onKill();
    if (s.onKill) s.onKill();
}

// ---- control ----

bool TweenManager::Kill(TweenId id, bool complete) {
    Busy busy(*this);
    if (const uint32_t slot = LiveTween(id); slot != kNone) {
        // A child cannot be taken out alone; MoveSequence relies on children living as long as
        // their sequence.
        if (core_[meta_[slot].dense].flags & kChild) return false;
        if (complete) return CompleteTween(slot);
        const bool hook = meta_[slot].callables & kOnKill;
        RetireTween(slot);
        if (hook) slots_[slot].onKill();
        return true;
    }
    if (const uint32_t seq = LiveSequence(id); seq != kNone) {
        if (complete) return CompleteSequence(seq);
        RetireSequence(seq);
        RunKillHooks(seq);
        return true;
    }
    return false;
}

bool TweenManager::Complete(TweenId id) {
    return Kill(id, true);
}

int TweenManager::KillTarget(const void* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    // Callbacks may kill or start tweens of the same target: work from a snapshot and let
    // the generations tell which entries are still the ones we saw.
    const size_t base = scratch_.size();
    for (uint32_t e = targets_.Head(target); e != kNone; e = LinkOf(e).next)
        scratch_.push_back(TweenId{e, GenerationOf(e)});
    const size_t end = scratch_.size();
    int count = 0;
    // Indices and a base, not iterators and a cleared list: a callback may call KillTarget or
    // KillAll again, which pushes its own entries above end and trims them off afterwards. Entries
    // that died meanwhile make Kill return false and are not counted.
    for (size_t i = base; i < end; ++i)
        if (Kill(scratch_[i], complete)) ++count;
    scratch_.resize(base);
    return count;
}

void TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    const size_t base = scratch_.size();
    // Children are left out because Kill refuses them; their sequence takes them along.
    for (const TweenCore& c : core_)
        if (!(c.flags & (kDead | kChild))) scratch_.push_back(TweenId{c.slot, meta_[c.slot].generation});
    for (const SequenceRef& r : seqOrder_)
        if (seqSlots_[r.slot].generation == r.generation)
            scratch_.push_back(TweenId{r.slot | TweenId::kSequenceBit, r.generation});
    const size_t end = scratch_.size();
    // Works on the snapshot alone, so tweens started by callbacks here are not touched by this
    // loop.
    for (size_t i = base; i < end; ++i) Kill(scratch_[i], complete);
    scratch_.resize(base);
}

// ---- recycling ----

void TweenManager::Flush() {
    // Destroying a callback runs its captures' destructors, which may call back in.
    ++busy_;
    while (!retired_.empty()) {
        const uint32_t entry = retired_.back();
        // Popped before Release, as destructors in there may retire more entries, which this loop
        // then picks up.
        retired_.pop_back();
        Release(entry);
    }
    --busy_;
    // Update walks every record anyway, so compacting there is free; elsewhere only the tail
    // is trimmed, which keeps a kill O(1). NewTween reclaims the rest when the array is full.
    if (compactCores_) {
        CompactCores();
        compactCores_ = false;
    } else {
        while (!core_.empty() && (core_.back().flags & kDead)) {
            core_.pop_back();
            --deadCores_;
        }
    }
    if (deadSequences_ > 0) CompactSequenceOrder();
}

void TweenManager::Release(uint32_t entry) {
    if (entry & TweenId::kSequenceBit) {
        const uint32_t seq = entry & ~TweenId::kSequenceBit;
        SequenceSlot& s = seqSlots_[seq];
        s.onStart = nullptr;
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.onKill = nullptr;
        // The list can be dropped because RetireSequence queued each child in retired_ separately.
        s.firstChild = s.lastChild = kNone;
        freeSequences_.push_back(seq);
        return;
    }
    TweenMeta& m = meta_[entry];
    if (const uint8_t callables = m.callables) {
        m.callables = 0;
        TweenSlot& s = slots_[entry];
        if (callables & kSetter) s.setter = nullptr;
        if (callables & kGetter) s.getter = nullptr;
        if (callables & kOnStart) s.onStart = nullptr;
        if (callables & kOnUpdate) s.onUpdate = nullptr;
        if (callables & kOnComplete) s.onComplete = nullptr;
        if (callables & kOnKill) s.onKill = nullptr;
    }
    // Looked up again: the destructors above may have started tweens and grown meta_.
    meta_[entry].dense = kNone;
    // Comes last, so a destructor above that starts a tween cannot be given this slot while it is
    // still being emptied.
    freeTweens_.push_back(entry);
}

void TweenManager::CompactCores() {
    // Stable, so tweens keep updating in creation order.
    size_t j = 0;
    for (size_t i = 0; i < core_.size(); ++i) {
        // A dead record's slot may already hold a new tween, so its meta_ entry is left alone.
        if (core_[i].flags & kDead) continue;
        if (i != j) core_[j] = core_[i];
        meta_[core_[j].slot].dense = static_cast<uint32_t>(j);
        ++j;
    }
    core_.erase(core_.begin() + static_cast<std::ptrdiff_t>(j), core_.end());
    deadCores_ = 0;
}

void TweenManager::CompactSequenceOrder() {
    // RetireSequence bumps the generation, so a mismatch marks a dead entry. The rest keep their
    // order, and with it the order they update in.
    std::erase_if(seqOrder_,
                  [this](const SequenceRef& r) { return seqSlots_[r.slot].generation != r.generation; });
    deadSequences_ = 0;
}

}  // namespace engine
