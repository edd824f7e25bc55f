// The patch editor end to end: the application on RtMidi over a real JACK server, with d50sim
// as the instrument. A slider movement is heard within one streaming period; a key played on
// the instrument lands in a capturing note editor.

#include "tests/config/gui_test_environment.h"
#include "tests/editor/envelope_drag.h"
#include "tests/editor/panel_drag.h"
#include "tests/tools/midi_integration/jack_test.h"

#include "app/vexal_app.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "codec/dt1_codec.h"
#include "editor/controllers/controller_desk.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_frame.h"
#include "editor/edit_d50_view.h"
#include "editor/envelope/envelope_panel.h"
#include "editor/note_editor.h"
#include "editor/number_editor.h"
#include "editor/panel/panel_control.h"
#include "editor/panel/panel_sections.h"
#include "editor/panel/patch_panel.h"
#include "editor/panel/tone_area.h"
#include "editor/structure/tone_structure_view.h"
#include "framework/app_messages.h"
#include "framework/document_frame.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/controller_port.h"
#include "midi/midi_engine.h"
#include "model/patch_bank.h"
#include "settings/settings.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QUndoStack>

#include <chrono>
#include <cstdio>

VEXAL_GUI_TEST_ENVIRONMENT();

namespace {

using namespace std::chrono_literals;

// midi_UpdateFrequency 5: a 200 ms period; the margin covers a loaded machine and the polling
// of another process.
constexpr auto kPeriodAndMargin = 200ms + 1500ms;

class EditorOverJack : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        if (SetUpStopped()) {
            return;
        }
        AppMessages::SetHooks(
            {[this](QWidget*, const QString& text) { warnings.append(text); }, {}});
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_IpDelay(0);
        Settings::Set_midi_UpdateFrequency(5);
        auto backend = std::make_unique<RtMidiBackend>();
        const int out = WaitForDevice([&] { return backend->OutputDevices(); }, simulatorName);
        const int in = WaitForDevice([&] { return backend->InputDevices(); }, simulatorName);
        ASSERT_GE(out, 0);
        ASSERT_GE(in, 0);
        Settings::Set_midi_OutDevice(out);
        Settings::Set_midi_InDevice(in);
        app = std::make_unique<CVexalApp>(std::move(backend));
        app->SetQuitHandler([] {});
        app->AddDocumentKinds();
        app->Engine().Open();
        ASSERT_TRUE(app->Engine().IsOutputOpen());
        ASSERT_TRUE(app->Engine().IsInputOpen());

        Document* document = app->OpenPatch();
        ASSERT_NE(document, nullptr);
        frame = static_cast<CEditD50Frame*>(document->Frame());
        QApplication::setActiveWindow(frame);
        QCoreApplication::processEvents();
    }

    void TearDown() override {
        app.reset();
        AppMessages::SetHooks({});
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }

    template <class Check>
    bool EventuallyWithEvents(Check check, std::chrono::milliseconds timeout) {
        return Eventually(
            [&] {
                QCoreApplication::processEvents();
                return check();
            },
            timeout, 5ms);
    }

    CEditD50View& View() { return *frame->PatchView(); }

    std::unique_ptr<CVexalApp> app;
    CEditD50Frame* frame = nullptr;
    QStringList warnings;
};

TEST_F(EditorOverJack, ASliderMovementReachesTheTemporaryPatchWithinAPeriod) {
    constexpr int kCutoff = 13;
    // The new window's own patch (all zero) has gone out first.
    ASSERT_TRUE(EventuallyWithEvents([&] { return simulator->Patch().size() == 448; }, 5s));
    auto* editor = dynamic_cast<NumberEditor*>(View().OpenEditor(View().LeafItem(kCutoff)));
    ASSERT_NE(editor, nullptr);

    const auto start = std::chrono::steady_clock::now();
    editor->Slider()->setValue(77);
    ASSERT_TRUE(EventuallyWithEvents(
        [&] {
            const auto patch = simulator->Patch();
            return patch.size() == 448 && patch[kCutoff] == 77;
        },
        kPeriodAndMargin));
    RecordProperty("slider_to_d50_ms",
                   static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - start)
                                        .count()));

    // Cancel sends the value from before the editor opened.
    editor->reject();
    EXPECT_TRUE(
        EventuallyWithEvents([&] { return simulator->Patch()[kCutoff] == 0; }, kPeriodAndMargin));
    EXPECT_EQ(simulator->Counter("bad_checksums"), 0);
}

