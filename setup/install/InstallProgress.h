// The arithmetic behind the install progress bar (0 to 500), kept apart from
// the page so that it can be checked without a window. Stage reports advance
// the bar by steps of 5 units; the Windows Installer phase then fills it from
// where it stands: its removal phase by at most 100 units, its install phase
// up to full.
//
// The installer's tick counts cannot be trusted to stay within the total it
// announced (under Wine they overshoot, and a backward phase sends negative
// ticks), so the done count is kept within 0..total and no position ever
// leaves 0..500. Thread-safe: the counters are guarded by a recursive lock.
#pragma once

#include "Kestro/Q5Foundation/Q5Lock.h"

#include <cstdint>
#include <functional>

namespace Kestro {

class InstallProgress {
public:
    static constexpr int32_t kRange = 500;
    static constexpr int32_t kUnitsPerStep = 5;
    static constexpr int32_t kRemoveSpan = 100;

    // The bar position after `steps` stage steps from `current`.
    static int32_t advance(int32_t current, int32_t steps);

    // A new Windows Installer phase.
    void reset(int32_t start, uint32_t total);
    void setWeight(int32_t weight);
    int32_t weight() const;
    // The removal of the old product starts: its arithmetic spans 100 units.
    void beginRemove();
    // The installation starts: it fills the bar from where it then stands.
    void beginInstall();

    // Adds Windows Installer ticks. currentBar is asked for the bar's position
    // when the phase's base is not taken yet. Returns the position to show, or
    // -1 when nothing changes (no ticks, no total, or the same position as
    // last time).
    int32_t addTicks(int32_t ticks, const std::function<int32_t()>& currentBar);

private:
    mutable Q5RecursiveLock m_lock;
    int32_t m_base = -1;
    int32_t m_lastPosted = -1;
    uint32_t m_total = 0;
    int64_t m_done = 0;
    int32_t m_weight = 0;
    bool m_removeMode = false;
};

}  // namespace Kestro
