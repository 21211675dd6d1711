/*
 * Builds the title bar's popup menu with the items Minimize, Maximize, a separator line and Close,
 * and routes each item to the bar that FTitleBar points at. Before each popup, each of the three
 * action items is enabled only when the bar has a visible button of the matching type. On a
 * right-to-left system the popup point is moved right. Every handler does nothing when FTitleBar
 * is null.
 */
#include "skin/frame/Kivtitlebar.h"

#include "framework/forms/Forms.h"
#include "skin/theme/Kivresdef.h"

namespace {

// These are indexes into Items() in the order Construct adds them; index 2 is the separator.
enum TTitleMenuItem { MinimizeItem = 0, MaximizeItem = 1, CloseItem = 3 };

// The menu opens this far right of the point it is given on a right-to-left system.
constexpr int RightToLeftMenuShift = 176;

bool HasVisibleButton(TkivTitleBar *Bar, TkivTitleBarBtnType Type)
{
    // With no bar, every item ends up disabled.
    if (!Bar)
        return false;
    TkivTitleBarButtons *Buttons = Bar->Buttons();
    for (int I = 0; I < Buttons->Count(); ++I)
        if (Buttons->Items(I)->ButtonType() == Type && Buttons->Items(I)->Visible())
            return true;
    return false;
}

} // namespace

KIV_PUBLISHED(TkivTitleBarPopupMenu) {}

void TkivTitleBarPopupMenu::Construct(TComponent *AOwner)
{
    inherited::Construct(AOwner);
    SetAutoHotkeys(maManual);
    const auto AddItem = [this](const QString &Caption, TNotifyEvent Action) {
        TMenuItem *Item = TMenuItem::Create(nullptr);
        Item->SetCaption(Caption);
        Item->OnClick = std::move(Action);
        Items()->Add(Item);
    };
    AddItem(LoadResString(KIV_TITLE_MENUITEM_MINIMIZE), [this](TObject *Sender) { OnMin(Sender); });
    AddItem(LoadResString(KIV_TITLE_MENUITEM_MAXIMIZE), [this](TObject *Sender) { OnMax(Sender); });
    AddItem(cLineCaption, nullptr);
    AddItem(LoadResString(KIV_TITLE_MENUITEM_CLOSE), [this](TObject *Sender) { OnClose(Sender); });
    MenuAdded();
}

void TkivTitleBarPopupMenu::Popup(int X, int Y)
{
    if (FTitleBar && FTitleBar->ReadsRightToLeft())
        X += RightToLeftMenuShift;
    // The enabled state is worked out again at each popup, so hiding or removing a button takes
    // effect the next time the menu opens.
    Items()->Items(MinimizeItem)->SetEnabled(HasVisibleButton(FTitleBar, kivMin));
    Items()->Items(MaximizeItem)->SetEnabled(HasVisibleButton(FTitleBar, kivMax));
    Items()->Items(CloseItem)->SetEnabled(HasVisibleButton(FTitleBar, kivClose));
    inherited::Popup(X, Y);
}

void TkivTitleBarPopupMenu::OnMin(TObject *)
{
    if (FTitleBar && TApplicationRef::Peek())
        FTitleBar->MinimizeParentForm();
}

// Clicks every visible maximize button in turn; with none, nothing happens.
void TkivTitleBarPopupMenu::OnMax(TObject *)
{
    if (!FTitleBar)
        return;
    TkivTitleBarButtons *Buttons = FTitleBar->Buttons();
    for (int I = 0; I < Buttons->Count(); ++I)
        if (Buttons->Items(I)->ButtonType() == kivMax && Buttons->Items(I)->Visible())
            Buttons->Items(I)->DoClick();
}

void TkivTitleBarPopupMenu::OnClose(TObject *)
{
    if (TCustomForm *Form = FTitleBar ? FTitleBar->ParentForm() : nullptr)
        Form->Close();
}
