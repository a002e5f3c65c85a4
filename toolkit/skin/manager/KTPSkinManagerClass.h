#pragma once
// One class of a loaded skin ("WINDOW", "BUTTON" ...): the handle through
// which drawing reads the skin, and the value of every theme handle the
// skin hands out in place of the system's.
//
// Made on first use by CKTPSkinManagerSchema::GetClass and owned by the
// schema: valid exactly as long as the schema. Every property lookup goes
// through the class's cache (misses are cached too); the typed getters
// answer their default when the property is absent or of another type. Any
// thread; the cache is guarded by the class lock.

#include <windows.h>
#include <uxtheme.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPSynchronized.h"
#include "toolkit/skin/manager/KTPSkinFreedMemory.h"
#include "toolkit/skin/manager/KTPSkinManagerSchemaProperty.h"

class CKTPSkinManagerSchema;
class CKTPSkinImages;

class CKTPSkinManagerClass : public CKTPSynchronized {
 public:
  KTP_SKIN_FREED_MEMORY_FOLLOWS_SINK()
  // strClass upper-case.
  CKTPSkinManagerClass(CKTPSkinManagerSchema* pSchema, const CString& strClass, int nClassCode);
  virtual ~CKTPSkinManagerClass();
  CKTPSkinManagerClass(const CKTPSkinManagerClass&) = delete;
  CKTPSkinManagerClass& operator=(const CKTPSkinManagerClass&) = delete;

  // The property of type nType found through the schema's fallback chain;
  // null when none is found or the one found has another type.
  CKTPSkinManagerSchemaProperty* GetProperty(int nType, int iPartId, int iStateId, int iPropId);

  CString GetThemeString(int iPartId, int iStateId, int iPropId, LPCWSTR lpszDefault = nullptr);
  int GetThemeInt(int iPartId, int iStateId, int iPropId, int nDefault = 0);
  BOOL GetThemeBool(int iPartId, int iStateId, int iPropId, BOOL bDefault = FALSE);
  // A found colour passes through the manager's colour filters; the default
  // does not.
  COLORREF GetThemeColor(int iPartId, int iStateId, int iPropId, COLORREF clrDefault = static_cast<COLORREF>(-1));
  CRect GetThemeRect(int iPartId, int iStateId, int iPropId, int nDefaultLeft = 0, int nDefaultTop = 0,
                     int nDefaultRight = 0, int nDefaultBottom = 0);
  int GetThemeEnumValue(int iPartId, int iStateId, int iPropId, int nDefault = 0);

  // Drawing (KTPSkinManagerSchemaDrawing.cpp).
  BOOL DrawThemeBackground(CDC* pDC, int iPartId, int iStateId, const RECT* pRect);
  BOOL DrawThemeText(CDC* pDC, int iPartId, int iStateId, const CString& strText, DWORD dwFlags, const RECT* pRect);
  // nSizeKind as THEMESIZE: 0 minimum, 1 true size, 2 drawn size.
  BOOL GetThemePartSize(int iPartId, int iStateId, const RECT* pRect, int nSizeKind, SIZE* pSize);

  CKTPSkinManagerSchema* GetSchema() const { return m_pSchema; }
  const CString& GetName() const { return m_strClass; }
  int GetClassCode() const { return m_nClassCode; }
  // The skin's image cache (the schema's, shared by every class).
  CKTPSkinImages* GetImages() const { return m_pImages; }
  HTHEME GetNativeTheme() const { return m_hNativeTheme; }

 protected:
  CKTPSkinManagerSchema* m_pSchema;
  HTHEME m_hNativeTheme = nullptr;
  CString m_strClass;
  int m_nClassCode;
  CKTPSkinImages* m_pImages = nullptr;  // not owned
  CMap<UINT, UINT, CKTPSkinManagerSchemaProperty*, CKTPSkinManagerSchemaProperty*> m_mapCachedProperties;
};
