#pragma once
// CKTPMarkupColorKey: a system colour by its GetSysColor index, resolved when
// drawn. Equal only to itself; it has no text.

#include "toolkit/markup/model/KTPMarkupObject.h"

class CKTPMarkupColorKey : public CKTPMarkupObject {
  DECLARE_MARKUPCLASS(CKTPMarkupColorKey)

 public:
  explicit CKTPMarkupColorKey(int nIndex = 0);

  int GetIndex() const { return m_nIndex; }

 private:
  int m_nIndex;
};
