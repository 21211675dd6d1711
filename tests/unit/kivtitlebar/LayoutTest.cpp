// Where the bar puts its pictures, buttons and caption, pixel for pixel, on a Custom bar of plain pictures.
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

#include "framework/graphics/Bitmap.h"

#include <functional>

namespace TitleBarTest {
namespace {

// Every test here runs on a shown bar whose pictures MakePlain has replaced, so positions can be
// read as flat colour boxes.
class LayoutTest : public TitleBarTest
{
protected:
    void SetUp() override
    {
        TitleBarTest::SetUp();
        MakePlain();
        ShowForm();
    }
    // The bar's font on a scratch canvas, for the caption's size.
    TSize TextSize(const QString &Text)
    {
        TAutoFree<TBitmap> B(TBitmap::Create());
        B->SetSize(1, 1);
        // The bar's own font is used so the measured extent matches the painted caption.
        B->Canvas()->SetFont(Bar->Font());
        return B->Canvas()->TextExtent(Text);
    }
    // The caption's ink between the buttons.
    QRect Caption(const QImage &S) { return InkBox(S, QRect(0, 0, 400, 24), {clBlack, BoxColor, CloseColor, MaxColor, MinColor, IconColor}); }
};

TEST_F(LayoutTest, SectionsAreTheLeftEndTheRightEndAndTheStretchedMiddle)
{
    // All buttons are hidden so only the section pictures are painted.
    for (int I = 0; I < Bar->Buttons()->Count(); ++I)
        Bar->Buttons()->Items(I)->SetVisible(false);
    // Section 0 is the left end, 1 the right end and 2 the middle: 30, 40 and 5 pixels wide.
    FillPicture(Bar->Sections()->Items(0)->Picture(), 30, 24, clRed);
    FillPicture(Bar->Sections()->Items(1)->Picture(), 40, 24, clLime);
    FillPicture(Bar->Sections()->Items(2)->Picture(), 5, 20, clBlue);
    QImage S = Surface();
    EXPECT_EQ(BoxOf(S, clRed), QRect(0, 0, 30, 24));
    EXPECT_EQ(BoxOf(S, clLime), QRect(360, 0, 40, 24));
    // The middle spans 400 - 30 - 40 = 330 pixels but keeps its 20-row height.
    EXPECT_EQ(BoxOf(S, clBlue), QRect(30, 0, 330, 20)) << "stretched in width only";

    // Narrower than its ends: the right end overlaps the left one and the middle has no room.
    Bar->SetAlign(alNone);
    // At width 50 the right end starts at 50 - 40 = 10 and paints over the left end, leaving 10
    // red columns.
    Bar->SetBounds(0, 0, 50, 24);
    S = Surface();
    EXPECT_EQ(BoxOf(S, clRed), QRect(0, 0, 10, 24));
    EXPECT_EQ(BoxOf(S, clLime), QRect(10, 0, 40, 24));
    EXPECT_TRUE(BoxOf(S, clBlue).isEmpty());

    // Sections removed at run time are simply not drawn.
    Bar->Sections()->Delete(2);
    Bar->Sections()->Delete(1);
    // With only the left section left, CanPaint is false, yet the left picture is still drawn
    // below.
    EXPECT_FALSE(Bar->CanPaint());
    S = Surface();
    EXPECT_EQ(BoxOf(S, clRed), QRect(0, 0, 30, 24));
    EXPECT_TRUE(BoxOf(S, clLime).isEmpty());
    TBitmap *Kept = nullptr;
    Bar->GetRightImage(Kept);
    // GetRightImage gives null without a right section, while GetLeftImage still returns section
    // 0's bitmap.
    EXPECT_EQ(Kept, nullptr);
    Bar->GetLeftImage(Kept);
    EXPECT_EQ(Kept, Bar->Sections()->Items(0)->Picture()->Bitmap());
}

// The right-hand buttons go from the right edge leftwards in collection order (close, maximise,
// minimise), the control box at the left offset one pixel higher; both keep a pixel from the bar's edge
// when no frame answers for its side. -1: not drawn.
TEST_F(LayoutTest, ButtonsAreLaidOutFromTheRightAndTheControlBoxAtTheLeftOffset)
{
    struct Case
    {
        const char *Name;
        std::function<void()> Set;
        int Close, Max, Min, Box;
    };
    // Defaults put close at 400 - 20 - 1 = 379 and each next button 21 further left.
    // ButtonInterval 5 is also taken before close: 379 - 5 = 374, then 374 - 26 = 348.
    // RightBtnXOffset adds to close's place, so -3 gives 376, while 10 would give 389 and is
    // pushed back to 379. Moving minimise to index 1 puts it first among the right buttons, so it
    // takes 379.
    const Case Cases[] = {
        {"defaults", [] {}, 379, 358, 337, 1},
        {"ButtonInterval 5", [this] { Bar->SetButtonInterval(5); }, 374, 348, 322, 1},
        {"RightBtnXOffset -3", [this] { Bar->SetRightBtnXOffset(-3); }, 376, 355, 334, 1},
        {"RightBtnXOffset 10 pushes the close button back", [this] { Bar->SetRightBtnXOffset(10); },
         379, 358, 337, 1},
        {"LeftBtnXOffset 7", [this] { Bar->SetLeftBtnXOffset(7); }, 379, 358, 337, 8},
        {"maximise hidden", [this] { Button(kivMax)->SetVisible(false); }, 379, -1, 358, 1},
        {"order follows the collection",
         [this] { Button(kivMin)->SetIndex(1); }, 358, 337, 379, 1},
        {"control box hidden", [this] { Button(kivControlBox)->SetVisible(false); }, 379, 358, 337,
         -1},
    };
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Set();
        const QImage S = Surface();
        // An X of -1 means the colour must not appear at all; otherwise a 20 × 15 box is expected
        // at X.
        const auto Expect = [&](TColor Color, int X, int Top) {
            if (X < 0) {
                EXPECT_TRUE(BoxOf(S, Color).isEmpty());
            } else {
                EXPECT_EQ(BoxOf(S, Color), QRect(X, Top, 20, 15));
            }
        };
        Expect(CloseColor, C.Close, ButtonTop);
        Expect(MaxColor, C.Max, ButtonTop);
        Expect(MinColor, C.Min, ButtonTop);
        Expect(BoxColor, C.Box, ButtonTop - 1);
        // Every setting is undone after each case so the cases do not add up; minimise goes back
        // to index 3, its place in the default collection.
        Bar->SetButtonInterval(0);
        Bar->SetRightBtnXOffset(0);
        Bar->SetLeftBtnXOffset(0);
        Button(kivMin)->SetIndex(3);
        for (int I = 0; I < Bar->Buttons()->Count(); ++I)
            Bar->Buttons()->Items(I)->SetVisible(true);
    }
}

TEST_F(LayoutTest, OnANarrowBarNoButtonPassesTheRightEdge)
{
    Bar->SetAlign(alNone);
    // Close would sit at 30 - 21 + 5 = 14 and is pushed back to 9. Maximise then falls at 9 - 21 =
    // -12, so only 8 of its 20 columns show, and minimise is entirely off the bar.
    Bar->SetBounds(0, 0, 30, 24);
    Button(kivControlBox)->SetVisible(false);
    Bar->SetRightBtnXOffset(5);
    const QImage S = Surface();
    EXPECT_EQ(BoxOf(S, CloseColor), QRect(9, ButtonTop, 20, 15)) << "pushed back to 30 - 20 - 1";
    EXPECT_EQ(BoxOf(S, MaxColor), QRect(0, ButtonTop, 8, 15)) << "at -12, cut by the left edge";
    EXPECT_TRUE(BoxOf(S, MinColor).isEmpty());
}

TEST_F(LayoutTest, TheApplicationIconTakesTheControlBoxsPlaceAndItsHitArea)
{
    Bar->SetDrawAppIcon(true);
    const QImage S = Surface();
    // The icon is drawn 16 × 16 from x 4, unlike the 20 × 15 control box at x 1.
    EXPECT_EQ(BoxOf(S, IconColor), QRect(4, ButtonTop, 16, 16));
    EXPECT_TRUE(BoxOf(S, BoxColor).isEmpty());
    // Both points still hover the control box although the icon covers only x 4 to 19, while (22,
    // 10) hovers nothing.
    for (QPoint P : {QPoint(1, 2), QPoint(21, 17)}) {
        MoveTo(P);
        EXPECT_EQ(Bar->HoverIndex(), Button(kivControlBox)->Index());
    }
    MoveTo({22, 10});
    EXPECT_EQ(Bar->HoverIndex(), -1);
}

TEST_F(LayoutTest, TheCaptionStartsAfterTheControlBoxAndFitsBeforeTheButtons)
{
    const QString Short = QStringLiteral("Netvane");
    const TSize Size = TextSize(Short);
    // The caption is centred vertically in the button row: ButtonTop plus half of the spare
    // height.
    const int Y = ButtonTop + (Frame - Size.cy) / 2;
    struct Case
    {
        const char *Name;
        std::function<void()> Set;
        int LX;
    };
    // By default the control box at 1, 20 wide, plus 5 gives 26; a left offset of 4 moves the box
    // to 5 and the caption to 30.
    const Case Cases[] = {
        {"after the control box and 5 pixels", [] {}, 26},
        {"no control box", [this] { Button(kivControlBox)->SetVisible(false); }, 1},
        {"no control box and no room before it: 6",
         [this] {
             Button(kivControlBox)->SetVisible(false);
             Bar->SetLeftBtnXOffset(-1);
         },
         6},
        {"the application icon instead: 21", [this] { Bar->SetDrawAppIcon(true); }, 22},
        {"left offset", [this] { Bar->SetLeftBtnXOffset(4); }, 30},
    };
    Bar->SetCaption(Short);
    for (const Case &C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Set();
        const QRect Ink = Caption(Surface());
        ASSERT_FALSE(Ink.isEmpty());
        // The ink may start up to two pixels right of LX, allowing for the glyph's side bearing.
        EXPECT_GE(Ink.left(), C.LX);
        EXPECT_LE(Ink.left(), C.LX + 2);
        EXPECT_LE(Ink.right(), C.LX + Size.cx);
        EXPECT_GE(Ink.top(), Y);
        EXPECT_LE(Ink.bottom(), Y + Size.cy - 1);
        // Each case's settings are undone before the next case.
        Button(kivControlBox)->SetVisible(true);
        Bar->SetDrawAppIcon(false);
        Bar->SetLeftBtnXOffset(0);
    }
}

TEST_F(LayoutTest, ALongCaptionIsShortenedWithAnEllipsisToTheRoomLeft)
{
    // The room is 337 - 26: from the control box to the minimise button.
    Bar->SetCaption(QString(1000, QLatin1Char('W')));
    QRect Ink = Caption(Surface());
    ASSERT_FALSE(Ink.isEmpty());
    // 336 is the last column before the minimise button at 337.
    EXPECT_LE(Ink.right(), 336);
    // The ink ends less than one W short of the limit, so the cut removed no more than it had to.
    EXPECT_GT(Ink.right(), 336 - TextSize(QStringLiteral("W")).cx) << "no more was cut than needed";
    // The ellipsis: three dots on the baseline end the text, lower than the letters' tops.
    const QImage S = Surface();
    // A column 3 pixels wide at the ink's right end; its ink starts lower than the letters' tops,
    // so it shows dots rather than a W.
    const QRect Dots = InkBox(S, QRect(Ink.right() - 2, 0, 3, 24), {clBlack});
    EXPECT_GT(Dots.top(), Ink.top() + 3);

    // Resizing finds the room again.
    Form->SetClientWidth(300);
    Ink = Caption(Surface());
    // At width 300 minimise moves to 237, so the caption ends by 236.
    EXPECT_LE(Ink.right(), 236);

    // No room even for the ellipsis: nothing is written.
    Bar->SetLeftBtnXOffset(330);
    EXPECT_TRUE(Caption(Surface()).isEmpty());
}

TEST_F(LayoutTest, AnEmptyCaptionWritesNothing)
{
    Bar->SetCaption(QString());
    EXPECT_TRUE(Caption(Surface()).isEmpty());
}

TEST_F(LayoutTest, RightToLeftOnAMiddleEastSystemEndsTheCaptionTenPixelsBeforeTheButtons)
{
    Bar->SetCaption(QStringLiteral("Netvane"));
    const int Width = TextSize(Bar->Caption()).cx;
    Bar->SetBiDiMode(bdRightToLeft);
    QRect Ink = Caption(Surface());
    // Without the Middle East locale the caption stays at the left, near 26.
    EXPECT_LE(Ink.left(), 27) << "right to left alone is not enough";
    SysLocale.MiddleEast = true;
    Ink = Caption(Surface());
    // The caption ends 10 pixels before minimise at 337, with up to two pixels of bearing, and
    // starts no earlier than its width allows.
    EXPECT_GE(Ink.left(), 337 - Width - 10);
    EXPECT_LE(Ink.right(), 337 - 10 - 1);
    EXPECT_GE(Ink.right(), 337 - 10 - 3);
}

TEST_F(LayoutTest, AnInactiveFormWritesTheCaptionInTheInactiveCaptionColour)
{
    Bar->SetCaption(QStringLiteral("HHHH"));
    const auto Has = [](const QImage &S, TColor Color) { return !BoxOf(S, Color).isEmpty(); };
    QImage S = Surface();
    EXPECT_TRUE(Has(S, clWhite));
    // Deactivating changes only the colour the caption is painted in.
    Bar->SetActive(false);
    S = Surface();
    EXPECT_FALSE(Has(S, clWhite));
    EXPECT_TRUE(Has(S, clInactiveCaption));
    EXPECT_EQ(Bar->Font()->Color(), clWhite) << "only the paint's colour changes";
}

} // namespace
} // namespace TitleBarTest
