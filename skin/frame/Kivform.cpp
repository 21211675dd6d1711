// TkivForm: creation, the published properties and their setters, the style, removal and tear-down. The
// window hook is in KivformHook.cpp, the painters in KivformBorder.cpp.

#include "skin/frame/Kivform.h"

#include "framework/forms/AppEvnts.h"
#include "framework/forms/Dialogs.h"
#include "framework/forms/Forms.h"
#include "skin/frame/Kivthemesource.h"
#include "skin/menus/Kivmainmenu.h"
#include "skin/theme/Kivpublic.h"

// Defined here and starting at zero; nothing in this file reads or changes either value.
int g_FormMaxCount = 0;
bool g_FormScrolled = false;

// Each entry binds a published name to a getter and a setter of this class. Default gives the
// value the property is declared to start with, and Idents hands colour properties the colour
// identifier table.
KIV_PUBLISHED(TkivForm)
{
    // The title-bar properties forward to the title bar, so on a frame that never got a host they
    // read false, nil or empty and setting them does nothing.
    Property("TitleBarCustom", &TkivForm::TitleBarCustom, &TkivForm::SetTitleBarCustom).Default(false);
    Property("FileTheme", &TkivForm::FileTheme, &TkivForm::SetFileTheme);
    Property("UIStyle", &TkivForm::UIStyle, &TkivForm::SetUIStyle).Default(DeepBlue);
    Property("UIStyleAutoUpdateSub", &TkivForm::UIStyleAutoUpdateSub, &TkivForm::SetUIStyleAutoUpdateSub)
        .Default(false);
    Property("BorderColor", &TkivForm::BorderColor, &TkivForm::SetBorderColor).Idents(&ColorIdents());
    // Published BorderWidth goes through SetBorderWidth2, which stores the width of the frame
    // drawn on the host window and repaints that border at once.
    Property("BorderWidth", &TkivForm::BorderWidth, &TkivForm::SetBorderWidth2);
    Property("TitleBarVisible", &TkivForm::TitleBarVisible, &TkivForm::SetTitleBarVisible).Default(true);
    Property("BiDiMode", &TkivForm::BiDiMode, &TkivForm::SetBiDiMode).Default(bdLeftToRight);
    Property("Color", &TkivForm::Color, &TkivForm::SetColor).Idents(&ColorIdents());
    // Setting Caption goes through SetCaption2 and so captions the host form as well as the title
    // bar.
    Property("Caption", &TkivForm::Caption, &TkivForm::SetCaption2);
    Property("FormPanel", &TkivForm::FormPanel, &TkivForm::SetPanel);
    Property("TitleBarButtons", &TkivForm::TitleBarButtons, &TkivForm::SetTitleBarButtons);
    Property("TitleBarSections", &TkivForm::TitleBarSections, &TkivForm::SetTitleBarSections);
    Property("TitleBarDrawAppIcon", &TkivForm::TitleBarDrawAppIcon, &TkivForm::SetTitleBarDrawAppIcon)
        .Default(false);
    // Setting the published Font copies the given font's values into the title bar's font through
    // Assign; it does not replace the object.
    Property("Font", &TkivForm::TitleBarFont, &TkivForm::SetTitleBarFont);
    Property("Menu", &TkivForm::Menu, &TkivForm::SetMenu);
    Property("MenuBarColor", &TkivForm::MenuBarColor, &TkivForm::SetMenuBarColor).Idents(&ColorIdents());
    // The declared default of 22 agrees with the height Construct gives FMenuBarHeight.
    Property("MenuBarHeight", &TkivForm::MenuBarHeight, &TkivForm::SetMenuBarHeight).Default(22);
    Property("RoundCorner", &TkivForm::RoundCorner, &TkivForm::SetRoundCorner);
    Property("RoundCornerBottom", &TkivForm::RoundCornerBottom, &TkivForm::SetRoundCornerBottom);
    Property("PopupMenu", &TkivForm::PopupMenu, &TkivForm::SetPopupMenu);
    Property("Version", &TkivForm::Version, &TkivForm::SetVersion);
    Property("OnTitleBarCustomBtnsClick", &TkivForm::OnTitleBarCustomBtnsClick,
             &TkivForm::SetOnTitleBarCustomBtnsClick);
    Property("OnTitleBarHelpBtnClick", &TkivForm::OnTitleBarHelpBtnClick, &TkivForm::SetOnTitleBarHelpBtnClick);
    Property("OnMouseDown", &TkivForm::OnMouseDown, &TkivForm::OnMouseDown);
    Property("OnMouseMove", &TkivForm::OnMouseMove, &TkivForm::OnMouseMove);
    Property("OnClick", &TkivForm::OnClick, &TkivForm::OnClick);
    Property("OnMouseUp", &TkivForm::OnMouseUp, &TkivForm::OnMouseUp);
}

