/*
 * Builds, themes, lays out and paints the skinned caption bar, and turns its mouse input into
 * button actions on the parent form. Theme changes go through SetUIStyle, which rebuilds the three
 * sections and restyles the buttons and window menu from a TkivThemeSource. Each Paint draws into
 * an off-screen bitmap: sections first, then LayOutButtons places the buttons from the right edge,
 * the hover state is stored, and the caption is fitted into the room between the left and right
 * buttons. The mouse handlers act on the hover index that the last paint stored, so a click acts
 * on the button that was drawn under the pointer.
 */
#include "skin/frame/Kivtitlebar.h"

#include "framework/forms/Forms.h"
#include "platform/Icon.h"
#include "skin/frame/Kivthemesource.h"
#include "skin/theme/Kivpublic.h"

#include <algorithm>

namespace {

// Theme items the bar reads.
constexpr int TitleBarButtonImage = 5;
// Indexes into the theme's item tables. The same index serves a file theme and a built-in style
// through TkivThemeSource.
constexpr int TitleBarButtonLeftOffsetInt = 7;
constexpr int TitleBarButtonRightOffsetInt = 8;
constexpr int TitleBarButtonTopInt = 9;
constexpr int TitleBarLeftImage = 10;
constexpr int TitleBarClientImage = 11;
constexpr int TitleBarRightImage = 12;
constexpr int FormMinWidthInt = 13;
constexpr int FormRoundCornerInt = 14;
constexpr int ControlFontColor = 27;
constexpr int TitleBarFontColor = 44;
constexpr int FormBottomRoundCornerInt = 47;

// Inside a frame the pictures reach three rows up into the window frame, which paints them.
constexpr int FrameOverlap = 3;
// Side of the application icon drawn in place of the control box picture; LayOutButtons reserves
// it plus 5 pixels on the left.
constexpr int AppIconSize = 16;
const QString Ellipsis = QStringLiteral("...");

// The class or one of its ancestors is named so (the frame classes are not known to this unit).
bool IsA(const TObject *Obj, QLatin1String ClassName)
{
    // Walks from the object's own class up through every ancestor, comparing names without regard
    // to case. A null object gives false.
    for (TClass C = Obj ? Obj->ClassType() : nullptr; C; C = C->Parent())
        if (C->Name().compare(ClassName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// File themes whose controls write in these dark colours get a black caption.
bool DarkControlFont(TColor Color)
{
    // The colours are compared exactly, so a colour that differs in any bit does not count as
    // dark.
    return Color == 0x00010000 || Color == 0x00040000 || Color == 0x00030000 || Color == 0x00050000;
}

void DrawGraphic(TCanvas *ACanvas, int X, int Y, TPicture *Picture)
{
    // A picture with no graphic draws nothing.
    if (Picture->Graphic())
        ACanvas->Draw(X, Y, Picture->Graphic());
}

// The application's icon at 16 x 16, or null.
HICON ApplicationIcon16()
{
    // A new handle is loaded on each call; the caller must destroy it, as DrawAppIconAt does.
    return LoadImageA(HInstance, "MAINICON", IMAGE_ICON, AppIconSize, AppIconSize, LR_DEFAULTCOLOR);
}

} // namespace

KIV_PUBLISHED(TkivTitleBar)
{
    // AutoSize is published through SetAutoSize2, so setting it also recomputes the height from
    // section 0's picture. FormActive is written through SetActive.
    Property("Custom", &TkivTitleBar::Custom, &TkivTitleBar::SetCustom).Default(false);
    Property("FileTheme", &TkivTitleBar::FileTheme, &TkivTitleBar::SetFileTheme);
    Property("UIStyle", &TkivTitleBar::UIStyle, &TkivTitleBar::SetUIStyle);
    Property("AutoSize", &TkivTitleBar::AutoSize, &TkivTitleBar::SetAutoSize2).Default(false);
    Property("BiDiMode", &TkivTitleBar::BiDiMode, &TkivTitleBar::SetBiDiMode).Default(bdLeftToRight);
    Property("Height", &TkivTitleBar::Height, &TkivTitleBar::SetHeight);
    Property("Sections", &TkivTitleBar::Sections, &TkivTitleBar::SetSections);
    Property("Buttons", &TkivTitleBar::Buttons, &TkivTitleBar::SetButtons);
    Property("ButtonInterval", &TkivTitleBar::ButtonInterval, &TkivTitleBar::SetButtonInterval).Default(0);
    Property("Caption", &TkivTitleBar::Caption, &TkivTitleBar::SetCaption);
    Property("Font", &TkivTitleBar::Font, &TkivTitleBar::SetFont);
    Property("FormActive", &TkivTitleBar::FormActive, &TkivTitleBar::SetActive).Default(true);
    Property("LeftBtnXOffset", &TkivTitleBar::LeftBtnXOffset, &TkivTitleBar::SetLeftBtnXOffset).Default(0);
    Property("RightBtnXOffset", &TkivTitleBar::RightBtnXOffset, &TkivTitleBar::SetRightBtnXOffset).Default(0);
    Property("DrawAppIcon", &TkivTitleBar::DrawAppIcon, &TkivTitleBar::SetDrawAppIcon).Default(false);
    Property("RoundCorner", &TkivTitleBar::RoundCorner, &TkivTitleBar::SetRoundCorner);
    Property("RoundCornerBottom", &TkivTitleBar::RoundCornerBottom, &TkivTitleBar::SetRoundCornerBottom);
    Property("OnCustomBtnsClick", &TkivTitleBar::OnCustomBtnsClick, &TkivTitleBar::OnCustomBtnsClick);
    Property("OnHelpBtnClick", &TkivTitleBar::OnHelpBtnClick, &TkivTitleBar::OnHelpBtnClick);
    Property("OnResize", &TkivTitleBar::OnResize, &TkivTitleBar::OnResize);
}

// ---- creation --------------------------------------------------------------------------------------------

void TkivTitleBar::Construct(TComponent *AOwner)
{
    inherited::Construct(AOwner);
    // The bar draws its own contents, so it takes no child controls.
    FControlStyle.Exclude(csAcceptsControls);
    SetAlign(alTop);
    // Sections and buttons are collections owned by the bar. The menu has no owner component and
    // is freed in the destructor.
    FSections = TkivTitleBarSections::Create(this);
    FButtons = TkivTitleBarButtons::Create(this);
    FTitleMenu = TkivTitleBarPopupMenu::Create(nullptr);
    FTitleMenu->SetTitleBar(this);
    SetParentBiDiMode(true);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetStyle(TFontStyles{fsBold});
    Font()->SetColor(clWhite);
    // Right-hand buttons are laid out from the right edge in collection order, so Close sits
    // outermost, then Max, then Min. The control box goes on the left.
    for (TkivTitleBarBtnType Type : {kivControlBox, kivClose, kivMax, kivMin})
        FButtons->Add()->SetButtonType(Type);
    // SetUIStyle builds the sections, so a new bar has its three pictures at once, since Custom
    // starts false.
    SetUIStyle(GetKIVFormStyle(AOwner));
}

TkivTitleBar::~TkivTitleBar()
{
    // FreeAndNil leaves FButtons null, which the null check in Notification's button loop relies
    // on during teardown.
    FreeAndNil(FButtons);
    FreeAndNil(FSections);
    FreeAndNil(FTitleMenu);
}

void TkivTitleBar::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    // The background is never erased, because Paint covers the whole bar from its off-screen
    // bitmap.
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE: ForwardToForm(Message); break;
    case CM_DESIGNHITTEST: CMDesignHitTest(Message); break;
    case CM_MOUSELEAVE: MouseOut(Message); break;
    default: inherited::Dispatch(Message); break;
    }
}

void TkivTitleBar::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    // Only removals matter: a control-box menu or file theme that is being freed must not stay
    // referenced.
    if (Operation != opRemove || !AComponent)
        return;
    // FButtons may already be null during destruction, hence the check in the loop condition.
    for (int I = 0; FButtons && I < FButtons->Count(); ++I)
        if (FButtons->Items(I)->ControlBoxMenu() == AComponent)
            FButtons->Items(I)->SetControlBoxMenu(nullptr);
    if (AComponent == FFileTheme) {
        FFileTheme = nullptr;
        // Losing the file theme falls back to the DeepBlue style, which rebuilds the pictures.
        SetUIStyle(DeepBlue);
    }
}

