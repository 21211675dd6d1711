// The bar's mouse: a press on the caption drags the form through HTCAPTION, a double click maximises or
// closes, the designer's hit test presses, and non-client mouse messages go on to the form.
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

#include <QTest>
#include <QWidget>

namespace TitleBarTest {
namespace {

// Every test here starts with the form shown, so mouse events reach a bar of known width and the
// form's WindowProc is already logging into FormLog.
class MouseTest : public TitleBarTest
{
protected:
    void SetUp() override
    {
        TitleBarTest::SetUp();
        ShowForm();
    }
    // Counts the WM_NCLBUTTONDOWN messages the form got with HTCAPTION and a zero LParam, which is
    // how a drag of the form shows up in FormLog; a press that moves nothing counts 0.
    int CaptionDrags() const
    {
        int N = 0;
        for (const TMessage &M : FormMessages(WM_NCLBUTTONDOWN))
            N += M.WParam == WPARAM(HTCAPTION) && M.LParam == 0;
        return N;
    }
    // Ends a move the platform started, as the user letting go of the mouse does.
    void LetGo(QPoint P) { QTest::mouseRelease(WindowWidget(Form->Handle()), Qt::LeftButton, {}, P); }
};

TEST_F(MouseTest, APressOffTheButtonsDragsTheFormUnlessItIsMaximised)
{
    // Points are in bar coordinates on the 400-wide bar: (389, 11) is on the close button at the
    // right end, (10, 10) on the control box at the left, and (200, 12) on the caption between
    // them.
    const struct
    {
        const char *Name;
        QPoint At;
        bool Maximised;
        int Drags;
    } Cases[] = {
        {"on the caption", {200, 12}, false, 1},
        {"on the close button", {389, 11}, false, 0},
        {"on the control box", {10, 10}, false, 0},
        {"on the caption of a maximised form", {200, 12}, true, 0},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        // Cleared for each case so that CaptionDrags counts only this case's press.
        FormLog.clear();
        Form->SetWindowState(C.Maximised ? wsMaximized : wsNormal);
        // Lets the state change settle before the press, so the maximised case presses on a form
        // that is already maximised.
        ProcessPendingMessages();
        MoveTo(C.At);
        Press(C.At);
        EXPECT_EQ(CaptionDrags(), C.Drags);
        if (C.Drags) {
            EXPECT_EQ(GetCapture(), nullptr) << "the bar gave up the mouse to the move";
            // Without this the next case would start while the platform's move is still running.
            LetGo(C.At);
        } else {
            // Off the button before letting go, so nothing is clicked.
            MoveTo({200, 30});
            Release({200, 30});
        }
    }
    // The designer steps below expect a normal form.
    Form->SetWindowState(wsNormal);

    // In the designer even a press on a button drags the designed form.
    FormLog.clear();
    Bar->SetDesigning(true);
    // The hit test carries the point in LParam and the button state in WParam; a left-button press
    // is expected to return 1 and start a drag even over the close button.
    TMessage Hit{CM_DESIGNHITTEST, MK_LBUTTON, MAKELPARAM(389, 11), 0};
    MoveTo({389, 11});
    Bar->Dispatch(Hit);
    EXPECT_EQ(Hit.Result, 1);
    EXPECT_EQ(CaptionDrags(), 1);
    LetGo({389, 11});
    // A right-button hit test on the caption is not taken, so Result stays 0.
    TMessage Other{CM_DESIGNHITTEST, MK_RBUTTON, MAKELPARAM(200, 12), 0};
    Bar->Dispatch(Other);
    EXPECT_EQ(Other.Result, 0);
    Bar->SetDesigning(false);
}

TEST_F(MouseTest, ADoubleClickOnTheCaptionMaximisesAndRestoresOnTheControlBoxItCloses)
{
    const QPoint Caption(200, 12);
    // Two double clicks in turn: the first maximises the normal form and the second restores it.
    for (TWindowState Expected : {wsMaximized, wsNormal}) {
        MoveTo(Caption);
        Bar->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 12));
        EXPECT_EQ(Form->WindowState(), Expected);
        // The button-up and LetGo end the press and any move it started before the next double
        // click.
        Bar->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 12));
        LetGo(Caption);
    }
    // Only the first visible maximise button is clicked.
    Bar->Buttons()->Add()->SetButtonType(kivMax);
    MoveTo(Caption);
    Bar->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(200, 12));
    // Had both maximise buttons acted, the state would have toggled twice and ended as wsNormal.
    EXPECT_EQ(Form->WindowState(), wsMaximized);
    Bar->Perform(WM_LBUTTONUP, 0, MAKELPARAM(200, 12));
    Form->SetWindowState(wsNormal);
    ProcessPendingMessages();

    int Closes = 0;
    // OnClose counts close requests; the double click on the control box at (10, 10) must ask
    // exactly once.
    Form->OnClose = [&](TObject *, TCloseAction &) { ++Closes; };
    MoveTo({10, 10});
    Bar->Perform(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
    EXPECT_EQ(Closes, 1);
}

TEST_F(MouseTest, NonClientMouseMessagesAreTheFormsAnswer)
{
    for (UINT Msg : {WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCMOUSEMOVE}) {
        SCOPED_TRACE(Msg);
        FormLog.clear();
        // The form's WindowProc is swapped for one that answers only Msg, with 42, so getting 42
        // from the bar shows that the bar returned the form's result; every other message goes to
        // the saved procedure.
        const TWndMethod Saved = Form->WindowProc;
        Form->WindowProc = [&](TMessage &Message) {
            if (Message.Msg == Msg) {
                FormLog << Message;
                Message.Result = 42;
                return;
            }
            Saved(Message);
        };
        EXPECT_EQ(Bar->Perform(Msg, WPARAM(HTCLIENT), MAKELPARAM(5, 6)), 42);
        // ASSERT stops the case before indexing an empty list.
        ASSERT_EQ(FormMessages(Msg).size(), 1);
        EXPECT_EQ(FormMessages(Msg)[0].WParam, WPARAM(HTCLIENT));
        EXPECT_EQ(FormMessages(Msg)[0].LParam, MAKELPARAM(5, 6));
        // Restored each round so that the next message's wrapper chains to the original procedure
        // and not to this one.
        Form->WindowProc = Saved;
    }
}

TEST_F(MouseTest, LeavingTheBarTakesTheHoverBack)
{
    // (389, 11) is over the close button, so the hover index points at it.
    MoveTo({389, 11});
    EXPECT_EQ(Bar->HoverIndex(), Button(kivClose)->Index());
    // Moving over the form's own widget at y 150, below the bar, is how the pointer leaves the
    // bar.
    QTest::mouseMove(WindowWidget(Form->Handle()), QPoint(200, 150));
    EXPECT_EQ(Bar->HoverIndex(), -1);
    const QImage S = *WindowSurface(Bar->Handle());
    // Frame 16 of the DeepBlue strip, drawn at x 380 on row ButtonTop, is the close button without
    // hover.
    EXPECT_TRUE(Shows(S, 380, ButtonTop, StripFrame(DeepBlue, 16))) << "the close button looks normal again";
    MoveTo({389, 11});
    EXPECT_EQ(Bar->HoverIndex(), Button(kivClose)->Index());
}

} // namespace
} // namespace TitleBarTest
