/*
 * Binds the flat GDI+ functions once, then uses them for two jobs: building the installed-font
 * collection early on a thread, and keeping a private collection made from listed font files. The
 * bound table is only filled here; running GDI+ is the holder's part, and both the warm-up and the
 * private collection depend on it. For private fonts the order is add_file, then build_collection
 * with GDI+ running, then has_family. Each singleton guards its own state with its own mutex.
 */
#include "Kestro/vq7/ui/GdiPlus.h"

namespace Kestro::vq7::win32 {

namespace {

template <class Function> void bind(const CGdiPlusSession& library, Function& target, const char* name)
{
    target = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(library.GetProcAddress(name)));
}

}  // namespace

gdiplus_api::gdiplus_api()
{
    // On failure every pointer keeps its null initialiser and loaded_ stays false.
    if (!library_.Load()) return;
    bind(library_, create_font_family_from_name, "GdipCreateFontFamilyFromName");
    bind(library_, get_family_name, "GdipGetFamilyName");
    bind(library_, delete_font_family, "GdipDeleteFontFamily");
    bind(library_, clone_font_family, "GdipCloneFontFamily");
    bind(library_, new_private_font_collection, "GdipNewPrivateFontCollection");
    bind(library_, delete_private_font_collection, "GdipDeletePrivateFontCollection");
    bind(library_, private_add_font_file, "GdipPrivateAddFontFile");
    bind(library_, get_font_collection_family_count, "GdipGetFontCollectionFamilyCount");
    bind(library_, get_font_collection_family_list, "GdipGetFontCollectionFamilyList");
    // Without the functions the face check needs, GDI+ counts as absent.
    loaded_ = create_font_family_from_name != nullptr && get_family_name != nullptr && delete_font_family != nullptr;
}

const gdiplus_api& gdiplus_api::get()
{
    // Never freed: exit-time destructors (the private fonts) still call the
    // bound functions.
    static const gdiplus_api* api = new gdiplus_api();
    return *api;
}

gdiplus_holder& gdiplus_holder::get()
{
    static gdiplus_holder holder;
    return holder;
}

bool gdiplus_holder::start()
{
    std::lock_guard<std::mutex> guard(lock_);
    // loaded() is asked first, so no session is started when the functions the face check needs
    // are missing.
    return gdiplus_api::get().loaded() && session_.Start();
}

void gdiplus_holder::stop()
{
    std::lock_guard<std::mutex> guard(lock_);
    session_.Stop();
}

installed_fonts_warmup& installed_fonts_warmup::get()
{
    // The holder first: statics go in the reverse order of their making, so
    // at exit the warm-up's thread is joined before GDI+ is shut down.
    gdiplus_holder::get();
    static installed_fonts_warmup warmup;
    return warmup;
}

void installed_fonts_warmup::start()
{
    // The thread keeps this reference; the holder is a static built before the warm-up, so it
    // outlives the thread.
    gdiplus_holder& holder = gdiplus_holder::get();
    std::lock_guard<std::mutex> guard(lock_);
    if (started_ || !gdiplus_api::get().loaded()) return;
    // Set before the thread is made, so a failed creation is not tried again and started() still
    // reports true. When GDI+ is absent the return above leaves it false.
    started_ = true;
    try {
        // The body catches everything itself because an exception leaving a thread ends the
        // process.
        thread_ = std::thread([&holder]() noexcept {
            try {
                const gdiplus_api& api = gdiplus_api::get();
                if (!holder.start()) return;
                // Any name builds the collection; the dialog face is the
                // one the font set asks for first.
                gdip::GpFontFamily* family = nullptr;
                if (api.create_font_family_from_name(L"MS Shell Dlg", nullptr, &family) == 0 && family != nullptr)
                    api.delete_font_family(family);
            } catch (...) {
                // Only the lock can throw; the lookup then runs when asked.
            }
        });
    } catch (...) {
        // No thread: the first lookup builds the collection itself.
    }
}

