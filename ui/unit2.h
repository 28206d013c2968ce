#pragma once
// Unit Unit2: the About dialog. Everything but its two buttons' handlers is
// its layout, in ui/forms/TForm2.form. Escape answers as the agree button. It is made hidden at
// start-up and shown without blocking the game.

#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/components/image.h"
#include "platform/components/stdctrls.h"

class TForm2 : public TForm {
public:
    using TForm::TForm;

    // Shows the dialog without blocking the game.
    void ShowAbout();

    TImage* Image1 = nullptr; // the maker's banner
    TImage* Image2 = nullptr; // the program's emblem
    TButton* OKButton1 = nullptr;
    TStaticText* StaticText1 = nullptr;
    TStaticText* StaticText2 = nullptr;
    TStaticText* StaticText3 = nullptr;
    TStaticText* StaticText4 = nullptr;
    TMemo* Memo1 = nullptr; // the agreement
    TButton* Button1 = nullptr;
    TStaticText* StaticText5 = nullptr;

    // Screen readers hear the dialog as it opens, and what disagreeing does.
    void FormCreate(TObject* Sender);
    // Agreed: the start-up sound, and the dialog goes away. Nothing is kept.
    void OKButton1Click(TObject* Sender);
    // Not agreed: the program ends, without asking.
    void Button1Click(TObject* Sender);

    static const TPublished& Published();
};

extern TForm2* Form2;
