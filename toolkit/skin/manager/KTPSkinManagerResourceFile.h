#pragma once
// Where a skin's text and pictures come from: a module's resources (a skin
// library, or the program's own executable loaded as a data file) or a
// folder on disk.
//
// Open(path, INI name) reads the INI file path\name from disk when it
// exists; otherwise it loads the module at path as a data file and takes
// the "TEXTFILE" resource named after the INI file ('.' and '\' become
// '_'), or, without an INI name, the first skin listed in the module's
// "THEMES_INI". ReadString then hands out the text line by line: resource
// text is UTF-16 little-endian (a leading byte-order mark is skipped), its
// lines end in CR or CR LF, and a last line without its line end is not
// returned. The module stays loaded until the next Open, Close or the
// destructor, because the pictures come from it too.
//
// LoadImage makes a new picture for a file name of the INI (the caller owns
// it). From disk, only a plain relative name inside the skin folder ending
// in .png or .bmp, whose content starts as a PNG or a bitmap file does, is
// loaded: anything that would leave the folder, reach another machine or
// need the system's general picture loader is refused. The name is checked
// as text and the file it opens once more as the file system resolves it: a
// symbolic link or junction inside the folder that leads out of it is
// refused too, and the file is held open (not to be replaced) while it is
// decoded. LoadImageWithin also refuses a picture whose header claims more
// pixel bytes than it is given, before it is decoded. Reference counted (the
// schema holds one reference); the skin manager opens and closes it under
// the file's lock.

#include <windows.h>

#include <memory>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/core/KTPSynchronized.h"

class CKTPSkinManager;
class CKTPSkinManagerSchema;
class CKTPSkinImage;

class CKTPSkinManagerResourceFile : public CKTPCmdTarget, public CKTPSynchronized {
  DECLARE_DYNAMIC(CKTPSkinManagerResourceFile)
 public:
  // pManager null: the current skin manager.
  explicit CKTPSkinManagerResourceFile(CKTPSkinManager* pManager = nullptr);
  ~CKTPSkinManagerResourceFile() override;
  CKTPSkinManagerResourceFile(const CKTPSkinManagerResourceFile&) = delete;
  CKTPSkinManagerResourceFile& operator=(const CKTPSkinManagerResourceFile&) = delete;

  virtual BOOL Open(LPCWSTR lpszResourcePath, LPCWSTR lpszIniFileName);
  // The next line without its line end; FALSE at the end of the text.
  virtual BOOL ReadString(CString& str);
  virtual void Close();
  virtual CKTPSkinImage* LoadImage(LPCWSTR lpszImageFile);
  // The same for a picture of at most nMaxPixelBytes (four a pixel), as its
  // header states them.
  CKTPSkinImage* LoadImageWithin(LPCWSTR lpszImageFile, ULONGLONG nMaxPixelBytes);
  // A new schema bound to this source, or null.
  virtual CKTPSkinManagerSchema* CreateSchema();

  CKTPSkinManager* GetSkinManager() const { return m_pManager; }
  const CString& GetResourcePath() const { return m_strResourcePath; }
  const CString& GetIniFileName() const { return m_strIniFileName; }
  HMODULE GetModuleHandle() const { return m_hModule.get(); }
  BOOL IsFromDisk() const { return m_pIniFile != nullptr; }

  // A file name as a resource name: '.' and '\' become '_'.
  static CString GetResourceName(LPCWSTR lpszFileName);
  // The full path of a skin picture inside the folder strFolder, or empty
  // when the name is refused: rooted, with a drive, a UNC or URL form, a
  // stream (':'), a component made of dots, a path that resolves outside
  // the folder, or an extension other than .png and .bmp.
  static CString GetImageFilePath(const CString& strFolder, LPCWSTR lpszImageFile);
  // Whether the open file lies inside the folder strFolder as the file
  // system resolves both (links followed); FALSE when either cannot be
  // resolved.
  static BOOL IsFileInFolder(HANDLE hFile, const CString& strFolder);

 protected:
  // The picture loaders; the seams that the tests replace.
  virtual CKTPSkinImage* LoadImageFromFile(const CString& strPath);
  virtual CKTPSkinImage* LoadImageFromResource(HMODULE hModule, const CString& strResourceName);

 private:
  struct ModuleDeleter {
    void operator()(HMODULE hModule) const { ::FreeLibrary(hModule); }
  };
  BOOL OpenResourceText();

  const wchar_t* m_lpTextFile = nullptr;
  const wchar_t* m_lpTextFileEnd = nullptr;
  std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter> m_hModule;
  CString m_strResourcePath;
  CString m_strIniFileName;
  CKTPSkinManager* m_pManager;
  std::unique_ptr<CStdioFile> m_pIniFile;
  BOOL m_bIniFileOpen = FALSE;  // the disk file is still being read
};
