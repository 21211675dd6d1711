/*
 * Implements the title bar's buttons and the collection that holds them. Each button keeps three
 * pictures (normal, mouse on, mouse down), a type, a top offset, a transparency flag and an
 * optional control-box menu. Setting the style or type reloads the pictures from a theme source,
 * either the bar's theme file or a built-in style, by cutting frames out of one picture strip; a
 * custom button keeps its own pictures. Most setters end by repainting the bar, which is found
 * through the collection's owner, so a button outside a bar's collection only stores values. A
 * click acts on the bar's parent form according to the button's type.
 */
#include "skin/frame/Kivtitlebar.h"

#include "framework/forms/Dialogs.h"
#include "framework/forms/Forms.h"
#include "skin/frame/Kivthemesource.h"
#include "skin/theme/Kivpublic.h"

namespace {

// Theme items the buttons read.
constexpr int TitleBarButtonImage = 5;
constexpr int TitleBarButtonTransparentBool = 6;
constexpr int TitleBarButtonTopInt = 9;

// The button picture strip: three frames (normal, mouse on, mouse down) per look.
constexpr int StripFrames = 18;
constexpr int MaxFrame = 7;
// The maximize button's second look, frames 10 to 12, is shown while the form is maximized;
// ProcessMaxBtn chooses between it and MaxFrame.
constexpr int RestoreFrame = 10;

// The first frame of a type's look; 0 for a custom button, whose pictures are the user's.
int FirstFrame(TkivTitleBarBtnType Type)
{
    // Each look takes three consecutive frames starting here, so kivHelp uses frames 4, 5 and 6;
    // the six looks starting at 1, 4, 7, 10, 13 and 16 fill frames 1 to 18.
    switch (Type) {
    case kivControlBox: return 1;
    case kivHelp: return 4;
    case kivMax: return MaxFrame;
    case kivMin: return 13;
    case kivClose: return 16;
    case kivCustom: break;
    }
    return 0;
}

// The control box's menu opens this far right of the bar's left edge on a right-to-left system.
constexpr int RightToLeftMenuShift = 176;

} // namespace

KIV_PUBLISHED(TkivTitleBarButton)
{
    Property("UIStyle", &TkivTitleBarButton::UIStyle, &TkivTitleBarButton::SetUIStyle).Default(DeepBlue);
    Property("ButtonType", &TkivTitleBarButton::ButtonType, &TkivTitleBarButton::SetButtonType).Default(kivCustom);
    Property("Transparent", &TkivTitleBarButton::Transparent, &TkivTitleBarButton::SetTransparent).Default(false);
    Property("Top", &TkivTitleBarButton::Top, &TkivTitleBarButton::SetTop).Default(2);
    Property("ControlBoxMenu", &TkivTitleBarButton::ControlBoxMenu, &TkivTitleBarButton::SetControlBoxMenu);
    Property("Visible", &TkivTitleBarButton::Visible, &TkivTitleBarButton::SetVisible).Default(true);
    Property("PicNormal", &TkivTitleBarButton::PicNormal, &TkivTitleBarButton::SetPicNormal);
    Property("PicMouseOn", &TkivTitleBarButton::PicMouseOn, &TkivTitleBarButton::SetPicMouseOn);
    Property("PicMouseDown", &TkivTitleBarButton::PicMouseDown, &TkivTitleBarButton::SetPicMouseDown);
}

void TkivTitleBarButton::Construct(TCollection *ACollection)
{
    // The pictures must exist before SetUIStyle below, because loading a look writes into their
    // bitmaps.
    FPicNormal = TPicture::Create();
    FPicMouseOn = TPicture::Create();
    FPicMouseDown = TPicture::Create();
    inherited::Construct(ACollection);
    FVisible = true;
    FButtonType = kivCustom;
    FTransparent = false;
    FTop = 2;
    // The type is still kivCustom here, so this only takes the transparency flag from the theme
    // and loads no pictures.
    SetUIStyle(DeepBlue);
    FControlBoxMenu = nullptr;
}

TkivTitleBarButton::~TkivTitleBarButton()
{
    FreeAndNil(FPicNormal);
    FreeAndNil(FPicMouseOn);
    FreeAndNil(FPicMouseDown);
}

