/*
 * Exercises two process-wide objects: the aux data's right-to-left switch, read back through free
 * functions and through the object, and the system metrics record, compared with GetSystemMetrics
 * and then overwritten. Every test works on the shared objects, not on copies. The metrics test
 * leaves its own numbers behind, so its first comparison holds only while nothing earlier in the
 * process has written to the record.
 */
#include <gtest/gtest.h>

#include "toolkit/common/drawing/KTPAuxData.h"
#include "toolkit/common/system/KTPSystemMetrics.h"

TEST(KTPAuxData, RightToLeftSwitchSetsAndClearsBothFlags) {
  struct Case {
    BOOL bRightToLeft;
    DWORD dwDrawText;
    DWORD dwExStyle;
  };
  // The second TRUE row sets the flags again after a clear, and 7 checks that a nonzero value
  // other than TRUE reads back as TRUE. The last row leaves the switch off.
  const Case cases[] = {
      {TRUE, 0x20000, 0x2000}, {FALSE, 0, 0}, {TRUE, 0x20000, 0x2000}, {7, 0x20000, 0x2000}, {FALSE, 0, 0}};
  for (const Case& c : cases) {
    KTPAuxData()->SetRightToLeft(c.bRightToLeft);
    EXPECT_EQ(KTPGetDrawTextRtlFlags(), c.dwDrawText);
    EXPECT_EQ(KTPGetWindowRtlExStyle(), c.dwExStyle);
    EXPECT_EQ(KTPIsRightToLeft(), c.bRightToLeft ? TRUE : FALSE);
    EXPECT_EQ(KTPAuxData()->IsRightToLeft(), c.bRightToLeft ? TRUE : FALSE);
  }
}

TEST(KTPAuxData, IsOneObjectPerProcess) { EXPECT_EQ(KTPAuxData(), KTPAuxData()); }

TEST(KTPSystemMetrics, StartsAsTheSystemValuesAndKeepsWhatIsWritten) {
  KTP_SYSTEM_METRICS* pMetrics = KTPSystemMetrics();
  ASSERT_NE(pMetrics, nullptr);
  const int expected[] = {GetSystemMetrics(SM_CYBORDER), GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYFRAME),
                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),  GetSystemMetrics(SM_CXICON),
                          GetSystemMetrics(SM_CYICON)};
  const int actual[] = {pMetrics->m_cyBorder,    pMetrics->m_cyCaption, pMetrics->m_cyFrame, pMetrics->m_cxSmallIcon,
                        pMetrics->m_cySmallIcon, pMetrics->m_cxIcon,    pMetrics->m_cyIcon};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(actual[i], expected[i]) << "field " << i;

  // What the programs write before they load a skin stays for every reader.
  *pMetrics = KTP_SYSTEM_METRICS();
  pMetrics->m_cyBorder = 1;
  pMetrics->m_cyCaption = 22;
  pMetrics->m_cyFrame = 4;
  EXPECT_EQ(KTPSystemMetrics(), pMetrics);
  EXPECT_EQ(KTPSystemMetrics()->m_cyCaption, 22);
}
