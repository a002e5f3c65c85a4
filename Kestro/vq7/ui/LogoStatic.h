// A static control that shows a bitmap from the program's resources, fitted
// to the control (halftone stretch, or 1:1 when the sizes match) or 1:1
// from the top-left corner and clipped, and reports a left click to its
// parent as a button click (WM_COMMAND with the control's id, code 0).
// Without a bitmap it draws nothing and the parent's background shows.
//
// Ownership: the control owns its bitmap. Threads: the UI thread that owns
// the control's window.
#pragma once

#include "platform/platform.h"

namespace Kestro::plox {

class Y3LogoStatic : public CStatic {
public:
    Y3LogoStatic();
    ~Y3LogoStatic() override;

    // Replaces the bitmap by the resource of that id (resource module);
    // false, and no bitmap, when it cannot be loaded.
    bool SetBitmap(UINT resourceId);
    // true: 1:1 from the top-left corner, clipped; false: fitted.
    void SetNoStretch(bool on);
    bool NoStretch() const { return noStretch_; }
    bool HasBitmap() const { return bitmap_.GetSafeHandle() != nullptr; }

protected:
    void PreSubclassWindow() override;
    BOOL OnEraseBkgnd(CDC* pDC);
    HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Draw(HDC target);

    RECT clientRect_ {};
    CBitmap bitmap_;
    BITMAP bitmapHeader_ {};
    bool noStretch_ = false;
};

}  // namespace Kestro::plox