namespace {
// Theme items the frame reads.
constexpr int FormRoundCornerInt = 14;
// Item keys handed to Source.Color, Source.Int and the file theme's GetColor below.
constexpr int FormBackgroundColor = 15;
constexpr int FormBorderColor = 16;
constexpr int FormBorderWidthInt = 17;
constexpr int ControlFontColor = 27;
constexpr int FormBottomRoundCornerInt = 47;
constexpr int MenuMenuBarColor = 48;

// SetWindowPos with these flags moves, sizes and reorders nothing and leaves activation alone;
// SWP_FRAMECHANGED only makes the window recompute and redraw its non-client frame after a style
// bit changed.
constexpr UINT SWP_RECALC_FRAME = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

// A frame already takes the form over when one sits on it, or when the form owns an active one elsewhere
// (two hooks on one form would be undone in the wrong order).
bool HasFrame(TCustomForm *Form, const TkivForm *Self)
{
    // Any frame parented on the form counts here, whether it has a host or not.
    for (int I = 0; I < Form->ControlCount(); ++I)
        if (Form->Controls(I)->Is<TkivForm>())
            return true;
    // Among owned components, only another frame that currently has a host blocks this one, so a
    // frame that lost its host does not.
    for (int I = 0; I < Form->ComponentCount(); ++I)
        if (auto *Other = dynamic_cast<TkivForm *>(Form->Components(I)); Other && Other != Self && Other->HostForm())
            return true;
    return false;
}
} // namespace

// ---- creation ---------------------------------------------------------------------------------------------