// ---- where the bar is ------------------------------------------------------------------------------------

TCustomForm *TkivTitleBar::ParentForm() const
{
    return GetParentForm(const_cast<TkivTitleBar *>(this));
}

bool TkivTitleBar::InForm() const
{
    // Class names are matched by text. An MDI frame counts through the owner and a plain frame
    // through the parent. A bar without a parent is never in a form.
    return Parent() && (IsA(Parent(), QLatin1String("TkivForm")) || IsA(Owner(), QLatin1String("TkivMDIForm")));
}

bool TkivTitleBar::InMDIForm() const
{
    return Parent() && IsA(Owner(), QLatin1String("TkivMDIForm"));
}

bool TkivTitleBar::ReadsRightToLeft() const
{
    return BiDiMode() == bdRightToLeft && SysLocale.MiddleEast;
}

int TkivTitleBar::SideBorderWidth() const
{
    TCustomForm *Form = ParentForm();
    // A form without the skinned frame answers 0, and a bar with no parent form gets 0 as well.
    return Form ? int(SendMessage(Form->Handle(), MSG_SIDE_BORDER_WIDTH, 0, 0)) : 0;
}

bool TkivTitleBar::CanPaint() const
{
    // Painting needs exactly three sections with picture objects, as ApplyTheme builds them.
    if (!FSections || FSections->Count() != 3)
        return false;
    for (int I = 0; I < 3; ++I)
        if (!FSections->Items(I)->Picture())
            return false;
    return true;
}