TEST_F(EditorOverJack, AKeyPlayedOnTheInstrumentLandsInACapturingNoteEditor) {
    constexpr int kCoarse = 0; // C1..C7
    auto* editor = dynamic_cast<NoteEditor*>(View().OpenEditor(View().LeafItem(kCoarse)));
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->CaptureButton(), Qt::LeftButton);

    ASSERT_EQ(simulator->Command("note 67 100"), "ok note 67 100");
    ASSERT_TRUE(
        EventuallyWithEvents([&] { return editor->Field()->text() == QStringLiteral("G4"); }, 10s));
    EXPECT_EQ(editor->Slider()->value(), 67);
    EXPECT_EQ(frame->PatchView()->GetDocument().GetByte(kCoarse), 43);
    EXPECT_EQ(View().LeafItem(kCoarse)->text(0), QStringLiteral("Coarse [G4]"));
    // And the instrument plays what it sent.
    EXPECT_TRUE(
        EventuallyWithEvents([&] { return simulator->Patch()[kCoarse] == 43; }, kPeriodAndMargin));
}

TEST_F(EditorOverJack, AnEnvelopePointDraggedInThePanelReachesTheTemporaryPatch) {
    constexpr int kTvaTime5 = 43;    // upper partial 1, 0..100
    constexpr int kTvaEndLevel = 48; // "0" or "100"
    ASSERT_TRUE(EventuallyWithEvents([&] { return simulator->Patch().size() == 448; }, 5s));
    EnvelopeGraph& tva = *frame->Envelopes()->AmplifierGraph(0, 0);
    ASSERT_TRUE(tva.isVisible());

    // The release point of the new, all-zero patch: 30 time units to the right (a sixth of
    // the graph is 100) and up to the top.
    const double unit = tva.PlotRect().width() / 600;
    DragEnvelopePoint(tva, 5, {{10 * unit, 0}, {30 * unit, -tva.PlotRect().height()}});
    EXPECT_EQ(View().GetDocument().GetByte(kTvaTime5), 30);
    EXPECT_EQ(View().GetDocument().GetByte(kTvaEndLevel), 1);
    EXPECT_TRUE(EventuallyWithEvents(
        [&] {
            const auto patch = simulator->Patch();
            return patch[kTvaTime5] == 30 && patch[kTvaEndLevel] == 1;
        },
        kPeriodAndMargin));

    View().GetDocument().UndoStack().undo();
    EXPECT_TRUE(EventuallyWithEvents(
        [&] {
            const auto patch = simulator->Patch();
            return patch[kTvaTime5] == 0 && patch[kTvaEndLevel] == 0;
        },
        kPeriodAndMargin));
    EXPECT_EQ(simulator->Counter("bad_checksums"), 0);
}

TEST_F(EditorOverJack, ALearnedControllerOnAPortOfItsOwnSweepsTheTemporaryPatch) {
    constexpr int kCutoff = 13;
    ASSERT_TRUE(EventuallyWithEvents([&] { return simulator->Patch().size() == 448; }, 5s));
    const std::string knobsName = UniqueSimulatorName();
    D50SimProcess knobs(D50SimPath(), {"--jack", "--name", knobsName});
    ASSERT_TRUE(knobs.IsReady()) << knobs.StartError();
    const int port = WaitForDevice([&] { return app->Backend().InputDevices(); }, knobsName);
    ASSERT_GE(port, 0);
    Settings::Set_ctl_InDevice(port);
    ASSERT_TRUE(app->ControllersPort().IsOpen());

    const auto turn = [&knobs](int status, int controller, int value) {
        char line[32];
        std::snprintf(line, sizeof line, "raw %02X %02X %02X", status, controller, value);
        ASSERT_EQ(knobs.Command(line), "ok raw 3 bytes");
    };
    ASSERT_TRUE(View().LearnController(View().LeafItem(kCutoff)));
    turn(0xB2, 74, 0);
    ASSERT_TRUE(EventuallyWithEvents(
        [&] { return app->Controllers()->LearningByte() == ControllerDesk::kNotLearning; }, 10s));

    for (int value = 0; value < 127; ++value) {
        turn(0xB2, 74, value);
    }
    // Another channel and another controller, then the top: the top arrives after them.
    turn(0xB3, 74, 0);
    turn(0xB2, 75, 0);
    turn(0xB2, 74, 127);
    CEditD50Doc& document = View().GetDocument();
    EXPECT_TRUE(EventuallyWithEvents([&] { return document.GetByte(kCutoff) == 100; }, 10s));
    EXPECT_TRUE(
        EventuallyWithEvents([&] { return simulator->Patch()[kCutoff] == 100; }, kPeriodAndMargin));
    EXPECT_EQ(document.UndoStack().count(), 1);
    EXPECT_EQ(simulator->Counter("bad_checksums"), 0);
}

