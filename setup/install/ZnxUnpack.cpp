#include "setup/install/ZnxUnpack.h"

#include "Kestro/vq7/system/SlimSync.h"
#include "Kestro/vq7/zip/Unzip.h"
#include "setup/install/ParkedThreads.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace Kestro {

namespace {

using Mutex = vq7::win32::slim_mutex;

// Large enough that reading costs a few calls per megabyte of package.
constexpr size_t kInputBlock = 262144;

// Slots beyond two per worker: 3.5 MB of inflated chunks. Making and closing
// a file goes through the system (under Wine, through its server), and while
// the writer waits there the workers keep going only as far as the slots let
// them; on two processors this took 6 to 10 per cent off the unpacking's time.
constexpr size_t kSlotsOverWorkers = 7;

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
        // Through the handle while there is one: the name may lead elsewhere
        // by now. A handle whose discarding failed, or that a failed close
        // took with it, leaves the name, taken as itself and never followed.
        bool removed = false;
        if (m_file.is_open()) {
            removed = m_file.discard();
            m_file.close_checked();
        }
        if (!removed) {
            try {
                removed = target_.folder.removeFile(path_);
            } catch (...) {
                // Out of memory: the file stays, and nobody is told it went.
            }
        }
        if (removed && target_.observer) target_.observer->removed(path_);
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

    // False when the close failed: the file is then removed like an
    // unfinished one, by its name.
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
// chunk is read as the entry's own while the chunks in flight cannot fill
// the entry even at their largest. Once they can, the reader takes it that
// they do (every chunk but an entry's last inflates to the largest size in
// packages as they are made) and reads on into the next entry, so that the
// workers never run dry at an entry's end. The writer stops at that entry's
// end until the entry's results have come back: if they fill it exactly,
// the end stands; if they fall short, everything queued after the end is
// taken back before the writer sees it, and the reader returns to where it
// stood and reads the rest of the entry waiting for results at its end, as
// one thread would. Whatever was read past an end that did not stand, damage
// included, counts for nothing. At most one end is taken for granted at a
// time.
class ParallelUnpack {
public:
    ParallelUnpack(PackageInput& input, uint32_t entryCount, const UnpackTarget& target, ChunkInflater& inflater)
        : input_(input), entryCount_(entryCount), target_(target), inflater_(inflater)
    {
        freeSlots_.reserve(inflater.slotCount());
        dropped_.reserve(inflater.slotCount());
        place_.unsettled.reserve(inflater.slotCount());
        for (size_t slot = inflater.slotCount(); slot-- > 0;) freeSlots_.push_back(slot);
    }

    // False when the package is damaged or a file cannot be written; empty
    // when no thread could be had for the reader (nothing has been read then).
    std::optional<bool> run()
    {
        const std::optional<ParkedThreads::Ticket> reader = ParkedThreads::shared().run([this] { readAll(); });
        if (!reader) return std::nullopt;
        // However the writing ends, the reader is told and has returned before
        // the slots and the input go away.
        struct StopReader {
            ParallelUnpack& unpack;
            const ParkedThreads::Ticket& reader;
            ~StopReader()
            {
                {
                    std::lock_guard<Mutex> lock(unpack.mutex_);
                    unpack.writerStopped_ = true;
                }
                unpack.changed_.notify_all();
                ParkedThreads::shared().wait(reader);
            }
        } stop {*this, *reader};
        return writeAll();
    }

private:
    struct Step {
        enum Kind { kBeginFile, kChunk, kEndFile } kind;
        std::wstring path;    // kBeginFile
        uint32_t size = 0;    // kBeginFile
        size_t slot = 0;      // kChunk
        uint64_t number = 0;  // in queueing order, from 1
    };
    enum class ReaderEnd { kRunning, kFinished, kDamaged };

    // Where the reader stands in the package.
    struct Place {
        uint32_t entry = 0;             // the entry read next, or being read
        bool inFile = false;            // reading that file entry's chunks
        uint32_t size = 0;              // its declared size
        uint64_t inflated = 0;          // by its chunks that came back
        bool damaged = false;           // one of them did not inflate
        std::vector<size_t> unsettled;  // its chunks whose results are not taken in
        bool mayTakeEnd = true;         // its end may be taken for granted
    };

