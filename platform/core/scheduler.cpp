/*
 * Runs coroutine sequences and keeps an entry with the current wait for each. start runs a
 * sequence to its first wait, the awaitable records the wake time or frame through the scheduler
 * pointer in the promise, and resume continues those that are due. setClock must come before
 * resume in a frame, since waits are compared with that clock. Ended entries are only flagged
 * while steps run, and erased when depth_ is back to 0.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

namespace ew {

namespace {
constexpr double kTimeEpsilon = 1e-7;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const { h.promise().scheduler->suspendFor(h, seconds); }
void WaitFrame::await_suspend(Sequence::Handle h) const { h.promise().scheduler->suspendFrame(h); }

Scheduler::~Scheduler() { stopEverything(); }

Scheduler::Entry* Scheduler::entry(uint64_t id) {
    for (Entry& e : entries_)
        if (e.id == id && !e.stopped) return &e;
    return nullptr;
}

SequenceHandle Scheduler::start(Behaviour* owner, Sequence seq) {
    // From here on the scheduler owns the coroutine frame and has to destroy it.
    Sequence::Handle h = seq.release();
    if (!h) return {};
    Entry e;
    e.id = nextId_++;
    e.owner = owner;
    e.handle = h;
    h.promise().scheduler = this;
    h.promise().id = e.id;
    entries_.push_back(e);
    uint64_t id = e.id;
    // Runs at once up to its first wait.
    ++depth_;
    runStep(entries_.size() - 1);
    --depth_;
    if (depth_ == 0) compact();
    // An id of 0 tells the caller that the sequence already ended in its first step.
    return SequenceHandle{entry(id) ? id : 0};
}

void Scheduler::runStep(size_t index) {
    Sequence::Handle h = entries_[index].handle;
    entries_[index].active = true;
    h.resume();
    // The vector may have grown during the step; indices stay valid until compaction.
    Entry& e = entries_[index];
    e.active = false;
    // A sequence stopped during its own step is destroyed here, once it has suspended; destroying
    // a running coroutine is undefined behaviour.
    if (h.done() || e.stopped) {
        h.destroy();
        e.handle = {};
        e.stopped = true;
    }
}

void Scheduler::suspendFor(Sequence::Handle h, double seconds) {
    // No entry is found if the sequence was stopped during this step; runStep then destroys it, so
    // no wait is recorded.
    if (Entry* e = entry(h.promise().id)) {
        e->frameWait = false;
        e->wakeAt = now_ + seconds;
    }
}

void Scheduler::suspendFrame(Sequence::Handle h) {
    if (Entry* e = entry(h.promise().id)) {
        e->frameWait = true;
        e->wakeFrame = frame_ + 1;
    }
}

void Scheduler::stop(SequenceHandle h) {
    if (!h) return;
    for (Entry& e : entries_) {
        if (e.id != h.id || e.stopped) continue;
        e.stopped = true;
        if (!e.active) {  // a running sequence is ended when it next suspends
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void Scheduler::stopAll(const Behaviour* owner) {
    for (Entry& e : entries_) {
        if (e.owner != owner || e.stopped) continue;
        e.stopped = true;
        if (!e.active) {
            e.handle.destroy();
            e.handle = {};
        }
    }
}

void Scheduler::stopEverything() {
    for (Entry& e : entries_) {
        if (e.stopped) continue;
        e.stopped = true;
        if (!e.active) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    // Inside a step, runStep still holds an index into entries_, so erasing is left to the
    // outermost call.
    if (depth_ == 0) compact();
}

bool Scheduler::running(SequenceHandle h) const {
    for (const Entry& e : entries_)
        if (e.id == h.id && !e.stopped) return true;
    return false;
}

void Scheduler::setClock(double gameTime, uint64_t frame) {
    now_ = gameTime;
    frame_ = frame;
}

void Scheduler::resume() {
    ++depth_;
    size_t count = entries_.size();  // sequences started during this pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.active) continue;
        // The tolerance absorbs rounding in the clock: a 0.5 second wait begun at 2.0 is due from
        // 2.4999999. A frame wait begun in frame 10 is due in frame 11.
        bool due = e.frameWait ? frame_ >= e.wakeFrame : now_ >= e.wakeAt - kTimeEpsilon;
        if (due) runStep(i);
    }
    --depth_;
    if (depth_ == 0) compact();
}

void Scheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped; }),
                   entries_.end());
}

size_t Scheduler::count() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

}  // namespace ew
