/*
 * Maps window class names, regardless of case, to reference-counted entries that can create the
 * skin object for a window of that class. AddStandardClasses fills the map in three passes:
 * standard controls, aliases that share a standard control's entry, and names whose entry has no
 * runtime class and so creates nothing. The first entry registered under a name stays, so entries
 * added earlier take precedence over the standard ones. The map holds one reference for each name
 * and gives them all up in its destructor.
 */
#include "toolkit/skin/manager/KTPSkinObjectClassMap.h"

#include "toolkit/skin/objects/KTPSkinObject.h"
#include "toolkit/skin/controls/buttons/KTPSkinObjectButton.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectComboBox.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectEdit.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectHeader.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectListBox.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectProgress.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectScrollBar.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectSpin.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectListView.h"
#include "toolkit/skin/controls/lists/KTPSkinObjectTreeView.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectDateTime.h"
#include "toolkit/skin/controls/edits/KTPSkinObjectMonthCal.h"
#include "toolkit/skin/controls/ranges/KTPSkinObjectTrackBar.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectMDIClient.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectReBar.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectStatusBar.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectTab.h"
#include "toolkit/skin/controls/containers/KTPSkinObjectToolBar.h"

namespace {

// Both AddClass and Lookup build their keys here, which is what makes the map ignore case. A null
// name becomes the empty key.
CString UpperName(LPCWSTR lpszClassName) {
  CString strName(lpszClassName ? lpszClassName : L"");
  strName.MakeUpper();
  return strName;
}

// A function instead of a stored pointer, so that the runtime class is fetched when
// AddStandardClasses runs and not during static initialisation.
struct StandardClass {
  LPCWSTR lpszName;
  CRuntimeClass* (*pfnRuntimeClass)();
};

// In registration order: Button, ComboBox, Edit, ListBox, DateTime,
// MonthCal, ScrollBar, ListView, Header, StatusBar, TreeView, Progress,
// TrackBar, Tab, MDIClient, Spin, ToolBar, ReBar.
const StandardClass kStandardClasses[] = {
    {L"Button", []() { return RUNTIME_CLASS(CKTPSkinObjectButton); }},
    {L"ComboBox", []() { return RUNTIME_CLASS(CKTPSkinObjectComboBox); }},
    {L"Edit", []() { return RUNTIME_CLASS(CKTPSkinObjectEdit); }},
    {L"ListBox", []() { return RUNTIME_CLASS(CKTPSkinObjectListBox); }},
    {L"SysDateTimePick32", []() { return RUNTIME_CLASS(CKTPSkinObjectDateTime); }},
    {L"SysMonthCal32", []() { return RUNTIME_CLASS(CKTPSkinObjectMonthCal); }},
    {L"ScrollBar", []() { return RUNTIME_CLASS(CKTPSkinObjectScrollBar); }},
    {L"SysListView32", []() { return RUNTIME_CLASS(CKTPSkinObjectListView); }},
    {L"SysHeader32", []() { return RUNTIME_CLASS(CKTPSkinObjectHeader); }},
    {L"msctls_statusbar32", []() { return RUNTIME_CLASS(CKTPSkinObjectStatusBar); }},
    {L"SysTreeView32", []() { return RUNTIME_CLASS(CKTPSkinObjectTreeView); }},
    {L"msctls_progress32", []() { return RUNTIME_CLASS(CKTPSkinObjectProgress); }},
    {L"msctls_trackbar32", []() { return RUNTIME_CLASS(CKTPSkinObjectTrackBar); }},
    {L"SysTabControl32", []() { return RUNTIME_CLASS(CKTPSkinObjectTab); }},
    {L"MDIClient", []() { return RUNTIME_CLASS(CKTPSkinObjectMDIClient); }},
    {L"msctls_updown32", []() { return RUNTIME_CLASS(CKTPSkinObjectSpin); }},
    {L"ToolbarWindow32", []() { return RUNTIME_CLASS(CKTPSkinObjectToolBar); }},
    {L"ReBarWindow32", []() { return RUNTIME_CLASS(CKTPSkinObjectReBar); }},
};

// Window classes of other class libraries that stand for standard controls.
const LPCWSTR kAliases[][2] = {
    {L"SysIPAddress32", L"Edit"},
    {L"msctls_hotkey32", L"Edit"},
    {L"ComboLBox", L"ListBox"},
    {L"ATL:ScrollBar", L"ScrollBar"},
    {L"TButton", L"Button"},
    {L"TEdit", L"Edit"},
    {L"TMemo", L"Edit"},
    {L"TNewProgressBar", L"msctls_progress32"},
    {L"TRichEditViewer", L"Edit"},
    {L"TRadioButton", L"Button"},
    {L"TCheckBox", L"Button"},
    {L"TComboBox", L"ComboBox"},
    {L"TGroupBox", L"Button"},
    {L"TScrollBar", L"ScrollBar"},
    {L"TProgressBar", L"msctls_progress32"},
    {L"TTrackBar", L"msctls_trackbar32"},
    {L"TTabControl", L"SysTabControl32"},
    {L"TTreeView", L"SysTreeView32"},
    {L"TListView", L"SysListView32"},
    {L"TListBox", L"ListBox"},
};

// Known, never skinned: system menus, the skin's own popup menus, pagers.
const LPCWSTR kNeverSkinned[] = {L"#32768", L"KTPSkinManagerMenu", L"SysPager"};

}  // namespace

