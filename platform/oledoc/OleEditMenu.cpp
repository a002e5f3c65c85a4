#include "platform/oledoc/OleEditMenu.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/gdi/Menu.h"
#include "platform/oledoc/OleClientItem.h"

namespace {

// The texts of the object item. The programs localise none of them: no menu
// of theirs holds embedded objects.
constexpr const wchar_t* kObjectText = L"&Object";
constexpr const wchar_t* kConvertText = L"&Convert...";

// An object's verb list is its server's to fill: it may run on forever or
// carry names of any length, so the walk and the names are bounded.
constexpr int kMostVerbsRead = 1024;
constexpr size_t kLongestName = 256;

// The menu flags a verb may ask for; the ones that change what the item's
// text pointer means (bitmaps, owner drawing, popups, separators) never pass.
constexpr UINT kVerbMenuFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED;

struct Verb {
  LONG number;
  UINT flags;
  std::wstring name;
};

std::wstring boundedText(LPCWSTR text) { return text != nullptr ? std::wstring(text, ::wcsnlen(text, kLongestName)) : std::wstring(); }

// A name shown inside another text: its mnemonic marks dropped, so that only
// the item's own one remains; a literal "&&" stays.
std::wstring withoutMnemonics(const std::wstring& text) {
  std::wstring plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != L'&') {
      plain += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == L'&') {
      plain += L"&&";
      ++i;
    }
  }
  return plain;
}

// A name shown as it is written: every '&' doubled, so it makes no mnemonic.
std::wstring literal(const std::wstring& text) {
  std::wstring escaped;
  for (wchar_t ch : text) {
    escaped += ch;
    if (ch == L'&') escaped += L'&';
  }
  return escaped;
}

std::wstring shortTypeName(IOleObject* pObject) {
  LPOLESTR name = nullptr;
  if (FAILED(pObject->GetUserType(USERCLASSTYPE_SHORT, &name))) name = nullptr;
  std::wstring text = boundedText(name);
  if (name != nullptr) ::CoTaskMemFree(name);
  return text;
}

IEnumOLEVERB* verbEnumerator(IOleObject* pObject) {
  IEnumOLEVERB* pEnum = nullptr;
  HRESULT hr = pObject->EnumVerbs(&pEnum);
  if (hr == OLE_S_USEREG) {
    // The object leaves its verbs to the registry entries of its class.
    if (pEnum != nullptr) pEnum->Release();
    pEnum = nullptr;
    CLSID clsid;
    if (FAILED(pObject->GetUserClassID(&clsid)) || FAILED(::OleRegEnumVerbs(clsid, &pEnum))) return nullptr;
    return pEnum;
  }
  if (FAILED(hr)) return nullptr;
  return pEnum;
}

// The verbs of the container's menu numbered 0 to lastNumber, each number once.
std::vector<Verb> menuVerbs(IOleObject* pObject, UINT lastNumber) {
  std::vector<Verb> verbs;
  IEnumOLEVERB* pEnum = verbEnumerator(pObject);
  if (pEnum == nullptr) return verbs;
  for (int read = 0; read < kMostVerbsRead; ++read) {
    OLEVERB verb{};
    ULONG fetched = 0;
    HRESULT hr = pEnum->Next(1, &verb, &fetched);
    const bool got = hr == S_OK && fetched == 1;
    std::wstring name = got ? boundedText(verb.lpszVerbName) : std::wstring();
    if (verb.lpszVerbName != nullptr) ::CoTaskMemFree(verb.lpszVerbName);
    if (!got) break;
    if (verb.lVerb < 0 || static_cast<ULONG>(verb.lVerb) > lastNumber) continue;
    if ((verb.grfAttribs & OLEVERBATTRIB_ONCONTAINERMENU) == 0 || name.empty()) continue;
    if (std::any_of(verbs.begin(), verbs.end(), [&](const Verb& kept) { return kept.number == verb.lVerb; })) continue;
    verbs.push_back({verb.lVerb, verb.fuFlags & kVerbMenuFlags, std::move(name)});
  }
  pEnum->Release();
  return verbs;
}

std::wstring objectText(const std::wstring& typeName) {
  return typeName.empty() ? std::wstring(kObjectText) : literal(typeName) + L" " + kObjectText;
}

}  // namespace

void AfxOleSetEditMenu(COleClientItem* pClient, CMenu* pMenu, UINT iMenuItem, UINT nIDVerbMin, UINT nIDVerbMax,
                       UINT nIDConvert) {
  HMENU hMenu = pMenu != nullptr ? pMenu->GetSafeHmenu() : nullptr;
  if (hMenu == nullptr) return;
  const int count = ::GetMenuItemCount(hMenu);
  if (count < 0 || iMenuItem >= static_cast<UINT>(count)) return;
  if (nIDVerbMax < nIDVerbMin) {
    constexpr UINT kSpan = ID_OLE_VERB_LAST - ID_OLE_VERB_FIRST;
    nIDVerbMax = nIDVerbMin > UINT_MAX - kSpan ? UINT_MAX : nIDVerbMin + kSpan;
  }

  UINT flags = MF_BYPOSITION | MF_STRING;
  UINT_PTR idOrPopup = nIDVerbMin;
  std::wstring text;
  HMENU hSubMenu = nullptr;
  IOleObject* pObject = pClient != nullptr ? pClient->m_lpObject : nullptr;
  if (pObject == nullptr) {
    text = kObjectText;
    flags |= MF_GRAYED;
  } else {
    const std::wstring typeName = shortTypeName(pObject);
    const std::vector<Verb> verbs = menuVerbs(pObject, nIDVerbMax - nIDVerbMin);
    if (verbs.size() > 1 || nIDConvert != 0) {
      hSubMenu = ::CreatePopupMenu();
      if (hSubMenu == nullptr) return;
      for (const Verb& verb : verbs)
        ::AppendMenuW(hSubMenu, MF_STRING | verb.flags, nIDVerbMin + verb.number, verb.name.c_str());
      if (nIDConvert != 0) {
        if (!verbs.empty()) ::AppendMenuW(hSubMenu, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuW(hSubMenu, MF_STRING, nIDConvert, kConvertText);
      }
      text = objectText(typeName);
      flags |= MF_POPUP;
      idOrPopup = reinterpret_cast<UINT_PTR>(hSubMenu);
    } else if (verbs.size() == 1) {
      text = withoutMnemonics(verbs[0].name) + L" " + objectText(typeName);
      flags |= verbs[0].flags;
      idOrPopup = nIDVerbMin + verbs[0].number;
    } else {
      text = objectText(typeName);
    }
  }

  // Detach the submenu the item opened before and destroy it ourselves:
  // whether replacing an item frees it differs between systems.
  HMENU hOldSubMenu = ::GetSubMenu(hMenu, static_cast<int>(iMenuItem));
  ::RemoveMenu(hMenu, iMenuItem, MF_BYPOSITION);
  if (hOldSubMenu != nullptr) ::DestroyMenu(hOldSubMenu);
  if (!::InsertMenuW(hMenu, iMenuItem, flags, idOrPopup, text.c_str()) && hSubMenu != nullptr)
    ::DestroyMenu(hSubMenu);
}
