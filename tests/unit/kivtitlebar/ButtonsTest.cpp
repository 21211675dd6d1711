// The buttons in the default DeepBlue look: their pictures per state from the 18-frame strip, the restore
// pictures of a maximised window, what each type does, and the refused second control box.
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

#include "platform/Menu.h"
#include "skin/theme/Kivpublic.h"

#include <QTimer>

namespace TitleBarTest {
namespace {

// Adds the geometry of the default DeepBlue button set on the fixture's bar, plus helpers that
// compare the drawn or stored pictures with frames of the DeepBlue button strip.
class ButtonsTest : public TitleBarTest
{
protected:
    // Where the default set sits on the 400-pixel bar: close, maximise, minimise from the right; the
    // control box at the left, one pixel higher.
    static QPoint Origin(TkivTitleBarBtnType Type)
    {
        // Any type other than close, maximise and minimise falls to the control box's place, so
        // help and custom buttons must not be passed here.
        switch (Type) {
        case kivClose: return {380, ButtonTop};
        case kivMax: return {360, ButtonTop};
        case kivMin: return {340, ButtonTop};
        default: return {1, ButtonTop - 1};
        }
    }
    // The idle frame; hover and press use the next two, so close uses strip frames 16, 17 and 18,
    // and minimise uses 13 to 15.
    static int FirstFrame(TkivTitleBarBtnType Type)
    {
        switch (Type) {
        case kivClose: return 16;
        case kivMax: return 7;
        case kivMin: return 13;
        default: return 1;
        }
    }
    // The centre of the button's cell: Frame / 2 is added to both coordinates of its origin.
    static QPoint Centre(TkivTitleBarBtnType Type) { return Origin(Type) + QPoint(Frame / 2, Frame / 2); }
    bool ShowsFrame(const QImage &S, TkivTitleBarBtnType Type, int N)
    {
        const QPoint O = Origin(Type);
        return Shows(S, O.x(), O.y(), StripFrame(DeepBlue, N));
    }
    // Compares the stored picture, not the screen, so the check holds even when the bar is not
    // shown.
    static bool SameImage(TPicture *Picture, int N) { return Picture->Bitmap()->Image() == StripFrame(DeepBlue, N); }
    // Frame N, N + 1, N + 2 in the three pictures.
    static bool HasLook(TkivTitleBarButton *B, int N)
    {
        return SameImage(B->PicNormal(), N) && SameImage(B->PicMouseOn(), N + 1) && SameImage(B->PicMouseDown(), N + 2);
    }
    // Runs Step when the menu has opened, and closes it.
    static void WhenMenuOpens(std::function<void()> Step = {})
    {
        // A zero-delay timer fires from the event loop running while the popup is open; EndMenu
        // then closes the menu so the click that opened it can return.
        QTimer::singleShot(0, [Step] {
            if (Step)
                Step();
            EndMenu();
        });
    }
};

TEST_F(ButtonsTest, EachButtonShowsItsNormalHoverAndPressedFrames)
{
    ShowForm();
    // (200, 12) lies on the caption, away from every button, so nothing is hovered there.
    const QPoint Caption(200, 12);
    for (auto Type : {kivClose, kivMax, kivMin, kivControlBox}) {
        SCOPED_TRACE(int(Type));
        const int First = FirstFrame(Type);
        MoveTo(Caption);
        EXPECT_TRUE(ShowsFrame(Surface(), Type, First));
        MoveTo(Centre(Type));
        QImage S = Surface();
        EXPECT_TRUE(ShowsFrame(S, Type, First + 1));
        // HoverIndex is the collection index of the button under the pointer.
        EXPECT_EQ(Bar->HoverIndex(), Button(Type)->Index());
        // Only the hovered button changes; every other button keeps its normal frame.
        for (auto Other : {kivClose, kivMax, kivMin, kivControlBox})
            if (Other != Type) {
                EXPECT_TRUE(ShowsFrame(S, Other, FirstFrame(Other)));
            }
        Press(Centre(Type));
        EXPECT_TRUE(ShowsFrame(Surface(), Type, First + 2));
        // Leaving the button before the release takes the press back: nothing happens.
        MoveTo(Caption);
        EXPECT_EQ(Bar->HoverIndex(), -1);
        EXPECT_TRUE(ShowsFrame(Surface(), Type, First));
        // The release lands off the button, so nothing acts: the form stays visible and normal,
        // which covers close, maximise and minimise alike.
        Release(Caption);
        EXPECT_TRUE(Form->Visible());
        EXPECT_EQ(Form->WindowState(), wsNormal);
    }
}

TEST_F(ButtonsTest, AHoverRepaintsOnlyWhenThePointerChangesButton)
{
    ShowForm();
    int Paints = 0;
    // WindowProc is wrapped to count WM_PAINT, and the saved handler still runs so painting
    // happens.
    const TWndMethod Saved = Bar->WindowProc;
    Bar->WindowProc = [&](TMessage &Message) {
        Paints += Message.Msg == WM_PAINT;
        Saved(Message);
    };
    MoveTo({200, 12});
    const int Before = Paints;
    MoveTo({210, 14});
    MoveTo({150, 5});
    // Moves over the caption change nothing that is hovered, so none of them repaints.
    EXPECT_EQ(Paints, Before) << "still no button under the pointer";
    MoveTo(Centre(kivClose));
    // Entering close costs one repaint and shows hover frame 17.
    EXPECT_EQ(Paints, Before + 1);
    EXPECT_TRUE(ShowsFrame(*WindowSurface(Bar->Handle()), kivClose, 17));
    MoveTo(Centre(kivClose) + QPoint(2, 0));
    // Moving within the same button does not repaint.
    EXPECT_EQ(Paints, Before + 1);
    MoveTo(Centre(kivMax));
    // Going straight from close to maximise costs one repaint that covers both: maximise shows
    // hover frame 8 and close is back at 16.
    EXPECT_EQ(Paints, Before + 2);
    EXPECT_TRUE(ShowsFrame(*WindowSurface(Bar->Handle()), kivMax, 8));
    EXPECT_TRUE(ShowsFrame(*WindowSurface(Bar->Handle()), kivClose, 16));
    // The original handler is restored so nothing calls the lambda after its captured locals are
    // gone.
    Bar->WindowProc = Saved;
}

TEST_F(ButtonsTest, AMaximisedWindowShowsTheRestorePicturesAndTheButtonRestoresIt)
{
    ShowForm();
    const TRect Before = Form->BoundsRect();
    TkivTitleBarButton *Max = Button(kivMax);
    EXPECT_TRUE(HasLook(Max, 7));

    Max->DoClick();
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    TRect Work = GetWorkAreaRect();
    // With the bar directly on the form, the bar sets the bounds itself: 4 pixels beyond the work
    // area on the left, top and right, and 1 pixel short of its bottom.
    EXPECT_EQ(Form->BoundsRect(), Rect(Work.Left - 4, Work.Top - 4, Work.Right + 4, Work.Bottom - 1))
        << "a bar outside a frame places the window itself";
    // Maximised, the button shows the restore frames 10 to 12.
    EXPECT_TRUE(HasLook(Max, 10));

    Max->DoClick();
    EXPECT_EQ(Form->WindowState(), wsNormal);
    // Restoring returns exactly the bounds held before the maximise.
    EXPECT_EQ(Form->BoundsRect(), Before);
    EXPECT_TRUE(HasLook(Max, 7));

    // The frame's call on a size change; a Custom bar keeps the pictures it has.
    Form->SetWindowState(wsMaximized);
    // ProcessMaxBtn reads the form's current state, so setting wsMaximized directly and then
    // calling it gives the restore frames.
    Bar->ProcessMaxBtn();
    EXPECT_TRUE(HasLook(Max, 10));
    Form->SetWindowState(wsNormal);
    Bar->SetCustom(true);
    // On a Custom bar ProcessMaxBtn leaves the pictures alone, so the restore frames stay although
    // the window is normal again.
    Bar->ProcessMaxBtn();
    EXPECT_TRUE(HasLook(Max, 10));
}

TEST_F(ButtonsTest, MinimiseGoesThroughTheSystemCommandOnlyForTheMainForm)
{
    ShowForm();
    // The fixture's form is not the main form, so minimise changes its state directly and sends no
    // WM_SYSCOMMAND.
    Button(kivMin)->DoClick();
    EXPECT_EQ(Form->WindowState(), wsMinimized);
    EXPECT_TRUE(FormMessages(WM_SYSCOMMAND).isEmpty());

    TForm *Main = MainForm();
    QList<WPARAM> Commands;
    const TWndMethod Saved = Main->WindowProc;
    // Records every WM_SYSCOMMAND the main form receives before passing it on.
    Main->WindowProc = [&](TMessage &Message) {
        if (Message.Msg == WM_SYSCOMMAND)
            Commands << Message.WParam;
        Saved(Message);
    };
    auto *MainBar = TkivTitleBar::Create(Main);
    MainBar->SetParent(Main);
    Main->Show();
    ProcessPendingMessages();
    for (int I = 0; I < MainBar->Buttons()->Count(); ++I)
        if (MainBar->Buttons()->Items(I)->ButtonType() == kivMin)
            MainBar->Buttons()->Items(I)->DoClick();
    // For the main form, minimise arrives as SC_MINIMIZE, exactly once.
    EXPECT_EQ(Commands, QList<WPARAM>{SC_MINIMIZE});
    EXPECT_EQ(Main->WindowState(), wsMinimized);
    // The main form outlives the test, so its handler, state and visibility are put back and the
    // extra bar is freed.
    Main->WindowProc = Saved;
    Main->SetWindowState(wsNormal);
    Main->Hide();
    MainBar->Free();
}

TEST_F(ButtonsTest, ClickingCloseClosesTheFormAndHelpAndCustomButtonsRaiseTheirEvents)
{
    QList<std::pair<QString, int>> Events;
    // The help event passes the bar as Sender and the button's collection index.
    Bar->OnHelpBtnClick = [&](TObject *Sender, int Index) {
        EXPECT_EQ(Sender, Bar);
        Events << std::pair{QStringLiteral("help"), Index};
    };
    Bar->OnCustomBtnsClick = [&](TObject *, int Index) { Events << std::pair{QStringLiteral("custom"), Index}; };
    // Added buttons follow the four default ones, so help is index 4 and the custom button is
    // index 5.
    TkivTitleBarButton *Help = Bar->Buttons()->Add();
    Help->SetButtonType(kivHelp);
    TkivTitleBarButton *Custom = Bar->Buttons()->Add();
    FillPicture(Custom->PicNormal(), 10, 10, clRed);
    ShowForm();
    // Help comes after minimise, the custom button after help.
    Press({330, 10});
    Release({330, 10});
    // (330, 10) falls on help, just left of minimise at 340; (312, 5) falls on the custom button
    // to the left of help.
    Press({312, 5});
    Release({312, 5});
    EXPECT_EQ(Events, (QList<std::pair<QString, int>>{{"help", 4}, {"custom", 5}}));
    EXPECT_TRUE(Form->Visible());

    int Closes = 0;
    // Counting OnClose shows that a click on close goes through the form's normal close, once per
    // click.
    Form->OnClose = [&](TObject *, TCloseAction &) { ++Closes; };
    Press(Centre(kivClose));
    Release(Centre(kivClose));
    EXPECT_EQ(Closes, 1);
    EXPECT_FALSE(Form->Visible());
}

TEST_F(ButtonsTest, TheControlBoxOpensItsOwnMenuAtTheBarsBottomLeftNeverLeftOfTheScreen)
{
    auto *Menu = TPopupMenu::Create(Form);
    TMenuItem *Item = TMenuItem::Create(Menu);
    Item->SetCaption(QStringLiteral("Item"));
    Menu->Items()->Add(Item);
    Button(kivControlBox)->SetControlBoxMenu(Menu);
    ShowForm();
    struct Case
    {
        const char *Name;
        int FormLeft;
        bool RightToLeft;
        int Shift;
    };
    // The right-to-left case anchors 176 pixels into the bar; the third case places the corner off
    // screen to the left.
    for (const Case &C : {Case{"left to right", 100, false, 0}, Case{"right to left", 100, true, 176},
                          Case{"at the screen's left edge", -300, false, 0}}) {
        SCOPED_TRACE(C.Name);
        Form->SetLeft(C.FormLeft);
        Bar->SetBiDiMode(C.RightToLeft ? bdRightToLeft : bdLeftToRight);
        // The bidi mode and the locale flag are set together for the right-to-left case and
        // cleared together for the others.
        SysLocale.MiddleEast = C.RightToLeft;
        ProcessPendingMessages();
        const TPoint Corner = Bar->ClientToScreen(TPoint{C.Shift, Bar->Height()});
        // The menu runs its own loop, so the step that closes it is queued before the click.
        WhenMenuOpens();
        Button(kivControlBox)->DoClick();
        // X never goes below 0: at FormLeft -300 the corner is negative and 0 is expected.
        EXPECT_EQ(Menu->PopupPoint(), (TPoint{std::max(0, Corner.X), Corner.Y}));
    }
    // A menu freed elsewhere is no longer the control box's.
    TAutoFree<TComponent> Elsewhere(TComponent::Create(nullptr));
    auto *Loose = TPopupMenu::Create(Elsewhere.get());
    Button(kivControlBox)->SetControlBoxMenu(Loose);
    // Freeing a menu owned by another component clears the button's reference to it.
    Loose->Free();
    EXPECT_EQ(Button(kivControlBox)->ControlBoxMenu(), nullptr);
}

TEST_F(ButtonsTest, ASecondControlBoxIsRefusedWithAMessage)
{
    TkivTitleBarButton *Extra = Bar->Buttons()->Add();
    Extra->SetButtonType(kivControlBox);
    // Boxes holds the message box texts shown in this fixture.
    EXPECT_EQ(Boxes, QStringList{"Sorry, only one button's ButtonType property can be \"kivControlBox\""});
    // The refused type falls back to kivCustom rather than staying a control box.
    EXPECT_EQ(Extra->ButtonType(), kivCustom);
    // The control box itself may be set again, and another type is taken.
    Button(kivControlBox)->SetButtonType(kivControlBox);
    Extra->SetButtonType(kivHelp);
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Extra->ButtonType(), kivHelp);
}

TEST_F(ButtonsTest, ARestyledCustomButtonKeepsItsPicturesButTakesTheStylesTransparency)
{
    TkivTitleBarButton *Custom = Bar->Buttons()->Add();
    FillPicture(Custom->PicNormal(), 7, 7, clRed);
    // A hand-set top that the style change below must keep for a custom button.
    Custom->SetTop(9);
    Bar->SetUIStyle(Protein);
    // Transparency comes from the style, even for a custom button.
    EXPECT_TRUE(Custom->Transparent()) << "Protein's title buttons are transparent";
    EXPECT_EQ(Custom->PicNormal()->Width(), 7);
    EXPECT_EQ(Custom->Top(), 9);
    EXPECT_TRUE(Button(kivClose)->Transparent());
    // A built-in button takes its top from the style's item 9.
    EXPECT_EQ(Button(kivClose)->Top(), GetInsideThemeInt(Protein, 9));

    // Assign copies through the setters, the control box refused when the target's collection has one.
    TkivTitleBarButton *Copy = Bar->Buttons()->Add();
    Copy->Assign(Custom);
    EXPECT_EQ(Copy->PicNormal()->Bitmap()->Image(), Custom->PicNormal()->Bitmap()->Image());
    EXPECT_EQ(Copy->Top(), 9);
    // Assigning the control box to another button in the same collection is refused: the copy
    // stays kivCustom.
    Copy->Assign(Button(kivControlBox));
    EXPECT_EQ(Copy->ButtonType(), kivCustom);
    // That refusal shows its message once.
    EXPECT_EQ(Boxes.size(), 1);
}

} // namespace
} // namespace TitleBarTest
