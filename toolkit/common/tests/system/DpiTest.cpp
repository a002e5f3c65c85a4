/*
 * Checks how lengths are converted between 96-DPI units and a device's DPI, with separate values
 * for the two axes, and how a monitor's scale factor is derived. A CKTPDpi gets its DPI through
 * Init or from a device context; until then it is 0 and lengths pass through unchanged. Each
 * conversion also takes a minimum DPI, which decides whether it is applied at all.
 */
#include <gtest/gtest.h>

#include <climits>

#include "toolkit/common/system/KTPDpi.h"

TEST(KTPDpi, ScalesAndUnscalesAtEachDpi) {
  struct Case {
    int nDpi;
    int nValue;
    int nMinDpi;
    int nScaled;    // ScaleX and ScaleY
    int nUnscaled;  // UnscaleX and UnscaleY of nValue
  };
  // Scaling rounds halves away from zero, while unscaling cuts off the fraction: at 144 DPI, 3
  // scales from 4.5 to 5 and -1 from -1.5 to -2, but 1000 unscales from 666.67 to 666. A round
  // trip can therefore lose a unit. With a minimum equal to the DPI, as in the row 120, 8, 120,
  // nothing is converted.
  const Case cases[] = {
      {96, 17, 96, 17, 17},     {96, 300, 0, 300, 300},      {120, 8, 96, 10, 6},      {120, 8, 120, 8, 8},
      {120, 300, 96, 375, 240}, {120, -256, 96, -320, -204}, {120, 257, 96, 321, 205}, {144, 1, 96, 2, 0},
      {144, -1, 96, -2, 0},     {144, 3, 96, 5, 2},          {144, 5, 96, 8, 3},       {144, -5, 96, -8, -3},
      {144, 2, 96, 3, 1},       {144, 1000, 96, 1500, 666},
  };
  for (const Case& c : cases) {
    CKTPDpi dpi;
    dpi.Init(c.nDpi, c.nDpi, TRUE);
    EXPECT_EQ(dpi.ScaleX(c.nValue, c.nMinDpi), c.nScaled) << c.nDpi << " x " << c.nValue;
    EXPECT_EQ(dpi.ScaleY(c.nValue, c.nMinDpi), c.nScaled) << c.nDpi << " y " << c.nValue;
    EXPECT_EQ(dpi.UnscaleX(c.nValue, c.nMinDpi), c.nUnscaled) << c.nDpi << " x " << c.nValue;
    EXPECT_EQ(dpi.UnscaleY(c.nValue, c.nMinDpi), c.nUnscaled) << c.nDpi << " y " << c.nValue;
  }
}

TEST(KTPDpi, EachAxisHasItsOwnDpi) {
  CKTPDpi dpi;
  dpi.Init(144, 120, TRUE);
  // Horizontal edges use 144/96 and vertical ones 120/96: 1 and 3 become 1.5 and 4.5, rounded to 2
  // and 5, while 2 and 4 become 2.5 and 5, giving 3 and 5.
  EXPECT_EQ(dpi.ScaleRect(CRect(1, 2, 3, 4)), CRect(2, 3, 5, 5));
  EXPECT_EQ(dpi.ScalePoint(CPoint(10, 10)), CPoint(15, 13));
  EXPECT_EQ(dpi.UnscaleRect(CRect(15, 15, 30, 30)), CRect(10, 12, 20, 24));
  // The floating-point overloads keep the fraction.
  EXPECT_DOUBLE_EQ(dpi.ScaleX(1.0), 1.5);
  EXPECT_FLOAT_EQ(dpi.ScaleY(1.0f), 1.25f);
}

TEST(KTPDpi, HelperWithoutADeviceContextChangesNothing) {
  CKTPDpi dpi;
  EXPECT_EQ(dpi.ScaleX(17), 17);
  EXPECT_EQ(dpi.UnscaleX(17), 17);
  EXPECT_EQ(dpi.GetDPIX(), 0);
  EXPECT_EQ(KTPDpiHelper()->ScaleY(300), 300);
  // Repeated calls return the same process-wide object.
  EXPECT_EQ(KTPDpiHelper(), KTPDpiHelper());
}

