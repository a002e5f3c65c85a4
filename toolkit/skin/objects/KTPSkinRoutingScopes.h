#pragma once
// Scope objects of the two message paths into a skin object (the skin's
// window procedure and the redirected default procedures): whatever way a
// handler ends, the object's reference, its pending default-processing call
// and the thread's record of the message being handled are put back.

#include <windows.h>

#include "platform/platform.h"
#include "toolkit/common/core/KTPEpoch.h"

class CKTPSkinObject;

// Keeps an object alive to the end of the scope, also when the message
// destroyed its window and the manager let it go.
class CKTPSkinObjectReference {
 public:
  explicit CKTPSkinObjectReference(CKTPSkinObject* pObject);
  ~CKTPSkinObjectReference();
  CKTPSkinObjectReference(const CKTPSkinObjectReference&) = delete;
  CKTPSkinObjectReference& operator=(const CKTPSkinObjectReference&) = delete;

 private:
  CKTPEpochReadSection m_section;
  CKTPSkinObject* m_pObject;
};

// The thread's record of the message being handled (a handler's Default()
// reads it), restored when the scope ends.
class CKTPSkinLastSentMessage {
 public:
  CKTPSkinLastSentMessage();
  CKTPSkinLastSentMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  ~CKTPSkinLastSentMessage();
  CKTPSkinLastSentMessage(const CKTPSkinLastSentMessage&) = delete;
  CKTPSkinLastSentMessage& operator=(const CKTPSkinLastSentMessage&) = delete;
  void Set(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

 private:
  MSG& m_record;
  MSG m_saved;
};

// One pending default-processing call of the object for the scope: kind 0
// (the skin's own procedure) or the system function a program called. The
// object's handlers run inside it, so it also keeps the active skin they
// read (schema, metrics, classes) alive until they return, whatever thread
// loads another skin meanwhile.
class CKTPSkinDescriptorScope {
 public:
  CKTPSkinDescriptorScope(CKTPSkinObject* pObject, UINT nMessage, int nKind = 0, FARPROC lpfnSystem = nullptr,
                          LONG_PTR lpExtra = 0);
  ~CKTPSkinDescriptorScope();
  CKTPSkinDescriptorScope(const CKTPSkinDescriptorScope&) = delete;
  CKTPSkinDescriptorScope& operator=(const CKTPSkinDescriptorScope&) = delete;

 private:
  CKTPSkinObject* m_pObject;
};