void TkivTitleBar::GetLeftImage(TBitmap *&Bitmap) const
{
    // Sections sit in the order ApplyTheme adds them: left, right, middle. So index 1 is the right
    // image and index 2 the centre.
    if (FSections->Count() >= 1)
        Bitmap = FSections->Items(0)->Picture()->Bitmap();
}

void TkivTitleBar::GetRightImage(TBitmap *&Bitmap) const
{
    if (FSections->Count() >= 2)
        Bitmap = FSections->Items(1)->Picture()->Bitmap();
}

void TkivTitleBar::GetCenterImage(TBitmap *&Bitmap) const
{
    if (FSections->Count() >= 3)
        Bitmap = FSections->Items(2)->Picture()->Bitmap();
}

// ---- properties ------------------------------------------------------------------------------------------

void TkivTitleBar::SetAutoSize2(bool Value)
{
    inherited::SetAutoSize(Value);
    // With no sections there is no picture height to follow, so AutoSize is switched back off.
    // Example: a left picture 30 rows tall gives a height of 27 inside a frame and 30 outside one.
    if (FSections->Count() == 0) {
        inherited::SetAutoSize(false);
        return;
    }
    SetHeight(std::max(0, FSections->Items(0)->Picture()->Height() - (InForm() ? FrameOverlap : 0)));
}

void TkivTitleBar::SetSections(TkivTitleBarSections *Value)
{
    // Assign copies the items into the bar's own collection; the bar keeps its own instance.
    FSections->Assign(Value);
}

void TkivTitleBar::SetButtons(TkivTitleBarButtons *Value)
{
    FButtons->Assign(Value);
}

void TkivTitleBar::SetButtonInterval(int Value)
{
    FButtonInterval = Value;
    Repaint();
}

void TkivTitleBar::SetCaption(const QString &Value)
{
    FCaption = Value;
    // The cached fitted caption is dropped, so the next paint measures the new text.
    FFitValid = false;
    Repaint();
}

void TkivTitleBar::SetActive(bool Value)
{
    FFormActive = Value;
    Repaint();
}

void TkivTitleBar::SetLeftBtnXOffset(int Value)
{
    FLeftBtnXOffset = Value;
    Repaint();
}

void TkivTitleBar::SetRightBtnXOffset(int Value)
{
    FRightBtnXOffset = Value;
    Repaint();
}

void TkivTitleBar::SetDrawAppIcon(bool Value)
{
    FDrawAppIcon = Value;
    Repaint();
}

