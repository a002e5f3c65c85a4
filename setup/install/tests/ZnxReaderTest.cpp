// The package reader on packages written by the test writer: well-formed ones
// unpack exactly, damaged ones are refused without anything landing outside
// the package's folder. Every case runs on one thread and on the parallel
// path with one worker and with eight, however small its package.
#include "setup/install/ZnxReader.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "setup/install/ParkedThreads.h"
#include "setup/install/tests/ThreadOutOfMemory.h"
#include "setup/install/tests/ZnxWriter.h"
#include "tests/testkit/WaitMargins.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

using namespace Kestro;
using znxtest::ZnxWriter;

namespace {

// Every file below folder, as paths relative to it.
void listFiles(const std::wstring& folder, const std::wstring& prefix, std::vector<std::wstring>& files)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            listFiles(folder + L"\\" + name, prefix + name + L"\\", files);
        else
            files.push_back(prefix + name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

// The plans a package is unpacked with: worker threads, none for the calling
// thread alone; the parallel path is taken whatever the package's size.
ZnxUnpackPlan planWithWorkers(unsigned workers, ZnxUnpackObserver* observer = nullptr)
{
    ZnxUnpackPlan plan;
    plan.workerThreads = workers;
    plan.parallelFromBytes = 0;
    plan.observer = observer;
    return plan;
}

std::string planName(const testing::TestParamInfo<unsigned>& info)
{
    return info.param == 0 ? "OneThread" : "Workers" + std::to_string(info.param);
}

class ZnxReaderTest : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        root_ = testkit::makeScratchDir(L"znx-reader-" + std::to_wstring(counter_++));
        source_ = root_ + L"\\src";
        destination_ = root_ + L"\\dest";
        CreateDirectoryW(source_.c_str(), nullptr);
        CreateDirectoryW(destination_.c_str(), nullptr);
    }

    bool extract(const std::string& package, ZnxUnpackObserver* observer = nullptr)
    {
        testkit::writeFile(source_ + L"\\Pkg.znx", package);
        return extractZnxPackage(source_.c_str(), destination_.c_str(), L"Pkg", planWithWorkers(GetParam(), observer));
    }

    std::wstring target() const { return destination_ + L"\\Pkg"; }

    // Files anywhere under the case's folder that are not the package itself
    // and not below the package's folder.
    std::vector<std::wstring> filesOutsideTarget() const
    {
        std::vector<std::wstring> files, outside;
        listFiles(root_, L"", files);
        for (const auto& file : files)
            if (file != L"src\\Pkg.znx" && file.rfind(L"dest\\Pkg\\", 0) != 0) outside.push_back(file);
        return outside;
    }

    std::wstring root_, source_, destination_;
    static inline int counter_ = 0;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Threads, ZnxReaderTest, ::testing::Values(0u, 1u, 8u), planName);

TEST_P(ZnxReaderTest, UnpacksEveryKindOfEntryWithOrWithoutTheInformationBlock)
{
    for (bool infoBlock : {false, true}) {
        SCOPED_TRACE(infoBlock ? "with information block" : "without information block");
        const std::string big = znxtest::sampleContent(1300000, 7);  // three chunks
        const std::string small = "tiny file";
        std::ostringstream out;
        ZnxWriter writer(out, 6, infoBlock);
        writer.file(L"QEN.msi", big);
        writer.file(L"vcredist_v142\\vcredist_x64.exe", small);
        writer.file(L"empty.dat", "");
        writer.noContent(L"nothing.here");
        // A chunk that inflates to nothing does not advance the entry.
        writer.entryHeader(L"sub/dir/split.txt", 1, 10);
        writer.chunk("");
        writer.chunk("0123456789");
        writer.file(L"last.bin", std::string(1, '\0'));
        ASSERT_TRUE(extract(out.str()));

        EXPECT_EQ(testkit::readFile(target() + L"\\QEN.msi"), big);
        EXPECT_EQ(testkit::readFile(target() + L"\\vcredist_v142\\vcredist_x64.exe"), small);
        EXPECT_TRUE(testkit::pathExists(target() + L"\\empty.dat"));
        EXPECT_EQ(testkit::readFile(target() + L"\\empty.dat"), "");
        EXPECT_FALSE(testkit::pathExists(target() + L"\\nothing.here"));
        EXPECT_EQ(testkit::readFile(target() + L"\\sub\\dir\\split.txt"), "0123456789");
        EXPECT_EQ(testkit::readFile(target() + L"\\last.bin"), std::string(1, '\0'));
        EXPECT_TRUE(filesOutsideTarget().empty());
    }
}

