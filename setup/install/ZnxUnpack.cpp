#include "setup/install/ZnxUnpack.h"

#include "Kestro/vq7/zip/Unzip.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Kestro {

namespace {

// Large enough that reading costs a few calls per megabyte of package.
constexpr size_t kInputBlock = 262144;

// The path an entry name gives below the folder, or empty when the name is
// not one that stays there. Windows reads '/' as a separator too, so the name
// is checked in its backslash form; the joined path must still lie below the
// folder after Windows has normalised it (trailing dots and blanks).
std::wstring entryPath(const std::wstring& folder, std::wstring name)
{
    std::replace(name.begin(), name.end(), L'/', L'\\');
    if (name.empty() || name.find_first_not_of(L"\\. ") == std::wstring::npos) return {};
    if (!vq7::is_safe_relative_name(name)) return {};
    std::wstring base = fullPathOf(folder);
    std::wstring joined = fullPathOf(folder + L"\\" + name);
    if (base.empty() || joined.empty()) return {};
    if (base.back() != L'\\') base += L'\\';
    if (joined.size() <= base.size()
        || CompareStringOrdinal(
               joined.c_str(), static_cast<int>(base.size()), base.c_str(), static_cast<int>(base.size()), TRUE)
            != CSTR_EQUAL)
        return {};
    return joined;
}

enum class EntryStart { kFile, kNoContent, kDamaged };

// Reads an entry up to its content; for a file, also the path it goes to.
EntryStart readEntryStart(PackageInput& input, const std::wstring& folder, ZnxEntry& entry, std::wstring& path)
{
    if (!input.value(entry.nameLength)) return EntryStart::kDamaged;
    entry.name.resize(entry.nameLength);
    if (entry.nameLength && !input.read(entry.name.data(), entry.nameLength * 2u)) return EntryStart::kDamaged;
    if (!input.value(entry.kind)) return EntryStart::kDamaged;
    if (entry.kind == kZnxKindNoContent) return EntryStart::kNoContent;
    if (entry.kind != kZnxKindFile && entry.kind != kZnxKindFileAlt) return EntryStart::kDamaged;
    uint32_t unused = 0;
    if (!input.value(entry.size) || !input.value(unused)) return EntryStart::kDamaged;
    path = entryPath(folder, entry.name);
    return path.empty() ? EntryStart::kDamaged : EntryStart::kFile;
}

// Reads every entry up to its content and hands each file entry, with the
// path it goes to, to readFile, which reads the content. False when the
// package is damaged or readFile fails.
template <typename ReadFile>
bool forEachFileEntry(PackageInput& input, uint32_t entryCount, const std::wstring& folder, ReadFile readFile)
{
    // The count is only a promise: entries are read one at a time, so a forged
    // count costs nothing until the file runs out, which fails the package.
    for (uint32_t index = 0; index < entryCount; ++index) {
        ZnxEntry entry;
        std::wstring path;
        const EntryStart start = readEntryStart(input, folder, entry, path);
        if (start == EntryStart::kDamaged) return false;
        if (start == EntryStart::kNoContent) continue;
        if (!readFile(entry, std::move(path))) return false;
    }
    return true;
}

// Reads a chunk's compressed length and bytes into buffer.
bool readChunk(PackageInput& input, AlignedBuffer& buffer, uint32_t& compressed)
{
    if (!input.value(compressed)) return false;
    if (compressed == 0 || compressed > kZnxMaxCompressedChunk) return false;
    return input.read(buffer.data(), compressed);
}

// One entry's file while it is written: created and pre-sized through the
// folder, written front to back, and removed again unless it was completed.
class EntryFile {
public:
    EntryFile(const UnpackTarget& target, std::wstring path, uint32_t size)
        : target_(target), path_(std::move(path)), size_(size)
    {
    }
    ~EntryFile()
    {
        if (!created_ || committed_) return;
        // Through the handle: the name may lead elsewhere by now.
        m_file.discard();
        m_file.close_checked();
        if (target_.observer) target_.observer->removed(path_);
    }
    EntryFile(const EntryFile&) = delete;
    EntryFile& operator=(const EntryFile&) = delete;

    bool create()
    {
        if (!target_.folder.createFile(path_, m_file)) return false;
        created_ = true;
        if (target_.observer) target_.observer->created(path_);
        return m_file.truncate(size_, 0) && m_file.rewind();
    }

    bool full() const { return written_ >= size_; }

    bool append(const Bytef* data, uLongf count)
    {
        // A chunk that runs past the declared size means the size or the data
        // is forged; neither can be trusted.
        if (written_ + count > size_) return false;
        if (count > 0) {
            if (target_.observer) target_.observer->wrote(path_, written_, static_cast<uint32_t>(count));
            DWORD error = 0;
            if (m_file.write(data, static_cast<DWORD>(count), &error) != count) return false;
        }
        written_ += count;
        return true;
    }

