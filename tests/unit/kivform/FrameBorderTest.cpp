// The host window's frame as the frame paints it, pixel by pixel: a built-in style's border with the title
// bar's pictures in its top rows, the corner arcs, a file theme's side and bottom pictures; the window
// region's corners; and the panel's own background.
#include "tests/unit/kivform/KivformFixture.h"

using namespace KivformTest;

namespace {

// Where an expected pixel comes from: a colour of the frame or a pixel of a picture.
enum TSource { Border, Back, Left, Centre, Right, Side, Bottom };

struct TExpect
{
    int X, Y;
    TSource Source;
    int PX = 0, PY = 0;
};

class FrameBorder : public FrameTest
{
protected:
    // Paints the frame now, over whatever the window's own painting left there.
    void Paint()
    {
        ProcessPendingMessages();
        Frame->PaintFormBorder();
    }

    COLORREF Expected(const TExpect &E)
    {
        TBitmap *L = nullptr, *R = nullptr, *C = nullptr;
        Frame->TitleBar()->GetLeftImage(L);
        Frame->TitleBar()->GetRightImage(R);
        Frame->TitleBar()->GetCenterImage(C);
        switch (E.Source) {
        case Border: return ColorToRGB(Frame->BorderColor());
        case Back: return ColorToRGB(Frame->Color());
        case Left: return PixelOf(L, E.PX, E.PY);
        case Centre: return PixelOf(C, E.PX, E.PY);
        case Right: return PixelOf(R, E.PX, E.PY);
        case Side: return TestPixel(picSide, E.PX, 0);
        case Bottom: return TestPixel(picBottom, E.PX, E.PY);
        }
        return 0;
    }

    void Check(std::initializer_list<TExpect> Table)
    {
        for (const TExpect &E : Table)
            EXPECT_EQ(SurfaceAt(Wnd(), E.X, E.Y), Expected(E)) << E.X << "," << E.Y;
    }

    // The bar's three pictures become test pictures, so every column and row tells where it came from.
    void UseTestTitlePictures()
    {
        const struct
        {
            TTestPicture Pic;
            int Width;
        } Sections[] = {{picLeft, 24}, {picRight, 20}, {picCentre, 4}};
        for (int I = 0; I < 3; ++I) {
            TAutoFree<TBitmap> Bmp(TestPicture(Sections[I].Pic, Sections[I].Width, TitleHeight));
            Frame->TitleBarSections()->Items(I)->Picture()->Bitmap()->Assign(Bmp.get());
        }
    }

