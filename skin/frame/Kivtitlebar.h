#pragma once
// Kivtitlebar: the skinned caption of a window. TkivTitleBar paints three section pictures (left end,
// stretched middle, right end), a row of picture buttons laid out from the right, the control box or the
// application icon on the left and the caption between them; it drags the window, maximises on a double
// click and offers the window menu. The buttons are collection items the bar lays out, hit-tests and paints.

#include "framework/controls/ExtCtrls.h"
#include "framework/core/Collection.h"
#include "framework/graphics/Graphics.h"
#include "skin/menus/Kivpopupmenu.h"
#include "skin/theme/Kivmgr.h"
#include "skin/theme/Kivthemes.h"

class TkivTitleBar;
class TkivThemeSource;

// Sent to the form that holds a title bar (wParam and lParam 0): the width of its frame's side picture,
// 0 without one. A form without a skinned frame answers 0 too.
constexpr UINT MSG_SIDE_BORDER_WIDTH = 0x26C3;

enum TkivTitleBarAlign : quint8 { kivLeft, kivRight, kivClient };
inline const TEnumInfo *KivEnumInfo(TkivTitleBarAlign)
{
    static const TEnumInfo Info("TkivTitleBarAlign", "kivLeft, kivRight, kivClient");
    return &Info;
}

enum TkivTitleBarBtnType : quint8 { kivMax, kivMin, kivClose, kivHelp, kivControlBox, kivCustom };
inline const TEnumInfo *KivEnumInfo(TkivTitleBarBtnType)
{
    static const TEnumInfo Info("TkivTitleBarBtnType", "kivMax, kivMin, kivClose, kivHelp, kivControlBox, kivCustom");
    return &Info;
}

using TkivTitleBarButtonClickEvent = TEvent<void(TObject *Sender, int ButtonIndex)>;

// ---- sections -----------------------------------------------------------------------------------------------

class TkivTitleBarSection : public TCollectionItem
{
    KIV_OBJECT(TkivTitleBarSection, TCollectionItem)
public:
    void Construct(TCollection *ACollection) override;
    ~TkivTitleBarSection() override;
    void Assign(TPersistent *Source) override;

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TkivTitleBarAlign Align() const { return FAlign; }
    // A second kivClient section is refused with an error box; the old value stays.
    void SetAlign(TkivTitleBarAlign Value);
    TPicture *Picture() const { return FPicture; }
    void SetPicture(TPicture *Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);

private:
    TkivTitleBar *TitleBar() const;
    void RepaintBar() const;

    bool FAutoSize = false;
    int FWidth = 10;
    TkivTitleBarAlign FAlign = kivLeft;
    TPicture *FPicture = nullptr;
    bool FStretch = false;
};

class TkivTitleBarSections : public TOwnedCollection
{
    KIV_OBJECT(TkivTitleBarSections, TOwnedCollection)
public:
    static TkivTitleBarSections *Create(TkivTitleBar *ATitleBar);
    TkivTitleBarSection *Add() { return static_cast<TkivTitleBarSection *>(TCollection::Add()); }
    TkivTitleBarSection *Items(int Index) const { return static_cast<TkivTitleBarSection *>(TCollection::Items(Index)); }
    TkivTitleBar *TitleBar() const;

protected:
    void Update(TCollectionItem *Item) override;
};

// ---- buttons ------------------------------------------------------------------------------------------------

class TkivTitleBarButton : public TCollectionItem
{
    KIV_OBJECT(TkivTitleBarButton, TCollectionItem)
public:
    void Construct(TCollection *ACollection) override;
    ~TkivTitleBarButton() override;
    void Assign(TPersistent *Source) override;

