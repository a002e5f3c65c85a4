// The script element and what scripts see: the engine a build makes, code
// inline and from a file, the load errors of scripts, named elements and
// "MarkupContext" members as globals, "getObject", handlers bound by name
// and by event member, and the "MarkupContext" members that make brushes,
// check markup and parse new trees from a running script.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "tests/testkit/ScriptHost.h"
#include "toolkit/markup-elements/tests/script/ScriptElementFixture.h"
#include "toolkit/markup/context/KTPMarkupContext.h"
#include "toolkit/markup/context/KTPMarkupContextInternalDispatch.h"
#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/model/KTPMarkupBuilder.h"
#include "toolkit/markup/script/KTPActiveScriptEngine.h"
#include "toolkit/markup/values/KTPMarkupColor.h"

using script_test::Build;
using script_test::kKtp;
using script_test::TagOf;

namespace {

// Gives each test its own script-running context and an initialised COM apartment. Trees built
// through Tree stay referenced in m_roots until TearDown, so a test may go on reading elements and
// raising events after the build without releasing anything itself. Objects from
// MarkupContextObject are different: the test releases those.
class MarkupScriptElement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_com.ok);
    KTPMarkupInstallContextHooks();
    m_pContext = new script_test::CHostContext();
  }
  void TearDown() override {
    // The trees go before the context they were built in is cleaned up and released.
    for (CKTPMarkupUIElement* pRoot : m_roots) pRoot->Release();
    m_pContext->Cleanup();
    m_pContext->Release();
  }
  // The tree of the text (kept until the test ends), or NULL with the error.
  CKTPMarkupUIElement* Tree(const std::wstring& text, std::wstring* pError = nullptr) {
    std::wstring error;
    CKTPMarkupUIElement* pRoot = Build(m_pContext, text, &error);
    if (pRoot) m_roots.push_back(pRoot);
    // A caller that passes pError expects to judge the outcome itself, so NULL is no failure here.
    // Without it, NULL fails the test with the builder's text; the test still runs on, which is
    // why callers assert on the returned root before using it.
    if (pError) *pError = error;
    else EXPECT_NE(pRoot, nullptr) << error;
    return pRoot;
  }
  // "MarkupContext" as scripts get it.
  IDispatch* MarkupContextObject() {
    IUnknown* pUnknown = nullptr;
    EXPECT_EQ(m_pContext->GetScriptItem(L"MarkupContext", &pUnknown), S_OK);
    IDispatch* pDispatch = nullptr;
    // QueryInterface adds a reference of its own, so the one from GetScriptItem is dropped right
    // after. The caller owns the returned pointer, which is NULL if either step failed.
    if (pUnknown) pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pDispatch));
    if (pUnknown) pUnknown->Release();
    return pDispatch;
  }
  // Invokes a method by number with one positional argument. The VARIANT is passed as a shallow
  // copy, so a string in it still belongs to the caller, who clears the original afterwards.
  static HRESULT Call(IDispatch* pDispatch, DISPID dispid, VARIANT arg, VARIANT* pResult, EXCEPINFO* pInfo) {
    DISPPARAMS params = {&arg, nullptr, 1, 0};
    return pDispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, pResult, pInfo,
                             nullptr);
  }

  // Being a member, it is constructed before SetUp and destroyed after TearDown, so COM objects
  // are released while the apartment still exists.
  testkit::ComApartment m_com;
  script_test::CHostContext* m_pContext = nullptr;
  std::vector<CKTPMarkupUIElement*> m_roots;
};