TEST_P(ZnxReaderTest, ReplacesExistingFilesAndNeedsBothFolders)
{
    CreateDirectoryW(target().c_str(), nullptr);
    testkit::writeFile(target() + L"\\a.txt", std::string(5000, 'x'));
    std::ostringstream out;
    ZnxWriter(out, 1).file(L"a.txt", "new");
    ASSERT_TRUE(extract(out.str()));
    EXPECT_EQ(testkit::readFile(target() + L"\\a.txt"), "new");

    EXPECT_FALSE(extractZnxPackage((root_ + L"\\missing").c_str(), destination_.c_str(), L"Pkg"));
    EXPECT_FALSE(extractZnxPackage(source_.c_str(), (root_ + L"\\missing").c_str(), L"Pkg"));
    EXPECT_FALSE(extractZnxPackage(source_.c_str(), destination_.c_str(), L"Absent"));
    EXPECT_FALSE(extractZnxPackage(source_.c_str(), destination_.c_str(), L"..\\src\\Pkg"));
    EXPECT_FALSE(extractZipPackage(L"C:\\does-not-matter.zip", L""));
}

TEST_P(ZnxReaderTest, RefusesNamesThatLeaveThePackageFolder)
{
    const std::wstring unique = L"znx-escape-" + std::to_wstring(GetCurrentProcessId());
    const std::vector<std::wstring> names = {
        L"..\\" + unique,
        L"a\\..\\..\\" + unique,
        L"../" + unique,
        L"a/../../../" + unique,
        L"\\" + unique,
        L"/" + unique,
        L"C:\\" + unique,
        L"C:" + unique,
        L"\\\\localhost\\C$\\" + unique,
        L"\\\\?\\C:\\" + unique,
        L"\\\\.\\C:\\" + unique,
        L"CON",
        L"sub\\NUL.txt",
        L"file.txt:stream",
        L". .\\" + unique,
        L"...\\" + unique,
        L"",
        L"..",
        std::wstring(L"bad\x0001name"),
    };
    for (const auto& name : names) {
        SCOPED_TRACE(testing::PrintToString(std::string(name.begin(), name.end())));
        std::ostringstream out;
        ZnxWriter writer(out, 2);
        writer.file(L"good.txt", "kept");
        writer.file(name, "escaped");
        EXPECT_FALSE(extract(out.str()));
        EXPECT_EQ(testkit::readFile(target() + L"\\good.txt"), "kept");  // entries before stay
        EXPECT_TRUE(filesOutsideTarget().empty());
        EXPECT_FALSE(testkit::pathExists(L"C:\\" + unique));
    }
}

TEST_P(ZnxReaderTest, RefusesDamagedPackagesAndRemovesThePartialFile)
{
    const std::string content = znxtest::sampleContent(700000, 3);
    auto wellFormed = [&] {
        std::ostringstream out;
        ZnxWriter writer(out, 2);
        writer.file(L"first.txt", "first");
        writer.file(L"second.bin", content);
        return out.str();
    };
    const std::string good = wellFormed();
    struct Case {
        const char* what;
        std::function<std::string()> package;
    };
    const std::vector<Case> cases = {
        {"wrong package magic",
            [] {
                std::ostringstream o;
                ZnxWriter(o, 0, false, "Zorv Packagf");
                return o.str();
            }},
        {"ends inside the header", [&] { return good.substr(0, 20); }},
        {"ends inside a name", [&] { return good.substr(0, 32 + 2 + 3); }},
        {"ends inside a chunk", [&] { return good.substr(0, good.size() - 100); }},
        {"ends before the last chunk", [&] { return good.substr(0, good.size() - 1); }},
        {"count larger than the entries",
            [&] {
                std::ostringstream o;
                ZnxWriter(o, 0xFFFFFFFFu).file(L"first.txt", "first");
                return o.str();
            }},
        {"size larger than the chunks",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 1);
                w.entryHeader(L"second.bin", 0, 1000);
                w.chunk("only ten b");
                return o.str();
            }},
        {"huge size with one chunk",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 1);
                w.entryHeader(L"second.bin", 0, 0xFFFFFFF0u);
                w.chunk("x");
                return o.str();
            }},
        {"chunk overshoots the size",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 2);
                w.entryHeader(L"second.bin", 0, 5);
                w.chunk("more than five bytes");
                w.file(L"third.txt", "never");
                return o.str();
            }},
        {"compressed length above 1 MiB",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 1);
                w.entryHeader(L"second.bin", 0, 10);
                w.rawChunk(1048577, std::string(1048577, 'x'));
                return o.str();
            }},
        {"compressed length zero",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 1);
                w.entryHeader(L"second.bin", 0, 10);
                w.rawChunk(0, "");
                return o.str();
            }},
        {"chunk that is no zlib stream",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 1);
                w.entryHeader(L"second.bin", 0, 10);
                w.rawChunk(12, "not zlib....");
                return o.str();
            }},
        {"chunk inflating past 512 KiB",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 1);
                w.entryHeader(L"second.bin", 0, 600000);
                w.chunk(std::string(600000, 'a'));
                return o.str();
            }},
        {"invalid kind",
            [&] {
                std::ostringstream o;
                ZnxWriter w(o, 1);
                w.entryHeader(L"second.bin", 2, 1);
                w.chunk("x");
                return o.str();
            }},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_FALSE(extract(test.package()));
        EXPECT_FALSE(testkit::pathExists(target() + L"\\second.bin"));
        EXPECT_FALSE(testkit::pathExists(target() + L"\\third.txt"));
        EXPECT_TRUE(filesOutsideTarget().empty());
    }
    ASSERT_TRUE(extract(good));
    EXPECT_EQ(testkit::readFile(target() + L"\\second.bin"), content);
}

