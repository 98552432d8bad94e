#pragma once
// Runs the timed sequences of all behaviours.
#include <cstdint>
#include <vector>

#include "platform/core/sequence.h"

namespace ew {

class Behaviour;

class Scheduler {
public:
    ~Scheduler();
    // Starts a sequence for `owner`: runs it now up to its first wait.
    SequenceHandle start(Behaviour* owner, Sequence seq);
    void stop(SequenceHandle h);
    void stopAll(const Behaviour* owner);
    void stopEverything();
    bool running(SequenceHandle h) const;
    // Sets the clock of this frame: waits begun now count from it.
    void setClock(double gameTime, uint64_t frame);
    // Resumes every sequence whose wait is over.
    void resume();
    size_t count() const;

    // Called by the awaitables.
    void suspendFor(Sequence::Handle h, double seconds);
    void suspendFrame(Sequence::Handle h);

private:
    struct Entry {
        uint64_t id = 0;
        Behaviour* owner = nullptr;
        Sequence::Handle handle;
        double wakeAt = 0;     // game time, for time waits
        uint64_t wakeFrame = 0;  // frame number, for frame waits
        bool frameWait = false;
        bool stopped = false;
        bool active = false;  // inside resume() right now
    };
    Entry* entry(uint64_t id);
    void runStep(size_t index);
    void compact();

    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
    double now_ = 0;
    uint64_t frame_ = 0;
    int depth_ = 0;  // nesting of resume/start calls, compaction waits for 0
};

}  // namespace ew