TEST_F(EditorOverJack, APatchChosenOnTheInstrumentSelectsItsSlotInTheBankWindow) {
    Document* bank = app->OpenBank();
    ASSERT_NE(bank, nullptr);
    auto* bankFrame = static_cast<CVexalFrame*>(bank->Frame());
    QApplication::setActiveWindow(bankFrame);
    CVexalView& view = *bankFrame->BankView();
    ASSERT_TRUE(EventuallyWithEvents(
        [&] { return app->Engine().RemoteTarget() == view.ReceiverId(); }, 5s));
    ASSERT_EQ(simulator->Command("select 23"), "ok select 23");
    EXPECT_TRUE(EventuallyWithEvents([&] { return view.CurrentItem() == 10; }, 10s));
}

TEST_F(EditorOverJack, ADragOnEachKindOfPanelControlReachesItsByteAsOneStep) {
    ASSERT_TRUE(EventuallyWithEvents([&] { return simulator->Patch().size() == 448; }, 5s));
    CEditD50Doc& document = View().GetDocument();
    struct Drag {
        int index;
        int steps;
        const char* text;
    };
    const Drag drags[] = {
        {13, 64, "64"},          // Cutoff Frequency, a number
        {128 + 25, 2, "Square"}, // LFO-1 Wave Form, a choice
        {0, 43, "G4"},           // Coarse, a note
        {16, 70, "D#2>"},        // TVF Bias Point/Dir, a bias point
    };
    int steps = 0;
    for (const Drag& drag : drags) {
        PanelControl& control = *frame->Panel()->Control(drag.index);
        DragPanelControl(control, {1, drag.steps / 2, drag.steps});
        EXPECT_EQ(control.Text(), QString::fromLatin1(drag.text));
        EXPECT_EQ(document.UndoStack().count(), ++steps);
        EXPECT_TRUE(EventuallyWithEvents(
            [&] { return simulator->Patch()[static_cast<std::size_t>(drag.index)] == drag.steps; },
            kPeriodAndMargin))
            << drag.index;
    }
    while (document.UndoStack().canUndo()) {
        document.UndoStack().undo();
    }
    EXPECT_TRUE(EventuallyWithEvents(
        [&] {
            const auto patch = simulator->Patch();
            return patch[13] == 0 && patch[128 + 25] == 0 && patch[0] == 0 && patch[16] == 0;
        },
        kPeriodAndMargin));
    EXPECT_EQ(simulator->Counter("bad_checksums"), 0);
}

TEST_F(EditorOverJack, PanelSectionsCopiedAcrossPartialsAndTonesArriveByteForByte) {
    ASSERT_TRUE(EventuallyWithEvents([&] { return simulator->Patch().size() == 448; }, 5s));
    CEditD50Doc& document = View().GetDocument();
    PatchBank bank;
    bank.LoadFactory();
    document.SetPatch(bank.At(12).data.data());
    document.SendToEditBuffer();
    const auto section = [](int index, const char* name) {
        for (const PanelSectionRef& ref : SectionsAround(index)) {
            if (ref.name == QString::fromLatin1(name)) {
                return ref;
            }
        }
        ADD_FAILURE() << name;
        return PanelSectionRef{};
    };
    PatchPanel& panel = *frame->Panel();
    const d50::PatchData before = document.Bytes();
    panel.CopySection(section(13, "Upper Partial 1 > TVF"));
    panel.PasteSection(section(256 + 13, "Lower Partial 2 > TVF"));
    panel.CopySection(section(320 + 30, "Lower Tone"));
    panel.PasteSection(section(128 + 30, "Upper Tone"));
    EXPECT_EQ(document.UndoStack().count(), 2);

    d50::PatchData expected = before;
    std::copy(before.begin() + 13, before.begin() + 35, expected.begin() + 256 + 13);
    std::copy(expected.begin() + 320, expected.begin() + 320 + 48, expected.begin() + 128);
    std::copy(expected.begin() + 192, expected.begin() + 192 + 54, expected.begin());
    std::copy(expected.begin() + 256, expected.begin() + 256 + 54, expected.begin() + 64);
    EXPECT_EQ(document.Bytes(), expected);
    const std::vector<std::uint8_t> wanted(expected.begin(), expected.end());
    EXPECT_TRUE(
        EventuallyWithEvents([&] { return simulator->Patch() == wanted; }, kPeriodAndMargin));
    EXPECT_EQ(simulator->Counter("bad_checksums"), 0);
}

