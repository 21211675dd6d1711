// A style change on the frame: what it takes from the style or theme, what it passes to the title bar and,
// when asked, to its children; and the fall-back when its theme goes.
#include "tests/unit/kivform/KivformFixture.h"

#include "framework/core/TypInfo.h"

using namespace KivformTest;

namespace {

// A skinned control as far as the frame sees one: it publishes UIStyle and FileTheme.
class TKivformStyled : public TGraphicControl
{
    KIV_OBJECT(TKivformStyled, TGraphicControl)
public:
    TkivUIStyle UIStyle() const { return FUIStyle; }
    void SetUIStyle(TkivUIStyle Value) { FUIStyle = Value; }
    TkivFileTheme *FileTheme() const { return FFileTheme; }
    void SetFileTheme(TkivFileTheme *Value) { FFileTheme = Value; }

private:
    // Starts at DeepBlue, so the first check in ChildrenFollowOnlyWhenAsked can tell an untouched
    // child from one the frame restyled.
    TkivUIStyle FUIStyle = DeepBlue;
    // Null until the frame or the test hands it a theme; the loss test checks that it goes back to
    // null when the theme is freed.
    TkivFileTheme *FFileTheme = nullptr;
};

// The class is local to this file, so the frame can reach these values only through the properties
// published by name here, not through the methods.
KIV_PUBLISHED(TKivformStyled)
{
    Property("UIStyle", &TKivformStyled::UIStyle, &TKivformStyled::SetUIStyle);
    Property("FileTheme", &TKivformStyled::FileTheme, &TKivformStyled::SetFileTheme);
}

using FrameStyle = FrameTest;

TEST_F(FrameStyle, ABuiltInStyleGivesTheFramesLook)
{
    TkivForm *Frame = AddFrame();
    ShowHost();
    // Every built-in style is tried in turn on the same frame, so each pass also shows that the
    // previous style's values were replaced.
    for (TkivUIStyle Style : {MacOS, WinXP, Protein, BlueGlass, DeepBlue}) {
        Frame->SetUIStyle(Style);
        // The style is streamed as a number on failure, so the failing pass can be identified.
        EXPECT_EQ(Frame->BorderColor(), GetInsideThemeColor(Style, 16)) << int(Style);
        EXPECT_EQ(Frame->BorderWidth(), GetInsideThemeInt(Style, 17)) << int(Style);
        EXPECT_EQ(Frame->Color(), GetInsideThemeColor(Style, 15)) << int(Style);
        // The menu bar takes the frame's own background colour, not a value of its own.
        EXPECT_EQ(Frame->MenuBarColor(), Frame->Color()) << int(Style);
        EXPECT_EQ(Frame->RoundCorner(), GetInsideThemeInt(Style, 14)) << int(Style);
        // The bottom corners stay square whatever the style gives for the top ones.
        EXPECT_EQ(Frame->RoundCornerBottom(), 0) << int(Style);
        EXPECT_EQ(Frame->TitleBar()->UIStyle(), Style) << int(Style);
        // The title bar's pictures are the style's.
        TAutoFree<TBitmap> Left(TBitmap::Create());
        GetInsideThemeBitmap(Style, 10, Left.get());
        TBitmap *BarLeft = nullptr;
        // GetLeftImage fills the pointer by reference; the ASSERT stops the test before a null
        // picture is dereferenced.
        Frame->TitleBar()->GetLeftImage(BarLeft);
        ASSERT_TRUE(BarLeft);
        EXPECT_EQ(BarLeft->Width(), Left->Width()) << int(Style);
        // The bar's height is the left picture's height less three rows, so a 32-row picture gives
        // 29.
        EXPECT_EQ(Frame->GetTitleBarHeight(), Left->Height() - 3) << int(Style);
    }
}

TEST_F(FrameStyle, ChildrenFollowOnlyWhenAsked)
{
    TkivForm *Frame = AddFrame();
    TkivFileTheme *Theme = LoadSideTheme();
    auto *Child = TKivformStyled::Create(Host.get());
    Child->SetParent(Frame);
    // Auto-update is still off, so only the frame is restyled and the child keeps its default
    // DeepBlue.
    Frame->SetUIStyle(WinXP);
    EXPECT_EQ(Child->UIStyle(), DeepBlue);

    // Once auto-update is on, both later style and theme changes reach the child, and the theme
    // also reaches the title bar.
    Frame->SetUIStyleAutoUpdateSub(true);
    Frame->SetUIStyle(Protein);
    EXPECT_EQ(Child->UIStyle(), Protein);
    Frame->SetFileTheme(Theme);
    EXPECT_EQ(Child->FileTheme(), Theme);
    EXPECT_EQ(Frame->TitleBar()->FileTheme(), Theme);
}

TEST_F(FrameStyle, AFileThemeGivesTheLookAndItsLossGivesDeepBlue)
{
    TkivForm *Frame = AddFrame();
    TkivFileTheme *Theme = LoadSideTheme();
    auto *Child = TKivformStyled::Create(Host.get());
    Child->SetParent(Frame);
    // The style is switched to FromThemeFile first, so the theme set next decides the look.
    Frame->SetUIStyle(FromThemeFile);
    Frame->SetFileTheme(Theme);
    ShowHost();
    // These match the integers MakeSideTheme wrote: ThemeBorder, ThemeBack and a border width of
    // 1.
    EXPECT_EQ(Frame->BorderColor(), ThemeBorder);
    EXPECT_EQ(Frame->Color(), ThemeBack);
    EXPECT_EQ(Frame->BorderWidth(), 1);
    // The host window's MSG_SIDE_BORDER_WIDTH is answered with the width of the theme's side
    // picture, SideWidth (4).
    EXPECT_EQ(SendMessage(Wnd(), MSG_SIDE_BORDER_WIDTH, 0, 0), SideWidth);

    // The child takes the theme directly, because the frame's auto-update stays off in this test.
    Child->SetFileTheme(Theme);
    Child->SetUIStyle(FromThemeFile);
    // Freeing the theme has to clear every reference to it: the frame drops back to DeepBlue and
    // the side width answer becomes 0.
    Theme->Free();
    EXPECT_FALSE(Frame->FileTheme());
    EXPECT_EQ(Frame->UIStyle(), DeepBlue);
    EXPECT_EQ(Frame->BorderColor(), GetInsideThemeColor(DeepBlue, 16));
    EXPECT_EQ(SendMessage(Wnd(), MSG_SIDE_BORDER_WIDTH, 0, 0), 0);
    // The children are set back as well, whether or not they follow the frame's style.
    EXPECT_EQ(Child->UIStyle(), DeepBlue);
    EXPECT_FALSE(Child->FileTheme());
    ProcessPendingMessages();
    // Once pending paints have run, the host's left column at mid-height shows DeepBlue's border
    // colour, so the repaint happened as well.
    EXPECT_EQ(SurfaceAt(Wnd(), 0, H / 2), ColorToRGB(GetInsideThemeColor(DeepBlue, 16)));
}

TEST_F(FrameStyle, ACustomTitleBarKeepsItsSections)
{
    TkivForm *Frame = AddFrame();
    // A custom title bar keeps its own section pictures across a style change, while the frame's
    // own colours still follow the new style.
    Frame->SetTitleBarCustom(true);
    EXPECT_TRUE(Frame->TitleBarCustom());
    TBitmap *Before = nullptr;
    Frame->TitleBar()->GetLeftImage(Before);
    const int Width = Before->Width();
    Frame->SetUIStyle(BlueGlass);
    TBitmap *After = nullptr;
    Frame->TitleBar()->GetLeftImage(After);
    // The width is the same as before the style change, yet the border below still takes
    // BlueGlass's colour.
    EXPECT_EQ(After->Width(), Width);
    EXPECT_EQ(Frame->BorderColor(), GetInsideThemeColor(BlueGlass, 16));
}

} // namespace