    // A file entry's end taken for granted: the entry as the reader left it,
    // the input's position there, and the number of the end step the
    // writer waits at.
    struct TakenEnd {
        Place place;
        uint64_t position = 0;
        uint64_t endStep = 0;
    };

    // What became of the end taken for granted.
    enum class Verdict { kGoOn, kWentBack, kStop };

    // Steps read ahead, at most this many: a package of many empty files
    // must not queue them all.
    size_t maxSteps() const { return 4 * inflater_.slotCount(); }

    // The reader's job on its borrowed thread: nothing leaves it.
    void readAll()
    {
        bool finished = false;
        try {
            finished = readEntries();
        } catch (...) {
        }
        // Nothing here can fail, out of memory least of all: the writer may
        // be waiting at an end taken for granted, and only this lets it go.
        inflater_.closeQueue();
        {
            std::lock_guard<Mutex> lock(mutex_);
            readerEnd_ = finished ? ReaderEnd::kFinished : ReaderEnd::kDamaged;
            // An end still taken for granted never stands: the writer ends
            // with what lies before it.
            if (takenEnd_) dropStepsFrom(takenEnd_->endStep);
        }
        changed_.notify_all();
    }

    // False when the package is damaged, or the writer has stopped.
    bool readEntries()
    {
        for (;;) {
            // Taken before any slot is looked at, so that no finish is missed.
            const uint64_t seen = inflater_.finishedCount();
            if (takenEnd_ && judgeTakenEnd(false) == Verdict::kStop) return false;
            if (!place_.inFile) {
                if (place_.entry == entryCount_) {
                    if (!takenEnd_) return true;
                    if (judgeTakenEnd(true) == Verdict::kStop) return false;
                    continue;
                }
                if (takenEnd_ && !hasRoom(false)) {
                    if (judgeTakenEnd(true) == Verdict::kStop) return false;
                    continue;
                }
                ZnxEntry entry;
                std::wstring path;
                const EntryStart start = readEntryStart(input_, target_.folderPath, entry, path);
                if (start == EntryStart::kDamaged) {
                    if (damageStopsReading()) return false;
                    continue;
                }
                if (start == EntryStart::kNoContent) {
                    ++place_.entry;
                    continue;
                }
                if (!queue({Step::kBeginFile, std::move(path), entry.size})) return false;
                place_.inFile = true;
                place_.size = entry.size;
                place_.inflated = 0;
                place_.damaged = false;
                place_.unsettled.clear();
                place_.mayTakeEnd = true;
                continue;
            }

            settle(place_);
            // The writer stops at the chunk that failed; nothing after it counts.
            if (place_.damaged || place_.inflated > place_.size) {
                if (damageStopsReading()) return false;
                continue;
            }
            if (place_.unsettled.empty() && place_.inflated == place_.size) {
                if (takenEnd_ && !hasRoom(false)) {
                    if (judgeTakenEnd(true) == Verdict::kStop) return false;
                    continue;
                }
                if (!queue({Step::kEndFile})) return false;
                place_.inFile = false;
                ++place_.entry;
                continue;
            }
            if (place_.inflated + uint64_t {kZnxMaxInflatedChunk} * place_.unsettled.size() >= place_.size) {
                // The last entry has nothing after it to read on into.
                if (place_.mayTakeEnd && !takenEnd_ && place_.entry + 1 < entryCount_) {
                    if (!takeEnd()) return false;
                    continue;
                }
                if (!inflater_.waitPast(seen)) return false;
                continue;
            }
            if (takenEnd_ && !hasRoom(true)) {
                if (judgeTakenEnd(true) == Verdict::kStop) return false;
                continue;
            }
            size_t slot = 0;
            if (!takeFreeSlot(slot)) return false;
            // Written and freed since it was last looked at: take in its
            // result before the slot is used again.
            if (unsettledAnywhere(slot)) {
                freeSlot(slot);
                continue;
            }
            ChunkSlot& chunk = inflater_.slot(slot);
            if (!readChunk(input_, chunk.input, chunk.compressed)) {
                freeSlot(slot);
                if (damageStopsReading()) return false;
                continue;
            }
            place_.unsettled.push_back(slot);
            inflater_.submit(slot);
            if (!queue({Step::kChunk, {}, 0, slot})) return false;
        }
    }

