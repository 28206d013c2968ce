// The About dialog made from its description, as the program makes it at
// start-up, driven the way a person would: keys, clicks, the frame.

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "platform/components/application.h"
#include "platform/components/control_qt.h"
#include "platform/graphics/canvas_qt.h"
#include "platform/graphics/font_map_qt.h"
#include "platform/resource/resource.h"
#include "tests/support/recorders.h"
#include "ui/unit2.h"
#include "ui/upuzz.h"

namespace {

QWidget* widgetOf(TControl* control) {
    return ControlWidget(*control);
}

// Polls the event loop in slices of up to 20 ms until done holds or about 2000 ms have passed. It
// checks done once more at the end, so a condition met on the last pass still counts. It is used
// for frame moves and closes that the window system applies later.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The image of that size in the most colours, as stored, of a picture
// resource (an icon holds several).
QImage resourceImage(const char* type, const char* name, QSize size) {
    // Every image in the resource is read. The one of exactly the asked size with the most bits
    // per pixel wins, and on equal depth the first one read is kept.
    const auto data = FindResourceData(type, name);
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage best;
    int bestDepth = 0;
    do {
        // The format is taken before read(), so it describes the image about to be read.
        const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        QImage image = reader.read();
        if (image.size() == size && depth > bestDepth) {
            best = image;
            bestDepth = depth;
        }
    } while (reader.jumpToNextImage());
    // If no image has the size, best stays null and the callers' isNull checks stop the test.
    EXPECT_GE(bestDepth, 24) << type << " " << name << " has no true-colour image";
    // ARGB32 keeps the alpha, so the emblem check can pick out the opaque pixels.
    return best.convertToFormat(QImage::Format_ARGB32);
}

// Each test gets a fresh About dialog made as at start-up. The recorded sounds are cleared first,
// so a test sees only its own sounds.
class AboutDialog : public ::testing::Test {
protected:
    void SetUp() override {
        SoundRequests().clear();
        Application->CreateForm(Form2);
    }
    void TearDown() override {
        Form2->Free();
        Form2 = nullptr;
        // Lets the freed dialog's pending events run before the next test makes a new one.
        QApplication::processEvents();
    }

    // The frame is reached through the agree button because that widget exists from start-up,
    // while the agreement box does not.
    static QWidget* frame() { return widgetOf(Form2->OKButton1)->window(); }
    static QWidget* client() { return ClientAreaOf(*Form2); }
    static QPlainTextEdit* memo() { return static_cast<QPlainTextEdit*>(widgetOf(Form2->Memo1)); }

