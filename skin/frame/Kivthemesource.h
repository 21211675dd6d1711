#pragma once
// Where a skinned control takes one theme item from: the file theme when UsingFileTheme says so, else the
// built-in style it hands back. Lets a control's file-theme and built-in-style steps be written once.

#include "skin/theme/Kivmgr.h"
#include "skin/theme/Kivthemes.h"

class TBitmap;

class TkivThemeSource
{
public:
    // The file theme itself (the control's UpdateFileTheme).
    explicit TkivThemeSource(TkivFileTheme *AFileTheme) : FFileTheme(AFileTheme) {}
    // A built-in style (the control's UpdateInsideTheme).
    explicit TkivThemeSource(TkivUIStyle AStyle) : FStyle(AStyle) {}
    // As UsingFileTheme chooses for the style and theme.
    static TkivThemeSource For(TkivFileTheme *FileTheme, TkivUIStyle UIStyle);

    bool IsFileTheme() const { return FFileTheme != nullptr; }
    // Whole (SpitCount 0) or frame SpitIndex of SpitCount.
    void Bitmap(int Index, TBitmap *Buf, int SpitCount = 0, int SpitIndex = 0) const;
    int Int(int Index) const;
    TColor Color(int Index) const;
    bool Bool(int Index) const;

private:
    TkivFileTheme *FFileTheme = nullptr;
    TkivUIStyle FStyle = DeepBlue;
};
