/*
 * Ties each reference, pending descriptor and change to the thread's message record to a
 * destructor that undoes it, so nested message handling unwinds in reverse order even on an early
 * return.
 */
#include "toolkit/skin/objects/KTPSkinRoutingScopes.h"

#include "platform/core/ThreadState.h"
#include "toolkit/skin/objects/KTPSkinObject.h"

CKTPSkinObjectReference::CKTPSkinObjectReference(CKTPSkinObject* pObject) : m_pObject(pObject) {
  m_pObject->InternalAddRef();
}

// May delete the object, so a lock held on it must be declared after this scope to end first.
CKTPSkinObjectReference::~CKTPSkinObjectReference() { m_pObject->InternalRelease(); }

// m_record is declared first, so it is bound before m_saved copies through it.
CKTPSkinLastSentMessage::CKTPSkinLastSentMessage()
    : m_record(platform::ThreadState::current().lastSentMsg), m_saved(m_record) {}

// Delegating saves the outer message before Set overwrites it.
CKTPSkinLastSentMessage::CKTPSkinLastSentMessage(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    : CKTPSkinLastSentMessage() {
  Set(hWnd, nMessage, wParam, lParam);
}

CKTPSkinLastSentMessage::~CKTPSkinLastSentMessage() { m_record = m_saved; }

void CKTPSkinLastSentMessage::Set(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // Time and point keep their values.
  m_record.hwnd = hWnd;
  m_record.message = nMessage;
  m_record.wParam = wParam;
  m_record.lParam = lParam;
}

CKTPSkinDescriptorScope::CKTPSkinDescriptorScope(CKTPSkinObject* pObject, UINT nMessage, int nKind,
                                                 FARPROC lpfnSystem, LONG_PTR lpExtra)
    : m_pObject(pObject) {
  m_pObject->PushDescriptor(nMessage, nKind, lpfnSystem, lpExtra);
}

// Also drops the reference the push took.
CKTPSkinDescriptorScope::~CKTPSkinDescriptorScope() { m_pObject->PopDescriptor(); }