// The pictures are copied after the type and style, so the theme pictures those setters load are
// replaced by the source's own.
void TkivTitleBarButton::Assign(TPersistent *Source)
{
    auto *Other = dynamic_cast<TkivTitleBarButton *>(Source);
    if (!Other) {
        inherited::Assign(Source);
        return;
    }
    SetVisible(Other->Visible());
    SetButtonType(Other->ButtonType());
    SetTransparent(Other->Transparent());
    SetTop(Other->Top());
    SetUIStyle(Other->UIStyle());
    FPicNormal->Assign(Other->PicNormal());
    FPicMouseOn->Assign(Other->PicMouseOn());
    FPicMouseDown->Assign(Other->PicMouseDown());
    SetControlBoxMenu(Other->ControlBoxMenu());
}

TkivTitleBar *TkivTitleBarButton::TitleBar() const
{
    // Returns null when the button is in another kind of collection, or when the owner is not a
    // title bar.
    auto *Buttons = dynamic_cast<TkivTitleBarButtons *>(Collection());
    return Buttons ? Buttons->TitleBar() : nullptr;
}

void TkivTitleBarButton::RepaintBar() const
{
    if (TkivTitleBar *Bar = TitleBar())
        Bar->Repaint();
}

// ---- properties ------------------------------------------------------------------------------------------

void TkivTitleBarButton::SetUIStyle(TkivUIStyle Value)
{
    FUIStyle = Value;
    UpdateUIStyle();
}

void TkivTitleBarButton::SetButtonType(TkivTitleBarBtnType Value)
{
    // Only one control box is allowed per collection. A second one gets an error dialog, and the
    // type stays unchanged with no reload or repaint.
    if (Value == kivControlBox && Collection()) {
        for (int I = 0; I < Collection()->Count(); ++I) {
            auto *Button = static_cast<TkivTitleBarButton *>(Collection()->Items(I));
            if (Button != this && Button->ButtonType() == kivControlBox) {
                MessageDlg(QStringLiteral("Sorry, only one button's ButtonType property can be \"kivControlBox\""),
                           mtError, TMsgDlgButtons{mbOK}, 0);
                return;
            }
        }
    }
    FButtonType = Value;
    UpdateUIStyle();
    RepaintBar();
}

void TkivTitleBarButton::SetTransparent(bool Value)
{
    FTransparent = Value;
    RepaintBar();
}

void TkivTitleBarButton::SetTop(int Value)
{
    FTop = Value;
    RepaintBar();
}

void TkivTitleBarButton::SetControlBoxMenu(TPopupMenu *Value)
{
    FControlBoxMenu = Value;
    // Registers the bar to be told when the menu is freed; this is skipped while the button has no
    // bar.
    if (Value && TitleBar())
        Value->FreeNotification(TitleBar());
}

void TkivTitleBarButton::SetVisible(bool Value)
{
    FVisible = Value;
    RepaintBar();
}

void TkivTitleBarButton::SetPicNormal(TPicture *Value)
{
    FPicNormal->Assign(Value);
    RepaintBar();
}

void TkivTitleBarButton::SetPicMouseOn(TPicture *Value)
{
    FPicMouseOn->Assign(Value);
    RepaintBar();
}

void TkivTitleBarButton::SetPicMouseDown(TPicture *Value)
{
    FPicMouseDown->Assign(Value);
    RepaintBar();
}

// ---- looks -----------------------------------------------------------------------------------------------

namespace {

// Fills the three pictures from frames First, First+1 and First+2 of the strip's StripFrames
// frames; for kivMin, First is 13, which gives frames 13, 14 and 15.
void LoadLook(TkivTitleBarButton *Button, const TkivThemeSource &Source, int First)
{
    Source.Bitmap(TitleBarButtonImage, Button->PicNormal()->Bitmap(), StripFrames, First);
    Source.Bitmap(TitleBarButtonImage, Button->PicMouseOn()->Bitmap(), StripFrames, First + 1);
    Source.Bitmap(TitleBarButtonImage, Button->PicMouseDown()->Bitmap(), StripFrames, First + 2);
}

TkivThemeSource SourceOf(const TkivTitleBarButton *Button)
{
    TkivTitleBar *Bar = Button->TitleBar();
    return TkivThemeSource::For(Bar ? Bar->FileTheme() : nullptr, Button->UIStyle());
}

// The transparency flag is always taken from the theme, but the pictures and top offset are taken
// only for typed buttons, so a kivCustom button keeps the user's pictures and Top.
void ApplyTheme(TkivTitleBarButton *Button, const TkivThemeSource &Source)
{
    Button->SetTransparent(Source.Bool(TitleBarButtonTransparentBool));
    const int First = FirstFrame(Button->ButtonType());
    if (First == 0)
        return;
    LoadLook(Button, Source, First);
    Button->SetTop(Source.Int(TitleBarButtonTopInt));
}

} // namespace

