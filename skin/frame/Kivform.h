#pragma once
// Kivform: TkivForm, the skinned frame of a top-level window. Dropped on a form it takes the form over: the
// native caption goes, a dialog border stays as the non-client band, and from a hook on the form's window
// procedure the frame paints that band itself, gives the window rounded corners and keeps it on the work
// area when maximised. The panel fills the form's client area and holds the title bar at its top; the rest
// of the panel is the skinned window's client area. Only the first frame on a form does this; any later
// one is a plain panel.

#include "framework/controls/ExtCtrls.h"
#include "framework/controls/Menus.h"
#include "skin/frame/Kivtitlebar.h"
#include "skin/theme/Kivmgr.h"
#include "skin/theme/Kivthemes.h"

class TApplicationEvents;
class TkivThemeSource;
class TCustomForm;

// The theme's pictures of the side and bottom frame.
constexpr int FormLeftBorderImage = 45;
constexpr int FormBottomBorderImage = 46;

// Shared by every frame of the process: how often a form that started maximised was sized maximised, and
// whether an MDI child's content is scrolled up under its hidden title bar.
extern int g_FormMaxCount;
extern bool g_FormScrolled;

class TkivForm : public TCustomPanel
{
    KIV_OBJECT(TkivForm, TCustomPanel)
public:
    void Construct(TComponent *AOwner) override;
    // Tear-down first, then the owned pieces; the frame's own removal gives the host back its procedure.
    void BeforeDestruction() override;
    void Dispatch(TMessage &Message) override;

    bool TitleBarCustom() const;
    void SetTitleBarCustom(bool Value);
    TkivFileTheme *FileTheme() const { return FFileTheme; }
    void SetFileTheme(TkivFileTheme *Value);
    TkivUIStyle UIStyle() const { return FUIStyle; }
    void SetUIStyle(TkivUIStyle Value);
    bool UIStyleAutoUpdateSub() const { return FUIStyleAutoUpdateSub; }
    void SetUIStyleAutoUpdateSub(bool Value) { FUIStyleAutoUpdateSub = Value; }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    // The frame's border on the host window, not the panel's inner border.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth2(int Value);
    bool TitleBarVisible() const;
    void SetTitleBarVisible(bool Value);
    // The title bar's caption ('' without one); setting it also captions the host form.
    QString Caption() const;
    void SetCaption2(const QString &Value);
    TCustomPanel *FormPanel() const { return FFormPanel; }
    // The frame itself is refused with an error box and the old value stays.
    void SetPanel(TCustomPanel *Value);
    TkivTitleBarButtons *TitleBarButtons() const;
    void SetTitleBarButtons(TkivTitleBarButtons *Value);
    TkivTitleBarSections *TitleBarSections() const;
    void SetTitleBarSections(TkivTitleBarSections *Value);
    bool TitleBarDrawAppIcon() const;
    void SetTitleBarDrawAppIcon(bool Value);
    // Published as Font: the title bar's.
    TFont *TitleBarFont() const;
    void SetTitleBarFont(TFont *Value);
    TMainMenu *Menu() const { return FMenu; }
    void SetMenu(TMainMenu *Value);
    TColor MenuBarColor() const { return FMenuBarColor; }
    void SetMenuBarColor(TColor Value);
    int MenuBarHeight() const { return FMenuBarHeight; }
    void SetMenuBarHeight(int Value);
    // Both read 0 while the title bar is hidden.
    int RoundCorner() const;
    void SetRoundCorner(int Value);
    int RoundCornerBottom() const;
    void SetRoundCornerBottom(int Value);
    QString Version() const { return QStringLiteral("5.8"); }
    void SetVersion(const QString &) {}
    TkivTitleBarButtonClickEvent OnTitleBarCustomBtnsClick() const;
    void SetOnTitleBarCustomBtnsClick(const TkivTitleBarButtonClickEvent &Value);
    TkivTitleBarButtonClickEvent OnTitleBarHelpBtnClick() const;
    void SetOnTitleBarHelpBtnClick(const TkivTitleBarButtonClickEvent &Value);

    // The hook on the host form's WindowProc.
    void NewParentWndProc(TMessage &Message);
    void PaintFormBorder();
    void RegionWindow();
    // Clears the host's caption bits again when they came back, and has the frame recomputed.
    void ReAssign();
    int GetTitleBarHeight() const;
    bool GetMDIChild() const;
    // Without a menu bar: answers 0.
    void ProcessKeyPress(TMessage &Message);
    // Alt+Space pops the title menu; everything else passes.
    void OnApplicationMessage(MSG &Msg, bool &Handled);
    void DestroyMenuBar();

    TkivTitleBar *TitleBar() const { return FTitleBar; }
    TCustomForm *HostForm() const { return FHostForm; }
    // The width of the right-hand side picture, 0 without one.
    int SideBorderWidth() const;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void Paint() override;
    void Resize() override;

private:
    bool IsDesigning() const { return ComponentState().Contains(csDesigning); }
    bool HostMaximized() const;
    bool HostMinimized() const;
    void WMEraseBkgnd(TMessage &) {}

    // The steps of the window hook after the saved procedure.
    void MDIActivate(TMessage &Message);
    void MDIChildDestroyed();
    void HostSized();
    void SizeStartMaximized();
    void PlaceOnWorkArea();
    void SizeMDIChild();
    // The frame's rectangle inside the host window for the saved procedure to take the dialog frame off.
    void CalcFrameRect(TMessage &Message);

    void PaintBorderWithoutSide(TCanvas *ACanvas, int W, int H);
    void PaintBorderWithSide(TCanvas *ACanvas, int W, int H);
    int PaintBottomPicture(TCanvas *ACanvas, int W, int H);
    void ApplyLook(const TkivThemeSource &Source);
    void PassStyleOn();
    TColor ThemeMenuBarColor() const;
    void LoadBorderPictures(TkivFileTheme *Theme);
    void Unhook();

    TkivFileTheme *FFileTheme = nullptr;
    TkivUIStyle FUIStyle = DeepBlue;
    bool FUIStyleAutoUpdateSub = false;
    TColor FBorderColor = clBlack;
    int FBorderWidth = 0;
    TCustomPanel *FFormPanel = nullptr;
    TMainMenu *FMenu = nullptr;
    TColor FMenuBarColor = clBtnFace;
    int FMenuBarHeight = 22;

    TkivTitleBar *FTitleBar = nullptr;
    TWinControl *FMenuBar = nullptr;        // the menu bar of a frame with a menu; none yet
    TCustomForm *FHostForm = nullptr;       // only while the frame is the form's active one
    TWndMethod FOldWndProc;
    TBitmap *FSideBorder = nullptr;        // the theme's side picture turned by half a turn
    int FBottomBorderHeight = 0;
    bool FTearDown = false;
    TApplicationEvents *FAppEvents = nullptr;
    TRect FSavedBounds;
    bool FStartMaximized = false;
};