    TkivUIStyle UIStyle() const { return FUIStyle; }
    void SetUIStyle(TkivUIStyle Value);
    TkivTitleBarBtnType ButtonType() const { return FButtonType; }
    // A second kivControlBox is refused with an error box; the old type stays.
    void SetButtonType(TkivTitleBarBtnType Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    int Top() const { return FTop; }
    void SetTop(int Value);
    TPopupMenu *ControlBoxMenu() const { return FControlBoxMenu; }
    // The bar hears when the menu goes and clears it.
    void SetControlBoxMenu(TPopupMenu *Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    TPicture *PicNormal() const { return FPicNormal; }
    void SetPicNormal(TPicture *Value);
    TPicture *PicMouseOn() const { return FPicMouseOn; }
    void SetPicMouseOn(TPicture *Value);
    TPicture *PicMouseDown() const { return FPicMouseDown; }
    void SetPicMouseDown(TPicture *Value);

    // The button's action on its title bar's parent form.
    void DoClick();
    // A kivMax button shows the restore pictures while the form is maximised.
    void ProcessMaxBtn();
    void UpdateUIStyle();
    void UpdateFileTheme();
    void UpdateInsideTheme(TkivUIStyle Style);

    TkivTitleBar *TitleBar() const;

private:
    void RepaintBar() const;

    TkivUIStyle FUIStyle = DeepBlue;
    TkivTitleBarBtnType FButtonType = kivCustom;
    bool FTransparent = false;
    int FTop = 2;
    TPopupMenu *FControlBoxMenu = nullptr;
    bool FVisible = true;
    TPicture *FPicNormal = nullptr;
    TPicture *FPicMouseOn = nullptr;
    TPicture *FPicMouseDown = nullptr;
};

class TkivTitleBarButtons : public TOwnedCollection
{
    KIV_OBJECT(TkivTitleBarButtons, TOwnedCollection)
public:
    static TkivTitleBarButtons *Create(TkivTitleBar *ATitleBar);
    TkivTitleBarButton *Add() { return static_cast<TkivTitleBarButton *>(TCollection::Add()); }
    TkivTitleBarButton *Items(int Index) const { return static_cast<TkivTitleBarButton *>(TCollection::Items(Index)); }
    TkivTitleBar *TitleBar() const;

protected:
    void Update(TCollectionItem *Item) override;
};

// ---- the window menu ----------------------------------------------------------------------------------------

// Minimize, Maximize/Restore, a separator and Close, each enabled while the bar has a visible button of
// that kind.
class TkivTitleBarPopupMenu : public TkivPopupMenu
{
    KIV_OBJECT(TkivTitleBarPopupMenu, TkivPopupMenu)
public:
    void Construct(TComponent *AOwner) override;
    void Popup(int X, int Y) override;

    TkivTitleBar *TitleBar() const { return FTitleBar; }
    void SetTitleBar(TkivTitleBar *Value) { FTitleBar = Value; }

    void OnMin(TObject *Sender);
    void OnMax(TObject *Sender);
    void OnClose(TObject *Sender);

private:
    TkivTitleBar *FTitleBar = nullptr;
};

// ---- the bar ------------------------------------------------------------------------------------------------

class TkivTitleBar : public TCustomPanel
{
    KIV_OBJECT(TkivTitleBar, TCustomPanel)
public:
    void Construct(TComponent *AOwner) override;
    ~TkivTitleBar() override;
    void Dispatch(TMessage &Message) override;

    bool Custom() const { return FCustom; }
    void SetCustom(bool Value) { FCustom = Value; }
    TkivFileTheme *FileTheme() const { return FFileTheme; }
    void SetFileTheme(TkivFileTheme *Value);
    TkivUIStyle UIStyle() const { return FUIStyle; }
    void SetUIStyle(TkivUIStyle Value);
    // The AutoSize setter: with sections the height is section 0's picture's (3 less inside a frame).
    void SetAutoSize2(bool Value);
    TkivTitleBarSections *Sections() const { return FSections; }
    void SetSections(TkivTitleBarSections *Value);
    TkivTitleBarButtons *Buttons() const { return FButtons; }
    void SetButtons(TkivTitleBarButtons *Value);
    int ButtonInterval() const { return FButtonInterval; }
    void SetButtonInterval(int Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString &Value);
    bool FormActive() const { return FFormActive; }
    void SetActive(bool Value);
    int LeftBtnXOffset() const { return FLeftBtnXOffset; }
    void SetLeftBtnXOffset(int Value);
    int RightBtnXOffset() const { return FRightBtnXOffset; }
    void SetRightBtnXOffset(int Value);
    bool DrawAppIcon() const { return FDrawAppIcon; }
    void SetDrawAppIcon(bool Value);
    int RoundCorner() const { return FRoundCorner; }
    void SetRoundCorner(int Value) { FRoundCorner = Value; }
    int RoundCornerBottom() const { return FRoundCornerBottom; }
    void SetRoundCornerBottom(int Value) { FRoundCornerBottom = Value; }

    TkivTitleBarButtonClickEvent OnCustomBtnsClick;
    TkivTitleBarButtonClickEvent OnHelpBtnClick;

    void UpdateFileTheme();
    void UpdateInsideTheme(TkivUIStyle Style);
    // Every kivMax button's ProcessMaxBtn; the frame calls it on every size change.
    void ProcessMaxBtn();
    // Exactly three sections, each with a picture object.
    bool CanPaint() const;
    // Parented to a skinned frame (or owned by a skinned MDI frame).
    bool InForm() const;
    bool InMDIForm() const;
    // The picture's bitmap of section 0, 1 or 2 when that many exist; otherwise Bitmap is left as it was.
    void GetLeftImage(TBitmap *&Bitmap) const;
    void GetRightImage(TBitmap *&Bitmap) const;
    void GetCenterImage(TBitmap *&Bitmap) const;
    TkivTitleBarPopupMenu *TitleMenu() const { return FTitleMenu; }
    // Index of the visible button under the pointer at the last paint, -1 for none.
    int HoverIndex() const { return FHoverIndex; }
    // The form the bar sits on (its parent form), or null.
    TCustomForm *ParentForm() const;
    // The main form minimises through WM_SYSCOMMAND, any other form by its WindowState.
    void MinimizeParentForm();
    // BiDiMode bdRightToLeft on a Middle East system locale: the caption and the menus mirror.
    bool ReadsRightToLeft() const;

protected:
    void Notification(TComponent *AComponent, TOperation Operation) override;
    void Paint() override;
    virtual void DrawSectionsTo(TBitmap *ABitmap);
    virtual void DrawButtons(TBitmap *ABitmap);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;

private:
    // Where the buttons go on a bar of a given width: the right-hand ones in collection order, then the
    // control box; X is the left edge of the right-hand row, LX where the caption may start.
    struct TButtonPlace
    {
        int Index;
        TRect Rect;
    };
    struct TButtonRow
    {
        QList<TButtonPlace> Right;
        int ControlBox = -1;
        TRect ControlBoxRect;
        int X = 0;
        int LX = 0;
    };
    TButtonRow LayOutButtons(int BarWidth) const;
    // The buttons under the pointer on that row, the control box last; the last one is the hover index.
    QList<int> HoveredButtons(const TButtonRow &Row, const TPoint &P) const;
    TPoint PointerPos();
    int SideBorderWidth() const;
    void DrawButtonPicture(TCanvas *ACanvas, int Index, int X, int Y, bool Hover);
    void DrawAppIconAt(TCanvas *ACanvas, int X, int Y);
    void DrawCaption(TCanvas *ACanvas, int X, int LX);
    QString FittedCaption(TCanvas *ACanvas, int Room);
    void ApplyTheme(const TkivThemeSource &Source);
    void SetFontColorFromStyle(TkivUIStyle Style);
    // Repaints only when the pointer moved onto another button (or off one).
    void RepaintForPointer();

    void WMEraseBkgnd(TMessage &Message);
    void CMFontChanged(TMessage &Message);
    void CMDesignHitTest(TMessage &Message);
    void MouseOut(TMessage &Message);
    void ForwardToForm(TMessage &Message);

    bool FCustom = false;
    TkivFileTheme *FFileTheme = nullptr;
    TkivUIStyle FUIStyle = DeepBlue;
    TkivTitleBarSections *FSections = nullptr;
    TkivTitleBarButtons *FButtons = nullptr;
    int FButtonInterval = 0;
    QString FCaption;
    bool FFormActive = true;
    int FLeftBtnXOffset = 0;
    int FRightBtnXOffset = 0;
    bool FDrawAppIcon = false;
    int FRoundCorner = 0;
    int FRoundCornerBottom = 0;
    TkivTitleBarPopupMenu *FTitleMenu = nullptr;
    int FHoverIndex = -1;
    bool FMouseDown = false;
    int FButtonImageHeight = 0;
    int FButtonTop = 0;
    bool FKeepFontColor = false;
    // What the last paint found under the pointer.
    QList<int> FHovered;
    // The pointer left the bar and has not moved on it since.
    bool FPointerOut = false;
    // The last fitted caption, kept while caption, font and room stay.
    QString FFittedText;
    int FFittedRoom = 0;
    bool FFitValid = false;
};
