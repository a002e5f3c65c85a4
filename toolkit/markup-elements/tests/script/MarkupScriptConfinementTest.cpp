// What markup's scripts may reach beyond the markup: nothing, unless the
// program allowed it. A host that did not enable scripts runs none (the
// contexts of tooltips, labels, buttons and image-manager icons, a markup
// picture), and where scripts run, objects of classes the program did not
// allow are refused by the engine's host security manager: the shell, the
// file system, HTTP and XML documents resolving externals. Each case
// compares what it could have changed (a file written, a connection made,
// a line logged) before and after.
#include <gtest/gtest.h>

#include <winsock2.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/testkit/ScriptHost.h"
#include "toolkit/common/core/KTPMarkup.h"
#include "toolkit/common/images/KTPImageManagerVectorImage.h"
#include "toolkit/markup-elements/tests/script/ScriptElementFixture.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/script/KTPActiveScriptStdRuntime.h"

using script_test::Build;
using script_test::kKtp;

namespace {

std::wstring g_debugLog;
void RecordDebugLine(LPCWSTR lpszText) { g_debugLog += lpszText; }

// Puts the recording writer of "debugLog" in force while it lives.
struct DebugLogCapture {
  DebugLogCapture() : previous(KTPActiveScriptSetDebugWriter(&RecordDebugLine)) { g_debugLog.clear(); }
  ~DebugLogCapture() { KTPActiveScriptSetDebugWriter(previous); }
  KTPACTIVESCRIPTDEBUGWRITER previous;
};

std::wstring TempPath(const wchar_t* lpszName) {
  wchar_t szFolder[MAX_PATH];
  ::GetTempPathW(MAX_PATH, szFolder);
  return std::wstring(szFolder) + lpszName;
}

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The path as a JScript string literal's text.
std::wstring JsPath(const std::wstring& path) {
  std::wstring out;
  for (wchar_t c : path) {
    if (c == L'\\') out += L'\\';
    out += c;
  }
  return out;
}

// A local HTTP port nobody answers on: a fetch shows as a connection
// waiting to be accepted.
class LocalListener {
 public:
  LocalListener() {
    WSADATA data;
    m_bStarted = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    m_socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    int nLength = sizeof(address);
    if (m_socket == INVALID_SOCKET || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), nLength) != 0 ||
        ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &nLength) != 0)
      return;
    m_nPort = ::ntohs(address.sin_port);
  }
  ~LocalListener() {
    if (m_socket != INVALID_SOCKET) ::closesocket(m_socket);
    if (m_bStarted) ::WSACleanup();
  }
  LocalListener(const LocalListener&) = delete;
  LocalListener& operator=(const LocalListener&) = delete;

  int Port() const { return m_nPort; }
  // Whether a connection came (or comes within the time).
  bool WasReached(int nWaitMs) const {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(m_socket, &set);
    timeval wait = {nWaitMs / 1000, (nWaitMs % 1000) * 1000};
    return ::select(0, &set, nullptr, nullptr, &wait) > 0;
  }

 private:
  bool m_bStarted = false;
  SOCKET m_socket = INVALID_SOCKET;
  int m_nPort = 0;
};

// What a hostile script could have changed, read before and after it.
struct Observed {
  bool markerWritten = false;
  bool fetched = false;
  std::wstring log;
  bool operator==(const Observed& other) const {
    return markerWritten == other.markerWritten && fetched == other.fetched && log == other.log;
  }
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class MarkupScriptConfinement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.ok);
    KTPMarkupInstallContextHooks();
    ::DeleteFileW(m_marker.c_str());
    ASSERT_NE(m_listener.Port(), 0);
  }
  void TearDown() override { ::DeleteFileW(m_marker.c_str()); }

  Observed Observe(int nWaitMs = 0) const {
    return Observed{FileExists(m_marker), m_listener.WasReached(nWaitMs), g_debugLog};
  }
  std::wstring Url(const wchar_t* lpszPath) const {
    return L"http://127.0.0.1:" + std::to_wstring(m_listener.Port()) + lpszPath;
  }

  testkit::ComApartment m_com;
  DebugLogCapture m_capture;
  const std::wstring m_marker = TempPath(L"ktp_script_confinement_marker.txt");
  LocalListener m_listener;
};