void TkivForm::Construct(TComponent *AOwner)
{
    // The base panel is constructed first; every step below works on it.
    inherited::Construct(AOwner);
    auto *Host = dynamic_cast<TForm *>(AOwner);
    // Without a TForm owner, or with a frame already on the form, the object stays a plain panel:
    // FHostForm stays null and no title bar is created, so the style and border code below returns
    // early.
    if (!Host || HasFrame(Host, this))
        return;
    FHostForm = Host;
    FTearDown = false;
    // Host and panel both get a minimum of 125 by 50 pixels.
    Host->Constraints()->SetMinHeight(50);
    Host->Constraints()->SetMinWidth(125);
    Constraints()->SetMinHeight(50);
    Constraints()->SetMinWidth(125);
    Host->SetBorderWidth(0);
    // The host's bounds and whether it starts maximised are kept for the hook's sizing steps.
    FSavedBounds = Host->BoundsRect();
    FStartMaximized = Host->WindowState() == wsMaximized;
    // The title bar comes before SetUIStyle, SetCaption2 and SetTitleBarVisible, because those
    // forward to it and skip their work while it is null.
    FTitleBar = TkivTitleBar::Create(this);
    FTitleBar->SetParent(this);
    FMenuBar = nullptr;
    // A first menu bar colour taken from the panel; the SetUIStyle call below replaces it through
    // ApplyLook.
    FMenuBarColor = Color();
    FMenuBarHeight = 22;
    // FHostForm is already set and FTearDown is false, so this applies the DeepBlue look and
    // repaints right away. FUIStyleAutoUpdateSub is still false from its initialiser, so children
    // are not restyled here.
    SetUIStyle(DeepBlue);
    FUIStyleAutoUpdateSub = false;
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetBorderStyle(bsNone);
    SetAlign(alClient);
    SetCaption2(Host->Caption());
    // SetTitleBarVisible acts only when the title bar's visibility differs from the value; when it
    // changes, the border is repainted.
    SetTitleBarVisible(true);
    SetText(QStringLiteral(" "));
    Host->SetScaled(false);
    // A host without a border, with a single border or with a tool window border is given a dialog
    // border, which keeps a non-client band for the frame to paint. Sizeable and dialog borders
    // stay as they are.
    switch (Host->BorderStyle()) {
    case bsNone:
    case bsSingle:
    case bsToolWindow: Host->SetBorderStyle(bsDialog); break;
    default: break;
    }
    const HWND HostWnd = Host->Handle();
    // WS_CAPTION is cleared on the window itself, so the native caption goes while the border
    // style stays.
    SetWindowLong(HostWnd, GWL_STYLE, GetWindowLong(HostWnd, GWL_STYLE) & ~LONG_PTR(WS_CAPTION));
    Host->SetAutoScroll(false);
    // The old procedure is saved before the hook is installed; Unhook puts it back. The hook
    // captures this, so the frame must unhook before it is freed, which its own opRemove
    // notification does.
    FOldWndProc = Host->WindowProc;
    Host->WindowProc = [this](TMessage &Message) { NewParentWndProc(Message); };
    // The application events have no owner, so BeforeDestruction frees them itself.
    FAppEvents = TApplicationEvents::Create(nullptr);
    FAppEvents->OnMessage = [this](MSG &Msg, bool &Handled) { OnApplicationMessage(Msg, Handled); };
    // The frame is recomputed so the cleared caption bit takes effect.
    SetWindowPos(HostWnd, nullptr, 0, 0, 0, 0, SWP_RECALC_FRAME);
}

void TkivForm::BeforeDestruction()
{
    // Tear-down is flagged first, so painting, regioning and restyling set off while the pieces
    // are freed return early.
    FTearDown = true;
    // The application events go first, so no more messages reach OnApplicationMessage. FreeAndNil
    // nulls each field, so the removal notifications these frees cause no longer match a field.
    FreeAndNil(FAppEvents);
    FreeAndNil(FMenuBar);
    FreeAndNil(FTitleBar);
    FreeAndNil(FSideBorder);
    inherited::BeforeDestruction();
}

void TkivForm::Dispatch(TMessage &Message)
{
    switch (Message.Msg) {
    // WM_ERASEBKGND goes to an empty handler, so the background is never erased before Paint,
    // which fills the whole client rectangle itself.
    case WM_ERASEBKGND: WMEraseBkgnd(Message); break;
    default: inherited::Dispatch(Message); break;
    }
}

// ---- removal ----------------------------------------------------------------------------------------------

