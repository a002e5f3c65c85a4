#pragma once
// Fixtures of the skin tests: a scratch folder removed with everything in
// it, skin texts written into it, and the test program's own path (its
// resources carry the skins of SkinTestSkins.rc).

#include <windows.h>

#include <string>

#include "toolkit/skin/manager/KTPSkinManager.h"

namespace skintest {

std::wstring OwnPath();

// Dispatches what is queued on this thread now.
void Pump();

// Registers a window class of the test program once: its procedure, its
// background (a COLOR_* index) and the arrow cursor.
void RegisterTestClass(LPCWSTR lpszName, WNDPROC pfnProc, int nBackground);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::wstring& Path() const { return m_path; }
  std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }
  // Writes raw bytes; folders on the way are made.
  void WriteBytes(const std::wstring& name, const std::string& bytes) const;
  // Writes UTF-16 little-endian text with a byte-order mark, each "\n" as CR LF.
  void WriteIni(const std::wstring& name, const std::wstring& text) const;

 private:
  std::wstring m_path;
};

// A skin manager of the test's own: current while it lives, counting what a
// skin change does.
class TestSkinManager : public CKTPSkinManager {
 public:
  using CKTPSkinManager::AddSkinObject;
  int m_nInstalls = 0;
  int m_nRemovals = 0;
  int m_nChanges = 0;
  BOOL m_bLastPrev = -1;
  BOOL m_bLastNew = -1;

  void OnSkinChanged(BOOL bPrevState, BOOL bNewState) override {
    ++m_nChanges;
    m_bLastPrev = bPrevState;
    m_bLastNew = bNewState;
    CKTPSkinManager::OnSkinChanged(bPrevState, bNewState);
  }

 protected:
  void InstallApiHooks() override { ++m_nInstalls; }
  void RemoveApiHooks() override { ++m_nRemovals; }
};

// A schema read from an INI text written into a scratch folder; null when
// the source cannot be opened.
class SchemaFromText {
 public:
  SchemaFromText(CKTPSkinManager* pManager, const std::wstring& text);
  ~SchemaFromText();
  SchemaFromText(const SchemaFromText&) = delete;
  SchemaFromText& operator=(const SchemaFromText&) = delete;
  CKTPSkinManagerSchema* operator->() const { return m_pSchema; }
  CKTPSkinManagerSchema* Get() const { return m_pSchema; }

 private:
  TempFolder m_folder;
  CKTPSkinManagerResourceFile* m_pFile = nullptr;
  CKTPSkinManagerSchema* m_pSchema = nullptr;
};

}  // namespace skintest
