// Taking a host form over: what the constructor does to the host, the properties' values, a second frame
// that stays a plain panel, the refused FormPanel, the advice on a plain main menu, and the main window's
// layout read with the real class.
#include "tests/unit/kivform/KivformFixture.h"

#include "framework/core/Reader.h"
#include "framework/core/TypInfo.h"
#include "skin/theme/Kivmgr.h"
#include "skin/theme/Kivpublic.h"

#include <QFile>

using namespace KivformTest;

namespace {

using FrameSetup = FrameTest;

TEST_F(FrameSetup, TakesTheHostOver)
{
    TkivForm *Frame = AddFrame();
    EXPECT_EQ(Frame->HostForm(), Host.get());
    // Taking the host over clears WS_CAPTION, since the frame paints the title itself.
    EXPECT_EQ(GetWindowLong(Wnd(), GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_FALSE(Host->Scaled());
    EXPECT_FALSE(Host->AutoScroll());
    // The host gets a least size of 125 by 50.
    EXPECT_EQ(Host->Constraints()->MinWidth(), 125);
    EXPECT_EQ(Host->Constraints()->MinHeight(), 50);
    EXPECT_EQ(Frame->Align(), alClient);
    // The frame's own text is a single space, while Caption reports the host's caption.
    EXPECT_EQ(Frame->Text(), QStringLiteral(" "));
    EXPECT_EQ(Frame->Caption(), QStringLiteral("Host"));
    ASSERT_TRUE(Frame->TitleBar());
    EXPECT_EQ(Frame->TitleBar()->Parent(), Frame);

    // SetCaption2 writes the title bar's caption and the host's caption together.
    Frame->SetCaption2(QStringLiteral("Netvane"));
    EXPECT_EQ(Frame->TitleBar()->Caption(), QStringLiteral("Netvane"));
    EXPECT_EQ(Host->Caption(), QStringLiteral("Netvane"));

    // The non-client band is the dialog frame the remaining styles give.
    const POINT Origin = ClientOrigin(Wnd());
    // A (3, 3) client origin is the dialog frame's band; a sizeable host would give 4.
    EXPECT_EQ(Origin.X, 3);
    EXPECT_EQ(Origin.Y, 3);
}

TEST_F(FrameSetup, BorderStylesWithoutASizingBorderBecomeDialogOnes)
{
    const struct
    {
        // Styles with no sizing border become bsDialog; bsSizeable and bsSizeToolWin stay as they
        // are.
        TFormBorderStyle Before, After;
    } Cases[] = {{bsNone, bsDialog},   {bsSingle, bsDialog},      {bsToolWindow, bsDialog},
                 {bsDialog, bsDialog}, {bsSizeable, bsSizeable}, {bsSizeToolWin, bsSizeToolWin}};
    for (const auto &C : Cases) {
        // Calling SetUp again gives each case a new host, since the conversion happens only when a
        // frame is added.
        SetUp();
        Host->SetBorderStyle(C.Before);
        AddFrame();
        EXPECT_EQ(Host->BorderStyle(), C.After) << int(C.Before);
        EXPECT_EQ(GetWindowLong(Wnd(), GWL_STYLE) & WS_CAPTION, 0) << int(C.Before);
    }
}

TEST_F(FrameSetup, PublishedValues)
{
    TkivForm *Frame = AddFrame();
    // Version keeps its value: writing it through the property system is ignored.
    EXPECT_EQ(GetStrProp(Frame, QStringLiteral("Version")), QStringLiteral("5.8"));
    SetStrProp(Frame, QStringLiteral("Version"), QStringLiteral("1.0"));
    EXPECT_EQ(Frame->Version(), QStringLiteral("5.8"));
    EXPECT_EQ(Frame->UIStyle(), DeepBlue);
    EXPECT_EQ(Frame->MenuBarHeight(), 22);
    EXPECT_EQ(Frame->MenuBarColor(), TColor(0x00E8E8E8));
    // Border colour, border width and background come from DeepBlue's built-in theme table.
    EXPECT_EQ(Frame->BorderColor(), GetInsideThemeColor(DeepBlue, 16));
    EXPECT_EQ(Frame->BorderWidth(), GetInsideThemeInt(DeepBlue, 17));
    EXPECT_EQ(Frame->Color(), GetInsideThemeColor(DeepBlue, 15));
    EXPECT_TRUE(Frame->TitleBarVisible());
    // A new frame has four title-bar buttons and three title sections.
    EXPECT_EQ(Frame->TitleBarButtons()->Count(), 4);
    EXPECT_EQ(Frame->TitleBarSections()->Count(), 3);
    // The published Font is the title bar's own font object.
    EXPECT_EQ(GetObjectProp(Frame, QStringLiteral("Font")), Frame->TitleBar()->Font());
    EXPECT_FALSE(Frame->Menu());

    // Without a menu bar the key hook answers nothing and the menu setters only store.
    TMessage Key{WM_KEYDOWN, 'A', 0, 7};
    Frame->ProcessKeyPress(Key);
    EXPECT_EQ(Key.Result, 0);
    Frame->SetMenuBarHeight(30);
    Frame->SetMenuBarColor(clRed);
    EXPECT_EQ(Frame->MenuBarHeight(), 30);
    EXPECT_EQ(Frame->MenuBarColor(), clRed);
}

TEST_F(FrameSetup, BuiltInStylesHaveNoSidePicture)
{
    TkivForm *Frame = AddFrame();
    // FromThemeFile is included with no file theme set, and it too reports no side picture.
    for (TkivUIStyle Style : {MacOS, WinXP, DeepBlue, Protein, BlueGlass, FromThemeFile}) {
        Frame->SetUIStyle(Style);
        EXPECT_EQ(SendMessage(Wnd(), MSG_SIDE_BORDER_WIDTH, 0, 0), 0) << int(Style);
        // The menu bar takes the style's form background.
        TkivUIStyle Used = DeepBlue;
        UsingFileTheme(nullptr, Style, Used);
        EXPECT_EQ(Frame->MenuBarColor(), GetInsideThemeColor(Used, 15)) << int(Style);
    }
}

TEST_F(FrameSetup, ASecondFrameStaysAPlainPanel)
{
    TkivForm *First = AddFrame();
    TkivForm *Second = AddFrame();
    // Only the first frame on a host takes it over; this one gets no title bar, no host, an empty
    // caption and square corners.
    EXPECT_FALSE(Second->TitleBar());
    EXPECT_FALSE(Second->HostForm());
    EXPECT_EQ(Second->Caption(), QString());
    EXPECT_EQ(Second->RoundCorner(), 0);
    // Its style and caption reach neither the host nor the first frame.
    Second->SetUIStyle(WinXP);
    Second->SetCaption2(QStringLiteral("Second"));
    EXPECT_EQ(Host->Caption(), QStringLiteral("Host"));
    EXPECT_EQ(First->BorderColor(), GetInsideThemeColor(DeepBlue, 16));

    // Freeing the plain one leaves the host taken over; freeing the active one gives it back.
    Second->Free();
    EXPECT_EQ(GetWindowLong(Wnd(), GWL_STYLE) & WS_CAPTION, 0);
    First->Free();
    EXPECT_EQ(GetWindowLong(Wnd(), GWL_STYLE) & WS_CAPTION, WS_CAPTION);

    // A frame the form owns but that sits elsewhere still counts.
    TkivForm *Elsewhere = TkivForm::Create(Host.get());
    EXPECT_TRUE(Elsewhere->HostForm());
    EXPECT_FALSE(TkivForm::Create(Host.get())->HostForm());
}

TEST_F(FrameSetup, FramesOnOtherOwnersArePlain)
{
    // An owner that is not a form gives a plain frame.
    TAutoFree<TPanel> Owner(TPanel::Create(nullptr));
    TkivForm *Frame = TkivForm::Create(Owner.get());
    EXPECT_FALSE(Frame->TitleBar());
    EXPECT_FALSE(Frame->HostForm());
}

TEST_F(FrameSetup, TheFrameCannotBeItsOwnFormPanel)
{
    TkivForm *Frame = AddFrame();
    TPanel *Panel = TPanel::Create(Host.get());
    Panel->SetParent(Frame);
    Panel->SetCaption(QStringLiteral("Panel"));
    // SetPanel turns the panel into a client-aligned, bevel-less panel with no caption.
    Frame->SetPanel(Panel);
    EXPECT_EQ(Frame->FormPanel(), Panel);
    EXPECT_EQ(Panel->Align(), alClient);
    EXPECT_EQ(Panel->BevelOuter(), bvNone);
    EXPECT_EQ(Panel->BevelInner(), bvNone);
    EXPECT_EQ(Panel->Caption(), QString());

    // Choosing the frame itself only shows the captured advice dialog and keeps the earlier panel.
    Frame->SetPanel(Frame);
    EXPECT_EQ(Dialogs, QStringList{QStringLiteral("Sorry, you can't select the Form assign to FormPanel property")});
    EXPECT_EQ(Frame->FormPanel(), Panel);

    // Freeing the panel clears the frame's reference to it.
    Panel->Free();
    EXPECT_FALSE(Frame->FormPanel());
}

TEST_F(FrameSetup, APlainMainMenuDroppedWhileDesigningIsAdvisedAgainst)
{
    TkivForm *Frame = AddFrame();
    Frame->SetName(QStringLiteral("kivForm1"));
    Host->SetName(QStringLiteral("Form1"));
    // A main menu created outside design time gives no advice.
    TMainMenu::Create(Host.get());
    EXPECT_TRUE(Dialogs.isEmpty());

    Frame->SetDesigning(true);
    TMainMenu::Create(Host.get());
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs[0], QStringLiteral("Strongly recommend you to use \"TkivMainMenu\" instead of \"TMainMenu\".\r\n\r\n"
                                         "If you still want to use TMainForm, \r\n\r\nset Form1's MENU property to NIL "
                                         "please.\r\n\r\nAnd set kivForm1's MENU property to this Menu when you "
                                         "finished designing the menu."));
    // While g_KivronaConverting is set, no advice is shown even at design time.
    g_KivronaConverting = true;
    TMainMenu::Create(Host.get());
    g_KivronaConverting = false;
    EXPECT_EQ(Dialogs.size(), 1);

    // A removed menu leaves the frame without one.
    TMainMenu *Menu = TMainMenu::Create(Host.get());
    // Freeing the assigned menu clears the frame's Menu reference.
    Frame->SetMenu(Menu);
    Menu->Free();
    EXPECT_FALSE(Frame->Menu());
}

// The main window's frame as its layout stores it: the form, the built-in theme and the frame with its
// title-bar buttons and sections (the controls on the frame are left out). The theme's bytes are the test
// theme's.
QByteArray MainWindowFrameLayout(const QByteArray &SkinData)
{
    QFile F(QStringLiteral(KIV_FIXTURES "/layouts/MainWindow.txt"));
    // An unreadable fixture gives an empty result, which the test's ASSERT_FALSE reports.
    if (!F.open(QIODevice::ReadOnly))
        return {};
    QByteArray Out;
    bool InSkinData = false;
    for (QByteArray Line : F.readAll().split('\n')) {
        // The root object is retyped to TForm so the text can be read into the plain host form.
        if (Line.startsWith("object Form1:"))
            Line = "object Form1: TForm";
        // The two-space prefix drops only the form's own event lines; the frame's properties sit
        // at four spaces and stay.
        if (Line.startsWith("  On"))
            continue;
        // The stored SkinData block is replaced by one line holding the given bytes in upper-case
        // hex; this start line and the following ones up to the one ending in '}' are skipped, and
        // a block that closes on its first line ends the skipping right there.
        if (Line.startsWith("    SkinData = {")) {
            Out += "    SkinData = {" + SkinData.toHex().toUpper() + "}\n";
            InSkinData = true;
        }
        if (InSkinData) {
            InSkinData = !Line.endsWith('}');
            continue;
        }
        // The first nested object at four spaces is the first control on the frame; the frame and
        // the form are closed there, so every later line is left out.
        if (Line.startsWith("    object ")) {
            Out += "  end\nend\n";
            break;
        }
        Out += Line + '\n';
    }
    return Out;
}

TEST_F(FrameSetup, TheMainWindowsFrameReadsFromItsLayout)
{
    // MakeSideTheme returns the path of a theme file it builds in ThemeDir; its bytes become the
    // layout's SkinData.
    QFile ThemeFile(MakeSideTheme(ThemeDir));
    ASSERT_TRUE(ThemeFile.open(QIODevice::ReadOnly));
    const QByteArray Text = MainWindowFrameLayout(ThemeFile.readAll());
    ASSERT_FALSE(Text.isEmpty());
    // The layout is read into the existing host, so the frame that is read takes over that same
    // window.
    ReadComponentFromText(Text, Host.get());
    auto *Frame = dynamic_cast<TkivForm *>(Host->FindComponent(QStringLiteral("kivForm1")));
    auto *Theme = dynamic_cast<TkivFileTheme *>(Host->FindComponent(QStringLiteral("kivBuiltInFileTheme1")));
    ASSERT_TRUE(Frame);
    ASSERT_TRUE(Theme);
    EXPECT_EQ(Frame->Parent(), Host.get());
    EXPECT_EQ(Frame->HostForm(), Host.get());
    EXPECT_EQ(Frame->FileTheme(), Theme);
    EXPECT_EQ(Frame->UIStyle(), FromThemeFile);
    EXPECT_TRUE(Frame->UIStyleAutoUpdateSub());
    EXPECT_EQ(Frame->Caption(), QStringLiteral("Netvane"));
    EXPECT_EQ(Frame->MenuBarHeight(), 22);
    ASSERT_EQ(Frame->TitleBarButtons()->Count(), 4);
    // The buttons' order is the one stored in the layout.
    const TkivTitleBarBtnType Types[] = {kivControlBox, kivClose, kivMax, kivMin};
    for (int I = 0; I < 4; ++I)
        EXPECT_EQ(Frame->TitleBarButtons()->Items(I)->ButtonType(), Types[I]) << I;
    EXPECT_EQ(Frame->TitleBarSections()->Count(), 3);
    EXPECT_EQ(Frame->TitleBarFont()->Name(), QStringLiteral("Tahoma"));
    // Once the theme reference is resolved the theme's look wins over the stored values.
    EXPECT_EQ(Frame->BorderColor(), ThemeBorder);
    EXPECT_EQ(Frame->Color(), ThemeBack);
    // The file theme's side picture sets the side width, and the caption stays cleared.
    EXPECT_EQ(SendMessage(Wnd(), MSG_SIDE_BORDER_WIDTH, 0, 0), SideWidth);
    EXPECT_EQ(GetWindowLong(Wnd(), GWL_STYLE) & WS_CAPTION, 0);
}

} // namespace
