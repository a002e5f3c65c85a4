#pragma once
// CKTPShortcutManager: the keyboard shortcuts of the commands of one
// command-bars owner, as the texts bars show beside captions and after
// tooltips ("Ctrl+S"). A command may have several keys; the first one added
// is the one shown. It is filled from accelerator tables or key by key and
// only answers texts: translating keys into commands stays with the
// frame's accelerators. UI thread only.

#include <windows.h>

#include "platform/platform.h"

class CKTPShortcutManager {
 public:
  CKTPShortcutManager() = default;
  CKTPShortcutManager(const CKTPShortcutManager&) = delete;
  CKTPShortcutManager& operator=(const CKTPShortcutManager&) = delete;

  // Adds a key (fVirt: FVIRTKEY, FCONTROL, FSHIFT, FALT as in an ACCEL;
  // without FVIRTKEY the key is a character) for a command.
  void Add(int nId, BYTE fVirt, WORD key);
  // Adds every entry of an accelerator table; FALSE for a null handle.
  BOOL AddAccelerators(HACCEL hAccel);
  void RemoveAll() { m_arrKeys.RemoveAll(); }
  int GetCount() const { return static_cast<int>(m_arrKeys.GetSize()); }

  // The text of the first key added for a command; FALSE (and an empty
  // text) when the command has none.
  BOOL FindDefaultShortcut(int nId, CString& strShortcut) const;

  // The text of one key: modifiers as "Ctrl+", "Shift+", "Alt+" in that
  // order, then the key: letters and digits as themselves, function keys as
  // "F1" to "F24", other virtual keys by the keyboard layout's key name.
  static CString FormatKey(BYTE fVirt, WORD key);

 private:
  struct Key {
    int nId;
    BYTE fVirt;
    WORD key;
  };
  CArray<Key, const Key&> m_arrKeys;
};