// ---- style and theme -------------------------------------------------------------------------------------

void TkivTitleBar::SetFileTheme(TkivFileTheme *Value)
{
    if (Value != FFileTheme) {
        // The free notification moves to the new theme, so Notification can clear FFileTheme if
        // that theme is destroyed.
        if (FFileTheme)
            FFileTheme->RemoveFreeNotification(this);
        FFileTheme = Value;
        if (Value)
            Value->FreeNotification(this);
    }
    // Keeps the current caption font colour through this rebuild; only a direct SetUIStyle
    // recolours the caption.
    FKeepFontColor = true;
    SetUIStyle(FUIStyle);
    FKeepFontColor = false;
}

void TkivTitleBar::SetUIStyle(TkivUIStyle Value)
{
    FUIStyle = Value;
    // With Custom set, the style is only recorded. Sections, buttons and menu stay as the user
    // built them.
    if (FCustom)
        return;
    FSections->Clear();
    TkivUIStyle Style = DeepBlue;
    // UsingFileTheme decides the source and writes the fallback style into Style. That Style, not
    // FUIStyle, goes to the buttons and the menu.
    if (UsingFileTheme(FFileTheme, FUIStyle, Style))
        UpdateFileTheme();
    else
        UpdateInsideTheme(Style);
    for (int I = 0; I < FButtons->Count(); ++I)
        FButtons->Items(I)->SetUIStyle(Style);
    FTitleMenu->SetUIStyle(Style);
    FTitleMenu->SetFileTheme(FFileTheme);
    if (!FKeepFontColor)
        SetFontColorFromStyle(Style);
    // The height then follows the new section 0 picture.
    SetAutoSize2(true);
    Repaint();
}

void TkivTitleBar::SetFontColorFromStyle(TkivUIStyle Style)
{
    TColor Color = clWhite;
    if (Style == MacOS)
        Color = clBlack;
    else if (Style == FromThemeFile) {
        Color = FFileTheme->GetColor(TitleBarFontColor);
        // -1 means the file theme names no caption colour. The caption is then black when the
        // theme's control font is one of the dark values, else white.
        if (Color == TColor(-1))
            Color = DarkControlFont(FFileTheme->GetColor(ControlFontColor)) ? clBlack : clWhite;
    }
    Font()->SetColor(Color);
}

void TkivTitleBar::UpdateFileTheme()
{
    ApplyTheme(TkivThemeSource(FFileTheme));
}

void TkivTitleBar::UpdateInsideTheme(TkivUIStyle Style)
{
    ApplyTheme(TkivThemeSource(Style));
}

void TkivTitleBar::ApplyTheme(const TkivThemeSource &Source)
{
    // Each section is added in turn, so the collection ends as left, right, middle. CanPaint, the
    // image getters and DrawSectionsTo all rely on this order.
    const auto AddSection = [&](int Item) {
        TkivTitleBarSection *Section = FSections->Add();
        Source.Bitmap(Item, Section->Picture()->Bitmap());
        return Section;
    };
    // The end pictures' rounded corners are keyed out: over the bar's colour, or the frame's border.
    TkivTitleBarSection *Left = AddSection(TitleBarLeftImage);
    Left->SetAutoSize(true);
    TkivTitleBarSection *Right = AddSection(TitleBarRightImage);
    for (TkivTitleBarSection *End : {Left, Right}) {
        End->Picture()->Bitmap()->SetTransparentColor(clKivTransparent);
        End->Picture()->Bitmap()->SetTransparent(true);
    }
    Right->SetAutoSize(true);
    Right->SetAlign(kivRight);
    AddSection(TitleBarClientImage)->SetAlign(kivClient);
    SetLeftBtnXOffset(Source.Int(TitleBarButtonLeftOffsetInt));
    SetRightBtnXOffset(Source.Int(TitleBarButtonRightOffsetInt));
    // The button strip is loaded only to learn its height, which DrawCaption uses to centre the
    // text.
    TAutoFree<TBitmap> Strip(TBitmap::Create());
    Source.Bitmap(TitleBarButtonImage, Strip.get());
    FButtonImageHeight = Strip->Height();
    // Inside a frame the bar is drawn three rows higher, so button tops move up by the same
    // amount. For example, a theme top of 6 becomes 3.
    FButtonTop = Source.Int(TitleBarButtonTopInt) - (InForm() ? FrameOverlap : 0);
    if (TCustomForm *Form = ParentForm())
        Form->Constraints()->SetMinWidth(std::max(0, Source.Int(FormMinWidthInt)));
    FRoundCorner = Source.Int(FormRoundCornerInt);
    // Built-in styles have no bottom corner radius.
    FRoundCornerBottom = Source.IsFileTheme() ? Source.Int(FormBottomRoundCornerInt) : 0;
}

