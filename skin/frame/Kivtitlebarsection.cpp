/*
 * Implements the title bar's sections and the collection that holds them. Each section holds a
 * picture, a width, an alignment, a stretch flag and an auto-size flag, and each setter repaints
 * the owning bar when there is one. Only one section per collection may be aligned kivClient.
 * Setting kivClient turns stretching on, and SetStretch cannot turn it off while the alignment is
 * kivClient.
 */
#include "skin/frame/Kivtitlebar.h"

#include "framework/forms/Dialogs.h"

KIV_PUBLISHED(TkivTitleBarSection)
{
    Property("AutoSize", &TkivTitleBarSection::AutoSize, &TkivTitleBarSection::SetAutoSize).Default(false);
    Property("Width", &TkivTitleBarSection::Width, &TkivTitleBarSection::SetWidth).Default(10);
    Property("Align", &TkivTitleBarSection::Align, &TkivTitleBarSection::SetAlign).Default(kivLeft);
    Property("Picture", &TkivTitleBarSection::Picture, &TkivTitleBarSection::SetPicture);
    Property("Stretch", &TkivTitleBarSection::Stretch, &TkivTitleBarSection::SetStretch).Default(false);
}

void TkivTitleBarSection::Construct(TCollection *ACollection)
{
    // The picture is created before the inherited construction, so it exists for any use during
    // that step.
    FPicture = TPicture::Create();
    inherited::Construct(ACollection);
}

TkivTitleBarSection::~TkivTitleBarSection()
{
    FreeAndNil(FPicture);
}

// A source of another class falls through to the inherited Assign; otherwise each value goes
// through its setter, so the client and stretch rules still apply.
void TkivTitleBarSection::Assign(TPersistent *Source)
{
    auto *Other = dynamic_cast<TkivTitleBarSection *>(Source);
    if (!Other) {
        inherited::Assign(Source);
        return;
    }
    SetWidth(Other->Width());
    SetAlign(Other->Align());
    SetPicture(Other->Picture());
    SetStretch(Other->Stretch());
    SetAutoSize(Other->AutoSize());
}

TkivTitleBar *TkivTitleBarSection::TitleBar() const
{
    auto *Sections = dynamic_cast<TkivTitleBarSections *>(Collection());
    // Returns null unless the section sits in a TkivTitleBarSections collection owned by a title
    // bar.
    return Sections ? Sections->TitleBar() : nullptr;
}

void TkivTitleBarSection::RepaintBar() const
{
    if (TkivTitleBar *Bar = TitleBar())
        Bar->Repaint();
}

void TkivTitleBarSection::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (FPicture->Graphic())
        FWidth = FPicture->Width();
    RepaintBar();
}

void TkivTitleBarSection::SetWidth(int Value)
{
    FWidth = Value;
    RepaintBar();
}

void TkivTitleBarSection::SetAlign(TkivTitleBarAlign Value)
{
    // A second kivClient section gets an error dialog and keeps its old alignment, with no
    // repaint.
    if (Value == kivClient && Collection()) {
        for (int I = 0; I < Collection()->Count(); ++I) {
            auto *Section = static_cast<TkivTitleBarSection *>(Collection()->Items(I));
            if (Section != this && Section->Align() == kivClient) {
                MessageDlg(QStringLiteral("Sorry, only one section's Align property can be \"kivClient\""), mtError,
                           TMsgDlgButtons{mbOK}, 0);
                return;
            }
        }
    }
    // Turning stretch on is never undone when a section leaves kivClient; it stays on until
    // SetStretch(false).
    if (Value == kivClient)
        FStretch = true;
    FAlign = Value;
    RepaintBar();
}

void TkivTitleBarSection::SetPicture(TPicture *Value)
{
    FPicture->Assign(Value);
    // With AutoSize on, the width follows a newly set picture; a picture 24 pixels wide gives a
    // width of 24.
    if (Value && FAutoSize)
        FWidth = FPicture->Width();
    RepaintBar();
}

void TkivTitleBarSection::SetStretch(bool Value)
{
    // Passing false still leaves stretch on for a kivClient section.
    FStretch = Value || FAlign == kivClient;
    RepaintBar();
}

// ---- the collection --------------------------------------------------------------------------------------

KIV_PUBLISHED(TkivTitleBarSections) {}

TkivTitleBarSections *TkivTitleBarSections::Create(TkivTitleBar *ATitleBar)
{
    auto *Sections = new TkivTitleBarSections();
    Initialize(Sections, [&] { Sections->Construct(ATitleBar, TkivTitleBarSection::StaticClass()); });
    return Sections;
}

TkivTitleBar *TkivTitleBarSections::TitleBar() const
{
    return dynamic_cast<TkivTitleBar *>(const_cast<TkivTitleBarSections *>(this)->GetOwner());
}

// Any change to a section repaints the bar that owns the collection.
void TkivTitleBarSections::Update(TCollectionItem *Item)
{
    inherited::Update(Item);
    if (TkivTitleBar *Bar = TitleBar())
        Bar->Repaint();
}
