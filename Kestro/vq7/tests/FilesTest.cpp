// file_basic, Q5File, folder-tree deletion and path tests.
#include "Kestro/vq7/files/FileBasic.h"
#include "Kestro/vq7/files/FileSystem.h"
#include "Kestro/vq7/files/Q5File.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Kestro;
using namespace Kestro::vq7::win32;

namespace {

// Runs the file wrappers and the folder-tree deletion against real files and links in scratch
// folders. Testkit helpers prepare the disk and read results back, so the code under test seldom
// vouches for itself. The order of opens and closes matters in the file tests, because a handle
// still held decides whether the next open of the same path is refused. The deletion tests cover
// what must go, what must stay after a failure, and what lies outside the tree behind a link.
std::wstring scratch(const std::wstring& name)
{
    // The count lasts as long as the process, so a test that asks for the same name in a loop gets
    // links-3, then links-4, and no case sees the leftovers of another.
    static int counter = 0;
    return testkit::makeScratchDir(name + L"-" + std::to_wstring(counter++));
}

}  // namespace

TEST(FileBasic, FlagWordsSelectAccessDispositionAndSharing)
{
    std::wstring folder = scratch(L"file-basic");
    std::wstring path = folder + L"\\data.bin";
    testkit::writeFile(path, "hello");

    {
        // The inner blocks limit how long each object lives, so this one is gone before the same
        // path is opened for writing.
        file_basic keep(path.c_str(), 0x3001 | 0x1);  // read-write, open always: content kept
        ASSERT_TRUE(keep.is_open());
        EXPECT_EQ(keep.size(), 5u);
    }
    {
        // Five bytes are on disk at this point, so a size of 0 shows that the open itself emptied
        // the file.
        file_basic anew(path.c_str(), 0x89001);  // write, always created anew
        ASSERT_TRUE(anew.is_open());
        EXPECT_EQ(anew.size(), 0u);
        DWORD error = 0;
        EXPECT_EQ(anew.write("abcdef", 6, &error), 6u);
        EXPECT_EQ(anew.tell(), 6u);
        // The size moves both ways: 6 bytes grow to 10, then shrink to 3, which leaves the first
        // three letters of "abcdef" for the read after the block.
        EXPECT_TRUE(anew.truncate(10, 0));  // extends
        EXPECT_EQ(anew.size(), 10u);
        EXPECT_TRUE(anew.truncate(3, 0));
        EXPECT_EQ(anew.size(), 3u);
        EXPECT_EQ(anew.file_name().str(), L"data.bin");
        EXPECT_EQ(anew.path().str(), path);
    }
    EXPECT_EQ(testkit::readFile(path), "abc");

    file_basic reader(path.c_str(), 0x88000);  // read, no sharing, existing, sequential
    ASSERT_TRUE(reader.is_open());
    file_basic second(path.c_str(), 0x40);  // sharing both: refused while the first holds it exclusively
    EXPECT_FALSE(second.is_open());
    EXPECT_EQ(second.path().str(), path);  // the canonical path stays after a failed open
    char buffer[8] = {};
    // A non-zero marker, so that a read which resets the error to 0 would show.
    DWORD error = 12345;
    EXPECT_EQ(reader.read(buffer, 0, &error), 0u);
    EXPECT_EQ(error, 12345u);  // count 0: no call, error untouched
    // Asking for 8 bytes of a 3-byte file is a short read, not a failure. It also moves the
    // position to 3, which gives rewind something to undo.
    EXPECT_EQ(reader.read(buffer, 8, &error), 3u);
    EXPECT_TRUE(reader.rewind());
    EXPECT_EQ(reader.tell(), 0u);
    int64_t seconds = 0;
    EXPECT_TRUE(reader.last_write_time(seconds));
    // The exact time cannot be predicted; a lower bound is enough to show that the initial 0 was
    // replaced.
    EXPECT_GT(seconds, 1600000000);
    // Closing gives up the handle, and the calls after it must report failure on an object without
    // one. It also has to come before the next open, since reader shares the file with nobody.
    EXPECT_TRUE(reader.close_checked());
    EXPECT_FALSE(reader.owned());
    EXPECT_EQ(reader.duplicate(), nullptr);
    EXPECT_FALSE(reader.last_write_time(seconds));

    file_basic shared(path.c_str(), 0x50);  // 0x50 is "no sharing"
    ASSERT_TRUE(shared.is_open());
    // The reader is closed by now, so the refusal can come only from the open held by shared.
    file_basic blocked(path.c_str(), 0x40);
    EXPECT_FALSE(blocked.is_open());
    // The duplicate is open in its own right but carries no path, so code that needs the path must
    // ask the original object.
    auto copy = shared.duplicate();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->is_open());
    EXPECT_TRUE(copy->path().empty());

    // Here the path itself is refused. Unlike the sharing failure above, which keeps its path,
    // this leaves path() empty, and no file appears.
    std::wstring tooLong = folder + L"\\" + std::wstring(1100, L'x');
    file_basic longPath(tooLong.c_str(), 0x1001);
    EXPECT_FALSE(longPath.is_open());
    EXPECT_TRUE(longPath.path().empty());
    EXPECT_FALSE(testkit::pathExists(tooLong));
}