void TkivTitleBar::ProcessMaxBtn()
{
    for (int I = 0; I < FButtons->Count(); ++I)
        if (FButtons->Items(I)->ButtonType() == kivMax)
            FButtons->Items(I)->ProcessMaxBtn();
}

void TkivTitleBar::MinimizeParentForm()
{
    TCustomForm *Form = ParentForm();
    if (!Form)
        return;
    TApplication *App = TApplicationRef::Peek();
    // The main form gets WM_SYSCOMMAND SC_MINIMIZE; any other form has its WindowState set
    // directly.
    if (App && Form == App->MainForm())
        SendMessage(Form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    else
        Form->SetWindowState(wsMinimized);
}

// ---- painting --------------------------------------------------------------------------------------------

void TkivTitleBar::Paint()
{
    // Everything is drawn off-screen and copied in one BitBlt, so the screen never shows a
    // half-drawn bar.
    TAutoFree<TBitmap> B(TBitmap::Create());
    B->SetSize(Width(), Height());
    B->Canvas()->Brush()->SetColor(Color());
    B->Canvas()->FillRect(Rect(0, 0, Width(), Height()));
    B->Canvas()->Brush()->SetStyle(bsClear);
    B->Canvas()->SetFont(Font());
    DrawSectionsTo(B.get());
    DrawButtons(B.get());
    BitBlt(Canvas()->Handle(), 0, 0, Width(), Height(), B->Canvas()->Handle(), 0, 0, SRCCOPY);
}

void TkivTitleBar::DrawSectionsTo(TBitmap *ABitmap)
{
    int X0 = 0, Y0 = 0;
    if (InForm()) {
        const int Side = SideBorderWidth();
        // Inside a frame the pictures start left of the bar by the side picture's width. With no
        // side picture they start 4 pixels left in an MDI frame and 3 otherwise. They also start
        // three rows up, so they cover the frame's edge.
        X0 = Side != 0 ? -Side : InMDIForm() ? -4 : -FrameOverlap;
        Y0 = -FrameOverlap;
    }
    TCanvas *C = ABitmap->Canvas();
    const int Count = FSections->Count();
    if (Count < 1)
        return;
    TPicture *L = FSections->Items(0)->Picture();
    DrawGraphic(C, X0, Y0, L);
    const int E = L->Width() + X0;
    if (Count < 2)
        return;
    TPicture *R = FSections->Items(1)->Picture();
    // The right picture mirrors the left offset. With X0 = -3, a bar 400 wide and a right picture
    // 20 wide, S = 400 - 20 + 3 = 383, which reaches 3 pixels past the right edge.
    const int S = ABitmap->Width() - R->Width() - X0;
    DrawGraphic(C, S, Y0, R);
    if (Count < 3)
        return;
    // On a bar narrower than its end pictures the middle has no room (and would be drawn mirrored).
    TPicture *Middle = FSections->Items(2)->Picture();
    // E is where the left picture ends. A left picture 30 wide at X0 = -3 gives E = 27, so the
    // middle stretches from 27 to S.
    if (Middle->Graphic() && S > E)
        C->StretchDraw(Rect(E, Y0, S, Y0 + Middle->Height()), Middle->Graphic());
}

TPoint TkivTitleBar::PointerPos()
{
    // After the pointer has left, a far-off point is used, so no button tests as hovered even if
    // the cursor position still lies on the bar.
    if (FPointerOut)
        return TPoint{-32768, -32768};
    POINT P{0, 0};
    GetCursorPos(&P);
    // Without a window handle the screen position is returned unconverted.
    return HandleAllocated() ? ScreenToClient(P) : P;
}

TkivTitleBar::TButtonRow TkivTitleBar::LayOutButtons(int BarWidth) const
{
    TButtonRow Row;
    const int Side = SideBorderWidth();
    // Row.X starts just past the right edge, shifted by the right offset and the side width. Each
    // visible button steps left by its width, the interval and one pixel. Example: width 400,
    // offset 0, side 0, interval 0 and one button 20 wide give X = 400, then 400 - 21 = 379.
    Row.X = BarWidth + 1 + FRightBtnXOffset + (Side - 1);
    for (int I = 0; I < FButtons->Count(); ++I) {
        TkivTitleBarButton *Button = FButtons->Items(I);
        if (!Button->Visible())
            continue;
        // A control box never joins the right row; if several are visible, the last one's index is
        // kept.
        if (Button->ButtonType() == kivControlBox) {
            Row.ControlBox = I;
            continue;
        }
        const int W = Button->PicNormal()->Width();
        Row.X -= W + FButtonInterval + 1;
        // A button that would overhang the bar's right edge is pulled back to end one pixel inside
        // it.
        if (BarWidth < W + Row.X + 1)
            Row.X = BarWidth - W - 1;
        Row.Right.append({I, Rect(Row.X, FButtonTop, Row.X + W, FButtonTop + Button->PicNormal()->Height())});
    }
    // LX is where the caption may begin: the left offset less the side width, never below 0. It
    // then moves past the control box, or past the 16-pixel icon plus 5 when DrawAppIcon is set.
    Row.LX = std::max(0, FLeftBtnXOffset - (Side - 1));
    if (Row.ControlBox >= 0) {
        TPicture *Pic = FButtons->Items(Row.ControlBox)->PicNormal();
        Row.ControlBoxRect = Rect(Row.LX, FButtonTop, Row.LX + Pic->Width(), FButtonTop + Pic->Height());
        Row.LX += FDrawAppIcon ? 5 + AppIconSize : Pic->Width() + 5;
    }
    // With no offset and no control box, the caption still starts 6 pixels in.
    if (Row.LX == 0)
        Row.LX = 6;
    return Row;
}

namespace {

// A button without a picture has no area to press.
bool Hits(const TRect &R, const TPoint &P)
{
    return R.Width() > 0 && R.Height() > 0 && InRect(P, R);
}

} // namespace

QList<int> TkivTitleBar::HoveredButtons(const TButtonRow &Row, const TPoint &P) const
{
    QList<int> Hovered;
    for (const TButtonPlace &Place : Row.Right)
        if (Hits(Place.Rect, P))
            Hovered.append(Place.Index);
    if (Row.ControlBox >= 0 && Hits(Row.ControlBoxRect, P))
        Hovered.append(Row.ControlBox);
    return Hovered;
}

void TkivTitleBar::DrawButtons(TBitmap *ABitmap)
{
    // Layout and pointer are taken at paint time and stored in FHovered and FHoverIndex. MouseUp
    // and DblClick act on that stored index, and RepaintForPointer compares against FHovered.
    const TPoint P = PointerPos();
    const TButtonRow Row = LayOutButtons(ABitmap->Width());
    FHovered = HoveredButtons(Row, P);
    FHoverIndex = FHovered.isEmpty() ? -1 : FHovered.last();
    TCanvas *C = ABitmap->Canvas();
    for (const TButtonPlace &Place : Row.Right) {
        const bool Hover = Hits(Place.Rect, P);
        DrawButtonPicture(C, Place.Index, Place.Rect.Left, FButtonTop, Hover);
        if (Hover && FMouseDown && FButtons->Items(Place.Index)->ButtonType() == kivClose &&
            ComponentState().Contains(csDesigning) && InForm())
            ShowWindow(ParentForm()->Handle(), SW_HIDE);
    }
    if (Row.ControlBox >= 0) {
        const int LX = Row.ControlBoxRect.Left;
        if (FDrawAppIcon)
            DrawAppIconAt(C, LX + 3, FButtonTop);
        else
            DrawButtonPicture(C, Row.ControlBox, LX, FButtonTop - 1, Hits(Row.ControlBoxRect, P));
    }
    // The caption gets the room between LX and the left edge X of the right-hand row.
    DrawCaption(C, Row.X, Row.LX);
}

void TkivTitleBar::DrawButtonPicture(TCanvas *ACanvas, int Index, int X, int Y, bool Hover)
{
    TkivTitleBarButton *Button = FButtons->Items(Index);
    // The pressed picture shows while the mouse is down over the button, the hover picture while
    // it is over the button, else the normal picture.
    TPicture *Pic = !Hover ? Button->PicNormal() : FMouseDown ? Button->PicMouseDown() : Button->PicMouseOn();
    TAutoFree<TBitmap> T(TBitmap::Create());
    // The temporary bitmap is sized from the normal picture, so a larger hover or pressed picture
    // is cut to that size.
    T->SetSize(Button->PicNormal()->Width(), Button->PicNormal()->Height());
    T->SetTransparent(Button->Transparent());
    DrawGraphic(T->Canvas(), 0, 0, Pic);
    ACanvas->Draw(X, Y, T.get());
}

void TkivTitleBar::DrawAppIconAt(TCanvas *ACanvas, int X, int Y)
{
    HICON Icon = ApplicationIcon16();
    if (!Icon)
        return;
    DrawIconEx(ACanvas->Handle(), X, Y, Icon, AppIconSize, AppIconSize, 0, nullptr, DI_NORMAL);
    DestroyIcon(Icon);
}

QString TkivTitleBar::FittedCaption(TCanvas *ACanvas, int Room)
{
    // The last fit is reused while the room is the same and no caption or font change has cleared
    // FFitValid.
    if (FFitValid && Room == FFittedRoom)
        return FFittedText;
    QString Text = FCaption;
    if (ACanvas->TextWidth(Text) > Room) {
        // Characters are dropped from the end until the text plus the ellipsis fits. A trailing
        // low surrogate goes together with its pair, so no half character remains. If nothing
        // fits, only the ellipsis is left.
        while (!Text.isEmpty() && ACanvas->TextWidth(Text + Ellipsis) > Room)
            Text.chop(Text.size() >= 2 && Text.back().isLowSurrogate() ? 2 : 1);
        Text += Ellipsis;
    }
    FFittedText = Text;
    FFittedRoom = Room;
    FFitValid = true;
    return Text;
}

void TkivTitleBar::DrawCaption(TCanvas *ACanvas, int X, int LX)
{
    if (!FFormActive)
        ACanvas->Font()->SetColor(clInactiveCaption);
    const QString Text = FittedCaption(ACanvas, X - LX);
    const int TextWidth = ACanvas->TextWidth(Text);
    // Not even the ellipsis fits: nothing is written over the buttons.
    if (Text.isEmpty() || TextWidth > X - LX)
        return;
    // The text is centred on the button strip's height. A strip of 18 and text of 13 give Y =
    // FButtonTop + 2.
    const int Y = FButtonTop + (FButtonImageHeight - ACanvas->TextHeight(Text)) / 2;
    ACanvas->Brush()->SetStyle(bsClear);
    // When reading right to left, the text ends 10 pixels left of the right-hand button row.
    ACanvas->TextOut(ReadsRightToLeft() ? X - TextWidth - 10 : LX, Y, Text);
}

void TkivTitleBar::RepaintForPointer()
{
    // The repaint is skipped only when the handle exists and the set of hovered buttons is
    // unchanged. Movement within one button, or over the caption, does not redraw.
    if (HandleAllocated() && HoveredButtons(LayOutButtons(Width()), PointerPos()) == FHovered)
        return;
    Repaint();
}

// ---- mouse -----------------------------------------------------------------------------------------------

void TkivTitleBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    inherited::MouseDown(Button, Shift, X, Y);
    FPointerOut = false;
    // Only the left button presses buttons or drags the window.
    if (Button != mbLeft)
        return;
    FMouseDown = true;
    // The bar is repainted at once, so the hovered button shows its pressed picture.
    Repaint();
    TCustomForm *Form = ParentForm();
    if (!Form)
        return;
    // A press on no button starts a window drag by sending the form a caption hit, except when the
    // form is maximised. In design mode every press drags. The capture is released first so the
    // form can take the mouse, and FMouseDown is cleared because no button is being pressed.
    if ((FHoverIndex == -1 && Form->WindowState() != wsMaximized) || ComponentState().Contains(csDesigning)) {
        ReleaseCapture();
        SendMessage(Form->Handle(), WM_NCLBUTTONDOWN, WPARAM(HTCAPTION), 0);
        FMouseDown = false;
    }
}

