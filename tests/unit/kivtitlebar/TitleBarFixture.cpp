/*
 * Builds the fixture and the pixel helpers for the title-bar tests. SetUp makes a 400 x 200 form
 * whose WindowProc logs each message into FormLog before passing it on, puts a bar on it, turns
 * shown exceptions into test failures and collects message dialogs into Boxes. TearDown undoes
 * these, releases any mouse capture and frees the form. The pixel helpers compare Qt images with
 * TColor values through Rgb, with alpha forced opaque, so tests can read what the bar paints.
 */
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

#include "framework/forms/Dialogs.h"
#include "skin/theme/Kivthemes.h"

#include <QTest>
#include <QWidget>

namespace TitleBarTest {

// ColorToRGB first turns system colours into plain ones; TColor keeps red in the low byte and blue
// in the third, the reverse of QRgb, so the bytes are swapped.
QRgb Rgb(TColor Color)
{
    const TColor C = ColorToRGB(Color);
    return qRgb(C & 0xFF, (C >> 8) & 0xFF, (C >> 16) & 0xFF);
}

// Unites a 1 x 1 rect for each matching pixel, with alpha forced opaque because Rgb returns opaque
// colours; when nothing matches, the result is a null QRect.
QRect BoxOf(const QImage &Image, TColor Color)
{
    const QRgb Want = Rgb(Color);
    QRect Box;
    for (int Y = 0; Y < Image.height(); ++Y)
        for (int X = 0; X < Image.width(); ++X)
            if ((Image.pixel(X, Y) | 0xFF000000) == Want)
                Box |= QRect(X, Y, 1, 1);
    return Box;
}

// Area is clipped to the image first, so an Area that lies partly outside it is allowed.
QRect InkBox(const QImage &Image, const QRect &Area, std::initializer_list<TColor> Backgrounds)
{
    QRect Box;
    const QRect In = Area & Image.rect();
    for (int Y = In.top(); Y <= In.bottom(); ++Y)
        for (int X = In.left(); X <= In.right(); ++X) {
            const QRgb P = Image.pixel(X, Y) | 0xFF000000;
            bool Background = false;
            for (TColor B : Backgrounds)
                Background = Background || P == Rgb(B);
            if (!Background)
                Box |= QRect(X, Y, 1, 1);
        }
    return Box;
}

QImage StripFrame(TkivUIStyle Style, int N)
{
    TAutoFree<TBitmap> Bmp(TBitmap::Create());
    // Asks for frame N out of 18 in theme item 5.
    GetInsideThemeBitmap(Style, 5, Bmp.get(), 18, N);
    return Bmp->Image();
}

bool Shows(const QImage &Image, int X, int Y, const QImage &Part)
{
    // An empty expected picture fails instead of matching with no pixels compared.
    if (Part.isNull())
        return false;
    for (int PY = 0; PY < Part.height(); ++PY)
        for (int PX = 0; PX < Part.width(); ++PX)
            if ((Image.pixel(X + PX, Y + PY) | 0xFF000000) != (Part.pixel(PX, PY) | 0xFF000000))
                return false;
    return true;
}

void FillPicture(TPicture *Picture, int Width, int Height, TColor Color)
{
    TBitmap *Bmp = Picture->Bitmap();
    Bmp->SetSize(Width, Height);
    Bmp->Canvas()->Brush()->SetColor(Color);
    Bmp->Canvas()->FillRect(Rect(0, 0, Width, Height));
}

TForm *MainForm()
{
    // Made on the first call only, through a static initialiser, and kept for the rest of the
    // program.
    static TForm *Main = [] {
        TForm *Made = nullptr;
        Application->CreateForm(Made);
        return Made;
    }();
    return Main;
}

void TitleBarTest::SetUp()
{
    Application->Initialize();
    // Hover looks follow the pointer, which earlier tests left anywhere.
    SetCursorPos(-1000, -1000);
    // Any exception the application would show becomes a test failure that carries its text.
    ShowExceptionHook = [](const QString &Message) { ADD_FAILURE() << "exception shown: " << Message.toStdString(); };
    // Message dialogs are answered with mrOk without being shown, and their text is kept in Boxes
    // for checks.
    SetMessageDlgHook([this](const QString &Msg, TMsgDlgType, TMsgDlgButtons) {
        Boxes << Msg;
        return mrOk;
    });
    Form = TForm::CreateNew(nullptr);
    Form->SetBounds(100, 100, 400, 200);
    const TWndMethod Saved = Form->WindowProc;
    // Saved is captured by value so the logger keeps calling the original procedure after SetUp
    // returns.
    Form->WindowProc = [this, Saved](TMessage &Message) {
        FormLog << Message;
        Saved(Message);
    };
    Bar = TkivTitleBar::Create(Form);
    Bar->SetParent(Form);
}

void TitleBarTest::TearDown()
{
    SysLocale.MiddleEast = false;
    // A test that ends in the middle of a press would otherwise leave the capture on a window
    // about to be freed.
    if (GetCapture())
        ReleaseCapture();
    // The hooks are cleared only after the form is freed, so anything raised while freeing still
    // reaches them; pending messages are then drained so none reaches the next test.
    FreeAndNil(Form);
    SetMessageDlgHook(nullptr);
    ShowExceptionHook = nullptr;
    ProcessPendingMessages();
}

void TitleBarTest::ShowForm()
{
    // A client width of 400 makes the top-aligned bar 400 wide, which the last line asserts before
    // tests use fixed coordinates.
    Form->SetClientWidth(400);
    Form->Show();
    // Waits until the platform exposes the window, so painting and mouse events have a target.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowWidget(Form->Handle())));
    ProcessPendingMessages();
    ASSERT_EQ(Bar->Width(), 400);
}

QImage TitleBarTest::Surface()
{
    // Repaints at once and returns a copy, so later paints do not change what the test holds; a
    // bar without a surface gives a null image.
    Bar->Repaint();
    const QImage *S = WindowSurface(Bar->Handle());
    return S ? S->copy() : QImage();
}

QWidget *TitleBarTest::BarWidget() const
{
    return WindowWidget(Bar->Handle());
}

void TitleBarTest::MoveTo(QPoint P)
{
    QTest::mouseMove(BarWidget(), P);
}

void TitleBarTest::Press(QPoint P)
{
    QTest::mousePress(BarWidget(), Qt::LeftButton, {}, P);
}

void TitleBarTest::Release(QPoint P)
{
    QTest::mouseRelease(BarWidget(), Qt::LeftButton, {}, P);
}

void TitleBarTest::MakePlain()
{
    // Custom keeps the pictures set here from being replaced by a style.
    Bar->SetCustom(true);
    Bar->SetHeight(24);
    for (int I = 0; I < 3; ++I)
        FillPicture(Bar->Sections()->Items(I)->Picture(), I == 2 ? 5 : 30, 24, clBlack);
    const struct
    {
        TkivTitleBarBtnType Type;
        TColor Color;
    } Looks[] = {{kivControlBox, BoxColor}, {kivClose, CloseColor}, {kivMax, MaxColor}, {kivMin, MinColor}};
    for (const auto &Look : Looks) {
        TkivTitleBarButton *B = Button(Look.Type);
        FillPicture(B->PicNormal(), 20, 15, Look.Color);
        // Opaque, so each button shows as a solid block of its colour.
        B->SetTransparent(false);
    }
    Bar->Font()->SetColor(clWhite);
}

// Returns the first button of that type in collection order, or null when there is none.
TkivTitleBarButton *TitleBarTest::Button(TkivTitleBarBtnType Type) const
{
    for (int I = 0; I < Bar->Buttons()->Count(); ++I)
        if (Bar->Buttons()->Items(I)->ButtonType() == Type)
            return Bar->Buttons()->Items(I);
    return nullptr;
}

// Keeps FormLog's arrival order; FormLog grows from SetUp until a test clears it.
QList<TMessage> TitleBarTest::FormMessages(UINT Msg) const
{
    QList<TMessage> Found;
    for (const TMessage &M : FormLog)
        if (M.Msg == Msg)
            Found << M;
    return Found;
}

} // namespace TitleBarTest
