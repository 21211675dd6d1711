// The menus: a skinned main menu on the gallery window's menu bar and a skinned popup menu, each with every
// kind of item (plain, default, checked, a radio group, disabled, with image, with shortcut, separators, a
// sub-menu two levels deep, a long caption, a caption in Chinese).
#include "tools/gallery/GalleryPages.h"

#include "framework/controls/StdCtrls.h"
#include "framework/forms/Forms.h"
#include "framework/graphics/ImgList.h"
#include "platform/Menu.h"
#include "skin/frame/Kivform.h"
#include "skin/menus/Kivmainmenu.h"
#include "skin/menus/Kivpopupmenu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

#include <utility>
#include <vector>

namespace {

// One line of a menu: its caption ("-" a separator), shortcut text, image, state and sub-items.
struct TItemLine
{
    // Each line has exactly one kind, so here a radio line is never also default or disabled.
    enum TKind { Plain, Default, Checked, Radio, RadioChecked, Disabled };

    // The defaults make a plain line with no shortcut, no image (-1) and no sub-items, so most
    // table entries give only a caption.
    TItemLine(QString ACaption, QString AShortCut = {}, int AImageIndex = -1, TKind AKind = Plain,
              std::vector<TItemLine> AItems = {})
        : Caption(std::move(ACaption)), ShortCut(std::move(AShortCut)), ImageIndex(AImageIndex), Kind(AKind),
          Items(std::move(AItems))
    {
    }

