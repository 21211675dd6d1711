#pragma once
// A host form with a skinned frame on it, readers of the host window's picture and region, and a small theme
// whose pictures give every pixel a colour of its own, so a table can say which picture pixel shows where.

#include "framework/forms/Dialogs.h"
#include "framework/forms/Forms.h"
#include "framework/graphics/Bitmap.h"
#include "platform/Window.h"
#include "skin/frame/Kivform.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

namespace KivformTest {

inline COLORREF SurfaceAt(HWND Wnd, int X, int Y)
{
    const QRgb P = WindowSurface(Wnd)->pixel(X, Y);
    return RGB(qRed(P), qGreen(P), qBlue(P));
}

inline COLORREF PixelOf(TBitmap *Bmp, int X, int Y) { return ColorToRGB(Bmp->Canvas()->Pixels(X, Y)); }

// The window's region, or nullptr when it has none; the caller deletes it.
inline HRGN RegionOf(HWND Wnd)
{
    HRGN R = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(Wnd, R) == RGN_ERROR) {
        DeleteObject(R);
        return nullptr;
    }
    return R;
}

// The pictures of the test theme: title bar left, middle and right ends, the side and the bottom border.
enum TTestPicture { picLeft = 1, picCentre, picRight, picSide, picBottom };
// A pixel of a test picture: the picture in red, the column in green, the row in blue. The side picture's
// columns are one colour each; the bottom one's middle frame is one colour.
constexpr COLORREF TestPixel(TTestPicture Pic, int X, int Y) { return RGB(Pic * 40, X * 10 + 5, Y * 10 + 5); }
constexpr int SideWidth = 4, BottomHeight = 3;
constexpr int LeftWidth = 12, CentreWidth = 4, RightWidth = 10, TitleHeight = 20;
constexpr TColor ThemeBack = 0x00302010, ThemeBorder = 0x00102030;

// A picture of the test theme's kind, owned by the caller.
TBitmap *TestPicture(TTestPicture Pic, int Width, int Height);

// Writes the theme into Dir and answers its file name.
QString MakeSideTheme(const QTemporaryDir &Dir);

class FrameTest : public ::testing::Test
{
protected:
    static constexpr int W = 400, H = 300;

    void SetUp() override;
    void TearDown() override;

    // A frame on the host, parented to it as a layout would.
    TkivForm *AddFrame();
    void ShowHost();
    HWND Wnd() { return Host->Handle(); }
    TkivFileTheme *LoadSideTheme();

    TAutoFree<TForm> Host;
    QStringList Dialogs;   // the texts of the message boxes shown
    QTemporaryDir ThemeDir;
};

} // namespace KivformTest
