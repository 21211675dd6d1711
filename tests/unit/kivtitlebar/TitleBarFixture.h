#pragma once
// A title bar on a plain form shown off-screen, driven by Qt mouse events through the platform, and readers
// of what the bar shows.

#include "framework/forms/Forms.h"
#include "skin/frame/Kivtitlebar.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>

#include <ostream>

inline void PrintTo(const QRect &R, std::ostream *Out)
{
    *Out << "QRect(" << R.x() << ", " << R.y() << ", " << R.width() << ", " << R.height() << ")";
}

namespace TitleBarTest {

// The bar's default look, DeepBlue: 19 x 19 button frames on row 2, end pictures 97 wide, 32 high.
constexpr int Frame = 19;
constexpr int ButtonTop = 2;

QRgb Rgb(TColor Color);
// The bounding box of the pixels of Color.
QRect BoxOf(const QImage &Image, TColor Color);
// The bounding box of the pixels in Area that are none of the Backgrounds.
QRect InkBox(const QImage &Image, const QRect &Area, std::initializer_list<TColor> Backgrounds);
// Frame N (from 1) of the style's title button strip.
QImage StripFrame(TkivUIStyle Style, int N);
// Image holds Part at (X, Y), pixel for pixel.
bool Shows(const QImage &Image, int X, int Y, const QImage &Part);
void FillPicture(TPicture *Picture, int Width, int Height, TColor Color);
// The form (made once) that is the application's main form.
TForm *MainForm();

class TitleBarTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the form with the bar 400 pixels wide across its client area.
    void ShowForm();
    // What the bar shows after a repaint.
    QImage Surface();
    QWidget *BarWidget() const;
    void MoveTo(QPoint P);
    void Press(QPoint P);
    void Release(QPoint P);
    // A Custom bar of plain pictures: black end and middle sections 24 high, 20 x 15 buttons in the colours
    // below (control box, close, maximise, minimise); the caption is white.
    void MakePlain();
    TkivTitleBarButton *Button(TkivTitleBarBtnType Type) const;
    // The form's messages of that number since the start of the test, as seen by its WindowProc.
    QList<TMessage> FormMessages(UINT Msg) const;

    // The colour of the test program's application icon.
    static constexpr TColor IconColor = 0x0020A040;
    static constexpr TColor BoxColor = 0x0000FFFF, CloseColor = 0x000000FF, MaxColor = 0x0000FF00,
                            MinColor = 0x00FF0000;

    TForm *Form = nullptr;
    TkivTitleBar *Bar = nullptr;
    QList<TMessage> FormLog;
    // The dialog boxes shown, by their text.
    QStringList Boxes;
};

} // namespace TitleBarTest