    // Takes the current file entry's end for granted: its end step is
    // queued for the writer to wait at, and reading goes on with the next
    // entry.
    bool takeEnd()
    {
        TakenEnd end;
        end.position = input_.position();
        if (!queue({Step::kEndFile}, &end.endStep)) return false;
        end.place = std::move(place_);
        place_ = Place {};
        place_.entry = end.place.entry + 1;
        takenEnd_ = std::move(end);
        if (target_.observer) target_.observer->endTakenForGranted(takenEnd_->place.entry);
        return true;
    }

    // Damage was read: true when it stands. Read past an end taken for
    // granted, it stands only once the end does; if the end does not, the
    // reader has gone back and reads on.
    bool damageStopsReading() { return !takenEnd_ || judgeTakenEnd(true) != Verdict::kWentBack; }

    // Takes in what has come back of the entry whose end was taken for
    // granted and settles the end once it can be: it stands (the writer
    // goes on past it), it does not (back to that entry), or the entry is
    // damaged (reading stops). With wait, waits until it is settled.
    Verdict judgeTakenEnd(bool wait)
    {
        for (;;) {
            const uint64_t seen = inflater_.finishedCount();
            Place& taken = takenEnd_->place;
            settle(taken);
            if (taken.damaged || taken.inflated > taken.size) {
                dropTakenEnd();
                takenEnd_.reset();
                return Verdict::kStop;
            }
            if (taken.unsettled.empty()) {
                if (taken.inflated < taken.size) return goBack() ? Verdict::kWentBack : Verdict::kStop;
                {
                    std::lock_guard<Mutex> lock(mutex_);
                    heldStep_ = 0;
                }
                changed_.notify_all();
                takenEnd_.reset();
                return Verdict::kGoOn;
            }
            if (!wait) return Verdict::kGoOn;
            if (!inflater_.waitPast(seen)) {
                dropTakenEnd();
                takenEnd_.reset();
                return Verdict::kStop;
            }
        }
    }

    // Takes back the end taken for granted and every step after it; the
    // slots of the chunks taken back are left in dropped_.
    void dropTakenEnd()
    {
        {
            std::lock_guard<Mutex> lock(mutex_);
            dropStepsFrom(takenEnd_->endStep);
        }
        changed_.notify_all();
    }

    // Under the mutex: removes the steps from number on (the writer has not
    // taken them: it waits at that one), keeps the slots of the chunks among
    // them in dropped_, and lets the writer go on. Allocates nothing, so that
    // a reader out of memory still lets the writer go: a queued chunk holds
    // a slot, and dropped_ has room for every slot.
    void dropStepsFrom(uint64_t number)
    {
        dropped_.clear();
        while (!steps_.empty() && steps_.back().number >= number) {
            if (steps_.back().kind == Step::kChunk) dropped_.push_back(steps_.back().slot);
            steps_.pop_back();
        }
        heldStep_ = 0;
    }

    // The entry whose end was taken for granted goes on: what was read
    // after the end is dropped (its chunks finish first: a worker may be
    // inflating them), and the reader returns to the end's position to read
    // the rest of the entry, now waiting for results at its end.
    bool goBack()
    {
        dropTakenEnd();
        for (size_t slot : dropped_) {
            if (!waitForChunk(slot)) return false;
            freeSlot(slot);
        }
        if (!input_.seek(takenEnd_->position)) return false;
        place_ = std::move(takenEnd_->place);
        place_.mayTakeEnd = false;
        takenEnd_.reset();
        if (target_.observer) target_.observer->wentBackInto(place_.entry);
        return true;
    }

    // Takes in the results of a file entry's chunks that have come back.
    void settle(Place& place)
    {
        for (auto slot = place.unsettled.begin(); slot != place.unsettled.end();) {
            if (!inflater_.finished(*slot)) {
                ++slot;
                continue;
            }
            const ChunkSlot& chunk = inflater_.slot(*slot);
            if (chunk.ok)
                place.inflated += chunk.produced;
            else
                place.damaged = true;
            slot = place.unsettled.erase(slot);
        }
    }

