/*
 * Builds the fixture's host form and frames, and writes a small theme file whose pictures colour
 * each pixel by picture, column and row. PictureOf paints a bitmap one pixel at a time from a
 * callback. SavePicture stores one such bitmap in the temporary directory and registers it with
 * the theme writer under the item's name. MakeSideTheme writes the title bar, side and bottom
 * pictures plus five integers, then saves the file. SetUp installs a message box hook that records
 * each text in Dialogs and answers mrOk; TearDown frees the host, drains messages and then removes
 * the hook, in that order.
 */
#include "tests/unit/kivform/KivformFixture.h"

#include "skin/theme/Kivmgr.h"
#include "skin/theme/Kivthemefile.h"

namespace KivformTest {

namespace {

// Pixel is called once for each of the Width × Height positions, row by row; the caller owns the
// returned bitmap.
TBitmap *PictureOf(int Width, int Height, const std::function<COLORREF(int, int)> &Pixel)
{
    TBitmap *Bmp = TBitmap::Create();
    Bmp->SetSize(Width, Height);
    for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
            Bmp->Canvas()->SetPixels(X, Y, TColor(Pixel(X, Y)));
    return Bmp;
}

void SavePicture(TkivThemeFileWriter *Writer, const QTemporaryDir &Dir, int Item, int Width, int Height,
                 const std::function<COLORREF(int, int)> &Pixel)
{
    TAutoFree<TBitmap> Bmp(PictureOf(Width, Height, Pixel));
    const QString File = Dir.filePath(QStringLiteral("item%1.bmp").arg(Item));
    Bmp->SaveToFile(File);
    // Item numbers are one-based and the name table is zero-based, so item 10 is looked up at
    // index 9.
    Writer->AddFile(QString::fromLatin1(KIV_FILETHEME_ITEMNAME[Item - 1]), File);
}

} // namespace

TBitmap *TestPicture(TTestPicture Pic, int Width, int Height)
{
    return PictureOf(Width, Height, [Pic](int X, int Y) { return TestPixel(Pic, X, Y); });
}

QString MakeSideTheme(const QTemporaryDir &Dir)
{
    const QString FileName = Dir.filePath(QStringLiteral("side.kiv"));
    TAutoFree<TkivThemeFileWriter> Writer(TkivThemeFileWriter::Create(FileName));
    SavePicture(Writer.get(), Dir, 10, LeftWidth, TitleHeight, [](int X, int Y) { return TestPixel(picLeft, X, Y); });
    SavePicture(Writer.get(), Dir, 11, CentreWidth, TitleHeight,
                [](int X, int Y) { return TestPixel(picCentre, X, Y); });
    SavePicture(Writer.get(), Dir, 12, RightWidth, TitleHeight, [](int X, int Y) { return TestPixel(picRight, X, Y); });
    // The side picture is 8 rows tall, but every row repeats row 0, so each column is a single
    // colour.
    SavePicture(Writer.get(), Dir, 45, SideWidth, 8, [](int X, int) { return TestPixel(picSide, X, 0); });
    SavePicture(Writer.get(), Dir, 46, 9, BottomHeight,
                [](int X, int Y) { return X >= 3 && X < 6 ? TestPixel(picBottom, 4, 1) : TestPixel(picBottom, X, Y); });
    // Integer items are named through the same one-based table as the pictures.
    const auto Int = [&](int Item, qint32 Value) {
        Writer->AddInteger(QString::fromLatin1(KIV_FILETHEME_ITEMNAME[Item - 1]), Value);
    };
    Int(14, 0);
    Int(15, ThemeBack);
    Int(16, ThemeBorder);
    Int(17, 1);
    Int(47, 0);
    Writer->Save();
    return FileName;
}

void FrameTest::SetUp()
{
    // Global state is reset before each test, so results do not depend on the order the tests run
    // in.
    g_FormMaxCount = 0;
    g_FormScrolled = false;
    // Message boxes are captured instead of shown, so a test can check their texts in Dialogs and
    // never waits for a click.
    SetMessageDlgHook([this](const QString &Msg, TMsgDlgType, TMsgDlgButtons) {
        Dialogs << Msg;
        return mrOk;
    });
    Host.reset(TCustomForm::CreateNew<TForm>(nullptr));
    Host->SetBorderStyle(bsDialog);
    Host->SetBounds(60, 50, W, H);
    Host->SetCaption(QStringLiteral("Host"));
}

void FrameTest::TearDown()
{
    // The host goes first; pending messages are then drained while the hook is still set, so a
    // message box raised late is still captured.
    Host.reset();
    ProcessPendingMessages();
    SetMessageDlgHook(nullptr);
}

TkivForm *FrameTest::AddFrame()
{
    TkivForm *Frame = TkivForm::Create(Host.get());
    // Owner and parent are both the host, so the frame is freed with it and drawn in its window.
    Frame->SetParent(Host.get());
    return Frame;
}

void FrameTest::ShowHost()
{
    Host->Show();
    // Pending messages are processed so that layout and painting are finished before a test reads
    // pixels.
    ProcessPendingMessages();
}

TkivFileTheme *FrameTest::LoadSideTheme()
{
    TkivFileTheme *Theme = TkivFileTheme::Create(Host.get());
    // Each call writes side.kiv afresh into the same temporary directory.
    Theme->SetThemeFile(MakeSideTheme(ThemeDir));
    return Theme;
}

} // namespace KivformTest