    static void showAndActivate() {
        Form2->Show();
        // A fatal failure here leaves only this helper, so the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame()));
    }
};

struct ControlRow {
    const char* Name;
    // The font fields are only checked when FontName is set.
    const char* FontName; // nullptr: a picture
    int FontPixels;
    bool Bold;
};

// The controls in the order they stand on the screen, top to bottom, and
// the type each shows its text in.
constexpr ControlRow LAYOUT[] = {
    {"Image1", nullptr, 0, false},           {"StaticText1", "Verdana", 13, false},
    {"Image2", nullptr, 0, false},           {"StaticText2", "Verdana", 13, false},
    {"StaticText4", "Verdana", 13, false},   {"StaticText3", "Verdana", 13, false},
    {"StaticText5", "Verdana", 13, false},   {"Memo1", "MS Sans Serif", 12, false},
    {"Button1", "MS Sans Serif", 11, false}, {"OKButton1", "MS Sans Serif", 11, true},
};

// Made hidden, laid out as a person sees it: the banner across the top, the
// emblem left of the program's lines, the agreement across the dialog below
// them, and the two answers side by side at the bottom, agreeing on the
// right; every text in its own type and fitting its place.
TEST_F(AboutDialog, IsMadeHiddenWithItsLayout) {
    EXPECT_EQ(Form2->Caption(), "About Quadrel Rozo");
    EXPECT_EQ(client()->size(), QSize(474, 446));
    EXPECT_NE(frame()->minimumSize(), frame()->maximumSize()) << "a person can resize it";
    EXPECT_NE(Application->MainForm(), Form2);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(frame()->isVisible());

    // Child geometry is relative to the client area, so the area is taken from the origin.
    const QRect area(QPoint(0, 0), client()->size());
    // Starting at -1 lets the first control pass. Later on, GE allows controls that share a top.
    int lastTop = -1;
    for (const ControlRow& row : LAYOUT) {
        SCOPED_TRACE(row.Name);
        auto* control = dynamic_cast<TControl*>(Form2->FindComponent(row.Name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(widgetOf(control)->parentWidget(), client());
        const QRect place = widgetOf(control)->geometry();
        EXPECT_GE(place.top(), lastTop) << "out of order";
        lastTop = place.top();
        // The banner is 478 pixels wide and shifted 4 left, so it may stick out of the 474-pixel
        // client area. It only has to cover the full width of the top 100 rows.
        if (control == Form2->Image1) {
            EXPECT_TRUE(place.contains(QRect(0, 0, area.width(), 100))) << "the banner is short";
        } else {
            EXPECT_TRUE(area.contains(place)) << "outside the dialog";
        }
        // A static text's width must equal its caption's advance in its own font. Being at or
        // right of the emblem's last pixel column keeps it beside the emblem.
        if (dynamic_cast<TStaticText*>(control) != nullptr) {
            // Sized to its text, and to the right of the emblem.
            EXPECT_EQ(place.width(),
                      QFontMetrics(widgetOf(control)->font())
                          .horizontalAdvance(QString::fromLatin1(control->Caption())));
            EXPECT_GE(place.left(), widgetOf(Form2->Image2)->geometry().right());
            EXPECT_EQ(widgetOf(control)->focusPolicy(), Qt::NoFocus);
        }
        if (row.FontName != nullptr) {
            const QFont shown = widgetOf(control)->font();
            EXPECT_EQ(shown.family(), InstalledFamily(row.FontName));
            EXPECT_EQ(shown.pixelSize(), row.FontPixels);
            EXPECT_EQ(shown.bold(), row.Bold);
        }
        // Only the agreement has a tooltip.
        if (control != Form2->Memo1) {
            EXPECT_TRUE(widgetOf(control)->toolTip().isEmpty());
        }
    }
    const QRect agreement = widgetOf(Form2->Memo1)->geometry();
    const QRect no = widgetOf(Form2->Button1)->geometry();
    const QRect yes = widgetOf(Form2->OKButton1)->geometry();
    // With integer maths, 474 * 9 / 10 = 426, so the box must be at least 427 pixels wide.
    EXPECT_GT(agreement.width(), area.width() * 9 / 10) << "the agreement spans the dialog";
    // bottom() is the box's last pixel row, so the buttons must start strictly below it.
    EXPECT_GT(no.top(), agreement.bottom());
    EXPECT_EQ(no.top(), yes.top());
    EXPECT_LT(no.right(), yes.left()) << "agreeing is on the right";
    // Focus moves from the agreeing answer to the agreement, then to the other.
    EXPECT_LT(Form2->OKButton1->TabOrder(), Form2->Memo1->TabOrder());
    EXPECT_LT(Form2->Memo1->TabOrder(), Form2->Button1->TabOrder());

    // The fields are bound to the components of those names.
    EXPECT_EQ(Form2->Image1, Form2->FindComponent("Image1"));
    EXPECT_EQ(Form2->Image2, Form2->FindComponent("Image2"));
    EXPECT_EQ(Form2->StaticText1, Form2->FindComponent("StaticText1"));
    EXPECT_EQ(Form2->StaticText2, Form2->FindComponent("StaticText2"));
    EXPECT_EQ(Form2->StaticText3, Form2->FindComponent("StaticText3"));
    EXPECT_EQ(Form2->StaticText4, Form2->FindComponent("StaticText4"));
    EXPECT_EQ(Form2->StaticText5, Form2->FindComponent("StaticText5"));
    EXPECT_EQ(Form2->Memo1, Form2->FindComponent("Memo1"));
    EXPECT_EQ(Form2->Button1, Form2->FindComponent("Button1"));
    EXPECT_EQ(Form2->OKButton1, Form2->FindComponent("OKButton1"));
    EXPECT_TRUE(Form2->Image1->HasPicture());
    EXPECT_TRUE(Form2->Image2->HasPicture());

    EXPECT_EQ(Form2->OKButton1->Caption(), "Yes I Agree. [OK]");
    EXPECT_EQ(Form2->Button1->Caption(), "No. I Don't Agree.");
    EXPECT_TRUE(Form2->OKButton1->Default());
    EXPECT_FALSE(Form2->Button1->Default());
    EXPECT_TRUE(Form2->OKButton1->Cancel()) << "Escape agrees";
    EXPECT_FALSE(Form2->Button1->Cancel());
    EXPECT_EQ(static_cast<QPushButton*>(widgetOf(Form2->OKButton1))->text(), "Yes I Agree. [OK]");
    EXPECT_EQ(Form2->Button1->ParentFont(), true);

    EXPECT_NE(Form2->StaticText1->Caption().find("Quadrel 4"), std::string::npos);
    EXPECT_NE(Form2->StaticText3->Caption().find("Ovrin Tarvek"), std::string::npos);
    EXPECT_NE(Form2->StaticText5->Caption().find("@example.com"), std::string::npos);

    // The agreement: read-only, wrapped, a vertical scroll bar only, and its
    // title as the tooltip.
    const std::vector<std::string> lines = Form2->Memo1->Lines();
    // The agreement holds 142 lines, and its first line, the title, doubles as the hint and the
    // tooltip.
    ASSERT_EQ(lines.size(), 142u);
    EXPECT_TRUE(Form2->Memo1->ReadOnly());
    EXPECT_TRUE(memo()->isReadOnly());
    EXPECT_EQ(Form2->Memo1->ScrollBars(), ssVertical);
    EXPECT_EQ(memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(Form2->Memo1->ShowHint());
    EXPECT_FALSE(Form2->Memo1->ParentShowHint());
    EXPECT_EQ(Form2->Memo1->Hint(), lines.front());
    EXPECT_EQ(memo()->toolTip().toStdString(), lines.front());
    EXPECT_TRUE(lines.back().size() > 0);
}

// The agreement's box costs more than the rest of the dialog together, so it
// is made only when the dialog first shows (or something asks for it), and
// then as the description has it.
TEST_F(AboutDialog, AgreementBoxIsMadeWhenTheDialogFirstShows) {
    // MadeWidget gives nullptr for a control whose widget does not exist yet, unlike widgetOf.
    EXPECT_EQ(MadeWidget(*Form2->Memo1), nullptr) << "not while the program starts";
    EXPECT_NE(MadeWidget(*Form2->OKButton1), nullptr);
    showAndActivate();
    auto* box = static_cast<QPlainTextEdit*>(MadeWidget(*Form2->Memo1));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), client());
    // The box spans x 4 to 468 of the 474-pixel client area.
    EXPECT_EQ(box->geometry(), QRect(4, 236, 465, 169));
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box->document()->blockCount(), 142);
    EXPECT_EQ(box->toolTip().toStdString(), Form2->Memo1->Hint());
    // The font and the text colour come from the component's Font.
    EXPECT_EQ(box->font(), ToQFont(*Form2->Memo1->Font()));
    EXPECT_EQ(box->palette().color(QPalette::Text), ToQColor(Form2->Memo1->Font()->Color));

    // A box put into the dialog on the screen is made there and then.
    auto* late = new TMemo(Form2);
    late->SetText("one\r\ntwo\r\n");
    late->SetParent(Form2);
    ASSERT_NE(MadeWidget(*late), nullptr);
    EXPECT_TRUE(MadeWidget(*late)->isVisible());
    EXPECT_EQ(late->Lines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(AboutDialog, ShowsBannerAndEmblemUnscaledFromTheirCorners) {
    showAndActivate();
    // The client area is grabbed in RGB32, where every pixel reads fully opaque.
    const QImage shot = client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    frame()->grab().save(QStringLiteral(ABOUT_SHOT_DIR "/about_dialog.png"));
    ASSERT_EQ(shot.size(), QSize(474, 446));

    const QImage banner = resourceImage("BITMAP", "BANNER", QSize(478, 128));
    ASSERT_FALSE(banner.isNull());
    int bannerMisses = 0;
    // Client x maps to banner x + 4, so the banner's 4 leftmost columns are cut off. Its alpha is
    // forced to opaque to match the grab.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 474; ++x)
            bannerMisses += shot.pixel(x, y) != (banner.pixel(x + 4, y) | 0xFF000000u);
    EXPECT_EQ(bannerMisses, 0);
    // Below the picture, the dialog's own face.
    EXPECT_EQ(QColor(shot.pixel(200, 130)), QApplication::palette().color(QPalette::Button));

    const QImage emblem = resourceImage("ICON", "MAINICON", QSize(64, 64));
    ASSERT_FALSE(emblem.isNull());
    int opaque = 0, emblemMisses = 0;
    // Only fully opaque emblem pixels are compared, because partly transparent ones blend with the
    // dialog's face. The emblem sits at client (44, 148).
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (qAlpha(emblem.pixel(x, y)) == 255) {
                ++opaque;
                emblemMisses += shot.pixel(44 + x, 148 + y) != emblem.pixel(x, y);
            }
    // At least 1000 of the 4096 pixels must be opaque, so the comparison cannot pass on an almost
    // empty icon.
    EXPECT_GT(opaque, 1000);
    EXPECT_EQ(emblemMisses, 0);
}

TEST_F(AboutDialog, FirstShowingCentresAndEnterAgrees) {
    showAndActivate();
    const QRect screen = frame()->screen()->geometry();
    // The frame is centred on its screen and clamped at 0 when it is larger than the screen. For
    // example, a 1024-wide screen and a 482-wide frame give x = 271.
    EXPECT_EQ(frame()->pos(), QPoint(std::max(0, (screen.width() - frame()->width()) / 2),
                                     std::max(0, (screen.height() - frame()->height()) / 2)));
    EXPECT_EQ(QApplication::focusWidget(), widgetOf(Form2->OKButton1));

    // Return on the focused agree button plays one asynchronous resource sound and hides the
    // dialog, but does not end the program.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(SoundRequests().size(), 1u);
    EXPECT_EQ(SoundRequests()[0].Name, "RSTART");
    EXPECT_EQ(SoundRequests()[0].Module, HInstance);
    EXPECT_EQ(SoundRequests()[0].Flags, SND_RESOURCE | SND_NODEFAULT | SND_ASYNC);
    EXPECT_FALSE(Form2->Visible());
    EXPECT_FALSE(frame()->isVisible());
    EXPECT_FALSE(Application->Terminated());
}

TEST_F(AboutDialog, EnterAndEscapeGoByTheFocus) {
    struct Case {
        const char* Focus;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Pressed; // nullptr: no button
    };
    // Return or Enter presses the focused button, while in the agreement box it presses nothing.
    // Escape always presses the agree button, the dialog's cancel button.
    const Case cases[] = {
        {"OKButton1", Qt::Key_Return, Qt::NoModifier, "OKButton1"},
        {"OKButton1", Qt::Key_Enter, Qt::KeypadModifier, "OKButton1"},
        {"Button1", Qt::Key_Return, Qt::NoModifier, "Button1"},
        {"Memo1", Qt::Key_Return, Qt::NoModifier, nullptr},
        {"Memo1", Qt::Key_Enter, Qt::KeypadModifier, nullptr},
        // Escape agrees, wherever the focus is: never the disagreeing.
        {"OKButton1", Qt::Key_Escape, Qt::NoModifier, "OKButton1"},
        {"Button1", Qt::Key_Escape, Qt::NoModifier, "OKButton1"},
        {"Memo1", Qt::Key_Escape, Qt::NoModifier, "OKButton1"},
    };
    std::optional<std::string> pressed;
    // Record the presses instead of agreeing or ending the program.
    Form2->OKButton1->OnClick = [&](TObject*) { pressed = "OKButton1"; };
    Form2->Button1->OnClick = [&](TObject*) { pressed = "Button1"; };
    showAndActivate();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Focus) + " key " + std::to_string(c.Key));
        pressed.reset();
        QWidget* target = widgetOf(dynamic_cast<TControl*>(Form2->FindComponent(c.Focus)));
        target->setFocus();
        // A failed focus stops the whole test, not just this case.
        ASSERT_EQ(QApplication::focusWidget(), target);
        QTest::keyClick(target, c.Key, c.Modifiers);
        if (c.Pressed == nullptr)
            EXPECT_FALSE(pressed.has_value());
        else
            EXPECT_EQ(pressed, std::string(c.Pressed));
        EXPECT_TRUE(Form2->Visible());
    }
    EXPECT_TRUE(SoundRequests().empty());
}