// Memory that runs out at any allocation of the unpacking thread fails the
// package like damage does (or, where a thread or a buffer could not be had,
// the unpacking goes on without it): nothing escapes the call, no partial
// file stays, nothing lands outside the package's folder, an unpacking that
// reports success has made every file whole, and the package unpacks whole
// once there is memory again. Each attempt starts without the package's
// folder, so that what it finds there is what that attempt left.
TEST_P(ZnxReaderTest, MemoryRunningOutAtAnyAllocationFailsThePackageAndLeavesNoPartialFile)
{
    const std::string big = znxtest::sampleContent(1300000, 9);  // three chunks
    const std::map<std::wstring, std::string> contents = {
        {L"a.txt", "first"}, {L"dir\\big.bin", big}, {L"z.txt", "last"}};
    std::ostringstream out;
    ZnxWriter writer(out, 3);
    writer.file(L"a.txt", "first");
    writer.file(L"dir\\big.bin", big);
    writer.file(L"z.txt", "last");
    testkit::writeFile(source_ + L"\\Pkg.znx", out.str());
    const ZnxUnpackPlan plan = planWithWorkers(GetParam());

    bool ranOutEverywhere = false;
    int unpackedAttempts = 0;
    for (long allowed = 0; allowed < 5000 && !ranOutEverywhere; ++allowed) {
        ASSERT_TRUE(!testkit::pathExists(target()) || deleteDirectoryTree(std::wstring_view(target())));
        bool unpacked = false;
        bool threw = false;
        {
            installtest::OutOfMemoryScope scope(GetCurrentThreadId(), allowed);
            try {
                unpacked = extractZnxPackage(source_.c_str(), destination_.c_str(), L"Pkg", plan);
            } catch (...) {
                threw = true;
            }
            ranOutEverywhere = !installtest::allowanceUsedUp();
        }
        ASSERT_FALSE(threw) << "an exception left the unpacking after " << allowed << " allocations";
        std::vector<std::wstring> files;
        listFiles(target(), L"", files);
        for (const std::wstring& file : files) {
            const auto content = contents.find(file);
            ASSERT_TRUE(content != contents.end())
                << testkit::utf8(file) << " is no file of the package, after " << allowed << " allocations";
            ASSERT_TRUE(testkit::readFile(target() + L"\\" + file) == content->second)
                << "a partial " << testkit::utf8(file) << " stayed after " << allowed << " allocations";
        }
        if (unpacked) {
            ++unpackedAttempts;
            ASSERT_EQ(files.size(), contents.size())
                << "the unpacking reported success without every file after " << allowed << " allocations";
        }
        ASSERT_TRUE(filesOutsideTarget().empty()) << "after " << allowed << " allocations";
    }
    EXPECT_TRUE(ranOutEverywhere) << "the unpacking still ran out of memory after 5000 allocations";
    EXPECT_GT(unpackedAttempts, 0) << "no attempt had memory enough to unpack";
    ASSERT_TRUE(extractZnxPackage(source_.c_str(), destination_.c_str(), L"Pkg", plan));
    for (const auto& [file, content] : contents)
        EXPECT_TRUE(testkit::readFile(target() + L"\\" + file) == content) << testkit::utf8(file);
}

namespace {

// What an unpacking did to the disk, in order, by file name.
class RecordingObserver : public ZnxUnpackObserver {
public:
    void created(const std::wstring& path) override { events.push_back("created " + nameOf(path)); }
    void wrote(const std::wstring& path, uint64_t offset, uint32_t bytes) override
    {
        events.push_back(write(nameOf(path), offset, bytes));
    }
    void removed(const std::wstring& path) override { events.push_back("removed " + nameOf(path)); }

    static std::string write(const std::string& name, uint64_t offset, uint32_t bytes)
    {
        return "wrote " + name + " " + std::to_string(offset) + "+" + std::to_string(bytes);
    }

