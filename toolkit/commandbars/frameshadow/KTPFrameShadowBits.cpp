#include "toolkit/commandbars/frameshadow/KTPFrameShadow.h"

void KTPFillFrameShadowBits(DWORD*, int, int, const CKTPFrameShadowLook&, const RECT*) {}
HBITMAP KTPRenderFrameShadowBitmap(const RECT&, COLORREF, int, int, int, int, BOOL, POINT*) { return nullptr; }
