/*
 * Publishes the Windows system colours to markup as a group of named leaves. A table pairs each
 * base name with a system colour index, and the group's constructor makes four leaves from each
 * row: a colour, a colour key, a brush and a brush key. The colour and brush leaves hold the
 * colour read at construction, while the key leaves hold an object made from the index alone.
 */
#include "toolkit/markup/extensions/KTPMarkupSystemColorsStaticExtension.h"

#include "toolkit/markup/graphics/KTPMarkupBrush.h"
#include "toolkit/markup/values/KTPMarkupColor.h"
#include "toolkit/markup/values/KTPMarkupColorKey.h"

namespace {

// The base name must consist of letters or '_', since path lookup rejects a segment with any other
// character.
struct CSystemColorName {
  LPCWSTR lpszName;
  int nIndex;
};

// In the order the leaves are added.
const CSystemColorName kSystemColors[] = {
    {L"ActiveBorder", COLOR_ACTIVEBORDER},
    {L"ActiveCaption", COLOR_ACTIVECAPTION},
    {L"ActiveCaptionText", COLOR_CAPTIONTEXT},
    {L"AppWorkspace", COLOR_APPWORKSPACE},
    {L"Control", COLOR_BTNFACE},
    {L"ControlDark", COLOR_BTNSHADOW},
    {L"ControlDarkDark", COLOR_3DDKSHADOW},
    {L"ControlLight", COLOR_3DLIGHT},
    {L"ControlLightLight", COLOR_BTNHIGHLIGHT},
    {L"ControlText", COLOR_BTNTEXT},
    {L"Desktop", COLOR_BACKGROUND},
    {L"GradientActiveCaption", COLOR_GRADIENTACTIVECAPTION},
    {L"GradientInactiveCaption", COLOR_GRADIENTINACTIVECAPTION},
    {L"GrayText", COLOR_GRAYTEXT},
    {L"Highlight", COLOR_HIGHLIGHT},
    {L"HighlightText", COLOR_HIGHLIGHTTEXT},
    {L"HotTrack", COLOR_HOTLIGHT},
    {L"InactiveBorder", COLOR_INACTIVEBORDER},
    {L"InactiveCaption", COLOR_INACTIVECAPTION},
    {L"InactiveCaptionText", COLOR_INACTIVECAPTIONTEXT},
    {L"Info", COLOR_INFOBK},
    {L"InfoText", COLOR_INFOTEXT},
    {L"Menu", COLOR_MENU},
    {L"MenuBar", COLOR_MENUBAR},
    {L"MenuHighlight", COLOR_MENUHILIGHT},
    {L"MenuText", COLOR_MENUTEXT},
    {L"ScrollBar", COLOR_SCROLLBAR},
    {L"Window", COLOR_WINDOW},
    {L"WindowFrame", COLOR_WINDOWFRAME},
    {L"WindowText", COLOR_WINDOWTEXT},
};

}  // namespace

// GetSysColor returns no alpha, so 0xFF is given here to make the colour opaque.
CKTPMarkupSystemColorStaticExtension::CKTPMarkupSystemColorStaticExtension(LPCWSTR lpszName, int nIndex)
    : CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupColor(0xFF, ::GetSysColor(nIndex))) {}

// The key receives the index itself; no system colour is read here.
CKTPMarkupSystemColorKeyStaticExtension::CKTPMarkupSystemColorKeyStaticExtension(LPCWSTR lpszName, int nIndex)
    : CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupColorKey(nIndex)) {}

CKTPMarkupSystemBrushStaticExtension::CKTPMarkupSystemBrushStaticExtension(LPCWSTR lpszName, int nIndex)
    : CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupSolidColorBrush(::GetSysColor(nIndex))) {}

CKTPMarkupSystemBrushKeyStaticExtension::CKTPMarkupSystemBrushKeyStaticExtension(LPCWSTR lpszName, int nIndex)
    : CKTPMarkupStaticExtensionProperty(lpszName, new CKTPMarkupBrushKey(nIndex)) {}

CKTPMarkupSystemColorsStaticExtension::CKTPMarkupSystemColorsStaticExtension()
    : CKTPMarkupStaticExtension(L"SystemColors") {
  // The "Window" row yields WindowColor, WindowColorKey, WindowBrush and WindowBrushKey. Base
  // names must be unique in the table: with bReplace FALSE, the leaves of a repeated row would be
  // destroyed on being added.
  for (const CSystemColorName& color : kSystemColors) {
    const CString strName(color.lpszName);
    // The joined name is a temporary that lasts until the end of the statement; that is enough
    // because the extension's constructor copies it.
    AddExtension(new CKTPMarkupSystemColorStaticExtension(strName + L"Color", color.nIndex), FALSE);
    AddExtension(new CKTPMarkupSystemColorKeyStaticExtension(strName + L"ColorKey", color.nIndex), FALSE);
    AddExtension(new CKTPMarkupSystemBrushStaticExtension(strName + L"Brush", color.nIndex), FALSE);
    AddExtension(new CKTPMarkupSystemBrushKeyStaticExtension(strName + L"BrushKey", color.nIndex), FALSE);
  }
}
