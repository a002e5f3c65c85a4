#pragma once
// Property exchange: one piece of code both loads and stores an object's
// settings.
//
// A CKTPPropExchange carries the direction (m_bLoading); a persisting class
// exchanges every value with one call that names it, gives its type and
// points at the variable and its default, so the same sequence of calls
// writes the values when storing and reads them back when loading. Values
// can be grouped in named sections (GetSection), repeated groups exchanged
// as numbered sections with a count (GetEnumerator), and blocks of bytes,
// run-time classes and whole serialisable objects exchanged too.
//
// This base implements sections of blobs, counts, classes, objects and
// archives in terms of ExchangeProp, for forms that keep values by name: a
// blob is text of the letters 'A' to 'P', a class is its name, an archive is
// a blob. The archive form (KTPPropExchangeArchive.h) overrides them with a
// plain byte stream.
//
// Ownership: an exchange is reference counted through the command target;
// GetSection hands out one reference (hold it in a CKTPPropExchangeSection),
// GetEnumerator a new enumerator (hold it in a CKTPPropExchangeEnumeratorPtr).
// Blob buffers the exchange allocates come from malloc and are the caller's
// to free. Loaded data is untrusted: a class named in it is checked against
// the class expected before any object is made. One thread at a time.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPCmdTarget.h"

class CKTPPropExchangeEnumerator;

// Value types of ExchangeProp besides the VARTYPEs VT_I2, VT_I4, VT_R4,
// VT_R8, VT_CY, VT_DATE (a COleDateTime), VT_BOOL (a 32-bit BOOL),
// VT_VARIANT (a COleVariant) and VT_UI1.
enum KTPPropExchangeType {
  VT_KTP_STRING = 30,  // a CString
  VT_KTP_RECT = 100,   // a RECT
  VT_KTP_SIZE = 101,   // a SIZE or a POINT
};

class CKTPPropExchange : public CKTPCmdTarget {
  DECLARE_DYNAMIC(CKTPPropExchange)
 public:
  // The schema this version writes, and the one assumed for data stored
  // before schemas were.
  static constexpr int kCurrentSchema = 44;
  static constexpr int kSchemaBeforeMarker = 17;
  // The schema a form keyed by names assumes when none is stored.
  static constexpr int kDefaultKeyedSchema = 32;

  CKTPPropExchange();

  BOOL IsLoading() const { return m_bLoading; }
  int GetSchema() const { return m_nSchema; }

  // pvProp points at a variable of the type; pvDefault at one of the same
  // type (for strings an LPCWSTR text), or null for none. A type the form does not handle exchanges
  // nothing and answers TRUE.
  virtual BOOL ExchangeProp(LPCWSTR pszPropName, VARTYPE vtProp, void* pvProp, const void* pvDefault) = 0;
  // Loading with *ppData null allocates the buffer (malloc) and sets *pcbSize;
  // with a buffer given, FALSE when *pcbSize is too small for the data.
  virtual BOOL ExchangeBlob(LPCWSTR pszPropName, BYTE** ppData, DWORD* pcbSize);
  virtual BOOL ExchangeRuntimeClass(LPCWSTR pszPropName, CRuntimeClass** ppClass, CRuntimeClass* pDefaultClass);
  // Loading makes an object of the stored class, which must be pExpectedClass
  // or derived from it; storing records *ppObject's class.
  virtual BOOL ExchangeObjectInstance(CObject** ppObject, CRuntimeClass* pExpectedClass);
  // An archive for the named value, given back with ReleaseArchive; null when
  // loading and there is nothing stored.
  virtual CArchive* GetArchive(LPCWSTR pszPropName);
  virtual void ReleaseArchive(LPCWSTR pszPropName, CArchive* pArchive);
  virtual CKTPPropExchange* GetSection(LPCWSTR pszSection) = 0;
  // A flag persisting classes keep for their own use; copied into sections.
  virtual void SetUserFlag(BOOL bUserFlag);
  virtual void WriteCount(DWORD dwCount);
  virtual DWORD ReadCount();
  virtual BOOL Write(LPCWSTR pszPropName, const void* lpBuf, DWORD nCount);
  virtual DWORD Read(LPCWSTR pszPropName, void* lpBuf, DWORD nCount);
  // Persisting classes may skip a value equal to its default only when TRUE.
  virtual BOOL IsAllowDefaultValues() const;
  // TRUE: values follow one another in one stream and names mean nothing
  // (sections continue the stream; their names are never made).
  virtual BOOL IsSequential() const;
  virtual BOOL OnBeforeExchange();
  virtual CKTPPropExchangeEnumerator* GetEnumerator(LPCWSTR pszSection);
  virtual void ExchangeSchema();

  // The archive the values go straight to, for the plain archive form only
  // (CKTPPropExchangeArchive itself; a form derived from it may want to see
  // each value in ExchangeProp, so it gets null, as every other form does).
  // The PX_ functions read and write through it: a layout of thousands of
  // controls exchanges tens of thousands of values, and two virtual calls
  // and a switch on the type cost more than most values' bytes.
  CArchive* GetPlainArchive() {
    if (!m_bPlainArchiveKnown) {
      m_pPlainArchive = FindPlainArchive();
      m_bPlainArchiveKnown = TRUE;
    }
    return m_pPlainArchive;
  }