void TkivForm::Notification(TComponent *AComponent, TOperation Operation)
{
    inherited::Notification(AComponent, Operation);
    if (!AComponent)
        return;
    // The advice box appears only at design time and not while loading or converting. It appears
    // only for a main menu whose class is not exactly TkivMainMenu; the class-name test is needed
    // because TkivMainMenu also passes the TMainMenu test.
    if (Operation == opInsert && IsDesigning() && !ComponentState().Contains(csLoading)
        && AComponent->ClassName() != QLatin1String("TkivMainMenu") && AComponent->Is<TMainMenu>()
        && !g_KivronaConverting) {
        const QString HostName = FHostForm ? FHostForm->Name() : QString();
        MessageDlg(QStringLiteral("Strongly recommend you to use \"TkivMainMenu\" instead of \"TMainMenu\".\r\n\r\n"
                                  "If you still want to use TMainForm, \r\n\r\nset ")
                       + HostName + QStringLiteral("'s MENU property to NIL please.") + QStringLiteral("\r\n\r\n")
                       + QStringLiteral("And set ") + Name()
                       + QStringLiteral("'s MENU property to this Menu when you finished designing the menu."),
                   mtInformation, TMsgDlgButtons{mbOK}, 0);
    }
    // All that follows acts only on removal.
    if (Operation != opRemove)
        return;
    // A removed component that is referenced has its reference cleared; removing the menu also
    // drops the menu bar through DestroyMenuBar.
    if (AComponent == FFormPanel)
        FFormPanel = nullptr;
    if (AComponent == FMenu)
        DestroyMenuBar();
    // The frame's own removal hands the host back its procedure, so the hook that captures this
    // never runs on a freed frame.
    if (AComponent == this)
        Unhook();
    // When the file theme goes, the children are restyled to DeepBlue without a theme and the
    // frame takes DeepBlue too; the style chosen before is not kept.
    if (AComponent == FFileTheme) {
        FFileTheme = nullptr;
        ContainerApplyUIStyle(this, DeepBlue, nullptr);
        SetUIStyle(DeepBlue);
    }
    // The owned pieces go before the frame does (they are freed as components too).
    if (AComponent == FTitleBar)
        FTitleBar = nullptr;
    if (AComponent == FMenuBar)
        FMenuBar = nullptr;
}

// The host gets its procedure and caption back; the frame no longer acts on anything.
void TkivForm::Unhook()
{
    // FTearDown is set even without a host, so painting stops either way.
    FTearDown = true;
    if (!FHostForm)
        return;
    // FHostForm is cleared before anything else, so other frames' HasFrame no longer counts this
    // one and the host checks in the setters fail from here on.
    TCustomForm *Host = std::exchange(FHostForm, nullptr);
    Host->WindowProc = std::move(FOldWndProc);
    FOldWndProc = nullptr;
    // The caption bit is added back only when the window exists, whether or not the host had a
    // caption before it was taken over.
    if (Host->HandleAllocated()) {
        const HWND Wnd = Host->Handle();
        SetWindowLong(Wnd, GWL_STYLE, GetWindowLong(Wnd, GWL_STYLE) | WS_CAPTION);
        SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_RECALC_FRAME);
    }
}

// ---- style ------------------------------------------------------------------------------------------------

void TkivForm::SetUIStyle(TkivUIStyle Value)
{
    // The style is always stored, even on a plain panel or during tear-down, where nothing else
    // happens.
    FUIStyle = Value;
    if (!FHostForm || FTearDown)
        return;
    // For an MDI child, the bounds taken here are put back once the look and the style have been
    // applied.
    const TRect Bounds = FHostForm->BoundsRect();
    // The source combines the file theme and the style; ApplyLook branches on whether it is a file
    // theme.
    ApplyLook(TkivThemeSource::For(FFileTheme, FUIStyle));
    PassStyleOn();
    if (GetMDIChild())
        FHostForm->SetBoundsRect(Bounds);
    // The frame is recomputed first, then the panel and the host's border are repainted.
    if (FHostForm->HandleAllocated())
        SetWindowPos(FHostForm->Handle(), nullptr, 0, 0, 0, 0, SWP_RECALC_FRAME);
    Repaint();
    PaintFormBorder();
}

