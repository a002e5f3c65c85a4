#pragma once
// CModalLoop: the message pump of a press, drag or tracking loop (a button
// held down, a splitter dragged, a menu tracked), shared so that every such
// loop ends the same safe way:
//  - a WM_QUIT it meets is posted again, so the application's own loop still
//    sees it, and the loop ends;
//  - it ends when the window it serves loses the mouse capture (with
//    bWatchCapture: the caller takes the capture before the loop starts);
//  - it ends when the window it serves is destroyed, or its object detached,
//    by a message handled inside the loop: the window is watched by its handle
//    and its object is never touched again;
//  - an object the loop serves (pKeepAlive, a reference-counted command
//    target: a control item of a bar) is held by a reference for the loop's
//    life; when every other reference is released inside the loop, the loop
//    ends and its reference is the last, released by the destructor.
// Use:
//   CModalLoop loop(this, TRUE, pItem);
//   MSG msg;
//   while (loop.Next(&msg)) {
//     if (msg.message == WM_LBUTTONUP) { loop.End(); break; }
//     loop.Dispatch(msg);
//   }
// or loop.Run() when handlers end it. The loop never releases the capture.
// pWnd, when given, is an object attached to its window on this thread (a
// temporary from FromHandle counts as gone at once). One thread: the window's.

#include <windows.h>

class CCmdTarget;
class CWnd;

class CModalLoop {
 public:
  enum EndReason {
    running = 0,
    endedByCall = 1,         // End()
    endedByQuit = 2,         // WM_QUIT, posted again
    endedByCaptureLoss = 3,  // the served window lost the capture
    endedByDestruction = 4,  // the served window or object went away
  };

  CModalLoop(CWnd* pWnd, BOOL bWatchCapture, CCmdTarget* pKeepAlive = nullptr);
  // Serves a window known by its handle only (a window whose object is not
  // in this thread's handle map, such as one a skin object subclasses): the
  // loop ends when the window is destroyed or, with bWatchCapture, loses
  // the capture.
  CModalLoop(HWND hWnd, BOOL bWatchCapture, CCmdTarget* pKeepAlive = nullptr);
  ~CModalLoop();
  CModalLoop(const CModalLoop&) = delete;
  CModalLoop& operator=(const CModalLoop&) = delete;

  // Waits for the next posted message (sent ones are delivered meanwhile) and
  // gives it to the caller; FALSE once the loop has ended. A message that
  // arrives together with the end is dispatched here.
  BOOL Next(MSG* pMsg);
  // Translates and dispatches a message Next gave.
  void Dispatch(const MSG& msg);
  // Pumps until the loop ends; returns why it ended.
  EndReason Run();
  // Ends the loop (from a handler running inside it).
  void End();

  BOOL IsRunning() const { return m_reason == running; }
  EndReason GetEndReason() const { return m_reason; }
  // The served window's object while it is alive and attached, else null.
  CWnd* GetWnd() const;

 private:
  // Ends the loop when its window or object went away or the capture moved.
  bool stillServing();
  void finish(EndReason reason) {
    if (m_reason == running) m_reason = reason;
  }

  CWnd* m_pWnd;  // compared, never dereferenced once the window is gone
  HWND m_hWnd;
  bool m_bWatchCapture;
  CCmdTarget* m_pKeepAlive;  // holds one reference while not null
  EndReason m_reason = running;
};
