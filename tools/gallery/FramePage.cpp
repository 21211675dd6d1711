// The window frame: title bars standing alone with every option they have (sections from the look, the
// application icon, the control box, help and custom buttons, a caption cut with "...", a Chinese caption,
// right-to-left reading, the active and inactive looks), and a second skinned window to open and drive.
#include "tools/gallery/GalleryPages.h"

#include "framework/controls/StdCtrls.h"
#include "framework/forms/Forms.h"
#include "skin/frame/Kivform.h"
#include "skin/frame/Kivtitlebar.h"

#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// Pixel sizes shared by LayOut and the second window. BarWidth is the default width for AddBar and
// also sets each row label's width: BarWidth + Margin = 436.
constexpr int Margin = 16, Gap = 8, LabelHeight = 16, BarWidth = 420, ButtonWidth = 100;
// These set the second window's size in Open. OpenWindow also uses WindowWidth to place the window
// Margin pixels inside the gallery's right edge.
constexpr int WindowWidth = 360, WindowHeight = 150;

// ---- the second window ----------------------------------------------------------------------------------

// A form holding a skinned frame. It prints a line whenever its place or state settles: "frame: normal WxH
// at X,Y", "frame: maximized WxH at X,Y", "frame: minimized", "frame: closed", and "frame: window menu"
// when its title menu opens.
class TSkinnedWindow : public TForm
{
    KIV_OBJECT(TSkinnedWindow, TForm)
public:
    // Creates an ownerless form at At, holding a TkivForm frame and a wrapped label under its
    // title bar. The caller must Show it, and must free it.
    static TSkinnedWindow *Open(const TPoint &At);
    // Reports are queued only for moves, sizes and show/hide changes. All other messages only pass
    // through to the base.
    void Dispatch(TMessage &Message) override;

    // The skinned frame inside the form. TFrameSheet::LookChanged gives it the gallery's style and
    // theme.
    TkivForm *Frame = nullptr;

private:
    void ReportLater();
    void Report();

    QObject FLater;          // cancels a pending report when the window goes
    // True from the first queued report until that report runs, so a burst of messages queues only
    // one timer.
    bool FPending = false;
    // The last line printed. Report drops a line equal to it, so a state that settles again
    // unchanged prints once.
    QString FLastLine;
};

KIV_PUBLISHED(TSkinnedWindow) {}

// Every line goes to standard output after the "frame: " prefix and is flushed at once, so a
// program reading the pipe sees each line as it happens.
void Print(const QString &Line)
{
    std::printf("frame: %s\n", Line.toUtf8().constData());
    std::fflush(stdout);
}

TSkinnedWindow *TSkinnedWindow::Open(const TPoint &At)
{
    // No owner: nothing frees this window except TFrameSheet::BeforeDestruction.
    TSkinnedWindow *Window = CreateNew<TSkinnedWindow>(nullptr);
    Window->SetBounds(At.X, At.Y, WindowWidth, WindowHeight);
    Window->SetCaption(QStringLiteral("Skinned window"));
    // The frame is owned by the form and parented to it. Its title bar height decides where the
    // label starts.
    Window->Frame = TkivForm::Create(Window);
    Window->Frame->SetParent(Window);
    Window->Frame->TitleBar()->TitleMenu()->OnPopup = [](TObject *) { Print(QStringLiteral("window menu")); };
    TLabel *Text = TLabel::Create(Window);
    Text->SetParent(Window->Frame);
    Text->SetTransparent(true);
    Text->SetAutoSize(false);
    Text->SetWordWrap(true);
    // The label starts Margin below the title bar and spans the window less both margins: 360 - 2
    // * 16 = 328 pixels wide, 80 high.
    Text->SetBounds(Margin, Window->Frame->GetTitleBarHeight() + Margin, WindowWidth - 2 * Margin, 80);
    Text->SetCaption(QStringLiteral("A form holding a TkivForm. Drag it by its title bar, double-click the bar to "
                                    "maximise or restore it, press Alt+Space for its window menu."));
    return Window;
}

void TSkinnedWindow::Dispatch(TMessage &Message)
{
    // The base runs first, so the move, size or visibility this message carries is in effect
    // before a report is queued.
    inherited::Dispatch(Message);
    switch (Message.Msg) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_SHOWWINDOW: ReportLater(); break;
    default: break;
    }
}