// Null is a normal answer: it is what the never-skinned entries give, as does a runtime class that
// cannot create objects dynamically. A created object belongs to the caller. The name and the
// create structure play no part in the choice.
CKTPSkinObject* CKTPSkinObjectClassInfo::CreateObject(LPCWSTR /*lpszClassName*/, LPCREATESTRUCTW /*lpcs*/) {
  if (!m_pRuntimeClass) return nullptr;
  CObject* pObject = m_pRuntimeClass->CreateObject();
  if (!pObject) return nullptr;
  // The runtime class may be any CObject class, so this check is what makes the static_cast below
  // valid.
  if (!pObject->IsKindOf(RUNTIME_CLASS(CKTPSkinObject))) {
    delete pObject;
    return nullptr;
  }
  return static_cast<CKTPSkinObject*>(pObject);
}

CKTPSkinObjectClassMap::~CKTPSkinObjectClassMap() {
  CKTPExclusiveLockGuard guard(*this);
  POSITION pos = m_mapInfo.GetStartPosition();
  while (pos) {
    CString strKey;
    void* pValue = nullptr;
    m_mapInfo.GetNextAssoc(pos, strKey, pValue);
    // One release for each name, not for each entry: on a map filled only by AddStandardClasses
    // the Edit entry is held under its own name and five aliases, so it is released six times
    // here.
    static_cast<CKTPSkinObjectClassInfo*>(pValue)->InternalRelease();
  }
  m_mapInfo.RemoveAll();
}

CKTPSkinObjectClassInfo* CKTPSkinObjectClassMap::AddClass(LPCWSTR lpszClassName, CKTPSkinObjectClassInfo* pInfo) {
  if (!pInfo) return nullptr;
  const CString strKey = UpperName(lpszClassName);
  CKTPExclusiveLockGuard guard(*this);
  void* pExisting = nullptr;
  // A taken name keeps its first entry, and pInfo gains no reference. The return value is still
  // pInfo, so it does not tell whether the entry was stored.
  if (m_mapInfo.Lookup(strKey, pExisting)) return pInfo;
  // Only the first map to store an entry becomes its owner; registering it again under an alias or
  // in another map leaves that unchanged.
  if (!pInfo->m_pOwnerMap) pInfo->m_pOwnerMap = this;
  pInfo->InternalAddRef();
  m_mapInfo.SetAt(strKey, pInfo);
  return pInfo;
}

// No reference is added for the caller, so the pointer is good only while the map lives, unless
// the caller takes a reference of its own.
CKTPSkinObjectClassInfo* CKTPSkinObjectClassMap::Lookup(LPCWSTR lpszClassName) {
  const CString strKey = UpperName(lpszClassName);
  CKTPSharedLockGuard guard(*this);
  void* pValue = nullptr;
  return m_mapInfo.Lookup(strKey, pValue) ? static_cast<CKTPSkinObjectClassInfo*>(pValue) : nullptr;
}

// Counts names, not distinct entries: AddStandardClasses on an empty map gives 18 + 20 + 3 = 41
// names for 21 entries.
int CKTPSkinObjectClassMap::GetCount() {
  CKTPSharedLockGuard guard(*this);
  return static_cast<int>(m_mapInfo.GetCount());
}

// The alias is resolved to the target's entry at once, so "TMemo" stores the entry of "Edit" under
// "TMEMO". An alias whose target is not registered is dropped. The lock is not held between the
// calls, but AddClass checks the name again under its exclusive lock.
void CKTPSkinObjectClassMap::AddAlias(LPCWSTR lpszAlias, LPCWSTR lpszTarget) {
  if (Lookup(lpszAlias)) return;
  if (CKTPSkinObjectClassInfo* pTarget = Lookup(lpszTarget)) AddClass(lpszAlias, pTarget);
}

void CKTPSkinObjectClassMap::AddStandardClasses() {
  // Each entry starts with its creator's reference, given up once the map
  // holds its own.
  auto addNew = [this](LPCWSTR lpszName, CRuntimeClass* pRuntimeClass) {
    auto* pInfo = new CKTPSkinObjectClassInfo(pRuntimeClass);
    AddClass(lpszName, pInfo);
    // When the name was already taken this gives up the only reference, so the unused entry does
    // not linger.
    pInfo->InternalRelease();
  };
  for (const StandardClass& entry : kStandardClasses) addNew(entry.lpszName, entry.pfnRuntimeClass());
  // Has to follow the standard classes, since aliases need their targets. If an application
  // registered its own "Edit" beforehand, "TEdit" and the other Edit aliases point to that one.
  for (const auto& alias : kAliases) AddAlias(alias[0], alias[1]);
  // Registering these names lets Lookup tell a class that must stay unskinned, which has an entry,
  // from an unknown one, which gives null.
  for (LPCWSTR lpszName : kNeverSkinned) addNew(lpszName, nullptr);
}
