#include "setup/install/ChunkInflater.h"

#include <malloc.h>

#include <chrono>

namespace Kestro {

AlignedBuffer::AlignedBuffer(size_t size) : data_(static_cast<Bytef*>(_aligned_malloc(size, 64))), size_(size) {}

AlignedBuffer::~AlignedBuffer()
{
    _aligned_free(data_);
}

bool inflateChunk(const AlignedBuffer& input, uint32_t compressed, AlignedBuffer& output, uLongf& produced)
{
    produced = static_cast<uLongf>(output.size());
    return uncompress(output.data(), &produced, input.data(), compressed) == Z_OK;
}

ChunkInflater::ChunkInflater(unsigned workers, size_t slotCount, size_t inputSize, size_t outputSize)
{
    try {
        slots_.reserve(slotCount);
        for (size_t i = 0; i < slotCount; ++i) {
            slots_.push_back(std::make_unique<ChunkSlot>(inputSize, outputSize));
            if (!slots_.back()->input || !slots_.back()->output) return;
        }
        queue_.resize(slotCount);
        threads_.reserve(workers);
        for (unsigned i = 0; i < workers; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ++running_;
            }
            try {
                threads_.emplace_back(&ChunkInflater::work, this);
            } catch (...) {
                std::lock_guard<std::mutex> lock(mutex_);
                --running_;
                break;
            }
        }
    } catch (...) {
        // Out of memory or threads: what started is stopped by the destructor.
    }
    usable_ = slotCount > 0 && slots_.size() == slotCount && !threads_.empty();
}

ChunkInflater::~ChunkInflater()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void ChunkInflater::submit(size_t index)
{
    ChunkSlot& slot = *slots_[index];
    slot.finished.store(false, std::memory_order_relaxed);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_[(queueHead_ + queuedCount_) % queue_.size()] = index;
        ++queuedCount_;
    }
    queued_.notify_one();
}

void ChunkInflater::closeQueue()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
    }
    queued_.notify_all();
}

uint64_t ChunkInflater::finishedCount() const
{
    return finishedCount_.load();
}

bool ChunkInflater::waitPast(uint64_t seen)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The timeout only guards against a wake-up lost to a worker that
    // failed; the caller looks at the slots again either way.
    done_.wait_for(lock, std::chrono::milliseconds(50), [&] { return finishedCount_.load() > seen || running_ == 0; });
    return running_ > 0 || finishedCount_.load() > seen;
}

bool ChunkInflater::takeNext(size_t& index)
{
    std::unique_lock<std::mutex> lock(mutex_);
    queued_.wait(lock, [&] { return stopping_ || closed_ || queuedCount_ > 0; });
    if (stopping_ || queuedCount_ == 0) return false;
    index = queue_[queueHead_];
    queueHead_ = (queueHead_ + 1) % queue_.size();
    --queuedCount_;
    return true;
}

void ChunkInflater::finish(size_t index, bool ok, uLongf produced)
{
    ChunkSlot& slot = *slots_[index];
    slot.ok = ok;
    slot.produced = produced;
    slot.finished.store(true, std::memory_order_release);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++finishedCount_;
    }
    done_.notify_all();
}

// A thread entry: nothing may leave it.
void ChunkInflater::work()
{
    ChunkSlot* taken = nullptr;
    try {
        size_t index = 0;
        while (takeNext(index)) {
            taken = slots_[index].get();
            uLongf produced = 0;
            const bool ok = inflateChunk(taken->input, taken->compressed, taken->output, produced);
            finish(index, ok, produced);
            taken = nullptr;
        }
    } catch (...) {
        // Only a lock that cannot be taken gets here. The chunk in hand
        // counts as damaged, so that the unpacking fails instead of waiting
        // for it; the other workers carry on.
        if (taken && !taken->finished.load(std::memory_order_acquire)) {
            taken->ok = false;
            taken->finished.store(true, std::memory_order_release);
        }
    }
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    } catch (...) {
    }
    done_.notify_all();
}

}  // namespace Kestro