// The rows share one context, so each build also follows the failed ones before it. The first row
// shows that engine names are compared by case: a script without Language goes together with
// 'JScript', but 'jscript' is refused.
TEST_F(MarkupScriptElement, LoadErrorsOfScripts) {
  const std::wstring ktp = kKtp;
  struct Row {
    const char* what;
    std::wstring text;
    std::wstring error;  // the whole text, or its start when it ends with '*'
  } rows[] = {
      {"a third script names the engine in another case",
       L"<StackPanel " + ktp + L"><ktp:Script>var a = 1;</ktp:Script><ktp:Script Language='JScript'/>"
       L"<ktp:Script Language='jscript'/></StackPanel>",
       L"'jscript' script engine is not allowed to use when 'JScript' is already used."},
      {"inline text beside a source",
       L"<Border " + ktp + L"><ktp:Script Source='nothing.js'>var a;</ktp:Script></Border>",
       L"ktp:Script does not allow combining script source and content"},
      {"a script that does not parse", L"<Border " + ktp + L"><ktp:Script>var = ;</ktp:Script></Border>",
       L"Script error [0x*"},
      {"a script that throws while it runs",
       L"<Border " + ktp + L"><ktp:Script>throw new Error('stop here');</ktp:Script></Border>", L"Script error [0x*"},
      {"a source that is not there", L"<Border " + ktp + L"><ktp:Script Source='file://Z:\\none\\x.js'/></Border>",
       L"*"},
  };
  for (const Row& row : rows) {
    std::wstring error;
    EXPECT_EQ(Tree(row.text, &error), nullptr) << row.what;
    // The star is cut off both lengths: "Script error [0x*" compares the first 16 characters and
    // leaves the error code and the engine's wording open. A lone "*" compares nothing, so that
    // row rests on the check for a non-empty error below.
    if (!row.error.empty() && row.error.back() == L'*')
      EXPECT_EQ(error.substr(0, row.error.size() - 1), row.error.substr(0, row.error.size() - 1)) << row.what;
    else
      EXPECT_EQ(error, row.error) << row.what;
    EXPECT_FALSE(error.empty()) << row.what;
  }
}

TEST_F(MarkupScriptElement, AnEmptyScriptStillMakesTheEngine) {
  ASSERT_NE(Tree(L"<Border " + std::wstring(kKtp) + L"><ktp:Script/></Border>"), nullptr);
  ASSERT_NE(m_pContext->GetScriptEngine(), nullptr);
  EXPECT_TRUE(m_pContext->GetScriptEngine()->IsCreated());
  // The first tree is still held in m_roots, so it is the new build, not the end of the old tree,
  // that takes the engine away.
  ASSERT_NE(Tree(L"<Border/>"), nullptr);
  EXPECT_EQ(m_pContext->GetScriptEngine(), nullptr) << "a build without scripts has no engine";
}

// A build that fails after its first script ran leaves no engine behind:
// the script's timeout does not fire on the discarded tree.
TEST_F(MarkupScriptElement, AFailedBuildTakesItsScriptsWithIt) {
  std::wstring error;
  EXPECT_EQ(Tree(L"<Border Name='b' " + std::wstring(kKtp) +
                     L"><ktp:Script>setTimeout(function () { b.Tag = 'late'; }, 0);</ktp:Script>"
                     L"<ktp:Script>var = ;</ktp:Script></Border>",
                 &error),
            nullptr);
  EXPECT_EQ(error.substr(0, 16), L"Script error [0x");
  EXPECT_EQ(m_pContext->GetScriptEngine(), nullptr);
}