void TkivForm::ApplyLook(const TkivThemeSource &Source)
{
    // Each border setter repaints the border, so the border may be painted several times while the
    // look is applied.
    SetBorderColor(Source.Color(FormBorderColor));
    SetBorderWidth2(Source.Int(FormBorderWidthInt));
    SetColor(Source.Color(FormBackgroundColor));
    // With a built-in style, the menu bar colour follows the panel colour just set. With a file
    // theme, it changes only when a menu bar exists; otherwise FMenuBarColor keeps its value.
    if (!Source.IsFileTheme())
        SetMenuBarColor(Color());
    else if (FMenuBar)
        SetMenuBarColor(ThemeMenuBarColor());
    SetRoundCorner(Source.Int(FormRoundCornerInt));
    // Only a file theme gives bottom corners; a built-in style gets 0, so its bottom corners stay
    // square. Each SetRound call rebuilds the window region.
    SetRoundCornerBottom(Source.IsFileTheme() ? Source.Int(FormBottomRoundCornerInt) : 0);
    // Built-in styles clear the pictures, which sends PaintFormBorder down the path without side
    // pictures.
    LoadBorderPictures(Source.IsFileTheme() ? FFileTheme : nullptr);
}

// The title bar, a skinned menu and, when asked, the children take the frame's style and theme.
void TkivForm::PassStyleOn()
{
    FTitleBar->SetFileTheme(FFileTheme);
    FTitleBar->SetUIStyle(FUIStyle);
    // Only a TkivMainMenu takes the style and the theme; a plain TMainMenu is left alone.
    if (auto *KivMenu = dynamic_cast<TkivMainMenu *>(FMenu)) {
        KivMenu->SetUIStyle(FUIStyle);
        KivMenu->SetFileTheme(FFileTheme);
    }
    // Children are restyled only while UIStyleAutoUpdateSub is set.
    if (FUIStyleAutoUpdateSub)
        ContainerApplyUIStyle(this, FUIStyle, FFileTheme);
}

// A theme without a menu bar colour of its own takes one that suits its controls' font colour.
TColor TkivForm::ThemeMenuBarColor() const
{
    // Called only from ApplyLook's file-theme branch with a menu bar; a value of -1 means the
    // theme has no colour of its own for the item.
    const TColor C = FFileTheme->GetColor(MenuMenuBarColor);
    if (C != TColor(-1))
        return C;
    // Two particular font colours map to fixed bar colours; any other font colour falls back to
    // the panel colour.
    switch (FFileTheme->GetColor(ControlFontColor)) {
    case 0x00020000: return 0x00AC5B3B;
    case 0x00030000: return 0x00996733;
    default: return Color();
    }
}

// The side picture turned for the right-hand frame, and the bottom picture's height; none without a theme.
void TkivForm::LoadBorderPictures(TkivFileTheme *Theme)
{
    // The old picture is freed and the height reset first, so a call without a theme leaves no
    // side picture and a bottom height of 0.
    FreeAndNil(FSideBorder);
    FBottomBorderHeight = 0;
    if (!Theme)
        return;
    TAutoFree<TBitmap> Picture(TBitmap::Create());
    Theme->GetBitmap(FormLeftBorderImage, Picture.get());
    // Only a left picture with both a width and a height yields FSideBorder; RoundPicture2 turns
    // the copy and leaves the original alone.
    if (Picture->Width() != 0 && Picture->Height() != 0) {
        FSideBorder = TBitmap::Create();
        FSideBorder->Assign(Picture.get());
        RoundPicture2(FSideBorder);
    }
    TAutoFree<TBitmap> Bottom(TBitmap::Create());
    Theme->GetBitmap(FormBottomBorderImage, Bottom.get());
    // The bottom height is taken even when the theme has no bottom picture.
    FBottomBorderHeight = Bottom->Height();
}

void TkivForm::SetFileTheme(TkivFileTheme *Value)
{
    // Setting the same theme again is ignored and does not restyle.
    if (FFileTheme == Value)
        return;
    // The free notification follows the theme, so Notification clears FFileTheme if the theme is
    // freed.
    if (FFileTheme)
        FFileTheme->RemoveFreeNotification(this);
    FFileTheme = Value;
    if (Value)
        Value->FreeNotification(this);
    // The current style is applied again with the new theme, or without one when Value is null.
    SetUIStyle(FUIStyle);
}

