// Saving and loading a command-bar layout of about 2,000 controls (20 tool
// bars of 80 buttons and two popups of 10 buttons each) through the archive
// form of the property exchange, against writing and reading the same values
// (the same longs, flags, sizes and strings in the same order) with CArchive
// directly. Loading builds every bar and control anew (they are dropped
// untimed). Goal <= 3.
//
// Its floor: the same values through CArchive directly, and the bars and
// controls a load makes, each made by its class as the load makes it, with
// its caption's block, released untimed; against the values alone. What the
// layout adds beyond that is the exchange's own work, and fresh pages: the
// floor's objects take the memory its setup's load left committed, while
// the figure's load takes some of its memory from the system each run (the
// untimed release leaves the heap a free tail, which Wine gives back past
// 64 KB), about 180 page faults a run more than its baseline's. The floor
// bounds from below: with objects read off the owner instead (no such block
// left), its objects took fresh pages each run, more than the load does, and
// it came to 2.0.
#include "bench/harness/bench.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "toolkit/commandbars/bars/owner/KTPCommandBars.h"
#include "toolkit/commandbars/bars/popup/KTPPopupBar.h"
#include "toolkit/commandbars/bars/toolbar/KTPToolBar.h"
#include "toolkit/commandbars/controls/KTPControlPopup.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/commandbars/paint/KTPPaintManager.h"
#include "toolkit/commandbars/persistence/KTPCommandBarsLayout.h"
#include "toolkit/common/core/KTPApplication.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"

namespace {

void StartLayoutBench() {
  static const BOOL bStarted = KTPInitializeApplication(0) && (KTPPaintManagerAddRef(), TRUE);
  (void)bStarted;
}

CKTPCommandBars* MakeOwner() {
  auto* pOwner = new CKTPCommandBars;
  for (int b = 0; b < 20; ++b) {
    auto* pBar = new CKTPToolBar;
    pBar->m_nBarID = 100 + b;
    pBar->SetTitle(L"Bar");
    pOwner->AddToolBar(pBar);
    pBar->InternalRelease();
    for (int i = 0; i < 82; ++i) {
      const int nId = 1000 + b * 100 + i;
      if (i % 41 == 40) {
        auto* pPopup = static_cast<CKTPControlPopup*>(pBar->GetControls()->Add(ktpControlPopup, 0));
        pPopup->SetCaption(L"&Popup");
        for (int j = 0; j < 10; ++j)
          pPopup->GetCommandBar()->GetControls()->Add(ktpControlButton, nId * 10 + j)->SetCaption(L"Item in a popup");
      } else {
        pBar->GetControls()->Add(ktpControlButton, nId)->SetCaption(L"&Command");
      }
    }
  }
  return pOwner;
}

// The values an exchange wrote, in order, kept to write again directly.
struct Value {
  VARTYPE vt;
  LONG l[4];
  CString str;
};

class CValueRecorder : public CKTPPropExchangeArchive {
 public:
  CValueRecorder(CArchive& ar, std::vector<Value>* pValues) : CKTPPropExchangeArchive(ar), m_pValues(pValues) {}
  BOOL ExchangeProp(LPCWSTR pszName, VARTYPE vt, void* pv, const void* pDefault) override {
    Value v{vt, {0, 0, 0, 0}, CString()};
    if (vt == VT_I4 || vt == VT_BOOL) v.l[0] = *static_cast<LONG*>(pv);
    if (vt == VT_KTP_SIZE) std::memcpy(v.l, pv, sizeof(SIZE));
    if (vt == VT_KTP_RECT) std::memcpy(v.l, pv, sizeof(RECT));
    if (vt == VT_KTP_STRING) v.str = *static_cast<CString*>(pv);
    m_pValues->push_back(v);
    return CKTPPropExchangeArchive::ExchangeProp(pszName, vt, pv, pDefault);
  }
  CKTPPropExchange* GetSection(LPCWSTR) override {
    auto* pSection = new CValueRecorder(m_ar, m_pValues);
    InitSection(pSection);
    return pSection;
  }

 private:
  std::vector<Value>* m_pValues;
};

void WriteDirect(CArchive& ar, const std::vector<Value>& values) {
  for (const Value& v : values) {
    switch (v.vt) {
      case VT_KTP_STRING: ar << v.str; break;
      case VT_KTP_SIZE: ar << v.l[0] << v.l[1]; break;
      case VT_KTP_RECT: ar << v.l[0] << v.l[1] << v.l[2] << v.l[3]; break;
      default: ar << v.l[0]; break;
    }
  }
}

void ReadDirect(CArchive& ar, std::vector<Value>& values) {
  for (Value& v : values) {
    switch (v.vt) {
      case VT_KTP_STRING: ar >> v.str; break;
      case VT_KTP_SIZE: ar >> v.l[0] >> v.l[1]; break;
      case VT_KTP_RECT: ar >> v.l[0] >> v.l[1] >> v.l[2] >> v.l[3]; break;
      default: ar >> v.l[0]; break;
    }
  }
}

// The layout's values written to a memory file and read back directly, and
// then whileOpen run while the written file is still there.
template <typename WhileOpen>
void WriteAndReadDirect(const std::vector<Value>& values, std::vector<Value>& readBack, WhileOpen whileOpen) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    WriteDirect(ar, values);
    ar.Close();
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  ReadDirect(ar, readBack);
  whileOpen();
  bench::keep(readBack.data());
}

