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
// Nothing throws out of here: a thread that cannot start leaves the pool
// with fewer workers (none: the pool is unusable), and the workers never let
// anything escape. The destructor stops and joins every worker; a chunk being
// inflated is finished first, queued ones are dropped.
#pragma once

#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestro {

// A 64-byte aligned allocation; empty when it could not be had.
class AlignedBuffer {
public:
    explicit AlignedBuffer(size_t size);
    ~AlignedBuffer();
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    Bytef* data() const { return data_; }
    size_t size() const { return size_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    Bytef* data_;
    size_t size_;
};

// Inflates compressed bytes of input into output; false when they are no
// zlib stream or do not fit. Touches nothing but its arguments.
bool inflateChunk(const AlignedBuffer& input, uint32_t compressed, AlignedBuffer& output, uLongf& produced);

// One chunk in flight: its compressed bytes, then its inflated bytes. The
// submitting thread fills input and compressed and submits the slot; ok and
// produced are read only once the pool reports the slot finished.
struct ChunkSlot {
    ChunkSlot(size_t inputSize, size_t outputSize) : input(inputSize), output(outputSize) {}
    AlignedBuffer input;
    AlignedBuffer output;
    uint32_t compressed = 0;
    bool ok = false;
    uLongf produced = 0;
    std::atomic<bool> finished{false};
};

class ChunkInflater {
public:
    // Starts up to workers threads over slotCount slots of the given sizes.
    ChunkInflater(unsigned workers, size_t slotCount, size_t inputSize, size_t outputSize);
    ~ChunkInflater();
    ChunkInflater(const ChunkInflater&) = delete;
    ChunkInflater& operator=(const ChunkInflater&) = delete;

    // False when no worker started or a buffer could not be allocated.
    explicit operator bool() const { return usable_; }
    size_t slotCount() const { return slots_.size(); }
    ChunkSlot& slot(size_t index) { return *slots_[index]; }

    // Hands a filled slot to the workers; it must not be touched until
    // finished() says so.
    void submit(size_t index);
    // No more slots will be submitted: the workers leave once the queue is
    // empty, so that their ending overlaps with the last writes.
    void closeQueue();
    bool finished(size_t index) const { return slots_[index]->finished.load(std::memory_order_acquire); }
    // How many chunks have finished so far; waitPast blocks until more than
    // seen have (take seen before looking at the slots, and no finish is
    // missed). False when the workers are gone and none will come.
    uint64_t finishedCount() const;
    bool waitPast(uint64_t seen);

private:
    void work();
    bool takeNext(size_t& index);
    void finish(size_t index, bool ok, uLongf produced);

    std::vector<std::unique_ptr<ChunkSlot>> slots_;
    std::vector<std::thread> threads_;
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable done_;
    // Submitted slots in order; never more than there are slots, so
    // submitting allocates nothing.
    std::vector<size_t> queue_;
    size_t queueHead_ = 0;
    size_t queuedCount_ = 0;
    // Raised under the mutex, so that waitPast misses none; read without it.
    std::atomic<uint64_t> finishedCount_{0};
    unsigned running_ = 0;
    bool closed_ = false;
    bool stopping_ = false;
    bool usable_ = false;
};

}  // namespace Kestro