TEST_F(MarkupScriptElement, NamedElementsAndContextMembersAreGlobals) {
  // CDATA keeps the script's characters from being read as markup. Members are called both bare
  // and through "MarkupContext", to show that both ways reach the same context.
  CKTPMarkupUIElement* pRoot = Tree(
      L"<StackPanel Name='panel' " + std::wstring(kKtp) +
      L"><Border Name='first'/><TextBlock Name='second'/><ktp:Script><![CDATA["
      L"first.Tag = 'first';"
      L"var t = CreateThickness(1, 2, 3, 4); var u = MarkupContext.CreateThickness(5, 6, 7, 8);"
      L"second.Tag = '' + t.Left + t.Bottom + u.Top;"
      L"FreezeUpdates(); MarkupContext.UnfreezeUpdates();"
      L"panel.Tag = getObject('first').Tag + ',' + (getObject('nobody') == null) + ',' + "
      L"(getObject('MarkupContext') != null);"
      L"]]></ktp:Script></StackPanel>");
  ASSERT_NE(pRoot, nullptr);
  EXPECT_EQ(TagOf(pRoot, L"first"), L"first");
  // The leading '' turns each + into joining of text: Left 1, Bottom 4 and Top 6 give "146", where
  // adding numbers would give 11.
  EXPECT_EQ(TagOf(pRoot, L"second"), L"146");
  // An unknown name makes getObject answer null instead of throwing; a throw would have failed the
  // whole build.
  EXPECT_EQ(TagOf(pRoot, L"panel"), L"first,true,true");
  // The bare FreezeUpdates and the qualified UnfreezeUpdates act on one counter, which goes up to
  // 1 and back to 0.
  EXPECT_EQ(m_pContext->GetFreezeCount(), 0);
}

TEST_F(MarkupScriptElement, ASourceFileInUtf8WithAByteOrderMarkRuns) {
  // "b.Tag = 'café';" in UTF-8 after the mark.
  const std::wstring path = script_test::WriteTempFile(L"ktp_script_bom.js", "\xEF\xBB\xBF" "b.Tag = 'caf\xC3\xA9';");
  CKTPMarkupUIElement* pRoot =
      Tree(L"<Border Name='b' " + std::wstring(kKtp) + L"><ktp:Script Source='" + path + L"'/></Border>");
  ::DeleteFileW(path.c_str());
  // Asserted only after the file is deleted, so a failed build leaves nothing in the temporary
  // folder.
  ASSERT_NE(pRoot, nullptr);
  // The bytes C3 A9 must arrive as the single character U+00E9; decoding byte by byte would give
  // two characters.
  EXPECT_EQ(TagOf(pRoot, L"b"), L"caf\u00e9");
}

TEST_F(MarkupScriptElement, HandlersBoundByNameAndByEventMember) {
  // The first Border names its handler in markup that comes before the script, so onUp exists only
  // once SetHandler has run. The other three get a function assigned to the event member and
  // differ in nothing but the type they return.
  CKTPMarkupUIElement* pRoot = Tree(
      L"<StackPanel " + std::wstring(kKtp) +
      L"><Border Name='a' MouseLeftButtonUp='onUp'/><Border Name='t'/><Border Name='n'/><Border Name='s'/>"
      L"<ktp:Script><![CDATA["
      L"var count = 0;"
      L"MarkupContext.SetHandler({ onUp: function (sender, args) { sender.Tag = 'up ' + (++count); } });"
      L"t.MouseLeftButtonDown = function () { return true; };"
      L"n.MouseLeftButtonDown = function () { return 1; };"
      L"s.MouseLeftButtonDown = function () { return 'true'; };"
      L"]]></ktp:Script></StackPanel>");
  ASSERT_NE(pRoot, nullptr);
  script_test::Click(pRoot, L"a");
  script_test::Click(pRoot, L"a");
  // Both clicks reach the same function and the same global count, so ++count gives 1 and then 2,
  // and the second text replaces the first.
  EXPECT_EQ(TagOf(pRoot, L"a"), L"up 2");
  EXPECT_TRUE(script_test::Click(pRoot, L"t", true));
  // In script 1 and 'true' both count as true in a condition, but they come back as a number and a
  // string.
  EXPECT_FALSE(script_test::Click(pRoot, L"n", true)) << "only a boolean true marks the event handled";
  EXPECT_FALSE(script_test::Click(pRoot, L"s", true));
}

