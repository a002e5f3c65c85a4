#pragma once
// Album: where a page of the gallery host puts its pictures. Each picture is
// planned with a name and a line of English, then saved as
// "<folder>\<name>.png" (from a board, a window as it stands on the screen,
// or a part of the screen) or counted as missed. finish() writes the
// folder's "catalogue.txt", one "name<TAB>description" line per picture in
// order, which tools/gallery-host/run turns into the page's section of the
// overview. One thread: the page's.

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/testkit/testkit.h"

namespace galleryhost {

class Board;

// Runs the thread's messages for ms milliseconds, so that what the screen
// shows next has been painted.
inline void pump(DWORD ms) { testkit::pumpMessages(ms); }

// The part of a picture inside rc (the picture's coordinates), clipped to
// the picture; empty when nothing of rc lies on it.
testkit::Image cropImage(const testkit::Image& image, RECT rc);

class Album {
 public:
  explicit Album(std::wstring folder) : folder_(std::move(folder)) {}

  bool save(const std::wstring& name, const std::wstring& description, const testkit::Image& image);
  bool save(const std::wstring& name, const std::wstring& description, const Board& board);
  // What the screen shows in rc (screen coordinates, clipped to the screen).
  bool saveScreen(const std::wstring& name, const std::wstring& description, const RECT& rc);
  // A picture that could not be taken, with the reason for the log.
  void miss(const std::wstring& name, const std::wstring& description, const std::wstring& reason);

  bool finish() const;

  const std::wstring& folder() const { return folder_; }
  size_t planned() const { return catalogue_.size(); }
  const std::vector<std::wstring>& missed() const { return missed_; }

 private:
  void plan(const std::wstring& name, const std::wstring& description);

  std::wstring folder_;
  std::vector<std::pair<std::wstring, std::wstring>> catalogue_;
  std::vector<std::wstring> missed_;
};

}  // namespace galleryhost