// A move or a maximise comes as several messages (the frame places the window again after the size
// message); the line is written once they are handled.
void TSkinnedWindow::ReportLater()
{
    // std::exchange returns the old flag. Any message arriving while a report is pending returns
    // here, so the whole burst shares one timer.
    if (std::exchange(FPending, true))
        return;
    // A zero delay runs after the messages already queued. FLater as the context drops the call if
    // the window is destroyed first. The flag is cleared before Report, so a message caused during
    // reporting queues anew.
    QTimer::singleShot(0, &FLater, [this] {
        FPending = false;
        Report();
    });
}

void TSkinnedWindow::Report()
{
    QString Line;
    // Built up front, though only the normal and maximized lines use it, e.g. "360x150 at
    // 624,400".
    const QString Place = QStringLiteral("%1x%2 at %3,%4").arg(Width()).arg(Height()).arg(Left()).arg(Top());
    // A missing handle or a hidden window counts as closed. This is tested before the window
    // state, so a hidden maximized window reports closed.
    if (!HandleAllocated() || !IsWindowVisible(Handle()))
        Line = QStringLiteral("closed");
    else if (WindowState() == wsMinimized)
        Line = QStringLiteral("minimized");
    else if (WindowState() == wsMaximized)
        Line = QStringLiteral("maximized ") + Place;
    else
        Line = QStringLiteral("normal ") + Place;
    // Repeats are dropped. A closed line while nothing has been printed yet is also dropped, so
    // only a window once seen open reports closing.
    if (Line == FLastLine || (FLastLine.isEmpty() && Line == QLatin1String("closed")))
        return;
    FLastLine = Line;
    Print(Line);
}

// ---- the page -------------------------------------------------------------------------------------------

// A picture for the custom button: a diamond, lighter under the pointer, darker while pressed.
void DrawCustomPicture(TPicture *Picture, TColor Fill)
{
    // Draws into the bitmap the picture holds: a 17 x 17 white ground with a black-edged diamond
    // whose corners sit one pixel in from the midpoint 8 of each edge.
    TBitmap *Bmp = Picture->Bitmap();
    Bmp->SetSize(17, 17);
    Bmp->Canvas()->Brush()->SetColor(clWhite);
    Bmp->Canvas()->FillRect(Rect(0, 0, 17, 17));
    Bmp->Canvas()->Brush()->SetColor(Fill);
    Bmp->Canvas()->Pen()->SetColor(clBlack);
    Bmp->Canvas()->Polygon({TPoint(8, 1), TPoint(15, 8), TPoint(8, 15), TPoint(1, 8)});
}

class TFrameSheet : public TGallerySheet
{
    KIV_OBJECT(TFrameSheet, TGallerySheet)
public:
    // Clears the global Sheet and frees the second window before the base tears the sheet down.
    void BeforeDestruction() override;
    void AddControls();
    void OpenWindow();
    TSkinnedWindow *Window() const { return FWindow; }

protected:
    void LookChanged() override;
    void Resize() override;

private:
    // One labelled row: the label on top and its bars laid left to right underneath.
    struct TRow
    {
        TLabel *Label;
        std::vector<TkivTitleBar *> Bars;
    };

    // Creates a bar owned by and parented to the sheet. It is left unaligned so LayOut places it,
    // and takes the sheet's colour. Its height is left to the bar.
    TkivTitleBar *AddBar(const QString &Caption, int Width = BarWidth);
    // Rows are kept in call order, which is the order LayOut stacks them.
    void AddRow(const QString &Text, std::vector<TkivTitleBar *> Bars);
    // Each click reports the caption, & marks included, and then runs Action. Buttons are kept in
    // call order for LayOut and OpenWindow.
    TButton *AddButton(const QString &Caption, const std::function<void()> &Action);
    void LayOut();
    void WindowClick(TWindowState State);

    std::vector<TRow> FRows;
    std::vector<TButton *> FButtons;
    // Made by the first OpenWindow and reused after that; null until then and after destruction.
    TSkinnedWindow *FWindow = nullptr;
};

KIV_PUBLISHED(TFrameSheet) {}

// The sheet made by this page's builder, used by OpenWindowScene. It is cleared when that sheet is
// destroyed.
TFrameSheet *Sheet = nullptr;