TEST_F(MarkupScriptElement, CreateSolidBrushTakesNumbersAndColourTexts) {
  IDispatch* pContextObject = MarkupContextObject();
  ASSERT_NE(pContextObject, nullptr);
  // These helpers fill in the type and the matching union member by hand. Only the text one
  // allocates; its string is freed when the loop clears the row's value.
  auto i4 = [](LONG n) {
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
  };
  auto i2 = [](SHORT n) {
    VARIANT v;
    v.vt = VT_I2;
    v.iVal = n;
    return v;
  };
  auto text = [](LPCWSTR lpsz) {
    VARIANT v;
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocString(lpsz);
    return v;
  };
  VARIANT boolean;
  boolean.vt = VT_BOOL;
  boolean.boolVal = VARIANT_TRUE;
  VARIANT null;
  null.vt = VT_NULL;
  // Numbers and texts order their colour bytes differently. The number 0x00FF0000 is a COLORREF
  // with blue in the third byte, while the text #40FF0000 has alpha 40 and then red FF. In a
  // number a top byte of 0 means opaque, so full transparency is reached here by name. The 16-bit
  // -1 must widen to 0x0000FFFF, opaque yellow; sign extension would make it 0xFFFFFFFF, white.
  struct Row {
    const char* what;
    VARIANT value;
    bool ok;
    BYTE alpha;
    COLORREF rgb;
  } rows[] = {
      {"top byte 0: opaque, blue in the third byte", i4(0x00FF0000), true, 0xFF, 0xFF0000},
      {"top byte 0x80: half transparent", i4(static_cast<LONG>(0x80102030)), true, 0x80, 0x102030},
      {"a 16-bit number is not sign-extended", i2(-1), true, 0xFF, 0xFFFF},
      {"hexadecimal text with alpha", text(L"#40FF0000"), true, 0x40, RGB(0xFF, 0, 0)},
      {"a colour name", text(L"Lime"), true, 0xFF, RGB(0, 0xFF, 0)},
      {"Transparent stays transparent", text(L"Transparent"), true, 0x00, RGB(0xFF, 0xFF, 0xFF)},
      {"a boolean", boolean, false, 0, 0},
      {"text that names no colour", text(L"#GG0000"), false, 0, 0},
      {"null", null, false, 0, 0},
  };
  for (Row& row : rows) {
    VARIANT result;
    ::VariantInit(&result);
    EXCEPINFO info = {};
    // 3 is the number of CreateSolidBrush, as the test of names and ids confirms.
    const HRESULT hr = Call(pContextObject, 3, row.value, &result, &info);
    if (row.ok) {
      ASSERT_EQ(hr, S_OK) << row.what;
      // Asserted before pdispVal is read, since that union member holds a pointer only for this
      // type.
      ASSERT_EQ(result.vt, VT_DISPATCH) << row.what;
      // FromIDispatch finds the C++ object behind the interface without adding a reference, so
      // pBrush is valid only until result is cleared. The downcast gives NULL for an object of
      // another class.
      auto* pBrush = DYNAMIC_DOWNCAST(CKTPMarkupSolidColorBrush, CCmdTarget::FromIDispatch(result.pdispVal));
      ASSERT_NE(pBrush, nullptr) << row.what;
      ASSERT_NE(pBrush->GetColorValue(), nullptr) << row.what;
      EXPECT_EQ(pBrush->GetColorValue()->GetAlpha(), row.alpha) << row.what;
      EXPECT_EQ(pBrush->GetColorValue()->GetRGB(), row.rgb) << row.what;
    } else {
      // A refused value must reach the script as an exception with a description, not as a bare
      // error code, so the details are read from the EXCEPINFO.
      EXPECT_EQ(hr, DISP_E_EXCEPTION) << row.what;
      EXPECT_EQ(info.wCode, 0x4005) << row.what;
      EXPECT_STREQ(info.bstrDescription, L"Invalid color value specified") << row.what;
    }
    // The caller owns the strings in an EXCEPINFO. For accepted rows the structure is still
    // zeroed, so there are none.
    testkit::FreeExcepInfo(info);
    ::VariantClear(&result);
    ::VariantClear(&row.value);
  }
  pContextObject->Release();
}

