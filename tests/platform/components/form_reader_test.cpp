// The form reader: values, the classic order (properties in text order,
// references after the whole text, then Loaded, then OnCreate), and errors
// that name what did not resolve.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "order_form.h"
#include "platform/components/application.h"
#include "platform/components/component_class.h"
#include "platform/components/form.h"
#include "platform/components/form_reader.h"
#include "platform/components/image.h"
#include "platform/components/timer.h"

namespace {

// Every probe and root below writes to this one list, so a single sequence records setters and
// Loaded calls across components; the fixture empties it before each test.
std::vector<std::string> Log;

enum TProbeKind { pkPlain, pkFancy, pkOdd };

class TProbe : public TComponent {
public:
    using TComponent::TComponent;

    int Number = 0;
    std::string Text;
    TProbe* Partner = nullptr;
    TProbeKind Kind = pkPlain;
    TSet<TProbeKind> Kinds;
    // Only the byte count of the resource is kept, so a test can check that the named resource was
    // found and read.
    std::size_t DataSize = 0;
    TNotifyEvent OnPing;
    TMouseEvent OnPress;

    // Loaded logs before calling the base, so the entries show the order in which the reader
    // reaches each component.
    void Loaded() override {
        Log.push_back("Loaded " + Name());
        TComponent::Loaded();
    }

    static const TComponentClass& StaticClass();

private:
    // Each setter reports through here. An entry without " (not loading)" shows the setter ran
    // while csLoading was set, and the expected logs in the tests rely on that, also for
    // references set after the whole text is read.
    void note(const std::string& what) {
        Log.push_back(Name() + "." + what +
                      (ComponentState().Contains(csLoading) ? "" : " (not loading)"));
    }
};

const TComponentClass& TProbe::StaticClass() {
    // The class description is built on the first call only. Each Property lambda gets the probe,
    // the raw value and the reader, and leaves conversion and error text to the reader.
    static const TComponentClass cls =
        TComponentClass::Of<TProbe>("TProbe", TComponent::StaticClass())
            .Property("Number",
                      [](TProbe& p, const TPropertyValue& v, TReader& r) {
                          p.Number = r.Integer(v);
                          p.note("Number=" + std::to_string(p.Number));
                      })
            .Property("Text",
                      [](TProbe& p, const TPropertyValue& v, TReader& r) {
                          p.Text = r.String(v);
                          p.note("Text=" + p.Text);
                      })
            .Property("Partner",
                      [](TProbe& p, const TPropertyValue& v, TReader& r) {
                          // The reader calls this callback after the whole text is read, so a
                          // Partner naming a later component still resolves; the value test shows
                          // that "nil" gives a null partner.
                          r.Reference<TProbe>(v, [&p](TProbe* partner) {
                              p.Partner = partner;
                              p.note("Partner=" + (partner ? partner->Name() : "nil"));
                          });
                      })
            .Property("Kind",
                      [](TProbe& p, const TPropertyValue& v, TReader& r) {
                          // Kind and Kinds share the same name table; the error table expects a
                          // name outside it to be reported with the bad value and a valid one.
                          p.Kind = r.Enum<TProbeKind>(
                              v, {{"pkPlain", pkPlain}, {"pkFancy", pkFancy}, {"pkOdd", pkOdd}});
                      })
            .Property("Kinds",
                      [](TProbe& p, const TPropertyValue& v, TReader& r) {
                          p.Kinds = r.Set<TProbeKind>(
                              v, {{"pkPlain", pkPlain}, {"pkFancy", pkFancy}, {"pkOdd", pkOdd}});
                      })
            .Property("Data", [](TProbe& p, const TPropertyValue& v,
                                 TReader& r) { p.DataSize = r.Resource(v, "WAVE").size(); })
            .Event("OnPing", &TProbe::OnPing)
            .Event("OnPress", &TProbe::OnPress);
    return cls;
}

class TProbeRoot : public TComponent {
public:
    using TComponent::TComponent;

    TProbe* Probe1 = nullptr;
    TProbe* Probe2 = nullptr;
    TTimer* Timer1 = nullptr;
    TImage* Image1 = nullptr;
    int Pings = 0;

    void Ping(TObject*) { ++Pings; }
    // Press adds X rather than one, so Pings shows which handler ran: one ping plus a press at X =
    // 40 gives 41.
    void Press(TObject*, TMouseButton, TShiftState, int X, int) { Pings += X; }

    void Loaded() override {
        Log.push_back("Loaded " + Name());
        TComponent::Loaded();
    }