  // For persisting classes' own use: the first is copied into sections, the
  // second is not.
  DWORD_PTR m_dwData = 0;
  DWORD_PTR m_dwData2 = 0;

 protected:
  // Copies what a section inherits from its parent.
  void InitSection(CKTPPropExchange* pSection) const;
  // Asked once, by GetPlainArchive; null here.
  virtual CArchive* FindPlainArchive();

  BOOL m_bLoading = FALSE;
  int m_nSchema = kCurrentSchema;
  BOOL m_bChildSection = FALSE;
  BOOL m_bUserFlag = FALSE;
  BOOL m_bInitialized = FALSE;
  BOOL m_bUserFlag2 = TRUE;
  BOOL m_bUserFlag3 = TRUE;
  CArchive* m_pPlainArchive = nullptr;
  BOOL m_bPlainArchiveKnown = FALSE;
};

// Holds the reference GetSection handed out and gives it up at scope end.
class CKTPPropExchangeSection {
 public:
  explicit CKTPPropExchangeSection(CKTPPropExchange* pSection) : m_pSection(pSection) {}
  ~CKTPPropExchangeSection() {
    if (m_pSection != nullptr) m_pSection->InternalRelease();
  }
  CKTPPropExchangeSection(const CKTPPropExchangeSection&) = delete;
  CKTPPropExchangeSection& operator=(const CKTPPropExchangeSection&) = delete;

  CKTPPropExchange* operator->() const { return m_pSection; }
  operator CKTPPropExchange*() const { return m_pSection; }

 private:
  CKTPPropExchange* m_pSection;
};

// Numbered sections "<base>0", "<base>1", ... with their count.
class CKTPPropExchangeEnumerator {
 public:
  CKTPPropExchangeEnumerator(CKTPPropExchange* pContainer, LPCWSTR pszSection);
  virtual ~CKTPPropExchangeEnumerator() = default;
  CKTPPropExchangeEnumerator(const CKTPPropExchangeEnumerator&) = delete;
  CKTPPropExchangeEnumerator& operator=(const CKTPPropExchangeEnumerator&) = delete;

  // Exchanges the count (as a "Count" value, or with bRawCount as the
  // exchange's own count form) and returns the first position, 0 for none.
  virtual POSITION GetPosition(DWORD dwCount = 0, BOOL bRawCount = FALSE);
  // The section at pos with one reference; pos moves on, to 0 after the last.
  virtual CKTPPropExchange* GetNext(POSITION& pos);
  // The count, at most 0x7FFFFFFF.
  virtual DWORD GetCount() const;

 protected:
  CKTPPropExchange* m_pContainer;
  CString m_strSectionName;
  DWORD m_nCount = 0;
};

class CKTPPropExchangeEnumeratorPtr {
 public:
  explicit CKTPPropExchangeEnumeratorPtr(CKTPPropExchangeEnumerator* pEnumerator) : m_pEnumerator(pEnumerator) {}
  ~CKTPPropExchangeEnumeratorPtr() { delete m_pEnumerator; }
  CKTPPropExchangeEnumeratorPtr(const CKTPPropExchangeEnumeratorPtr&) = delete;
  CKTPPropExchangeEnumeratorPtr& operator=(const CKTPPropExchangeEnumeratorPtr&) = delete;

  CKTPPropExchangeEnumerator* operator->() const { return m_pEnumerator; }

 private:
  CKTPPropExchangeEnumerator* m_pEnumerator;
};

// The typed front end. Each returns FALSE for a null exchange, otherwise what
// ExchangeProp answers. The DPI forms store lengths at 96 DPI and scale them
// to the process's DPI when loading; storing leaves the variable unchanged.
BOOL PX_Bool(CKTPPropExchange* pPX, LPCWSTR pszPropName, BOOL& bValue, BOOL bDefault);
BOOL PX_Long(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue, long lDefault);
BOOL PX_Long(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue);
BOOL PX_DPI_Long(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue, long lDefault);
BOOL PX_DPI_LongY(CKTPPropExchange* pPX, LPCWSTR pszPropName, long& lValue, long lDefault);
BOOL PX_Size(CKTPPropExchange* pPX, LPCWSTR pszPropName, SIZE& szValue, SIZE szDefault);
BOOL PX_DPI_Size(CKTPPropExchange* pPX, LPCWSTR pszPropName, SIZE& szValue, SIZE szDefault);
// A rectangle of four 0x80000000 fields means "not set" and is never scaled.
BOOL PX_DPI_Rect(CKTPPropExchange* pPX, LPCWSTR pszPropName, RECT& rcValue, RECT rcDefault);
BOOL PX_String(CKTPPropExchange* pPX, LPCWSTR pszPropName, CString& strValue, LPCWSTR pszDefault);
// Runs pObject->Serialize on the exchange's archive for the name; an archive
// or OLE exception from it gives FALSE.
BOOL PX_Serialize(CKTPPropExchange* pPX, LPCWSTR pszPropName, CObject* pObject);