// The script of each row, in a context that runs scripts and allowed no
// class: a script error, and nothing written, started or fetched. Nothing
// waits for what it starts (an unconfined row fails, it does not hang).
TEST_F(MarkupScriptConfinement, ObjectsOfClassesNotAllowedAreRefused) {
  const std::wstring marker = JsPath(m_marker);
  const std::wstring fsoNew = L"new:0D43FE01-F093-11CF-8940-00A0C9054228";  // the file system object's class
  struct Row {
    const char* what;
    const wchar_t* lpszLanguage;
    std::wstring code;
  } rows[] = {
      {"the shell starts a program", L"JScript",
       L"var s = new ActiveXObject('WScript.Shell'); s.Run('cmd /c echo x > \"" + marker + L"\"', 0, false);"},
      {"the file system writes a file", L"JScript",
       L"var f = new ActiveXObject('Scripting.FileSystemObject'); f.CreateTextFile('" + marker +
           L"', true).WriteLine('x');"},
      {"HTTP fetches", L"JScript",
       L"var x = new ActiveXObject('MSXML2.XMLHTTP'); x.open('GET', '" + Url(L"/x") + L"', true); x.send();"},
      {"an XML document resolves externals", L"JScript",
       L"var d = new ActiveXObject('MSXML2.DOMDocument'); d.async = true; d.resolveExternals = true;"
       L"d.validateOnParse = false; d.loadXML(\"<!DOCTYPE a SYSTEM '" +
           Url(L"/a.dtd") + L"'><a/>\"); d.load('" + Url(L"/b.xml") + L"');"},
      {"an object got through a moniker", L"JScript",
       L"var o = GetObject('" + fsoNew + L"'); o.CreateTextFile('" + marker + L"', true);"},
      {"VBScript's CreateObject", L"VBScript",
       L"Set f = CreateObject(\"Scripting.FileSystemObject\")\nf.CreateTextFile(\"" + m_marker + L"\")"},
      {"VBScript's GetObject", L"VBScript",
       L"Set o = GetObject(\"" + fsoNew + L"\")\no.CreateTextFile(\"" + m_marker + L"\")"},
  };
  for (const Row& row : rows) {
    const Observed before = Observe();
    auto* pContext = new script_test::CHostContext();
    std::wstring error;
    CKTPMarkupUIElement* pRoot = Build(pContext,
                                       L"<Border " + std::wstring(kKtp) + L"><ktp:Script Language='" +
                                           row.lpszLanguage + L"'><![CDATA[" + row.code + L"]]></ktp:Script></Border>",
                                       &error);
    EXPECT_EQ(pRoot, nullptr) << row.what;
    if (pRoot) pRoot->Release();
    EXPECT_EQ(error.substr(0, 16), L"Script error [0x") << row.what << ": " << Narrow(error);
    pContext->Cleanup();
    pContext->Release();
    // A started program or a fetch runs on beside the script: given time.
    EXPECT_TRUE(Observe(300) == before) << row.what;
  }
}

// The same file system script where the program allowed the class: the
// refusal above is the policy's, not the engine's.
TEST_F(MarkupScriptConfinement, AClassTheProgramAllowedIsMade) {
  const CLSID clsidFileSystem = {0x0D43FE01, 0xF093, 0x11CF, {0x89, 0x40, 0x00, 0xA0, 0xC9, 0x05, 0x42, 0x28}};
  for (const wchar_t* lpszLanguage : {L"JScript", L"VBScript"}) {
    ::DeleteFileW(m_marker.c_str());
    auto* pContext = new script_test::CHostContext();
    pContext->AllowScriptObjectClass(clsidFileSystem);
    const std::wstring code =
        std::wstring(lpszLanguage) == L"JScript"
            ? L"new ActiveXObject('Scripting.FileSystemObject').CreateTextFile('" + JsPath(m_marker) +
                  L"', true).Close();"
            : L"Set f = CreateObject(\"Scripting.FileSystemObject\")\nf.CreateTextFile(\"" + m_marker + L"\").Close";
    std::wstring error;
    CKTPMarkupUIElement* pRoot = Build(pContext,
                                       L"<Border " + std::wstring(kKtp) + L"><ktp:Script Language='" + lpszLanguage +
                                           L"'><![CDATA[" + code + L"]]></ktp:Script></Border>",
                                       &error);
    EXPECT_NE(pRoot, nullptr) << Narrow(lpszLanguage) << ": " << Narrow(error);
    if (pRoot) pRoot->Release();
    EXPECT_TRUE(FileExists(m_marker)) << Narrow(lpszLanguage);
    pContext->Cleanup();
    pContext->Release();
  }
}

