// Source strings, the read-only stream wrapper, and streams over files and
// resources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "toolkit/common/resources/KTPStreams.h"

namespace {

// Cuts the executable's full path at its last backslash. The result has no trailing separator, so
// callers add their own, as in ProgramFolder() + L"\\sub\\a.png".
std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring s(path);
  return s.substr(0, s.find_last_of(L'\\'));
}

std::wstring ProgramPath() {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// Renders a resource type or name as text that can be compared. An integer id becomes "#" and its
// number, so id 101 gives "#101" while the string "70000" stays "70000"; the tables can thus tell
// a number from a name made of digits.
std::wstring Text(LPCWSTR id) {
  if (!id) return L"(null)";
  // Must come before the value is used as a string, because an integer id is a small number stored
  // in a pointer, not the address of characters. The null check has to come first in turn, or null
  // would pass for id 0.
  if (IS_INTRESOURCE(id)) return L"#" + std::to_wstring(LOWORD(id));
  return id;
}

// Reads from the stream's current position to its end and frees the buffer after copying it. The
// stream is not released. A failed read gives "(failed)", which then shows up as a mismatch in the
// caller's comparison.
std::string ReadAll(IStream* stream) {
  void* data = nullptr;
  ULONG size = 0;
  if (FAILED(KTPReadStreamData(stream, &data, &size, 0xFFFFFFFF, STREAM_SEEK_CUR, 0))) return "(failed)";
  // The explicit size keeps zero bytes, which binary data such as a version resource contains.
  std::string s(static_cast<const char*>(data), size);
  KTPFreeStreamData(data);
  return s;
}

// Returns a stream holding the text without its terminating NUL; the caller owns the one
// reference. TRUE lets the stream free its memory block on the last release.
IStream* MemoryStream(const char* text) {
  IStream* stream = nullptr;
  ::CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  ULONG written = 0;
  stream->Write(text, static_cast<ULONG>(std::strlen(text)), &written);
  // Writing leaves the position behind the text. Without this rewind a read from the current
  // position would find nothing.
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  return stream;
}

}  // namespace