void TkivTitleBarButton::UpdateUIStyle()
{
    TkivTitleBar *Bar = TitleBar();
    TkivUIStyle Style = DeepBlue;
    // UsingFileTheme decides between the bar's theme file and a built-in style, and sets Style to
    // the built-in style to use.
    if (UsingFileTheme(Bar ? Bar->FileTheme() : nullptr, FUIStyle, Style))
        UpdateFileTheme();
    else
        UpdateInsideTheme(Style);
    // ApplyTheme always loads the maximize look, so the restore look is chosen here again when the
    // form is maximized.
    if (FButtonType == kivMax)
        ProcessMaxBtn();
}

void TkivTitleBarButton::UpdateFileTheme()
{
    TkivTitleBar *Bar = TitleBar();
    ApplyTheme(this, TkivThemeSource(Bar ? Bar->FileTheme() : nullptr));
}

void TkivTitleBarButton::UpdateInsideTheme(TkivUIStyle Style)
{
    ApplyTheme(this, TkivThemeSource(Style));
}

void TkivTitleBarButton::ProcessMaxBtn()
{
    TkivTitleBar *Bar = TitleBar();
    // With no bar, Form is null, so Maximized is false and the plain maximize look is loaded.
    if (FButtonType != kivMax || (Bar && Bar->Custom()))
        return;
    TCustomForm *Form = Bar ? Bar->ParentForm() : nullptr;
    const bool Maximized = Form && Form->WindowState() == wsMaximized;
    LoadLook(this, SourceOf(this), Maximized ? RestoreFrame : MaxFrame);
}

// ---- the action ------------------------------------------------------------------------------------------

namespace {

// A form that is already maximized is restored. Otherwise, when the bar is not in the form, the
// form is placed over the work area, grown by 4 on the left, top and right and cut by 1 at the
// bottom; a work area of (0,0,1920,1040) gives (-4,-4,1924,1039).
void MaximizeOrRestore(TkivTitleBar *Bar, TCustomForm *Form)
{
    if (Form->WindowState() == wsMaximized) {
        Form->SetWindowState(wsNormal);
        return;
    }
    Form->SetWindowState(wsMaximized);
    if (!Bar->InForm()) {
        TRect R = GetWorkAreaRect();
        R.Left -= 4;
        R.Top -= 4;
        R.Right += 4;
        R.Bottom -= 1;
        PlaceControl(Form, R);
    }
}

void PopControlBoxMenu(TkivTitleBar *Bar, TPopupMenu *Menu)
{
    // The menu opens under the bar's left edge, or 176 pixels in on a right-to-left system, and is
    // kept off negative screen X.
    const int X = Bar->ReadsRightToLeft() ? RightToLeftMenuShift : 0;
    TPoint P = Bar->ClientToScreen(TPoint{X, Bar->Height()});
    if (P.X < 0)
        P.X = 0;
    Menu->Popup(P.X, P.Y);
}

} // namespace

void TkivTitleBarButton::DoClick()
{
    TkivTitleBar *Bar = TitleBar();
    TCustomForm *Form = Bar ? Bar->ParentForm() : nullptr;
    // Without a bar or parent form, a click does nothing.
    if (!Form)
        return;
    switch (FButtonType) {
    case kivMax:
        MaximizeOrRestore(Bar, Form);
        // Swaps the picture between maximize and restore to match the new window state.
        ProcessMaxBtn();
        break;
    case kivMin: Bar->MinimizeParentForm(); break;
    case kivClose: Form->Close(); break;
    case kivControlBox:
        if (FControlBoxMenu)
            PopControlBoxMenu(Bar, FControlBoxMenu);
        break;
    case kivHelp:
    case kivCustom: break;
    }
}

// ---- the collection --------------------------------------------------------------------------------------

KIV_PUBLISHED(TkivTitleBarButtons) {}

TkivTitleBarButtons *TkivTitleBarButtons::Create(TkivTitleBar *ATitleBar)
{
    auto *Buttons = new TkivTitleBarButtons();
    Initialize(Buttons, [&] { Buttons->Construct(ATitleBar, TkivTitleBarButton::StaticClass()); });
    return Buttons;
}

TkivTitleBar *TkivTitleBarButtons::TitleBar() const
{
    return dynamic_cast<TkivTitleBar *>(const_cast<TkivTitleBarButtons *>(this)->GetOwner());
}

// Any change to an item repaints the bar that owns the collection.
void TkivTitleBarButtons::Update(TCollectionItem *Item)
{
    inherited::Update(Item);
    if (TkivTitleBar *Bar = TitleBar())
        Bar->Repaint();
}
