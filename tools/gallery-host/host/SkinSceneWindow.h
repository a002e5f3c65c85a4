#pragma once
// SkinSceneWindow: the window a skin scene lays its controls on, a modeless
// dialog built from a template in memory. Its procedure is the system's
// dialog procedure, so a loaded skin frames and colours it as it does the
// programs' own dialogs. Controls added to it take its font. show() puts it
// at the stage's place, on top and painted; shoot() takes it from the
// screen, frame included. The window is destroyed with the object. UI
// thread.

#include <windows.h>

#include <string>

namespace galleryhost {

class Album;

// Where every scene stands on the screen.
constexpr int kStageLeft = 40;
constexpr int kStageTop = 40;

// Dispatches the thread's messages for a while, so that windows paint and
// controls finish what they started on timers.
void settle(DWORD milliseconds);

// A plain window over the whole screen under every scene, so that what a
// picture shows around a window (a frame's cut corners, the screen beside a
// menu) is a quiet colour and not the bare screen. Lives for a page.
class Backdrop {
 public:
  Backdrop();
  ~Backdrop();
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

 private:
  HWND hwnd_ = nullptr;
};

class SkinSceneWindow {
 public:
  SkinSceneWindow(const std::wstring& title, int clientWidth, int clientHeight);
  ~SkinSceneWindow();
  SkinSceneWindow(const SkinSceneWindow&) = delete;
  SkinSceneWindow& operator=(const SkinSceneWindow&) = delete;

  HWND hwnd() const { return hwnd_; }
  bool ok() const { return hwnd_ != nullptr; }

  // A child control with the window's font; WS_CHILD and WS_VISIBLE added.
  HWND add(const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y, int width, int height,
           DWORD exStyle = 0, int id = 0);

  void show();
  bool shoot(Album& album, const std::wstring& name, const std::wstring& description);

 private:
  HWND hwnd_ = nullptr;
  int nextId_ = 1000;
};

// Shows any top-level window at the stage's place, painted, and takes it
// from the screen.
bool shootWindow(HWND hwnd, Album& album, const std::wstring& name, const std::wstring& description);
void showOnStage(HWND hwnd);

}  // namespace galleryhost