    TkivForm *Frame = nullptr;
};

TEST_F(FrameBorder, ABuiltInStylesBorderTakesItsTopRowsFromTheTitlePictures)
{
    Frame = AddFrame();   // DeepBlue: border width 1
    ShowHost();
    UseTestTitlePictures();
    Paint();
    ASSERT_EQ(Frame->BorderWidth(), 1);
    TBitmap *L = nullptr, *R = nullptr;
    Frame->TitleBar()->GetLeftImage(L);
    Frame->TitleBar()->GetRightImage(R);
    const int LW = L->Width(), LH = L->Height(), RW = R->Width(), TB = Frame->GetTitleBarHeight();
    ASSERT_GE(RW, 3);
    const int S = W - RW;   // where the right picture starts in the top rows
    Check({
        // the border all round
        {0, H / 2, Border}, {W - 1, H / 2, Border}, {W / 2, H - 1, Border}, {0, 0, Border}, {W - 1, 1, Border},
        // the panel's colour between border and client area
        {1, H / 2, Back}, {2, H / 2, Back}, {W - 3, H / 2, Back}, {W - 2, H / 2, Back}, {W / 2, H - 2, Back},
        {1, TB, Back}, {W - 2, TB, Back},
        // the side columns of the title bar's height: the left picture's first columns, the right's last
        {1, 0, Left, 0, 0}, {1, 10, Left, 0, 10}, {2, 10, Left, 1, 10}, {1, LH - 1, Left, 0, LH - 1},
        {W - 3, 10, Right, RW - 2, 10}, {W - 2, LH - 1, Right, RW - 1, LH - 1}, {W - 3, 1, Right, RW - 2, 1},
        // the top three rows: left picture, stretched middle, right picture
        {2, 0, Left, 2, 0}, {15, 1, Left, 15, 1}, {LW - 1, 2, Left, LW - 1, 2},
        {LW, 0, Centre, 0, 0}, {S - 1, 2, Centre, Frame->TitleBar()->Sections()->Items(2)->Picture()->Width() - 1, 2},
        {S, 0, Right, 0, 0}, {W - 4, 2, Right, W - 4 - S, 2},
    });
}

TEST_F(FrameBorder, AThreePixelBorderLeavesNoSideColumns)
{
    Frame = AddFrame();
    Frame->SetUIStyle(WinXP);
    ShowHost();
    UseTestTitlePictures();
    Paint();
    ASSERT_EQ(Frame->BorderWidth(), 3);
    Check({{0, 5, Border}, {2, 5, Border}, {W - 3, 5, Border}, {W - 1, H / 2, Border}, {W / 2, H - 3, Border},
           {2, 0, Left, 2, 0}, {20, 2, Left, 20, 2}});
}

TEST_F(FrameBorder, ElevenPixelCornersGetArcsOfTheBorderColour)
{
    Frame = AddFrame();
    Frame->SetUIStyle(BlueGlass);   // round corner 11, border width 1
    ShowHost();
    ASSERT_EQ(Frame->RoundCorner(), 11);
    Paint();
    const QImage WithArcs = *WindowSurface(Wnd());
    Frame->SetRoundCorner(10);
    Paint();
    const QImage Without = *WindowSurface(Wnd());
    const COLORREF Border = ColorToRGB(Frame->BorderColor());
    const auto At = [](const QImage &Picture, int X, int Y) {
        const QRgb P = Picture.pixel(X, Y);
        return RGB(qRed(P), qGreen(P), qBlue(P));
    };
    int Changed[2] = {0, 0};
    for (int Y = 0; Y < 22; ++Y)
        for (int X = 0; X < W; ++X)
            if (At(WithArcs, X, Y) != At(Without, X, Y)) {
                EXPECT_EQ(At(WithArcs, X, Y), Border) << X << "," << Y;
                ++Changed[X < W / 2 ? 0 : 1];
            }
    EXPECT_GT(Changed[0], 0);
    EXPECT_GT(Changed[1], 0);
}

TEST_F(FrameBorder, AFileThemeFramesTheSidesAndBottomWithItsPictures)
{
    Frame = AddFrame();
    Frame->SetFileTheme(LoadSideTheme());
    Frame->SetUIStyle(FromThemeFile);
    ShowHost();
    Paint();
    ASSERT_EQ(SendMessage(Wnd(), MSG_SIDE_BORDER_WIDTH, 0, 0), SideWidth);
    const int TH = TitleHeight - 3, BH = BottomHeight, SW = SideWidth;
    Check({
        // the bottom: end frames at their size, the middle one stretched
        {1, H - 3, Bottom, 1, 0}, {2, H - 1, Bottom, 2, 2}, {W - 3, H - 3, Bottom, 6, 0}, {W - 1, H - 1, Bottom, 8, 2},
        {W / 2, H - 2, Bottom, 4, 1},
        // the sides below the title bar: the picture, and half-turned on the right
        {0, TH + 3, Side, 0}, {3, H / 2, Side, 3}, {2, H - BH - 1, Side, 2}, {W - SW, H / 2, Side, 3},
        {W - 1, H / 2, Side, 0},
        // a line of the panel's colour inside them
        {SW, H / 2, Back}, {W - SW - 1, H / 2, Back}, {SW + 1, H - BH - 1, Back}, {W - SW - 2, H - BH - 1, Back},
        // the title bar's rows: the left picture at the left, the right one at the right
        {0, 0, Left, 0, 0}, {SW + 1, 5, Left, SW + 1, 5}, {3, TitleHeight - 1, Left, 3, TitleHeight - 1},
        {SW, TH + 1, Left, SW, TH + 1}, {W - 1, 18, Right, RightWidth - 1, 18}, {W - 6, 5, Right, 4, 5},
        // the top three rows between the sides
        {SW, 0, Left, SW - 1, 0}, {LeftWidth - 1, 2, Left, LeftWidth - 2, 2}, {LeftWidth, 1, Centre, 0, 1},
        {W - RightWidth - 1, 1, Centre, CentreWidth - 1, 1}, {W - RightWidth, 0, Right, 0, 0},
        {W - SW - 1, 2, Right, RightWidth - SW - 1, 2},
    });
}

TEST_F(FrameBorder, WithoutATitleBarTheTopIsABorderLineAndThePanelsColour)
{
    Frame = AddFrame();
    ShowHost();
    Frame->SetTitleBarVisible(false);
    Paint();
    Check({{W / 2, 0, Border}, {1, 1, Back}, {W / 2, 2, Back}, {W - 2, 1, Back}, {0, 2, Border}});
}

TEST_F(FrameBorder, TheRegionRoundsTheCornersItIsAskedTo)
{
    Frame = AddFrame();
    ShowHost();
    // Corner pixels of the window, then a pixel next to each upper and lower corner's curve.
    const struct
    {
        int Top, Bottom;
        bool TopLeft, TopRight, BottomLeft, BottomRight;
    } Cases[] = {
        {0, 0, true, true, true, true},
        {13, 0, false, false, true, true},
        {13, -1, false, false, true, true},
        {0, 9, true, true, false, false},
        {13, 9, false, false, false, false},
    };
    for (const auto &C : Cases) {
        Frame->SetRoundCorner(C.Top);
        Frame->SetRoundCornerBottom(C.Bottom);
        HRGN R = RegionOf(Wnd());
        ASSERT_TRUE(R);
        const std::string At = std::to_string(C.Top) + "/" + std::to_string(C.Bottom);
        EXPECT_EQ(bool(PtInRegion(R, 0, 0)), C.TopLeft) << At;
        EXPECT_EQ(bool(PtInRegion(R, W - 1, 0)), C.TopRight) << At;
        EXPECT_EQ(bool(PtInRegion(R, 0, H - 1)), C.BottomLeft) << At;
        EXPECT_EQ(bool(PtInRegion(R, W - 1, H - 1)), C.BottomRight) << At;
        // Everything else of the window stays: its edges' middles and the rows around the middle.
        for (const POINT P : {POINT{W / 2, 0}, POINT{0, H / 2}, POINT{W - 1, H / 2 - 1}, POINT{W / 2, H - 1}})
            EXPECT_TRUE(PtInRegion(R, P.X, P.Y)) << At << " " << P.X << "," << P.Y;
        EXPECT_FALSE(PtInRegion(R, W, H / 2)) << At;
        DeleteObject(R);
    }

    // A hidden title bar reads as square corners.
    Frame->SetRoundCorner(13);
    Frame->SetRoundCornerBottom(9);
    Frame->SetTitleBarVisible(false);
    EXPECT_EQ(Frame->RoundCorner(), 0);
    EXPECT_EQ(Frame->RoundCornerBottom(), 0);
    Frame->RegionWindow();
    HRGN R = RegionOf(Wnd());
    EXPECT_TRUE(PtInRegion(R, 0, 0));
    EXPECT_TRUE(PtInRegion(R, W - 1, H - 1));
    DeleteObject(R);
}

TEST_F(FrameBorder, MacOSAndProteinTileTheirBackground)
{
    Frame = AddFrame();
    ShowHost();
    const struct
    {
        TkivUIStyle Style;
        const char *Pattern;
    } Cases[] = {{MacOS, "MACOS_FORM_BACKGROUND"}, {Protein, "PROTEIN_FORM_BACKGROUND"}, {DeepBlue, nullptr}};
    for (const auto &C : Cases) {
        Frame->SetUIStyle(C.Style);
        ProcessPendingMessages();
        const HWND Panel = Frame->Handle();
        TAutoFree<TBitmap> Tile(TBitmap::Create());
        if (C.Pattern)
            Tile->LoadFromResourceName(HInstance, QString::fromLatin1(C.Pattern));
        for (const POINT P : {POINT{13, 100}, POINT{200, 150}, POINT{201, 203}}) {
            const COLORREF Want = C.Pattern ? PixelOf(Tile.get(), P.X % Tile->Width(), P.Y % Tile->Height())
                                            : ColorToRGB(Frame->Color());
            EXPECT_EQ(SurfaceAt(Panel, P.X, P.Y), Want) << int(C.Style) << " " << P.X << "," << P.Y;
        }
    }
}

} // namespace