void TkivTitleBar::MouseMove(TShiftState Shift, int X, int Y)
{
    inherited::MouseMove(Shift, X, Y);
    FPointerOut = false;
    RepaintForPointer();
}

void TkivTitleBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    inherited::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    // The button acted on is the one hovered at the last paint. A control box without its own menu
    // opens the window menu at the bar's bottom-left corner. Any other button clicks, and then
    // custom and help buttons raise their event with the button's index.
    if (FHoverIndex != -1) {
        const int Index = FHoverIndex;
        TkivTitleBarButton *Pressed = FButtons->Items(Index);
        if (Pressed->ButtonType() == kivControlBox && !Pressed->ControlBoxMenu()) {
            const TPoint P = ClientToScreen(TPoint{0, Height()});
            FTitleMenu->Popup(P.X, P.Y);
        } else {
            Pressed->DoClick();
            if (OnCustomBtnsClick && Pressed->ButtonType() == kivCustom)
                OnCustomBtnsClick(this, Index);
            else if (OnHelpBtnClick && Pressed->ButtonType() == kivHelp)
                OnHelpBtnClick(this, Index);
        }
    }
    // The pressed state ends on every left release, whether or not a button was hit.
    FMouseDown = false;
    Repaint();
}

void TkivTitleBar::DblClick()
{
    inherited::DblClick();
    if (ComponentState().Contains(csDesigning))
        return;
    // A double click away from every button clicks the first visible kivMax button. A double click
    // on the control box closes the form. In design mode nothing happens.
    if (FHoverIndex == -1) {
        for (int I = 0; I < FButtons->Count(); ++I)
            if (FButtons->Items(I)->ButtonType() == kivMax && FButtons->Items(I)->Visible()) {
                FButtons->Items(I)->DoClick();
                break;
            }
    } else if (FButtons->Items(FHoverIndex)->ButtonType() == kivControlBox) {
        if (TCustomForm *Form = ParentForm())
            Form->Close();
    }
}

