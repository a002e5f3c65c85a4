#include "setup/install/ZnxUnpack.h"

#include "Kestro/vq7/Unzip.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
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
    if (joined.size() <= base.size() ||
        CompareStringOrdinal(joined.c_str(), static_cast<int>(base.size()), base.c_str(),
                             static_cast<int>(base.size()), TRUE) != CSTR_EQUAL)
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
        file_.close_checked();
        DeleteFileW(path_.c_str());
        if (target_.observer) target_.observer->removed(path_);
    }
    EntryFile(const EntryFile&) = delete;
    EntryFile& operator=(const EntryFile&) = delete;

    bool create()
    {
        if (!target_.folder.createFile(path_, file_)) return false;
        created_ = true;
        if (target_.observer) target_.observer->created(path_);
        return file_.truncate(size_, 0) && file_.rewind();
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
            if (file_.write(data, static_cast<DWORD>(count), &error) != count) return false;
        }
        written_ += count;
        return true;
    }

    bool commit()
    {
        committed_ = file_.close_checked();
        return committed_;
    }

private:
    const UnpackTarget& target_;
    const std::wstring path_;
    const uint32_t size_;
    uint64_t written_ = 0;
    UnpackFile file_;
    bool created_ = false;
    bool committed_ = false;
};

// The parallel unpacking, on the calling thread. It reads ahead as far as
// the slots allow and keeps what it read as a queue of steps in file order;
// the steps are carried out strictly in that order, so a failing step ends
// the unpacking before anything after it touches the disk.
//
// Where an entry ends is known only from how much its chunks inflate to. A
// chunk is read as the entry's own only while the chunks in flight cannot
// fill the entry even at their largest; at the boundary the reader waits
// for their results, so it reads exactly the chunks one thread would.
class ParallelUnpack {
public:
    ParallelUnpack(PackageInput& input, uint32_t entryCount, const UnpackTarget& target, ChunkInflater& inflater)
        : input_(input), entryCount_(entryCount), target_(target), inflater_(inflater),
          settled_(inflater.slotCount(), true)
    {
        freeSlots_.reserve(inflater.slotCount());
        unsettled_.reserve(inflater.slotCount());
        for (size_t slot = inflater.slotCount(); slot-- > 0;) freeSlots_.push_back(slot);
    }

    bool run()
    {
        for (;;) {
            const uint64_t seen = inflater_.finishedCount();
            settle();
            if (readStep()) continue;
            const Progress written = writeStep();
            if (written == Progress::kFailed) return false;
            if (written == Progress::kDone) continue;
            if (readerDone_ && steps_.empty()) return true;
            if (!inflater_.waitPast(seen)) return false;
        }
    }

private:
    struct Step {
        enum Kind { kBeginFile, kChunk, kEndFile, kDamaged } kind;
        std::wstring path;  // kBeginFile
        uint32_t size = 0;  // kBeginFile
        size_t slot = 0;    // kChunk
    };
    enum class Progress { kDone, kBlocked, kFailed };

    // Steps read ahead, at most this many: a package of many empty files
    // must not queue them all.
    size_t maxSteps() const { return 4 * inflater_.slotCount(); }

    // Takes in the results of the current entry's chunks that have come back.
    void settle()
    {
        for (auto slot = unsettled_.begin(); slot != unsettled_.end();) {
            if (!inflater_.finished(*slot)) {
                ++slot;
                continue;
            }
            const ChunkSlot& chunk = inflater_.slot(*slot);
            if (chunk.ok)
                entryInflated_ += chunk.produced;
            else
                entryDamaged_ = true;
            settled_[*slot] = true;
            slot = unsettled_.erase(slot);
        }
    }

    bool damaged()
    {
        steps_.push_back({Step::kDamaged});
        readerDone_ = true;
        return true;
    }

    // Reads the package's next piece when it can; false when it must wait.
    bool readStep()
    {
        if (readerDone_ || steps_.size() >= maxSteps()) return false;
        if (!inEntry_) {
            if (nextEntry_ == entryCount_) {
                readerDone_ = true;
                return true;
            }
            ZnxEntry entry;
            std::wstring path;
            const EntryStart start = readEntryStart(input_, target_.folderPath, entry, path);
            if (start == EntryStart::kDamaged) return damaged();
            if (start == EntryStart::kFile) {
                steps_.push_back({Step::kBeginFile, std::move(path), entry.size});
                inEntry_ = true;
                entrySize_ = entry.size;
                entryInflated_ = 0;
                entryDamaged_ = false;
            } else {
                ++nextEntry_;
            }
            return true;
        }
        // The writer stops at the chunk that failed; nothing after it counts.
        if (entryDamaged_ || entryInflated_ > entrySize_) return damaged();
        if (unsettled_.empty() && entryInflated_ == entrySize_) {
            steps_.push_back({Step::kEndFile});
            inEntry_ = false;
            ++nextEntry_;
            return true;
        }
        if (entryInflated_ + uint64_t{kZnxMaxInflatedChunk} * unsettled_.size() >= entrySize_) return false;
        if (freeSlots_.empty()) return false;
        const size_t slot = freeSlots_.back();
        ChunkSlot& chunk = inflater_.slot(slot);
        if (!readChunk(input_, chunk.input, chunk.compressed)) return damaged();
        freeSlots_.pop_back();
        settled_[slot] = false;
        unsettled_.push_back(slot);
        inflater_.submit(slot);
        steps_.push_back({Step::kChunk, {}, 0, slot});
        return true;
    }

