// The scratch folder and the package reader in a tree someone else has
// planted links in: nothing is written where a link points, and the link
// makes the package count as damaged.
#include "setup/install/ScratchFolder.h"
#include "setup/install/ZnxReader.h"
#include "setup/install/tests/ZnxWriter.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

using namespace Kestro;
using znxtest::ZnxWriter;

namespace {

// A case folder with "outside", the folder a planted link points to, holding
// one file that must keep its content.
class LinkedTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = testkit::makeScratchDir(L"scratch-folder-" + std::to_wstring(counter_++));
        outside_ = root_ + L"\\outside";
        CreateDirectoryW(outside_.c_str(), nullptr);
        testkit::writeFile(outside_ + L"\\QEN.msi", "the planter's file");
    }
    void TearDown() override
    {
        for (const std::wstring& link : links_) EXPECT_TRUE(testkit::removeLink(link));
    }

    void plantLink(const std::wstring& link, const std::wstring& target)
    {
        ASSERT_TRUE(testkit::makeLink(link, target));
        links_.push_back(link);
    }

    void expectOutsideUntouched() const
    {
        EXPECT_EQ(testkit::namesIn(outside_), std::vector<std::wstring> {L"QEN.msi"});
        EXPECT_EQ(testkit::readFile(outside_ + L"\\QEN.msi"), "the planter's file");
    }

    std::wstring root_, outside_;
    std::vector<std::wstring> links_;
    static inline int counter_ = 0;
};

}  // namespace

TEST(ScratchFolder, IsWithinFolderComparesWholeFolderNamesIgnoringCase)
{
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        bool within;
    };
    const Case cases[] = {
        {L"\\\\?\\C:\\Varlo\\Install\\a.txt", L"\\\\?\\C:\\Varlo\\Install", true},
        {L"\\\\?\\C:\\VARLO\\install\\A.TXT", L"\\\\?\\C:\\Varlo\\Install", true},
        {L"\\\\?\\C:\\Varlo\\Install", L"\\\\?\\C:\\Varlo\\Install\\", true},
        {L"\\\\?\\C:\\Varlo\\Install", L"\\\\?\\C:\\Varlo\\Install", true},
        {L"\\\\?\\C:\\Varlo\\Installer\\a.txt", L"\\\\?\\C:\\Varlo\\Install", false},
        {L"\\\\?\\C:\\Varlo", L"\\\\?\\C:\\Varlo\\Install", false},
        {L"\\\\?\\D:\\Varlo\\Install\\a.txt", L"\\\\?\\C:\\Varlo\\Install", false},
        {L"", L"\\\\?\\C:\\Varlo", false},
        {L"\\\\?\\C:\\Varlo", L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWithinFolder(c.path, c.folder), c.within)
            << testing::PrintToString(std::wstring(c.path)) << " in " << testing::PrintToString(std::wstring(c.folder));
}

TEST_F(LinkedTreeTest, ReaderRefusesAPackageThatALinkWouldLeadOutside)
{
    struct Case {
        const char* what;
        const wchar_t* link;   // below the destination folder; empty: the destination itself
        bool outsideIsFolder;  // the link points to the outside folder, else to its file
        const wchar_t* entry;  // the package's second entry
    };
    const Case cases[] = {
        {"the destination folder is a link", L"", true, L"QEN.msi"},
        {"the package's folder is a link", L"\\Varlo", true, L"QEN.msi"},
        {"a sub-folder is a link", L"\\Varlo\\vcredist_v142", true, L"vcredist_v142\\QEN.msi"},
        {"a deeper sub-folder is a link", L"\\Varlo\\a\\b", true, L"a\\b\\c\\QEN.msi"},
        {"the file is a link", L"\\Varlo\\QEN.msi", false, L"QEN.msi"},
    };
    const std::wstring source = root_ + L"\\src";
    CreateDirectoryW(source.c_str(), nullptr);
    // On one thread and with the chunks inflated by workers: the links are
    // checked the same way.
    ZnxUnpackPlan oneThread;
    ZnxUnpackPlan workers;
    workers.workerThreads = 8;
    int index = 0;
    for (const ZnxUnpackPlan& plan : {oneThread, workers}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(plan.workerThreads ? "eight workers" : "one thread");
            const std::wstring scratch = root_ + L"\\scratch" + std::to_wstring(index++);
            std::wstring destination = scratch;
            const std::wstring target = c.outsideIsFolder ? outside_ : outside_ + L"\\QEN.msi";
            if (*c.link == 0) {
                plantLink(scratch, target);
            } else {
                const std::wstring link = scratch + c.link;
                SHCreateDirectoryExW(nullptr, link.substr(0, link.rfind(L'\\')).c_str(), nullptr);
                plantLink(link, target);
            }
            {
                std::ofstream out((source + L"\\Varlo.znx").c_str(), std::ios::binary | std::ios::trunc);
                ZnxWriter writer(out, 2, true);
                writer.file(L"first.txt", "first");
                writer.file(c.entry, "written through the link");
            }
            EXPECT_FALSE(extractZnxPackage(source.c_str(), destination.c_str(), L"Varlo", plan));
            expectOutsideUntouched();
            EXPECT_FALSE(extractZnxFile(source + L"\\Varlo.znx", scratch + L"\\Varlo", plan));
            expectOutsideUntouched();
        }
    }
}

