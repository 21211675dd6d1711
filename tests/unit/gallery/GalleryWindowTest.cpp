// The gallery's window in process: its skinned frame and the frame page's second window follow every look
// switch, the window's least size keeps the side panel whole, and Alt+Space opens the window menu of the
// window it is pressed in.
#include "tools/gallery/GalleryForm.h"

#include "platform/Menu.h"
#include "platform/Window.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Collects every control of type T below Parent, depth first: a match is added before its own
// children are searched, so an outer match comes ahead of the ones inside it, and a control that
// is both a T and a TWinControl is added and then searched into.
template <class T>
std::vector<T *> ControlsOf(TWinControl *Parent)
{
    std::vector<T *> Found;
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        if (auto *C = dynamic_cast<T *>(Parent->Controls(I)))
            Found.push_back(C);
        if (auto *W = dynamic_cast<TWinControl *>(Parent->Controls(I)))
            for (T *Inner : ControlsOf<T>(W))
                Found.push_back(Inner);
    }
    return Found;
}

// Takes the first frame in ControlsOf's order, so a frame placed directly on the form wins over
// one nested deeper; nullptr when the form holds none.
TkivForm *FrameOf(TCustomForm *Form)
{
    const std::vector<TkivForm *> Frames = ControlsOf<TkivForm>(Form);
    return Frames.empty() ? nullptr : Frames.front();
}

// Each test gets a new gallery showing the frame page; TearDown frees it and drains the queue so
// messages aimed at the freed windows are handled before the next test starts.
class GalleryWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Gallery.reset(TGalleryForm::Create(nullptr));
        // A fatal failure here skips the test body, so the tests can rely on the frame page being
        // current.
        ASSERT_TRUE(Gallery->ShowPage(QStringLiteral("frame")));
        Gallery->Show();
        // Draining after Show lets handles and layout settle before any test reads sizes or window
        // styles.
        ProcessPendingMessages();
    }

    void TearDown() override
    {
        Gallery.reset();
        ProcessPendingMessages();
    }

    void Click(const QString &Caption)
    {
        // Captions are compared with their ampersand, and only the first matching button under
        // Host is clicked; a missing button records a failure but does not stop the test.
        for (TButton *B : ControlsOf<TButton>(Gallery->Host))
            if (B->Caption() == Caption) {
                B->Click();
                ProcessPendingMessages();
                return;
            }
        ADD_FAILURE() << "no button " << Caption.toStdString();
    }

    // The frame page's second window, once opened.
    TCustomForm *SecondWindow()
    {
        // The first open form with that caption wins; nullptr until the button has opened it.
        for (int I = 0; I < Screen->CustomFormCount(); ++I)
            if (Screen->CustomForms(I)->Caption() == QLatin1String("Skinned window"))
                return Screen->CustomForms(I);
        return nullptr;
    }

    TAutoFree<TGalleryForm> Gallery;
};

TEST_F(GalleryWindow, TheFramesFollowEveryLookAndTheSidePanelStaysWhole)
{
    TkivForm *Frame = Gallery->kivForm1;
    ASSERT_EQ(FrameOf(Gallery.get()), Frame);
    EXPECT_EQ(Frame->HostForm(), Gallery.get()) << "the frame took the window over";
    EXPECT_EQ(Frame->Caption(), QStringLiteral("Kivrona gallery"));
    // The frame draws its own title, so the host window has no platform caption.
    EXPECT_EQ(GetWindowLong(Gallery->Handle(), GWL_STYLE) & WS_CAPTION, 0);
    Click(QStringLiteral("&Open window"));
    TCustomForm *Second = SecondWindow();
    ASSERT_TRUE(Second);
    TkivForm *SecondFrame = FrameOf(Second);
    ASSERT_TRUE(SecondFrame);
    EXPECT_EQ(SecondFrame->HostForm(), Second);

    struct TCase
    {
        int Item;   // in the Look radio group; the theme file is loaded instead
        TkivUIStyle Style;
    };
    // The order makes each switch leave a different look, and the theme-file case sits between
    // built-in ones, so the next case also checks that a built-in look drops the file theme again;
    // Item -1 marks the file case.
    const TCase Cases[] = {{0, MacOS}, {3, Protein}, {-1, FromThemeFile}, {1, WinXP}, {4, BlueGlass}, {2, DeepBlue}};
    for (const TCase &Case : Cases) {
        SCOPED_TRACE(int(Case.Style));
        if (Case.Item >= 0)
            Gallery->Looks->SetItemIndex(Case.Item);   // as a click on the item
        else
            ASSERT_TRUE(Gallery->UseThemeFile(QStringLiteral(KIV_NETVANE_THEME)));
        ProcessPendingMessages();
        // Only in the theme-file case should both frames point at the gallery's FileTheme1; every
        // other look expects none.
        TkivFileTheme *Theme = Case.Style == FromThemeFile ? Gallery->FileTheme1 : nullptr;
        for (TkivForm *F : {Frame, SecondFrame}) {
            EXPECT_EQ(F->UIStyle(), Case.Style);
            EXPECT_EQ(F->FileTheme(), Theme);
        }
        // This checks every title bar under Host, not only the two frames' own.
        for (TkivTitleBar *Bar : ControlsOf<TkivTitleBar>(Gallery->Host))
            EXPECT_EQ(Bar->UIStyle(), Case.Style) << Bar->Caption().toStdString();

        // Shrunk as far as it goes, the window still shows the whole side panel and some page.
        Gallery->SetBounds(Gallery->Left(), Gallery->Top(), 10, 10);
        ProcessPendingMessages();
        // The ThemeName control's bottom edge inside Side's client height means the side panel's
        // last control is still fully shown.
        EXPECT_LE(Gallery->ThemeName->BoundsRect().Bottom, Gallery->Side->ClientHeight());
        EXPECT_GE(Gallery->Host->Width(), 400);
        // Restoring the normal size lets the next case shrink from the same starting bounds.
        Gallery->SetBounds(Gallery->Left(), Gallery->Top(), 830, 640);
    }
}

TEST_F(GalleryWindow, AltSpaceOpensTheWindowMenuOfTheWindowItIsPressedIn)
{
    Click(QStringLiteral("&Open window"));
    TCustomForm *Second = SecondWindow();
    ASSERT_TRUE(Second);
    // Index 0 is the gallery's title menu and index 1 the second window's, matching Opened.
    TkivTitleBarPopupMenu *Menus[] = {Gallery->kivForm1->TitleBar()->TitleMenu(),
                                      FrameOf(Second)->TitleBar()->TitleMenu()};
    int Opened[] = {0, 0};
    for (int I = 0; I < 2; ++I)
        Menus[I]->OnPopup = [&Opened, I](TObject *) {
            ++Opened[I];
            // Closing the menu from a zero timer ends the menu loop on the next pass of the event
            // loop, so the key click and the drain return instead of waiting in an open menu.
            QTimer::singleShot(0, [] { EndMenu(); });
        };
    // The key goes to the second window first, so only its menu may open; the gallery's count
    // staying 0 shows the key was not passed on.
    QTest::keyClick(WindowWidget(Second->Handle()), Qt::Key_Space, Qt::AltModifier);
    ProcessPendingMessages();
    EXPECT_EQ(Opened[0], 0) << "the gallery's menu";
    EXPECT_EQ(Opened[1], 1) << "the second window's menu";
    QTest::keyClick(WindowWidget(Gallery->Handle()), Qt::Key_Space, Qt::AltModifier);
    ProcessPendingMessages();
    EXPECT_EQ(Opened[0], 1);
    EXPECT_EQ(Opened[1], 1);
}

} // namespace
