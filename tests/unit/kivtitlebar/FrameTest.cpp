// The bar inside a skinned frame, which it knows only by class name: three rows and the side picture's
// width go to the window frame, the button row moves up, and the frame places a maximised window itself.
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

#include "framework/graphics/Bitmap.h"
#include "skin/theme/Kivpublic.h"

namespace TitleBarTest {
namespace {

// Stand-ins named as the frame classes.
class TkivForm : public TCustomPanel
{
    KIV_OBJECT(TkivForm, TCustomPanel)
public:
    TkivUIStyle UIStyle() const { return DeepBlue; }
};
class TkivFormLike : public TkivForm
{
    KIV_OBJECT(TkivFormLike, TkivForm)
};
class TkivMDIForm : public TForm
{
    KIV_OBJECT(TkivMDIForm, TForm)
};

KIV_PUBLISHED(TkivForm)
{
    Property("UIStyle", &TkivForm::UIStyle);
}
KIV_PUBLISHED(TkivFormLike) {}
KIV_PUBLISHED(TkivMDIForm) {}

class FrameTest : public TitleBarTest
{
protected:
    // The bar on a frame that fills the form, whose side picture is SideWidth wide.
    void PutInFrame(int SideWidth)
    {
        auto *Frame = TkivFormLike::Create(Form);
        Frame->SetBevelOuter(bvNone);
        Frame->SetParent(Form);
        Frame->SetAlign(alClient);
        Bar->SetParent(Frame);
        const TWndMethod Saved = Form->WindowProc;
        Form->WindowProc = [Saved, SideWidth](TMessage &Message) {
            if (Message.Msg == MSG_SIDE_BORDER_WIDTH)
                Message.Result = SideWidth;
            else
                Saved(Message);
        };
        Bar->SetUIStyle(DeepBlue);
    }
    // Pictures whose every column differs, so that a shift shows: Width x 30.
    static QImage Columns(TPicture *Picture, int Width, int Blue)
    {
        TBitmap *B = Picture->Bitmap();
        B->SetSize(Width, 30);
        for (int X = 0; X < Width; ++X) {
            B->Canvas()->Brush()->SetColor(TColor((Blue << 16) | (100 << 8) | (X * 2)));
            B->Canvas()->FillRect(Rect(X, 0, X + 1, 30));
        }
        return B->Image();
    }
};

TEST_F(FrameTest, OnlyAFrameByNameOrAnMDIFrameOwnerPutsTheBarInAFrame)
{
    EXPECT_FALSE(Bar->InForm());
    auto *Panel = TPanel::Create(Form);
    Panel->SetParent(Form);
    Bar->SetParent(Panel);
    EXPECT_FALSE(Bar->InForm());
    auto *Frame = TkivForm::Create(Form);
    Frame->SetParent(Form);
    Bar->SetParent(Frame);
    EXPECT_TRUE(Bar->InForm());
    EXPECT_FALSE(Bar->InMDIForm());

    TAutoFree<TkivMDIForm> MDI(TForm::CreateNew<TkivMDIForm>(nullptr));
    auto *MDIBar = TkivTitleBar::Create(MDI.get());
    EXPECT_FALSE(MDIBar->InForm()) << "without a parent";
    MDIBar->SetParent(MDI.get());
    EXPECT_TRUE(MDIBar->InForm());
    EXPECT_TRUE(MDIBar->InMDIForm());
}

TEST_F(FrameTest, TheFrameTakesThreeRowsAndTheSideWidthOfThePictures)
{
    struct Case
    {
        const char *Name;
        int Side;
        int X0;
    };
    for (const Case &C : {Case{"a side picture 5 wide", 5, -5}, Case{"no side picture", 0, -3}}) {
        SCOPED_TRACE(C.Name);
        PutInFrame(C.Side);
        ShowForm();
        EXPECT_EQ(Bar->Height(), 32 - 3);
        Bar->SetCustom(true);
        const QImage Left = Columns(Bar->Sections()->Items(0)->Picture(), 60, 10);
        const QImage Right = Columns(Bar->Sections()->Items(1)->Picture(), 120, 200);
        const QImage S = Surface();
        const int W = Bar->Width();
        EXPECT_TRUE(Shows(S, 25, 0, Left.copy(25 - C.X0, 3, 20, 20))) << "left end at (X0, -3)";
        EXPECT_TRUE(Shows(S, W - 120 - C.X0, 0, Right.copy(0, 3, 20, 20))) << "right end at W - 120 - X0";
        // The button row moves up by the three rows; the row's right edge moves out by the side width,
        // which pushes the close button back to the bar's edge, and the others follow it.
        const int Top = ButtonTop - 3;
        EXPECT_TRUE(Shows(S, W - Frame - 1, Top + 3, StripFrame(DeepBlue, 16).copy(0, 3, Frame, Frame - 3)));
        EXPECT_TRUE(Shows(S, W - 2 * Frame - 2, Top + 3, StripFrame(DeepBlue, 7).copy(0, 3, Frame, Frame - 3)));
        Form->Hide();
        Bar->SetParent(Form);
        Bar->SetCustom(false);
    }
}

TEST_F(FrameTest, AutoSizeTakesThreeRowsOffTheLeftPictureButNeverGoesBelowNothing)
{
    PutInFrame(0);
    EXPECT_EQ(Bar->Height(), 29);
    Bar->SetCustom(true);
    Bar->Sections()->Items(0)->Picture()->Bitmap()->SetSize(0, 0);
    Bar->SetAutoSize2(true);
    EXPECT_EQ(Bar->Height(), 0);
    Bar->Sections()->Clear();
    Bar->SetHeight(12);
    Bar->SetAutoSize2(true);
    EXPECT_FALSE(Bar->AutoSize()) << "no sections, nothing to size by";
    EXPECT_EQ(Bar->Height(), 12);
}

TEST_F(FrameTest, AMaximiseInsideAFrameLeavesThePlacingToTheFrame)
{
    PutInFrame(0);
    ShowForm();
    const TRect Before = Form->BoundsRect();
    Button(kivMax)->DoClick();
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    const TRect Work = GetWorkAreaRect();
    EXPECT_NE(Form->BoundsRect(), Rect(Work.Left - 4, Work.Top - 4, Work.Right + 4, Work.Bottom - 1));
    Button(kivMax)->DoClick();
    EXPECT_EQ(Form->BoundsRect(), Before);
}

} // namespace
} // namespace TitleBarTest
