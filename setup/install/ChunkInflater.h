// Inflating a package's chunks on a few worker threads while the package is
// read and its files are written in order.
//
// Every chunk of a .znx package is its own zlib stream, so chunks inflate
// independently; only their order in the file matters, and that is kept by
// the caller: one thread submits the slots, and a slot's result is read
// only once finished() says so, by whichever thread needs it.
// The chunks in flight live in a fixed set of slots allocated once, so memory
// does not grow with the package however far the reading runs ahead.
//
// The workers are threads borrowed from ParkedThreads. Nothing throws out of
// here: a thread that cannot be had leaves the pool with fewer workers
// (none: the pool is unusable), and the workers never let anything escape.
// The destructor stops every worker and waits until each has returned its
// thread; a chunk being inflated is finished first, queued ones are dropped.
#pragma once

#include "Kestro/vq7/system/SlimSync.h"
#include "setup/install/ParkedThreads.h"
#include "setup/install/ZnxReader.h"

#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Kestro {

// A 64-byte aligned allocation; empty when it could not be had.
class AlignedBuffer {
public:
    explicit AlignedBuffer(size_t size);
    ~AlignedBuffer();
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    Bytef* data() const { return m_data; }
    size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    Bytef* m_data;
    size_t m_size;
};

// Inflates compressed bytes of input into output; false when they are no
// zlib stream or do not fit. Touches nothing but its arguments.
bool inflateChunk(const AlignedBuffer& input, uint32_t compressed, AlignedBuffer& output, uLongf& produced);

// One chunk in flight: its compressed bytes, then its inflated bytes. The
// submitting thread fills input and compressed and submits the slot; ok and
// produced are read only once the pool reports the slot finished.
struct ChunkSlot {
    ChunkSlot(size_t inputSize, size_t outputSize) : input(inputSize), output(outputSize) { }
    AlignedBuffer input;
    AlignedBuffer output;
    uint32_t compressed = 0;
    bool ok = false;
    uLongf produced = 0;
    std::atomic<bool> finished {false};
};

class ChunkInflater {
public:
    // Starts up to workers threads over slotCount slots of the given sizes;
    // observer, when given, hears of every chunk inflated (on the worker).
    ChunkInflater(
        unsigned workers, size_t slotCount, size_t inputSize, size_t outputSize, ZnxUnpackObserver* observer = nullptr);
    ~ChunkInflater();
    ChunkInflater(const ChunkInflater&) = delete;
    ChunkInflater& operator=(const ChunkInflater&) = delete;

    // False when no worker started or a buffer could not be allocated.
    explicit operator bool() const { return m_usable; }
    size_t slotCount() const { return m_slots.size(); }
    ChunkSlot& slot(size_t index) { return *m_slots[index]; }

    // Hands a filled slot to the workers; it must not be touched until
    // finished() says so.
    void submit(size_t index);
    // No more slots will be submitted: the workers leave once the queue is
    // empty, so that their ending overlaps with the last writes.
    void closeQueue();
    bool finished(size_t index) const { return m_slots[index]->finished.load(std::memory_order_acquire); }
    // How many chunks have finished so far; waitPast blocks until more than
    // seen have (take seen before looking at the slots, and no finish is
    // missed). False when the workers are gone and none will come.
    uint64_t finishedCount() const;
    bool waitPast(uint64_t seen);
    // Blocks until the slot has finished; false when the workers are gone
    // first. A finish wakes only those waiting for it or for any finish:
    // under Wine every wake-up is a trip to the server, which the file
    // operations of the unpacking wait for too.
    bool waitFor(size_t index);

private:
    void work();
    bool takeNext(size_t& index);
    void finish(size_t index, bool ok, uLongf produced);

    using Mutex = vq7::win32::slim_mutex;

    ZnxUnpackObserver* const m_observer;
    std::vector<std::unique_ptr<ChunkSlot>> m_slots;
    std::vector<ParkedThreads::Ticket> m_workers;
    mutable Mutex m_mutex;
    vq7::win32::slim_condition m_queued;
    vq7::win32::slim_condition m_done;
    // Submitted slots in order; never more than there are slots, so
    // submitting allocates nothing.
    std::vector<size_t> m_queue;
    size_t m_queueHead = 0;
    size_t m_queuedCount = 0;
    // Raised under the mutex, so that waitPast misses none; read without it.
    std::atomic<uint64_t> m_finishedCount {0};
    unsigned m_running = 0;
    // Under the mutex: how many wait for any finish, and for each slot.
    unsigned m_waitingPast = 0;
    std::vector<unsigned> m_waitingFor;
    bool m_closed = false;
    bool m_stopping = false;
    bool m_usable = false;
};

}  // namespace Kestro
