// The ribbon's classes as a program linked like Setup finds them: registered
// while static objects were made, looked up, checked and created by name;
// and the command bars' ribbon entry points filled by the same start-up.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/frame/KTPFramePaintManager.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"

namespace {

constexpr UINT kSchema = VERSIONABLE_SCHEMA | 44;

struct RibbonClassRow {
  const char* name;
  const char* base;
  UINT schema = kSchema;  // 0xFFFF: creatable, not saved
};

// Every class the library's list registers, in the list's order.
const RibbonClassRow kRibbonClasses[] = {
    {"CKTPRibbonBar", "CKTPMenuBar"},
    {"CKTPRibbonBarControlQuickAccessPopup", "CKTPControlPopup"},
    {"CKTPRibbonGroup", "CKTPCmdTarget"},
    {"CKTPRibbonGroupControlPopup", "CKTPControlPopup"},
    {"CKTPRibbonGroupOption", "CKTPControlButton"},
    {"CKTPRibbonTab", "CKTPTabManagerItem"},
    {"CKTPRibbonControlTab", "CKTPControlPopup"},
    {"CKTPRibbonTabPopupToolBar", "CKTPPopupToolBar", 0xFFFF},
    {"CKTPRibbonGroupPopupToolBar", "CKTPPopupToolBar"},
    {"CKTPRibbonBarMorePopupToolBar", "CKTPPopupToolBar", 0xFFFF},
    {"CKTPRibbonBackstageView", "CKTPCommandBar"},
    {"CKTPRibbonBackstageCommand", "CKTPControlButton"},
    {"CKTPRibbonBackstageTab", "CKTPControlButton"},
    {"CKTPRibbonBackstageMenuSeparator", "CKTPControlButton"},
    {"CKTPRibbonControlSystemButton", "CKTPControlPopup"},
    {"CKTPRibbonSystemPopupBar", "CKTPPopupBar"},
    {"CKTPRibbonSystemPopupBarPage", "CKTPPopupBar"},
    {"CKTPRibbonControlSystemPopupBarButton", "CKTPControlButton"},
    {"CKTPRibbonControlSystemPopupBarListCaption", "CKTPControl"},
    {"CKTPRibbonControlSystemPopupBarListItem", "CKTPControlButton"},
    {"CKTPRibbonControlSystemPopupBarPinableListItem", "CKTPRibbonControlSystemPopupBarListItem"},
    {"CKTPRibbonControlSystemRecentFileList", "CKTPRibbonControlSystemPopupBarListCaption"},
};

TEST(RibbonStartup, EveryClassResolvesByNameWithItsBaseAndSchema) {
  for (const RibbonClassRow& row : kRibbonClasses) {
    SCOPED_TRACE(row.name);
    CRuntimeClass* pClass = CRuntimeClass::FromName(row.name);
    ASSERT_NE(pClass, nullptr);
    ASSERT_NE(pClass->GetBaseClass(), nullptr);
    EXPECT_STREQ(pClass->GetBaseClass()->m_lpszClassName, row.base);
    EXPECT_EQ(pClass->m_wSchema, row.schema);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));

    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetRuntimeClass(), pClass);
    CCmdTarget* pTarget = DYNAMIC_DOWNCAST(CCmdTarget, pObject);
    ASSERT_NE(pTarget, nullptr);
    pTarget->InternalRelease();
  }
}

// The painters with a run-time class of their own are found by name, with
// their bases; none is made by name (each needs its look).
TEST(RibbonStartup, ThePaintersResolveByNameAndAreNotMadeByName) {
  const struct {
    const char* name;
    const char* base;
  } rows[] = {
      {"CKTPRibbonMarkupTheme", "CKTPRibbonPaintManager"},
      {"CKTPRibbonThemeOffice2007System", "CKTPRibbonMarkupTheme"},
      {"CKTPRibbonOffice2013Theme", "CKTPRibbonMarkupTheme"},
      {"CKTPRibbonThemeVisualStudio2015", "CKTPRibbonOffice2013Theme"},
      {"CKTPRibbonThemeVisualStudio2017", "CKTPRibbonOffice2013Theme"},
      {"CKTPRibbonThemeVisualStudio2019", "CKTPRibbonOffice2013Theme"},
      {"CKTPRibbonThemeVisualStudio2022", "CKTPRibbonOffice2013Theme"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CRuntimeClass* pClass = CRuntimeClass::FromName(row.name);
    ASSERT_NE(pClass, nullptr);
    ASSERT_NE(pClass->GetBaseClass(), nullptr);
    EXPECT_STREQ(pClass->GetBaseClass()->m_lpszClassName, row.base);
    EXPECT_EQ(pClass->CreateObject(), nullptr);
  }
}

// The frame hook keeps whatever the command bars' menu bar is and hands it
// to the entry points as a ribbon: they answer for a ribbon bar and answer
// "no ribbon" for any other bar.
TEST(RibbonStartup, FrameEntryPointsForwardToARibbonAndIgnoreOtherBars) {
  const KTPFrameRibbonQueries& queries = KTPFrameRibbonCaption();
  ASSERT_NE(queries.pfnIsCaptionOnly, nullptr);
  ASSERT_NE(queries.pfnGetCaptionOnlyLimit, nullptr);
  ASSERT_NE(queries.pfnGetRibbonCaptionHeight, nullptr);
  ASSERT_NE(queries.pfnGetRibbonTopSpacing, nullptr);
  ASSERT_NE(queries.pfnDrawRibbonFramePart, nullptr);
  ASSERT_NE(queries.pfnDrawRibbonCaption, nullptr);

  auto* pRibbon = new CKTPRibbonBar();
  pRibbon->m_rcCaption = CRect(0, 0, 300, 26);
  pRibbon->m_bCaptionOnly = TRUE;
  pRibbon->m_nCaptionOnlyLimit = 132;
  auto* pAsHookHolds = reinterpret_cast<CKTPRibbonBar*>(static_cast<CKTPCommandBar*>(pRibbon));
  EXPECT_TRUE(queries.pfnIsCaptionOnly(pAsHookHolds));
  EXPECT_EQ(queries.pfnGetCaptionOnlyLimit(pAsHookHolds), 132);
  EXPECT_EQ(queries.pfnGetRibbonCaptionHeight(pAsHookHolds), 26);
  EXPECT_EQ(queries.pfnGetRibbonTopSpacing(pAsHookHolds), 0);

  auto* pToolBar = new CKTPToolBar();
  auto* pNotRibbon = reinterpret_cast<CKTPRibbonBar*>(static_cast<CKTPCommandBar*>(pToolBar));
  EXPECT_FALSE(queries.pfnIsCaptionOnly(pNotRibbon));
  EXPECT_EQ(queries.pfnGetCaptionOnlyLimit(pNotRibbon), 0);
  EXPECT_EQ(queries.pfnGetRibbonCaptionHeight(pNotRibbon), 0);
  queries.pfnDrawRibbonFramePart(pNotRibbon, nullptr);
  queries.pfnDrawRibbonCaption(pNotRibbon, nullptr);

  pToolBar->InternalRelease();
  pRibbon->InternalRelease();
}

}  // namespace