void WriteAndReadDirect(const std::vector<Value>& values, std::vector<Value>& readBack) {
  WriteAndReadDirect(values, readBack, [] {});
}

// The values the exchange writes for pOwner's layout, in order.
std::vector<Value> RecordValues(CKTPCommandBars* pOwner) {
  std::vector<Value> values;
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  CValueRecorder px(ar, &values);
  CKTPCommandBarsLayout::SaveLayout(pOwner, px);
  ar.Close();
  std::free(file.Detach());
  return values;
}

// What a load of the layout makes: each bar's and control's class, and the
// captions of the controls.
struct MadeByLoad {
  std::vector<CRuntimeClass*> bars;
  std::vector<CRuntimeClass*> controls;
  std::vector<CString> captions;
  void AddBar(CKTPCommandBar* pBar) {
    bars.push_back(pBar->GetRuntimeClass());
    for (int i = 0; i < pBar->GetControls()->GetCount(); ++i) {
      CKTPControl* pControl = pBar->GetControls()->GetAt(i);
      controls.push_back(pControl->GetRuntimeClass());
      captions.push_back(pControl->GetCaption());
    }
  }
};

// pOwner's layout saved to a memory file and read back into layout.
void SaveAndRead(CKTPCommandBars* pOwner, CKTPCommandBarsLayout& layout) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    CKTPCommandBarsLayout::SaveLayout(pOwner, ar);
    ar.Close();
  }
  file.SeekToBegin();
  CArchive ar(&file, CArchive::load);
  layout.Read(pOwner, ar);
}

}  // namespace

KESTRO_BENCH_FIGURE(commandbars_layout_save_load) {
  StartLayoutBench();
  CKTPCommandBars* pOwner = MakeOwner();
  const std::vector<Value> values = RecordValues(pOwner);
  std::vector<Value> readBack = values;
  CKTPCommandBarsLayout layout;
  bench::Result result = bench::compare(
      static_cast<double>(values.size()),
      [&] {
        SaveAndRead(pOwner, layout);
        bench::keep(&layout);
      },
      [&] { WriteAndReadDirect(values, readBack); }, 7, [&] { layout.Clear(); });
  layout.Clear();
  pOwner->InternalRelease();
  result.note = "save and load of the layout (" + std::to_string(values.size()) +
                " values) vs the same values through CArchive directly; goal <= 3";
  return result;
}

KESTRO_BENCH_FIGURE(commandbars_layout_floor_vs_direct) {
  StartLayoutBench();
  CKTPCommandBars* pOwner = MakeOwner();
  const std::vector<Value> values = RecordValues(pOwner);
  std::vector<Value> readBack = values;
  // What the load makes, read off a load of the layout.
  MadeByLoad made;
  {
    CKTPCommandBarsLayout layout;
    SaveAndRead(pOwner, layout);
    for (int i = 0; i < layout.GetToolBarCount(); ++i) made.AddBar(layout.GetToolBar(i));
    for (int i = 0; i < layout.GetPopupBarCount(); ++i) made.AddBar(layout.GetPopupBar(i));
  }
  std::vector<CCmdTarget*> objects;
  std::vector<CString> captions;
  objects.reserve(made.bars.size() + made.controls.size());
  captions.reserve(made.captions.size());
  auto release = [&] {
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) (*it)->InternalRelease();
    objects.clear();
    captions.clear();
  };
  bench::Result result = bench::compare(
      static_cast<double>(values.size()),
      [&] {
        // As the figure's work does: the objects are made while the written
        // file is still there, so that they take memory of their own too.
        WriteAndReadDirect(values, readBack, [&] {
          for (CRuntimeClass* pClass : made.bars) objects.push_back(static_cast<CCmdTarget*>(pClass->CreateObject()));
          for (size_t i = 0; i < made.controls.size(); ++i) {
            objects.push_back(static_cast<CCmdTarget*>(made.controls[i]->CreateObject()));
            // A caption of its own, as each loaded control reads its own.
            captions.emplace_back(static_cast<LPCWSTR>(made.captions[i]), made.captions[i].GetLength());
          }
        });
      },
      [&] { WriteAndReadDirect(values, readBack); }, 7, release);
  release();
  pOwner->InternalRelease();
  result.note = "the values through CArchive directly and the " + std::to_string(made.bars.size()) + " bars and " +
                std::to_string(made.controls.size()) +
                " controls a load makes / the values alone: the save and load figure's floor";
  return result;
}
