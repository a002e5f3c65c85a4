// Crash dumps, assertions and the paths that end the process. Each fatal
// case runs in a child process (a death test); the parent looks for the dump
// it left next to the program.
#include "Kestro/Q5Foundation/Q5Dump.h"
#include "Kestro/Q5Foundation/Q5Exception.h"
#include "Kestro/Q5Foundation/Q5Format.h"
#include "Kestro/Q5Foundation/Q5Time.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Kestro;

namespace {

// A null module handle makes GetModuleFileNameW return the path of the running executable. The
// dump searches start from this full path, extension included, because the dump names begin with
// it.
std::wstring programPath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

// Keeps the trailing backslash so a file name can be appended directly. Without a backslash,
// find_last_of gives npos, npos + 1 wraps to 0 and the result is empty.
std::wstring folderOf(const std::wstring& path)
{
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

// Dump files beside the program whose names match the pattern after the program's own name.
std::vector<std::wstring> dumpsMatching(const std::wstring& pattern)
{
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW data;
    const std::wstring program = programPath();
    HANDLE find = FindFirstFileW((program + pattern).c_str(), &data);
    // No match gives INVALID_HANDLE_VALUE, which means an empty list here. It must return before
    // the loop, since data is unset and there is no handle to close.
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        // cFileName holds the bare name, so the folder is put back to give a path that DeleteFileW
        // can use from any current directory.
        found.push_back(folderOf(program) + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return found;
}

// The search has finished and closed its handle before the first deletion, so the enumeration
// never runs over a folder that is being changed. Tests call this first because leftovers of an
// earlier run would spoil their counts.
void removeDumps(const std::wstring& pattern)
{
    for (const std::wstring& path : dumpsMatching(pattern)) DeleteFileW(path.c_str());
}

class Faulter : public Q5Object {
public:
    ~Faulter() override { }
    void fault()
    {
        // volatile keeps the compiler from dropping the store. The write raises an access
        // violation, which is a structured exception and not a C++ throw.
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
};

class Thrower : public Q5Object {
public:
    ~Thrower() override { }
    void fail() { throw Q5Exception(Q5String(L"step failed"), 5); }
    void fine() { }
    // Storing the code lets a test see that the hook ran and which exception it got: 5 comes from
    // fail(), while 0 means it was not called.
    void onException(const Q5Exception& e) override { handledCode = e.code(); }
    int handledCode = 0;
};

class Nested : public Q5Object {
public:
    ~Nested() override { }
    // A guarded step inside another guarded step. The inner guard turns the exception into false,
    // so outer() returns normally and its own guard sees nothing. innerResult starts as true, so a
    // false must come from this call.
    void outer() { innerResult = inner.invokeSafely(q5Step(&Thrower::fail)); }
    Thrower inner;
    bool innerResult = true;
};

// Ends the process with a code of its own, so the parent can tell that the unhandled exception
// filter was reached. ExitProcess does not return; the return statement satisfies the signature.
LONG WINAPI exitWith42(EXCEPTION_POINTERS*)
{
    ExitProcess(42);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Takes the place of the dump library's write function: it reports success and writes nothing, so
// files found after a write were created by Q5DumpWriter itself.
int __stdcall recordingWrite(void*, unsigned long, void*, int, void*, void*, void*)
{
    return TRUE;
}

}  // namespace

TEST(Q5Dump, ThrownQ5ExceptionLeavesOneDumpThenReachesTheHook)
{
    // The star after "class " takes in whatever qualifies the class name, and the one after
    // "Thrower." takes in the time and the counter.
    const std::wstring pattern = L".class *Thrower.*.dmp";
    removeDumps(pattern);
    Thrower thrower;
    EXPECT_FALSE(thrower.invokeSafely(q5Step(&Thrower::fail)));
    EXPECT_EQ(5, thrower.handledCode);
    EXPECT_EQ(1u, dumpsMatching(pattern).size());
    // The program goes on, and every occurrence leaves its own dump.
    EXPECT_FALSE(thrower.invokeSafely(q5Step(&Thrower::fail)));
    EXPECT_EQ(2u, dumpsMatching(pattern).size());
    removeDumps(pattern);
}

TEST(Q5Dump, NestedGuardsTagEachDumpWithItsOwnObject)
{
    removeDumps(L".class *.dmp");
    Nested nested;
    EXPECT_TRUE(nested.invokeSafely(q5Step(&Nested::outer)));
    EXPECT_FALSE(nested.innerResult);
    // The dump carries the name of the object whose guard caught the exception. Nested has none
    // because the exception never left the inner guard.
    EXPECT_EQ(1u, dumpsMatching(L".class *Thrower.*.dmp").size());
    EXPECT_EQ(0u, dumpsMatching(L".class *Nested.*.dmp").size());
    removeDumps(L".class *.dmp");
}

TEST(Q5Dump, StepThatReturnsLeavesNoDump)
{
    removeDumps(L".class *.dmp");
    Thrower thrower;
    EXPECT_TRUE(thrower.invokeSafely(q5Step(&Thrower::fine)));
    EXPECT_EQ(0u, dumpsMatching(L".class *.dmp").size());
}

TEST(Q5Dump, WriterNamesCountsAndReplacesCharacters)
{
    Q5DumpWriter writer(&recordingWrite);
    // Single-digit fields are padded to two places: 13 August 2025, 9:05:07 becomes
    // 20250813090507. The counter 3 follows after an underscore, and the milliseconds do not
    // appear.
    const Q5Time time(2025, 8, 13, 9, 5, 7, 0);
    EXPECT_EQ(Q5String(L"C:\\p\\Setup.exe.why.20250813090507_3"),
        Q5DumpWriter::baseName(Q5String(L"C:\\p\\Setup.exe"), Q5String(L"why"), time, 3));

    // Two dumps in the same second get their own counters.
    const std::wstring twice = L".same second.*.dmp";
    removeDumps(twice);
    EXPECT_EQ(1, writer.write(nullptr, Q5String(L"same second")));
    EXPECT_EQ(1, writer.write(nullptr, Q5String(L"same second")));
    EXPECT_EQ(2, writer.counter());
    const std::vector<std::wstring> pair = dumpsMatching(twice);
    ASSERT_EQ(2u, pair.size());
    // The last six characters, such as "_0.dmp", hold the counter digit, so the names differ even
    // when their times are equal.
    EXPECT_NE(pair[0].substr(pair[0].size() - 6), pair[1].substr(pair[1].size() - 6));
    removeDumps(twice);

    // A reason holding a path names a file with underscores in its place.
    const std::wstring pattern = L".reason C__dir_file_.*_*.dmp";
    removeDumps(pattern);
    // The colon, the backslash, the slash and the question mark each become one underscore, so
    // "C:\dir/file?" turns into "C__dir_file_".
    EXPECT_EQ(1, _q5_write_dump(nullptr, L"reason C:\\dir/file?"));
    EXPECT_EQ(1u, dumpsMatching(pattern).size());
    removeDumps(pattern);

    // Without the dump library the counter still advances and no file appears.
    Q5DumpWriter missing(nullptr);
    EXPECT_FALSE(missing.canWrite());
    // write() returns 1 here too, so its result does not tell whether a dump exists; canWrite()
    // does.
    EXPECT_EQ(1, missing.write(nullptr, Q5String(L"nolibrary")));
    EXPECT_EQ(1, missing.counter());
    EXPECT_TRUE(dumpsMatching(L".nolibrary.*").empty());
}

TEST(Q5Dump, AssertionTextUsesTheFileNamePart)
{
    // Both kinds of slash separate folders. A trailing separator is passed over, so
    // "C:\src\Kestro\" yields "Kestro", and a text that is a lone separator stays as it is.
    struct Case {
        const wchar_t* file;
        const wchar_t* expected;
    } cases[] = {
        {L"C:\\src\\Kestro\\Q5Time.cpp", L"Q5ASSERT(x, m) - f (Q5Time.cpp,50)"},
        {L"/src/Kestro/Q5Time.cpp", L"Q5ASSERT(x, m) - f (Q5Time.cpp,50)"},
        {L"C:\\src\\Kestro\\", L"Q5ASSERT(x, m) - f (Kestro,50)"},
        {L"plain.cpp", L"Q5ASSERT(x, m) - f (plain.cpp,50)"},
        {L"\\", L"Q5ASSERT(x, m) - f (\\,50)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Q5String(c.expected),
            q5AssertionText(Q5String(L"x"), Q5String(L"m"), Q5String(L"f"), Q5String(c.file), 50));
}

TEST(Q5DumpDeathTest, FailedAssertionWritesItsDumpAndEnds)
{
    // Month 14 breaks the condition 1 <= month && month <= 12. In the file name "<" and ":" become
    // underscores, the empty message leaves ", )", and a star stands for the line number so that
    // edits to Q5Time.cpp do not matter. The child is a fresh process, so its counter is 0.
    const std::wstring pattern
        = L".Q5ASSERT(1 _= month && month _= 12, ) - Kestro__Q5Time__daysInMonth (Q5Time.cpp,*).*_0.dmp";
    // On Windows googletest starts the program again and runs this test up to the death statement.
    // The removal therefore runs in the child too, but before its dump is written.
    removeDumps(pattern);
    EXPECT_DEATH(Q5Time::daysInMonth(2025, 14), "");
    EXPECT_EQ(1u, dumpsMatching(pattern).size());
    removeDumps(pattern);
}

TEST(Q5DumpDeathTest, FaultInsideInvokeSafelyDumpsAndGoesOnToTheCallersHandler)
{
    const std::wstring pattern = L".class *Faulter.*_0.dmp";
    removeDumps(pattern);
    // Exit code 42 shows that the fault travelled on to the filter after the dump; 7 would mean
    // that invokeSafely had returned.
    EXPECT_EXIT(
        {
            SetUnhandledExceptionFilter(&exitWith42);
            Faulter faulter;
            faulter.invokeSafely(q5Step(&Faulter::fault));
            ExitProcess(7);  // a fault turned into a result would end here
        },
        ::testing::ExitedWithCode(42), "");
    EXPECT_EQ(1u, dumpsMatching(pattern).size());
    removeDumps(pattern);
}

TEST(Q5DumpDeathTest, FormatWithoutConversionLetterEnds)
{
    // A percent sign with no letter before the end of the text ends the process, and the message
    // quotes the unfinished part, "%" or "%5". The pattern is a regular expression, hence the
    // escaped parentheses.
    EXPECT_DEATH(q5Format(L"50%"), "Kestro::_q5_wstring_vformat\\(\\): Unknown type \"%\"");
    EXPECT_DEATH(q5Format(L"%5"), "Unknown type \"%5\"");
}

TEST(Q5DumpDeathTest, TimeFormatWithoutLetterEnds)
{
    const Q5Time time(2025, 1, 1, 0, 0, 0, 0);
    // "%Y" is complete and accepted; the message quotes just the lone "%" at the end.
    EXPECT_DEATH(Q5TimeFormatter(Q5String(L"%Y %")).formatTime(time),
        "Kestro::Q5TimeFormatter::formatTime\\(\\): Unknown type \"%\"");
}
