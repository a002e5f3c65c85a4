#pragma once
// Shooter: takes pictures of the dialogs this process shows, as a user sees
// them. A dialog is run modally on the calling (UI) thread while a helper
// thread waits for each window of a planned series of steps, captures it from
// the screen into "<folder>\<name>.png" and then acts on it (closes it, or
// opens the next dialog), so nothing here changes the dialogs' own code.
//
// HeldMessage keeps one private message of the UI thread from being
// dispatched until release(): a page that closes itself when its worker
// reports (the service stopper, the removal page) stays open for its picture.

#include <windows.h>

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace gallery {

struct Step {
  std::wstring name;  // picture name; empty: no picture
  int childId = 0;    // the window must have this item (0: any dialog)
  // Runs on the helper thread once the window is captured, or with null when
  // no window came in time; left empty it posts IDCANCEL to the window.
  std::function<void(HWND)> act;
  DWORD timeoutMs = 10000;
  // Runs on the helper thread before the picture is taken.
  std::function<void(HWND)> prepare;
};

class Shooter {
 public:
  explicit Shooter(std::wstring folder);

  // Runs `show` on this thread while the helper thread works through `steps`.
  // A step that finds no window in time counts its picture as missing. When
  // the steps are done and `show` has not returned, the dialogs still open
  // are cancelled, so a plan that went wrong cannot hang the gallery.
  // Returns what `show` returned.
  int run(const std::function<int()>& show, const std::vector<Step>& steps);

  // A picture of a window this thread shows itself (not modal). The
  // window's texts that do not fit their controls are noted under its name.
  bool capture(HWND window, const std::wstring& name);

  // Names of the pictures taken and missed, in order.
  const std::vector<std::wstring>& taken() const { return taken_; }
  const std::vector<std::wstring>& missed() const { return missed_; }
  // "name<TAB>finding" for every text that does not fit (FitCheck.h).
  const std::vector<std::wstring>& misfits() const { return misfits_; }

  // Presses a dialog button from the helper thread.
  static void press(HWND dialog, int id);

 private:
  HWND waitForNewDialog(int childId, DWORD timeoutMs);

  std::wstring folder_;
  std::set<HWND> seen_;  // windows handled by earlier steps of one run
  std::vector<std::wstring> taken_;
  std::vector<std::wstring> missed_;
  std::vector<std::wstring> misfits_;
  std::mutex lock_;
};

class HeldMessage {
 public:
  // Holds `message` of this thread's queue from now on.
  explicit HeldMessage(UINT message);
  ~HeldMessage();
  HeldMessage(const HeldMessage&) = delete;
  HeldMessage& operator=(const HeldMessage&) = delete;

  // Lets the message through; one that was held is posted again. Any thread.
  void release();

 private:
  static LRESULT CALLBACK hook(int code, WPARAM wParam, LPARAM lParam);

  UINT message_;
  HHOOK hook_ = nullptr;
  std::mutex lock_;
  bool released_ = false;
  MSG held_{};
  bool holding_ = false;
};

}  // namespace gallery
