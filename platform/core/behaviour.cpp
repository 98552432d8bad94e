/*
 * Forwards a behaviour's timed sequences, object searches and frame times to its engine. Sequences
 * are started with the behaviour as owner, which lets stopAllSequences end them together. Without
 * an engine the calls do nothing or return an empty result, and fixedDeltaTime falls back to the
 * constant step.
 */
#include "platform/core/behaviour.h"

#include "platform/core/engine.h"

namespace ew {

SequenceHandle Behaviour::startSequence(Sequence seq) {
    if (!engine_ || !object_ || !object_->activeInHierarchy()) return {};  // hidden objects run no sequences
    return engine_->scheduler().start(this, std::move(seq));
}

void Behaviour::stopSequence(SequenceHandle& h) {
    if (engine_) engine_->scheduler().stop(h);
    // Emptied so that the caller's variable no longer refers to the stopped sequence; copies of
    // the handle stay as they are.
    h = {};
}

void Behaviour::stopAllSequences() {
    if (engine_) engine_->scheduler().stopAll(this);
}

bool Behaviour::sequenceRunning(SequenceHandle h) const { return engine_ && engine_->scheduler().running(h); }

namespace {
// fn is taken by value so that it lives in the coroutine across the waits. With delay 0.5 and
// interval 2 it runs at about 0.5, 2.5 and 4.5 s.
Sequence repeatSequence(double delay, double interval, std::function<void()> fn) {
    co_await wait(delay);
    for (;;) {
        fn();
        co_await wait(interval);
    }
}
}  // namespace

SequenceHandle Behaviour::repeatEvery(double delay, double interval, std::function<void()> fn) {
    return startSequence(repeatSequence(delay, interval, std::move(fn)));
}

GameObject* Behaviour::find(std::string_view name) const { return engine_ ? engine_->scene().find(name) : nullptr; }
GameObject* Behaviour::findWithTag(std::string_view tag) const {
    return engine_ ? engine_->scene().findWithTag(tag) : nullptr;
}
float Behaviour::deltaTime() const { return engine_ ? engine_->time().deltaTime : 0.f; }
float Behaviour::fixedDeltaTime() const { return engine_ ? engine_->time().fixedDeltaTime : Time::kFixedStep; }

}  // namespace ew