// ---- properties -------------------------------------------------------------------------------------------

bool TkivForm::TitleBarCustom() const
{
    return FTitleBar && FTitleBar->Custom();
}

void TkivForm::SetTitleBarCustom(bool Value)
{
    if (FTitleBar)
        FTitleBar->SetCustom(Value);
}

void TkivForm::SetBorderColor(TColor Value)
{
    FBorderColor = Value;
    PaintFormBorder();
}

void TkivForm::SetBorderWidth2(int Value)
{
    FBorderWidth = Value;
    PaintFormBorder();
}

bool TkivForm::TitleBarVisible() const
{
    return FTitleBar && FTitleBar->Visible();
}

void TkivForm::SetTitleBarVisible(bool Value)
{
    // Nothing happens when the visibility is unchanged or there is no title bar.
    if (!FTitleBar || Value == FTitleBar->Visible())
        return;
    FTitleBar->SetVisible(Value);
    // The title bar is put back at the top of the panel each time its visibility changes.
    FTitleBar->SetTop(0);
    PaintFormBorder();
}

QString TkivForm::Caption() const
{
    return FTitleBar ? FTitleBar->Caption() : QString();
}

void TkivForm::SetCaption2(const QString &Value)
{
    if (FTitleBar)
        FTitleBar->SetCaption(Value);
    if (FHostForm)
        FHostForm->SetCaption(Value);
}

void TkivForm::SetPanel(TCustomPanel *Value)
{
    // Refused with an error box, and the old panel stays in place, including its free
    // notification.
    if (Value == this) {
        MessageDlg(QStringLiteral("Sorry, you can't select the Form assign to FormPanel property"), mtError,
                   TMsgDlgButtons{mbOK}, 0);
        return;
    }
    if (FFormPanel)
        FFormPanel->RemoveFreeNotification(this);
    FFormPanel = Value;
    // A null panel only clears the reference.
    if (!Value)
        return;
    Value->FreeNotification(this);
    // The panel fills the frame's client area. A TPanel also loses its bevels, border and caption;
    // a TkivImagePanel, recognised by class name only, loses only its caption.
    Value->SetAlign(alClient);
    if (Value->Is<TPanel>()) {
        Value->SetBevelOuter(bvNone);
        Value->SetBevelInner(bvNone);
        Value->SetBorderStyle(bsNone);
        Value->SetCaption(QString());
    } else if (Value->ClassName() == QLatin1String("TkivImagePanel")) {
        Value->SetCaption(QString());
    }
}

TkivTitleBarButtons *TkivForm::TitleBarButtons() const
{
    return FTitleBar ? FTitleBar->Buttons() : nullptr;
}

void TkivForm::SetTitleBarButtons(TkivTitleBarButtons *Value)
{
    if (FTitleBar)
        FTitleBar->SetButtons(Value);
}

TkivTitleBarSections *TkivForm::TitleBarSections() const
{
    return FTitleBar ? FTitleBar->Sections() : nullptr;
}

void TkivForm::SetTitleBarSections(TkivTitleBarSections *Value)
{
    if (FTitleBar)
        FTitleBar->SetSections(Value);
}

bool TkivForm::TitleBarDrawAppIcon() const
{
    return FTitleBar && FTitleBar->DrawAppIcon();
}

void TkivForm::SetTitleBarDrawAppIcon(bool Value)
{
    if (FTitleBar)
        FTitleBar->SetDrawAppIcon(Value);
}

TFont *TkivForm::TitleBarFont() const
{
    // Without a title bar, this returns the panel's own font, so SetTitleBarFont then changes the
    // panel's font.
    return FTitleBar ? FTitleBar->Font() : Font();
}

void TkivForm::SetTitleBarFont(TFont *Value)
{
    TitleBarFont()->Assign(Value);
}

