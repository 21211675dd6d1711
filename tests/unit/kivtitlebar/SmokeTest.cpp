/*
 * Checks that a bar created on a new form and parented to it starts with four buttons and three
 * sections.
 */
#include "tests/unit/kivtitlebar/TitleBarFixture.h"

TEST(TitleBarSmoke, MakesTheDefaultButtons)
{
    TAutoFree<TForm> Form(TForm::CreateNew(nullptr));
    auto *Bar = TkivTitleBar::Create(Form.get());
    Bar->SetParent(Form.get());
    EXPECT_EQ(Bar->Buttons()->Count(), 4);
    EXPECT_EQ(Bar->Sections()->Count(), 3);
}