    bool commit()
    {
        committed_ = m_file.close_checked();
        return committed_;
    }

private:
    const UnpackTarget& target_;
    const std::wstring path_;
    const uint32_t size_;
    uint64_t written_ = 0;
    UnpackFile m_file;
    bool created_ = false;
    bool committed_ = false;
};

// The parallel unpacking. A reader thread reads the package front to back,
// hands the chunks to the inflater and queues every step in file order; the
// calling thread carries the steps out strictly in that order, so a failing
// step ends the unpacking before anything after it touches the disk. Reading
// and writing overlap, and the reader runs ahead only as far as the slots
// and the queue allow.
//
// Where an entry ends is known only from how much its chunks inflate to. A
// chunk is read as the entry's own only while the chunks in flight cannot
// fill the entry even at their largest; at the boundary the reader waits for
// their results, so it reads exactly the chunks one thread would.
class ParallelUnpack {
public:
    ParallelUnpack(PackageInput& input, uint32_t entryCount, const UnpackTarget& target, ChunkInflater& inflater)
        : input_(input), entryCount_(entryCount), target_(target), inflater_(inflater)
    {
        freeSlots_.reserve(inflater.slotCount());
        unsettled_.reserve(inflater.slotCount());
        for (size_t slot = inflater.slotCount(); slot-- > 0;) freeSlots_.push_back(slot);
    }

    // False when the package is damaged or a file cannot be written; empty
    // when the reader thread could not start (nothing has been read then).
    std::optional<bool> run()
    {
        std::thread reader;
        try {
            reader = std::thread(&ParallelUnpack::readAll, this);
        } catch (...) {
            return std::nullopt;
        }
        // However the writing ends, the reader is told and joined before the
        // slots and the input go away.
        struct StopReader {
            ParallelUnpack& unpack;
            std::thread& reader;
            ~StopReader()
            {
                {
                    std::lock_guard<std::mutex> lock(unpack.mutex_);
                    unpack.writerStopped_ = true;
                }
                unpack.changed_.notify_all();
                reader.join();
            }
        } stop {*this, reader};
        return writeAll();
    }

private:
    struct Step {
        enum Kind { kBeginFile, kChunk, kEndFile } kind;
        std::wstring path;  // kBeginFile
        uint32_t size = 0;  // kBeginFile
        size_t slot = 0;    // kChunk
    };
    enum class ReaderEnd { kRunning, kFinished, kDamaged };

    // Steps read ahead, at most this many: a package of many empty files
    // must not queue them all.
    size_t maxSteps() const { return 4 * inflater_.slotCount(); }

    // The reader thread's entry: nothing leaves it.
    void readAll()
    {
        bool finished = false;
        try {
            finished = readEntries();
        } catch (...) {
        }
        try {
            inflater_.closeQueue();
            std::lock_guard<std::mutex> lock(mutex_);
            readerEnd_ = finished ? ReaderEnd::kFinished : ReaderEnd::kDamaged;
        } catch (...) {
        }
        changed_.notify_all();
    }

    // False when the package is damaged, or the writer has stopped.
    bool readEntries()
    {
        return forEachFileEntry(input_, entryCount_, target_.folderPath, [&](const ZnxEntry& entry, std::wstring path) {
            return queue({Step::kBeginFile, std::move(path), entry.size}) && readChunks(entry.size)
                && queue({Step::kEndFile});
        });
    }

    bool readChunks(uint32_t size)
    {
        uint64_t inflated = 0;  // by the entry's chunks that came back
        bool damaged = false;
        unsettled_.clear();
        for (;;) {
            const uint64_t seen = inflater_.finishedCount();
            settle(inflated, damaged);
            // The writer stops at the chunk that failed; nothing after it counts.
            if (damaged || inflated > size) return false;
            if (unsettled_.empty() && inflated == size) return true;
            if (inflated + uint64_t {kZnxMaxInflatedChunk} * unsettled_.size() >= size) {
                if (!inflater_.waitPast(seen)) return false;
                continue;
            }
            size_t slot = 0;
            if (!takeFreeSlot(slot)) return false;
            // Written and freed since it was last looked at: take in its
            // result before the slot is used again.
            if (std::find(unsettled_.begin(), unsettled_.end(), slot) != unsettled_.end()) {
                freeSlot(slot);
                continue;
            }
            ChunkSlot& chunk = inflater_.slot(slot);
            if (!readChunk(input_, chunk.input, chunk.compressed)) return false;
            unsettled_.push_back(slot);
            inflater_.submit(slot);
            if (!queue({Step::kChunk, {}, 0, slot})) return false;
        }
    }

    // Takes in the results of the current entry's chunks that have come back.
    void settle(uint64_t& inflated, bool& damaged)
    {
        for (auto slot = unsettled_.begin(); slot != unsettled_.end();) {
            if (!inflater_.finished(*slot)) {
                ++slot;
                continue;
            }
            const ChunkSlot& chunk = inflater_.slot(*slot);
            if (chunk.ok)
                inflated += chunk.produced;
            else
                damaged = true;
            slot = unsettled_.erase(slot);
        }
    }

