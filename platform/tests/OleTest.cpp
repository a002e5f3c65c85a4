// The OLE helpers: the dispatch driver against a dispatch-map object, the OLE
// exceptions, COleVariant and COleDateTime.
#include <gtest/gtest.h>
#include <olectl.h>

#include <cwchar>
#include <string>

#include "platform/platform.h"

namespace {

// Dial is a command target whose dispatch map gives its members the ids 1 to 5. The dispatch tests
// call it through COleDispatchDriver to check argument passing, result conversion, exceptions and
// reference counts. They read a count by calling InternalAddRef, which returns the new value, and
// then undo that with InternalRelease. Each Dial lives on the stack, so references handed out have
// to be given back before the test ends. The remaining tests need no Dial and cover variants and
// dates.
class Dial : public CCmdTarget {
 public:
  Dial() { EnableAutomation(); }
  long m_nPosition = 3;
  double Scale(short n, double factor, LPCWSTR label) {
    m_strLastLabel = label;
    return n * factor;
  }
  long GetMaximum() { return 10; }
  // TRUE adds a reference, which whoever receives the result must release.
  LPDISPATCH Self() { return GetIDispatch(TRUE); }
  VARIANT Wrap(const VARIANT* p) {
    // VariantCopy clears its destination before writing, so v must be initialised first. The copy
    // is deep, and the receiver clears it independently of the argument.
    VARIANT v;
    ::VariantInit(&v);
    ::VariantCopy(&v, const_cast<VARIANT*>(p));
    return v;
  }
  CString m_strLastLabel;

 protected:
  DECLARE_DISPATCH_MAP()
};

// The ids are explicit because the tests call by number. Maximum has SetNotSupported as its
// setter, so reading works and writing throws.
BEGIN_DISPATCH_MAP(Dial, CCmdTarget)
  DISP_PROPERTY_ID(Dial, "Position", 1, m_nPosition, VT_I4)
  DISP_FUNCTION_ID(Dial, "Scale", 2, Scale, VT_R8, VTS_I2 VTS_R8 VTS_BSTR)
  DISP_PROPERTY_EX_ID(Dial, "Maximum", 3, GetMaximum, SetNotSupported, VT_I4)
  DISP_FUNCTION_ID(Dial, "Self", 4, Self, VT_DISPATCH, VTS_NONE)
  DISP_FUNCTION_ID(Dial, "Wrap", 5, Wrap, VT_VARIANT, VTS_PVARIANT)
END_DISPATCH_MAP()

TEST(OleDispatchDriverTest, InvokesAndConvertsArgumentsAndResults) {
  Dial dial;
  // The reference added by TRUE passes to the driver, which releases it. With the creator's own
  // the count is now 2.
  COleDispatchDriver driver(dial.GetIDispatch(TRUE));

  double scaled = 0;
  // The parameter bytes hold one VTS code per argument and tell the driver how to read the
  // variable arguments, so their order and types must agree. Here 4 * 2.5 gives 10.
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_R8, &scaled, VTS_I2 VTS_R8 VTS_BSTR, 4, 2.5, L"knob");
  EXPECT_EQ(scaled, 10.0);
  EXPECT_STREQ(dial.m_strLastLabel.GetString(), L"knob");

  // The result converted to what the caller asks for.
  CString asText;
  static const BYTE params[] = VTS_I2 VTS_R8 VTS_BSTR;
  // For VT_BSTR the result pointer must be a CString, not a raw BSTR. Scale yields the double 3 *
  // 0.5, which becomes the text 1.5.
  driver.InvokeHelper(2, DISPATCH_METHOD, VT_BSTR, &asText, params, 3, 0.5, L"x");
  EXPECT_STREQ(asText.GetString(), L"1.5");

  // The suffix matters: VT_I4 makes the driver read a long from the variable arguments.
  driver.SetProperty(1, VT_I4, 9L);
  EXPECT_EQ(dial.m_nPosition, 9);
  short position = 0;
  // The member is a long, but VT_I2 asks for a short, so the target must be a short as well.
  driver.GetProperty(1, VT_I2, &position);
  EXPECT_EQ(position, 9);

  LPDISPATCH self = nullptr;
  driver.InvokeHelper(4, DISPATCH_METHOD, VT_DISPATCH, &self, VTS_NONE);
  EXPECT_EQ(CCmdTarget::FromIDispatch(self), static_cast<CCmdTarget*>(&dial));
  ASSERT_NE(self, nullptr);
  // Gives back the reference added by Self; otherwise the count checked below would be 4, not 3.
  self->Release();

