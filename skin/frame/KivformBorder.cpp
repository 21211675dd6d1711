// TkivForm: the host window's frame painted through its window DC, the window region with rounded corners,
// and the panel's own background.

#include "skin/frame/Kivform.h"

#include "framework/forms/Forms.h"
#include "skin/theme/Kivpublic.h"

namespace {

// Leaves the canvas brush set to Color.
void Fill(TCanvas *ACanvas, TColor Color, const TRect &R)
{
    ACanvas->Brush()->SetColor(Color);
    ACanvas->FillRect(R);
}

// Ground: what the pictures' keyed-out corners show inside the window region, the border colour.
struct TTitlePictures
{
    TBitmap *L = nullptr;
    TBitmap *R = nullptr;
    TBitmap *C = nullptr;
    TColor Ground = clBlack;
};

void Clear(TBitmap *B, TColor Color)
{
    Fill(B->Canvas(), Color, Rect(0, 0, B->Width(), B->Height()));
}

// Only the three picture pointers come from the title bar's getters; Ground is the given colour.
TTitlePictures TitlePictures(const TkivTitleBar *Bar, TColor Ground)
{
    TTitlePictures P;
    P.Ground = Ground;
    Bar->GetLeftImage(P.L);
    Bar->GetRightImage(P.R);
    Bar->GetCenterImage(P.C);
    return P;
}

// The side columns a border BW wide leaves of the three-pixel frame, as tall as the left picture: the left
// picture's first columns, the right one's last.
void PaintTitleEnds(TCanvas *ACanvas, const TTitlePictures &P, int W, int BW)
{
    // The strip is 3 - BW columns wide. With BW 1 it is 2 columns: the left picture's columns 0
    // and 1 land at x 1. A 10-pixel right picture is drawn at -8, so its columns 8 and 9 fill the
    // strip, which is then placed at W - 3. A right picture narrower than 3 is stretched over the
    // strip instead.
    TAutoFree<TBitmap> B(TBitmap::Create());
    B->SetSize(3 - BW, P.L->Height());
    Clear(B.get(), P.Ground);
    B->Canvas()->Draw(0, 0, P.L);
    ACanvas->Draw(BW, 0, B.get());
    Clear(B.get(), P.Ground);
    if (P.R->Width() >= 3)
        B->Canvas()->Draw(2 - P.R->Width(), 0, P.R);
    else
        B->Canvas()->StretchDraw(Rect(0, 0, B->Width(), B->Height()), P.R);
    ACanvas->Draw(W - 3, 0, B.get());
}

// The pictures' first three rows on a strip Width wide at X: the left one moved by Shift, the right one from
// RightStart, the middle one stretched from LeftEnd to it.
void PaintTitleTop(TCanvas *ACanvas, const TTitlePictures &P, int X, int Width, int Shift, int LeftEnd, int RightStart)
{
    TAutoFree<TBitmap> B(TBitmap::Create());
    B->SetSize(Width, 3);
    Clear(B.get(), P.Ground);
    B->Canvas()->Draw(Shift, 0, P.L);
    B->Canvas()->Draw(RightStart, 0, P.R);
    // The middle picture is stretched to its full height into a bitmap 3 rows high, so only its
    // top three rows show.
    B->Canvas()->StretchDraw(Rect(LeftEnd, 0, RightStart, P.C->Height()), P.C);
    ACanvas->Draw(X, 0, B.get());
}

// Beside a side picture of width SW: the left picture's first SW + 2 columns, the right one's last.
void PaintTitleSides(TCanvas *ACanvas, const TTitlePictures &P, int W, int SW)
{
    TAutoFree<TBitmap> B(TBitmap::Create());
    B->SetSize(SW + 2, P.L->Height());
    Clear(B.get(), P.Ground);
    B->Canvas()->Draw(0, 0, P.L);
    ACanvas->Draw(0, 0, B.get());
    Clear(B.get(), P.Ground);
    // A right picture narrower than the strip is stretched; otherwise its last SW + 2 columns are
    // copied.
    if (P.R->Width() < B->Width())
        B->Canvas()->StretchDraw(Rect(0, 0, B->Width(), B->Height()), P.R);
    else
        B->Canvas()->Draw(B->Width() - P.R->Width(), 0, P.R);
    ACanvas->Draw(W - B->Width(), 0, B.get());
}

} // namespace

