// TkivForm: the host window's frame painted through its window DC, the window region with rounded corners,
// and the panel's own background.

#include "skin/frame/Kivform.h"

#include "framework/forms/Forms.h"
#include "skin/theme/Kivpublic.h"

namespace {

void Fill(TCanvas *ACanvas, TColor Color, const TRect &R)
{
    ACanvas->Brush()->SetColor(Color);
    ACanvas->FillRect(R);
}

struct TTitlePictures
{
    TBitmap *L = nullptr;
    TBitmap *R = nullptr;
    TBitmap *C = nullptr;
};

TTitlePictures TitlePictures(const TkivTitleBar *Bar)
{
    TTitlePictures P;
    Bar->GetLeftImage(P.L);
    Bar->GetRightImage(P.R);
    Bar->GetCenterImage(P.C);
    return P;
}

} // namespace

void TkivForm::PaintFormBorder()
{
    if (FTearDown || !FHostForm || !FHostForm->HandleAllocated() || (HostMinimized() && !IsDesigning()))
        return;
    const HWND Wnd = FHostForm->Handle();
    const HDC DC = GetWindowDC(Wnd);
    {
        TAutoFree<TCanvas> Canvas(TCanvas::Create());
        TCanvasDCScope Scope(Canvas.get(), DC);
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
    // 1.
    Fill(ACanvas, FBorderColor, Rect(0, 0, BW, H));
    Fill(ACanvas, FBorderColor, Rect(0, H - BW, W, H));
    Fill(ACanvas, FBorderColor, Rect(W - BW, 0, W, H));
    // 2.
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
    // 3.
    if (TitleBarVisible() && FTitleBar->CanPaint() && BW < 4) {
        const TTitlePictures P = TitlePictures(FTitleBar);
        TAutoFree<TBitmap> B(TBitmap::Create());
        // The pictures' keyed-out corners inside the region show the border colour.
        B->SetSize(3 - BW, P.L->Height());
        Fill(B->Canvas(), FBorderColor, Rect(0, 0, B->Width(), B->Height()));
        B->Canvas()->Draw(0, 0, P.L);
        ACanvas->Draw(BW, 0, B.get());
        Fill(B->Canvas(), FBorderColor, Rect(0, 0, B->Width(), B->Height()));
        if (P.R->Width() >= 3)
            B->Canvas()->Draw(2 - P.R->Width(), 0, P.R);
        else
            B->Canvas()->StretchDraw(Rect(0, 0, B->Width(), B->Height()), P.R);
        ACanvas->Draw(W - 3, 0, B.get());
        B->SetSize(W - 5, 3);
        Fill(B->Canvas(), FBorderColor, Rect(0, 0, B->Width(), B->Height()));
        B->Canvas()->Draw(-2, 0, P.L);
        const int E = P.L->Width() - 2;
        const int S = B->Width() - P.R->Width() + 3;
        B->Canvas()->Draw(S, 0, P.R);
        B->Canvas()->StretchDraw(Rect(E, 0, S, P.C->Height()), P.C);
        ACanvas->Draw(2, 0, B.get());
        const int Rc = RoundCorner();
        if (BW == 1 && Rc == 11 && !IsDesigning()) {
            ACanvas->Pen()->SetColor(FBorderColor);
            ACanvas->Arc(W - 2 * Rc + 1, -1, W + 1, 2 * Rc - 1, W + 1, Rc - 1, W - Rc + 1, -1);
            ACanvas->Arc(-1, -1, 2 * Rc - 1, 2 * Rc - 1, Rc - 1, -1, -1, Rc - 1);
        }
    } else if (!TitleBarVisible()) {
        // 4.
        Fill(ACanvas, FBorderColor, Rect(0, 0, W, 1));
        Fill(ACanvas, Color(), Rect(BW, 1, W - BW, 3));
    }
}

void TkivForm::PaintBorderWithSide(TCanvas *ACanvas, int W, int H)
{
    const int SW = FSideBorder->Width();
    const int TH = TitleBarVisible() ? FTitleBar->Height() : 0;
    // 1.
    int BH = 0;
    TAutoFree<TBitmap> Picture(TBitmap::Create());
    if (FFileTheme)
        FFileTheme->GetBitmap(FormBottomBorderImage, Picture.get());
    if (!Picture->Empty()) {
        const int Height = Picture->Height();
        SpitDrawHorizontal(Picture.get(), ACanvas, Rect(0, H - Height, W, H), true, false);
        BH = Height;
    }
    // 2.
    TAutoFree<TBitmap> Left(TBitmap::Create());
    if (FFileTheme)
        FFileTheme->GetBitmap(FormLeftBorderImage, Left.get());
    ACanvas->StretchDraw(Rect(0, TH, SW, H - BH), Left.get());
    ACanvas->StretchDraw(Rect(W - SW, TH, W, H - BH), FSideBorder);
    // 3.
    Fill(ACanvas, Color(), Rect(SW, TH, SW + 1, H - BH));
    Fill(ACanvas, Color(), Rect(SW + 1, H - BH - 1, W - SW - 1, H - BH));
    Fill(ACanvas, Color(), Rect(W - SW - 1, TH, W - SW, H - BH));
    // 4.
    if (FMenuBar && FMenuBar->Visible()) {
        const int M = FMenuBar->Height();
        Fill(ACanvas, FMenuBar->Color(), Rect(SW, TH, SW + 1, TH + 3 + M));
        Fill(ACanvas, FMenuBar->Color(), Rect(W - SW - 1, TH + 3, W - SW, TH + 3 + M));
    }
    // 5.
    if (TitleBarVisible() && FTitleBar->CanPaint()) {
        const TTitlePictures P = TitlePictures(FTitleBar);
        TAutoFree<TBitmap> B(TBitmap::Create());
        B->SetSize(SW + 2, P.L->Height());
        B->Canvas()->Draw(0, 0, P.L);
        ACanvas->Draw(0, 0, B.get());
        if (P.R->Width() < B->Width())
            B->Canvas()->StretchDraw(Rect(0, 0, B->Width(), B->Height()), P.R);
        else
            B->Canvas()->Draw(B->Width() - P.R->Width(), 0, P.R);
        ACanvas->Draw(W - B->Width(), 0, B.get());
        B->SetSize(W - 2 * SW, 3);
        B->Canvas()->Draw(1 - SW, 0, P.L);
        const int E = P.L->Width() - SW;
        const int S = B->Width() + SW - P.R->Width();
        B->Canvas()->Draw(S, 0, P.R);
        B->Canvas()->StretchDraw(Rect(E, 0, S, P.C->Height()), P.C);
        ACanvas->Draw(SW, 0, B.get());
    } else {
        // 6.
        Fill(ACanvas, FMenuBar ? FMenuBar->Color() : FHostForm->Color(), Rect(SW, 0, W - SW, 3));
    }
}

void TkivForm::RegionWindow()
{
    if (IsDesigning() || FTearDown || !FHostForm || !FHostForm->HandleAllocated())
        return;
    const int W = FHostForm->Width(), H = FHostForm->Height();
    const int H2 = H / 2;
    // 1.
    const int Rc = RoundCorner();
    int Rb = RoundCornerBottom();
    if (Rb == -1)
        Rb = 0;
    // 2.
    HRGN Top = CreateRoundRectRgn(0, 0, W + 1, H2 + 1, Rc, Rc);
    HRGN TopLeft = CreateRectRgn(0, H2, 2 * Rc, H2 - 2 * Rc);
    HRGN TopRight = CreateRectRgn(W, H2, W - 2 * Rc, H2 - 2 * Rc);
    CombineRgn(Top, Top, TopLeft, RGN_OR);
    CombineRgn(Top, Top, TopRight, RGN_OR);
    // 3.
    HRGN Bottom = CreateRoundRectRgn(0, H2, W + 1, H + 1, Rb, Rb);
    HRGN BottomLeft = CreateRectRgn(0, H2, 2 * Rb, H2 + 2 * Rb);
    HRGN BottomRight = CreateRectRgn(W, H2, W - 2 * Rb, H2 + 2 * Rb);
    CombineRgn(Bottom, Bottom, BottomLeft, RGN_OR);
    CombineRgn(Bottom, Bottom, BottomRight, RGN_OR);
    // 4.
    CombineRgn(Top, Top, Bottom, RGN_OR);
    for (HRGN Part : {TopLeft, TopRight, Bottom, BottomLeft, BottomRight})
        DeleteObject(Part);
    // 5.
    SetWindowRgn(FHostForm->Handle(), Top, TRUE);
}

void TkivForm::Paint()
{
    if (FTearDown)
        return;
    const TRect R = ClientRect();
    if (FUIStyle == MacOS || FUIStyle == Protein) {
        TAutoFree<TBitmap> Pattern(TBitmap::Create());
        Pattern->LoadFromResourceName(
            HInstance, FUIStyle == MacOS ? QStringLiteral("MACOS_FORM_BACKGROUND") : QStringLiteral("PROTEIN_FORM_BACKGROUND"));
        TAutoFree<TBitmap> Work(TBitmap::Create());
        Work->SetSize(Width(), Height());
        Work->Canvas()->Brush()->SetBitmap(Pattern.get());
        Work->Canvas()->FillRect(R);
        Work->Canvas()->Brush()->SetBitmap(nullptr);
        BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), Work->Canvas()->Handle(), 0, 0, SRCCOPY);
    } else {
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(R);
    }
    PaintFormBorder();
}
