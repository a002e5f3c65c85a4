/*
 * Keeps the host's list of pages as one table and hands it out by constant reference. Each entry
 * ties a folder name and a heading to the function that takes the page's pictures, so a page is
 * run by calling the entry's pointer with an album. The table is built on the first call of
 * allPages() and stays unchanged after that. Its order is the order of the overview, and a
 * trailing true marks a page that is left out unless it is asked for by name.
 */
#include "tools/gallery-host/host/Pages.h"

namespace galleryhost {

// New pages go at the end, one line each.
const std::vector<Page>& allPages() {
  // A local static, so it is built once, on the first call. Entries without a last value get
  // ownPass = false from the struct's default. The ribbon page already takes the pictures of
  // "appmenu", "backstage" and "commandbars-ribbon-look", so those three carry true: with false, a
  // run without --page would take them twice. The name is both the folder and the --page value, so
  // two entries must not share one.
  static const std::vector<Page> pages = {
      {L"services", L"Toolkit services", shootServicesPage},
      {L"skin-kestro", L"Skin RudovaKESTRO on standard controls", shootSkinKestroPage},
      {L"skin-morav", L"Skin RudovaMORAV on standard controls", shootSkinMoravPage},
      {L"skin-glentrack", L"Skin RudovaGLENTRACK on standard controls", shootSkinGlentrackPage},
      {L"skin-type1", L"Skin RudovaTYPE1 on standard controls", shootSkinType1Page},
      {L"skin-none", L"The same controls without a skin", shootNoSkinPage},
      {L"markup", L"Markup drawn by the markup engine", shootMarkupPage},
      {L"markup-rtl", L"Markup in Hebrew, right to left", shootMarkupRtlPage, true},
      {L"markup-classic", L"Markup controls with the visual style off", shootMarkupClassicPage, true},
      {L"tabs", L"Rows of tabs", shootTabsPage},
      {L"buttons", L"Themed buttons in every look and state", shootButtonsPage},
      {L"commandbars", L"Command bars in the default look", shootCommandBarsPage},
      {L"commandbars-frame", L"Command bars in a frame window", shootCommandBarsFramePage},
      {L"commandbars-format", L"Command bars with fields, galleries and small controls", shootCommandBarsFormatPage},
      {L"commandbars-officexp", L"Command bars in the Office XP look", shootOfficeXPPage},
      {L"commandbars-office2003", L"Command bars in the Office 2003 look", shootOffice2003Page},
      {L"commandbars-nativexp", L"Command bars in the Native XP look", shootNativeXPPage},
      {L"commandbars-vs2005", L"Command bars in the Visual Studio 2005 look", shootVisualStudio2005Page},
      {L"commandbars-vs2008", L"Command bars in the Visual Studio 2008 look", shootVisualStudio2008Page},
      {L"commandbars-vs2010", L"Command bars in the Visual Studio 2010 look", shootVisualStudio2010Page},
      {L"frames", L"Window frames the command bars draw, in the bitmap theme", shootFramesPage},
      {L"parts", L"The looks' part painters in every state, at 96 and 144 DPI and right to left", shootPartsPage},
      {L"commandbars-resource", L"Command bars in the bitmap look with the product theme", shootResourceThemePage},
      {L"commandbars-ribbon-look", L"Command bars in the ribbon's bitmap look with the product theme", shootRibbonLookPage,
       true},
      {L"backstage", L"The ribbon's backstage view in the bitmap theme", shootBackstagePage, true},
      {L"ribbon",
       L"The ribbon in the bitmap theme: tabs, reduction, popups, quick access, keyboard tips, the application menu, "
       L"the backstage view and the command bars in the ribbon's look",
       shootRibbonPage},
      {L"appmenu", L"The ribbon's application menu in the bitmap theme", shootAppMenuPage, true},
      {L"themes", L"The markup-drawn looks: frames, caption buttons, shadows and the ribbon motifs", shootThemesPage},
      {L"commandbars-vs", L"Command bars and frames in the flat development looks", shootVisualStudioFlatPage},
      {L"commandbars-modern", L"Command bars and frames in the Office 2013 and native Windows 10 and 11 looks",
       shootModernLooksPage},
      {L"commandbars-office2007", L"Command bars and the markup frame in the Office 2007 system look",
       shootOffice2007SystemPage},
      {L"commandbars-board", L"Every look of the theme factory side by side: File open over docked bars",
       shootCommandBarsBoardPage},
  };
  // The vector lives until the program ends, so a caller may keep the reference or a pointer to an
  // entry.
  return pages;
}

}  // namespace galleryhost