void TkivForm::PaintFormBorder()
{
    // Nothing is painted during tear-down, without a host window, or while the host is minimised
    // at run time.
    if (FTearDown || !FHostForm || !FHostForm->HandleAllocated() || (HostMinimized() && !IsDesigning()))
        return;
    const HWND Wnd = FHostForm->Handle();
    // The window DC covers the non-client area, so coordinates start at the window's outer corner.
    // The canvas scope ends before ReleaseDC, so the canvas lets go of the DC first.
    const HDC DC = GetWindowDC(Wnd);
    {
        TAutoFree<TCanvas> Canvas(TCanvas::Create());
        TCanvasDCScope Scope(Canvas.get(), DC);
        // The path with side pictures is taken only when a file theme supplied a left picture.
        if (FSideBorder)
            PaintBorderWithSide(Canvas.get(), FHostForm->Width(), FHostForm->Height());
        else
            PaintBorderWithoutSide(Canvas.get(), FHostForm->Width(), FHostForm->Height());
    }
    ReleaseDC(Wnd, DC);
}

void TkivForm::PaintBorderWithoutSide(TCanvas *ACanvas, int W, int H)
{
    const int BW = FBorderWidth;
    const int TB = GetTitleBarHeight();
    // Bands BW wide in the border colour run down both sides and along the bottom.
    Fill(ACanvas, FBorderColor, Rect(0, 0, BW, H));
    Fill(ACanvas, FBorderColor, Rect(0, H - BW, W, H));
    Fill(ACanvas, FBorderColor, Rect(W - BW, 0, W, H));
    // For borders under 4 pixels, the rest of the three-pixel band below the title bar takes the
    // panel colour. Beside a visible menu bar, that band takes the menu bar's colour from T + 3
    // down for the bar's height.
    if (BW < 4) {
        Fill(ACanvas, Color(), Rect(BW, TB, 3, H - BW));
        Fill(ACanvas, Color(), Rect(BW, H - 3, W - BW, H - BW));
        Fill(ACanvas, Color(), Rect(W - 3, TB, W - BW, H - BW));
        if (FMenuBar && FMenuBar->Visible()) {
            const int T = FTitleBar->Height(), M = FMenuBar->Height();
            Fill(ACanvas, FMenuBar->Color(), Rect(BW, T + 3, 3, T + 3 + M));
            Fill(ACanvas, FMenuBar->Color(), Rect(W - 3, T + 3, W - BW, T + 3 + M));
        }
    }
    if (TitleBarVisible() && FTitleBar->CanPaint() && BW < 4) {
        const TTitlePictures P = TitlePictures(FTitleBar, FBorderColor);
        PaintTitleEnds(ACanvas, P, W, BW);
        // With W 400, the top strip starts at x 2 and is 395 wide. The left picture is shifted 2
        // to the left, the right one starts at 398 minus its width, and the middle one fills the
        // gap between them.
        const int Width = W - 5;
        PaintTitleTop(ACanvas, P, 2, Width, -2, P.L->Width() - 2, Width - P.R->Width() + 3);
        const int Rc = RoundCorner();
        // Only at run time, with a 1-pixel border and a corner of 11, are the top corners traced
        // with arcs in the border colour.
        if (BW == 1 && Rc == 11 && !IsDesigning()) {
            ACanvas->Pen()->SetColor(FBorderColor);
            ACanvas->Arc(W - 2 * Rc + 1, -1, W + 1, 2 * Rc - 1, W + 1, Rc - 1, W - Rc + 1, -1);
            ACanvas->Arc(-1, -1, 2 * Rc - 1, 2 * Rc - 1, Rc - 1, -1, -1, Rc - 1);
        }
    } else if (!TitleBarVisible()) {
        Fill(ACanvas, FBorderColor, Rect(0, 0, W, 1));
        Fill(ACanvas, Color(), Rect(BW, 1, W - BW, 3));
    }
}

void TkivForm::PaintBorderWithSide(TCanvas *ACanvas, int W, int H)
{
    const int SW = FSideBorder->Width();
    const int TH = TitleBarVisible() ? FTitleBar->Height() : 0;
    // The bottom is painted first to learn its height, so the side pictures are stretched from the
    // title bar's bottom down to the top of the bottom picture.
    const int BH = PaintBottomPicture(ACanvas, W, H);
    TAutoFree<TBitmap> Left(TBitmap::Create());
    if (FFileTheme)
        FFileTheme->GetBitmap(FormLeftBorderImage, Left.get());
    // The left side gets the theme's picture as loaded; the right side gets the turned copy.
    ACanvas->StretchDraw(Rect(0, TH, SW, H - BH), Left.get());
    ACanvas->StretchDraw(Rect(W - SW, TH, W, H - BH), FSideBorder);
    // One-pixel lines in the panel colour run inside both side pictures and along the top of the
    // bottom picture.
    Fill(ACanvas, Color(), Rect(SW, TH, SW + 1, H - BH));
    Fill(ACanvas, Color(), Rect(SW + 1, H - BH - 1, W - SW - 1, H - BH));
    Fill(ACanvas, Color(), Rect(W - SW - 1, TH, W - SW, H - BH));
    if (FMenuBar && FMenuBar->Visible()) {
        const int M = FMenuBar->Height();
        Fill(ACanvas, FMenuBar->Color(), Rect(SW, TH, SW + 1, TH + 3 + M));
        Fill(ACanvas, FMenuBar->Color(), Rect(W - SW - 1, TH + 3, W - SW, TH + 3 + M));
    }
    if (TitleBarVisible() && FTitleBar->CanPaint()) {
        const TTitlePictures P = TitlePictures(FTitleBar, FBorderColor);
        PaintTitleSides(ACanvas, P, W, SW);
        const int Width = W - 2 * SW;
        PaintTitleTop(ACanvas, P, SW, Width, 1 - SW, P.L->Width() - SW, Width + SW - P.R->Width());
    } else {
        // Without a visible title bar, the top three rows between the side pictures take the menu
        // bar's colour when a menu bar exists, otherwise the host's colour.
        Fill(ACanvas, FMenuBar ? FMenuBar->Color() : FHostForm->Color(), Rect(SW, 0, W - SW, 3));
    }
}

