/*
 * Paints the logo control and compares single pixels with a 200 by 60 test bitmap whose quarters
 * are red, green, blue and yellow. The fixture creates a dialog from a template and attaches
 * m_logo to its logo item; a test then sets the bitmap, resizes the control and reads the result
 * through Painted or from a window capture. The last two tests look at messages instead: the click
 * notification to the dialog and the reply to a reflected colour request.
 */
#include "Kestro/vq7/ui/LogoStatic.h"

#include "UiTestResources.h"
#include "UiTestSupport.h"
#include "tests/testkit/testkit.h"

#include <gtest/gtest.h>

using Kestro::plox::Y3LogoStatic;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// The logo control's pixels as painted (erase and paint) into a bitmap.
class Painted {
public:
    explicit Painted(HWND control)
    {
        RECT client {};
        GetClientRect(control, &client);
        m_width = client.right;
        m_height = client.bottom;
        HDC screen = GetDC(nullptr);
        m_dc = CreateCompatibleDC(screen);
        m_bitmap = CreateCompatibleBitmap(screen, m_width, m_height);
        ReleaseDC(nullptr, screen);
        m_previous = SelectObject(m_dc, m_bitmap);
        RECT all {0, 0, m_width, m_height};
        // Pixels the control leaves alone stay white, which is how the test without a bitmap
        // recognises that nothing was drawn.
        FillRect(m_dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // The DC travels in wParam, so the control draws into this bitmap and not on the screen.
        SendMessageW(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_dc), 0);
    }
    ~Painted()
    {
        // The DC's first bitmap goes back in before ours is deleted, since a selected bitmap
        // cannot be deleted.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    COLORREF at(int x, int y) const { return GetPixel(m_dc, x, y); }

private:
    int m_width = 0;
    int m_height = 0;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// A platform dialog, as the pages are: it reflects the colour request to the logo.
class LogoPage : public CDialog {
public:
    ~LogoPage() override
    {
        if (m_hWnd != nullptr) DestroyWindow();
    }
    HWND get() const { return m_hWnd; }
};

class LogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dialog.Create(IDD_HELPER, nullptr));
        m_dialog.ShowWindow(SW_SHOW);
        // The dialog must exist by now, because this attaches to a child window that the template
        // created.
        ASSERT_TRUE(m_logo.SubclassDlgItem(IDC_LOGO, &m_dialog));
    }
    void TearDown() override
    {
        // m_logo is declared after m_dialog and so is destroyed first, while the control's window
        // still exists. Detaching here keeps that window from calling into a dead object.
        if (m_logo.m_hWnd != nullptr) m_logo.UnsubclassWindow();
    }
    void resize(int width, int height)
    {
        SetWindowPos(m_logo.m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }

    LogoPage m_dialog;
    Y3LogoStatic m_logo;
};

}  // namespace

TEST_F(LogoTest, SameSizeIsCopiedUnscaled)
{
    ASSERT_TRUE(m_logo.SetBitmap(IDB_LOGO));
    resize(200, 60);
    Painted painted(m_logo.m_hWnd);
    EXPECT_EQ(painted.at(0, 0), kRed);
    // The last pixel of the red quarter; with the next line it pins the border between columns 99
    // and 100, which scaling would move.
    EXPECT_EQ(painted.at(99, 29), kRed);
    EXPECT_EQ(painted.at(100, 0), kGreen);
    EXPECT_EQ(painted.at(0, 30), kBlue);
    EXPECT_EQ(painted.at(199, 59), kYellow);
}

TEST_F(LogoTest, OtherSizesAreStretched)
{
    ASSERT_TRUE(m_logo.SetBitmap(IDB_LOGO));
    resize(100, 30);
    Painted painted(m_logo.m_hWnd);
    // Each quarter of the bitmap lands in a quarter of the control.
    EXPECT_EQ(painted.at(20, 5), kRed);
    // The control is half the bitmap's size, so (80, 5) shows the area around (160, 10), in the
    // right half. The sample points keep clear of the quarter borders.
    EXPECT_EQ(painted.at(80, 5), kGreen);
    EXPECT_EQ(painted.at(20, 25), kBlue);
    EXPECT_EQ(painted.at(80, 25), kYellow);
}