    bool queue(Step step)
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return writerStopped_ || steps_.size() < maxSteps(); });
            if (writerStopped_) return false;
            steps_.push_back(std::move(step));
        }
        changed_.notify_all();
        return true;
    }

    bool takeFreeSlot(size_t& slot)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return writerStopped_ || !freeSlots_.empty(); });
        if (writerStopped_) return false;
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        return true;
    }

    void freeSlot(size_t slot)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            freeSlots_.push_back(slot);
        }
        changed_.notify_all();
    }

    // The next step in file order; false when there is none and will be none.
    bool nextStep(Step& step, ReaderEnd& end)
    {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return !steps_.empty() || readerEnd_ != ReaderEnd::kRunning; });
            end = readerEnd_;
            if (steps_.empty()) return false;
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        changed_.notify_all();
        return true;
    }

    bool waitForChunk(size_t slot)
    {
        while (!inflater_.finished(slot)) {
            const uint64_t seen = inflater_.finishedCount();
            if (inflater_.finished(slot)) break;
            if (!inflater_.waitPast(seen)) return false;
        }
        return true;
    }

    // The calling thread's part: carries out the steps in order.
    bool writeAll()
    {
        std::optional<EntryFile> file;
        Step step;
        ReaderEnd end = ReaderEnd::kRunning;
        while (nextStep(step, end)) {
            switch (step.kind) {
            case Step::kBeginFile:
                file.emplace(target_, std::move(step.path), step.size);
                if (!file->create()) return false;
                break;
            case Step::kChunk: {
                if (!waitForChunk(step.slot)) return false;
                const ChunkSlot& chunk = inflater_.slot(step.slot);
                const bool ok = chunk.ok && file->append(chunk.output.data(), chunk.produced);
                freeSlot(step.slot);
                if (!ok) return false;
                break;
            }
            case Step::kEndFile:
                if (!file->commit()) return false;
                file.reset();
                break;
            }
        }
        return end == ReaderEnd::kFinished;
    }

    PackageInput& input_;
    const uint32_t entryCount_;
    const UnpackTarget& target_;
    ChunkInflater& inflater_;

    // The reader thread's own.
    std::vector<size_t> unsettled_;  // the current entry's chunks whose results are not taken in

    // Shared between the reader and the calling thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Step> steps_;
    std::vector<size_t> freeSlots_;
    ReaderEnd readerEnd_ = ReaderEnd::kRunning;
    bool writerStopped_ = false;
};

}  // namespace

PackageInput::PackageInput(vq7::win32::file_basic& file) : m_file(file), m_block(kInputBlock) { }

bool PackageInput::read(void* buffer, size_t count)
{
    auto* out = static_cast<char*>(buffer);
    for (;;) {
        const size_t buffered = std::min(count, m_end - m_begin);
        memcpy(out, m_block.data() + m_begin, buffered);
        m_begin += buffered;
        out += buffered;
        count -= buffered;
        if (count == 0) return true;
        m_begin = m_end = 0;
        if (count >= m_block.size()) {
            while (count > 0) {
                DWORD error = 0;
                const DWORD n = m_file.read(out, static_cast<DWORD>(count), &error);
                if (n == 0) return false;
                out += n;
                count -= n;
            }
            return true;
        }
        DWORD error = 0;
        m_end = m_file.read(m_block.data(), static_cast<DWORD>(m_block.size()), &error);
        if (m_end == 0) return false;
    }
}

bool unpackEntriesInline(PackageInput& input, uint32_t entryCount, const UnpackTarget& target)
{
    AlignedBuffer compressedBuffer(kZnxMaxCompressedChunk);
    AlignedBuffer inflated(kZnxMaxInflatedChunk);
    if (!compressedBuffer || !inflated) return false;

    return forEachFileEntry(input, entryCount, target.folderPath, [&](const ZnxEntry& entry, std::wstring path) {
        EntryFile file(target, std::move(path), entry.size);
        if (!file.create()) return false;
        while (!file.full()) {
            uint32_t compressed = 0;
            uLongf produced = 0;
            if (!readChunk(input, compressedBuffer, compressed)
                || !inflateChunk(compressedBuffer, compressed, inflated, produced)
                || !file.append(inflated.data(), produced))
                return false;
        }
        return file.commit();
    });
}

bool unpackEntriesParallel(
    PackageInput& input, uint32_t entryCount, const UnpackTarget& target, ChunkInflater& inflater)
{
    const std::optional<bool> done = ParallelUnpack(input, entryCount, target, inflater).run();
    // Without a reader thread, the calling thread still does it all.
    return done ? *done : unpackEntriesInline(input, entryCount, target);
}

size_t chunkSlotsFor(unsigned workers)
{
    return 2 * static_cast<size_t>(workers) + 1;
}

}  // namespace Kestro
