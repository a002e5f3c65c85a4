// What a bar takes from "its owner": the first owner up the parent chain,
// else the root bar's own objects, else the process-wide ones.
#include <gtest/gtest.h>

#include "toolkit/commandbars/tests/testkit/CommandBarTestBar.h"
#include "toolkit/common/images/KTPImageManager.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/tests/testkit/CommandBarsTestTheme.h"

using namespace commandbar_test;

namespace {

enum class Who { Global, Owner, RootOwn, LeafOwn, SiteWnd, HostWnd, NotifyWnd, Null };

struct ChainCase {
  const char* name;
  BOOL bOwner;         // the root has a command-bars owner (own managers, site)
  int nDepth;          // bars in the chain: 1 = the bar alone, 3 = root, middle, leaf
  BOOL bRootOwn;       // the root has its own paint and image managers and site field
  BOOL bLeafOwn;       // the leaf has its own paint and image managers
  BOOL bMiddleNotify;  // the middle bar names a notification window
  BOOL bLeafWindow;    // the leaf (the bar asked) is a child window of the host
  Who paint, image, site, ownerSite;
};

// The bar asked is always the leaf (the root when alone).
const ChainCase kChain[] = {
    {"alone, no window", FALSE, 1, FALSE, FALSE, FALSE, FALSE, Who::Global, Who::Global, Who::Null, Who::Null},
    {"alone, child of a host", FALSE, 1, FALSE, FALSE, FALSE, TRUE, Who::Global, Who::Global, Who::HostWnd,
     Who::HostWnd},
    {"alone, own objects", FALSE, 1, TRUE, FALSE, FALSE, TRUE, Who::RootOwn, Who::RootOwn, Who::SiteWnd,
     Who::SiteWnd},
    {"with owner", TRUE, 1, FALSE, FALSE, FALSE, TRUE, Who::Owner, Who::Owner, Who::SiteWnd, Who::SiteWnd},
    {"with owner, own objects", TRUE, 1, FALSE, TRUE, FALSE, TRUE, Who::LeafOwn, Who::LeafOwn, Who::SiteWnd,
     Who::SiteWnd},
    {"three deep, owner on the root", TRUE, 3, FALSE, FALSE, FALSE, FALSE, Who::Owner, Who::Owner, Who::SiteWnd,
     Who::SiteWnd},
    {"three deep, owner beats the root's own", TRUE, 3, TRUE, FALSE, FALSE, FALSE, Who::Owner, Who::Owner,
     Who::SiteWnd, Who::SiteWnd},
    {"three deep, notification window midway", TRUE, 3, FALSE, FALSE, TRUE, FALSE, Who::Owner, Who::Owner,
     Who::SiteWnd, Who::NotifyWnd},
    {"three deep, no owner: the root's own", FALSE, 3, TRUE, FALSE, FALSE, FALSE, Who::RootOwn, Who::RootOwn,
     Who::SiteWnd, Who::SiteWnd},
    {"three deep, no owner, nothing own", FALSE, 3, FALSE, FALSE, FALSE, FALSE, Who::Global, Who::Global,
     Who::Null, Who::Null},
    {"three deep, leaf's own paint manager", TRUE, 3, FALSE, TRUE, FALSE, FALSE, Who::LeafOwn, Who::LeafOwn,
     Who::SiteWnd, Who::SiteWnd},
};

TEST(CommandBarOwnerChain, AnswersFromTheFirstOwnerThenTheRootThenTheProcess) {
  CRecordingSite site, host, notify;
  ASSERT_TRUE(site.CreateSite());
  ASSERT_TRUE(host.CreateSite());
  ASSERT_TRUE(notify.CreateSite());

  for (const ChainCase& c : kChain) {
    SCOPED_TRACE(c.name);
    Held<CCommandBarsTestTheme> ownerPaint(new CCommandBarsTestTheme());
    Held<CCommandBarsTestTheme> rootPaint(new CCommandBarsTestTheme());
    Held<CCommandBarsTestTheme> leafPaint(new CCommandBarsTestTheme());
    Held<CKTPImageManager> ownerImages(new CKTPImageManager());
    Held<CKTPImageManager> rootImages(new CKTPImageManager());
    Held<CKTPImageManager> leafImages(new CKTPImageManager());
    Held<CKTPCommandBars> owner(new CKTPCommandBars());
    owner->SetPaintManager(ownerPaint.get());
    owner->SetImageManager(ownerImages.get());
    owner->SetSite(&site);

    std::vector<Held<CTestBar>> chain;
    for (int i = 0; i < c.nDepth; ++i) {
      chain.emplace_back(new CTestBar());
      if (i > 0) chain[i]->m_pParentBar = chain[i - 1].get();
    }
    CTestBar* pRoot = chain.front().get();
    CTestBar* pLeaf = chain.back().get();
    if (c.bOwner) pRoot->SetCommandBars(owner.get());
    if (c.bRootOwn) {
      pRoot->SetPaintManager(rootPaint.get());
      pRoot->SetImageManager(rootImages.get());
      pRoot->SetSiteWnd(&site);
    }
    if (c.bLeafOwn) {
      pLeaf->SetPaintManager(leafPaint.get());
      pLeaf->SetImageManager(leafImages.get());
    }
    if (c.bMiddleNotify) chain[1]->SetNotifyWindow(&notify);
    if (c.bLeafWindow) ASSERT_TRUE(pLeaf->CreateChild(&host));

    auto paintOf = [&](Who who) -> CKTPPaintManager* {
      switch (who) {
        case Who::Global: return KTPPaintManager();
        case Who::Owner: return ownerPaint.get();
        case Who::RootOwn: return rootPaint.get();
        case Who::LeafOwn: return leafPaint.get();
        default: return nullptr;
      }
    };
    auto imagesOf = [&](Who who) -> CKTPImageManager* {
      switch (who) {
        case Who::Global: return KTPImageManager();
        case Who::Owner: return ownerImages.get();
        case Who::RootOwn: return rootImages.get();
        case Who::LeafOwn: return leafImages.get();
        default: return nullptr;
      }
    };
    auto windowOf = [&](Who who) -> CWnd* {
      switch (who) {
        case Who::SiteWnd: return &site;
        case Who::HostWnd: return &host;
        case Who::NotifyWnd: return &notify;
        default: return nullptr;
      }
    };
    EXPECT_EQ(pLeaf->GetPaintManager(), paintOf(c.paint));
    EXPECT_EQ(pLeaf->GetImageManager(), imagesOf(c.image));
    EXPECT_EQ(pLeaf->GetSite(), windowOf(c.site));
    EXPECT_EQ(pLeaf->GetOwnerSite(), windowOf(c.ownerSite));
    EXPECT_EQ(pLeaf->GetCommandBars(), c.bOwner ? owner.get() : nullptr);
    EXPECT_EQ(pLeaf->GetRootParent(), pRoot);

    if (pLeaf->GetSafeHwnd()) pLeaf->DestroyWindow();
    // Leaves first: a popup never outlives the bar it hangs from.
    while (!chain.empty()) chain.pop_back();
  }
  site.DestroyWindow();
  host.DestroyWindow();
  notify.DestroyWindow();
}

LONG CountOf(CCmdTarget* pTarget) {
  const LONG nCount = static_cast<LONG>(pTarget->InternalAddRef()) - 1;
  pTarget->InternalRelease();
  return nCount;
}

// Bars and owners told to use the current look follow it through a theme
// change: no stale pointer, and no reference left behind on the new look.
TEST(CommandBarOwnerChain, FollowsTheCurrentLookAcrossAThemeChange) {
  CCommandBarsTestTheme::Install();
  const LONG nBefore = CountOf(KTPPaintManager());
  {
    Held<CTestBar> bar(new CTestBar());
    Held<CKTPCommandBars> owner(new CKTPCommandBars());
    Held<CTestBar> ownedBar(new CTestBar());
    ownedBar->SetCommandBars(owner.get());
    bar->SetPaintManager(KTPPaintManager());
    owner->SetPaintManager(KTPPaintManager());

    CKTPPaintManager::SetTheme(CCommandBarsTestTheme::kThemeId);
    EXPECT_EQ(bar->GetPaintManager(), KTPPaintManager());
    EXPECT_EQ(ownedBar->GetPaintManager(), KTPPaintManager());
  }
  EXPECT_EQ(CountOf(KTPPaintManager()), nBefore);
}

// Accessibility and automation clients get COM pointers; each leads back
// to the bar.
TEST(CommandBarOwnerChain, ItsComIdentityLeadsBackToTheBar) {
  Held<CTestBar> bar(new CTestBar());
  EXPECT_EQ(CKTPCmdTarget::FromIUnknown(bar->GetControllingUnknown()), bar.get());
}

}  // namespace