// The theme's bottom picture along the bottom edge; answers its height, 0 without one.
int TkivForm::PaintBottomPicture(TCanvas *ACanvas, int W, int H)
{
    TAutoFree<TBitmap> Picture(TBitmap::Create());
    if (FFileTheme)
        FFileTheme->GetBitmap(FormBottomBorderImage, Picture.get());
    // With no bottom picture, 0 lets the side pictures reach the window's bottom edge.
    if (Picture->Empty())
        return 0;
    const int Height = Picture->Height();
    SpitDrawHorizontal(Picture.get(), ACanvas, Rect(0, H - Height, W, H), true, false);
    return Height;
}

void TkivForm::RegionWindow()
{
    // No region is set at design time, during tear-down, or without a host window.
    if (IsDesigning() || FTearDown || !FHostForm || !FHostForm->HandleAllocated())
        return;
    const int W = FHostForm->Width(), H = FHostForm->Height();
    // The region joins two halves: the top one rounded by Rc and the bottom one by Rb, with an Rb
    // of -1 taken as 0. The extra rectangles square off the corners each half rounds where the two
    // halves meet.
    const int H2 = H / 2;
    const int Rc = RoundCorner();
    int Rb = RoundCornerBottom();
    if (Rb == -1)
        Rb = 0;
    HRGN Top = CreateRoundRectRgn(0, 0, W + 1, H2 + 1, Rc, Rc);
    HRGN TopLeft = CreateRectRgn(0, H2, 2 * Rc, H2 - 2 * Rc);
    HRGN TopRight = CreateRectRgn(W, H2, W - 2 * Rc, H2 - 2 * Rc);
    CombineRgn(Top, Top, TopLeft, RGN_OR);
    CombineRgn(Top, Top, TopRight, RGN_OR);
    HRGN Bottom = CreateRoundRectRgn(0, H2, W + 1, H + 1, Rb, Rb);
    HRGN BottomLeft = CreateRectRgn(0, H2, 2 * Rb, H2 + 2 * Rb);
    HRGN BottomRight = CreateRectRgn(W, H2, W - 2 * Rb, H2 + 2 * Rb);
    CombineRgn(Bottom, Bottom, BottomLeft, RGN_OR);
    CombineRgn(Bottom, Bottom, BottomRight, RGN_OR);
    CombineRgn(Top, Top, Bottom, RGN_OR);
    // The helper regions are deleted. Top is not deleted, because SetWindowRgn hands its region
    // over to the system.
    for (HRGN Part : {TopLeft, TopRight, Bottom, BottomLeft, BottomRight})
        DeleteObject(Part);
    SetWindowRgn(FHostForm->Handle(), Top, TRUE);
}

void TkivForm::Paint()
{
    if (FTearDown)
        return;
    const TRect R = ClientRect();
    // MacOS and Protein tile a resource pattern through a bitmap brush into an off-screen bitmap,
    // then copy it in one BitBlt. Every other style fills the client rectangle with the panel
    // colour.
    if (FUIStyle == MacOS || FUIStyle == Protein) {
        TAutoFree<TBitmap> Pattern(TBitmap::Create());
        Pattern->LoadFromResourceName(
            HInstance, FUIStyle == MacOS ? QStringLiteral("MACOS_FORM_BACKGROUND") : QStringLiteral("PROTEIN_FORM_BACKGROUND"));
        TAutoFree<TBitmap> Work(TBitmap::Create());
        Work->SetSize(Width(), Height());
        Work->Canvas()->Brush()->SetBitmap(Pattern.get());
        Work->Canvas()->FillRect(R);
        // The brush lets go of the pattern before the pattern bitmap is freed.
        Work->Canvas()->Brush()->SetBitmap(nullptr);
        BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), Work->Canvas()->Handle(), 0, 0, SRCCOPY);
    } else {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(R);
    }
    // Each panel paint also repaints the host's frame, since the non-client band is painted only
    // by this code.
    PaintFormBorder();
}