TEST(Q5FileTest, CreatesWritesReadsAndCloses)
{
    std::wstring folder = scratch(L"q5file");
    std::wstring path = folder + L"\\out.bin";
    Q5File missing;
    EXPECT_FALSE(missing.open((folder + L"\\missing").c_str(), false));
    // A failed open leaves the descriptor at -1, and closing such an object returns -1 rather than
    // the 0 of a real close.
    EXPECT_EQ(missing.descriptor(), -1);
    EXPECT_EQ(missing.close(), -1);

    Q5File writer;
    ASSERT_TRUE(writer.create(path.c_str(), 0, true));
    EXPECT_TRUE(writer.writeOnly());
    EXPECT_EQ(writer.write("a\nb", 3), 3);
    EXPECT_EQ(writer.close(), 0);
    // The write-only mark belongs to the open file and goes away with it.
    EXPECT_FALSE(writer.writeOnly());

    Q5File reader;
    ASSERT_TRUE(reader.open(path.c_str(), false));
    char buffer[8] = {};
    EXPECT_EQ(reader.read(buffer, 8), 3);  // binary: no newline translation
    EXPECT_EQ(std::string(buffer, 3), "a\nb");
    // Offset 1 in a 3-byte file leaves two bytes, so the same 8-byte request now returns 2.
    EXPECT_TRUE(reader.seek(1, SEEK_SET));
    EXPECT_EQ(reader.read(buffer, 8), 2);
}

TEST(DeleteDirectoryTree, RemovesTheTreeAndStopsAtTheFirstFailure)
{
    std::wstring root = scratch(L"tree");
    std::wstring tree = root + L"\\tree";
    // CreateDirectoryW makes one level per call, so parents have to come before their children.
    CreateDirectoryW(tree.c_str(), nullptr);
    CreateDirectoryW((tree + L"\\sub").c_str(), nullptr);
    CreateDirectoryW((tree + L"\\sub\\deeper").c_str(), nullptr);
    testkit::writeFile(tree + L"\\a.txt", "a");
    testkit::writeFile(tree + L"\\sub\\deeper\\b.txt", "b");
    EXPECT_TRUE(pathExists(Q5String(tree.c_str())));
    EXPECT_TRUE(deleteDirectoryTree(Q5String(tree.c_str())));
    EXPECT_FALSE(pathExists(Q5String(tree.c_str())));

    // An empty path and a missing folder both give false, so a false result does not prove that
    // something was left on disk.
    EXPECT_FALSE(deleteDirectoryTree(Q5String()));
    EXPECT_FALSE(deleteDirectoryTree(Q5String((root + L"\\missing").c_str())));

    std::wstring locked = root + L"\\locked";
    CreateDirectoryW(locked.c_str(), nullptr);
    testkit::writeFile(locked + L"\\readonly.txt", "r");
    // Windows refuses to delete a read-only file, which forces the failure; the file and the
    // folder around it must then both still be there.
    SetFileAttributesW((locked + L"\\readonly.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(deleteDirectoryTree(std::wstring_view(locked)));
    EXPECT_TRUE(testkit::pathExists(locked + L"\\readonly.txt"));
    EXPECT_TRUE(testkit::pathExists(locked));
    // Clears the attribute again, as it would block a later deletion of the scratch folder.
    SetFileAttributesW((locked + L"\\readonly.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(DeleteDirectoryTree, RemovesALinkButNeverWhatItPointsTo)
{
    struct Case {
        const char* what;
        const wchar_t* link;  // below the case folder
        bool toFile;          // the link points to the outside file, else to the folder
    };
    const Case cases[] = {
        {"a folder link inside the tree", L"\\tree\\link", false},
        {"a file link inside the tree", L"\\tree\\link.txt", true},
        {"a link inside a sub-folder", L"\\tree\\sub\\link", false},
        {"the tree itself is a link", L"\\tree", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring root = scratch(L"links");
        std::wstring outside = root + L"\\outside";
        std::wstring tree = root + L"\\tree";
        std::wstring link = root + c.link;
        CreateDirectoryW(outside.c_str(), nullptr);
        testkit::writeFile(outside + L"\\precious.txt", "keep me");
        // When the tree itself is the link, its path must still be free for makeLink, so no real
        // folder or content is made there.
        if (link != tree) {
            CreateDirectoryW(tree.c_str(), nullptr);
            CreateDirectoryW((tree + L"\\sub").c_str(), nullptr);
            testkit::writeFile(tree + L"\\own.txt", "mine");
        }
        const std::wstring target = c.toFile ? outside + L"\\precious.txt" : outside;
        ASSERT_TRUE(testkit::makeLink(link, target));
        // The link leads out of the tree.
        ASSERT_EQ(testkit::readFile(c.toFile ? link : link + L"\\precious.txt"), "keep me");

        const bool removed = deleteDirectoryTree(std::wstring_view(tree));
        // Checked before looking at the result, because the outside file must survive whether or
        // not the deletion succeeded.
        EXPECT_EQ(testkit::readFile(outside + L"\\precious.txt"), "keep me");
        EXPECT_TRUE(testkit::pathExists(outside));
        // Windows removes the link and then the tree. Wine cannot remove a
        // folder link it reports (RemoveDirectoryW fails on it), so there the
        // call fails at the link; either way it never descends into it.
        if (removed) {
            EXPECT_FALSE(testkit::pathExists(tree));
        } else {
            EXPECT_TRUE(testkit::pathExists(link));
            // The leftover link is taken away by hand, so nothing in the scratch folder still
            // leads elsewhere.
            EXPECT_TRUE(testkit::removeLink(link));
        }
    }
}