    std::vector<std::string> events;

private:
    static std::string nameOf(const std::wstring& path)
    {
        const std::wstring name = path.substr(path.rfind(L'\\') + 1);
        return std::string(name.begin(), name.end());
    }
};

// A worker that inflates a chunk waits in the observer until the test lets
// it go; a wait that runs out (the reader never came to where the test
// expected it) is recorded and lets the chunk go, and the hold holds nothing
// after it, so that a fault fails the test instead of hanging it.
class ChunkHold {
public:
    // Holds the worker until ready() holds; ready is called under the hold's
    // lock, at each change and every few milliseconds.
    template <typename Ready> void hold(Ready ready)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const testkit::Deadline deadline("chunk hold", 10000);
        while (!heldOut_ && !ready()) {
            if (deadline.passed()) {
                heldOut_ = true;
                return;
            }
            changed_.wait_for(lock, std::chrono::milliseconds(5));
        }
        if (!heldOut_) deadline.met();
    }
    // Changes what the held workers wait for.
    template <typename Change> void change(Change change)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            change();
        }
        changed_.notify_all();
    }
    bool heldOut() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return heldOut_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool heldOut_ = false;
};

bool inflatedTo(const uint8_t* data, size_t bytes, std::string_view content)
{
    return bytes == content.size() && memcmp(data, content.data(), bytes) == 0;
}

}  // namespace

