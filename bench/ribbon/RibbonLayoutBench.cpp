// The ribbon's group layout. A width sweep from 1,600 to 240 px in 8-px
// steps over 40 groups against the same sweep over 4: each step measures
// every control and shrinks the groups to fit, so 40 groups should cost
// about ten times 4 (goal <= 12); the search that asks every group again
// after each step made it grow with the square. The same 40-group sweep with
// the plain search, for comparison. And one layout of 8 groups of 40
// controls against measuring their captions alone in the same DC and font
// (goal <= 2). Controls measure as a ribbon button does: the caption's
// extent beside or under the icon, icon-only without text, through the
// caption extents the pass keeps for each control, so that a control that
// goes small does not measure its caption with GDI a second time.
#include "bench/harness/bench.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "toolkit/commandbars/paint/KTPKeptTextExtents.h"
#include "toolkit/ribbon/layout/KTPRibbonGroupLayout.h"
#include "toolkit/ribbon/layout/KTPRibbonGroupsLayout.h"

namespace {

class BenchRibbonGroup : public CKTPRibbonGroupLayout {
 public:
  BenchRibbonGroup(HDC hDC, std::vector<std::wstring> captions)
      : m_hDC(hDC), m_hFont(static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT))), m_captions(std::move(captions)) {
    m_metrics.nGroupsHeight = 94;
    m_metrics.nCaptionHeight = 18;
    m_metrics.nRowHeight = 22;
    m_metrics.nButtonHeight = 22;
  }

  void Begin() {
    BeginPass();
    m_arrRecords.assign(m_captions.size(), KTPRibbonLayoutRecord());
    for (size_t i = 0; i < m_captions.size(); i++) {
      KTPRibbonLayoutRecord& record = m_arrRecords[i];
      record.nSize = ktpRibbonSizeBig;
      record.bBeginGroup = i % 7 == 6;
      record.bBreakAllowed = record.bBeginGroup;
      record.nCachedStyle = ktpRibbonSizeBig;
      record.size = MeasureRecord(record);
    }
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, L"Group caption", 13, &size);
    m_nTexts++;
    m_nCaptionWidth = size.cx;
    m_bReduced = FALSE;
    m_nGroupedRows = 2;
  }

 protected:
  // The caption's width as the tool-bar painter measures it; counts the
  // texts measured with GDI.
  int TextWidth(const std::wstring& text) const {
    CKTPKeptTextExtents* pKept = CKTPKeepTextExtents::Current();
    const int nBefore = pKept ? pKept->GetMeasuredCount() : 0;
    const CSize size = KTPMeasureKeptText(m_hDC, m_hFont, 96, text.c_str(), static_cast<int>(text.size()));
    m_nTexts += pKept ? pKept->GetMeasuredCount() - nBefore : 1;
    return size.cx;
  }
  int GetControlStyle(const KTPRibbonLayoutRecord& record) override { return record.nSize; }
  CSize MeasureControl(const KTPRibbonLayoutRecord& record) override {
    const std::wstring& caption = m_captions[&record - m_arrRecords.data()];
    switch (record.nSize) {
      case ktpRibbonSizeIconOnly:
        return CSize(23, 22);
      case ktpRibbonSizeSmall:
        return CSize(16 + 9 + TextWidth(caption), 22);
      default:
        return CSize(std::max(42, TextWidth(caption) + 8), 66);
    }
  }
  void SetControlSize(KTPRibbonLayoutRecord&, int) override {}
  int MeasurePopupButton() override { return std::max(42, m_nCaptionWidth + 8); }
  BOOL GetGalleryExtent(const KTPRibbonLayoutRecord&, KTPRibbonGalleryExtent*) override { return FALSE; }
  void SetGalleryWidth(KTPRibbonLayoutRecord&, int) override {}

 private:
  HDC m_hDC;
  HFONT m_hFont;
  std::vector<std::wstring> m_captions;

 public:
  mutable int m_nTexts = 0;  // captions measured
};

class BenchRibbonTab : public CKTPRibbonGroupsReducer {
 public:
  BenchRibbonTab(HDC hDC, int nGroups, int nControls) {
    static const wchar_t* const kWords[] = {L"Paste", L"Cut", L"Copy", L"Format Painter", L"Bold", L"Italic",
                                            L"Find", L"Replace", L"Select All", L"Styles", L"Picture",
                                            L"Table", L"Chart", L"Shapes", L"Header", L"Page Number"};
    for (int g = 0; g < nGroups; g++) {
      std::vector<std::wstring> captions;
      for (int c = 0; c < nControls; c++) captions.push_back(kWords[(g * 7 + c * 3) % 16]);
      m_captions.insert(m_captions.end(), captions.begin(), captions.end());
      m_groups.emplace_back(hDC, captions);
    }
  }
  BOOL IsGroupVisible(int) override { return TRUE; }
  BOOL ReduceGroup(int nGroup, int nLevel, int nExcess) override {
    return m_groups[nGroup].ReduceSize(nLevel, nExcess);
  }
  int MeasureGroup(int nGroup) override { return m_groups[nGroup].CalcDynamicSize(); }
  BOOL ExtendGroup(int nGroup, int nExtra) override { return m_groups[nGroup].ExtendSize(nExtra); }