// ---- messages --------------------------------------------------------------------------------------------

void TkivTitleBar::WMEraseBkgnd(TMessage &Message)
{
    // Result 1 reports the background as erased; Paint fills it.
    Message.Result = 1;
}

void TkivTitleBar::CMFontChanged(TMessage &Message)
{
    // The inherited handling runs first, so the font change is in place before the cached caption
    // fit is dropped.
    inherited::Dispatch(Message);
    FFitValid = false;
    Repaint();
}

void TkivTitleBar::CMDesignHitTest(TMessage &Message)
{
    TCMDesignHitTest M{Message};
    // In the designer, a left-button press goes to MouseDown and is claimed with Result 1, so it
    // drags the form as MouseDown does in design mode. Other key states are left to the inherited
    // handling.
    if (M.Keys() != MK_LBUTTON) {
        inherited::Dispatch(Message);
        return;
    }
    MouseDown(mbLeft, TShiftState{}, M.XPos(), M.YPos());
    Message.Result = 1;
}

// The leave can come before the platform has the pointer's new place: the pointer is off the bar now.
void TkivTitleBar::MouseOut(TMessage &Message)
{
    inherited::Dispatch(Message);
    // Marks the pointer as gone, so the repaint check sees no hovered button.
    FPointerOut = true;
    RepaintForPointer();
}

void TkivTitleBar::ForwardToForm(TMessage &Message)
{
    TCustomForm *Form = ParentForm();
    // The result is 0 when the bar has no parent form.
    Message.Result = Form ? SendMessage(Form->Handle(), Message.Msg, Message.WParam, Message.LParam) : 0;
}
