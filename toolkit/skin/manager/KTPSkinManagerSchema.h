#pragma once
// A loaded skin: every value of the skin's INI text parsed once into typed
// properties keyed by class, part, state and property id, the metrics built
// from them, and the drawing that uses them.
//
// Created by the skin source (CKTPSkinManagerResourceFile::CreateSchema),
// read once with ReadProperties, then read-only except for the lookup
// caches, the class objects and the frame regions. Reference counted (the
// skin manager holds one reference while it publishes the schema, the open
// theme handles of its classes one between them; the last release deletes
// it); the schema holds one reference on its skin source. Its class objects and
// their images live exactly as long as the schema. The schema lock is taken
// exclusively while reading, refreshing metrics or adding a class, and
// shared by lookups.
//
// The INI grammar (ReadProperties): ';' starts a comment; "[Class]",
// "[Class.Part]", "[Class(State)]" and "[Class.Part(State)]" open a section
// (a ':' in the name marks an application section, which is ignored, as is a
// section with any name the vocabulary does not know); "KEY = value" lines
// count inside a known section only. Lines are upper-cased before parsing. A
// later value of the same key in the same section replaces the earlier one.
// Lookups fall back from the state to the part, to the class, to [Globals].

#include <windows.h>

#include <atomic>
#include <vector>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/manager/KTPSkinFreedMemory.h"
#include "toolkit/skin/images/KTPSkinImages.h"
#include "toolkit/skin/manager/KTPSkinManagerClass.h"
#include "toolkit/skin/manager/KTPSkinManagerMetrics.h"
#include "toolkit/skin/manager/KTPSkinManagerSchemaProperty.h"
#include "toolkit/skin/manager/KTPSkinSchemaNameMaps.h"

class CKTPSkinManager;
class CKTPSkinManagerResourceFile;
class CKTPSkinObjectFrame;
struct KTP_SKINSCROLLBAR_GEOMETRY;
struct FRAMEREGION;

// The property key: the property id and the section code added together.
constexpr UINT KTPSkinPropertyKey(int nClassCode, int iPartId, int iStateId, int iPropId) {
  return static_cast<UINT>(iPropId) + (static_cast<UINT>(nClassCode) << 14) + (static_cast<UINT>(iPartId) << 20) +
         (static_cast<UINT>(iStateId) << 26);
}

class CKTPSkinManagerSchema : public CKTPCmdTarget, public CKTPSynchronized {
  DECLARE_DYNAMIC(CKTPSkinManagerSchema)
 public:
  KTP_SKIN_FREED_MEMORY_FOLLOWS_SINK()
  // Takes a reference on the skin source and uses its manager.
  explicit CKTPSkinManagerSchema(CKTPSkinManagerResourceFile* pResourceFile);
  CKTPSkinManagerSchema(const CKTPSkinManagerSchema&) = delete;
  CKTPSkinManagerSchema& operator=(const CKTPSkinManagerSchema&) = delete;

  // Drawing (KTPSkinManagerSchemaDrawing.cpp), in this order of the virtual
  // table; RefreshMetrics frees the frame regions and refreshes the metrics.
  virtual BOOL DrawThemeBackground(CDC* pDC, CKTPSkinManagerClass* pClass, int iPartId, int iStateId,
                                   const RECT* pRect);
  virtual void DrawNonClientFrame(CDC* pDC, CKTPSkinObjectFrame* pFrame);
  virtual CRect CalcFrameBorders(DWORD dwStyle, DWORD dwExStyle);
  virtual CRect CalcFrameBorders(CKTPSkinObjectFrame* pFrame);
  virtual HRGN CalcFrameRegion(CKTPSkinObjectFrame* pFrame, int cx, int cy);
  virtual void RefreshMetrics();
  virtual void DrawScrollBar(CDC* pDC, CKTPSkinObjectFrame* pFrame, KTP_SKINSCROLLBAR_GEOMETRY* pGeometry);
  virtual COLORREF GetSizeBoxColor(CKTPSkinObjectFrame* pFrame);