TEST(Streams, ParsesSourceStrings) {
  // Names a loaded module by its handle in hexadecimal after "#", followed by type 16 and name 1.
  // The parser has to turn the handle back into the module's path.
  wchar_t kernelHandle[40];
  swprintf(kernelHandle, 40, L"res://#%llx/16/1",
           reinterpret_cast<unsigned long long>(::GetModuleHandleW(L"kernel32.dll")));
  wchar_t kernelPath[MAX_PATH];
  ::GetModuleFileNameW(::GetModuleHandleW(L"kernel32.dll"), kernelPath, MAX_PATH);
  const int kBitmapType = 2;

  // Kind 0 is a file and kind 1 a resource. In rows with a failing hr the later fields are mere
  // filler, since the loop stops at the result code.
  const struct {
    const wchar_t* source;
    const int* defaultType;
    HRESULT hr;
    int kind;
    std::wstring path, type, name;
  } cases[] = {
      {L"file://C:\\x\\..\\a.png", nullptr, S_OK, 0, L"C:\\a.png", L"(null)", L"(null)"},
      {L"file://sub\\a.png", nullptr, S_OK, 0, ProgramFolder() + L"\\sub\\a.png", L"(null)", L"(null)"},
      {L"C:\\a\\.\\b.bmp", nullptr, S_OK, 0, L"C:\\a\\b.bmp", L"(null)", L"(null)"},
      {L"file://", nullptr, S_OK, 0, L"", L"(null)", L"(null)"},
      {L"res://./PNG/101", nullptr, S_OK, 1, ProgramPath(), L"PNG", L"#101"},
      {L"res://./7/name", nullptr, S_OK, 1, ProgramPath(), L"#7", L"name"},
      // Ids are 16 bits: a larger number stays a name rather than wrapping.
      {L"res://./PNG/70000", nullptr, S_OK, 1, ProgramPath(), L"PNG", L"70000"},
      {L"res://logo.png", nullptr, S_OK, 1, ProgramPath(), L"PNG", L"logo.png"},
      {L"res://#12", &kBitmapType, S_OK, 1, ProgramPath(), L"#2", L"#12"},
      {L"res://./page.htm", nullptr, S_OK, 1, ProgramPath(), L"#23", L"page.htm"},
      {kernelHandle, nullptr, S_OK, 1, kernelPath, L"#16", L"#1"},
      {L"res://.\\x", nullptr, HRESULT(0x80070003), 1, L"", L"", L""},
      {L"res://#12zz/1", nullptr, HRESULT(0x800700A1), 1, L"", L"", L""},
      {L"res://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", nullptr, HRESULT(0x8007006F), 1, L"", L"",
       L""},
      {L"res://./aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/1", nullptr, HRESULT(0x8007006F), 1, L"", L"",
       L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    KTP_SOURCE_LOCATION location;
    ASSERT_EQ(KTPParseResourcePath(c.source, &location, c.defaultType), c.hr);
    if (FAILED(c.hr)) continue;
    EXPECT_EQ(location.nKind, c.kind);
    // Case is ignored because Windows may report the same module path in different spellings.
    EXPECT_EQ(_wcsicmp(location.szPath, c.path.c_str()), 0) << location.szPath;
    EXPECT_EQ(Text(location.lpszType), c.type);
    EXPECT_EQ(Text(location.lpszName), c.name);
  }
  KTP_SOURCE_LOCATION location;
  EXPECT_EQ(KTPParseResourcePath(nullptr, &location, nullptr), E_POINTER);
  EXPECT_EQ(KTPParseResourcePath(L"x", nullptr, nullptr), E_POINTER);
}

TEST(Streams, WrapperIsReadOnlyAndForwardsTheRest) {
  IStream* inner = MemoryStream("hello");
  // A second reference to the inner stream, kept so that its count can still be read after the
  // wrapper is gone.
  IUnknown* innerIdentity = nullptr;
  inner->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&innerIdentity));
  // The wrapper takes over the reference from MemoryStream instead of adding its own. That is why
  // inner is not released here, and why the count can reach 0 at the end.
  IStream* stream = new CReadOnlyStreamWrapper(inner);

  ULONG n = 0;
  EXPECT_EQ(stream->Write("x", 1, &n), E_ACCESSDENIED);
  EXPECT_EQ(stream->SetSize(ULARGE_INTEGER{}), E_ACCESSDENIED);
  EXPECT_EQ(stream->Commit(0), E_ACCESSDENIED);
  EXPECT_EQ(stream->Revert(), E_ACCESSDENIED);
  EXPECT_EQ(stream->QueryInterface(IID_IStream, nullptr), E_POINTER);

  IStream* same = nullptr;
  // The stream interfaces must lead back to the wrapper. If the inner stream answered, a caller
  // could write to it directly.
  ASSERT_EQ(stream->QueryInterface(IID_ISequentialStream, reinterpret_cast<void**>(&same)), S_OK);
  EXPECT_EQ(same, stream);
  same->Release();
  IUnknown* identity = nullptr;
  ASSERT_EQ(stream->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
  EXPECT_EQ(identity, innerIdentity) << "IUnknown is answered by the wrapped stream";
  identity->Release();

  IStream* clone = nullptr;
  // Clones of a memory stream share its bytes, so the clone has to be wrapped as well or it would
  // be a way to change the original.
  ASSERT_EQ(stream->Clone(&clone), S_OK);
  EXPECT_EQ(clone->Write("x", 1, &n), E_ACCESSDENIED);
  // A clone has its own position. Reading it to the end leaves the original at the start, so the
  // same text can be read from there below.
  EXPECT_EQ(ReadAll(clone), "hello");
  clone->Release();
  EXPECT_EQ(stream->Clone(nullptr), E_POINTER);

  EXPECT_EQ(ReadAll(stream), "hello");
  // The pointers queried above were released, which leaves the wrapper with the single reference
  // it was created with.
  EXPECT_EQ(stream->Release(), 0u);
  EXPECT_EQ(innerIdentity->Release(), 0u) << "the wrapper gave its reference back";
}

