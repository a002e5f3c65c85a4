// The package reader on packages written by the test writer: well-formed ones
// unpack exactly, damaged ones are refused without anything landing outside
// the package's folder.
#include "setup/install/ZnxReader.h"
#include "setup/install/tests/ZnxWriter.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace Kestro;
using znxtest::ZnxWriter;

namespace {

std::string readFile(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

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

class ZnxReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = testkit::makeScratchDir(L"znx-reader-" + std::to_wstring(counter_++));
        source_ = root_ + L"\\src";
        destination_ = root_ + L"\\dest";
        CreateDirectoryW(source_.c_str(), nullptr);
        CreateDirectoryW(destination_.c_str(), nullptr);
    }

    bool extract(const std::string& package)
    {
        writeFile(source_ + L"\\Pkg.znx", package);
        return extractZnxPackage(source_.c_str(), destination_.c_str(), L"Pkg");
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

TEST_F(ZnxReaderTest, UnpacksEveryKindOfEntryWithOrWithoutTheInformationBlock)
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

        EXPECT_EQ(readFile(target() + L"\\QEN.msi"), big);
        EXPECT_EQ(readFile(target() + L"\\vcredist_v142\\vcredist_x64.exe"), small);
        EXPECT_TRUE(exists(target() + L"\\empty.dat"));
        EXPECT_EQ(readFile(target() + L"\\empty.dat"), "");
        EXPECT_FALSE(exists(target() + L"\\nothing.here"));
        EXPECT_EQ(readFile(target() + L"\\sub\\dir\\split.txt"), "0123456789");
        EXPECT_EQ(readFile(target() + L"\\last.bin"), std::string(1, '\0'));
        EXPECT_TRUE(filesOutsideTarget().empty());
    }
}

TEST_F(ZnxReaderTest, ReplacesExistingFilesAndNeedsBothFolders)
{
    CreateDirectoryW(target().c_str(), nullptr);
    writeFile(target() + L"\\a.txt", std::string(5000, 'x'));
    std::ostringstream out;
    ZnxWriter(out, 1).file(L"a.txt", "new");
    ASSERT_TRUE(extract(out.str()));
    EXPECT_EQ(readFile(target() + L"\\a.txt"), "new");

    EXPECT_FALSE(extractZnxPackage((root_ + L"\\missing").c_str(), destination_.c_str(), L"Pkg"));
    EXPECT_FALSE(extractZnxPackage(source_.c_str(), (root_ + L"\\missing").c_str(), L"Pkg"));
    EXPECT_FALSE(extractZnxPackage(source_.c_str(), destination_.c_str(), L"Absent"));
    EXPECT_FALSE(extractZnxPackage(source_.c_str(), destination_.c_str(), L"..\\src\\Pkg"));
    EXPECT_FALSE(extractZipPackage(L"C:\\does-not-matter.zip", L""));
}

TEST_F(ZnxReaderTest, RefusesNamesThatLeaveThePackageFolder)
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
        EXPECT_EQ(readFile(target() + L"\\good.txt"), "kept");  // entries before stay
        EXPECT_TRUE(filesOutsideTarget().empty());
        EXPECT_FALSE(exists(L"C:\\" + unique));
    }
}

TEST_F(ZnxReaderTest, RefusesDamagedPackagesAndRemovesThePartialFile)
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
        {"wrong package magic", [] { std::ostringstream o; ZnxWriter(o, 0, false, "Zorv Packagf"); return o.str(); }},
        {"ends inside the header", [&] { return good.substr(0, 20); }},
        {"ends inside a name", [&] { return good.substr(0, 32 + 2 + 3); }},
        {"ends inside a chunk", [&] { return good.substr(0, good.size() - 100); }},
        {"ends before the last chunk", [&] { return good.substr(0, good.size() - 1); }},
        {"count larger than the entries", [&] {
             std::ostringstream o;
             ZnxWriter(o, 0xFFFFFFFFu).file(L"first.txt", "first");
             return o.str();
         }},
        {"size larger than the chunks", [&] {
             std::ostringstream o;
             ZnxWriter w(o, 1);
             w.entryHeader(L"second.bin", 0, 1000);
             w.chunk("only ten b");
             return o.str();
         }},
        {"huge size with one chunk", [&] {
             std::ostringstream o;
             ZnxWriter w(o, 1);
             w.entryHeader(L"second.bin", 0, 0xFFFFFFF0u);
             w.chunk("x");
             return o.str();
         }},
        {"chunk overshoots the size", [&] {
             std::ostringstream o;
             ZnxWriter w(o, 2);
             w.entryHeader(L"second.bin", 0, 5);
             w.chunk("more than five bytes");
             w.file(L"third.txt", "never");
             return o.str();
         }},
        {"compressed length above 1 MiB", [&] {
             std::ostringstream o;
             ZnxWriter w(o, 1);
             w.entryHeader(L"second.bin", 0, 10);
             w.rawChunk(1048577, std::string(1048577, 'x'));
             return o.str();
         }},
        {"compressed length zero", [&] {
             std::ostringstream o;
             ZnxWriter w(o, 1);
             w.entryHeader(L"second.bin", 0, 10);
             w.rawChunk(0, "");
             return o.str();
         }},
        {"chunk that is no zlib stream", [&] {
             std::ostringstream o;
             ZnxWriter w(o, 1);
             w.entryHeader(L"second.bin", 0, 10);
             w.rawChunk(12, "not zlib....");
             return o.str();
         }},
        {"chunk inflating past 512 KiB", [&] {
             std::ostringstream o;
             ZnxWriter w(o, 1);
             w.entryHeader(L"second.bin", 0, 600000);
             w.chunk(std::string(600000, 'a'));
             return o.str();
         }},
        {"invalid kind", [&] {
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
        EXPECT_FALSE(exists(target() + L"\\second.bin"));
        EXPECT_FALSE(exists(target() + L"\\third.txt"));
        EXPECT_TRUE(filesOutsideTarget().empty());
    }
    ASSERT_TRUE(extract(good));
    EXPECT_EQ(readFile(target() + L"\\second.bin"), content);
}