TEST_F(MarkupScriptElement, MembersAnswerUnderTheirNamesAndIds) {
  IDispatch* pObject = MarkupContextObject();
  ASSERT_NE(pObject, nullptr);
  // The numbers are part of the contract: other tests here invoke members directly by 3 and 8, so
  // a renumbered member breaks callers that never ask for its name.
  const struct {
    LPCWSTR name;
    DISPID id;
  } ids[] = {{L"SetMethod", 1},     {L"SetHandler", 6},       {L"CreateObject", 2},
             {L"CreateSolidBrush", 3}, {L"CreateThickness", 4}, {L"Parse", 5},
             {L"EnableGdiPlus", 7}, {L"DpiAware", 43},        {L"ToolTipContext", 39},
             {L"Icons", 40},        {L"ValidateXML", 8},      {L"FreezeUpdates", 41},
             {L"UnfreezeUpdates", 42}, {L"DefaultSmoothingMode", 44}, {L"DefaultTextSmoothingEnabled", 45}};
  for (const auto& entry : ids) {
    LPOLESTR name = const_cast<LPOLESTR>(entry.name);
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(pObject->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK) << std::wstring(entry.name);
    EXPECT_EQ(id, entry.id) << std::wstring(entry.name);
  }
  // Automation takes the new value of a property as a named argument with the id
  // DISPID_PROPERTYPUT; a plain positional argument would not count as a put.
  auto put = [&](DISPID id, VARIANT value) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params = {&value, &named, 1, 1};
    return pObject->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr,
                           nullptr);
  };
  VARIANT no;
  no.vt = VT_BOOL;
  no.boolVal = VARIANT_FALSE;
  VARIANT yes = no;
  yes.boolVal = VARIANT_TRUE;
  VARIANT three;
  three.vt = VT_I4;
  three.lVal = 3;
  EXPECT_EQ(put(7, no), S_OK);
  EXPECT_FALSE(m_pContext->IsGdiPlusEnabled());
  // Switching DpiAware on gives the context a DPI object and switching it off takes the object
  // away again, so both directions are checked.
  EXPECT_EQ(put(43, yes), S_OK);
  EXPECT_NE(m_pContext->GetDpi(), nullptr);
  EXPECT_EQ(put(43, no), S_OK);
  EXPECT_EQ(m_pContext->GetDpi(), nullptr);
  EXPECT_EQ(put(44, three), S_OK);
  EXPECT_EQ(m_pContext->GetDefaultSmoothingMode(), 3);
  EXPECT_EQ(put(45, yes), S_OK);
  EXPECT_TRUE(m_pContext->GetDefaultTextSmoothing());
  EXPECT_NE(put(39, three), S_OK) << "ToolTipContext is read only";
  VARIANT notIcons;
  notIcons.vt = VT_DISPATCH;
  // The pointer is borrowed: no AddRef here and no VariantClear later, so pObject's count stays
  // balanced. It is a valid object of the wrong kind, which tests the class check and not just the
  // VARIANT type.
  notIcons.pdispVal = pObject;
  EXPECT_EQ(put(40, notIcons), DISP_E_EXCEPTION) << "only an image manager";

  // A script may keep the object longer than the context lives.
  CKTPMarkupContext* pOther = new CKTPMarkupContext();
  IUnknown* pUnknown = nullptr;
  ASSERT_EQ(pOther->GetScriptItem(L"MarkupContext", &pUnknown), S_OK);
  IDispatch* pKept = nullptr;
  pUnknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&pKept));
  pUnknown->Release();
  // pUnknown still holds the old, released address at this point, so the NULL below proves that a
  // refused name clears the output.
  EXPECT_EQ(pOther->GetScriptItem(L"Other", &pUnknown), E_NOINTERFACE);
  EXPECT_EQ(pUnknown, nullptr);
  pOther->Release();
  ASSERT_NE(pKept, nullptr);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // The kept object outlives its context. FreezeUpdates (41) must then fail cleanly instead of
  // reaching into the destroyed context.
  EXPECT_NE(pKept->Invoke(41, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  pKept->Release();
  pObject->Release();
}

TEST_F(MarkupScriptElement, ValidateXmlAnswersWithTheLoadersText) {
  IDispatch* pContextObject = MarkupContextObject();
  ASSERT_NE(pContextObject, nullptr);
  struct Row {
    LPCWSTR text;
    LPCWSTR answer;  // NULL: any text but "Done."
  } rows[] = {
      {L"<Border Width='4'/>", L"Done."},
      {L"<Border><Bogus/></Border>", L"The tag 'Bogus' does not exist in XML namespace"},
      {L"<Border", nullptr},
  };
  for (const Row& row : rows) {
    VARIANT arg;
    arg.vt = VT_BSTR;
    arg.bstrVal = ::SysAllocString(row.text);
    VARIANT result;
    ::VariantInit(&result);
    // Markup with errors is still an answered question: the call (8, ValidateXML) returns S_OK for
    // every row and the verdict is in the returned text.
    ASSERT_EQ(Call(pContextObject, 8, arg, &result, nullptr), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    if (row.answer)
      EXPECT_STREQ(result.bstrVal, row.answer) << std::wstring(row.text);
    else
      EXPECT_TRUE(result.bstrVal && *result.bstrVal && wcscmp(result.bstrVal, L"Done.") != 0)
          << std::wstring(row.text);
    ::VariantClear(&arg);
    ::VariantClear(&result);
  }
  pContextObject->Release();
}

// A running script parses markup with a script of its own: the new tree
// comes back with its script run, and the calling script goes on although
// its engine was replaced under it (closed only once it has returned).
TEST_F(MarkupScriptElement, ParseFromARunningScriptReturnsANewTree) {
  // Quotes pass through three levels. The C++ \\' leaves \' in the script, which the script's
  // double-quoted string turns into a plain '. The inner closing tag does not end the outer script
  // element because all of it sits in CDATA.
  const std::wstring inner = L"<Border Name=\\'inner\\' " + std::wstring(kKtp) +
                             L"><ktp:Script>inner.Tag = \\'inner ran\\';</ktp:Script></Border>";
  // kKtp quotes with ' as well: the script's string is in double quotes.
  CKTPMarkupUIElement* pRoot = Tree(L"<Border Name='outer' " + std::wstring(kKtp) +
                                    L"><ktp:Script><![CDATA[var t = MarkupContext.Parse(\"" + inner +
                                    L"\"); outer.Tag = (t ? t.Tag : 'no tree') + ', the outer script goes on';"
                                    L"]]></ktp:Script></Border>");
  ASSERT_NE(pRoot, nullptr);
  // The first half proves that the inner script had run by the time Parse returned, the second
  // that the outer script carried on afterwards.
  EXPECT_EQ(TagOf(pRoot, L"outer"), L"inner ran, the outer script goes on");
  ASSERT_NE(m_pContext->GetScriptEngine(), nullptr) << "the new tree's engine";
  EXPECT_EQ(CKTPActiveScriptCall::GetDepth(), 0);
}

TEST_F(MarkupScriptElement, ARenamedElementLooksUpWithoutHarm) {
  // After the rename the script still reaches the element as b, and getObject('b') returns it with
  // its new Name, while getObject('renamed') finds nothing.
  CKTPMarkupUIElement* pRoot = Tree(L"<Border Name='b' " + std::wstring(kKtp) +
                                    L"><ktp:Script><![CDATA[b.Name = 'renamed'; var o = getObject('b');"
                                    L"b.Tag = (o ? o.Name : 'none') + ',' + (getObject('renamed') == null);"
                                    L"]]></ktp:Script></Border>");
  ASSERT_NE(pRoot, nullptr);
  // The engine knows the element by the name it had when the tree was built.
  EXPECT_EQ(TagOf(pRoot, L"renamed"), L"renamed,true");
}

}  // namespace


// A script's source is script text in a script file: any other file is
// refused without a word of what it holds (a script error would quote its
// first line), and sources follow the path rules of pictures. The context
// is left as before: no engine, no tree.
TEST_F(MarkupScriptElement, ASourceThatIsNoScriptIsRefusedUnquoted) {
  const std::string kSecret = "password=hunter2";
  // The lengths 10 and 3 are given because both literals contain zero bytes, at which a plain
  // conversion would stop. The split after \x7F keeps the E from being read as a hex digit.
  const std::string kBinary = std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10) + kSecret + std::string("\0\x01\x02", 3);
  // All the temporary files are written while this table is built, before the first row is tried.
  // The oversized one has 4,194,305 bytes, one more than the cap.
  struct Row {
    const char* what;
    std::wstring source;
    std::wstring error;  // the whole text, or its start when it ends with '*'
  } rows[] = {
      {"a text file that is not named as a script", script_test::WriteTempFile(L"ktp_secret.txt", kSecret + "\r\n"),
       L"ktp:Script Source is not a script file (.js or .vbs)"},
      {"a file without an extension", script_test::WriteTempFile(L"ktp_secret", kSecret),
       L"ktp:Script Source is not a script file (.js or .vbs)"},
      {"a binary file named as a script", script_test::WriteTempFile(L"ktp_binary.js", kBinary),
       L"ktp:Script Source is not script text"},
      {"control characters in a script", script_test::WriteTempFile(L"ktp_control.js", kSecret + "\x1B[2J;"),
       L"ktp:Script Source is not script text"},
      {"a script beyond the cap", script_test::WriteTempFile(L"ktp_big.js", std::string(4u * 1024 * 1024 + 1, ' ')),
       L"ktp:Script Source is larger than 4 MB of script text"},
      {"a device named as a script", L"file://CON.js", L"*"},
      {"a pipe", L"\\\\.\\pipe\\ktp_script_source.js", L"*"},
      {"a device as a resource's module", L"res://NUL/JS/1", L"*"},
  };
  for (const Row& row : rows) {
    std::wstring error;
    EXPECT_EQ(Tree(L"<Border " + std::wstring(kKtp) + L"><ktp:Script Source='" + row.source + L"'/></Border>", &error),
              nullptr)
        << row.what;
    // Checked for each row, because a refused source must stop the build before an engine stays
    // with the context.
    EXPECT_EQ(m_pContext->GetScriptEngine(), nullptr) << row.what;
    EXPECT_FALSE(error.empty()) << row.what;
    EXPECT_EQ(error.find(L"hunter2"), std::wstring::npos) << row.what;
    // Here a lone "*" stands for the system's message for a bad path name, compared in full.
    // Devices and pipes must be turned down by the path rules, not by a failed attempt to open
    // them.
    if (row.error == L"*")
      EXPECT_EQ(error, static_cast<LPCWSTR>(KTPMarkupErrorMessage(HRESULT_FROM_WIN32(ERROR_BAD_PATHNAME)))) << row.what;
    else
      EXPECT_EQ(error, row.error) << row.what;
    // Only the files written above are deleted. The pipe's name contains "ktp_" as well, hence the
    // second condition.
    if (row.source.find(L"ktp_") != std::wstring::npos && row.source.find(L"pipe") == std::wstring::npos)
      ::DeleteFileW(row.source.c_str());
  }
  // Script text in a script file still says where it stops, quoting it.
  const std::wstring script = script_test::WriteTempFile(L"ktp_broken.vbs", "Dim = 1\r\n");
  std::wstring error;
  EXPECT_EQ(Tree(L"<Border " + std::wstring(kKtp) + L"><ktp:Script Language='VBScript' Source='" + script +
                     L"'/></Border>",
                 &error),
            nullptr);
  // The counterpart to the rows above: a real script file gets as far as the engine, so its parse
  // error is reported as usual.
  EXPECT_EQ(error.substr(0, 16), L"Script error [0x");
  ::DeleteFileW(script.c_str());
}