TEST_F(EditorOverJack, ThePanelsGreyingFollowsTheStructureAndMuteTheInstrumentPlays) {
    ASSERT_TRUE(EventuallyWithEvents([&] { return simulator->Patch().size() == 448; }, 5s));
    constexpr int kUpperStructure = 128 + 10;
    constexpr int kUpperMute = 128 + 46;
    PatchPanel& panel = *frame->Panel();
    DragPanelControl(*panel.Control(kUpperMute), {3}); // "None": both partials sound
    ToneStructureView& structure = *panel.Tone(0)->Structure();
    structure.StructureChoice()->setCurrentIndex(5); // 6: P+P
    emit structure.StructureChoice()->activated(5);
    EXPECT_TRUE(EventuallyWithEvents(
        [&] {
            const auto patch = simulator->Patch();
            return patch[kUpperStructure] == 5 && patch[kUpperMute] == 3;
        },
        kPeriodAndMargin));
    EXPECT_TRUE(panel.Control(13)->IsDimmed());      // partial 1's TVF
    EXPECT_TRUE(panel.Control(64 + 8)->IsDimmed());  // partial 2's pulse width
    EXPECT_FALSE(panel.Control(64 + 7)->IsDimmed()); // partial 2's PCM wave
    EXPECT_FALSE(panel.Control(35)->IsDimmed());

    DragPanelControl(*panel.Control(kUpperMute), {-1}); // "Partial 1": partial 1 silent
    EXPECT_TRUE(EventuallyWithEvents([&] { return simulator->Patch()[kUpperMute] == 2; },
                                     kPeriodAndMargin));
    EXPECT_TRUE(panel.Control(35)->IsDimmed());
    EXPECT_FALSE(panel.Control(64 + 35)->IsDimmed());
}

// A hardware programmer on Vexal's input, here a second JACK client: its DT1 packets for the
// temporary patch change the window as a step of their own, and nothing goes back to the D50.
TEST_F(EditorOverJack, UnaskedDt1FromASecondClientChangesTheWindowAndNothingIsSentBack) {
    constexpr int kCutoff = 13;
    ASSERT_TRUE(EventuallyWithEvents([&] { return simulator->Patch().size() == 448; }, 5s));
    // The new window's own patch has gone out; from here on the D50 hears nothing more.
    EventuallyWithEvents([] { return false; }, kPeriodAndMargin);
    const int acceptedBefore = simulator->Counter("accepted");

    RtMidiBackend programmer("Programmer");
    // Vexal's own input port, as the second client lists it.
    int vexalInput = -1;
    Eventually(
        [&] {
            const std::vector<std::string> names = programmer.OutputDevices();
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i].rfind("JACK: Vexal", 0) == 0) {
                    vexalInput = static_cast<int>(i);
                }
            }
            return vexalInput >= 0;
        },
        10s, 100ms);
    ASSERT_GE(vexalInput, 0);
    ASSERT_TRUE(programmer.OpenOutput(vexalInput));
    const std::uint8_t value = 77;
    const std::vector<std::uint8_t> packet = dt1::Packetize(&value, 1, 0, kCutoff);
    programmer.SendMessage(packet.data(), packet.size());

    CEditD50Doc& document = View().GetDocument();
    ASSERT_TRUE(EventuallyWithEvents([&] { return document.GetByte(kCutoff) == 77; }, 10s));
    EXPECT_EQ(document.UndoStack().count(), 1);
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Edited on the D50: Cutoff Frequency"));
    EventuallyWithEvents([] { return false; }, kPeriodAndMargin);
    EXPECT_EQ(simulator->Counter("accepted"), acceptedBefore);
    EXPECT_EQ(simulator->Patch()[kCutoff], 0);
    programmer.CloseOutput();
}

} // namespace
