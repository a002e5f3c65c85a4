#pragma once
// What the ribbon's model tests share: a ribbon bar without a window, built
// in code (tabs, groups, controls), references held by a small owner, the
// bar's controls read back as a list of ids, and saving and loading a part of
// the ribbon through the archive form of the property exchange at a chosen
// schema.

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "toolkit/commandbars/controls/KTPControl.h"
#include "toolkit/commandbars/controls/KTPControlButton.h"
#include "toolkit/commandbars/controls/KTPControls.h"
#include "toolkit/common/persistence/KTPPropExchangeArchive.h"
#include "toolkit/common/tests/ExchangeRecording.h"
#include "toolkit/ribbon/bar/KTPRibbonBar.h"
#include "toolkit/ribbon/controls/KTPRibbonControls.h"
#include "toolkit/ribbon/group/KTPRibbonGroup.h"
#include "toolkit/ribbon/persistence/KTPRibbonPersist.h"
#include "toolkit/ribbon/tabs/KTPRibbonControlTab.h"
#include "toolkit/ribbon/tabs/KTPRibbonGroups.h"
#include "toolkit/ribbon/tabs/KTPRibbonTab.h"

namespace ribbon_test {

using Bytes = std::vector<BYTE>;

// Holds the one reference of a command target made with new.
template <class T>
class Held {
 public:
  explicit Held(T* p = nullptr) : m_p(p) {}
  ~Held() {
    if (m_p) m_p->InternalRelease();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }

 private:
  T* m_p;
};

// The ribbon every test starts from: tabs Home (1, selected) and Insert (2);
// Home holds Clipboard (10: buttons 101, 102, 103) and Font (11: 111, 112),
// Insert holds Tables (20: 201).
inline CKTPRibbonBar* MakeRibbon() {
  auto* pBar = new CKTPRibbonBar();
  CKTPRibbonTab* pHome = pBar->AddTab(L"Home", 1);
  CKTPRibbonTab* pInsert = pBar->AddTab(L"Insert", 2);
  CKTPRibbonGroup* pClipboard = pHome->AddGroup(L"Clipboard", 10);
  for (int nId : {101, 102, 103}) pClipboard->Add(ktpControlButton, nId);
  CKTPRibbonGroup* pFont = pHome->AddGroup(L"Font", 11);
  for (int nId : {111, 112}) pFont->Add(ktpControlButton, nId);
  pInsert->AddGroup(L"Tables", 20)->Add(ktpControlButton, 201);
  pBar->GetControlTab()->SetSelectedItem(pHome);
  return pBar;
}

// The ids of the bar's controls in order, the bar's own pieces named by
// their ids too (the group-scroll buttons have id 0).
inline std::vector<int> ControlIds(CKTPControls* pControls) {
  std::vector<int> ids;
  for (int i = 0; i < pControls->GetCount(); ++i) ids.push_back(pControls->GetAt(i)->GetID());
  return ids;
}

// The archive form with its schema set, as data of an older version has it.
class SchemaExchange : public CKTPPropExchangeArchive {
 public:
  SchemaExchange(CArchive& ar, int nSchema) : CKTPPropExchangeArchive(ar) { m_nSchema = nSchema; }
};

inline Bytes BytesOfFile(CMemFile& file) {
  const size_t n = static_cast<size_t>(file.GetLength());
  BYTE* p = file.Detach();
  Bytes bytes(p, p + n);
  std::free(p);
  return bytes;
}

// Saves through fnSave(exchange) at the schema; the bytes.
template <class F>
Bytes Save(F fnSave, int nSchema = CKTPPropExchange::kCurrentSchema) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    SchemaExchange px(ar, nSchema);
    fnSave(&px);
    ar.Close();
  }
  return BytesOfFile(file);
}

// Loads the bytes through fnLoad(exchange) at the schema; exceptions reach
// the caller.
template <class F>
void Load(const Bytes& bytes, F fnLoad, int nSchema = CKTPPropExchange::kCurrentSchema) {
  CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  SchemaExchange px(ar, nSchema);
  fnLoad(&px);
}

}  // namespace ribbon_test

namespace ribbon_test {

// ---- where values lie: toolkit/common/tests/ExchangeRecording.h ----------------

using persist_test::ValueRecord;

// Saves through fnSave(exchange) at the schema, recording where each value
// and class record lies.
template <class F>
Bytes SaveRecorded(F fnSave, std::vector<ValueRecord>& log, int nSchema = CKTPPropExchange::kCurrentSchema) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    persist_test::CRecordingExchange px(ar, &log);
    px.SetSchema(nSchema);
    fnSave(&px);
    ar.Close();
  }
  return BytesOfFile(file);
}

// The full class records of the bytes: their offsets and names.
inline std::vector<std::pair<size_t, std::string>> FullClassRecords(const Bytes& bytes,
                                                                     const std::vector<ValueRecord>& log) {
  std::vector<std::pair<size_t, std::string>> records;
  for (size_t nOffset : persist_test::NewClassRecords(bytes, log))
    records.emplace_back(nOffset, persist_test::ClassNameAt(bytes, nOffset));
  return records;
}

// Everything a load may change, as text: the tabs with their keys, each
// group with its keys and controls, the selected tab, the bar's control ids
// and hide flags.
inline std::wstring Snapshot(CKTPRibbonBar* pBar) {
  std::wstring text;
  auto add = [&text](const CString& str) { text += static_cast<LPCWSTR>(str); text += L'|'; };
  auto num = [&text](long long n) { text += std::to_wstring(n); text += L'|'; };
  for (int t = 0; t < pBar->GetTabCount(); ++t) {
    CKTPRibbonTab* pTab = pBar->GetTab(t);
    text += L"\ntab:";
    add(pTab->GetCaptionText());
    add(pTab->GetTooltip());
    num(pTab->GetID());
    num(pTab->GetContextColor());
    add(pTab->GetContextCaption());
    add(pTab->GetCustomizeCaption());
    num(pTab->IsVisible());
    num(pTab->GetIndex());
    for (int g = 0; g < pTab->GetGroups()->GetCount(); ++g) {
      CKTPRibbonGroup* pGroup = pTab->GetGroups()->GetAt(g);
      text += L"\n group:";
      num(pGroup->GetID());
      num(pGroup->GetIconId());
      add(pGroup->GetCaption());
      num(pGroup->m_bShowOptionButton);
      num(pGroup->m_bControlsGrouping);
      num(pGroup->m_bControlsCentering);
      num(pGroup->m_bVisible);
      num(pGroup->GetIndex());
      num(pGroup->GetParentTab() == pTab);
      for (int c = 0; c < pGroup->GetCount(); ++c) {
        num(pGroup->GetAt(c)->GetID());
        add(pGroup->GetAt(c)->GetCaption());
      }
      num(pGroup->GetControlGroupOption()->GetID());
      add(pGroup->GetControlGroupPopup()->GetCaption());
    }
  }
  text += L"\nselected:";
  num(pBar->GetSelectedTab() ? pBar->GetSelectedTab()->GetIndex() : -1);
  text += L"\ncontrols:";
  for (int i = 0; i < pBar->GetControls()->GetCount(); ++i) {
    CKTPControl* pControl = pBar->GetControls()->GetAt(i);
    num(pControl->GetID());
    num(pControl->GetHideFlags());
    num(pControl->GetIndex() == i);
  }
  return text;
}

}  // namespace ribbon_test
