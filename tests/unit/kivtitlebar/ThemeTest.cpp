// The look from the five built-in styles and from a theme file: sections, offsets, button pictures, font
// colour and form limits; a theme without title-bar pictures; the theme removed; Custom; a layout.
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

#include "framework/core/Reader.h"
#include "framework/graphics/Bitmap.h"
#include "skin/theme/Kivthemefile.h"

#include <QTemporaryDir>

#include <optional>

namespace TitleBarTest {
namespace {

// Item numbers count from 1 while KIV_FILETHEME_ITEMNAME is indexed from 0, hence Item - 1; the
// writer stores each item under that name.
QString ItemName(int Item)
{
    return QString::fromLatin1(KIV_FILETHEME_ITEMNAME[Item - 1]);
}

// The colour of frame N of the theme's button strip below.
TColor StripColor(int N)
{
    // Frames differ by 8 in the low byte, so frame 1 is 0x00206008 and frame 16 is 0x00206080,
    // each distinct for BoxOf.
    return TColor(0x00206000 + N * 8);
}

// A theme with title-bar pictures (a strip of 18 frames of 10 x 8 in StripColor, ends 20 and 15 wide, a
// middle 4 wide, all 26 high) unless Pictures is false, and the given integer and colour items.
QString MakeTheme(const QString &Dir, bool Pictures, std::initializer_list<std::pair<int, qint32>> Values)
{
    const QString FileName = Dir + QStringLiteral("/title.kiv");
    TAutoFree<TkivThemeFileWriter> Writer(TkivThemeFileWriter::Create(FileName));
    // Fills one column at a time so ColorAt can vary with X, saves the bitmap in Dir, and adds it
    // to the theme under the item's name.
    const auto AddPicture = [&](int Item, int Width, int Height, std::function<TColor(int X)> ColorAt) {
        TAutoFree<TBitmap> Bmp(TBitmap::Create());
        Bmp->SetSize(Width, Height);
        for (int X = 0; X < Width; ++X) {
            Bmp->Canvas()->Brush()->SetColor(ColorAt(X));
            Bmp->Canvas()->FillRect(Rect(X, 0, X + 1, Height));
        }
        const QString Path = Dir + QStringLiteral("/%1.bmp").arg(Item);
        Bmp->SaveToFile(Path);
        Writer->AddFile(ItemName(Item), Path);
    };
    if (Pictures) {
        // Item 5 is the strip: its 180 columns hold 18 frames of 10, and column X belongs to frame
        // X / 10 + 1, so columns 0-9 are frame 1 and 170-179 are frame 18.
        AddPicture(5, 180, 8, [](int X) { return StripColor(X / 10 + 1); });
        // Items 10, 12 and 11 are the left end, right end and middle pictures, in red, blue and
        // lime so that BoxOf can find each one on the bar.
        AddPicture(10, 20, 26, [](int) { return clRed; });
        AddPicture(11, 4, 26, [](int) { return clLime; });
        AddPicture(12, 15, 26, [](int) { return clBlue; });
    }
    for (const auto &[Item, Value] : Values)
        Writer->AddInteger(ItemName(Item), Value);
    Writer->Save();
    return FileName;
}

class ThemeTest : public TitleBarTest
{
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function that
    // returns a value.
    TkivFileTheme *LoadTheme(bool Pictures, std::initializer_list<std::pair<int, qint32>> Values)
    {
        auto *Theme = TkivFileTheme::Create(Form);
        Theme->SetThemeFile(MakeTheme(Dir.path(), Pictures, Values));
        EXPECT_TRUE(Theme->CanUse());
        return Theme;
    }
    QImage PictureOf(int Section) { return Bar->Sections()->Items(Section)->Picture()->Bitmap()->Image(); }