TEST_F(LogoTest, NoStretchShowsTheTopLeftCorner)
{
    ASSERT_TRUE(m_logo.SetBitmap(IDB_LOGO));
    m_logo.SetNoStretch(true);
    EXPECT_TRUE(m_logo.NoStretch());
    resize(100, 30);
    Painted painted(m_logo.m_hWnd);
    EXPECT_EQ(painted.at(0, 0), kRed);
    // Unscaled, this corner is bitmap pixel (99, 29), still red. Stretched, it would come from
    // about (198, 58), which is yellow.
    EXPECT_EQ(painted.at(99, 29), kRed);
    EXPECT_EQ(painted.at(50, 15), kRed);
}

TEST_F(LogoTest, WithoutABitmapNothingIsDrawn)
{
    EXPECT_FALSE(m_logo.SetBitmap(4711));
    EXPECT_FALSE(m_logo.HasBitmap());
    Painted painted(m_logo.m_hWnd);
    EXPECT_EQ(painted.at(5, 5), RGB(255, 255, 255));
}

TEST_F(LogoTest, OnScreenTheLogoShows)
{
    ASSERT_TRUE(m_logo.SetBitmap(IDB_LOGO));
    SetWindowPos(m_logo.m_hWnd, nullptr, 10, 10, 200, 60, SWP_NOZORDER);
    RedrawWindow(m_dialog.get(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Gives the window time to reach the screen before the capture.
    uitest::pump(200);
    std::optional<testkit::Image> image = testkit::captureWindow(m_dialog.get());
    ASSERT_TRUE(image.has_value());
    testkit::writePng(*image, testkit::screenshotDir() + L"\\vq7_ui_logo.png");

    RECT logo {};
    GetWindowRect(m_logo.m_hWnd, &logo);
    RECT window {};
    GetWindowRect(m_dialog.get(), &window);
    // Both rectangles are in screen coordinates; the difference is the logo's place in the
    // captured window.
    const int x = logo.left - window.left;
    const int y = logo.top - window.top;
    // rgb() puts red in the high byte, while a COLORREF has it in the low byte, so kRed (0x0000FF)
    // would not match here.
    EXPECT_EQ(image->rgb(x + 10, y + 10), 0xFF0000u);
    EXPECT_EQ(image->rgb(x + 190, y + 50), 0xFFFF00u);
}

TEST_F(LogoTest, AClickReachesTheParentAsAButtonClick)
{
    // Clears messages left over from creating the dialog before the click is sent.
    uitest::pump(20);
    SendMessageW(m_logo.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(m_logo.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    MSG message {};
    bool seen = false;
    // PeekMessageW returns posted messages only, so this passes only if the control posts
    // WM_COMMAND; a sent one would go straight to the dialog's window procedure.
    while (PeekMessageW(&message, m_dialog.get(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        if (LOWORD(message.wParam) == IDC_LOGO && HIWORD(message.wParam) == BN_CLICKED
            && reinterpret_cast<HWND>(message.lParam) == m_logo.m_hWnd)
            seen = true;
    }
    EXPECT_TRUE(seen);
}

TEST_F(LogoTest, TheReflectedColourRequestIsTransparent)
{
    // What a platform parent sends its control for WM_CTLCOLORSTATIC.
    HDC dc = GetDC(m_logo.m_hWnd);
    const LRESULT brush
        = SendMessageW(m_logo.m_hWnd, WM_REFLECT_BASE + WM_CTLCOLOR, reinterpret_cast<WPARAM>(dc), CTLCOLOR_STATIC);
    ReleaseDC(m_logo.m_hWnd, dc);
    // A null brush paints nothing, so the parent's background stays visible behind the control.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush), GetStockObject(NULL_BRUSH));
}
