/*
 * Reads locale settings from Windows and builds the shared set of locales and separators that the
 * text code uses. The set is created on the first call of instance() and only read afterwards.
 */
#include "Kestro/Q5Foundation/vq7_locale.h"

#include "Kestro/Q5Foundation/Q5Conversion.h"

#include <windows.h>

#include <atomic>
#include <locale.h>
#include <vector>

namespace Kestro::vq7 {

// The first call asks for the size, terminator included. The buffer has at least two units more
// than that (2 gives 4, 3 gives 8), so passing needed + 1 stays inside it. The text is then cut at
// its first zero.
tstring_<wchar_t> get_locale_info(unsigned long type, const wchar_t* locale_name)
{
    const wchar_t* name = locale_name ? locale_name : LOCALE_NAME_USER_DEFAULT;
    const int needed = GetLocaleInfoEx(name, static_cast<LCTYPE>(type), nullptr, 0);
    if (needed <= 0) return tstring_<wchar_t>();
    // Room rounded to whole groups of four units, zero-filled.
    std::wstring text((static_cast<size_t>(needed) + 5) & ~static_cast<size_t>(3), L'\0');
    const int written = GetLocaleInfoEx(name, static_cast<LCTYPE>(type), text.data(), needed + 1);
    if (written == 0) return tstring_<wchar_t>();
    text.resize(std::wcslen(text.c_str()));
    return tstring_<wchar_t>(std::move(text));
}

namespace detail {

bool environ_lib::is_metric(const wchar_t* locale_name)
{
    const tstring_<wchar_t> measure = get_locale_info(LOCALE_IMEASURE, locale_name);
    // Only the exact text "1" means the US system, so a failed lookup counts as metric.
    return !(measure.length() == 1 && measure[0] == L'1');
}

// m_user must be initialised first, since the later members are built from it. The facets are
// created with a reference count of 0, so the locales delete them.
environ_lib::environ_lib()
    : m_user(q5UserDefaultLocale()), m_plain_a(m_user, new numpunct_for_plain_a()),
      m_plain_w(m_user, new numpunct_for_plain_w()), m_c_locale(_create_locale(LC_ALL, "C")),
      m_decimal_point_w(std::use_facet<std::numpunct<wchar_t>>(m_user).decimal_point()),
      m_decimal_point_a(std::use_facet<std::numpunct<char>>(m_user).decimal_point()),
      m_thousands_sep_w(std::use_facet<std::numpunct<wchar_t>>(m_user).thousands_sep()),
      m_thousands_sep_a(std::use_facet<std::numpunct<char>>(m_user).thousands_sep()), m_metric(is_metric(nullptr))
{
}

environ_lib::~environ_lib()
{
    if (m_c_locale) _free_locale(static_cast<_locale_t>(m_c_locale));
}

const environ_lib& environ_lib::instance()
{
    // Built once; readers after the first find the pointer without the lock.
    static std::atomic<environ_lib*> s_instance {nullptr};
    static SRWLOCK s_lock = SRWLOCK_INIT;
    environ_lib* existing = s_instance.load(std::memory_order_acquire);
    if (existing) return *existing;
    AcquireSRWLockExclusive(&s_lock);
    // Another thread may have built the set while this one waited for the lock, so the pointer is
    // read again.
    existing = s_instance.load(std::memory_order_relaxed);
    if (!existing) {
        static environ_lib s_set;
        existing = &s_set;
        s_instance.store(existing, std::memory_order_release);
    }
    ReleaseSRWLockExclusive(&s_lock);
    return *existing;
}

const environ_lib::plain_locale_holder& environ_lib::plain_locale()
{
    static const plain_locale_holder s_holder {instance().user_locale()};
    return s_holder;
}

}  // namespace detail
}  // namespace Kestro::vq7
