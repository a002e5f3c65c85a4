// ZIP extraction of normal and hostile archives. The archives are built here,
// byte by byte, so that names, sizes and checksums can lie.
#include "Kestro/vq7/zip/Unzip.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <zlib.h>

#include <fstream>
#include <sstream>

using namespace Kestro::vq7;

namespace {

struct ZipEntry {
    std::string name;
    std::string data;
    bool deflate = false;
    // Lies an entry may tell; zero means the truth.
    uint32_t claimedSize = 0;
    uint32_t claimedCompressedSize = 0;
    uint32_t claimedCrc = 0;
};

void put16(std::string& out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, static_cast<uint16_t>(value & 0xFFFF));
    put16(out, static_cast<uint16_t>(value >> 16));
}

std::string rawDeflate(const std::string& data)
{
    z_stream stream = {};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string buildZip(const std::vector<ZipEntry>& entries)
{
    std::string archive;
    std::string central;
    for (const ZipEntry& entry : entries) {
        const std::string stored = entry.deflate ? rawDeflate(entry.data) : entry.data;
        const uint32_t crc = entry.claimedCrc
            ? entry.claimedCrc
            : static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()), static_cast<uInt>(entry.data.size())));
        const uint32_t size = entry.claimedSize ? entry.claimedSize : static_cast<uint32_t>(entry.data.size());
        const uint32_t compressed
            = entry.claimedCompressedSize ? entry.claimedCompressedSize : static_cast<uint32_t>(stored.size());
        const uint16_t method = entry.deflate ? 8 : 0;
        const uint32_t offset = static_cast<uint32_t>(archive.size());

        put32(archive, 0x04034b50);
        put16(archive, 20);
        put16(archive, 0);
        put16(archive, method);
        put16(archive, 0);
        put16(archive, 0x21);
        put32(archive, crc);
        put32(archive, compressed);
        put32(archive, size);
        put16(archive, static_cast<uint16_t>(entry.name.size()));
        put16(archive, 0);
        archive += entry.name;
        archive += stored;

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 20);
        put16(central, 0);
        put16(central, method);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, compressed);
        put32(central, size);
        put16(central, static_cast<uint16_t>(entry.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += entry.name;
    }
    const uint32_t centralOffset = static_cast<uint32_t>(archive.size());
    archive += central;
    put32(archive, 0x06054b50);
    put16(archive, 0);
    put16(archive, 0);
    put16(archive, static_cast<uint16_t>(entries.size()));
    put16(archive, static_cast<uint16_t>(entries.size()));
    put32(archive, static_cast<uint32_t>(central.size()));
    put32(archive, centralOffset);
    put16(archive, 0);
    return archive;
}

// Counts every file and folder below a folder.
size_t countEntries(const std::wstring& folder)
{
    size_t count = 0;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        std::wstring name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        ++count;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) count += countEntries(folder + L"\\" + name);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return count;
}

class UnzipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = testkit::makeScratchDir(L"unzip-" + std::to_wstring(counter_++));
        target_ = root_ + L"\\target";
        CreateDirectoryW(target_.c_str(), nullptr);
    }

    std::wstring writeArchive(const std::string& bytes, const std::wstring& name = L"archive.zip")
    {
        std::wstring path = root_ + L"\\" + name;
        std::ofstream(path.c_str(), std::ios::binary) << bytes;
        return path;
    }

    std::wstring root_;
    std::wstring target_;
    static int counter_;
};
int UnzipTest::counter_ = 0;

}  // namespace

TEST_F(UnzipTest, ExtractsFilesAndFoldersBelowTheTarget)
{
    std::string big(100000, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 7) % 251);
    std::wstring zip = writeArchive(buildZip({
        {"a/b/c.txt", "deep"},
        {"empty/", ""},
        {"big.bin", big, true},
        {"top.txt", "top"},
        {"caf\xC3\xA9.txt", "utf8"},
    }));
    // No trailing backslash on the folder.
    EXPECT_TRUE(unzip_to_folder(zip.c_str(), tstring(target_), true));
    EXPECT_EQ(testkit::readFile(target_ + L"\\a\\b\\c.txt"), "deep");
    EXPECT_TRUE(testkit::pathExists(target_ + L"\\empty"));
    EXPECT_EQ(testkit::readFile(target_ + L"\\big.bin"), big);
    EXPECT_EQ(testkit::readFile(target_ + L"\\top.txt"), "top");
    EXPECT_EQ(testkit::readFile(target_ + L"\\caf\u00E9.txt"), "utf8");
}

TEST_F(UnzipTest, NameThatIsNotUtf8UsesTheCodePage)
{
    std::wstring zip = writeArchive(buildZip({{"na\xEFve.txt", "cp"}}));
    EXPECT_TRUE(unzip_to_folder(zip.c_str(), tstring(target_ + L"\\"), true));
    wchar_t expected[32] = {};
    MultiByteToWideChar(CP_ACP, 0, "na\xEFve.txt", -1, expected, 32);
    EXPECT_EQ(testkit::readFile(target_ + L"\\" + expected), "cp");
}

