/*
 * Keeps key entries in the order they were added and turns them into display texts. Accelerator
 * tables are unpacked entry by entry into the same list that single keys go to. A lookup scans
 * that list by command id and formats the first match on demand, so the order of adding decides
 * which key is shown.
 */
#include "toolkit/commandbars/bars/owner/KTPShortcutManager.h"

#include <iterator>
#include <vector>

void CKTPShortcutManager::Add(int nId, BYTE fVirt, WORD key) { m_arrKeys.Add(Key{nId, fVirt, key}); }

BOOL CKTPShortcutManager::AddAccelerators(HACCEL hAccel) {
  if (!hAccel) return FALSE;
  // With a null buffer the call only counts the entries; the second call copies them.
  const int nCount = ::CopyAcceleratorTableW(hAccel, nullptr, 0);
  if (nCount <= 0) return TRUE;
  std::vector<ACCEL> entries(static_cast<size_t>(nCount));
  const int nCopied = ::CopyAcceleratorTableW(hAccel, entries.data(), nCount);
  for (int i = 0; i < nCopied && i < nCount; ++i) Add(entries[i].cmd, entries[i].fVirt, entries[i].key);
  return TRUE;
}

BOOL CKTPShortcutManager::FindDefaultShortcut(int nId, CString& strShortcut) const {
  strShortcut.Empty();
  for (INT_PTR i = 0; i < m_arrKeys.GetSize(); ++i) {
    const Key& entry = m_arrKeys[i];
    if (entry.nId != nId) continue;
    strShortcut = FormatKey(entry.fVirt, entry.key);
    // The first match decides even when its key has no name; later keys of the command are not
    // tried.
    return !strShortcut.IsEmpty();
  }
  return FALSE;
}

namespace {

// The layout's name of a virtual key, or an empty text.
CString VirtualKeyName(UINT vk) {
  UINT nScan = ::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC);
  if (nScan == 0) return CString();
  // GetKeyNameText expects the scan code in bits 16 to 23 and the extended flag in bit 24: Delete,
  // scan code 0x53, becomes 0x1530000.
  LONG lParam = static_cast<LONG>(nScan << 16);
  // The keys of the navigation block share their scan codes with the
  // numeric keypad; only the extended bit names them apart.
  switch (vk) {
    case VK_INSERT: case VK_DELETE: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT:
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_DIVIDE: case VK_NUMLOCK:
      lParam |= 1L << 24;
      break;
    default:
      break;
  }
  WCHAR szName[64] = {};
  const int nLength = ::GetKeyNameTextW(lParam, szName, static_cast<int>(std::size(szName)));
  if (nLength <= 0) return CString();
  CString strName(szName, nLength);
  // Layouts name keys in capitals ("DELETE"); menus show them as words.
  if (strName.GetLength() > 1) {
    CString strRest = strName.Mid(1);
    strRest.MakeLower();
    strName = strName.Left(1) + strRest;
  }
  return strName;
}

}  // namespace

CString CKTPShortcutManager::FormatKey(BYTE fVirt, WORD key) {
  CString strKey;
  if (fVirt & FVIRTKEY) {
    if ((key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9')) {
      strKey = static_cast<WCHAR>(key);
    } else if (key >= VK_F1 && key <= VK_F24) {
      // VK_F5 is 0x74 and VK_F1 0x70, giving "F5".
      strKey.Format(L"F%d", key - VK_F1 + 1);
    } else {
      strKey = VirtualKeyName(key);
    }
  } else if (key != 0) {
    strKey = static_cast<WCHAR>(key);
  }
  // A key without a name gives no text at all, not a bare "Ctrl+".
  if (strKey.IsEmpty()) return strKey;
  CString strText;
  if (fVirt & FCONTROL) strText += L"Ctrl+";
  if (fVirt & FSHIFT) strText += L"Shift+";
  if (fVirt & FALT) strText += L"Alt+";
  return strText + strKey;
}