// The menu bar comes with the menu bar issue; until then the frame keeps the menu only.
void TkivForm::SetMenu(TMainMenu *Value)
{
    // Only the reference and its free notification change; no menu bar is built here.
    if (FMenu == Value)
        return;
    if (FMenu)
        FMenu->RemoveFreeNotification(this);
    FMenu = Value;
    // Clearing the menu goes through DestroyMenuBar, which also nulls FMenu.
    if (Value)
        Value->FreeNotification(this);
    else
        DestroyMenuBar();
}

void TkivForm::DestroyMenuBar()
{
    // An MDI child keeps its menu bar; on any other host it is freed. FMenu is cleared in both
    // cases.
    if (!GetMDIChild())
        FreeAndNil(FMenuBar);
    FMenu = nullptr;
}

void TkivForm::SetMenuBarColor(TColor Value)
{
    // The colour is stored even without a menu bar.
    FMenuBarColor = Value;
    if (FMenuBar)
        FMenuBar->SetColor(Value);
}

void TkivForm::SetMenuBarHeight(int Value)
{
    FMenuBarHeight = Value;
    if (FMenuBar)
        FMenuBar->SetHeight(Value);
}

int TkivForm::RoundCorner() const
{
    // The title bar holds the corner size; while it is hidden this reads 0, so RegionWindow gives
    // square top corners.
    return TitleBarVisible() ? FTitleBar->RoundCorner() : 0;
}

void TkivForm::SetRoundCorner(int Value)
{
    if (FTitleBar)
        FTitleBar->SetRoundCorner(Value);
    // The region is rebuilt even when there is no title bar to store the value.
    RegionWindow();
}

int TkivForm::RoundCornerBottom() const
{
    return TitleBarVisible() ? FTitleBar->RoundCornerBottom() : 0;
}

void TkivForm::SetRoundCornerBottom(int Value)
{
    if (FTitleBar)
        FTitleBar->SetRoundCornerBottom(Value);
    RegionWindow();
}

TkivTitleBarButtonClickEvent TkivForm::OnTitleBarCustomBtnsClick() const
{
    // The click events live on the title bar; without one they read as empty events.
    return FTitleBar ? FTitleBar->OnCustomBtnsClick : TkivTitleBarButtonClickEvent();
}

void TkivForm::SetOnTitleBarCustomBtnsClick(const TkivTitleBarButtonClickEvent &Value)
{
    if (FTitleBar)
        FTitleBar->OnCustomBtnsClick = Value;
}

TkivTitleBarButtonClickEvent TkivForm::OnTitleBarHelpBtnClick() const
{
    return FTitleBar ? FTitleBar->OnHelpBtnClick : TkivTitleBarButtonClickEvent();
}

void TkivForm::SetOnTitleBarHelpBtnClick(const TkivTitleBarButtonClickEvent &Value)
{
    if (FTitleBar)
        FTitleBar->OnHelpBtnClick = Value;
}

// ---- queries ----------------------------------------------------------------------------------------------

int TkivForm::GetTitleBarHeight() const
{
    // The title bar's height counts only while it is visible.
    return TitleBarVisible() ? FTitleBar->Height() : 0;
}

bool TkivForm::GetMDIChild() const
{
    return FHostForm && FHostForm->FormStyle() == fsMDIChild;
}

int TkivForm::SideBorderWidth() const
{
    return FSideBorder ? FSideBorder->Width() : 0;
}

bool TkivForm::HostMaximized() const
{
    return FHostForm && FHostForm->WindowState() == wsMaximized;
}

bool TkivForm::HostMinimized() const
{
    return FHostForm && FHostForm->WindowState() == wsMinimized;
}

void TkivForm::Resize()
{
    inherited::Resize();
    // After the base resize, the title bar is aligned to the top again.
    if (FTitleBar)
        FTitleBar->SetAlign(alTop);
}
