#pragma once
// The message bar as its painter sees it: a strip (the client rectangle)
// with a framed message area, push buttons at the area's right end, and a
// close button (id SC_CLOSE) beside it. There is no window here: the host
// sets the client rectangle, the message and the buttons, calls
// RecalcLayout and then Draw into its DC. The painter
// (CKTPMessageBarPaintManager) reads the bar only through the accessors
// below. Not thread-safe: the UI thread only.
#include <windows.h>

#include <vector>

#include "platform/platform.h"

class CKTPPaintManager;

// A button of a message bar.
struct CKTPMessageBarButton {
  CRect rcButton{0, 0, 0, 0};
  BOOL bPressed = FALSE;
  BOOL bHot = FALSE;
  UINT nID = 0;
  CString strCaption;
};

class CKTPMessageBar {
 public:
  CKTPMessageBar() = default;
  virtual ~CKTPMessageBar() = default;
  CKTPMessageBar(const CKTPMessageBar&) = delete;
  CKTPMessageBar& operator=(const CKTPMessageBar&) = delete;

  // --- What the painter reads. ---
  CRect GetClientRect() const { return m_rcClient; }
  // The client rectangle moved in by the paint manager's message-bar
  // margins, and on the right by the close button's room when there is one.
  CRect GetMessageRect() const;
  BOOL HasCloseButton() const;
  int GetButtonCount() const { return static_cast<int>(m_buttons.size()); }
  // Null for an index outside the list.
  CKTPMessageBarButton* GetButton(int nIndex);
  const CString& GetMessage() const { return m_strMessage; }

  // --- What the host fills. ---
  void SetClientRect(const CRect& rc) { m_rcClient = rc; }
  void SetMessage(LPCWSTR lpszMessage) { m_strMessage = lpszMessage ? lpszMessage : L""; }
  CKTPMessageBarButton* AddButton(UINT nID, LPCWSTR lpszCaption);
  CKTPMessageBarButton* AddCloseButton() { return AddButton(SC_CLOSE, L""); }
  // The paint manager the bar measures and draws through; null (the
  // default): the current one. Not owned.
  void SetPaintManager(CKTPPaintManager* pPaintManager) { m_pPaintManager = pPaintManager; }
  CKTPPaintManager* GetPaintManager() const;

  // Places the buttons: the close button at the right edge of the client
  // area less the right margin, where its painter says; the others at the
  // painter's button size from the message area's right end leftwards,
  // vertically centred in the bar.
  void RecalcLayout();
  // Paints the whole bar into pDC through the paint manager's message-bar
  // painter: the background and message area, the message, each button and
  // its caption, the close button.
  void Draw(CDC* pDC);

 private:
  CRect m_rcClient{0, 0, 0, 0};
  CString m_strMessage;
  std::vector<CKTPMessageBarButton> m_buttons;
  CKTPPaintManager* m_pPaintManager = nullptr;
};