    // Each test gets its own temporary directory for theme files and pictures, and QTemporaryDir
    // removes it when the fixture is destroyed.
    QTemporaryDir Dir;
};

TEST_F(ThemeTest, EachBuiltInStyleGivesItsSectionsOffsetsButtonsAndLimits)
{
    // Each built-in style must match what GetInsideThemeBitmap and GetInsideThemeInt give: items
    // 10, 12 and 11 for the sections, 7, 8 and 14 for the offsets and corner, 13 for the form's
    // minimum width, and 9 for the button row.
    for (TkivUIStyle Style : {MacOS, WinXP, DeepBlue, Protein, BlueGlass}) {
        SCOPED_TRACE(int(Style));
        Bar->SetUIStyle(Style);
        TkivTitleBarSections *S = Bar->Sections();
        ASSERT_EQ(S->Count(), 3);
        TAutoFree<TBitmap> Left(TBitmap::Create()), Right(TBitmap::Create()), Middle(TBitmap::Create());
        GetInsideThemeBitmap(Style, 10, Left.get());
        GetInsideThemeBitmap(Style, 12, Right.get());
        GetInsideThemeBitmap(Style, 11, Middle.get());
        // Sections are ordered left end, right end, then the client middle section.
        EXPECT_EQ(PictureOf(0), Left->Image());
        EXPECT_EQ(PictureOf(1), Right->Image());
        EXPECT_EQ(PictureOf(2), Middle->Image());
        EXPECT_TRUE(S->Items(0)->AutoSize());
        EXPECT_EQ(S->Items(0)->Width(), Left->Width());
        EXPECT_EQ(S->Items(1)->Align(), kivRight);
        EXPECT_EQ(S->Items(1)->Width(), Right->Width());
        EXPECT_EQ(S->Items(2)->Align(), kivClient);
        EXPECT_TRUE(S->Items(2)->Stretch());
        EXPECT_TRUE(Bar->CanPaint());
        // The bar's height follows the left end picture.
        EXPECT_EQ(Bar->Height(), Left->Height());
        EXPECT_EQ(Bar->LeftBtnXOffset(), GetInsideThemeInt(Style, 7));
        EXPECT_EQ(Bar->RightBtnXOffset(), GetInsideThemeInt(Style, 8));
        EXPECT_EQ(Bar->RoundCorner(), GetInsideThemeInt(Style, 14));
        EXPECT_EQ(Bar->RoundCornerBottom(), 0);
        EXPECT_EQ(Form->Constraints()->MinWidth(), GetInsideThemeInt(Style, 13));
        EXPECT_EQ(Bar->Font()->Color(), Style == MacOS ? clBlack : clWhite);
        TkivTitleBarButton *Close = Button(kivClose);
        EXPECT_EQ(Close->UIStyle(), Style);
        // Frame 17 of the strip is what the close button shows under the mouse.
        EXPECT_EQ(Close->PicMouseOn()->Bitmap()->Image(), StripFrame(Style, 17));
        EXPECT_EQ(Close->Transparent(), GetInsideThemeBool(Style, 6));
        EXPECT_EQ(Close->Top(), GetInsideThemeInt(Style, 9));
        EXPECT_EQ(Bar->TitleMenu()->UIStyle(), Style);
    }
    // The theme file's style without a usable theme is DeepBlue's look.
    Bar->SetUIStyle(FromThemeFile);
    EXPECT_EQ(Bar->UIStyle(), FromThemeFile);
    EXPECT_EQ(Button(kivClose)->UIStyle(), DeepBlue);
    EXPECT_EQ(Bar->Height(), 32);
}

TEST_F(ThemeTest, AThemeFileGivesThePicturesOffsetsButtonRowAndCorners)
{
    TkivFileTheme *Theme =
        LoadTheme(true, {{7, 2}, {8, -1}, {9, 4}, {13, 200}, {14, 7}, {47, 3}, {44, 0x0000FFFF}});
    Bar->SetFileTheme(Theme);
    Bar->SetUIStyle(FromThemeFile);
    ShowForm();
    // 26 is the height of the theme's end pictures, and 20 and 15 are their widths.
    EXPECT_EQ(Bar->Height(), 26);
    EXPECT_EQ(Bar->Sections()->Items(0)->Width(), 20);
    EXPECT_EQ(Bar->Sections()->Items(1)->Width(), 15);
    EXPECT_EQ(Bar->LeftBtnXOffset(), 2);
    EXPECT_EQ(Bar->RightBtnXOffset(), -1);
    EXPECT_EQ(Bar->RoundCorner(), 7);
    EXPECT_EQ(Bar->RoundCornerBottom(), 3);
    EXPECT_EQ(Form->Constraints()->MinWidth(), 200);
    EXPECT_EQ(Bar->Font()->Color(), TColor(0x0000FFFF));
    EXPECT_EQ(Bar->TitleMenu()->FileTheme(), Theme);

    // The right-hand row starts at 400 - 1 and the buttons are 10 wide, on row 4; the control box at 2 + 1.
    const QImage S = Surface();
    // On the 400-wide bar the left end covers 0-19 and the right end 385-399 (400 - 15), and the
    // middle stretches over the 365 pixels between them.
    EXPECT_EQ(BoxOf(S, clRed), QRect(0, 0, 20, 26));
    EXPECT_EQ(BoxOf(S, clBlue), QRect(385, 0, 15, 26));
    EXPECT_EQ(BoxOf(S, clLime), QRect(20, 0, 365, 26));
    // Buttons step 11 pixels to the left, 10 wide plus 1 between them: 388, 377 and 366.
    EXPECT_EQ(BoxOf(S, StripColor(16)), QRect(388, 4, 10, 8));
    EXPECT_EQ(BoxOf(S, StripColor(7)), QRect(377, 4, 10, 8));
    EXPECT_EQ(BoxOf(S, StripColor(13)), QRect(366, 4, 10, 8));
    EXPECT_EQ(BoxOf(S, StripColor(1)), QRect(3, 3, 10, 8));
}

TEST_F(ThemeTest, TheCaptionColourComesFromTheThemeOrItsControlFontColour)
{
    // The caption colour comes from item 44 when the theme has it; otherwise item 27 decides:
    // 0x00030000 gives black, 0x00020000 white, and white again when neither item is there.
    const struct
    {
        const char *Name;
        std::optional<qint32> TitleFont, ControlFont;
        TColor Expected;
    } Cases[] = {
        {"the title font colour", 0x00123456, std::nullopt, 0x00123456},
        {"none: a dark control font gives black", std::nullopt, 0x00030000, clBlack},
        {"none: another control font gives white", std::nullopt, 0x00020000, clWhite},
        {"neither", std::nullopt, std::nullopt, clWhite},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        // Gray before each case, so a colour that was simply kept is told apart from one that was
        // set.
        Bar->Font()->SetColor(clGray);
        TkivFileTheme *Theme = TkivFileTheme::Create(Form);
        TAutoFree<TkivThemeFileWriter> Writer(TkivThemeFileWriter::Create(Dir.path() + "/colours.kiv"));
        if (C.TitleFont)
            Writer->AddInteger(ItemName(44), *C.TitleFont);
        if (C.ControlFont)
            Writer->AddInteger(ItemName(27), *C.ControlFont);
        Writer->Save();
        Theme->SetThemeFile(Writer->FileName());
        // Assigning the theme keeps the font colour; the style step that follows sets it.
        Bar->SetUIStyle(FromThemeFile);
        // Gray again after the style step, so the next check sees only what SetFileTheme does.
        Bar->Font()->SetColor(clGray);
        Bar->SetFileTheme(Theme);
        EXPECT_EQ(Bar->Font()->Color(), clGray);
        Bar->SetUIStyle(FromThemeFile);
        EXPECT_EQ(Bar->Font()->Color(), C.Expected);
        // The bar drops the theme before the theme is freed, so the next case starts without one.
        Bar->SetFileTheme(nullptr);
        Theme->Free();
    }
}

TEST_F(ThemeTest, AThemeWithoutTitlePicturesGivesAnEmptyBarThatDoesNothing)
{
    // No pictures and no values: the bar still gets three sections, with nothing in them.
    Bar->SetFileTheme(LoadTheme(false, {}));
    Bar->SetUIStyle(FromThemeFile);
    // A long caption is drawn on a bar with no pictures; any exception shown while painting fails
    // the test through the fixture's hook.
    Bar->SetCaption(QString(1000, QLatin1Char('x')));
    ShowForm();
    EXPECT_EQ(Bar->Sections()->Count(), 3);
    EXPECT_EQ(Bar->Height(), 0);
    EXPECT_EQ(Button(kivClose)->PicNormal()->Width(), 0);
    // Only a non-negative minimum width is required here.
    EXPECT_GE(Form->Constraints()->MinWidth(), 0);
    // Give the bar some height to point at: the buttons have no size, so none is under the pointer where
    // they sit, and a click there does not close the form.
    Bar->SetHeight(20);
    (void)Surface();
    // Points near both ends, where the close button and control box would sit, must find no
    // button.
    for (int X : {397, 398, 399, 0, 1, 2})
        for (int Y : {0, 1, 2}) {
            MoveTo({X, Y});
            EXPECT_EQ(Bar->HoverIndex(), -1) << X << ", " << Y;
        }
    int Closes = 0;
    Form->OnClose = [&](TObject *, TCloseAction &) { ++Closes; };
    // (398, 1) is where the close button would normally be; with no size, it closes nothing.
    Press({398, 1});
    Release({398, 1});
    EXPECT_EQ(Closes, 0);
}

TEST_F(ThemeTest, RemovingTheThemeFallsBackToDeepBlue)
{
    // With pictures the height is 26, so a height of 32 afterwards shows that the fallback took
    // over.
    TkivFileTheme *Theme = LoadTheme(true, {});
    Bar->SetFileTheme(Theme);
    Bar->SetUIStyle(FromThemeFile);
    ASSERT_EQ(Bar->Height(), 26);
    // Freeing the theme alone must clear the bar's reference and restyle the bar as DeepBlue.
    Theme->Free();
    EXPECT_EQ(Bar->FileTheme(), nullptr);
    EXPECT_EQ(Bar->UIStyle(), DeepBlue);
    EXPECT_EQ(Bar->Height(), 32);
    EXPECT_EQ(Button(kivClose)->PicNormal()->Bitmap()->Image(), StripFrame(DeepBlue, 16));
}

TEST_F(ThemeTest, ACustomBarOnlyStoresTheStyle)
{
    // WinXP is set first so that the stored pictures, offsets and button looks differ from
    // MacOS's.
    Bar->SetUIStyle(WinXP);
    const QImage Left = PictureOf(0);
    const QImage Close = Button(kivClose)->PicNormal()->Bitmap()->Image();
    // A 3 x 3 red middle picture marks what Custom must leave alone.
    FillPicture(Bar->Sections()->Items(2)->Picture(), 3, 3, clRed);
    Bar->Font()->SetColor(clGray);
    // With Custom set, SetUIStyle records MacOS but leaves the sections, offsets, font and button
    // looks as they are, and the buttons keep WinXP.
    Bar->SetCustom(true);
    Bar->SetUIStyle(MacOS);
    EXPECT_EQ(Bar->UIStyle(), MacOS);
    EXPECT_EQ(Bar->Sections()->Count(), 3);
    EXPECT_EQ(PictureOf(0), Left);
    EXPECT_EQ(PictureOf(2).size(), QSize(3, 3));
    EXPECT_EQ(Bar->LeftBtnXOffset(), GetInsideThemeInt(WinXP, 7));
    EXPECT_EQ(Bar->Font()->Color(), clGray);
    EXPECT_EQ(Button(kivClose)->PicNormal()->Bitmap()->Image(), Close);
    EXPECT_EQ(Button(kivClose)->UIStyle(), WinXP);
}

TEST_F(ThemeTest, ASecondClientSectionIsRefusedWithAMessage)
{
    // The default bar already has a client section at index 2, so a new section set to client is
    // refused with one dialog and stays left-aligned and unstretched.
    TkivTitleBarSection *Extra = Bar->Sections()->Add();
    Extra->SetAlign(kivClient);
    EXPECT_EQ(Boxes, QStringList{"Sorry, only one section's Align property can be \"kivClient\""});
    EXPECT_EQ(Extra->Align(), kivLeft);
    EXPECT_FALSE(Extra->Stretch());
    // The client section itself may be set again; another alignment is taken.
    Bar->Sections()->Items(2)->SetAlign(kivClient);
    Extra->SetAlign(kivRight);
    EXPECT_EQ(Boxes.size(), 1);
    EXPECT_EQ(Extra->Align(), kivRight);
    // A client section stays stretched.
    Bar->Sections()->Items(2)->SetStretch(false);
    EXPECT_TRUE(Bar->Sections()->Items(2)->Stretch());
}

TEST_F(ThemeTest, ALayoutCreatesTheBarByNameWithItsProperties)
{
    TAutoFree<TForm> Host(TForm::CreateNew(nullptr));
    // The text names the class TkivTitleBar; reading it makes the bar, parents it to Host and sets
    // the listed properties and button items.
    ReadComponentFromText("object Host: TForm\n"
                          "  object Bar: TkivTitleBar\n"
                          "    UIStyle = WinXP\n"
                          "    ButtonInterval = 3\n"
                          "    Caption = 'Netvane'\n"
                          "    DrawAppIcon = True\n"
                          "    Buttons = <\n"
                          "      item\n"
                          "        ButtonType = kivClose\n"
                          "      end\n"
                          "      item\n"
                          "        ButtonType = kivHelp\n"
                          "        Visible = False\n"
                          "      end>\n"
                          "  end\n"
                          "end\n",
                          Host.get());
    auto *Read = dynamic_cast<TkivTitleBar *>(Host->FindComponent(QStringLiteral("Bar")));
    ASSERT_TRUE(Read);
    EXPECT_EQ(Read->Parent(), Host.get());
    EXPECT_EQ(Read->UIStyle(), WinXP);
    EXPECT_EQ(Read->ButtonInterval(), 3);
    EXPECT_EQ(Read->Caption(), QStringLiteral("Netvane"));
    EXPECT_TRUE(Read->DrawAppIcon());
    ASSERT_EQ(Read->Buttons()->Count(), 2);
    EXPECT_EQ(Read->Buttons()->Items(0)->ButtonType(), kivClose);
    EXPECT_FALSE(Read->Buttons()->Items(1)->Visible());
    // The text gives no Align, so alTop is the bar's own setting.
    EXPECT_EQ(Read->Align(), alTop);
    // Both classes must be registered for GetClass to find them by name.
    for (const char *Name : {"TkivTitleBar", "TkivTitleBarPopupMenu"})
        EXPECT_TRUE(GetClass(QString::fromLatin1(Name))) << Name;
}

} // namespace
} // namespace TitleBarTest
