// Runtime classes, exceptions, CPtrArray, CRegKey and the GDI wrappers.
#include <gtest/gtest.h>

#include "platform/platform.h"

namespace {

// IsKindOf climbs from the object's own class through its bases, so a CDialog is a CWnd and a
// CCmdTarget but not the sibling CStatic. DYNAMIC_DOWNCAST goes by the same runtime class, not by
// the pointer's static type, and gives null on a mismatch.
TEST(RuntimeClassTest, KindOfFollowsTheClassChain) {
  CDialog dialog;
  EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CWnd)));
  EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_FALSE(dialog.IsKindOf(RUNTIME_CLASS(CStatic)));
  EXPECT_STREQ(dialog.GetRuntimeClass()->m_lpszClassName, "CDialog");
  CWnd* asWnd = &dialog;
  EXPECT_EQ(DYNAMIC_DOWNCAST(CDialog, asWnd), &dialog);
  EXPECT_EQ(DYNAMIC_DOWNCAST(CButton, asWnd), nullptr);

  AfxRegisterRuntimeClass(RUNTIME_CLASS(CPtrArray));
  // CreateObject finds a class by its name string, so the class is registered first. An unknown
  // name gives null, not an exception, and the caller owns what is made.
  CObject* made = CRuntimeClass::CreateObject("CPtrArray");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CPtrArray)));
  delete made;
  EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
}

TEST(ExceptionTest, ThrownAsPointersAndDeletedByTheCatcher) {
  bool caught = false;
  try {
    AfxThrowInvalidArgException();
  } catch (CException* e) {
    caught = e->IsKindOf(RUNTIME_CLASS(CInvalidArgException));
    wchar_t text[64];
    EXPECT_TRUE(e->GetErrorMessage(text, 64));
    // The exception is a heap object caught by pointer, so the catcher has to give it up through
    // Delete once its class and text have been read.
    e->Delete();
  }
  EXPECT_TRUE(caught);
}

TEST(PtrArrayTest, GrowsInsertsRemovesAndChecksIndices) {
  int a = 1, b = 2, c = 3;
  CPtrArray array;
  EXPECT_EQ(array.Add(&a), 0);
  EXPECT_EQ(array.Add(&c), 1);
  // Traced: [a, c] becomes [a, b, c], RemoveAt(0) leaves [b, c], and SetAtGrow(4) stretches it to
  // [b, c, null, null, a], the skipped slots being null.
  array.InsertAt(1, &b);
  ASSERT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array[0], &a);
  EXPECT_EQ(array.GetAt(1), &b);
  EXPECT_EQ(array[2], &c);
  array.RemoveAt(0);
  EXPECT_EQ(array.GetAt(0), &b);
  array.SetAtGrow(4, &a);
  EXPECT_EQ(array.GetSize(), 5);
  EXPECT_EQ(array.GetAt(3), nullptr);
  EXPECT_EQ(array.GetUpperBound(), 4);
  // Index 5 equals the size, so it is the first invalid one. The inner catch deletes the exception
  // object and throws an int in its place, because EXPECT_THROW alone would swallow the pointer
  // and leak the object.
  EXPECT_THROW(
      {
        try {
          array.GetAt(5);
        } catch (CException* e) {
          e->Delete();
          throw 1;
        }
      },
      int);
  array.RemoveAll();
  EXPECT_TRUE(array.IsEmpty());
}

