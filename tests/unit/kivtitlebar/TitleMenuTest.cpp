// The title menu: its items, which of them the visible buttons enable, where it opens, and what each does.
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

#include "platform/Menu.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace TitleBarTest {
namespace {

class TitleMenuTest : public TitleBarTest
{
protected:
    TkivTitleBarPopupMenu *Menu() const { return Bar->TitleMenu(); }
    bool ItemEnabled(int I) const { return Menu()->Items()->Items(I)->Enabled(); }
    // Runs Step on the open menu's window, or closes the menu.
    static void InMenu(std::function<void(QWidget *)> Step = {})
    {
        QTimer::singleShot(0, [Step] {
            QWidget *W = QApplication::activePopupWidget();
            if (W && Step)
                Step(W);
            else
                EndMenu();
        });
    }
};

TEST_F(TitleMenuTest, HoldsMinimizeMaximizeRestoreALineAndClose)
{
    QStringList Captions;
    for (int I = 0; I < Menu()->Items()->Count(); ++I)
        Captions << Menu()->Items()->Items(I)->Caption();
    EXPECT_EQ(Captions, (QStringList{"Mi&nimize", "Ma&ximize/Restore", "-", "&Close"}));
    EXPECT_EQ(Menu()->AutoHotkeys(), maManual);
    EXPECT_EQ(Menu()->TitleBar(), Bar);
}

TEST_F(TitleMenuTest, AnItemIsEnabledWhileAButtonOfItsKindIsVisible)
{
    ShowForm();
    const struct
    {
        const char *Name;
        TkivTitleBarBtnType Hidden;
        bool Min, Max, Close;
    } Cases[] = {
        {"all visible", kivCustom, true, true, true},
        {"no minimise", kivMin, false, true, true},
        {"no maximise", kivMax, true, false, true},
        {"no close", kivClose, true, true, false},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        for (int I = 0; I < Bar->Buttons()->Count(); ++I)
            Bar->Buttons()->Items(I)->SetVisible(Bar->Buttons()->Items(I)->ButtonType() != C.Hidden);
        InMenu();
        Menu()->Popup(150, 150);
        EXPECT_EQ(ItemEnabled(0), C.Min);
        EXPECT_EQ(ItemEnabled(1), C.Max);
        EXPECT_EQ(ItemEnabled(3), C.Close);
    }
    // A second maximise button that is visible is enough.
    Button(kivMax)->SetVisible(false);
    Bar->Buttons()->Add()->SetButtonType(kivMax);
    InMenu();
    Menu()->Popup(150, 150);
    EXPECT_TRUE(ItemEnabled(1));
}

TEST_F(TitleMenuTest, TheControlBoxOpensItUnderTheBarAndItsItemRestoresTheWindow)
{
    ShowForm();
    Form->SetWindowState(wsMaximized);
    ProcessPendingMessages();
    const QPoint Box(10, 10);
    InMenu([](QWidget *W) { QTest::keyClick(W, Qt::Key_X); });
    Press(Box);
    Release(Box);
    EXPECT_EQ(Menu()->PopupPoint(), Bar->ClientToScreen(TPoint{0, Bar->Height()}));
    EXPECT_TRUE(Application->ProcessMessagesUntil([this] { return Form->WindowState() == wsNormal; }, 5000));

    // On a right-to-left Middle East system the menu opens 176 pixels further right.
    Bar->SetBiDiMode(bdRightToLeft);
    SysLocale.MiddleEast = true;
    InMenu();
    Menu()->Popup(10, 20);
    EXPECT_EQ(Menu()->PopupPoint(), (TPoint{186, 20}));
}

TEST_F(TitleMenuTest, MinimizeAndCloseActOnTheBarsForm)
{
    ShowForm();
    Menu()->OnMin(Menu());
    EXPECT_EQ(Form->WindowState(), wsMinimized);
    Form->SetWindowState(wsNormal);
    Menu()->OnClose(Menu());
    EXPECT_FALSE(Form->Visible());

    // Every visible maximise button takes its turn: two of them maximise and restore again.
    Form->Show();
    Bar->Buttons()->Add()->SetButtonType(kivMax);
    Menu()->OnMax(Menu());
    EXPECT_EQ(Form->WindowState(), wsNormal);
    Bar->Buttons()->Items(Bar->Buttons()->Count() - 1)->SetVisible(false);
    Menu()->OnMax(Menu());
    EXPECT_EQ(Form->WindowState(), wsMaximized);

    // A menu without a bar, or a bar without a form, does nothing.
    TAutoFree<TkivTitleBarPopupMenu> Loose(TkivTitleBarPopupMenu::Create(nullptr));
    Loose->OnMin(nullptr);
    Loose->OnMax(nullptr);
    Loose->OnClose(nullptr);
    Bar->SetParent(nullptr);
    Menu()->OnClose(Menu());
    Menu()->OnMin(Menu());
    EXPECT_EQ(Form->WindowState(), wsMaximized);
}

} // namespace
} // namespace TitleBarTest
