// Test fixture: a scratch folder, copies of the recording stand-in under the
// names the code under test starts, and the log they write.
#pragma once

#include "tests/standins/StandinLog.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class StandinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = testkit::makeScratchDir(L"setup-system-" + std::to_wstring(counter_++));
        log_ = folder_ + L"\\standin.log";
        DeleteFileW(log_.c_str());
        SetEnvironmentVariableW(L"KESTRO_STANDIN_LOG", log_.c_str());
    }
    void TearDown() override
    {
        for (const wchar_t* name :
            {L"KESTRO_STANDIN_LOG", L"KESTRO_STANDIN_EXIT", L"KESTRO_STANDIN_SLEEP", L"KESTRO_STANDIN_WINDOW"})
            SetEnvironmentVariableW(name, nullptr);
    }

    // A copy of the recorder at path (folders created as needed).
    std::wstring recorderAt(const std::wstring& path)
    {
        for (size_t slash = path.find(L'\\', 3); slash != std::wstring::npos; slash = path.find(L'\\', slash + 1))
            CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
        EXPECT_TRUE(CopyFileW(testkit::programPath(L"standin_recorder.exe").c_str(), path.c_str(), FALSE))
            << GetLastError();
        return path;
    }

    std::vector<standin::Run> runs() const { return standin::readLog(log_); }

    std::wstring folder_;
    std::wstring log_;
    static inline int counter_ = 0;
};