TEST_F(LinkedTreeTest, ScratchFolderIsNeverMadeThroughALink)
{
    // Each case plants one link on the way from the install folder down to
    // the scratch folder; the levels above it are plain folders.
    const std::vector<std::wstring> levels = {L"\\Varlo", L"\\Varlo\\Install", L"\\Varlo\\Install\\6.8.0(QEN68052)"};
    for (size_t linked = 0; linked < levels.size(); ++linked) {
        SCOPED_TRACE(testing::PrintToString(levels[linked]));
        const std::wstring tree = root_ + L"\\tree" + std::to_wstring(linked);
        CreateDirectoryW(tree.c_str(), nullptr);
        for (size_t level = 0; level < linked; ++level) CreateDirectoryW((tree + levels[level]).c_str(), nullptr);
        plantLink(tree + levels[linked], outside_);
        const std::wstring install = tree + levels[0];
        const std::wstring scratch = tree + levels.back();

        EXPECT_FALSE(folderChainIsPlain(install, scratch));
        EXPECT_EQ(makeFolderChain(install, scratch), FolderChainResult::kRedirected);
        EXPECT_EQ(prepareScratchFolder(install, scratch), FolderChainResult::kRedirected);
        expectOutsideUntouched();
        EXPECT_TRUE(GetFileAttributesW((tree + levels[linked]).c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    }
}

TEST_F(LinkedTreeTest, ScratchFolderIsMadeAfreshWithoutFollowingALinkInside)
{
    const std::wstring install = root_ + L"\\Varlo";
    const std::wstring scratch = install + L"\\Install\\6.8.0(QEN68052)";
    // Nothing there yet: every level is made.
    EXPECT_TRUE(folderChainIsPlain(install, scratch));
    ASSERT_EQ(prepareScratchFolder(install, scratch), FolderChainResult::kReady);
    EXPECT_TRUE(testkit::namesIn(scratch).empty());

    // What an earlier run (or anyone) left there is gone.
    CreateDirectoryW((scratch + L"\\Varlo").c_str(), nullptr);
    testkit::writeFile(scratch + L"\\Varlo\\vcredist_x64.exe", "planted");
    ASSERT_EQ(prepareScratchFolder(install, scratch), FolderChainResult::kReady);
    EXPECT_TRUE(testkit::namesIn(scratch).empty());
    // The sequence's first step keeps the folder; the worker's makes it anew.
    testkit::writeFile(scratch + L"\\kept.txt", "kept");
    EXPECT_EQ(makeFolderChain(install, scratch), FolderChainResult::kReady);
    EXPECT_TRUE(testkit::pathExists(scratch + L"\\kept.txt"));

    // A link inside goes as the link. Wine cannot remove the links it reports
    // (see deleteDirectoryTree's test): there the folder cannot be made
    // afresh, which refuses the unpacking just the same.
    plantLink(scratch + L"\\Varlo", outside_);
    const FolderChainResult result = prepareScratchFolder(install, scratch);
    expectOutsideUntouched();
    if (result == FolderChainResult::kReady) {
        EXPECT_TRUE(testkit::namesIn(scratch).empty());
        links_.clear();
    } else {
        EXPECT_EQ(result, FolderChainResult::kCannotCreate);
    }
}

TEST_F(LinkedTreeTest, UnpackFolderRefusesAFileOrFolderThatResolvesOutside)
{
    const std::wstring folder = root_ + L"\\unpack";
    CreateDirectoryW(folder.c_str(), nullptr);
    plantLink(folder + L"\\linked", outside_);
    UnpackFolder unpack(folder);
    ASSERT_TRUE(unpack);
    EXPECT_TRUE(unpack.makeFolders(folder + L"\\plain\\deeper"));
    EXPECT_FALSE(unpack.makeFolders(folder + L"\\linked"));
    EXPECT_FALSE(unpack.makeFolders(folder + L"\\linked\\deeper"));
    EXPECT_FALSE(unpack.makeFolders(root_));
    UnpackFile through;
    EXPECT_FALSE(unpack.createFile(folder + L"\\linked\\QEN.msi", through));
    EXPECT_FALSE(unpack.createFile(folder + L"\\linked\\new.txt", through));
    EXPECT_FALSE(through.is_open());
    expectOutsideUntouched();

    UnpackFile file;
    ASSERT_TRUE(unpack.createFile(folder + L"\\plain\\deeper\\new.txt", file));
    DWORD error = 0;
    EXPECT_EQ(file.write("content", 7, &error), 7u);
    EXPECT_TRUE(file.close_checked());
    EXPECT_EQ(testkit::readFile(folder + L"\\plain\\deeper\\new.txt"), "content");
    EXPECT_FALSE(UnpackFolder(folder + L"\\linked"));
}

TEST(UnpackFolderNames, CreatesOnlyPlainLeafNames)
{
    const std::wstring root = testkit::makeScratchDir(L"unpack-names");
    const std::wstring folder = root + L"\\unpack";
    CreateDirectoryW(folder.c_str(), nullptr);
    // With "a" there, CreateFileW itself would take "a/b.txt" as a path.
    CreateDirectoryW((folder + L"\\a").c_str(), nullptr);
    struct Case {
        const wchar_t* name;  // appended to the folder after a backslash
        bool created;
        const wchar_t* lands;  // where an accepted file lies, below the folder
    };
    const Case cases[] = {
        {L"plain.txt", true, L"plain.txt"},
        {L"with space.txt", true, L"with space.txt"},
        {L".hidden", true, L".hidden"},
        {L"..name", true, L"..name"},
        {L"a..b", true, L"a..b"},
        {L"sub\\deeper.txt", true, L"sub\\deeper.txt"},
        {L"", false, nullptr},
        {L".", false, nullptr},
        {L"..", false, nullptr},
        {L"sub\\..", false, nullptr},
        {L"sub\\.", false, nullptr},
        {L"a/b.txt", false, nullptr},
        {L"sub/..", false, nullptr},
        {L"stream.txt:hidden", false, nullptr},
        {L"stream.txt::$DATA", false, nullptr},
        {L"C:drive.txt", false, nullptr},
        {L"..\\escaped.txt", false, nullptr},
        {L"sub\\..\\..\\escaped.txt", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const std::vector<std::wstring> rootBefore = testkit::namesIn(root);
        UnpackFolder unpack(folder);
        ASSERT_TRUE(unpack);
        UnpackFile file;
        EXPECT_EQ(unpack.createFile(folder + L"\\" + c.name, file), c.created);
        if (c.created) {
            DWORD error = 0;
            EXPECT_EQ(file.write("x", 1, &error), 1u);
            EXPECT_TRUE(file.close_checked());
            EXPECT_EQ(testkit::readFile(folder + L"\\" + c.lands), "x");
        } else {
            EXPECT_FALSE(file.is_open());
        }
        // Nothing ever lands beside the folder.
        EXPECT_EQ(testkit::namesIn(root), rootBefore);
    }
    // Only the accepted names were made.
    std::vector<std::wstring> names = testkit::namesIn(folder);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
        (std::vector<std::wstring> {L"..name", L".hidden", L"a", L"a..b", L"plain.txt", L"sub", L"with space.txt"}));
    EXPECT_EQ(testkit::namesIn(folder + L"\\sub"), std::vector<std::wstring> {L"deeper.txt"});
    EXPECT_TRUE(testkit::namesIn(folder + L"\\a").empty());
}