TEST(Streams, ReadsFilesAndResources) {
  wchar_t folder[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  ::GetTempFileNameW(folder, L"stm", 0, path);
  // GetTempFileNameW has already created the file, as its number argument is 0; "wb" empties it
  // and writes the test bytes.
  FILE* f = _wfopen(path, L"wb");
  ASSERT_NE(f, nullptr);
  fputs("file bytes", f);
  fclose(f);

  IStream* stream = nullptr;
  ASSERT_EQ(KTPCreateStreamOnFile(path, &stream), S_OK);
  EXPECT_EQ(ReadAll(stream), "file bytes");
  ULONG n = 0;
  EXPECT_EQ(stream->Write("x", 1, &n), E_ACCESSDENIED);
  stream->Release();

  // From the start, whatever was read before; at most the maximum.
  stream = MemoryStream("0123456789");
  void* data = nullptr;
  ULONG size = 0;
  // Offset 2 with a maximum of 4 selects positions 2 to 5 of the ten digits, hence "2345".
  ASSERT_EQ(KTPReadStreamData(stream, &data, &size, 4, STREAM_SEEK_SET, 2), S_OK);
  EXPECT_EQ(std::string(static_cast<char*>(data), size), "2345");
  KTPFreeStreamData(data);
  stream->Release();
  // After a refused call the out pointer is null, so a caller that frees it regardless does not
  // touch an old buffer.
  EXPECT_EQ(KTPReadStreamData(nullptr, &data, &size, 4, STREAM_SEEK_CUR, 0), E_POINTER);
  EXPECT_EQ(data, nullptr);

  ::DeleteFileW(path);
  EXPECT_EQ(KTPCreateStreamOnFile(path, &stream), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  KTP_SOURCE_LOCATION odd{};
  // Only kinds 0 and 1 come out of the parser in these tests; another value is refused instead of
  // being treated as one of them.
  odd.nKind = 2;
  EXPECT_EQ(KTPOpenSourceStream(&odd, &stream), E_INVALIDARG);

  // A module's version resource, through the source string, copied and not.
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  HRSRC res = ::FindResourceW(kernel, MAKEINTRESOURCEW(1), RT_VERSION);
  ASSERT_NE(res, nullptr);
  const std::string expected(static_cast<const char*>(::LockResource(::LoadResource(kernel, res))),
                             ::SizeofResource(kernel, res));
  // The uncopied stream reads the module's own memory, which stays valid here because kernel32
  // remains loaded. Both ways must deliver the same bytes.
  for (BOOL copy : {TRUE, FALSE}) {
    ASSERT_EQ(KTPCreateStreamOnResource(kernel, MAKEINTRESOURCEW(1), RT_VERSION, copy, &stream), S_OK);
    EXPECT_EQ(ReadAll(stream), expected);
    stream->Release();
  }
  EXPECT_EQ(KTPCreateStreamOnResource(kernel, L"NO_SUCH_NAME", RT_VERSION, TRUE, &stream), E_FAIL);

  wchar_t source[64];
  // Type 16 is RT_VERSION, so this string names the resource whose bytes were taken directly
  // above.
  swprintf(source, 64, L"res://#%llx/16/1", reinterpret_cast<unsigned long long>(kernel));
  KTP_SOURCE_LOCATION location;
  ASSERT_EQ(KTPParseResourcePath(source, &location, nullptr), S_OK);
  ASSERT_EQ(KTPOpenSourceStream(&location, &stream), S_OK);
  EXPECT_EQ(ReadAll(stream), expected);
  stream->Release();
  // Without a type the module's first type holding the name is taken.
  swprintf(source, 64, L"res://#%llx/1", reinterpret_cast<unsigned long long>(kernel));
  ASSERT_EQ(KTPParseResourcePath(source, &location, nullptr), S_OK);
  // Just the opening is checked, since which type comes first depends on the module's contents.
  ASSERT_EQ(KTPOpenSourceStream(&location, &stream), S_OK);
  stream->Release();
}

// A source is a file or a resource: paths naming devices and pipes are
// refused by the parser before anything opens them, plain files pass.
TEST(Streams, DevicesAndPipesAreNoSources) {
  const struct {
    const wchar_t* lpszPath;
    // A device name counts up to the first dot, with blanks before it ignored: "prn.tar.gz" and
    // "Aux .xaml" are devices. It must match in full, so "com10" and "console" pass, as does a
    // share called "pipes".
    BOOL bDevice;
  } rows[] = {
      {L"CON", TRUE},
      {L"nul", TRUE},
      {L"NUL.png", TRUE},
      {L"C:\\pictures\\com1.ico", TRUE},
      {L"lpt9", TRUE},
      {L"COM\u00B9.png", TRUE},
      {L"Aux .xaml", TRUE},
      {L"prn.tar.gz", TRUE},
      {L"COM1:", TRUE},
      {L"C:/x/CONOUT$", TRUE},
      {L"clock$", TRUE},
      {L"\\\\.\\pipe\\name", TRUE},
      {L"//./COM1", TRUE},
      {L"\\\\?\\C:\\file.png", TRUE},
      {L"\\??\\C:\\file.png", TRUE},
      {L"\\\\server\\pipe\\name", TRUE},
      {L"\\\\server\\PIPE", TRUE},
      {L"\\\\server\\share\\file.png", FALSE},
      {L"\\\\server\\pipes\\file.png", FALSE},
      {L"C:\\console.png", FALSE},
      {L"C:\\pictures\\com10.png", FALSE},
      {L"C:\\pictures\\com.png", FALSE},
      {L"C:\\nullable\\auxiliary.xaml", FALSE},
      {L"picture.png", FALSE},
      {L"", FALSE},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(KTPIsDevicePath(row.lpszPath), row.bDevice) << static_cast<int>(&row - rows);
    // The empty path is put to the predicate alone, not to the parser.
    if (!row.lpszPath[0]) continue;
    // Both spellings of a file source are tried, so the prefix cannot hide a device name from the
    // check.
    for (const wchar_t* lpszPrefix : {L"", L"file://"}) {
      KTP_SOURCE_LOCATION location;
      const HRESULT hr = KTPParseResourcePath((std::wstring(lpszPrefix) + row.lpszPath).c_str(), &location, nullptr);
      // An ordinary path may still fail for another reason; it just must not be taken for a
      // device.
      if (row.bDevice) EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME)) << static_cast<int>(&row - rows);
      else EXPECT_NE(hr, HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME)) << static_cast<int>(&row - rows);
    }
  }
  // The module of a resource follows the same rule.
  KTP_SOURCE_LOCATION location;
  EXPECT_EQ(KTPParseResourcePath(L"res://\\\\.\\pipe\\x/PNG/1", &location, nullptr),
            HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  IStream* stream = nullptr;
  // Creating the stream directly applies the rule too, without relying on the parser having run
  // before.
  EXPECT_EQ(KTPCreateStreamOnFile(L"\\\\.\\pipe\\ktp_streams_none", &stream), HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  EXPECT_EQ(stream, nullptr);
}

// A pipe opened by name sees no client; a file beyond the cap is not read.
TEST(Streams, APipeIsNeverOpenedAndAFileBeyondTheCapIsRefused) {
  // The process id keeps test runs going on at the same time from sharing a pipe name.
  const std::wstring pipe = L"\\\\.\\pipe\\ktp_streams_" + std::to_wstring(::GetCurrentProcessId());
  HANDLE hPipe =
      ::CreateNamedPipeW(pipe.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(hPipe, INVALID_HANDLE_VALUE);
  // On a PIPE_NOWAIT pipe ConnectNamedPipe returns at once, and ERROR_PIPE_LISTENING means that no
  // client has come yet. A client that opened the pipe gives another error, even if it has closed
  // its end again.
  const auto untouched = [&] {
    ::ConnectNamedPipe(hPipe, nullptr);
    return ::GetLastError() == ERROR_PIPE_LISTENING;
  };
  // Confirms that the probe reports a fresh pipe as untouched; otherwise the same check after the
  // calls would prove nothing.
  ASSERT_TRUE(untouched());
  IStream* stream = nullptr;
  KTP_SOURCE_LOCATION location;
  EXPECT_EQ(KTPCreateStreamOnFile(pipe.c_str(), &stream), HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  EXPECT_EQ(KTPParseResourcePath(pipe.c_str(), &location, nullptr), HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  EXPECT_EQ(KTPCheckSourceFile(pipe.c_str(), kKTPMaxSourceFileBytes), HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME));
  EXPECT_TRUE(untouched());
  ::CloseHandle(hPipe);

  wchar_t folder[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, folder);
  ::GetTempFileNameW(folder, L"cap", 0, path);
  // The cap itself is still allowed and one byte more is not.
  for (const ULONGLONG nSize : {kKTPMaxSourceFileBytes, kKTPMaxSourceFileBytes + 1}) {
    HANDLE hFile = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(hFile, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(nSize);
    // Moving the end of the file sets its size without writing the contents.
    const BOOL bSized = ::SetFilePointerEx(hFile, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(hFile);
    ::CloseHandle(hFile);
    // Asserted after the handle is closed, so a failure does not leave the file open.
    ASSERT_TRUE(bSized);
    const HRESULT hr = KTPCheckSourceFile(path, kKTPMaxSourceFileBytes);
    if (nSize <= kKTPMaxSourceFileBytes) {
      EXPECT_EQ(hr, S_OK);
    } else {
      EXPECT_EQ(hr, HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
      EXPECT_EQ(KTPCreateStreamOnFile(path, &stream), HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
      EXPECT_EQ(stream, nullptr);
    }
  }
  ::DeleteFileW(path);
}
