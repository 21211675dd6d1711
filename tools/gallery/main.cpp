// kivgallery: every skinned control of the library, page by page, in any look.
#include "tools/gallery/GalleryForm.h"
#include "tools/gallery/GalleryPages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

// Keeps the parser and its options together, so isSet and value can be asked after parsing.
struct TOptions
{
    QCommandLineParser Parser;
    // Initialised after Parser, in declaration order, so the help option is added to an existing
    // parser.
    QCommandLineOption Help = Parser.addHelpOption();
    QCommandLineOption Style{QStringLiteral("style"),
                             QStringLiteral("Show the built-in style <name>: MacOS, WinXP, DeepBlue (the default), "
                                            "Protein or BlueGlass."),
                             QStringLiteral("name")};
    QCommandLineOption Theme{QStringLiteral("theme"),
                             QStringLiteral("Show the look of the theme file <file> (.kiv); a bare name is looked "
                                            "for in the theme folders."),
                             QStringLiteral("file")};
    QCommandLineOption Page{QStringLiteral("page"), QStringLiteral("Open the page <name> (see --list-pages)."),
                            QStringLiteral("name")};
    QCommandLineOption Screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("Lay the page out, save a PNG picture of the window to <file> and "
                                                 "exit."),
                                  QStringLiteral("file")};
    QCommandLineOption ListPages{QStringLiteral("list-pages"), QStringLiteral("Print the pages' names and exit.")};

    TOptions()
    {
        Parser.setApplicationDescription(QStringLiteral(
            "Shows every skinned control of the Kivrona library, page by page, in each of its five styles or "
            "in a theme file. Using a control prints 'clicked: <caption>'."));
        // --help comes from addHelpOption; these are the program's own options.
        Parser.addOptions({Style, Theme, Page, Screenshot, ListPages});
    }
};

// Prints the message and a hint to standard error and returns 2, the code for a mistake in the
// arguments.
int Fail(const QString &Message)
{
    std::fprintf(stderr, "kivgallery: %s\nTry 'kivgallery --help'.\n", qPrintable(Message));
    return 2;
}

// Looks the name up among TkivUIStyle's names. Only values above FromThemeFile and up to BlueGlass
// count, so FromThemeFile's own name fails and Style is left unchanged.
bool StyleByName(const QString &Name, TkivUIStyle &Style)
{
    const int Value = KivEnumInfo(TkivUIStyle())->ValueOf(Name);
    if (Value <= FromThemeFile || Value > BlueGlass)
        return false;
    Style = TkivUIStyle(Value);
    return true;
}

// The part of a window that shows: its region when it has one (rounded corners), else all of it.
QRegion ShownPart(HWND W, QWidget *Widget)
{
    // An empty region for GetWindowRgn to fill; it is deleted before returning either way.
    HRGN Shape = CreateRectRgn(0, 0, 0, 0);
    // A window with no region gets RGN_ERROR, and then the widget's whole rect is used.
    const QRegion Part = GetWindowRgn(W, Shape) == RGN_ERROR ? QRegion(Widget->rect()) : Shape->Region;
    DeleteObject(Shape);
    return Part;
}

// The screen under the window as a user sees it: every visible top-level window of ours that overlaps it
// (open menus included), bottom of the z-order first, each shaped by its region whether or not the Qt
// platform applies shapes; what no window covers is black.
QImage ScreenArea(HWND Window)
{
    RECT Area;
    GetWindowRect(Window, &Area);
    // Sized to the window's outer rect and filled black, so parts no window covers stay black.
    QImage Picture(Area.Right - Area.Left, Area.Bottom - Area.Top, QImage::Format_RGB32);
    Picture.fill(Qt::black);
    QPainter Painter(&Picture);
    // Walks from the bottom of the z-order upward, so windows higher up paint over lower ones.
    for (HWND W = GetWindow(Window, GW_HWNDLAST); W; W = GetWindow(W, GW_HWNDPREV)) {
        RECT R;
        QWidget *Widget = WindowWidget(W);
        // Hidden windows, windows with no widget of ours, and windows whose rect cannot be read
        // are skipped.
        if (!IsWindowVisible(W) || !Widget || !GetWindowRect(W, &R))
            continue;
        // The offset inside the picture: a window at screen 120,80 over an area starting at 100,50
        // is drawn at 20,30.
        const QPoint At(R.Left - Area.Left, R.Top - Area.Top);
        Painter.setClipRegion(ShownPart(W, Widget).translated(At));
        Painter.drawPixmap(At, Widget->grab());
    }
    return Picture;
}