  VARIANT in;
  in.vt = VT_I4;
  in.lVal = 17;
  VARIANT out;
  ::VariantInit(&out);
  driver.InvokeHelper(5, DISPATCH_METHOD, VT_VARIANT, &out, VTS_PVARIANT, &in);
  EXPECT_EQ(out.vt, VT_I4);
  EXPECT_EQ(out.lVal, 17);
  ::VariantClear(&out);

  // The driver's reference and the object's own.
  EXPECT_EQ(dial.InternalAddRef(), 3u);
  dial.InternalRelease();
  driver.ReleaseDispatch();
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  EXPECT_EQ(dial.InternalAddRef(), 2u);
  dial.InternalRelease();
}

TEST(OleDispatchDriverTest, FailuresThrowTheMatchingException) {
  Dial dial;
  // The two FALSE values belong together: no reference is added, and the driver releases none.
  COleDispatchDriver driver(dial.GetIDispatch(FALSE), FALSE);  // borrowed

  // A setter that throws comes back as a COleDispatchException with its description, while a plain
  // failure code such as an unknown id becomes a COleException. The flag says which handler has to
  // run.
  struct Case {
    const char* what;
    DISPID id;
    bool dispatchException;
    SCODE sc;
  } cases[] = {
      {"read-only property", 3, true, CTL_E_SETNOTSUPPORTED},
      {"no such member", 99, false, DISP_E_MEMBERNOTFOUND},
  };
  for (const Case& c : cases) {
    bool caught = false;
    try {
      driver.SetProperty(c.id, VT_I4, 1L);
    } catch (COleDispatchException* e) {
      caught = c.dispatchException;
      EXPECT_EQ(e->m_scError, c.sc) << c.what;
      EXPECT_STREQ(e->m_strDescription.GetString(), L"The property is read-only.");
      // These exceptions are thrown as pointers, so the handler that ends their journey must
      // delete them.
      e->Delete();
    } catch (COleException* e) {
      caught = !c.dispatchException;
      EXPECT_EQ(e->m_sc, c.sc) << c.what;
      // Process maps an exception to its status code and reads the object, so it has to come
      // before Delete.
      EXPECT_EQ(COleException::Process(e), c.sc);
      e->Delete();
    }
    EXPECT_TRUE(caught) << c.what;
  }

  // A wrong argument type is the callee's DISP_E_TYPEMISMATCH.
  try {
    double ignored = 0;
    // The text is packed as a string although Scale takes a double there, and it cannot be coerced
    // to a number.
    driver.InvokeHelper(2, DISPATCH_METHOD, VT_R8, &ignored, VTS_I2 VTS_BSTR VTS_BSTR, 1, L"not a number", L"x");
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }

  // Borrowed: letting go leaves the count alone.
  driver.ReleaseDispatch();
  EXPECT_EQ(dial.InternalAddRef(), 2u);
  dial.InternalRelease();

  COleDispatchDriver empty;
  try {
    // Without a dispatch pointer the call fails before there is a result, so a null result pointer
    // will do.
    empty.GetProperty(1, VT_I4, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, E_POINTER);
    e->Delete();
  }
}

TEST(OleDispatchDriverTest, DetachHandsOverTheReference) {
  Dial dial;
  LPDISPATCH detached = nullptr;
  {
    COleDispatchDriver driver(dial.GetIDispatch(TRUE));
    COleDispatchDriver copy(driver);
    // The four are the creator's, the driver's, the copy's and this probe's: copying a driver adds
    // a reference.
    EXPECT_EQ(dial.InternalAddRef(), 4u);
    dial.InternalRelease();
    // Detaching gives up the pointer without releasing it, so at the end of the block only the
    // copy releases.
    detached = driver.DetachDispatch();
  }
  EXPECT_EQ(dial.InternalAddRef(), 3u);  // the creator's, the detached one, this one
  dial.InternalRelease();
  detached->Release();
}

