/*
 * Sends each theme read to one of two places: the file theme when the source holds one, else the
 * built-in style's tables. For picks the source once through UsingFileTheme, which also fills in
 * the style to fall back on. Every getter then branches on FFileTheme being non-null.
 */
#include "skin/frame/Kivthemesource.h"

#include "framework/graphics/Bitmap.h"

TkivThemeSource TkivThemeSource::For(TkivFileTheme *FileTheme, TkivUIStyle UIStyle)
{
    TkivUIStyle Style = DeepBlue;
    if (UsingFileTheme(FileTheme, UIStyle, Style))
        return TkivThemeSource(FileTheme);
    return TkivThemeSource(Style);
}

void TkivThemeSource::Bitmap(int Index, TBitmap *Buf, int SpitCount, int SpitIndex) const
{
    // SpitCount 0 asks the file theme for the whole bitmap through its two-argument call. The
    // built-in lookup takes the frame arguments either way.
    if (!FFileTheme)
        GetInsideThemeBitmap(FStyle, Index, Buf, SpitCount, SpitIndex);
    else if (SpitCount > 0)
        FFileTheme->GetBitmap(Index, Buf, SpitCount, SpitIndex);
    else
        FFileTheme->GetBitmap(Index, Buf);
}

int TkivThemeSource::Int(int Index) const
{
    return FFileTheme ? FFileTheme->GetInt(Index) : GetInsideThemeInt(FStyle, Index);
}

TColor TkivThemeSource::Color(int Index) const
{
    return FFileTheme ? FFileTheme->GetColor(Index) : GetInsideThemeColor(FStyle, Index);
}

bool TkivThemeSource::Bool(int Index) const
{
    return FFileTheme ? FFileTheme->GetBool(Index) : GetInsideThemeBool(FStyle, Index);
}