    QString Caption;
    QString ShortCut;
    // An index into the four pictures from MakeImages (0 to 3); -1 means none.
    int ImageIndex;
    TKind Kind;
    // A non-empty list makes the line a sub-menu, and AddItems then gives it no click handler.
    std::vector<TItemLine> Items;
};

using TItems = std::vector<TItemLine>;

// Built once on first call and used by both the main menu's Recent and the popup's More. AddItems
// makes separate items from it each time.
const TItems &SubMenuTwoLevels()
{
    static const TItems Items{
        {QStringLiteral("First sub-item")},
        {QStringLiteral("&Deeper"), {}, -1, TItemLine::Plain,
         {{QStringLiteral("Deepest &one")}, {QStringLiteral("Deepest &two"), {}, -1, TItemLine::Checked}}},
        {QStringLiteral("Last sub-item"), QStringLiteral("F6")},
    };
    return Items;
}

const TItems &MainMenuItems()
{
    // Top-level lines become the menus on the bar. Small, Medium and Large form one radio set with
    // Medium checked at the start.
    static const TItems Items{
        {QStringLiteral("&File"), {}, -1, TItemLine::Plain,
         {{QStringLiteral("&New"), QStringLiteral("Ctrl+N"), 0},
          {QStringLiteral("&Open..."), QStringLiteral("Ctrl+O"), 1, TItemLine::Default},
          {QStringLiteral("&Save"), QStringLiteral("Ctrl+S"), 2},
          {QStringLiteral("-")},
          {QStringLiteral("&Recent"), {}, -1, TItemLine::Plain, SubMenuTwoLevels()},
          {QStringLiteral("-")},
          {QStringLiteral("E&xit"), QStringLiteral("Alt+F4")}}},
        {QStringLiteral("&Edit"), {}, -1, TItemLine::Plain,
         {{QStringLiteral("&Undo"), QStringLiteral("Ctrl+Z"), -1, TItemLine::Disabled},
          {QStringLiteral("-")},
          {QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"), 3},
          {QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"), 2},
          {QStringLiteral("&Word wrap"), {}, -1, TItemLine::Checked}}},
        {QStringLiteral("&View"), {}, -1, TItemLine::Plain,
         {{QStringLiteral("&Small"), {}, -1, TItemLine::Radio},
          {QStringLiteral("&Medium"), {}, -1, TItemLine::RadioChecked},
          {QStringLiteral("&Large"), {}, -1, TItemLine::Radio},
          {QStringLiteral("-")},
          {QStringLiteral("An item with a long caption that makes the menu wide")},
          {QStringLiteral("網路介面卡設定")}}},
        {QStringLiteral("&Help"), {}, -1, TItemLine::Plain,
         {{QStringLiteral("&About the gallery..."), QStringLiteral("F1"), -1, TItemLine::Default}}},
    };
    return Items;
}

// Down presses from the freshly opened popup to its "More" item (separators are stepped over).
constexpr int MoreItemStops = 9;

// The order here fixes MoreItemStops: adding or removing a line above More changes how many Down
// presses reach it.
const TItems &PopupMenuItems()
{
    static const TItems Items{
        {QStringLiteral("&Open"), {}, -1, TItemLine::Default},
        {QStringLiteral("Cu&t"), QStringLiteral("Ctrl+X"), 3},
        {QStringLiteral("&Copy"), QStringLiteral("Ctrl+C"), 2},
        {QStringLiteral("&Paste"), QStringLiteral("Ctrl+V"), -1, TItemLine::Disabled},
        {QStringLiteral("-")},
        {QStringLiteral("Show &toolbar"), {}, -1, TItemLine::Checked},
        {QStringLiteral("Align &left"), {}, -1, TItemLine::RadioChecked},
        {QStringLiteral("Align &right"), {}, -1, TItemLine::Radio},
        {QStringLiteral("New &image"), {}, 0, TItemLine::Checked},
        {QStringLiteral("&More"), {}, -1, TItemLine::Plain, SubMenuTwoLevels()},
        {QStringLiteral("-")},
        {QStringLiteral("An item with a long caption that makes the menu wide")},
        {QStringLiteral("顯示網路設定")},
        {QStringLiteral("P&roperties"), QStringLiteral("Alt+Enter")},
    };
    return Items;
}

// Attached only to leaf items. It reports the item's caption, & marks included. Sender is taken to
// be a TMenuItem.
void ItemClick(TObject *Sender)
{
    ReportClicked(static_cast<TMenuItem *>(Sender)->Caption());
}

// Recursive. Each line becomes a TMenuItem owned by Owner, not by its parent item, and is appended
// to Parent in table order. Lines with sub-items recurse instead of getting a click handler.
void AddItems(TComponent *Owner, TMenuItem *Parent, const TItems &Lines)
{
    for (const TItemLine &Line : Lines) {
        TMenuItem *Item = TMenuItem::Create(Owner);
        Item->SetCaption(Line.Caption);
        Item->SetShortCut(TextToShortCut(Line.ShortCut));
        Item->SetImageIndex(Line.ImageIndex);
        Item->SetDefault(Line.Kind == TItemLine::Default);
        Item->SetEnabled(Line.Kind != TItemLine::Disabled);
        // Both radio sets, View's sizes and the popup's two Align lines, use group index 1, under
        // different parents.
        if (Line.Kind == TItemLine::Radio || Line.Kind == TItemLine::RadioChecked) {
            Item->SetRadioItem(true);
            Item->SetGroupIndex(1);
            Item->SetAutoCheck(true);
        }
        // Checked lines toggle when clicked; other non-radio lines do not check.
        if (Line.Kind == TItemLine::Checked)
            Item->SetAutoCheck(true);
        // Only Checked and RadioChecked lines start checked.
        Item->SetChecked(Line.Kind == TItemLine::Checked || Line.Kind == TItemLine::RadioChecked);
        Parent->Add(Item);
        if (Line.Items.empty())
            Item->OnClick = &ItemClick;
        else
            AddItems(Owner, Item, Line.Items);
    }
}

// Four 16 x 16 pictures for the items: framed squares of four colours over a white key.
TCustomImageList *MakeImages(TComponent *Owner)
{
    // Owned by Owner. Pictures are added with white as the mask colour, so the white border around
    // each square drops out.
    TCustomImageList *Images = TImageList::Create(Owner);
    Images->SetSize(16, 16);
    // The fills are listed in the order of image indexes 0 to 3 used by the tables.
    const TColor Fills[] = {TColor(0x00F0F0F0), TColor(0x0040C0F0), TColor(0x00C06030), TColor(0x004040C0)};
    for (TColor Fill : Fills) {
        // TAutoFree frees the temporary bitmap at the end of each pass.
        TAutoFree<TBitmap> Picture(TBitmap::Create());
        Picture->SetSize(16, 16);
        TCanvas *C = Picture->Canvas();
        C->Brush()->SetColor(clWhite);
        C->FillRect(Rect(0, 0, 16, 16));
        C->Brush()->SetColor(Fill);
        // A 12 x 12 square from 2 to 14 leaves a two-pixel white border; FrameRect then outlines
        // the square.
        C->FillRect(Rect(2, 2, 14, 14));
        C->Brush()->SetColor(TColor(0x00303030));
        C->FrameRect(Rect(2, 2, 14, 14));
        Images->AddMasked(Picture.get(), clWhite);
    }
    return Images;
}

// The page: a sheet that holds both menus and gives them the gallery's look.
class TMenuSheet : public TGallerySheet
{
    KIV_OBJECT(TMenuSheet, TGallerySheet)
public:
    // Makes both menus before the sheet has a parent. They share one image list.
    void Construct(TComponent *AOwner) override;
    void BeforeDestruction() override;
    // The label and the button, once the sheet has its parent.
    void AddControls();

    TkivMainMenu *MainMenu1 = nullptr;
    TkivPopupMenu *PopupMenu1 = nullptr;
    TButton *ShowPopup = nullptr;

    // Where the popup opens: below the button.
    TPoint PopupPoint();

protected:
    void LookChanged() override;

private:
    void ShowPopupClick(TObject *Sender);
};

KIV_PUBLISHED(TMenuSheet) {}

void TMenuSheet::Construct(TComponent *AOwner)
{
    inherited::Construct(AOwner);
    TCustomImageList *Images = MakeImages(this);

    MainMenu1 = TkivMainMenu::Create(this);
    MainMenu1->SetImages(Images);
    AddItems(this, MainMenu1->Items(), MainMenuItems());
    // Called only once the whole item tree is in place.
    MainMenu1->MenuAdded();

    PopupMenu1 = TkivPopupMenu::Create(this);
    PopupMenu1->SetImages(Images);
    AddItems(this, PopupMenu1->Items(), PopupMenuItems());
    PopupMenu1->MenuAdded();
    // Makes the popup the sheet's own, so a right-click on the page opens it.
    SetPopupMenu(PopupMenu1);
}

void TMenuSheet::AddControls()
{
    TLabel *Hint = TLabel::Create(this);
    Hint->SetParent(this);
    Hint->SetBounds(16, 16, 420, 40);
    Hint->SetAutoSize(false);
    Hint->SetWordWrap(true);
    Hint->SetCaption(QStringLiteral("The main menu is the window frame's: its shortcuts (Ctrl+N, Ctrl+O ...) work, and "
                                    "its bar comes with the frame's menu bar. Right-click anywhere on this page, or "
                                    "use the button, for the popup menu."));
    ShowPopup = TButton::Create(this);
    ShowPopup->SetParent(this);
    ShowPopup->SetBounds(16, 64, 140, 25);
    ShowPopup->SetCaption(QStringLiteral("Show &popup menu"));
    ShowPopup->OnClick = [this](TObject *Sender) { ShowPopupClick(Sender); };
}

// The sheet made by this page's builder, for OpenPopupScene. It is cleared when that sheet is
// destroyed.
TMenuSheet *Sheet = nullptr;

// Returns the first TkivForm among the form's direct controls. It returns null when there is none
// or when Form is null.
TkivForm *FrameOf(TCustomForm *Form)
{
    for (int I = 0; Form && I < Form->ControlCount(); ++I)
        if (auto *Frame = dynamic_cast<TkivForm *>(Form->Controls(I)))
            return Frame;
    return nullptr;
}

// A skinned window's menu is its frame's, shown on the frame's own menu bar: the frame keeps the form from
// having a menu bar of its own.
TMainMenu *WindowMenu(TCustomForm *Form)
{
    TkivForm *Frame = FrameOf(Form);
    // Read from the frame when there is one, else from the form itself; null when there is no
    // form.
    return Frame ? Frame->Menu() : Form ? Form->Menu() : nullptr;
}

// Stores the menu where WindowMenu reads it: on the frame if there is one, else on a TForm. Any
// other kind of form is left unchanged.
void SetWindowMenu(TCustomForm *Form, TMainMenu *Menu)
{
    if (TkivForm *Frame = FrameOf(Form))
        Frame->SetMenu(Menu);
    else if (auto *Plain = dynamic_cast<TForm *>(Form))
        Plain->SetMenu(Menu);
}

void TMenuSheet::BeforeDestruction()
{
    if (Sheet == this)
        Sheet = nullptr;
    // Takes the menu off the window only while the window still holds this sheet's menu, which is
    // freed along with the sheet.
    if (TCustomForm *Form = GetParentForm(this); WindowMenu(Form) == MainMenu1)
        SetWindowMenu(Form, nullptr);
    inherited::BeforeDestruction();
}

void TMenuSheet::LookChanged()
{
    // Nothing to style until both menus exist.
    if (!MainMenu1 || !PopupMenu1)
        return;
    MainMenu1->SetFileTheme(FileTheme());
    MainMenu1->SetUIStyle(UIStyle());
    PopupMenu1->SetFileTheme(FileTheme());
    PopupMenu1->SetUIStyle(UIStyle());
}

TPoint TMenuSheet::PopupPoint()
{
    // The button's bottom-left corner in screen coordinates.
    return ClientToScreen(TPoint(ShowPopup->Left(), ShowPopup->Top() + ShowPopup->Height()));
}

void TMenuSheet::ShowPopupClick(TObject *)
{
    const TPoint P = PopupPoint();
    // Records the button as the popup's component before opening it at that point.
    PopupMenu1->SetPopupComponent(ShowPopup);
    PopupMenu1->Popup(P.X, P.Y);
}

// Sends a key press and its release straight to the active popup widget, the way an arrow key
// would reach the open menu. Does nothing when no popup is open.
void Press(int Key)
{
    QWidget *Target = QApplication::activePopupWidget();
    if (!Target)
        return;
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(Target, &Up);
}

// Counts visible top-level popup windows: 1 while only the menu is open, 2 once a sub-menu has
// opened beside it.
int OpenPopups()
{
    int Count = 0;
    for (QWidget *W : QApplication::topLevelWidgets())
        Count += W->isVisible() && W->windowType() == Qt::Popup;
    return Count;
}

// The popup open below its button, its "More" sub-menu open beside it, "Deeper" selected there.
void OpenPopupScene(const std::function<void()> &Shoot)
{
    bool Shot = false;
    if (!Sheet) {
        Shoot();
        return;
    }
    // The timer is started before Popup, and Shot is read only after Popup returns. So the key
    // presses and the shot run from the timer while Popup is still open.
    QTimer InLoop;
    InLoop.setSingleShot(true);
    QObject::connect(&InLoop, &QTimer::timeout, [&] {
        // Waits up to 5 s for the menu. If it never opens, nothing is pressed and the shot after
        // Popup is taken instead.
        if (!Application->ProcessMessagesUntil([] { return OpenPopups() == 1; }, 5000))
            return;
        for (int I = 0; I < MoreItemStops; ++I)
            Press(Qt::Key_Down);
        // Right opens More's sub-menu.
        Press(Qt::Key_Right);
        if (Application->ProcessMessagesUntil([] { return OpenPopups() == 2; }, 5000)) {
            // One more Down moves the selection to Deeper, the sub-menu's second item.
            Press(Qt::Key_Down);
            Application->ProcessMessages();
            Shoot();
            Shot = true;
        }
        // Closes the whole menu whether or not the shot was taken, which lets Popup return.
        EndMenu();
    });
    InLoop.start(0);
    const TPoint P = Sheet->PopupPoint();
    Sheet->PopupMenu1->Popup(P.X, P.Y);
    // The fallback runs only when the timer never shot.
    if (!Shot)
        Shoot();
}

const TGalleryPageRegistration Registration({QStringLiteral("menus"), QStringLiteral("Menus"),
                                             [](TWinControl *Host) {
                                                 Sheet = TMenuSheet::Create(Host->Owner());
                                                 Sheet->SetParent(Host);
                                                 Sheet->SetAlign(alClient);
                                                 Sheet->AddControls();
                                                 // The sheet's main menu becomes the gallery window's
                                                 // menu; the sheet's BeforeDestruction takes it off
                                                 // again.
                                                 SetWindowMenu(GetParentForm(Host), Sheet->MainMenu1);
                                             },
                                             &OpenPopupScene});

} // namespace
