#pragma once
// Things outside the game that start-up waits for: a network answer, work on another thread.
// Headless ticks run far faster than the clock, so a headless run that kept ticking would see the
// answer at a tick that depends on the machine's speed. While any registered wait is pending, a
// headless run therefore waits in real time instead of running ticks. Every wait must end on its
// own (it carries its own time-out); the loop never decides that for it.
#include <cstdint>
#include <functional>

namespace engine {

using OutsideWaitId = uint64_t;

// `pending` is asked on the main thread between ticks; true while the answer is still out.
OutsideWaitId add_outside_wait(std::function<bool()> pending);
void remove_outside_wait(OutsideWaitId id);
// True while any registered wait is pending.
bool outside_wait_pending();

}  // namespace engine
