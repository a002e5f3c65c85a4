// A real script engine calling a command target through its dispatch map: the
// object is a named item of the engine, as the markup's script host adds them.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "platform/platform.h"
#include "tests/testkit/ScriptHost.h"

namespace {

class ScriptedMeter : public CCmdTarget {
 public:
  explicit ScriptedMeter(int* pFinalReleases) : m_pFinalReleases(pFinalReleases) { EnableAutomation(); }
  long m_nValue = 0;
  CString m_strNote;

  long GetVersion() { return 7; }
  BSTR Describe(short n, LPCWSTR text, BOOL flag, double d) {
    wchar_t buffer[128];
    std::swprintf(buffer, 128, L"%d|%ls|%d|%g", n, text, flag, d);
    return ::SysAllocString(buffer);
  }
  BOOL IsSelf(LPDISPATCH p) { return CCmdTarget::FromIDispatch(p) == this; }
  void Fail() { AfxThrowOleDispatchException(0, L"meter failed"); }
  // Writes through the pointers it is given, skipping null ones.
  void GetRange(long* pLow, long* pHigh) {
    if (pLow) *pLow = m_nValue - 1;
    if (pHigh) *pHigh = m_nValue + 1;
  }
  void OnFinalRelease() override {
    ++*m_pFinalReleases;
    CCmdTarget::OnFinalRelease();
  }

 protected:
  int* m_pFinalReleases;
  DECLARE_DISPATCH_MAP()
};

BEGIN_DISPATCH_MAP(ScriptedMeter, CCmdTarget)
  DISP_PROPERTY(ScriptedMeter, "Value", m_nValue, VT_I4)
  DISP_PROPERTY(ScriptedMeter, "Note", m_strNote, VT_BSTR)
  DISP_PROPERTY_EX(ScriptedMeter, "Version", GetVersion, SetNotSupported, VT_I4)
  DISP_FUNCTION(ScriptedMeter, "Describe", Describe, VT_BSTR, VTS_I2 VTS_BSTR VTS_BOOL VTS_R8)
  DISP_FUNCTION(ScriptedMeter, "IsSelf", IsSelf, VT_BOOL, VTS_DISPATCH)
  DISP_FUNCTION(ScriptedMeter, "Fail", Fail, VT_EMPTY, VTS_NONE)
  DISP_FUNCTION(ScriptedMeter, "GetRange", GetRange, VT_EMPTY, VTS_PI4 VTS_PI4)
END_DISPATCH_MAP()

using testkit::ComApartment;
using testkit::kClsidVBScript;

using Engine = testkit::ScriptEngine;

TEST(ScriptAutomationTest, ScriptReadsWritesAndCallsThroughTheDispatchMap) {
  ComApartment com;
  ASSERT_TRUE(com.ok);
  int finals = 0;
  auto* meter = new ScriptedMeter(&finals);
  testkit::ScriptSite site;  // hands the engine one named item, "meter"
  site.Add(L"meter", meter->GetControllingUnknown());
  Engine engine;
  ASSERT_TRUE(engine.Start(&site));

  ASSERT_EQ(engine.Run(L"meter.Value = 41; meter.Note = 'from script';"), S_OK);
  EXPECT_EQ(meter->m_nValue, 41);
  EXPECT_STREQ(meter->m_strNote.GetString(), L"from script");

  struct Case {
    LPCWSTR expression;
    LPCWSTR expected;
  } cases[] = {
      {L"meter.Value + 1", L"42"},
      {L"meter.VALUE", L"41"},  // names are found without regard to case
      {L"meter.Version", L"7"},
      // Script numbers and strings coerced to short, text, BOOL and double.
      {L"meter.Describe('3', 12, 1, '2.5')", L"3|12|1|2.5"},
      {L"meter.IsSelf(meter)", L"True"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine.Eval(c.expression), c.expected) << c.expression;

  // Errors reach the script as exceptions it can catch.
  ASSERT_EQ(engine.Run(L"var r = 'none';"
                       L"try { meter.Version = 3; r = 'stored'; } catch (e) { r = 'caught ' + e.description; }"),
            S_OK);
  EXPECT_EQ(engine.Eval(L"r"), L"caught The property is read-only.");
  EXPECT_EQ(engine.Eval(L"meter.Version"), L"7");
  ASSERT_EQ(engine.Run(L"var f = 'none'; try { meter.Fail(); } catch (e) { f = e.description; }"), S_OK);
  EXPECT_EQ(engine.Eval(L"f"), L"meter failed");
  ASSERT_EQ(engine.Run(L"var m = 'none'; try { meter.Describe(1, 2, 3, 'abc'); } catch (e) { m = 'caught'; }"), S_OK);
  EXPECT_EQ(engine.Eval(L"m"), L"caught");

  // Uncaught, the handler's text reaches the site.
  EXPECT_NE(engine.Run(L"meter.Fail();"), S_OK);
  EXPECT_EQ(site.lastError, L"meter failed");

  // The engine holds the object until it is closed; then the site's and the
  // creator's references are left, and the creator's release is the final one.
  EXPECT_EQ(finals, 0);
  engine.Close();
  site.Clear();
  EXPECT_EQ(finals, 0);
  EXPECT_EQ(meter->InternalRelease(), 0u);
  EXPECT_EQ(finals, 1);
}

// VBScript passes variables by reference: a long pointer parameter writes
// back into them, and a left-out trailing one arrives as null.
TEST(ScriptAutomationTest, ByReferenceLongsWriteBackIntoScriptVariables) {
  ComApartment com;
  ASSERT_TRUE(com.ok);
  int finals = 0;
  auto* meter = new ScriptedMeter(&finals);
  meter->m_nValue = 10;
  testkit::ScriptSite site;  // hands the engine one named item, "meter"
  site.Add(L"meter", meter->GetControllingUnknown());
  Engine engine;
  ASSERT_TRUE(engine.Start(&site, kClsidVBScript));
  ASSERT_EQ(engine.Run(L"Dim lo, hi\nlo = 0\nhi = 0\nmeter.GetRange lo, hi\n"), S_OK) << std::wstring(site.lastError);
  EXPECT_EQ(engine.Eval(L"lo"), L"9");
  EXPECT_EQ(engine.Eval(L"hi"), L"11");
  ASSERT_EQ(engine.Run(L"Dim only\nonly = 5\nmeter.GetRange only\n"), S_OK) << std::wstring(site.lastError);
  EXPECT_EQ(engine.Eval(L"only"), L"9");
  // A value, not a variable, is no place to write: a type mismatch.
  EXPECT_NE(engine.Run(L"meter.GetRange 1, 2\n"), S_OK);
  engine.Close();
  meter->InternalRelease();

  // Through IDispatch directly: VT_BYREF|VT_I4, and a missing argument.
  auto* direct = new ScriptedMeter(&finals);
  direct->m_nValue = 100;
  IDispatch* pDispatch = direct->GetIDispatch(FALSE);
  OLECHAR name[] = L"GetRange";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(pDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  long low = 0, high = 0;
  VARIANT args[2];
  args[1].vt = VT_BYREF | VT_I4;
  args[1].plVal = &low;
  args[0].vt = VT_BYREF | VT_I4;
  args[0].plVal = &high;
  DISPPARAMS params = {args, nullptr, 2, 0};
  EXPECT_EQ(pDispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(low, 99);
  EXPECT_EQ(high, 101);
  args[0].vt = VT_ERROR;
  args[0].scode = DISP_E_PARAMNOTFOUND;
  low = 0;
  EXPECT_EQ(pDispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(low, 99);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(pDispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  direct->InternalRelease();
}

}  // namespace