void TFrameSheet::BeforeDestruction()
{
    // The global is cleared only while it still names this sheet.
    if (Sheet == this)
        Sheet = nullptr;
    // The window has no owner, so it must be freed here. Nulling it afterwards keeps LookChanged
    // and WindowClick away from it for the rest of the teardown.
    if (FWindow)
        FWindow->Free();
    FWindow = nullptr;
    inherited::BeforeDestruction();
}

TkivTitleBar *TFrameSheet::AddBar(const QString &Caption, int Width)
{
    TkivTitleBar *Bar = TkivTitleBar::Create(this);
    Bar->SetParent(this);
    Bar->SetAlign(alNone);
    Bar->SetParentColor(true);
    Bar->SetWidth(Width);
    Bar->SetCaption(Caption);
    return Bar;
}

void TFrameSheet::AddRow(const QString &Text, std::vector<TkivTitleBar *> Bars)
{
    TLabel *Label = TLabel::Create(this);
    Label->SetParent(this);
    Label->SetCaption(Text);
    FRows.push_back({Label, std::move(Bars)});
}

TButton *TFrameSheet::AddButton(const QString &Caption, const std::function<void()> &Action)
{
    TButton *Button = TButton::Create(this);
    Button->SetParent(this);
    Button->SetCaption(Caption);
    // Caption and Action are captured by copy, because the references passed in do not outlive
    // AddButton.
    Button->OnClick = [Caption, Action](TObject *) {
        ReportClicked(Caption);
        Action();
    };
    FButtons.push_back(Button);
    return Button;
}

void TFrameSheet::AddControls()
{
    AddRow(QStringLiteral("Sections from the look, the control box, minimise, maximise and close:"),
           {AddBar(QStringLiteral("Kivrona title bar"))});

    TkivTitleBar *Icon = AddBar(QStringLiteral("DrawAppIcon, a help and a custom button"));
    Icon->SetDrawAppIcon(true);
    // The first added button becomes the help button. The second keeps whatever type Add gives it
    // and gets pictures for the normal, hover and pressed states.
    Icon->Buttons()->Add()->SetButtonType(kivHelp);
    TkivTitleBarButton *Custom = Icon->Buttons()->Add();
    DrawCustomPicture(Custom->PicNormal(), 0x00C08040);
    DrawCustomPicture(Custom->PicMouseOn(), 0x00F0B070);
    DrawCustomPicture(Custom->PicMouseDown(), 0x00804010);
    // The int argument is ignored; each handler reports a fixed name.
    Icon->OnHelpBtnClick = [](TObject *, int) { ReportClicked(QStringLiteral("Help")); };
    Icon->OnCustomBtnsClick = [](TObject *, int) { ReportClicked(QStringLiteral("Custom")); };
    AddRow(QStringLiteral("The application icon in place of the control box; help and custom buttons:"), {Icon});

    AddRow(QStringLiteral("A caption longer than its room ends in \"...\"; a Chinese caption:"),
           {AddBar(QStringLiteral("A caption far too long for this narrow title bar to hold"), 260),
            AddBar(QStringLiteral("網路設定工具"), 150)});

    TkivTitleBar *Mirrored = AddBar(QStringLiteral("Right to left"));
    Mirrored->SetBiDiMode(bdRightToLeft);
    AddRow(QStringLiteral("Right-to-left reading (the caption moves right on a Middle East locale):"), {Mirrored});

    // Two 205-pixel bars plus one Gap take 205 + 8 + 205 = 418 pixels, just within BarWidth 420.
    TkivTitleBar *Inactive = AddBar(QStringLiteral("FormActive False"), 205);
    Inactive->SetActive(false);
    AddRow(QStringLiteral("Active and inactive:"), {AddBar(QStringLiteral("FormActive True"), 205), Inactive});

    // OpenWindow places the window below the last button, so the order here decides which button
    // that is.
    AddButton(QStringLiteral("&Open window"), [this] { OpenWindow(); });
    AddButton(QStringLiteral("Ma&ximize"), [this] { WindowClick(wsMaximized); });
    AddButton(QStringLiteral("&Restore"), [this] { WindowClick(wsNormal); });
    AddButton(QStringLiteral("Mi&nimize"), [this] { WindowClick(wsMinimized); });
    LayOut();
}