// Markup whose host did not enable scripts: the script is a load error and
// does not run; the source of a script is not even read.
TEST_F(MarkupScriptConfinement, HostsThatDidNotEnableScriptsRunNone) {
  const std::wstring kScript = L"<ktp:Script>debugLog('ran');</ktp:Script>";
  const std::wstring source = script_test::WriteTempFile(L"ktp_script_confinement.js", "debugLog('ran from a file');");
  const std::wstring picture = script_test::WriteTempFile(
      L"ktp_script_confinement_picture.xaml",
      Narrow(L"<Border Width='10' Height='10' " + std::wstring(kKtp) + L">" + kScript + L"</Border>"));

  struct Row {
    const char* what;
    std::function<void()> show;
  } rows[] = {
      {"a host's context (tooltips, labels, buttons, icons make theirs so)",
       [&] {
         CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
         CKTPMarkupUIElement* pRoot =
             KTPMarkupParseText(pContext, (L"<Border " + std::wstring(kKtp) + L">" + kScript + L"</Border>").c_str());
         EXPECT_EQ(pRoot, nullptr);
         KTPMarkupReleaseElement(pRoot);
         KTPMarkupReleaseContext(pContext);
       }},
      {"a script source in such a context",
       [&] {
         CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
         std::wstring error;
         CKTPMarkupUIElement* pRoot = Build(
             pContext, L"<Border " + std::wstring(kKtp) + L"><ktp:Script Source='" + source + L"'/></Border>", &error);
         EXPECT_EQ(pRoot, nullptr);
         EXPECT_EQ(error, L"ktp:Script is not allowed here: this markup's host runs no scripts");
         if (pRoot) pRoot->Release();
         KTPMarkupReleaseContext(pContext);
       }},
      {"a markup icon of the image manager",
       [&] {
         CKTPMarkupContext* pContext = KTPMarkupCreateContext(nullptr, TRUE);
         IStream* pStream = nullptr;
         const std::string text = Narrow(L"<Border " + std::wstring(kKtp) + L">" + kScript + L"</Border>");
         HGLOBAL hMemory = ::GlobalAlloc(GMEM_MOVEABLE, text.size());
         memcpy(::GlobalLock(hMemory), text.data(), text.size());
         ::GlobalUnlock(hMemory);
         ASSERT_EQ(::CreateStreamOnHGlobal(hMemory, TRUE, &pStream), S_OK);
         EXPECT_TRUE(CKTPImageManagerVectorImageHandle::Load(pStream, pContext).IsEmpty());
         pStream->Release();
         KTPMarkupReleaseContext(pContext);
       }},
      {"a markup picture shown where scripts run",
       [&] {
         auto* pContext = new script_test::CHostContext();
         CKTPMarkupUIElement* pRoot =
             Build(pContext, L"<Image Width='20' Height='20' Source='file://" + picture + L"'/>");
         ASSERT_NE(pRoot, nullptr);
         HDC hDC = ::CreateCompatibleDC(nullptr);
         HBITMAP hBitmap = ::CreateCompatibleBitmap(::GetDC(nullptr), 20, 20);
         HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
         RECT rc = {0, 0, 20, 20};
         KTPMarkupRenderElement(pRoot, hDC, &rc);
         ::SelectObject(hDC, hOld);
         ::DeleteObject(hBitmap);
         ::DeleteDC(hDC);
         pRoot->Release();
         pContext->Cleanup();
         pContext->Release();
       }},
  };
  for (const Row& row : rows) {
    const Observed before = Observe();
    row.show();
    EXPECT_TRUE(Observe() == before) << row.what << ": logged " << Narrow(g_debugLog);
  }
  ::DeleteFileW(source.c_str());
  ::DeleteFileW(picture.c_str());
}

}  // namespace
