// What a gallery saves through the property exchange's archive form: its
// options come back on loading, "Resizable" only with schemas after 23,
// margins from damaged data are kept within range, and copies and clones
// carry the same options.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "CommandBarGalleryKit.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"

using gallery_test::GalleryHost;

namespace {

using Bytes = std::vector<BYTE>;

// The archive form at a chosen schema.
class CSchemaExchange : public CKTPPropExchangeArchive {
 public:
  CSchemaExchange(CArchive& ar, int nSchema) : CKTPPropExchangeArchive(ar) {
    m_bLoading = ar.IsLoading();
    m_nSchema = nSchema;
  }
};

Bytes Save(CKTPControlGallery* pGallery, int nSchema) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CSchemaExchange px(ar, nSchema);
    pGallery->DoPropExchange(&px);
    ar.Close();
  }
  const UINT nSize = static_cast<UINT>(file.GetLength());
  BYTE* pData = file.Detach();
  Bytes bytes(pData, pData + nSize);
  std::free(pData);
  return bytes;
}

void Load(CKTPControlGallery* pGallery, Bytes bytes, int nSchema) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  CSchemaExchange px(ar, nSchema);
  pGallery->DoPropExchange(&px);
}

void Configure(CKTPControlGallery* pGallery) {
  pGallery->ShowLabels(FALSE);
  pGallery->ShowBorders(TRUE);
  pGallery->ShowScrollBar(FALSE);
  pGallery->SetMargins(1, 2, 3, 4);
  pGallery->SetResizable(ktpGalleryResizeHeight);
}

}  // namespace

TEST(GallerySave, OptionsComeBackAndResizableNeedsSchema24) {
  GalleryHost host;
  Configure(host.pGallery);
  for (int nSchema : {23, 24, CKTPPropExchange::kCurrentSchema}) {
    SCOPED_TRACE(testing::Message() << "schema " << nSchema);
    const Bytes saved = Save(host.pGallery, nSchema);
    auto* pLoaded = new CKTPControlGallery;
    Load(pLoaded, saved, nSchema);
    EXPECT_FALSE(pLoaded->m_bShowLabels);
    EXPECT_TRUE(pLoaded->m_bShowBorders);
    EXPECT_FALSE(pLoaded->m_bShowScrollBar);
    EXPECT_EQ(pLoaded->m_rcMargin, CRect(1, 2, 3, 4));
    EXPECT_EQ(pLoaded->m_nResizable, nSchema > 23 ? ktpGalleryResizeHeight : 0);
    // A second save of what was loaded is the same bytes.
    if (nSchema > 23) {
      EXPECT_EQ(Save(pLoaded, nSchema), saved);
    }
    pLoaded->InternalRelease();
  }
  // Schema 24 adds the control's "KeyboardTip" (an empty text, 4 bytes) and "Resizable".
  EXPECT_EQ(Save(host.pGallery, 24).size(), Save(host.pGallery, 23).size() + 8);
}

TEST(GallerySave, DamagedMarginsAndResizeBitsAreKeptInRange) {
  GalleryHost host;
  host.pGallery->m_rcMargin.SetRect(-50, 0x7FFFFFFF, INT_MIN, 100000);
  host.pGallery->m_nResizable = -1;
  const Bytes saved = Save(host.pGallery, CKTPPropExchange::kCurrentSchema);
  auto* pLoaded = new CKTPControlGallery;
  Load(pLoaded, saved, CKTPPropExchange::kCurrentSchema);
  EXPECT_EQ(pLoaded->m_rcMargin, CRect(0, 4096, 0, 4096));
  EXPECT_EQ(pLoaded->m_nResizable, ktpGalleryResizeWidth | ktpGalleryResizeHeight);
  pLoaded->InternalRelease();
}

TEST(GallerySave, CopyAndCloneCarryTheOptions) {
  GalleryHost host;
  Configure(host.pGallery);
  CKTPControl* pClone = host.pGallery->Clone();
  auto* pGallery = DYNAMIC_DOWNCAST(CKTPControlGallery, pClone);
  ASSERT_NE(pGallery, nullptr);
  EXPECT_FALSE(pGallery->m_bShowLabels);
  EXPECT_TRUE(pGallery->m_bShowBorders);
  EXPECT_FALSE(pGallery->m_bShowScrollBar);
  EXPECT_EQ(pGallery->m_rcMargin, CRect(1, 2, 3, 4));
  EXPECT_EQ(pGallery->m_nResizable, ktpGalleryResizeHeight);
  // Linked to the same action, it shows the same items.
  EXPECT_EQ(pGallery->GetItems(), host.pItems);
  pClone->InternalRelease();
}
