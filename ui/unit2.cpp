#include "ui/unit2.h"

#include "platform/components/application.h"
#include "platform/resource/translation.h"
#include "platform/window/accessibility.h"
#include "sound/play_cue.h"

TForm2* Form2 = nullptr;

const TPublished& TForm2::Published() {
    static const TPublished table = TPublished::Of<TForm2>("TForm2")
                                        .Field("Image1", &TForm2::Image1)
                                        .Field("Image2", &TForm2::Image2)
                                        .Field("OKButton1", &TForm2::OKButton1)
                                        .Field("StaticText1", &TForm2::StaticText1)
                                        .Field("StaticText2", &TForm2::StaticText2)
                                        .Field("StaticText3", &TForm2::StaticText3)
                                        .Field("StaticText4", &TForm2::StaticText4)
                                        .Field("Memo1", &TForm2::Memo1)
                                        .Field("Button1", &TForm2::Button1)
                                        .Field("StaticText5", &TForm2::StaticText5)
                                        .Method("FormCreate", &TForm2::FormCreate)
                                        .Method("OKButton1Click", &TForm2::OKButton1Click)
                                        .Method("Button1Click", &TForm2::Button1Click);
    return table;
}

void TForm2::FormCreate(TObject*) {
    // TRANSLATORS: what a screen reader says of the About dialog's disagree
    // button: pressing it ends the game at once.
    SetAccessibleDescription(*Button1, Tr("Closes Quadrel 4."));
}

// Read as a dialog: its title and information lines as it opens. Marked as
// it shows, once it has its window: made earlier, an unshown window of the
// dialog's would stand beside the main window from start-up, which a
// compositor's window manager takes into account as it places that.
void TForm2::ShowAbout() {
    Show();
    SetAccessibleDialog(Handle());
}

void TForm2::OKButton1Click(TObject*) {
    PlayCue(START_UP_CUE);
    Form2->Hide();
}

void TForm2::Button1Click(TObject*) {
    Application->Terminate();
}