  // Parses the whole INI text of the skin source; S_OK for any text, an
  // empty one too.
  HRESULT ReadProperties();
  void RemoveAllProperties();

  // The property of the first key found among (c, p, s), (c, p, 0),
  // (c, 0, s), (c, 0, 0) and ([Globals], 0, 0); null when none.
  CKTPSkinManagerSchemaProperty* GetProperty(int nClassCode, int iPartId, int iStateId, int iPropId);
  // S_OK; E_FAIL when absent; E_INVALIDARG when of another type. A colour
  // passes through the manager's colour filters.
  HRESULT GetIntProperty(int nClassCode, int iPartId, int iStateId, int iPropId, int& nValue);
  HRESULT GetBoolProperty(int nClassCode, int iPartId, int iStateId, int iPropId, BOOL& bValue);
  HRESULT GetColorProperty(int nClassCode, int iPartId, int iStateId, int iPropId, COLORREF& clrValue);
  HRESULT GetFontProperty(int nClassCode, int iPartId, int iStateId, int iPropId, LOGFONTW& lfValue);

  // The class object of the first name of a ';'-separated list that is a
  // class; null when none is. Created on first use, owned by the schema.
  CKTPSkinManagerClass* GetClass(LPCWSTR lpszClassList);
  // Whether pHandle is one of this schema's class objects.
  BOOL IsClassHandle(const void* pHandle) const;
  // The code of a class name, 0 when unknown.
  static int GetClassCode(LPCWSTR lpszClass);
  // The section code of the text between the brackets of a section header,
  // 0 when any of its names is unknown or it is an application section.
  static UINT GetSectionCode(LPCWSTR lpszSection);
  static CKTPSkinSchemaNameMaps* GetNameMaps();

  CKTPSkinManagerMetrics* GetMetrics() const { return m_pMetrics; }
  CKTPSkinManagerResourceFile* GetResourceFile() const { return m_pResourceFile; }
  // Where the classes load pictures not yet cached: the skin source while
  // it still serves this schema, null once the manager has replaced the
  // schema (the source is then opened for another skin, or closed), so that
  // a schema kept alive by its readers or its open theme handles draws only
  // its own pictures.
  CKTPSkinManagerResourceFile* GetImageSource() const { return m_bSourceRetired.load() ? nullptr : m_pResourceFile; }
  // Called by the manager when it stops publishing the schema, before the
  // source is opened again.
  void RetireSource() { m_bSourceRetired.store(true); }
  CKTPSkinManager* GetSkinManager() const { return m_pManager; }
  int GetPropertyCount() const { return static_cast<int>(m_mapProperties.GetCount()); }
  // The skin's images, shared by its classes: a file is decoded once per
  // skin, and all of them together stay within the cache's cap.
  CKTPSkinImages* GetImages() { return &m_images; }

  // Alpha images are premultiplied when loaded; an ALPHALEVEL of 255 in
  // [Documentation] or [Globals] turns it off.
  BOOL m_bPreMultiplyImages = TRUE;

 protected:
  ~CKTPSkinManagerSchema() override;

  // Drawing internals (KTPSkinManagerSchemaDrawing.cpp).
  void FreeFrameRegions();

  CMap<UINT, UINT, CKTPSkinManagerSchemaProperty*, CKTPSkinManagerSchemaProperty*> m_mapProperties;
  CKTPSkinManager* m_pManager = nullptr;
  CKTPSkinManagerResourceFile* m_pResourceFile = nullptr;
  CKTPSkinManagerMetrics* m_pMetrics = nullptr;
  std::vector<FRAMEREGION*> m_arrFrameRegions;
  int m_nGlobalsClassCode = 0;
  int m_nWindowClassCode = 0;
  CMapStringToPtr m_mapClasses;
  CMapPtrToPtr m_mapClassHandles;
  // Destroyed after the classes that hand its images out.
  CKTPSkinImages m_images;
  std::atomic<bool> m_bSourceRetired{false};

 private:
  void AddProperty(UINT nKey, CKTPSkinManagerSchemaProperty* pProperty);
};