void installed_fonts_warmup::wait()
{
    std::lock_guard<std::mutex> guard(lock_);
    // Joining under lock_ cannot deadlock, because the thread takes the holder's lock and not this
    // one. A second caller blocks on the mutex until the join is done, then finds the thread no
    // longer joinable and returns.
    if (thread_.joinable()) thread_.join();
}

bool installed_fonts_warmup::started() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return started_;
}

installed_fonts_warmup::~installed_fonts_warmup()
{
    // Destroying a std::thread that is still joinable calls std::terminate, so it is joined here
    // if wait() never ran.
    if (thread_.joinable()) thread_.join();
}

private_fonts& private_fonts::get()
{
    static private_fonts fonts;
    return fonts;
}

bool private_fonts::add_file(const wchar_t* path, DWORD flags)
{
    // Only files the system accepted get listed. A file added twice is listed twice, which gives
    // each successful add its own removal at exit.
    if (path == nullptr || AddFontResourceExW(path, flags, nullptr) == 0) return false;
    std::lock_guard<std::mutex> guard(lock_);
    // The flags are kept with the path because RemoveFontResourceExW has to be given the same ones
    // as the add.
    files_.push_back(file {tstring(path), flags});
    return true;
}

bool private_fonts::empty() const
{
    std::lock_guard<std::mutex> guard(lock_);
    return files_.empty();
}

void private_fonts::build_collection()
{
    const gdiplus_api& api = gdiplus_api::get();
    // loaded() does not cover the collection functions, so they are checked here; without them no
    // family is ever registered.
    if (api.new_private_font_collection == nullptr || api.private_add_font_file == nullptr
        || api.get_font_collection_family_count == nullptr || api.get_font_collection_family_list == nullptr)
        return;
    std::lock_guard<std::mutex> guard(lock_);
    // A later call reuses the existing collection and adds the listed files to it again.
    if (collection_ == nullptr && api.new_private_font_collection(&collection_) != 0) collection_ = nullptr;
    if (collection_ == nullptr) return;
    for (const file& entry : files_) api.private_add_font_file(collection_, entry.path.c_str());

    INT count = 0;
    if (api.get_font_collection_family_count(collection_, &count) != 0 || count <= 0) return;
    std::vector<gdip::GpFontFamily*> list(static_cast<size_t>(count), nullptr);
    INT found = 0;
    if (api.get_font_collection_family_list(collection_, count, list.data(), &found) != 0) return;
    // Bounded by both numbers: found is what GDI+ filled in, count is the size of the list.
    for (INT index = 0; index < found && index < count; ++index) {
        // The list lends the collection's families; each kept one is a clone of our own.
        gdip::GpFontFamily* family = nullptr;
        if (list[index] == nullptr || api.clone_font_family == nullptr
            || api.clone_font_family(list[index], &family) != 0)
            continue;
        WCHAR name[LF_FACESIZE] = {};
        // Language 0 asks for the neutral family name, and that name becomes the key has_family
        // compares exactly.
        if (api.get_family_name(family, name, 0) != 0) {
            api.delete_font_family(family);
            continue;
        }
        auto [position, inserted] = families_.emplace(name, family);
        // emplace leaves the map unchanged when the name is already there, so the map did not take
        // this clone and it must be deleted or it would leak.
        if (!inserted) api.delete_font_family(family);
    }
}

bool private_fonts::has_family(const tstring& name) const
{
    std::lock_guard<std::mutex> guard(lock_);
    return families_.count(name.str()) != 0;
}

private_fonts::~private_fonts()
{
    // The table is never freed, so the functions can still be called this late. The clones are
    // deleted before the collection they came from.
    const gdiplus_api& api = gdiplus_api::get();
    for (auto& [name, family] : families_)
        if (api.delete_font_family != nullptr) api.delete_font_family(family);
    families_.clear();
    if (collection_ != nullptr && api.delete_private_font_collection != nullptr)
        api.delete_private_font_collection(&collection_);
    collection_ = nullptr;
    for (auto entry = files_.begin(); entry != files_.end();) {
        if (RemoveFontResourceExW(entry->path.c_str(), entry->flags, nullptr))
            entry = files_.erase(entry);
        else
            ++entry;
    }
}

}  // namespace Kestro::vq7::win32