// A helper that read no DPI (the process-wide one has no device context)
// leaves every length as it is, whatever minimum a caller passes: a negative
// minimum once reached a division by the unknown DPI of 0.
TEST(KTPDpi, HelperWithoutADpiNeverDividesByIt) {
  struct Case {
    int nDpiX;  // requested through Init; 0 with no device context = unknown
    int nDpiY;
  };
  // One axis that is 0 or negative makes both unknown: {120, 0} leaves x unscaled too and reports
  // 0 for each.
  const Case cases[] = {{0, 0}, {120, 0}, {0, 144}, {-96, 120}};
  for (const Case& c : cases) {
    CKTPDpi dpi;
    dpi.Init(c.nDpiX, c.nDpiY, TRUE);
    for (int nMinDpi : {-1, -96, INT_MIN, 0}) {
      for (int v : {17, -17, 300, -300, 0}) {
        EXPECT_EQ(dpi.UnscaleX(v, nMinDpi), v) << c.nDpiX << "/" << c.nDpiY << " min " << nMinDpi;
        EXPECT_EQ(dpi.UnscaleY(v, nMinDpi), v) << c.nDpiX << "/" << c.nDpiY << " min " << nMinDpi;
        EXPECT_EQ(dpi.ScaleX(v, nMinDpi), v) << c.nDpiX << "/" << c.nDpiY << " min " << nMinDpi;
        EXPECT_EQ(dpi.ScaleY(v, nMinDpi), v) << c.nDpiX << "/" << c.nDpiY << " min " << nMinDpi;
      }
      EXPECT_DOUBLE_EQ(dpi.ScaleX(2.5, nMinDpi), 2.5);
      EXPECT_FLOAT_EQ(dpi.ScaleY(2.5f, nMinDpi), 2.5f);
      EXPECT_EQ(dpi.UnscaleRect(CRect(1, 2, 3, 4), nMinDpi), CRect(1, 2, 3, 4));
    }
    EXPECT_EQ(dpi.GetDPIX(), 0);
    EXPECT_EQ(dpi.GetDPIY(), 0);
  }
  EXPECT_EQ(KTPDpiHelper()->UnscaleX(50, -1), 50);
  EXPECT_EQ(KTPDpiHelper()->UnscaleY(-50, INT_MIN), -50);
}

TEST(KTPDpi, HelperWithADeviceContextReadsItsDpi) {
  HDC hScreen = GetDC(nullptr);
  const int nDpi = GetDeviceCaps(hScreen, LOGPIXELSX);
  CKTPDpi dpi(hScreen);
  EXPECT_EQ(dpi.GetDPIX(), nDpi);
  // A minimum of 0 lets the conversion run at the screen's DPI, whatever it is; at 96 it gives 200
  // again.
  EXPECT_EQ(dpi.ScaleX(200, 0), MulDiv(200, nDpi, 96));
  ReleaseDC(nullptr, hScreen);
}

TEST(KTPDpi, MonitorScaleFactorIsModeOverRectangle) {
  DEVMODEW mode{};
  mode.dmPelsWidth = 1920;
  mode.dmPelsHeight = 1080;
  double x = 0, y = 0;
  // The mode's pixels are divided by the rectangle's size: 1920 / 1280 and 1080 / 720 are both
  // 1.5.
  KTPScaleFactorFromMode(RECT{0, 0, 1280, 720}, mode, &x, &y);
  EXPECT_DOUBLE_EQ(x, 1.5);
  EXPECT_DOUBLE_EQ(y, 1.5);
  EXPECT_TRUE(KTPGetMonitorScaleFactor(GetDesktopWindow(), &x, &y));
  EXPECT_DOUBLE_EQ(x, 1.0) << "the test display runs unscaled";
}