TEST_F(UnzipTest, OverwriteFalseKeepsExistingFiles)
{
    std::ofstream((target_ + L"\\keep.txt").c_str()) << "original";
    std::wstring zip = writeArchive(buildZip({{"keep.txt", "replacement"}, {"new.txt", "new"}}));
    EXPECT_TRUE(unzip_to_folder(zip.c_str(), tstring(target_), false));
    EXPECT_EQ(testkit::readFile(target_ + L"\\keep.txt"), "original");
    EXPECT_EQ(testkit::readFile(target_ + L"\\new.txt"), "new");
    EXPECT_TRUE(unzip_to_folder(zip.c_str(), tstring(target_), true));
    EXPECT_EQ(testkit::readFile(target_ + L"\\keep.txt"), "replacement");
}

TEST_F(UnzipTest, MissingAndEmptyArchives)
{
    EXPECT_FALSE(unzip_to_folder((root_ + L"\\missing.zip").c_str(), tstring(target_), true));
    // An archive without entries. minizip finds no directory record at the
    // very start of a file, so the bare 22-byte form does not open at all;
    // behind a prefix (as in a self-extractor) it opens and yields true.
    EXPECT_FALSE(unzip_to_folder(writeArchive(buildZip({}), L"bare.zip").c_str(), tstring(target_), true));
    EXPECT_TRUE(unzip_to_folder(writeArchive("stub" + buildZip({}), L"empty.zip").c_str(), tstring(target_), true));
    EXPECT_EQ(countEntries(target_), 0u);
}

TEST_F(UnzipTest, RefusesArchivesWithNamesThatLeaveTheTarget)
{
    const char* const hostile[] = {
        "../evil.txt",
        "..\\evil.txt",
        "a/../../evil.txt",
        "/evil.txt",
        "\\evil.txt",
        "C:/evil.txt",
        "C:evil.txt",
        "//server/share/evil.txt",
        "\\\\?\\C:\\evil.txt",
        "a/.../evil.txt",
        ".. /evil.txt",
        "NUL",
        "sub/con.txt",
        "COM1",
        "file.txt:stream",
        "a/\x01.txt",
    };
    for (const char* name : hostile) {
        // A harmless entry first: the refusal comes before anything is written.
        std::wstring zip = writeArchive(buildZip({{"good.txt", "good"}, {name, "evil"}}));
        EXPECT_FALSE(unzip_to_folder(zip.c_str(), tstring(target_), true)) << name;
        EXPECT_EQ(countEntries(target_), 0u) << name;
        EXPECT_FALSE(testkit::pathExists(root_ + L"\\evil.txt")) << name;
        EXPECT_FALSE(testkit::pathExists(L"C:\\evil.txt")) << name;
    }
}

TEST_F(UnzipTest, ReportsTruncatedAndForgedArchives)
{
    std::string good = buildZip({{"one.txt", std::string(5000, 'x'), true}, {"two.txt", "second"}});

    // Cut short: the directory at the end is gone, nothing can be opened.
    std::wstring cut = writeArchive(good.substr(0, good.size() / 2), L"cut.zip");
    EXPECT_FALSE(unzip_to_folder(cut.c_str(), tstring(target_), true));
    EXPECT_EQ(countEntries(target_), 0u);

    // A wrong checksum: the entry's data is not what was stored.
    std::wstring badCrc
        = writeArchive(buildZip({{"crc.txt", "data", false, 0, 0, 0x12345678}, {"ok.txt", "ok"}}), L"crc.zip");
    EXPECT_FALSE(unzip_to_folder(badCrc.c_str(), tstring(target_), true));
    EXPECT_FALSE(testkit::pathExists(target_ + L"\\crc.txt"));  // the bad entry leaves no file
    EXPECT_EQ(testkit::readFile(target_ + L"\\ok.txt"), "ok");  // the others are still extracted

    // An entry that claims a huge size but holds a few bytes.
    std::wstring huge = writeArchive(buildZip({{"huge.bin", "tiny", true, 0xFFFFFF00u}}), L"huge.zip");
    EXPECT_FALSE(unzip_to_folder(huge.c_str(), tstring(target_), true));
    EXPECT_FALSE(testkit::pathExists(target_ + L"\\huge.bin"));

    // Stored data that claims to run past the end of the archive.
    std::wstring past = writeArchive(buildZip({{"past.bin", "abc", false, 0x7FFFFFF0u, 0x7FFFFFF0u}}), L"past.zip");
    EXPECT_FALSE(unzip_to_folder(past.c_str(), tstring(target_), true));
    EXPECT_FALSE(testkit::pathExists(target_ + L"\\past.bin"));
}