TEST(RegKeyTest, WritesAndReadsValuesOfEachType) {
  const wchar_t* path = L"Software\\PlatformTest\\RegKey";
  {
    CRegKey key;
    ASSERT_EQ(key.Create(HKEY_CURRENT_USER, path), ERROR_SUCCESS);
    EXPECT_EQ(key.SetDWORDValue(L"dword", 0xDEADBEEF), ERROR_SUCCESS);
    EXPECT_EQ(key.SetStringValue(L"text", L"hello"), ERROR_SUCCESS);
    EXPECT_EQ(key.SetQWORDValue(L"qword", 0x123456789ULL), ERROR_SUCCESS);
    // The literal's own closing null follows the written one, which gives the double null that
    // ends a multi-string list.
    EXPECT_EQ(key.SetMultiStringValue(L"multi", L"a\0bc\0"), ERROR_SUCCESS);
    // A string stored without its terminator.
    EXPECT_EQ(key.SetValue(L"bare", REG_SZ, L"abc", 3 * sizeof(wchar_t)), ERROR_SUCCESS);
  }
  CRegKey key;
  ASSERT_EQ(key.Open(HKEY_CURRENT_USER, path, KEY_READ), ERROR_SUCCESS);
  DWORD dword = 0;
  EXPECT_EQ(key.QueryDWORDValue(L"dword", dword), ERROR_SUCCESS);
  EXPECT_EQ(dword, 0xDEADBEEFu);
  EXPECT_NE(key.QueryDWORDValue(L"text", dword), ERROR_SUCCESS) << "a string is not a DWORD";
  ULONGLONG qword = 0;
  EXPECT_EQ(key.QueryQWORDValue(L"qword", qword), ERROR_SUCCESS);
  EXPECT_EQ(qword, 0x123456789ULL);

  wchar_t text[16];
  // The count goes in as the buffer's capacity in characters and comes back as the length with the
  // terminator: "hello" gives 6.
  ULONG chars = 16;
  EXPECT_EQ(key.QueryStringValue(L"text", text, &chars), ERROR_SUCCESS);
  EXPECT_STREQ(text, L"hello");
  EXPECT_EQ(chars, 6u);
  chars = 3;
  EXPECT_EQ(key.QueryStringValue(L"text", text, &chars), ERROR_MORE_DATA);
  // Filled with x so that a missing terminator would show in the comparison.
  wchar_t bare[4] = {L'x', L'x', L'x', L'x'};
  chars = 4;
  EXPECT_EQ(key.QueryStringValue(L"bare", bare, &chars), ERROR_SUCCESS);
  EXPECT_STREQ(bare, L"abc") << "terminated even though the value is not";
  // Three characters hold the stored text but not the terminator that has to be added, so the call
  // must report too little room.
  chars = 3;
  EXPECT_EQ(key.QueryStringValue(L"bare", bare, &chars), ERROR_MORE_DATA);
  key.Close();

  CRegKey parent;
  ASSERT_EQ(parent.Open(HKEY_CURRENT_USER, L"Software", KEY_ALL_ACCESS), ERROR_SUCCESS);
  EXPECT_EQ(parent.RecurseDeleteKey(L"PlatformTest"), ERROR_SUCCESS);
  EXPECT_NE(key.Open(HKEY_CURRENT_USER, path, KEY_READ), ERROR_SUCCESS);
}

TEST(GdiTest, RectArithmetic) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
  r.OffsetRect(5, -5);
  EXPECT_EQ(r, CRect(15, 15, 115, 65));
  r.DeflateRect(5, 5);
  EXPECT_EQ(r.TopLeft(), CPoint(20, 20));
  EXPECT_EQ(r.BottomRight(), CPoint(110, 60));
  EXPECT_TRUE(r.PtInRect(CPoint(20, 20)));
  EXPECT_FALSE(r.PtInRect(CPoint(110, 20)));
  EXPECT_TRUE(CRect(5, 5, 5, 10).IsRectEmpty());
  // -3 is packed as the word 0xFFFD; without sign extension it would come back as 65533.
  EXPECT_EQ(CPoint(MAKELPARAM(-3, 4)), CPoint(-3, 4));
}

TEST(GdiTest, MemoryDcDrawsFramesAndRestoresSelections) {
  CClientDC screen(nullptr);
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
  CBitmap* previous = dc.SelectObject(&bitmap);
  ASSERT_NE(previous, nullptr);
  dc.FillSolidRect(0, 0, 20, 10, RGB(0x76, 0x76, 0x76));
  // The first colour goes to the top and left edges, the second to the bottom and right. The right
  // and bottom bounds are exclusive, so the last pixel is (19, 9).
  dc.Draw3dRect(CRect(0, 0, 20, 10), RGB(0x59, 0x59, 0x59), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(::GetPixel(dc, 0, 0), RGB(0x59, 0x59, 0x59));
  EXPECT_EQ(::GetPixel(dc, 19, 9), RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(::GetPixel(dc, 0, 9), RGB(0x10, 0x20, 0x30)) << "bottom edge";
  EXPECT_EQ(::GetPixel(dc, 5, 5), RGB(0x76, 0x76, 0x76));
  // Handles are compared because the returned object may be another wrapper. Putting the old
  // bitmap back also takes ours out of the DC before it is destroyed, which happens before the
  // DC's own destruction.
  EXPECT_EQ(dc.SelectObject(previous)->m_hObject, bitmap.m_hObject);
  BITMAP info{};
  ASSERT_NE(bitmap.GetBitmap(&info), 0);
  EXPECT_EQ(info.bmWidth, 20);

  CFont font;
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lstrcpyW(lf.lfFaceName, L"Tahoma");
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  LOGFONTW back{};
  font.GetLogFont(&back);
  EXPECT_EQ(back.lfHeight, -12);
  EXPECT_EQ(CFont::FromHandle(font)->m_hObject, font.m_hObject);
  EXPECT_NE(CFont::FromHandle(font), &font) << "a temporary wrapper, not the owner";
}

}  // namespace
