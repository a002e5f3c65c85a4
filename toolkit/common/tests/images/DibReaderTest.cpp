/*
 * Checks the guards around reading a DIB: which header values are refused, how many bytes a row
 * takes, and what a failed resource lookup leaves behind.
 */
#include <gtest/gtest.h>

#include "toolkit/common/images/KTPDibReader.h"

namespace {

// The height stays 1 in each header because the row count goes to the check separately, as nRows.
BITMAPINFOHEADER Header(LONG nWidth, WORD nBitCount, WORD nPlanes = 1, DWORD nSize = sizeof(BITMAPINFOHEADER)) {
  BITMAPINFOHEADER header{};
  header.biSize = nSize;
  header.biWidth = nWidth;
  header.biHeight = 1;
  header.biPlanes = nPlanes;
  header.biBitCount = nBitCount;
  return header;
}

}  // namespace

// The one check every bitmap reader trusts a header by: each field that can
// lie is refused on its own, the limits are inclusive.
TEST(DibReader, RefusesEachHeaderFieldThatCannotBeTrusted) {
  struct Case {
    const char* what;
    BITMAPINFOHEADER header;
    LONGLONG nRows;
    BOOL bSane;
  };
  const Case cases[] = {
      {"plain", Header(16, 32), 16, TRUE},
      {"at the limit", Header(64, 1), 64, TRUE},
      {"short header", Header(16, 32, 1, sizeof(BITMAPCOREHEADER)), 16, FALSE},
      {"no width", Header(0, 32), 16, FALSE},
      {"negative width", Header(-16, 32), 16, FALSE},
      {"too wide", Header(65, 32), 16, FALSE},
      {"too many rows", Header(16, 32), 65, FALSE},
      {"two planes", Header(16, 32, 2), 16, FALSE},
      {"depth 2", Header(16, 2), 16, FALSE},
      {"depth 0", Header(16, 0), 16, FALSE},
      {"depth 48", Header(16, 48), 16, FALSE},
  };
  // The limit of 64 applies to width and rows alike: 64 passes, 65 does not.
  for (const Case& c : cases) EXPECT_EQ(KTPIsSaneDibHeader(c.header, c.nRows, 64), c.bSane) << c.what;
  for (WORD n : {1, 4, 8, 16, 24, 32}) EXPECT_TRUE(KTPIsDibBitCount(n)) << n;
}

// Row bits are rounded up to a multiple of 32: 3 pixels of 24 bits are 72 bits, or 9 bytes, stored
// in 12. The last width needs 0x7FFFFFFF * 4 bytes, more than 32 bits can hold.
TEST(DibReader, RowsAreWholeDwordsWithoutWrapping) {
  EXPECT_EQ(KTPDibRowBytes(1, 1), 4u);
  EXPECT_EQ(KTPDibRowBytes(33, 1), 8u);
  EXPECT_EQ(KTPDibRowBytes(3, 24), 12u);
  EXPECT_EQ(KTPDibRowBytes(0x7FFFFFFF, 32), 0x1FFFFFFFCull);
}

TEST(DibReader, AMissingBitmapResourceGivesNothing) {
  // Starts non-zero so that the 0 below shows the call itself cleared it.
  DWORD nSize = 123;
  BITMAPINFOHEADER header{};
  EXPECT_EQ(KTPLockBitmapResource(::GetModuleHandleW(nullptr), L"NO_SUCH_BITMAP", &nSize, &header), nullptr);
  EXPECT_EQ(nSize, 0u);
}