TEST_P(ZnxReaderTest, StopsAtADamagedChunkAndWritesNothingAfterIt)
{
    // The damaged file is large enough that, with workers, the chunks after
    // the damaged one are inflated while it is, and are ready to be written.
    constexpr size_t kChunk = 524288;
    constexpr size_t kChunks = 6;
    const std::string first = znxtest::sampleContent(1300000, 11);
    const std::string damaged = znxtest::sampleContent(kChunks * kChunk, 12);
    struct Case {
        const char* what;
        size_t damagedChunk;
        bool notZlib;  // else a zlib stream whose checksum is wrong
        bool entryAfter;
    };
    const Case cases[] = {
        {"the first chunk", 0, false, true},
        {"a middle chunk", 3, true, true},
        {"the file's last chunk", kChunks - 1, false, true},
        {"the package's last chunk", kChunks - 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        ZnxWriter writer(out, c.entryAfter ? 3 : 2);
        writer.file(L"first.bin", first, kChunk, 1);
        writer.entryHeader(L"damaged.bin", 0, static_cast<uint32_t>(damaged.size()));
        for (size_t chunk = 0; chunk < kChunks; ++chunk) {
            std::string bytes = znxtest::packed(std::string_view(damaged).substr(chunk * kChunk, kChunk), 1);
            if (chunk == c.damagedChunk) {
                if (c.notZlib)
                    bytes.assign(bytes.size(), 'x');
                else
                    bytes.back() ^= 0x5A;
            }
            writer.rawChunk(static_cast<uint32_t>(bytes.size()), bytes);
        }
        if (c.entryAfter) writer.file(L"after.txt", "never written");

        RecordingObserver observer;
        EXPECT_FALSE(extract(out.str(), &observer));

        std::vector<std::string> expected = {"created first.bin"};
        for (size_t offset = 0; offset < first.size(); offset += kChunk)
            expected.push_back(RecordingObserver::write(
                "first.bin", offset, static_cast<uint32_t>(std::min(kChunk, first.size() - offset))));
        expected.push_back("created damaged.bin");
        for (size_t chunk = 0; chunk < c.damagedChunk; ++chunk)
            expected.push_back(RecordingObserver::write("damaged.bin", chunk * kChunk, kChunk));
        expected.push_back("removed damaged.bin");
        EXPECT_EQ(observer.events, expected);
        EXPECT_EQ(testkit::readFile(target() + L"\\first.bin"), first);
        EXPECT_FALSE(testkit::pathExists(target() + L"\\damaged.bin"));
        EXPECT_FALSE(testkit::pathExists(target() + L"\\after.txt"));
        EXPECT_TRUE(filesOutsideTarget().empty());
    }
}

namespace {

// The path Windows resolved for the handle, empty when it has none.
std::wstring finalPathOf(HANDLE handle)
{
    wchar_t buffer[1024];
    const DWORD n = GetFinalPathNameByHandleW(handle, buffer, ARRAYSIZE(buffer), FILE_NAME_NORMALIZED);
    return n > 0 && n < ARRAYSIZE(buffer) ? std::wstring(buffer, n) : std::wstring();
}

// The system refuses the writer's handle to one file as the file's last bytes
// are about to go to it: the handle is closed behind the writer's back (the
// write then fails, and so does anything else through the handle), or kept
// from being closed (the close then fails, and the handle stays open). The
// handle is found among the process's own by the path it resolves to.
class RefusingObserver : public RecordingObserver {
public:
    enum class Refusal { kClosedBehind, kKeptOpen };

    RefusingObserver(std::wstring name, uint32_t size, Refusal refusal)
        : name_(std::move(name)), size_(size), refusal_(refusal)
    {
    }
    ~RefusingObserver() override { release(); }

    void created(const std::wstring& path) override
    {
        RecordingObserver::created(path);
        if (leaf(path) != name_) return;
        const HANDLE folder = CreateFileW(path.substr(0, path.rfind(L'\\')).c_str(), FILE_READ_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
            nullptr);
        if (folder == INVALID_HANDLE_VALUE) return;
        finalPath_ = finalPathOf(folder) + L"\\" + name_;
        CloseHandle(folder);
    }
    void wrote(const std::wstring& path, uint64_t offset, uint32_t bytes) override
    {
        RecordingObserver::wrote(path, offset, bytes);
        if (leaf(path) != name_ || offset + bytes != size_ || finalPath_.empty()) return;
        for (ULONG_PTR value = 4; value < 0x10000 && !handle_; value += 4) {
            const HANDLE handle = reinterpret_cast<HANDLE>(value);
            const std::wstring final = finalPathOf(handle);
            if (CompareStringOrdinal(final.c_str(), static_cast<int>(final.size()), finalPath_.c_str(),
                    static_cast<int>(finalPath_.size()), TRUE)
                == CSTR_EQUAL)
                handle_ = handle;
        }
        if (!handle_) return;
        if (refusal_ == Refusal::kClosedBehind) {
            CloseHandle(handle_);
            handle_ = nullptr;
            found_ = true;
        } else {
            found_ = SetHandleInformation(handle_, HANDLE_FLAG_PROTECT_FROM_CLOSE, HANDLE_FLAG_PROTECT_FROM_CLOSE);
        }
    }

    // Whether the refusal took place.
    bool found() const { return found_; }
    // A handle kept open is closed now, as the writer could not.
    void release()
    {
        if (!handle_) return;
        SetHandleInformation(handle_, HANDLE_FLAG_PROTECT_FROM_CLOSE, 0);
        CloseHandle(handle_);
        handle_ = nullptr;
    }

private:
    static std::wstring leaf(const std::wstring& path) { return path.substr(path.rfind(L'\\') + 1); }

    const std::wstring name_;
    const uint32_t size_;
    const Refusal refusal_;
    std::wstring finalPath_;
    HANDLE handle_ = nullptr;
    bool found_ = false;
};

}  // namespace

// A file whose handle the system refuses at its end fails the package. Once
// the handle is gone the file is removed by its name (taken as itself); a
// handle that stays open keeps the file. Either way the observer hears of a
// removal exactly when the file is gone from the disk.
TEST_P(ZnxReaderTest, AFileWhoseHandleFailsAtItsEndIsRemovedByItsName)
{
    const std::string refused = znxtest::sampleContent(700000, 4);  // two chunks
    const struct Case {
        const char* what;
        RefusingObserver::Refusal refusal;
        bool removed;
    } cases[] = {
        {"its last write fails", RefusingObserver::Refusal::kClosedBehind, true},
        {"its close fails and the handle stays open", RefusingObserver::Refusal::kKeptOpen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        ZnxWriter writer(out, 3);
        writer.file(L"first.txt", "first");
        writer.file(L"refused.bin", refused);
        writer.file(L"after.txt", "never written");
        RefusingObserver observer(L"refused.bin", static_cast<uint32_t>(refused.size()), c.refusal);
        EXPECT_FALSE(extract(out.str(), &observer));
        ASSERT_TRUE(observer.found()) << "the test found no handle to the file";
        observer.release();
        const bool heard = std::find(observer.events.begin(), observer.events.end(), "removed refused.bin")
            != observer.events.end();
        const bool gone = !testkit::pathExists(target() + L"\\refused.bin");
        EXPECT_EQ(heard, gone) << "the observer heard of a removal that did not happen, or of none that did";
        EXPECT_EQ(gone, c.removed);
        EXPECT_EQ(testkit::readFile(target() + L"\\first.txt"), "first");
        EXPECT_FALSE(testkit::pathExists(target() + L"\\after.txt"));
        EXPECT_TRUE(filesOutsideTarget().empty());
        DeleteFileW((target() + L"\\refused.bin").c_str());
    }
}

namespace {

// Holds the worker on each entry's first chunk until the reader has taken
// that entry's end for granted, so that the reader takes every such end while
// the chunk is out, and records what the reader told.
class TakenEndObserver : public RecordingObserver {
public:
    // firstChunks[i]: what entry i's first chunk inflates to.
    explicit TakenEndObserver(std::vector<std::string> firstChunks) : firstChunks_(std::move(firstChunks)) { }

    void endTakenForGranted(uint32_t entry) override
    {
        hold_.change([&] {
            taken_.insert(entry);
            readerEvents_.push_back("took the end of " + std::to_string(entry));
        });
    }
    void wentBackInto(uint32_t entry) override
    {
        hold_.change([&] { readerEvents_.push_back("went back into " + std::to_string(entry)); });
    }
    void chunkInflated(const uint8_t* data, size_t bytes) override
    {
        for (uint32_t entry = 0; entry < firstChunks_.size(); ++entry)
            if (inflatedTo(data, bytes, firstChunks_[entry]))
                return hold_.hold([&] { return taken_.count(entry) > 0; });
    }

    // Once the unpacking has returned.
    const std::vector<std::string>& readerEvents() const { return readerEvents_; }
    bool heldOut() const { return hold_.heldOut(); }

private:
    const std::vector<std::string> firstChunks_;
    ChunkHold hold_;
    std::set<uint32_t> taken_;
    std::vector<std::string> readerEvents_;
};

}  // namespace

// Entries whose first chunk inflates to little: at that chunk the chunks in
// flight could already fill the entry, so with workers the reader takes the
// entry to end there while the chunk is out (the test holds the worker on it
// until then) and reads on into what is in truth the entry's next chunk, then
// has to go back. Whatever it read past such an end must come to nothing,
// damage included; damage after the entries must still fail the package, and
// the disk sees the files in order either way.
TEST_P(ZnxReaderTest, EntriesLongerThanTheirFirstChunksUnpackInOrder)
{
    constexpr size_t kEntrySize = 500000;
    constexpr size_t kFirstChunk = 1000;
    constexpr int kEntries = 4;
    struct Case {
        const char* what;
        bool damagedAfter;  // an entry after them whose last chunk is no zlib stream
        bool endsEarly;     // the package ends before the last entry's second chunk
    };
    const Case cases[] = {
        {"all complete, a file after them", false, false},
        {"a damaged chunk in the entry after them", true, false},
        {"the package ends inside the last of them", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty package folder.
        for (int i = 0; i < kEntries; ++i) DeleteFileW((target() + L"\\e" + std::to_wstring(i) + L".bin").c_str());
        DeleteFileW((target() + L"\\after.bin").c_str());
        std::ostringstream out;
        ZnxWriter writer(out, kEntries + 1);
        std::vector<std::string> contents;
        std::vector<std::string> firstChunks;
        std::vector<std::string> expected;
        std::vector<std::string> expectedReader;
        for (int i = 0; i < kEntries; ++i) {
            const std::string name = "e" + std::to_string(i) + ".bin";
            contents.push_back(znxtest::sampleContent(kEntrySize, 50 + i));
            firstChunks.push_back(contents.back().substr(0, kFirstChunk));
            if (GetParam() > 0) {
                expectedReader.push_back("took the end of " + std::to_string(i));
                expectedReader.push_back("went back into " + std::to_string(i));
            }
            writer.entryHeader(std::wstring(name.begin(), name.end()), 0, kEntrySize);
            writer.chunk(std::string_view(contents.back()).substr(0, kFirstChunk), 1);
            expected.push_back("created " + name);
            expected.push_back(RecordingObserver::write(name, 0, kFirstChunk));
            if (c.endsEarly && i == kEntries - 1) {
                expected.push_back("removed " + name);
                break;
            }
            writer.chunk(std::string_view(contents.back()).substr(kFirstChunk), 1);
            expected.push_back(RecordingObserver::write(name, kFirstChunk, kEntrySize - kFirstChunk));
        }
        if (c.damagedAfter) {
            writer.entryHeader(L"after.bin", 0, kEntrySize);
            writer.chunk(std::string_view(contents[0]).substr(0, kFirstChunk), 1);
            writer.rawChunk(4000, std::string(4000, 'x'));
            expected.push_back("created after.bin");
            expected.push_back(RecordingObserver::write("after.bin", 0, kFirstChunk));
            expected.push_back("removed after.bin");
        } else if (!c.endsEarly) {
            writer.file(L"after.bin", "after");
            expected.push_back("created after.bin");
            expected.push_back(RecordingObserver::write("after.bin", 0, 5));
        }

        TakenEndObserver observer(firstChunks);
        EXPECT_EQ(extract(out.str(), &observer), !c.damagedAfter && !c.endsEarly);
        EXPECT_EQ(observer.events, expected);
        EXPECT_EQ(observer.readerEvents(), expectedReader);
        EXPECT_FALSE(observer.heldOut()) << "a first chunk was held while the reader did not take its entry's end";
        for (int i = 0; i < kEntries; ++i) {
            const std::wstring file = target() + L"\\e" + std::to_wstring(i) + L".bin";
            if (c.endsEarly && i == kEntries - 1)
                EXPECT_FALSE(testkit::pathExists(file));
            else
                EXPECT_TRUE(testkit::readFile(file) == contents[i]) << "e" << i << ".bin differs";
        }
        EXPECT_EQ(testkit::pathExists(target() + L"\\after.bin"), !c.damagedAfter && !c.endsEarly);
        EXPECT_TRUE(filesOutsideTarget().empty());
    }
}

namespace {

// Every file below folder with its bytes.
std::map<std::wstring, std::string> treeOf(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    listFiles(folder, L"", files);
    std::map<std::wstring, std::string> tree;
    for (const std::wstring& file : files) tree[file] = testkit::readFile(folder + L"\\" + file);
    return tree;
}

// A package and the tree it must unpack to.
struct TreeCase {
    const char* what;
    std::string package;
    std::map<std::wstring, std::string> tree;
};

class TreeBuilder {
public:
    explicit TreeBuilder(uint32_t entries) : writer_(out_, entries) { }
    void file(const std::wstring& name, const std::string& content, size_t chunkSize = 524288)
    {
        writer_.file(name, content, chunkSize, 1);
        tree_[name] = content;
    }
    ZnxWriter& writer() { return writer_; }
    void expect(const std::wstring& name, const std::string& content) { tree_[name] = content; }
    TreeCase done(const char* what) { return {what, out_.str(), tree_}; }

private:
    std::ostringstream out_;
    ZnxWriter writer_;
    std::map<std::wstring, std::string> tree_;
};

std::vector<TreeCase> treeCases()
{
    std::vector<TreeCase> cases;
    {
        TreeBuilder b(120);
        for (uint32_t i = 0; i < 120; ++i) {
            const std::wstring name = L"d" + std::to_wstring(i % 7) + L"\\f" + std::to_wstring(i) + L".txt";
            if (i % 13 == 5)
                b.writer().noContent(name);
            else
                b.file(name, znxtest::sampleContent((i * 397) % 3000, i));
        }
        cases.push_back(b.done("many small files"));
    }
    {
        TreeBuilder b(2);
        b.file(L"whole.bin", znxtest::sampleContent(3 * 524288, 21));
        b.file(L"ragged.bin", znxtest::sampleContent(5 * 524288 + 17, 22));
        cases.push_back(b.done("large files, whole and ragged last chunks"));
    }
    {
        TreeBuilder b(3);
        b.file(L"small chunks.bin", znxtest::sampleContent(1200000, 31), 70000);
        // Chunks that inflate to nothing between full ones.
        const std::string content = znxtest::sampleContent(2 * 524288 + 5, 32);
        b.writer().entryHeader(L"with empty chunks.bin", 1, static_cast<uint32_t>(content.size()));
        b.writer().chunk("");
        b.writer().chunk(content.substr(0, 524288));
        b.writer().chunk("");
        b.writer().chunk(content.substr(524288, 524288));
        b.writer().chunk(content.substr(2 * 524288));
        b.expect(L"with empty chunks.bin", content);
        b.file(L"after\\tiny.txt", "tiny");
        cases.push_back(b.done("small chunks and chunks that inflate to nothing"));
    }
    {
        TreeBuilder b(6);
        b.file(L"a\\large.bin", znxtest::sampleContent(1700000, 41));
        b.file(L"a\\empty.dat", "");
        b.writer().noContent(L"a\\none");
        b.file(L"b\\c\\small.txt", znxtest::sampleContent(900, 42));
        b.file(L"empty2.dat", "");
        b.file(L"b\\large2.bin", znxtest::sampleContent(2600000, 43));
        cases.push_back(b.done("large, small and empty files mixed"));
    }
    return cases;
}

}  // namespace

TEST(ZnxReaderThreads, OneWorkerAndEightMakeTheSameTree)
{
    const std::wstring root = testkit::makeScratchDir(L"znx-reader-threads");
    const std::wstring package = root + L"\\Pkg.znx";
    int index = 0;
    for (const TreeCase& c : treeCases()) {
        SCOPED_TRACE(c.what);
        testkit::writeFile(package, c.package);
        std::map<unsigned, std::map<std::wstring, std::string>> trees;
        for (unsigned workers : {1u, 8u}) {
            const std::wstring target = root + L"\\out" + std::to_wstring(index++);
            CreateDirectoryW(target.c_str(), nullptr);
            EXPECT_TRUE(extractZnxFile(package, target, planWithWorkers(workers)));
            trees[workers] = treeOf(target);
        }
        EXPECT_TRUE(trees[1] == trees[8]);
        EXPECT_TRUE(trees[1] == c.tree);
        EXPECT_EQ(trees[8].size(), c.tree.size());
    }
}

TEST(ZnxReaderThreads, ASecondPackageStartsNoThread)
{
    const std::wstring root = testkit::makeScratchDir(L"znx-reader-parked");
    const std::wstring package = root + L"\\Pkg.znx";
    testkit::writeFile(package, treeCases().back().package);
    size_t started = 0;
    for (int run = 0; run < 3; ++run) {
        const std::wstring target = root + L"\\out" + std::to_wstring(run);
        CreateDirectoryW(target.c_str(), nullptr);
        ASSERT_TRUE(extractZnxFile(package, target, planWithWorkers(8)));
        if (run > 0) {
            EXPECT_EQ(ParkedThreads::shared().started(), started) << "run " << run;
        }
        started = ParkedThreads::shared().started();
    }
    EXPECT_GE(started, 9u) << "eight workers and the reader";
}

namespace {

// Runs the reader out of memory while it waits for the first entry's chunk
// with the next entry's chunks read past the end it took for granted: the
// workers hold the first entry's chunk, and the next entry's until all of
// them are out; then every allocation of the reader thread fails, and the
// first entry's chunk comes back once one has. What the reader tells on its
// thread allocates nothing.
class OutOfMemoryObserver : public RecordingObserver {
public:
    OutOfMemoryObserver(std::string firstChunk, std::vector<std::string> nextChunks)
        : firstChunk_(std::move(firstChunk)), nextChunks_(std::move(nextChunks))
    {
    }

    void endTakenForGranted(uint32_t entry) override
    {
        if (entry == 0) reader_ = GetCurrentThreadId();
    }
    void chunkInflated(const uint8_t* data, size_t bytes) override
    {
        if (inflatedTo(data, bytes, firstChunk_))
            return hold_.hold([&] { return installtest::allocationsRefused() > refusedBefore_; });
        for (const std::string& chunk : nextChunks_) {
            if (!inflatedTo(data, bytes, chunk)) continue;
            hold_.change([&] {
                if (++nextOut_ < nextChunks_.size() || reader_ == 0) return;
                installtest::runOutOfMemory(reader_.load());
                ranOut_ = true;
            });
            return hold_.hold([&] { return ranOut_; });
        }
    }

    // Once the unpacking has returned.
    bool ranOut() const { return ranOut_; }
    bool refused() const { return installtest::allocationsRefused() > refusedBefore_; }
    bool heldOut() const { return hold_.heldOut(); }

private:
    const int refusedBefore_ = installtest::allocationsRefused();
    const std::string firstChunk_;
    const std::vector<std::string> nextChunks_;
    ChunkHold hold_;
    std::atomic<DWORD> reader_ {0};
    size_t nextOut_ = 0;
    bool ranOut_ = false;
};

}  // namespace

// The writer waits at an end the reader took for granted, and the reader,
// with the next entry's chunks read past that end, runs out of memory: it
// lets the writer past the end all the same and the package fails, where a
// reader that gave up without doing so left Setup waiting for ever. The
// reader's thread serves the next package as before.
TEST(ZnxReaderThreads, AReaderOutOfMemoryPastAnEndTakenForGrantedFailsThePackage)
{
    constexpr size_t kChunk = 524288;
    const std::wstring root = testkit::makeScratchDir(L"znx-reader-memory");
    const std::wstring package = root + L"\\Pkg.znx";
    const std::string first = znxtest::sampleContent(1000, 61);
    const std::string second = znxtest::sampleContent(3 * kChunk, 62);
    std::ostringstream out;
    ZnxWriter writer(out, 3);
    writer.file(L"first.bin", first, kChunk, 1);
    writer.file(L"second.bin", second, kChunk, 1);
    writer.file(L"third.txt", "third");
    testkit::writeFile(package, out.str());

    const std::wstring starved = root + L"\\starved";
    CreateDirectoryW(starved.c_str(), nullptr);
    std::vector<std::string> secondChunks;
    for (size_t offset = 0; offset < second.size(); offset += kChunk)
        secondChunks.push_back(second.substr(offset, kChunk));
    OutOfMemoryObserver observer(first, secondChunks);
    bool unpacked = true;
    {
        struct Fed {
            ~Fed() { installtest::endOutOfMemory(); }
        } fed;
        unpacked = extractZnxFile(package, starved, planWithWorkers(8, &observer));
    }
    ASSERT_TRUE(observer.ranOut()) << "the reader did not read the next entry past the end it took";
    EXPECT_TRUE(observer.refused()) << "no allocation of the reader failed";
    EXPECT_FALSE(observer.heldOut());
    EXPECT_FALSE(unpacked);
    const std::vector<std::string> expected
        = {"created first.bin", RecordingObserver::write("first.bin", 0, 1000), "removed first.bin"};
    EXPECT_EQ(observer.events, expected);
    std::vector<std::wstring> files;
    listFiles(starved, L"", files);
    EXPECT_TRUE(files.empty());

    const std::wstring fed = root + L"\\fed";
    CreateDirectoryW(fed.c_str(), nullptr);
    ASSERT_TRUE(extractZnxFile(package, fed, planWithWorkers(8)));
    EXPECT_TRUE(testkit::readFile(fed + L"\\first.bin") == first);
    EXPECT_TRUE(testkit::readFile(fed + L"\\second.bin") == second);
    EXPECT_EQ(testkit::readFile(fed + L"\\third.txt"), "third");
}