TEST_F(UnzipTest, ReportsFilesThatCannotBeWritten)
{
    // A file held open without sharing cannot be replaced. (A read-only file
    // would not do under Wine, where the tests run as root.)
    std::wstring blocked = target_ + L"\\blocked.txt";
    std::ofstream(blocked.c_str()) << "old";
    HANDLE holder = CreateFileW(blocked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    std::wstring zip = writeArchive(buildZip({{"blocked.txt", "new"}, {"fine.txt", "fine"}}));
    EXPECT_FALSE(unzip_to_folder(zip.c_str(), tstring(target_), true));
    CloseHandle(holder);
    EXPECT_EQ(testkit::readFile(blocked), "old");
    EXPECT_EQ(testkit::readFile(target_ + L"\\fine.txt"), "fine");
}

// The look folder of an install tree in which someone has planted a link,
// either on the way down from the install folder or inside the folder: the
// archive is extracted with overwriting on, and nothing may be written, or
// replaced, where the link points.
TEST_F(UnzipTest, NeverWritesThroughALinkAtOrInsideTheFolder)
{
    struct Case {
        const char* what;
        const wchar_t* link;  // below the install folder
        bool toOutsideFile;   // the link points to the outside file, else to the folder
        bool restExtracted;   // entries beside the link still land in the folder
    };
    const Case cases[] = {
        {"the install folder's Client folder", L"\\Client", false, false},
        {"the profile folder", L"\\Client\\profile", false, false},
        {"the look folder itself", L"\\Client\\profile\\look", false, false},
        {"a folder inside the look folder", L"\\Client\\profile\\look\\icons", false, true},
        {"a file inside the look folder", L"\\Client\\profile\\look\\look.ini", true, true},
    };
    const std::wstring outside = root_ + L"\\outside";
    CreateDirectoryW(outside.c_str(), nullptr);
    std::ofstream((outside + L"\\look.ini").c_str(), std::ios::binary) << "the planter's";
    // The folders the look folder's path names through each folder link, so
    // that only the check of the chain keeps the archive out.
    SHCreateDirectoryExW(nullptr, (outside + L"\\profile\\look").c_str(), nullptr);
    CreateDirectoryW((outside + L"\\look").c_str(), nullptr);
    const std::wstring zip = writeArchive(buildZip({
        {"first.txt", "first"},
        {"look.ini", "[look]", true},
        {"icons/", ""},
        {"icons/readme.txt", "icons"},
        {"icons/deeper/more.txt", "more"},
    }));
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring install = root_ + L"\\install" + std::to_wstring(index++);
        const std::wstring look = install + L"\\Client\\profile\\look";
        const std::wstring link = install + c.link;
        ASSERT_EQ(SHCreateDirectoryExW(nullptr, link.substr(0, link.rfind(L'\\')).c_str(), nullptr), ERROR_SUCCESS);
        ASSERT_TRUE(testkit::makeLink(link, c.toOutsideFile ? outside + L"\\look.ini" : outside));

        EXPECT_FALSE(unzip_to_folder(zip.c_str(), tstring(look + L"\\"), true, install));
        if (link == look) {
            EXPECT_FALSE(unzip_to_folder(zip.c_str(), tstring(look), true));
        }
        EXPECT_EQ(countEntries(outside), 4u);
        EXPECT_EQ(testkit::readFile(outside + L"\\look.ini"), "the planter's");
        EXPECT_EQ(testkit::readFile(look + L"\\first.txt"), c.restExtracted ? "first" : "");
        EXPECT_TRUE(testkit::removeLink(link));
    }
}

TEST_F(UnzipTest, MakesTheMissingFoldersFromTheTopDownAndReplacesPlainFiles)
{
    const std::wstring install = root_ + L"\\install";
    const std::wstring look = install + L"\\Client\\profile\\look";
    const std::wstring zip = writeArchive(buildZip({{"look.ini", "[look]"}, {"icons/readme.txt", "icons"}}));
    ASSERT_TRUE(unzip_to_folder(zip.c_str(), tstring(look + L"\\"), true, install));
    EXPECT_EQ(testkit::readFile(look + L"\\look.ini"), "[look]");
    EXPECT_EQ(testkit::readFile(look + L"\\icons\\readme.txt"), "icons");

    // An upgrade: the file of the earlier install is replaced, a file the
    // archive does not hold stays.
    std::ofstream((look + L"\\look.ini").c_str(), std::ios::binary | std::ios::trunc) << "an older, longer look";
    std::ofstream((look + L"\\user.ini").c_str(), std::ios::binary) << "the user's";
    ASSERT_TRUE(unzip_to_folder(zip.c_str(), tstring(look), true, install));
    EXPECT_EQ(testkit::readFile(look + L"\\look.ini"), "[look]");
    EXPECT_EQ(testkit::readFile(look + L"\\user.ini"), "the user's");
}

TEST(SafeEntryNames, AcceptsOrdinaryRelativeNames)
{
    for (const wchar_t* name :
        {L"a.txt", L"dir\\sub\\b.bin", L"dir\\", L".\\x", L"..data", L"a..b\\c", L"con-fig.txt", L"COM10"})
        EXPECT_TRUE(is_safe_relative_name(name)) << name;
}