TEST(OleVariantTest, OwnsCopiesComparesAndConverts) {
  COleVariant text(L"abc");
  COleVariant copy(text);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, text.bstrVal);  // deep
  EXPECT_TRUE(copy == text);

  // Equality needs the same type first, then the same value. With VT_BOOL both 1 and 7 become the
  // one true value, so they compare equal, and strings compare with regard to case.
  struct Case {
    COleVariant a;
    COleVariant b;
    bool equal;
  } cases[] = {
      {COleVariant(5L), COleVariant(5L), true},
      {COleVariant(5L), COleVariant(short{5}), false},  // types differ
      {COleVariant(short{1}, VT_BOOL), COleVariant(7L, VT_BOOL), true},
      {COleVariant(L"ab"), COleVariant(L"aB"), false},
      {COleVariant(1.5), COleVariant(1.5), true},
      {COleVariant(), COleVariant(), true},
      {COleVariant(static_cast<LPCWSTR>(nullptr)), COleVariant(), false},  // VT_NULL against VT_EMPTY
  };
  for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.a.vt << " " << c.b.vt;

  COleVariant number(L"42");
  number.ChangeType(VT_I4);
  EXPECT_EQ(number.vt, VT_I4);
  EXPECT_EQ(number.lVal, 42);
  COleVariant bad(L"forty-two");
  try {
    bad.ChangeType(VT_I4);
    ADD_FAILURE() << "no exception";
  } catch (COleException* e) {
    EXPECT_EQ(e->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }
  // A failed conversion leaves the variant with its old type.
  EXPECT_EQ(bad.vt, VT_BSTR);

  // Detach and Attach move the string without copying it. Each leaves its source VT_EMPTY, so the
  // string has one owner and is freed once.
  VARIANT raw = text.Detach();
  EXPECT_EQ(text.vt, VT_EMPTY);
  COleVariant owner;
  owner.Attach(raw);
  EXPECT_EQ(raw.vt, VT_EMPTY);
  EXPECT_STREQ(owner.bstrVal, L"abc");
}

TEST(OleDateTimeTest, PartsStatusAndOrder) {
  // 1900 is divisible by 100 but not by 400, unlike 2000. Hours end at 23, so 24 is rejected, not
  // carried into the next day.
  struct Case {
    int y, mo, d, h, mi, s;
    COleDateTime::DateTimeStatus status;
  } cases[] = {
      {2000, 2, 29, 12, 0, 0, COleDateTime::valid},   {1900, 2, 29, 0, 0, 0, COleDateTime::invalid},  // not a leap year
      {2023, 13, 1, 0, 0, 0, COleDateTime::invalid},  {2023, 4, 31, 0, 0, 0, COleDateTime::invalid},
      {2023, 4, 30, 24, 0, 0, COleDateTime::invalid}, {1899, 12, 30, 0, 0, 0, COleDateTime::valid},
  };
  for (const Case& c : cases) {
    COleDateTime t(c.y, c.mo, c.d, c.h, c.mi, c.s);
    EXPECT_EQ(t.GetStatus(), c.status) << c.y << "-" << c.mo << "-" << c.d << " " << c.h;
  }
  EXPECT_EQ(COleDateTime(1899, 12, 30, 0, 0, 0).m_dt, 0.0);
  // The whole part counts days from 30 December 1899, and 6 of 24 hours make the .25.
  EXPECT_EQ(COleDateTime(2000, 1, 1, 6, 0, 0).m_dt, 36526.25);

  // Before 1899 the time of day still counts forwards: 06:00 on 29 December
  // 1899 (-1.25) is after its midnight (-1.0) and before 30 December (0).
  EXPECT_EQ(COleDateTime(1899, 12, 29, 6, 0, 0).m_dt, -1.25);
  // Comparing the raw doubles would put -1.25 before -1.0, so the operators have to order by the
  // moment meant.
  const COleDateTime midnight(-1.0), morning(-1.25), next(0.0);
  EXPECT_TRUE(midnight < morning);
  EXPECT_TRUE(morning < next);
  EXPECT_TRUE(morning > midnight);
  EXPECT_FALSE(morning == midnight);

  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = ::SysAllocString(L"not a date");
  // Text that does not parse shows up in the status, not as an exception.
  const COleDateTime fromText(text);
  EXPECT_EQ(fromText.GetStatus(), COleDateTime::invalid);
  ::VariantClear(&text);

  COleVariant asVariant(COleDateTime(2000, 1, 1, 6, 0, 0));
  EXPECT_EQ(asVariant.vt, VT_DATE);
  EXPECT_TRUE(COleDateTime(asVariant) == COleDateTime(36526.25));

  SYSTEMTIME st = {};
  ASSERT_TRUE(COleDateTime(36526.25).GetAsSystemTime(st));
  EXPECT_EQ(st.wYear, 2000);
  EXPECT_EQ(st.wHour, 6);
}

}  // namespace