    static const TPublished& Published() {
        // Object names in the text must match these field names; an object such as Probe9, which
        // has no field, is an error.
        static const TPublished table = TPublished::Of<TProbeRoot>("TProbeRoot")
                                            .Field("Probe1", &TProbeRoot::Probe1)
                                            .Field("Probe2", &TProbeRoot::Probe2)
                                            .Field("Timer1", &TProbeRoot::Timer1)
                                            .Field("Image1", &TProbeRoot::Image1)
                                            .Method("Ping", &TProbeRoot::Ping)
                                            .Method("Press", &TProbeRoot::Press);
        return table;
    }
};

class FormReader : public ::testing::Test {
protected:
    void SetUp() override { Log.clear(); }
    // root has no owner, and each test reads into the fresh root that the fixture built.
    void Read(const std::string& text) { ReadComponent(root, TProbeRoot::Published(), text); }
    TProbeRoot root{nullptr};
};

TEST_F(FormReader, SetsPropertiesInTextOrderThenReferencesThenLoaded) {
    Read(R"(
        object Root: TProbeRoot
          object Probe1: TProbe
            Number = 1
            Partner = Probe2   // not made yet: set aside
            Text = "a"
          end
          object Probe2: TProbe
            Partner = Probe1
            Number = 2
          end
        end)");
    // Plain properties land in text order across both probes. The two Partner references follow in
    // the order they appeared, and only then does Loaded run, root first and then its components
    // in creation order.
    const std::vector<std::string> expected = {
        "Probe1.Number=1",       "Probe1.Text=a", "Probe2.Number=2", "Probe1.Partner=Probe2",
        "Probe2.Partner=Probe1", "Loaded Root",   "Loaded Probe1",   "Loaded Probe2"};
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(root.Probe1->Partner, root.Probe2);
    EXPECT_EQ(root.Probe2->Partner, root.Probe1);
    EXPECT_EQ(root.Name(), "Root");
    ASSERT_EQ(root.ComponentCount(), 2);
    EXPECT_EQ(root.Components(0), root.Probe1);
    // The lookup ignores case, so "PROBE2" finds Probe2.
    EXPECT_EQ(root.FindComponent("PROBE2"), root.Probe2);
    // Once reading returns, loading has ended for the root and for its components.
    EXPECT_FALSE(root.Probe1->ComponentState().Contains(csLoading));
    EXPECT_FALSE(root.ComponentState().Contains(csLoading));
}

TEST_F(FormReader, ReadsEveryKindOfValue) {
    Read(R"(
        object Root: TProbeRoot
          object Probe1: TProbe
            Number = -96
            Text = "  say \"hi\" \\ end "
            Kind = pkFancy
            Kinds = [pkPlain, pkOdd]
            Data = resource WAVE RPOP
            OnPing = Ping
            OnPress = Press
            Partner = nil
          end
          object Probe2: TProbe
            Number = 0x00E1E1
            Kinds = []
          end
          object Timer1: TTimer
            Interval = 20
            Enabled = False
          end
        end)");
    TProbe& p = *root.Probe1;
    EXPECT_EQ(p.Number, -96);
    EXPECT_EQ(p.Text, "  say \"hi\" \\ end ");
    EXPECT_EQ(p.Kind, pkFancy);
    EXPECT_EQ(p.Kinds, (TSet<TProbeKind>{pkPlain, pkOdd}));
    EXPECT_GT(p.DataSize, 44u);
    EXPECT_EQ(p.Partner, nullptr);
    // Hexadecimal with leading zeros reads as the plain value.
    EXPECT_EQ(root.Probe2->Number, 0xE1E1);
    EXPECT_TRUE(root.Probe2->Kinds.Empty());
    // The timer's own properties are read from the same text as the probe's.
    EXPECT_EQ(root.Timer1->Interval(), 20u);
    EXPECT_FALSE(root.Timer1->Enabled());

    // Both handlers were bound by name to root's methods, so calling them must change root.Pings.
    ASSERT_TRUE(p.OnPing && p.OnPress);
    p.OnPing(&p);
    p.OnPress(&p, mbRight, {}, 40, 0);
    EXPECT_EQ(root.Pings, 41);
}

// One malformed body, the reason that also names the test, and the texts the error message must
// contain.
struct BadText {
    const char* Why;
    const char* Body; // inside "object Root: TProbeRoot ... end"
    std::vector<std::string> Mentions;
};

// Test listings name a case by its reason, not its bytes.
void PrintTo(const BadText& bad, std::ostream* out) {
    *out << bad.Why;
}

class FormReaderErrors : public FormReader, public ::testing::WithParamInterface<BadText> {};

TEST_P(FormReaderErrors, NameTheFormTheComponentAndTheName) {
    const BadText& bad = GetParam();
    try {
        Read(std::string("object Root: TProbeRoot\n") + bad.Body + "\nend\n");
        FAIL() << "no error for " << bad.Why;
    } catch (const EReadError& e) {
        const std::string message = e.what();
        // Besides the case's own mentions, every message must name the form's class.
        EXPECT_NE(message.find("Form TProbeRoot"), std::string::npos) << message;
        for (const std::string& mention : bad.Mentions)
            EXPECT_NE(message.find(mention), std::string::npos) << bad.Why << ": " << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormReaderErrors,
    ::testing::Values(
        BadText{
            "unknown class", "object Probe1: TNothing\nend", {"Probe1", "unknown class TNothing"}},
        BadText{"unknown property",
                "object Probe1: TProbe\nColour = 1\nend",
                {"component Probe1", "property Colour", "no property Colour"}},
        BadText{"no field", "object Probe9: TProbe\nend", {"Probe9", "no published field Probe9"}},
        BadText{"unknown handler",
                "object Probe1: TProbe\nOnPing = Pong\nend",
                {"component Probe1", "property OnPing", "no published method Pong"}},
        BadText{"handler of another signature",
                "object Probe1: TProbe\nOnPing = Press\nend",
                {"property OnPing", "Press", "signature"}},
        BadText{"unknown reference",
                "object Probe1: TProbe\nPartner = Nobody\nend",
                {"component Probe1", "property Partner", "no component named Nobody"}},
        BadText{"reference of the wrong class",
                "object Probe1: TProbe\nPartner = Timer1\nend\nobject Timer1: TTimer\nend",
                {"property Partner", "Timer1"}},
        BadText{"string for a number",
                "object Probe1: TProbe\nNumber = \"one\"\nend",
                {"property Number", "number is expected", "line 3"}},
        BadText{"unknown enumeration value",
                "object Probe1: TProbe\nKind = pkNew\nend",
                {"property Kind", "pkNew", "pkFancy"}},
        BadText{"missing resource",
                "object Probe1: TProbe\nData = resource WAVE NOSUCH\nend",
                {"property Data", "WAVE NOSUCH"}},
        BadText{"picture that is no image",
                "object Image1: TImage\nPicture = resource TEXT AGREEMENT\nend",
                {"property Picture", "TEXT AGREEMENT cannot be read"}},
        BadText{
            "string left open", "object Probe1: TProbe\nText = \"open\nend", {"line 3", "string"}},
        BadText{"name used twice",
                "object Probe1: TProbe\nend\nobject Probe1: TProbe\nend",
                {"Probe1", "exists already"}},
        BadText{"missing end", "object Probe1: TProbe\nNumber = 1", {"\"end\""}},
        BadText{"stray character on a line of its own",
                "object Probe1: TProbe\nNumber = 1\n$\nend",
                {"component Probe1", "line 4", "unexpected character '$'"}}),
    [](const ::testing::TestParamInfo<BadText>& info) {
        // Test names may hold only letters, digits and underscores, so "unknown class" becomes
        // "unknown_class". The cast keeps isalnum defined for chars with the high bit set.
        std::string name = info.param.Why;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(FormReader, RootMustBeOfTheDescribedClass) {
    try {
        // The root class in the text must be the one the published table names, and TOther is not
        // TProbeRoot.
        Read("object Root: TOther\nend");
        FAIL();
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("TOther"), std::string::npos) << e.what();
    }
}

TEST_F(FormReader, ATextThatDoesNotParseMakesNothing) {
    EXPECT_THROW(Read(R"(
        object Root: TProbeRoot
          object Probe1: TProbe
            Number = 1
          end
          object Probe2: TProbe
            Number = = 2
          end
        end)"),
                 EReadError);
    // The bad line is in Probe2, yet the test requires that Probe1's Number setter never ran and
    // that no component was made, so the whole text is checked before anything is built or set.
    EXPECT_TRUE(Log.empty());
    EXPECT_EQ(root.ComponentCount(), 0);
    EXPECT_EQ(root.Probe1, nullptr);
    // Even after a failure the root is not left in the loading state.
    EXPECT_FALSE(root.ComponentState().Contains(csLoading));
}

// ---- CreateForm, with a form of the tests' own ----------------------------

TEST(CreateForm, ReadsTheDescriptionThenRunsOnCreateThenShows) {
    // CreateForm builds the form, points the global OrderForm at it and reads its description;
    // then OnCreate runs and the form is shown.
    Application->CreateForm(OrderForm);
    const std::vector<std::string> expected = {"Loaded OrderForm", "OnCreate"};
    EXPECT_EQ(OrderForm->Log, expected);
    EXPECT_TRUE(OrderForm->VariableSetAtCreate);
    // While OnCreate ran, the global already pointed to the form, loading was over and the frame
    // was not yet visible.
    EXPECT_FALSE(OrderForm->LoadingAtCreate);
    EXPECT_FALSE(OrderForm->OnScreenAtCreate);
    EXPECT_TRUE(OrderForm->Handle()->Frame->isVisible());
    EXPECT_EQ(Application->MainForm(), OrderForm);
    // The timer named in the description is owned by the form.
    EXPECT_EQ(OrderForm->Timer1->Owner(), OrderForm);
    EXPECT_EQ(OrderForm->ClientWidth(), 200);
    // Freeing the main form clears Application's MainForm.
    OrderForm->Free();
    EXPECT_EQ(Application->MainForm(), nullptr);
}

} // namespace