    // Carries out the first step read when it is ready.
    Progress writeStep()
    {
        if (steps_.empty()) return Progress::kBlocked;
        Step& step = steps_.front();
        bool ok = true;
        switch (step.kind) {
        case Step::kBeginFile:
            file_.emplace(target_, std::move(step.path), step.size);
            ok = file_->create();
            break;
        case Step::kChunk: {
            if (!settled_[step.slot]) return Progress::kBlocked;
            const ChunkSlot& chunk = inflater_.slot(step.slot);
            ok = chunk.ok && file_->append(chunk.output.data(), chunk.produced);
            freeSlots_.push_back(step.slot);
            break;
        }
        case Step::kEndFile:
            ok = file_->commit();
            file_.reset();
            break;
        case Step::kDamaged:
            ok = false;
            break;
        }
        steps_.pop_front();
        return ok ? Progress::kDone : Progress::kFailed;
    }

    PackageInput& input_;
    const uint32_t entryCount_;
    const UnpackTarget& target_;
    ChunkInflater& inflater_;

    // Reading.
    uint32_t nextEntry_ = 0;
    bool inEntry_ = false;
    bool readerDone_ = false;
    uint32_t entrySize_ = 0;
    uint64_t entryInflated_ = 0;  // by the current entry's chunks that came back
    bool entryDamaged_ = false;
    std::vector<size_t> unsettled_;  // the current entry's chunks still being inflated
    std::vector<size_t> freeSlots_;
    std::vector<bool> settled_;      // per slot: its result has been taken in

    // Writing; destroyed before the reading state, so a failure removes the
    // partial file.
    std::deque<Step> steps_;
    std::optional<EntryFile> file_;
};

}  // namespace

PackageInput::PackageInput(vq7::win32::file_basic& file) : file_(file), block_(kInputBlock) {}

bool PackageInput::read(void* buffer, size_t count)
{
    auto* out = static_cast<char*>(buffer);
    for (;;) {
        const size_t buffered = std::min(count, end_ - begin_);
        memcpy(out, block_.data() + begin_, buffered);
        begin_ += buffered;
        out += buffered;
        count -= buffered;
        if (count == 0) return true;
        begin_ = end_ = 0;
        if (count >= block_.size()) {
            while (count > 0) {
                DWORD error = 0;
                const DWORD n = file_.read(out, static_cast<DWORD>(count), &error);
                if (n == 0) return false;
                out += n;
                count -= n;
            }
            return true;
        }
        DWORD error = 0;
        end_ = file_.read(block_.data(), static_cast<DWORD>(block_.size()), &error);
        if (end_ == 0) return false;
    }
}

bool unpackEntriesInline(PackageInput& input, uint32_t entryCount, const UnpackTarget& target)
{
    AlignedBuffer compressedBuffer(kZnxMaxCompressedChunk);
    AlignedBuffer inflated(kZnxMaxInflatedChunk);
    if (!compressedBuffer || !inflated) return false;

    // The count is only a promise: entries are read one at a time, so a forged
    // count costs nothing until the file runs out, which fails the package.
    for (uint32_t index = 0; index < entryCount; ++index) {
        ZnxEntry entry;
        std::wstring path;
        const EntryStart start = readEntryStart(input, target.folderPath, entry, path);
        if (start == EntryStart::kDamaged) return false;
        if (start == EntryStart::kNoContent) continue;
        EntryFile file(target, std::move(path), entry.size);
        if (!file.create()) return false;
        while (!file.full()) {
            uint32_t compressed = 0;
            uLongf produced = 0;
            if (!readChunk(input, compressedBuffer, compressed) ||
                !inflateChunk(compressedBuffer, compressed, inflated, produced) ||
                !file.append(inflated.data(), produced))
                return false;
        }
        if (!file.commit()) return false;
    }
    return true;
}

bool unpackEntriesParallel(PackageInput& input, uint32_t entryCount, const UnpackTarget& target,
                           ChunkInflater& inflater)
{
    return ParallelUnpack(input, entryCount, target, inflater).run();
}

size_t chunkSlotsFor(unsigned workers)
{
    return 2 * static_cast<size_t>(workers) + 1;
}

}  // namespace Kestro