TEST_F(AboutDialog, TabGoesThroughAgreeAgreementDisagree) {
    showAndActivate();
    // The fourth entry shows that Tab wraps from the disagree button back to the agree button.
    QWidget* const order[] = {widgetOf(Form2->OKButton1), widgetOf(Form2->Memo1),
                              widgetOf(Form2->Button1), widgetOf(Form2->OKButton1)};
    EXPECT_EQ(QApplication::focusWidget(), order[0]);
    for (int i = 1; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after " << i << " Tab";
    }
    // From the agree button, Shift+Tab goes back to the disagree button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), order[2]);
}

TEST_F(AboutDialog, ShowsAgainWhereAndAsItWasLeft) {
    showAndActivate();
    // The window system applies the new geometry later, so the test waits for it before going on.
    frame()->setGeometry(30, 40, 520, 500);
    ASSERT_TRUE(waitUntil([] { return frame()->geometry() == QRect(30, 40, 520, 500); }));
    memo()->verticalScrollBar()->setValue(37);

    // Hidden by the agree button, which the click gave the focus.
    QTest::mouseClick(widgetOf(Form2->OKButton1), Qt::LeftButton);
    ASSERT_FALSE(Form2->Visible());
    Form2->Show();
    ASSERT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->geometry(), QRect(30, 40, 520, 500));
    EXPECT_EQ(Form2->Left(), 30);
    EXPECT_EQ(Form2->Top(), 40);
    // The frame is 8 pixels wider than the client area, so 520 becomes 512.
    EXPECT_EQ(Form2->ClientWidth(), 520 - 8);
    EXPECT_EQ(memo()->verticalScrollBar()->value(), 37);
    EXPECT_EQ(frame()->focusWidget(), widgetOf(Form2->OKButton1));
    // Growing the dialog leaves the controls where they were.
    EXPECT_EQ(widgetOf(Form2->OKButton1)->geometry(), QRect(164, 412, 301, 29));

    // Hidden through the frame with the focus elsewhere: it comes back there.
    widgetOf(Form2->Button1)->setFocus();
    // Closing through the frame must also keep the geometry and bring the focus back to the
    // control that last had it.
    frame()->close();
    ASSERT_TRUE(waitUntil([] { return !frame()->isVisible(); }));
    Form2->Show();
    EXPECT_EQ(frame()->geometry(), QRect(30, 40, 520, 500));
    EXPECT_EQ(frame()->focusWidget(), widgetOf(Form2->Button1));
}

