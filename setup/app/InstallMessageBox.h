#pragma once
// InstallMessageBox: the host dialog's please-wait popup. A small borderless
// topmost window that can show one line of text between two animated rows of
// dots, painted by its own thread. The host creates it hidden and starts the
// thread when it opens; destroying the window stops and joins the thread
// (one wake-up at most). Nothing in Setup shows the popup or animates it
// yet: the start/stop-animation events and the message are the means to.
//
// Threads: the UI thread creates and destroys the window; the popup's own
// thread waits on the three events (or 1.5 s) and paints with the window's
// device context and its text font, which it makes at the first paint. The
// dot count is guarded by a spin lock.

#include "platform/platform.h"

#include <atomic>

#include "Kestro/Q5Foundation/Q5String.h"
#include "Kestro/Q5Foundation/Q5Thread.h"

namespace Kestro {

class InstallMessageBox : public CWnd, public Q5Thread {
 public:
  static constexpr DWORD kWakeIntervalMs = 1500;
  static constexpr int kMaxDots = 4;

  InstallMessageBox();
  ~InstallMessageBox() override;

  // Creates the hidden popup owned by the host and starts its thread; true
  // when the thread was created.
  bool create(CWnd* owner);

  void startAnimation() { ::SetEvent(events_[kStartAnimation]); }
  void stopAnimation() { ::SetEvent(events_[kStopAnimation]); }
  // Read by the painting thread; set it before showing the popup.
  void setMessage(const Q5String& message);

  int dotCount();

  void main() override;
  void onStop() override;

 protected:
  void OnDestroy();

  DECLARE_MESSAGE_MAP()

 private:
  enum EventIndex { kStopThread = 0, kStartAnimation = 1, kStopAnimation = 2, kEventCount = 3 };

  void createFont();
  void paint();
  void lockCounter();
  void unlockCounter() { counterLock_.store(1, std::memory_order_release); }

  HANDLE events_[kEventCount] = {};   // waited on as one array
  std::atomic<LONG> counterLock_{1};  // 1 free, 0 taken
  int dotCount_ = 0;
  CWnd* owner_ = nullptr;
  CFont font_;
  Q5String message_;
  bool created_ = false;
};

}  // namespace Kestro
