/*
 * Turns installer ticks into bar positions under one lock. beginInstall drops the base, the next
 * tick that counts takes a new one from the bar, and later ticks are scaled onto the span above
 * it. reset clears only the tick counts, so base and mode outlast a phase.
 */
#include "setup/install/InstallProgress.h"

#include "Kestro/Q5Foundation/Q5RecursiveMutex.h"

#include <algorithm>
#include <cmath>

namespace Kestro {

int32_t InstallProgress::advance(int32_t current, int32_t steps)
{
    const int64_t position = static_cast<int64_t>(current) + static_cast<int64_t>(kUnitsPerStep) * steps;
    return static_cast<int32_t>(std::clamp<int64_t>(position, 0, kRange));
}

void InstallProgress::reset(int32_t, uint32_t total)
{
    Q5AutoLock<Q5RecursiveLock> lock(m_lock);
    m_total = total;
    m_done = 0;
}

void InstallProgress::setWeight(int32_t weight)
{
    Q5AutoLock<Q5RecursiveLock> lock(m_lock);
    m_weight = weight;
}

int32_t InstallProgress::weight() const
{
    Q5AutoLock<Q5RecursiveLock> lock(m_lock);
    return m_weight;
}

void InstallProgress::beginRemove()
{
    Q5AutoLock<Q5RecursiveLock> lock(m_lock);
    m_removeMode = true;
}

void InstallProgress::beginInstall()
{
    Q5AutoLock<Q5RecursiveLock> lock(m_lock);
    m_removeMode = false;
    m_base = -1;
}

int32_t InstallProgress::addTicks(int32_t ticks, const std::function<int32_t()>& currentBar)
{
    Q5AutoLock<Q5RecursiveLock> lock(m_lock);
    if (ticks == 0 || m_total == 0) return -1;
    if (m_base < 0) m_base = std::clamp(currentBar ? currentBar() : 0, 0, kRange);
    m_done = std::clamp<int64_t>(m_done + ticks, 0, m_total);
    const double done = static_cast<double>(m_done);
    const double total = static_cast<double>(m_total);
    // With base 100 and 50 of 200 ticks done, an install gives 100 + 50 * 400 / 200 = 200, a
    // removal 100 + 50 * 100 / 200 = 125.
    const double span = m_removeMode ? kRemoveSpan : std::clamp(kRange - m_base, 0, kRange);
    const int64_t position
        = std::clamp<int64_t>(m_base + static_cast<int64_t>(std::round(done * span / total)), 0, kRange);
    // Position 0 is not reported either.
    if (position <= 0 || position == m_lastPosted) return -1;
    m_lastPosted = static_cast<int32_t>(position);
    return m_lastPosted;
}

}  // namespace Kestro