TEST_F(AboutDialog, ClosingThroughTheFrameHidesSilently) {
    showAndActivate();
    frame()->close();
    ASSERT_TRUE(waitUntil([] { return !frame()->isVisible(); }));
    EXPECT_FALSE(Form2->Visible());
    EXPECT_TRUE(SoundRequests().empty());
    EXPECT_FALSE(Application->Terminated());
    // Only the About dialog hides, and the main window stays visible.
    EXPECT_TRUE(Form1->Visible());

    Form2->Show();
    EXPECT_TRUE(frame()->isVisible());
}

TEST_F(AboutDialog, DisagreeEndsTheProgram) {
    showAndActivate();
    ASSERT_FALSE(Application->Terminated());
    // Clicking the disagree button ends the program without a sound.
    QTest::mouseClick(widgetOf(Form2->Button1), Qt::LeftButton);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(SoundRequests().empty());
}

TEST_F(AboutDialog, TypingIntoTheAgreementChangesNothing) {
    showAndActivate();
    const std::string before = Form2->Memo1->Text();
    QWidget* box = widgetOf(Form2->Memo1);
    box->setFocus();
    // The clipboard is given text, so a paste would have something to insert.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    // The keys cover typing, line breaks, deleting, paste, select-all and cut, and the read-only
    // box must ignore every one of them.
    QTest::keyClicks(box, QStringLiteral("I agree to nothing"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(Form2->Memo1->Text(), before);
    EXPECT_EQ(Form2->Memo1->Lines().size(), 142u);
    EXPECT_TRUE(Form2->Visible());
    EXPECT_TRUE(SoundRequests().empty());
}

} // namespace