  void Layout(int nWidth) {
    std::vector<int> widths(m_groups.size());
    for (size_t i = 0; i < m_groups.size(); i++) {
      m_groups[i].Begin();
      widths[i] = m_groups[i].CalcDynamicSize();
    }
    KTPRibbonReduceOrExtend(this, widths, nWidth - 8, 7, m_bRemember);
    int x = 4;
    for (size_t i = 0; i < m_groups.size(); i++) {
      m_groups[i].RepositionControls(widths[i], x, 3);
      x += 5 + widths[i];
    }
    bench::keep(&x);
  }
  // The captions one sweep measures.
  int CountTexts() {
    for (BenchRibbonGroup& group : m_groups) group.m_nTexts = 0;
    Sweep();
    int nTexts = 0;
    for (BenchRibbonGroup& group : m_groups) nTexts += group.m_nTexts;
    return nTexts;
  }
  void Sweep() {
    for (int nWidth = 1600; nWidth >= 240; nWidth -= 8) Layout(nWidth);
  }

  std::vector<BenchRibbonGroup> m_groups;
  std::vector<std::wstring> m_captions;
  BOOL m_bRemember = TRUE;
};

struct BenchDC {
  BenchDC() {
    hDC = ::CreateCompatibleDC(nullptr);
    hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  }
  ~BenchDC() {
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
  }
  HDC hDC = nullptr;
  HGDIOBJ hOld = nullptr;
};

}  // namespace

KESTRO_BENCH_FIGURE(ribbon_group_sweep_40_vs_4) {
  BenchDC dc;
  BenchRibbonTab forty(dc.hDC, 40, 8);
  BenchRibbonTab four(dc.hDC, 4, 8);
  bench::Result result = bench::compare(171, [&] { forty.Sweep(); }, [&] { four.Sweep(); }, 5);
  result.note = "width 1,600 to 240 in 8-px steps, 40 groups / 4 groups, goal <= 12 (captions measured: " +
                std::to_string(forty.CountTexts()) + " / " + std::to_string(four.CountTexts()) + ")";
  return result;
}

KESTRO_BENCH_FIGURE(ribbon_group_sweep_plain_search) {
  BenchDC dc;
  BenchRibbonTab plain(dc.hDC, 40, 8);
  plain.m_bRemember = FALSE;
  for (BenchRibbonGroup& group : plain.m_groups) group.m_bIncremental = FALSE;
  BenchRibbonTab remembered(dc.hDC, 40, 8);
  bench::Result result = bench::compare(171, [&] { plain.Sweep(); }, [&] { remembered.Sweep(); }, 3);
  result.note = "the 40-group sweep, asking every group again after each step / remembering refusals";
  return result;
}

namespace {

// One layout of 8 groups of 40 controls at nWidth against measuring the
// controls' captions alone.
bench::Result LayoutAgainstCaptions(int nWidth, const char* what) {
  BenchDC dc;
  BenchRibbonTab tab(dc.hDC, 8, 40);
  bench::Result result = bench::compare(
      320, [&] { tab.Layout(nWidth); },
      [&] {
        int nTotal = 0;
        for (const std::wstring& caption : tab.m_captions) {
          SIZE size{0, 0};
          ::GetTextExtentPoint32W(dc.hDC, caption.c_str(), static_cast<int>(caption.size()), &size);
          nTotal += size.cx;
        }
        bench::keep(&nTotal);
      });
  for (BenchRibbonGroup& group : tab.m_groups) group.m_nTexts = 0;
  tab.Layout(nWidth);
  int nTexts = 0, nReduced = 0;
  for (BenchRibbonGroup& group : tab.m_groups) {
    nTexts += group.m_nTexts;
    nReduced += group.m_bReduced;
  }
  result.note = std::string(what) + " (" + std::to_string(nTexts) + " texts measured, " + std::to_string(nReduced) +
                " groups reduced)";
  return result;
}

}  // namespace

KESTRO_BENCH_FIGURE(ribbon_group_layout_8x40) {
  return LayoutAgainstCaptions(30000, "8 groups of 40 controls laid out where they fit / captions measured alone, goal <= 2");
}

// Where the groups must shrink, each control that goes small measures its
// caption a second time, from the extents the pass kept.
KESTRO_BENCH_FIGURE(ribbon_group_layout_8x40_shrunk) {
  return LayoutAgainstCaptions(1600, "the same at 1,600 px, shrunk / captions measured alone");
}
