/*
 * Inflates zlib chunks on threads borrowed from a shared pool. The caller fills a slot and submits
 * its index; a worker takes it from a ring queue, inflates it and marks the slot finished, and the
 * caller waits for that slot or for any progress. The mutex guards the queue and the counters,
 * while each slot's finished flag hands its results over without it. Closing the queue lets
 * workers empty it first; destruction makes them leave after the chunk in hand.
 */
#include "setup/install/ChunkInflater.h"

#include <malloc.h>

#include <chrono>
#include <mutex>

namespace Kestro {

AlignedBuffer::AlignedBuffer(size_t size) : m_data(static_cast<Bytef*>(_aligned_malloc(size, 64))), m_size(size) { }

AlignedBuffer::~AlignedBuffer()
{
    _aligned_free(m_data);
}

bool inflateChunk(const AlignedBuffer& input, uint32_t compressed, AlignedBuffer& output, uLongf& produced)
{
    // Goes in as the room available and comes back as the bytes written. A chunk that needs more
    // room makes uncompress fail.
    produced = static_cast<uLongf>(output.size());
    return uncompress(output.data(), &produced, input.data(), compressed) == Z_OK;
}

ChunkInflater::ChunkInflater(
    unsigned workers, size_t slotCount, size_t inputSize, size_t outputSize, ZnxUnpackObserver* observer)
    : m_observer(observer)
{
    try {
        m_slots.reserve(slotCount);
        for (size_t i = 0; i < slotCount; ++i) {
            m_slots.push_back(std::make_unique<ChunkSlot>(inputSize, outputSize));
            if (!m_slots.back()->input || !m_slots.back()->output) return;
        }
        m_queue.resize(slotCount);
        m_waitingFor.resize(slotCount);
        m_workers.reserve(workers);
        for (unsigned i = 0; i < workers; ++i) {
            {
                // Counted before the thread starts, because the worker lowers the count itself
                // when it ends, possibly before run() returns.
                std::lock_guard<Mutex> lock(m_mutex);
                ++m_running;
            }
            const std::optional<ParkedThreads::Ticket> ticket = ParkedThreads::shared().run([this] { work(); });
            if (!ticket) {
                std::lock_guard<Mutex> lock(m_mutex);
                --m_running;
                break;
            }
            m_workers.push_back(*ticket);
        }
    } catch (...) {
        // Out of memory or threads: what started is stopped by the destructor.
    }
    // Fewer workers than requested will do, but each slot has to exist.
    m_usable = slotCount > 0 && m_slots.size() == slotCount && !m_workers.empty();
}

ChunkInflater::~ChunkInflater()
{
    {
        std::lock_guard<Mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_queued.notify_all();
    // Workers use this object's members, so they have to be done before it goes away.
    for (const ParkedThreads::Ticket& worker : m_workers) ParkedThreads::shared().wait(worker);
}

void ChunkInflater::submit(size_t index)
{
    ChunkSlot& slot = *m_slots[index];
    // Reset before queueing, or a reused slot would still look finished. Relaxed order suffices,
    // since the mutex below publishes it to the worker.
    slot.finished.store(false, std::memory_order_relaxed);
    {
        std::lock_guard<Mutex> lock(m_mutex);
        // The ring has one place per slot, so it cannot overflow while an index is queued only
        // once at a time. With 4 slots, head 3 and 2 queued, the next place is 5 % 4 = 1.
        m_queue[(m_queueHead + m_queuedCount) % m_queue.size()] = index;
        ++m_queuedCount;
    }
    m_queued.notify_one();
}

void ChunkInflater::closeQueue()
{
    {
        std::lock_guard<Mutex> lock(m_mutex);
        m_closed = true;
    }
    m_queued.notify_all();
}

uint64_t ChunkInflater::finishedCount() const
{
    return m_finishedCount.load();
}

bool ChunkInflater::waitPast(uint64_t seen)
{
    std::unique_lock<Mutex> lock(m_mutex);
    ++m_waitingPast;
    // The timeout only guards against a wake-up lost to a worker that
    // failed; the caller looks at the slots again either way.
    m_done.wait_for(
        lock, std::chrono::milliseconds(50), [&] { return m_finishedCount.load() > seen || m_running == 0; });
    --m_waitingPast;
    // True can also follow a mere timeout; false means that no worker is left and nothing new
    // finished.
    return m_running > 0 || m_finishedCount.load() > seen;
}

bool ChunkInflater::waitFor(size_t index)
{
    if (finished(index)) return true;
    std::unique_lock<Mutex> lock(m_mutex);
    ++m_waitingFor[index];
    // As in waitPast, the timeout only guards against a lost wake-up.
    while (!finished(index) && m_running > 0)
        m_done.wait_for(lock, std::chrono::milliseconds(50), [&] { return finished(index) || m_running == 0; });
    --m_waitingFor[index];
    return finished(index);
}

bool ChunkInflater::takeNext(size_t& index)
{
    std::unique_lock<Mutex> lock(m_mutex);
    m_queued.wait(lock, [&] { return m_stopping || m_closed || m_queuedCount > 0; });
    // Stopping abandons queued chunks, whereas closing returns false only once the queue is empty.
    if (m_stopping || m_queuedCount == 0) return false;
    index = m_queue[m_queueHead];
    m_queueHead = (m_queueHead + 1) % m_queue.size();
    --m_queuedCount;
    return true;
}

void ChunkInflater::finish(size_t index, bool ok, uLongf produced)
{
    ChunkSlot& slot = *m_slots[index];
    slot.ok = ok;
    slot.produced = produced;
    // Stored last, with release order, so that whoever sees the flag with acquire also sees ok,
    // produced and the output.
    slot.finished.store(true, std::memory_order_release);
    bool awaited = false;
    {
        std::lock_guard<Mutex> lock(m_mutex);
        ++m_finishedCount;
        // A waiter registers under the same mutex and then tests the flag, so either it sees the
        // chunk finished or it is counted here and woken.
        awaited = m_waitingPast > 0 || m_waitingFor[index] > 0;
    }
    if (awaited) m_done.notify_all();
}

// A worker's job on its borrowed thread: nothing may leave it.
void ChunkInflater::work()
{
    ChunkSlot* taken = nullptr;
    try {
        size_t index = 0;
        while (takeNext(index)) {
            taken = m_slots[index].get();
            uLongf produced = 0;
            const bool ok = inflateChunk(taken->input, taken->compressed, taken->output, produced);
            if (ok && m_observer) m_observer->chunkInflated(taken->output.data(), produced);
            finish(index, ok, produced);
            taken = nullptr;
        }
    } catch (...) {
        // Nothing in the loop is meant to throw; should it, the chunk in
        // hand counts as damaged, so that the unpacking fails instead of
        // waiting for it, and the other workers carry on.
        if (taken && !taken->finished.load(std::memory_order_acquire)) {
            taken->ok = false;
            taken->finished.store(true, std::memory_order_release);
        }
    }
    {
        std::lock_guard<Mutex> lock(m_mutex);
        --m_running;
    }
    // Wakes all waiters unconditionally, since those waiting for a chunk have to notice when the
    // last worker is gone.
    m_done.notify_all();
}

}  // namespace Kestro