    bool unsettledAnywhere(size_t slot) const
    {
        auto in = [slot](const Place& place) {
            return std::find(place.unsettled.begin(), place.unsettled.end(), slot) != place.unsettled.end();
        };
        return in(place_) || (takenEnd_ && in(takenEnd_->place));
    }

    // Whether a step (and a slot, with slot) can be had without waiting for
    // the writer: while it waits at an end taken for granted, only settling
    // that end lets it go on.
    bool hasRoom(bool slot)
    {
        std::lock_guard<Mutex> lock(mutex_);
        return steps_.size() < maxSteps() && (!slot || !freeSlots_.empty());
    }

    // Queues a step; with endStep, the writer waits at it until the reader
    // lets it go on.
    bool queue(Step step, uint64_t* endStep = nullptr)
    {
        {
            std::unique_lock<Mutex> lock(mutex_);
            changed_.wait(lock, [&] { return writerStopped_ || steps_.size() < maxSteps(); });
            if (writerStopped_) return false;
            step.number = ++stepCount_;
            if (endStep) heldStep_ = *endStep = step.number;
            steps_.push_back(std::move(step));
        }
        changed_.notify_all();
        return true;
    }

    bool takeFreeSlot(size_t& slot)
    {
        std::unique_lock<Mutex> lock(mutex_);
        changed_.wait(lock, [&] { return writerStopped_ || !freeSlots_.empty(); });
        if (writerStopped_) return false;
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        return true;
    }

    void freeSlot(size_t slot)
    {
        {
            std::lock_guard<Mutex> lock(mutex_);
            freeSlots_.push_back(slot);
        }
        changed_.notify_all();
    }

    // The next step in file order; false when there is none and will be none.
    bool nextStep(Step& step, ReaderEnd& end)
    {
        {
            std::unique_lock<Mutex> lock(mutex_);
            changed_.wait(lock, [&] {
                return steps_.empty() ? readerEnd_ != ReaderEnd::kRunning : steps_.front().number != heldStep_;
            });
            end = readerEnd_;
            if (steps_.empty()) return false;
            step = std::move(steps_.front());
            steps_.pop_front();
        }
        changed_.notify_all();
        return true;
    }

    bool waitForChunk(size_t slot) { return inflater_.waitFor(slot); }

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
    Place place_;
    std::optional<TakenEnd> takenEnd_;
    std::vector<size_t> dropped_;  // the slots of the chunks last taken back

    // Shared between the reader and the calling thread.
    Mutex mutex_;
    vq7::win32::slim_condition changed_;
    std::deque<Step> steps_;
    uint64_t stepCount_ = 0;
    uint64_t heldStep_ = 0;  // the end step the writer waits at; 0: none
    std::vector<size_t> freeSlots_;
    ReaderEnd readerEnd_ = ReaderEnd::kRunning;
    bool writerStopped_ = false;
};

}  // namespace

PackageInput::PackageInput(vq7::win32::file_basic& file)
    : m_file(file), m_block(kInputBlock), m_filePosition(file.tell())
{
}

bool PackageInput::seek(uint64_t position)
{
    // Within the block: no call.
    if (position <= m_filePosition && m_filePosition - position <= m_end) {
        m_begin = m_end - static_cast<size_t>(m_filePosition - position);
        return true;
    }
    if (!m_file.seek(static_cast<LONG>(position & 0xFFFFFFFFu), static_cast<LONG>(position >> 32), FILE_BEGIN))
        return false;
    m_filePosition = position;
    m_begin = m_end = 0;
    return true;
}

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
                m_filePosition += n;
                out += n;
                count -= n;
            }
            return true;
        }
        DWORD error = 0;
        m_end = m_file.read(m_block.data(), static_cast<DWORD>(m_block.size()), &error);
        if (m_end == 0) return false;
        m_filePosition += m_end;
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
    return 2 * static_cast<size_t>(workers) + kSlotsOverWorkers;
}

}  // namespace Kestro