int SaveScreenshot(TGalleryForm *Form, const QString &FileName)
{
    // Shows the form, then waits up to 5 s for its native window to be exposed. Returns 1 if it
    // never is.
    QWidget *Window = WindowWidget(Form->Handle())->window();
    Form->Show();
    const bool Exposed = Application->ProcessMessagesUntil(
        [&] { return Window->windowHandle() && Window->windowHandle()->isExposed(); }, 5000);
    if (!Exposed) {
        std::fprintf(stderr, "kivgallery: the window was not shown within 5 seconds\n");
        return 1;
    }
    // Stays 1 when Shoot never runs or the file cannot be written.
    int Result = 1;
    // The current page's scene decides when Shoot runs. ProcessMessages first lets pending paints
    // finish.
    Form->TakeScreenshot([&] {
        Application->ProcessMessages();
        if (ScreenArea(Form->Handle()).save(FileName, "PNG"))
            Result = 0;
        else
            std::fprintf(stderr, "kivgallery: cannot write %s\n", qPrintable(FileName));
    });
    return Result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("kivgallery"));
    TOptions Options;
    QStringList Arguments;
    for (int I = 0; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    // Parsed before any application object, so that help, the page list and mistakes need no display.
    if (!Options.Parser.parse(Arguments))
        return Fail(Options.Parser.errorText());
    if (Options.Parser.isSet(Options.Help)) {
        QString Help = Options.Parser.helpText();
        // With no application object yet, helpText names the program by this placeholder.
        Help.replace(QStringLiteral("<executable_name>"), QStringLiteral("kivgallery"));
        std::fputs(Help.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // Positional arguments are not accepted; the first one is named in the message.
    if (!Options.Parser.positionalArguments().isEmpty())
        return Fail(QStringLiteral("unexpected argument '%1'").arg(Options.Parser.positionalArguments().first()));
    if (Options.Parser.isSet(Options.ListPages)) {
        for (const TGalleryPage &P : GalleryPages())
            std::printf("%s\t%s\n", qPrintable(P.Name), P.Title.toUtf8().constData());
        return 0;
    }
    TkivUIStyle Style = DeepBlue;
    // A bad --style fails before the clash check, so "--style Foo --theme x" reports the unknown
    // style.
    if (Options.Parser.isSet(Options.Style) && !StyleByName(Options.Parser.value(Options.Style), Style))
        return Fail(QStringLiteral("unknown style '%1'; the styles are MacOS, WinXP, DeepBlue, Protein and BlueGlass")
                        .arg(Options.Parser.value(Options.Style)));
    if (Options.Parser.isSet(Options.Style) && Options.Parser.isSet(Options.Theme))
        return Fail(QStringLiteral("--style and --theme choose the same thing; give one"));
    const QString PageName = Options.Parser.value(Options.Page);
    if (Options.Parser.isSet(Options.Page)) {
        // Checked before the display starts, so an unknown page exits with code 2 and no window.
        bool Known = false;
        for (const TGalleryPage &P : GalleryPages())
            Known = Known || P.Name == PageName;
        if (!Known)
            return Fail(QStringLiteral("no page '%1' (kivgallery --list-pages lists them)").arg(PageName));
    }

    // Qt would take --style as its own widget style: it gets the program's name only.
    int QtArgc = 1;
    // argv is passed whole, but a count of 1 limits Qt to argv[0].
    QApplication App(QtArgc, argv);
    int Result = 0;
    try {
        Application->Initialize();
        TGalleryForm *Form = nullptr;
        Application->CreateForm(Form);
        // The page is built first; the look set just below restyles it.
        if (!PageName.isEmpty())
            Form->ShowPage(PageName);
        if (Options.Parser.isSet(Options.Theme)) {
            const QString Theme = Options.Parser.value(Options.Theme);
            try {
                // A missing file and a file that is not a theme both give exit code 2, and the
                // window is never shown.
                if (!Form->UseThemeFile(Theme))
                    Result = Fail(QStringLiteral("--theme: no theme file '%1' here or in the theme folders").arg(Theme));
            } catch (const Exception &E) {
                Result = Fail(QStringLiteral("--theme %1: %2").arg(Theme, E.Message()));
            }
        } else {
            Form->SetLook(Style);
        }
        if (Result != 0) {
            // Freed without ever having been shown.
            Form->Free();
        } else if (Options.Parser.isSet(Options.Screenshot)) {
            Result = SaveScreenshot(Form, Options.Parser.value(Options.Screenshot));
            // The form is freed and pending messages handled before main returns SaveScreenshot's
            // code.
            Form->Free();
            Application->ProcessMessages();
        } else {
            Application->Run();
        }
    } catch (const Exception &E) {
        // A library exception escaping set-up or the run is shown to the user and gives exit code
        // 1.
        Application->ShowException(E);
        Result = 1;
    }
    return Result;
}
