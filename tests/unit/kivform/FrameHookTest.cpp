// The hook on the host's window procedure: the frame rectangle, the frame painted on WM_NCPAINT, the region
// following WM_SIZE, activation, maximising to the work area, a recreated host window, Alt+Space, and the
// host given back when the frame goes while the window is shown.
#include "tests/unit/kivform/KivformFixture.h"

#include "framework/forms/AppEvnts.h"
#include "platform/Menu.h"
#include "skin/theme/Kivpublic.h"

#include <QTest>
#include <QTimer>

using namespace KivformTest;

namespace {

using FrameHook = FrameTest;

// A control that, as it goes, tells its form something: a message the form gets while the frame it sits on
// is tearing down.
class TKivformLastWord : public TCustomControl
{
    KIV_OBJECT(TKivformLastWord, TCustomControl)
public:
    void BeforeDestruction() override
    {
        const QString Text = QStringLiteral("Last word");
        SendMessage(Form->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(&Text));
        inherited::BeforeDestruction();
    }
    TCustomForm *Form = nullptr;
};

KIV_PUBLISHED(TKivformLastWord) {}

RECT RegionBox(HWND Wnd)
{
    RECT Box;
    HRGN R = RegionOf(Wnd);
    if (!R)
        return Box;
    GetRgnBox(R, &Box);
    DeleteObject(R);
    return Box;
}

TEST_F(FrameHook, TheClientAreaIsWhatTheFrameLeaves)
{
    // The dialog frame on the sides and top, one row at the bottom (the frame's rectangle reaches two rows
    // below the window); a sizing border is one pixel wider; a side picture and a bottom picture take their
    // size but two pixels.
    const struct
    {
        TFormBorderStyle Style;
        bool SideTheme;
        int Left, Top, Right, Bottom;
    } Cases[] = {{bsDialog, false, 3, 3, 3, 1}, {bsSizeable, false, 4, 4, 4, 2}, {bsDialog, true, 5, 3, 5, 4}};
    for (const auto &C : Cases) {
        SetUp();
        Host->SetBorderStyle(C.Style);
        TkivForm *Frame = AddFrame();
        if (C.SideTheme) {
            Frame->SetFileTheme(LoadSideTheme());
            Frame->SetUIStyle(FromThemeFile);
        }
        RECT Client;
        GetClientRect(Wnd(), &Client);
        const POINT Origin = ClientOrigin(Wnd());
        EXPECT_EQ(Origin.X, C.Left) << int(C.Style) << C.SideTheme;
        EXPECT_EQ(Origin.Y, C.Top) << int(C.Style) << C.SideTheme;
        EXPECT_EQ(W - Origin.X - Client.Width(), C.Right) << int(C.Style) << C.SideTheme;
        EXPECT_EQ(H - Origin.Y - Client.Height(), C.Bottom) << int(C.Style) << C.SideTheme;
        // The frame fills the client area.
        EXPECT_EQ(Frame->Width(), Client.Width());
        EXPECT_EQ(Frame->Height(), Client.Height());
    }
}

TEST_F(FrameHook, NonClientPaintingIsTheFrames)
{
    TkivForm *Frame = AddFrame();
    ShowHost();
    const COLORREF Border = ColorToRGB(Frame->BorderColor());
    EXPECT_EQ(SurfaceAt(Wnd(), 0, H / 2), Border);
    HDC DC = GetWindowDC(Wnd());
    RECT Band{0, 0, W, H};
    FillRect(DC, &Band, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(Wnd(), DC);
    ASSERT_NE(SurfaceAt(Wnd(), 0, H / 2), Border);
    SendMessage(Wnd(), WM_NCPAINT, 1, 0);
    EXPECT_EQ(SurfaceAt(Wnd(), 0, H / 2), Border);
    EXPECT_EQ(SurfaceAt(Wnd(), W - 1, H / 2), Border);
    EXPECT_EQ(SurfaceAt(Wnd(), W / 2, H - 1), Border);
}

TEST_F(FrameHook, TheRegionFollowsTheSize)
{
    AddFrame();
    ShowHost();
    // A round rectangle leaves out its right and bottom edges: (0, 0)-(W + 1, H + 1) is the window itself.
    EXPECT_EQ(RegionBox(Wnd()), (RECT{0, 0, W, H}));
    Host->SetBounds(60, 50, 500, 350);
    ProcessPendingMessages();
    EXPECT_EQ(RegionBox(Wnd()), (RECT{0, 0, 500, 350}));
}

TEST_F(FrameHook, ActivationReachesTheTitleBar)
{
    TkivForm *Frame = AddFrame();
    ShowHost();
    SendMessage(Wnd(), WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(Frame->TitleBar()->FormActive());
    SendMessage(Wnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(Frame->TitleBar()->FormActive());
}

TEST_F(FrameHook, AShownHostHasNoPlatformMenuBar)
{
    AddFrame();
    TMainMenu *Menu = TMainMenu::Create(Host.get());
    TMenuItem *Item = TMenuItem::Create(Host.get());
    Item->SetCaption(QStringLiteral("&File"));
    Menu->Items()->Add(Item);
    Host->SetMenu(Menu);
    ShowHost();
    EXPECT_FALSE(Host->Menu());
    EXPECT_FALSE(GetMenu(Wnd()));
    EXPECT_EQ(ClientOrigin(Wnd()).Y, 3);
}

TEST_F(FrameHook, MaximisingCoversTheWorkAreaButTheFrame)
{
    TkivForm *Frame = AddFrame();
    ShowHost();
    Host->SetWindowState(wsMaximized);
    ProcessPendingMessages();
    const TRect Work = GetWorkAreaRect();
    EXPECT_EQ(Host->BoundsRect(), Rect(Work.Left - 4, Work.Top - 4, Work.Right + 4, Work.Bottom - 1));
    EXPECT_EQ(RegionBox(Wnd()), (RECT{0, 0, Host->Width(), Host->Height()}));
    // The maximise button shows its restore pictures.
    TkivTitleBarButton *Max = Frame->TitleBarButtons()->Items(2);
    ASSERT_EQ(Max->ButtonType(), kivMax);
    TAutoFree<TBitmap> Restore(TBitmap::Create());
    GetInsideThemeBitmap(DeepBlue, 5, Restore.get(), 18, 10);
    EXPECT_EQ(PixelOf(Max->PicNormal()->Bitmap(), 5, 5), PixelOf(Restore.get(), 5, 5));

    Host->SetWindowState(wsNormal);
    ProcessPendingMessages();
    EXPECT_EQ(Host->BoundsRect(), Bounds(60, 50, W, H));
}

TEST_F(FrameHook, AFormThatStartsMaximisedComesBackToItsBounds)
{
    Host->SetWindowState(wsMaximized);
    AddFrame();
    ShowHost();
    EXPECT_TRUE(IsZoomed(Wnd()));
    Host->SetWindowState(wsNormal);
    ProcessPendingMessages();
    EXPECT_EQ(Host->BoundsRect(), Bounds(60, 50, W, H));
    EXPECT_TRUE(g_FormScrolled);
}

TEST_F(FrameHook, ARecreatedHostWindowLosesItsCaptionAgain)
{
    TkivForm *Frame = AddFrame();
    Frame->SetFileTheme(LoadSideTheme());
    Frame->SetUIStyle(FromThemeFile);
    ShowHost();
    const HWND Old = Wnd();
    Host->SetBorderStyle(bsSizeable);   // recreates the window
    ProcessPendingMessages();
    ASSERT_NE(Wnd(), Old);
    EXPECT_EQ(GetWindowLong(Wnd(), GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_EQ(ClientOrigin(Wnd()).X, 4 + SideWidth - 2);
    EXPECT_EQ(SendMessage(Wnd(), MSG_SIDE_BORDER_WIDTH, 0, 0), SideWidth);
    EXPECT_EQ(RegionBox(Wnd()), (RECT{0, 0, W, H}));
    EXPECT_EQ(SurfaceAt(Wnd(), 0, H / 2), TestPixel(picSide, 0, 0));
}

TEST_F(FrameHook, FreedWhileShownTheHostGetsItsWindowBack)
{
    TkivForm *Frame = AddFrame();
    Frame->SetFileTheme(LoadSideTheme());
    Frame->SetUIStyle(FromThemeFile);
    TPanel *OnFrame = TPanel::Create(Host.get());
    OnFrame->SetParent(Frame);
    ShowHost();
    Frame->Free();
    ProcessPendingMessages();
    EXPECT_EQ(GetWindowLong(Wnd(), GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    // The saved procedure answers: no side picture, and the desktop's decorations leave no band of ours.
    EXPECT_EQ(SendMessage(Wnd(), MSG_SIDE_BORDER_WIDTH, 0, 0), 0);
    EXPECT_EQ(ClientOrigin(Wnd()).X, 0);
    EXPECT_EQ(ClientOrigin(Wnd()).Y, 0);

    // The window goes on working.
    Host->SetBounds(70, 60, 300, 200);
    ProcessPendingMessages();
    RECT Client;
    GetClientRect(Wnd(), &Client);
    EXPECT_EQ(Client.Width(), 300);
    SendMessage(Wnd(), WM_NCPAINT, 1, 0);
    SendMessage(Wnd(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(Host->Active());
    Host->Hide();
    ProcessPendingMessages();
    EXPECT_FALSE(IsWindowVisible(Wnd()));
}

TEST_F(FrameHook, TheHostKeepsItsMessagesWhileTheFrameTearsDown)
{
    TkivForm *Frame = AddFrame();
    auto *Child = TKivformLastWord::Create(Host.get());
    Child->Form = Host.get();
    Child->SetParent(Frame);
    ShowHost();
    Frame->Free();
    EXPECT_EQ(GetWindowText(Wnd()), QStringLiteral("Last word"));
}

// One Alt+Space opens one title menu, however many framed windows listen, and the platform's own window menu
// not at all.
TEST_F(FrameHook, AltSpaceOpensTheTitleMenuOnce)
{
    TkivForm *Frame = AddFrame();
    TAutoFree<TForm> Other(TCustomForm::CreateNew<TForm>(nullptr));
    TkivForm *OtherFrame = TkivForm::Create(Other.get());
    OtherFrame->SetParent(Other.get());
    ShowHost();
    int TitleMenus = 0;
    for (TkivForm *F : {Frame, OtherFrame})
        F->TitleBar()->TitleMenu()->OnPopup = [&](TObject *) {
            ++TitleMenus;
            QTimer::singleShot(0, [] { EndMenu(); });
        };
    int WindowMenus = 0;
    TWndMethod Hooked = Host->WindowProc;
    Host->WindowProc = [&](TMessage &Message) {
        if (Message.Msg == WM_ENTERMENULOOP)
            ++WindowMenus;
        if (Message.Msg == WM_ENTERIDLE)
            EndMenu();
        Hooked(Message);
    };
    QTest::keyClick(WindowWidget(Wnd()), Qt::Key_Space, Qt::AltModifier);
    ProcessPendingMessages();
    Host->WindowProc = Hooked;
    EXPECT_EQ(TitleMenus, 1);
    EXPECT_EQ(WindowMenus, 0);
}

// A key another listener of the application took stays taken: the frame, which takes none without a menu,
// does not give it back.
TEST_F(FrameHook, AKeyTakenElsewhereStaysTaken)
{
    AddFrame();
    ShowHost();
    TAutoFree<TApplicationEvents> Taker(TApplicationEvents::Create(nullptr));
    Taker->OnMessage = [](MSG &Msg, bool &Handled) { Handled = Handled || Msg.message == WM_KEYDOWN; };
    int KeysDown = 0;
    TWndMethod Hooked = Host->WindowProc;
    Host->WindowProc = [&](TMessage &Message) {
        KeysDown += Message.Msg == WM_KEYDOWN;
        Hooked(Message);
    };
    SetFocus(Wnd());
    QTest::keyClick(WindowWidget(Wnd()), Qt::Key_F5);
    ProcessPendingMessages();
    Host->WindowProc = Hooked;
    EXPECT_EQ(KeysDown, 0);
}

} // namespace
