#pragma once
// A skin picture and the per-class cache of skin pictures.
//
// Placeholder until the skin images are built in: loading always fails, so
// a skin draws nothing from pictures and every cache stays empty.

#include <windows.h>

#include <map>
#include <string>

#include "platform/platform.h"
#include "toolkit/common/KTPSynchronized.h"

class CKTPSkinManagerResourceFile;

class CKTPSkinImage : public CKTPSynchronized {
 public:
  CKTPSkinImage() = default;
  virtual ~CKTPSkinImage();
  CKTPSkinImage(const CKTPSkinImage&) = delete;
  CKTPSkinImage& operator=(const CKTPSkinImage&) = delete;

  BOOL LoadFromResource(HMODULE hModule, LPCWSTR lpszResourceName);
  BOOL LoadFromFile(LPCWSTR lpszFileName);
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  BOOL IsAlphaImage() const { return m_bAlpha; }

  BOOL m_bMirrorImage = TRUE;

 protected:
  HBITMAP m_hBitmap = nullptr;
  BOOL m_bAlpha = FALSE;
  int m_nWidth = 0;
  int m_nHeight = 0;
};

class CKTPSkinImages : public CKTPSynchronized {
 public:
  CKTPSkinImages() = default;
  ~CKTPSkinImages();
  CKTPSkinImages(const CKTPSkinImages&) = delete;
  CKTPSkinImages& operator=(const CKTPSkinImages&) = delete;

  CKTPSkinImage* LoadFile(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName);
  CSize GetExtent(CKTPSkinManagerResourceFile* pResourceFile, LPCWSTR lpszFileName);

 private:
  std::map<std::wstring, CKTPSkinImage*> m_mapImages;
};
