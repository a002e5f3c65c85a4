// GDI+ for the dialog fonts: the flat functions bound from the library the
// platform's GDI+ session loads (from the system folder only, where a planted
// DLL could not run elevated), the process-wide start-up holder, and the
// private font files and collection the face check also consults.
//
// Threads: gdiplus_api::get() binds once (thread-safe); the holder starts
// and stops under its own lock; the private fonts under theirs; the
// installed-font warm-up runs on a thread of its own and is waited for
// before any family lookup. All are process-wide, created on first use and
// released at exit.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"
#include "platform/platform.h"

#include <windows.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Kestro::vq7::win32 {

namespace gdip {
using Status = int;  // 0 = Ok
struct GpFontFamily;
struct GpFontCollection;
}  // namespace gdip

// The flat API, or all null when the library cannot be loaded. Started by
// the holder or a session of its own; this only binds.
struct gdiplus_api {
    static const gdiplus_api& get();
    // True when the library is there with every function the face check needs.
    bool loaded() const { return loaded_; }

    gdip::Status(WINAPI* create_font_family_from_name)(const WCHAR*, gdip::GpFontCollection*, gdip::GpFontFamily**)
        = nullptr;
    gdip::Status(WINAPI* get_family_name)(const gdip::GpFontFamily*, WCHAR*, LANGID) = nullptr;
    gdip::Status(WINAPI* delete_font_family)(gdip::GpFontFamily*) = nullptr;
    gdip::Status(WINAPI* clone_font_family)(gdip::GpFontFamily*, gdip::GpFontFamily**) = nullptr;
    gdip::Status(WINAPI* new_private_font_collection)(gdip::GpFontCollection**) = nullptr;
    gdip::Status(WINAPI* delete_private_font_collection)(gdip::GpFontCollection**) = nullptr;
    gdip::Status(WINAPI* private_add_font_file)(gdip::GpFontCollection*, const WCHAR*) = nullptr;
    gdip::Status(WINAPI* get_font_collection_family_count)(gdip::GpFontCollection*, INT*) = nullptr;
    gdip::Status(WINAPI* get_font_collection_family_list)(gdip::GpFontCollection*, INT, gdip::GpFontFamily**, INT*)
        = nullptr;

private:
    gdiplus_api();
    // Only loaded, never started: it keeps the library mapped for the bound functions.
    CGdiPlusSession library_;
    bool loaded_ = false;
};

// Starts GDI+ at most once for the process (for the private collection) and
// shuts it down at exit when it started it.
class gdiplus_holder {
public:
    static gdiplus_holder& get();
    // True when GDI+ runs (started now if needed).
    bool start();
    void stop();

private:
    gdiplus_holder() = default;
    CGdiPlusSession session_;
    std::mutex lock_;
};

// The installed-font collection built ahead of need. GDI+ builds the whole
// collection of installed fonts at the first family lookup by name, which
// lists every font on the machine (under Wine a good part of Setup's time
// to its first page). A program starts the warm-up as early as it can; it
// makes that first lookup on a thread of its own, with GDI+ started
// through the holder so that the collection lasts until exit. Every family
// lookup of the font set waits for it first, so the collection is never
// built on two threads at once. No exception leaves the thread; the
// thread is joined by wait(), at the latest when the process exits.
class installed_fonts_warmup {
public:
    static installed_fonts_warmup& get();
    // Starts the thread once; nothing when GDI+ is absent or no thread can
    // be made (the first lookup then builds the collection as before).
    void start();
    // Returns once the thread has ended (at once when none was started).
    void wait();
    // True once the warm-up has been started (for tests).
    bool started() const;

    ~installed_fonts_warmup();

private:
    installed_fonts_warmup() = default;
    mutable std::mutex lock_;
    std::thread thread_;
    bool started_ = false;
};

// The private font files ({path, flags}) and the GDI+ private collection
// made from them, with its families by name. The programs list no file, so
// the collection stays empty; at exit each listed file is removed again
// (RemoveFontResourceExW).
class private_fonts {
public:
    struct file {
        tstring path;
        DWORD flags;
    };
    static private_fonts& get();

    // Adds a file to the process's fonts (AddFontResourceExW) and lists it;
    // false when the system refuses it.
    bool add_file(const wchar_t* path, DWORD flags);
    bool empty() const;
    // Builds the collection from the listed files (GDI+ must run).
    void build_collection();
    // True when the private collection has a family of exactly this name.
    bool has_family(const tstring& name) const;

    ~private_fonts();

private:
    private_fonts() = default;
    mutable std::mutex lock_;
    std::vector<file> files_;
    gdip::GpFontCollection* collection_ = nullptr;
    std::map<std::wstring, gdip::GpFontFamily*> families_;
};

}  // namespace Kestro::vq7::win32