// Rows top-down: a label, then its bars side by side at their heights of the look; the buttons last.
void TFrameSheet::LayOut()
{
    // Worked example: the first label sits at y = 16 and its bar at 16 + 16 + 2 = 34. A 30-pixel
    // bar then puts the next label at 34 + 30 + 8 = 72.
    int Y = Margin;
    for (const TRow &Row : FRows) {
        Row.Label->SetBounds(Margin, Y, BarWidth + Margin, LabelHeight);
        Y += LabelHeight + 2;
        int X = Margin, Height = 0;
        for (TkivTitleBar *Bar : Row.Bars) {
            Bar->SetLeft(X);
            Bar->SetTop(Y);
            X += Bar->Width() + Gap;
            // The tallest bar in the row sets the row's height, since bar heights follow the look.
            Height = std::max(Height, Bar->Height());
        }
        Y += Height + Gap;
    }
    int X = Margin;
    for (TButton *Button : FButtons) {
        // Buttons sit one Gap below the last row, each 100 x 25, stepping 108 pixels to the right.
        Button->SetBounds(X, Y + Gap, ButtonWidth, 25);
        X += ButtonWidth + Gap;
    }
}

void TFrameSheet::Resize()
{
    inherited::Resize();
    // Lays out again after the base has handled the new size.
    LayOut();
}

// Pushes the sheet's theme and style to every bar and to the second window's frame. It then lays
// out again, since the bars' heights follow the look.
void TFrameSheet::LookChanged()
{
    for (const TRow &Row : FRows)
        for (TkivTitleBar *Bar : Row.Bars) {
            Bar->SetFileTheme(FileTheme());
            Bar->SetUIStyle(UIStyle());
        }
    if (FWindow) {
        FWindow->Frame->SetUIStyle(UIStyle());
        FWindow->Frame->SetFileTheme(FileTheme());
    }
    LayOut();
}

// Over the gallery's right-hand side, below the bars and the buttons, so that both frames show.
void TFrameSheet::OpenWindow()
{
    if (!FWindow) {
        // The gallery form may be null; then 800 is taken as its right edge.
        TCustomForm *Gallery = GetParentForm(this);
        // A screen point Gap below the last button's bottom-left corner; only its Y is used.
        const TPoint Below = FButtons.back()->ClientToScreen(TPoint(0, FButtons.back()->Height() + Gap));
        // With the gallery's right edge at 1000, the window's left is 1000 - 360 - 16 = 624.
        FWindow = TSkinnedWindow::Open(TPoint((Gallery ? Gallery->BoundsRect().Right : 800) - WindowWidth - Margin, Below.Y));
        // Gives the new frame the current look before it is first shown.
        LookChanged();
    }
    // A window left minimized by the Minimize button comes back as normal when Open window is
    // pressed again.
    if (FWindow->WindowState() == wsMinimized)
        FWindow->SetWindowState(wsNormal);
    FWindow->Show();
}

void TFrameSheet::WindowClick(TWindowState State)
{
    // Does nothing before the window exists or while it is hidden, so the state buttons never show
    // it.
    if (FWindow && FWindow->Visible())
        FWindow->SetWindowState(State);
}

// The second window open over the gallery with its frame.
void OpenWindowScene(const std::function<void()> &Shoot)
{
    // With no frame sheet built, the picture is taken as things stand.
    if (!Sheet) {
        Shoot();
        return;
    }
    Sheet->OpenWindow();
    // The top-level widget behind the form's handle. The scene waits up to 5000 ms for its native
    // window to be exposed, then shoots either way.
    QWidget *Widget = WindowWidget(Sheet->Window()->Handle())->window();
    Application->ProcessMessagesUntil([Widget] { return Widget->windowHandle() && Widget->windowHandle()->isExposed(); },
                                      5000);
    Shoot();
    // Hidden after the shot; the window stays created and a later Open window shows it again.
    Sheet->Window()->Hide();
}

const TGalleryPageRegistration Registration({QStringLiteral("frame"), QStringLiteral("Frame"),
                                             [](TWinControl *Host) {
                                                 // Owned by the host's owner but parented to the
                                                 // host, so the host's controls include it.
                                                 // AddControls runs only after the parent is set.
                                                 Sheet = TFrameSheet::Create(Host->Owner());
                                                 Sheet->SetParent(Host);
                                                 Sheet->SetAlign(alClient);
                                                 Sheet->AddControls();
                                             },
                                             &OpenWindowScene});

} // namespace
