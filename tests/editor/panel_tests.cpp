// The panel beside the tree: its value texts, every way of editing a control (each gesture one
// undo step, heard on the simulated D50), the greying that follows the structure and the mute
// byte, section Copy and Paste that is byte-exact and meets the tree's, and the envelope graphs
// following its selection.

#include "tests/editor/editor_fixture.h"
#include "tests/editor/panel_drag.h"

#include "editor/controllers/controller_desk.h"
#include "editor/envelope/envelope_graph.h"
#include "editor/envelope/envelope_panel.h"
#include "editor/panel/panel_control.h"
#include "editor/panel/panel_sections.h"
#include "editor/panel/panel_value.h"
#include "editor/panel/patch_panel.h"
#include "editor/panel/section_box.h"
#include "editor/panel/tone_area.h"
#include "editor/structure/tone_structure_view.h"
#include "exchange/exchange_mime.h"
#include "model/patch_bank.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>

namespace panel_tests {

// These are byte indices into the patch, which is laid out in blocks of 64: upper partials at 0
// and 64, the upper tone's common part at 128, lower partials at 192 and 256, the lower common
// part at 320, the patch's own at 384. Adding 64 to a partial 1 index gives the same value of
// partial 2, and adding 192 to an upper index gives the lower tone's, so kTvaLevel + 192 is byte
// 227.
constexpr int kCoarse = 0;          // upper partial 1, note C1..C7
constexpr int kFine = 1;            // upper partial 1, -50..+50 cent
constexpr int kWaveForm = 6;        // upper partial 1, Square or Sawtooth
constexpr int kPcmWave = 7;         // upper partial 1, the PCM wave
constexpr int kPulseWidth = 8;      // upper partial 1
constexpr int kBiasPoint = 16;      // upper partial 1 TVF, <A1..C7>
constexpr int kTvaLevel = 35;       // upper partial 1
constexpr int kKeyfollow2 = 64 + 2; // upper partial 2, "-1".."s2"
constexpr int kLfo1Wave = 128 + 25;
constexpr int kLowEqGain = 128 + 38;
constexpr int kUpperStructure = 128 + 10;
constexpr int kUpperMute = 128 + 46;
constexpr int kLowerPartial2 = 256;
constexpr int kKeyShift = 384 + 22; // U-Tone Key Shift, -24..+24

// Gives a test one open patch window and short ways to its document, panel, controls and undo
// stack. The window starts on a new patch, whose zero bytes several tests take as their starting
// values.
class PanelTest : public EditorTest {
protected:
    void SetUp() override {
        frame = NewPatchWindow();
        // The width matters: at 1400 the two tones are pages of a tab widget, and only a much
        // wider window sets them side by side. The events are processed so that the layout is done
        // before a test asks for positions or visibility.
        frame->resize(1400, 900);
        ProcessEvents();
    }

    CEditD50Doc& Doc() { return DocOf(frame); }
    PatchPanel& Panel() { return *frame->Panel(); }
    PanelControl& Control(int index) {
        PanelControl* control = Panel().Control(index);
        EXPECT_NE(control, nullptr) << index;
        return *control;
    }
    QUndoStack& Undo() { return Doc().UndoStack(); }
    // A copy by value, so a test can keep the state before an edit and compare the whole patch
    // with it afterwards.
    d50::PatchData Bytes() {
        d50::PatchData bytes{};
        std::copy(Doc().Bytes().begin(), Doc().Bytes().end(), bytes.begin());
        return bytes;
    }
    // A patch with a value in every used byte, none at the ends of its range.
    static d50::PatchData Factory(int slot) {
        PatchBank bank;
        bank.LoadFactory();
        d50::PatchData patch{};
        std::copy_n(bank.At(slot).data.data(), patch.size(), patch.begin());
        return patch;
    }
    // Sends the key straight to the control, whichever widget has the focus. Tests that depend on
    // focus set it themselves first.
    static void Key(PanelControl& control, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&control, key, modifiers);
    }

    CEditD50Frame* frame = nullptr;
};

TEST(PanelValueText, ShowsTheInstrumentsTextsWithSignsAndUnits) {
    const ParamCatalogue catalogue;
    struct Case {
        int index;
        int stored;
        const char* text;
    };
    // Signed values are stored with an offset: fine tune 42 is 42 - 50 = -8 cent, EQ gain 15 is 15
    // - 12 = +3 dB, key shift 36 is 36 - 24 = +12. The bias point has two runs of notes, "<A1"
    // from 0 and "A1>" from 64. A byte above its range, such as 112 for a level that ends at 100,
    // shows its raw number with a question mark.
    const Case cases[] = {
        {kCoarse, 36, "C4"},       {kFine, 42, "-8 cent"},     {kFine, 50, "0 cent"},
        {kFine, 58, "+8 cent"},    {kLfo1Wave, 0, "Triangle"}, {kKeyfollow2, 8, "5/8"},
        {kLowEqGain, 15, "+3 dB"}, {128 + 37, 4, "125 Hz"},    {kKeyShift, 36, "+12 semi"},
        {kBiasPoint, 0, "<A1"},    {kBiasPoint, 64, "A1>"},    {kTvaLevel, 100, "100"},
        {kTvaLevel, 112, "112?"},  {kLfo1Wave, 9, "9?"},       {kPcmWave, 0, "Marimba"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PanelValueText(catalogue, c.index, c.stored), QString::fromLatin1(c.text))
            << c.index << " " << c.stored;
    }
}

TEST(PanelValueText, ReadsWhatItWritesAndRefusesWhatNamesNoValue) {
    const ParamCatalogue catalogue;
    struct Case {
        int index;
        const char* typed;
        std::optional<int> stored;
    };
    // Letter case, surrounding spaces and a missing unit do not matter, so "  -8cent " gives 50 -
    // 8 = 42. A note past C7, a cent value past 50, an unknown name and an empty text give
    // nullopt; none of them is clamped to the nearest value.
    const Case cases[] = {
        {kCoarse, "c5", 48},
        {kCoarse, "C8", std::nullopt},
        {kFine, "+8", 58},
        {kFine, "-8 cent", 42},
        {kFine, "  -8cent ", 42},
        {kFine, "51", std::nullopt},
        {kLfo1Wave, "square", 2},
        {kLfo1Wave, "Sine", std::nullopt},
        {kKeyfollow2, "5/8", 8},
        {kBiasPoint, "a1>", 64},
        {kLowEqGain, "-12 dB", 0},
        {kTvaLevel, "", std::nullopt},
        {kTvaLevel, "ten", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTypedValue(catalogue, c.index, QString::fromLatin1(c.typed)), c.stored)
            << c.index << " '" << c.typed << "'";
    }
    // Every value of every kind reads back as itself.
    for (const int index : {kCoarse, kFine, kLfo1Wave, kKeyfollow2, kBiasPoint, kPcmWave}) {
        for (int stored = 0; stored <= catalogue[index].HighestStored(); ++stored) {
            // The round trip also needs the texts of one value to be distinct: if two stored
            // numbers had the same text, one of them would read back as the other.
            ASSERT_EQ(ParseTypedValue(catalogue, index, PanelValueText(catalogue, index, stored)),
                      stored)
                << index;
        }
    }
}

TEST_F(PanelTest, StandsBesideTheTreeByDefaultAndTheViewCommandHidesIt) {
    EXPECT_TRUE(frame->IsPanelShown());
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_EQ(frame->ViewSplitter()->indexOf(frame->PatchView()), 0);
    EXPECT_EQ(frame->ViewSplitter()->indexOf(&Panel()), 1);
    // Every value the tree shows has its control, but the three names and the structures,
    // which the structure drawing at each tone's head chooses.
    int controls = 0;
    // 448 is seven blocks of 64 bytes. Bytes without a parameter are of kind None, and 320 + 10 is
    // the lower tone's structure, the partner of kUpperStructure.
    for (int index = 0; index < 448; ++index) {
        const ParamKind kind = frame->PatchView()->Catalogue()[index].kind;
        const bool shown = kind != ParamKind::None && kind != ParamKind::Name &&
                           index != kUpperStructure && index != 320 + 10;
        EXPECT_EQ(Panel().Control(index) != nullptr, shown) << index;
        controls += shown ? 1 : 0;
    }
    // The loop finds missing controls; the count also finds one that is in the list twice or that
    // belongs to no expected byte.
    EXPECT_EQ(static_cast<int>(Panel().Controls().size()), controls);

    // One command both hides and shows the panel, and the setting must follow in both directions,
    // or the next start would not match what was last chosen.
    frame->RunCommand(cmd::kPanel);
    EXPECT_FALSE(frame->IsPanelShown());
    EXPECT_EQ(Settings::dims_PanelShown(), 0);
    frame->RunCommand(cmd::kPanel);
    EXPECT_TRUE(frame->IsPanelShown());
    EXPECT_EQ(Settings::dims_PanelShown(), 1);
}

TEST_F(PanelTest, ADragIsOneUndoStepHeardOnTheD50AndShownInTheTree) {
    OpenMidi();
    // The numbers are distances from the press, not from the move before, so the drag ends 77
    // steps up from 0 and not at 5 + 30 + 77. The three moves must merge into one undo step.
    DragPanelControl(Control(kCutoff), {5, 30, 77});
    EXPECT_EQ(Doc().GetByte(kCutoff), 77);
    EXPECT_EQ(Undo().count(), 1);
    EXPECT_EQ(Undo().undoText(), QStringLiteral("Cutoff Frequency"));
    EXPECT_EQ(Control(kCutoff).Text(), QStringLiteral("77"));
    EXPECT_EQ(Leaf(frame, kCutoff), QStringLiteral("Cutoff Frequency [77]"));
    // The change travels to the simulated D50 over MIDI, so the test waits for it to arrive and
    // does not compare at once.
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 77; }));

    // Past the top the value stops there; down again is a second step.
    DragPanelControl(Control(kCutoff), {40});
    EXPECT_EQ(Doc().GetByte(kCutoff), 100);
    // The new drag counts from the stored 100 and not from the 117 the mouse had reached: 100 - 30
    // = 70.
    DragPanelControl(Control(kCutoff), {-30});
    EXPECT_EQ(Doc().GetByte(kCutoff), 70);
    EXPECT_EQ(Undo().count(), 3);
    // The first undo goes from 70 to 100, the second from 100 to 77, and the instrument must hear
    // the undone value as well.
    Undo().undo();
    Undo().undo();
    EXPECT_EQ(Control(kCutoff).Text(), QStringLiteral("77"));
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kCutoff] == 77; }));
}

TEST_F(PanelTest, ADragWithShiftMovesFinerAndAPressAloneWritesNothing) {
    // Shift makes a drag four times finer: the distance of 8 steps changes the value by 2.
    DragPanelControl(Control(kCutoff), {8}, Qt::ShiftModifier);
    EXPECT_EQ(Doc().GetByte(kCutoff), 2);
    // An empty list sends a press and a release with no move between, so the count stays at the
    // one step of the drag before.
    DragPanelControl(Control(kCutoff), {});
    EXPECT_EQ(Undo().count(), 1);
}

TEST_F(PanelTest, KeysAndTheWheelOnOneControlAreOneStepUntilTheFocusLeaves) {
    PanelControl& cutoff = Control(kCutoff);
    cutoff.setFocus();
    Key(cutoff, Qt::Key_Up);
    Key(cutoff, Qt::Key_Up);
    Key(cutoff, Qt::Key_PageUp); // a tenth of 0..100
    // An angle delta of 240 is two notches of 120, and each notch is one step. The sum so far is 1
    // + 1 from Up, 10 from Page Up and 2 from the wheel: 14.
    QWheelEvent wheel(QPointF(5, 5), cutoff.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&cutoff, &wheel);
    EXPECT_EQ(Doc().GetByte(kCutoff), 2 + 10 + 2);
    // Shift makes the arrow key a coarse step of 10, so 14 becomes 4. This is the reverse of a
    // drag, where Shift moves finer.
    Key(cutoff, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Doc().GetByte(kCutoff), 4);
    EXPECT_EQ(Undo().count(), 1);

    // Leaving the cutoff closes its run. The End key here is the second undo step, and Home after
    // coming back is the third, although it is on the same control as the first.
    Control(kTvaLevel).setFocus();
    Key(Control(kTvaLevel), Qt::Key_End);
    EXPECT_EQ(Doc().GetByte(kTvaLevel), 100);
    cutoff.setFocus();
    Key(cutoff, Qt::Key_Home);
    EXPECT_EQ(Doc().GetByte(kCutoff), 0);
    EXPECT_EQ(Undo().count(), 3);

    // An undo takes the whole run back.
    Key(cutoff, Qt::Key_Up);
    Undo().undo();
    EXPECT_EQ(Doc().GetByte(kCutoff), 4);
}

TEST_F(PanelTest, TypingStoresWhatTheTextNamesAndEscapeOrNonsenseStoresNothing) {
    PanelControl& coarse = Control(kCoarse);
    coarse.setFocus();
    // The first character typed on the control opens the field and is kept as its beginning. The
    // rest has to be sent to the field, which has taken over the typing.
    QTest::keyClicks(&coarse, QStringLiteral("G"));
    ASSERT_NE(coarse.TypingField(), nullptr);
    QTest::keyClicks(coarse.TypingField(), QStringLiteral("#4"));
    QTest::keyClick(coarse.TypingField(), Qt::Key_Return);
    EXPECT_EQ(coarse.TypingField(), nullptr);
    // C4 is stored as 36 and G#4 lies 8 semitones higher, which gives 44.
    EXPECT_EQ(Doc().GetByte(kCoarse), 68 - 24);
    EXPECT_EQ(coarse.Text(), QStringLiteral("G#4"));
    EXPECT_TRUE(coarse.hasFocus());

    PanelControl& wave = Control(kLfo1Wave);
    wave.setFocus();
    // F2 and Return open the field too, without typing a character into it.
    Key(wave, Qt::Key_F2);
    ASSERT_NE(wave.TypingField(), nullptr);
    wave.TypingField()->setText(QStringLiteral("random"));
    QTest::keyClick(wave.TypingField(), Qt::Key_Return);
    EXPECT_EQ(Doc().GetByte(kLfo1Wave), 3);
    EXPECT_EQ(Undo().count(), 2);

    Key(wave, Qt::Key_Return);
    wave.TypingField()->setText(QStringLiteral("Square"));
    // Square would be stored as 2, so the 3 checked below shows that Escape dropped the text. Sine
    // names no wave, and Return on it closes the field without storing or adding an undo step.
    QTest::keyClick(wave.TypingField(), Qt::Key_Escape);
    Key(wave, Qt::Key_Return);
    wave.TypingField()->setText(QStringLiteral("Sine"));
    QTest::keyClick(wave.TypingField(), Qt::Key_Return);
    EXPECT_EQ(Doc().GetByte(kLfo1Wave), 3);
    EXPECT_EQ(Undo().count(), 2);
}

TEST_F(PanelTest, ADoubleClickGoesBackToTheOpenedValueAsOneStep) {
    d50::PatchData opened = Factory(3);
    opened[kTvaLevel] = 112; // a published bank's out-of-range byte comes back as it was
    Doc().SetPatch(opened.data());
    DragPanelControl(Control(kCutoff), {-20});
    Control(kTvaLevel).setFocus();
    Key(Control(kTvaLevel), Qt::Key_Home);
    // Makes sure the drag and the Home key did change something; otherwise the comparison after
    // the double clicks would prove nothing.
    ASSERT_NE(Bytes(), opened);
    const int steps = Undo().count();

    QTest::mouseDClick(&Control(kCutoff), Qt::LeftButton);
    // The opened byte is written back unclamped: 112 returns, though an edit of this control ends
    // at 100.
    QTest::mouseDClick(&Control(kTvaLevel), Qt::LeftButton);
    EXPECT_EQ(Bytes(), opened);
    EXPECT_EQ(Undo().count(), steps + 2);
    EXPECT_EQ(Control(kTvaLevel).Text(), QStringLiteral("112?"));
    // At the opened value already: nothing to undo.
    QTest::mouseDClick(&Control(kCutoff), Qt::LeftButton);
    EXPECT_EQ(Undo().count(), steps + 2);
}

TEST_F(PanelTest, TabGoesThroughTheControlsInPanelOrderAndTooltipsNameThem) {
    const std::vector<PanelControl*>& controls = Panel().Controls();
    controls.front()->setFocus();
    for (std::size_t i = 1; i < 12; ++i) {
        // The key goes to whichever widget has the focus now, since every Tab moves it on by one
        // control.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), controls[i]) << i;
    }
    // A tooltip has the path on its first line and the range on its second. The ends of the range
    // are written like the values themselves, with sign and unit, and a value chosen by name also
    // tells how many choices it has.
    EXPECT_EQ(Control(kCutoff).toolTip(),
              QStringLiteral("Upper Partial 1 > TVF > Cutoff Frequency\nRange 0 to 100"));
    EXPECT_EQ(
        Control(kLfo1Wave).toolTip(),
        QStringLiteral("Upper Tone > LFO-1 > Wave Form\nRange Triangle to Random (4 choices)"));
    EXPECT_EQ(Control(kKeyShift).toolTip(),
              QStringLiteral("Patch > U-Tone Key Shift\nRange -24 semi to +24 semi"));
}

TEST_F(PanelTest, AWholePatchChangeShowsEveryValueAgain) {
    const d50::PatchData patch = Factory(7);
    Doc().SetPatch(patch.data());
    const ParamCatalogue& catalogue = frame->PatchView()->Catalogue();
    for (const PanelControl* control : Panel().Controls()) {
        ASSERT_EQ(control->Text(),
                  PanelValueText(catalogue, control->Index(), patch[control->Index()]))
            << control->Index();
    }
    // The outcome of a randomize is not known beforehand, so the controls are compared with the
    // document's bytes and not with a prepared patch.
    frame->RunCommand(cmd::kRandomize);
    for (const PanelControl* control : Panel().Controls()) {
        ASSERT_EQ(control->Text(),
                  PanelValueText(catalogue, control->Index(), Doc().GetByte(control->Index())))
            << control->Index();
    }
}

TEST_F(PanelTest, GreyingFollowsTheStructureAndTheMuteByte) {
    // A new patch sounds no partial at all.
    EXPECT_TRUE(Control(kTvaLevel).IsDimmed());
    EXPECT_TRUE(Control(192 + kTvaLevel).IsDimmed());
    d50::PatchData patch{};
    // The mute byte has one bit for each partial, and a set bit lets it sound: 3 is both, 1 is
    // partial 1 alone, and the 0 of a new patch is silence.
    patch[kUpperMute] = 3;
    patch[320 + 46] = 3;
    Doc().SetPatch(patch.data());
    // Structure 1 (S+S), all sounding: only the PCM waves are ignored.
    for (const PanelControl* control : Panel().Controls()) {
        const int index = control->Index();
        // The PCM wave is byte 7 of a partial block, so the four are 7, 64 + 7, 192 + 7 and 256 +
        // 7.
        EXPECT_EQ(control->IsDimmed(), index == 7 || index == 71 || index == 199 || index == 263)
            << index;
    }
    // The byte counts from 0, so 2 is structure 3. Its partial 1 plays a PCM wave, which leaves
    // the filter, the wave form and the pulse width without effect there, while partial 2 is still
    // a synthesizer partial and keeps them.
    Doc().SetByte(kUpperStructure, 2); // 3: P+S
    for (const int index : {kCutoff, kBiasPoint, 34, kPulseWidth, 12, kWaveForm}) {
        EXPECT_TRUE(Control(index).IsDimmed()) << index;
    }
    for (const int index : {kPcmWave, kCoarse, kTvaLevel, 64 + kCutoff, 64 + kWaveForm}) {
        EXPECT_FALSE(Control(index).IsDimmed()) << index;
    }
    Doc().SetByte(kUpperMute, 1); // partial 2 silent
    // A partial uses the first 54 bytes of its block; the ten after them have no control to ask.
    for (int position = 0; position < 54; ++position) {
        EXPECT_TRUE(Control(64 + position).IsDimmed()) << position;
    }
    EXPECT_FALSE(Control(kTvaLevel).IsDimmed());
    EXPECT_FALSE(Control(256 + kTvaLevel).IsDimmed()); // the lower tone is its own
    // Each SetByte was an undo step of its own. The first undo brings partial 2 back, the second
    // brings structure 1 back, and the greying must follow undo just as it follows an edit.
    Undo().undo();
    Undo().undo();
    EXPECT_FALSE(Control(kCutoff).IsDimmed());
    EXPECT_FALSE(Control(64 + kTvaLevel).IsDimmed());
    // A dimmed control still edits.
    DragPanelControl(Control(kPcmWave), {3});
    EXPECT_EQ(Doc().GetByte(kPcmWave), 3);
}

TEST_F(PanelTest, EachToneCarriesTheStructureDrawingAtItsHead) {
    for (int tone = 0; tone < 2; ++tone) {
        ToneArea* area = Panel().Tone(tone);
        // The tone's page has to be in front and laid out before the positions of its widgets can
        // be compared.
        Panel().TonePages()->setCurrentIndex(tone);
        ProcessEvents();
        EXPECT_EQ(area->Structure()->objectName(), QStringLiteral("panelStructure%1").arg(tone));
        EXPECT_LT(area->Structure()->mapTo(area, QPoint()).y(),
                  area->PartialBox(0)->mapTo(area, QPoint()).y());
    }
    Doc().SetByte(kUpperStructure, 5);
    // The list's row is the stored byte itself, with no offset.
    EXPECT_EQ(Panel().Tone(0)->Structure()->StructureChoice()->currentIndex(), 5);
}

TEST_F(PanelTest, UpperAndLowerArePagesOrSideBySideByTheWidth) {
    EXPECT_FALSE(Panel().ShowsTonesSideBySide());
    EXPECT_EQ(Panel().TonePages()->count(), 2);
    // Showing a byte of the lower tone turns to the page that holds it.
    Panel().ShowByte(kLowerPartial2 + kCutoff);
    EXPECT_EQ(Panel().TonePages()->currentWidget(), Panel().Tone(1));

    // Wide enough for both tones at once, so both must be visible with no page to turn.
    frame->resize(3400, 1000);
    ProcessEvents();
    EXPECT_TRUE(Panel().ShowsTonesSideBySide());
    EXPECT_TRUE(Panel().Tone(0)->isVisible());
    EXPECT_TRUE(Panel().Tone(1)->isVisible());
    // The controls keep their order for Tab.
    Control(kCutoff).setFocus();
    // Moving the tones between the two arrangements could change the focus chain, so Tab is tried
    // again in the wide one: the control after the cutoff is still byte 14.
    QTest::keyClick(&Control(kCutoff), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Control(14));
    frame->resize(1400, 900);
    ProcessEvents();
    EXPECT_FALSE(Panel().ShowsTonesSideBySide());
}

TEST_F(PanelTest, TheEnvelopeGraphsFollowThePanelsSelection) {
    // The byte is 256 + 24. Tone and partial count from 0 in the envelope panel, so Lower Partial
    // 2 is graph (1, 1), and Time 3 selects point 3.
    Control(kLowerPartial2 + 24).setFocus(); // TVF ENV Time 3
    ProcessEvents();
    EXPECT_EQ(frame->Envelopes()->FocusTone(), 1);
    EXPECT_EQ(frame->Envelopes()->FocusPartial(), 1);
    EXPECT_TRUE(frame->Envelopes()->FilterGraph(1, 1)->IsHighlighted());
    EXPECT_EQ(frame->Envelopes()->FilterGraph(1, 1)->SelectedPoint(), 3);
    EXPECT_EQ(frame->MessageText(), QStringLiteral("Lower Partial 2 > TVF > ENV > Time 3"));

    // And a leaf chosen in the tree brings its tone's page forward.
    CEditD50View& tree = *frame->PatchView();
    // The two leaves are chosen in this order so that the page really has to change both times: it
    // starts on the lower tone, goes to the upper one and comes back.
    tree.setCurrentItem(tree.LeafItem(kCutoff));
    EXPECT_EQ(Panel().TonePages()->currentWidget(), Panel().Tone(0));
    tree.setCurrentItem(tree.LeafItem(kLowerPartial2 + kCutoff));
    EXPECT_EQ(Panel().TonePages()->currentWidget(), Panel().Tone(1));

    // Turning to a page shows that tone's graphs.
    Panel().TonePages()->setCurrentIndex(0);
    EXPECT_EQ(frame->Envelopes()->FocusTone(), 0);
    EXPECT_EQ(frame->Envelopes()->FocusPartial(), 0);
}

TEST_F(PanelTest, LearnControllerIsOnEveryControl) {
    for (const int index : {kCutoff, kCoarse, kLfo1Wave, kBiasPoint, kKeyShift}) {
        // Learning is not cancelled between the controls, so each call also has to take over from
        // the one before. The message checked after the loop belongs to the last, the key shift.
        ASSERT_TRUE(Control(index).LearnController()) << index;
        EXPECT_EQ(Controllers().LearningByte(), index);
    }
    EXPECT_EQ(frame->MessageText(),
              QStringLiteral("Move a controller to play Patch > U-Tone Key Shift"));
    // The last control is still waiting for a controller; this ends the wait before the test does.
    Controllers().CancelLearning();
}

TEST(PanelSections, NameTheSectionsAroundAValueFromTheOutsideIn) {
    // Joins the names into one text, so that a single comparison checks both which sections there
    // are and their order.
    const auto names = [](int index) {
        QStringList list;
        for (const PanelSectionRef& section : SectionsAround(index)) {
            list << section.name;
        }
        return list.join(QLatin1Char('|'));
    };
    EXPECT_EQ(names(kCutoff), QStringLiteral("Upper Tone|Upper Partial 1|Upper Partial 1 > TVF"));
    EXPECT_EQ(names(kLowerPartial2 + 24),
              QStringLiteral("Lower Tone|Lower Partial 2|Lower Partial 2 > TVF|"
                             "Lower Partial 2 > TVF > ENV"));
    EXPECT_EQ(names(320 + 30), QStringLiteral("Lower Tone|Lower Tone > Common|Lower Tone > LFO-2"));
    EXPECT_EQ(names(384 + 35), QStringLiteral("Patch|Patch > Chase"));
    // Byte 60 lies in the unused tail of a partial's block, after its 54 used bytes, and so
    // belongs to no section, not even the partial.
    EXPECT_EQ(names(60), QString()); // an unused byte
}

// Adds a patch whose sections differ from their partners. With equal halves a paste that did
// nothing, or went to the wrong place, could pass.
class PanelCopyTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Copies go through the clipboard, which outlives a window. One left by an earlier test
        // could make CanPaste true where it should be false.
        QGuiApplication::clipboard()->clear();
        // Two different patches' halves, so that every section differs from its partner.
        const d50::PatchData first = Factory(1);
        const d50::PatchData second = Factory(40);
        d50::PatchData patch = first;
        // Bytes 192 to 383 are the lower tone, its two partials and its common part.
        std::copy(second.begin() + 192, second.begin() + 384, patch.begin() + 192);
        Doc().SetPatch(patch.data());
    }

    // Finds one of the sections around a byte by its full path. The byte may be any in the
    // section, and a name that is not around it fails the test and gives an empty reference.
    PanelSectionRef Section(int index, const QString& name) {
        for (const PanelSectionRef& section : SectionsAround(index)) {
            if (section.name == name) {
                return section;
            }
        }
        ADD_FAILURE() << name.toStdString();
        return {};
    }
};

TEST_F(PanelCopyTest, ASectionPastesOntoTheSameSectionElsewhereByteForByte) {
    const d50::PatchData before = Bytes();
    Panel().CopySection(Section(kCutoff, QStringLiteral("Upper Partial 1 > TVF")));
    const PanelSectionRef target =
        Section(kLowerPartial2 + kCutoff, QStringLiteral("Lower Partial 2 > TVF"));
    ASSERT_TRUE(Panel().CanPaste(target));
    // Not onto another kind of section.
    EXPECT_FALSE(Panel().CanPaste(
        Section(kLowerPartial2 + kTvaLevel, QStringLiteral("Lower Partial 2 > TVA"))));
    Panel().PasteSection(target);

    d50::PatchData expected = before;
    // The TVF is bytes 13 to 34 of a partial, 22 in all, and lands at 256 + 13 = 269. Comparing
    // the whole patch also shows that no byte outside the section was touched.
    std::copy(before.begin() + 13, before.begin() + 35, expected.begin() + kLowerPartial2 + 13);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(Undo().count(), 1);
    EXPECT_EQ(Control(kLowerPartial2 + kCutoff).Text(), Control(kCutoff).Text());
    Undo().undo();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(PanelCopyTest, APartialAndAToneMoveAsWholesAndLeaveTheRestAlone) {
    const d50::PatchData before = Bytes();
    // Offset 5 only serves to point into the partial; the name picks the whole partial out of the
    // sections around it.
    Panel().CopySection(Section(64 + 5, QStringLiteral("Upper Partial 2")));
    Panel().PasteSection(Section(192 + 5, QStringLiteral("Lower Partial 1")));
    d50::PatchData expected = before;
    // The 54 bytes the instrument reads; the block's tail keeps its own bytes.
    std::copy(before.begin() + 64, before.begin() + 64 + 54, expected.begin() + 192);
    EXPECT_EQ(Bytes(), expected);

    // The second copy is taken after the first paste, so Lower Partial 1 already holds Upper
    // Partial 2.
    Panel().CopySection(Section(320 + 30, QStringLiteral("Lower Tone")));
    Panel().PasteSection(Section(128 + 30, QStringLiteral("Upper Tone")));
    // The whole tone: its common part with its name, and both partials; the unused tails of
    // the blocks and the patch's common part keep their bytes.
    std::copy(expected.begin() + 320, expected.begin() + 320 + 48, expected.begin() + 128);
    // The source is expected and not before for that reason: Upper Partial 1 receives what the
    // first paste put into the lower tone.
    std::copy(expected.begin() + 192, expected.begin() + 192 + 54, expected.begin());
    std::copy(expected.begin() + 256, expected.begin() + 256 + 54, expected.begin() + 64);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(Undo().count(), 2);
}

TEST_F(PanelCopyTest, TheTreeAndThePanelShareTheirCopies) {
    const d50::PatchData before = Bytes();
    // The panel's copy of an LFO onto the other tone's LFO through the tree's Paste.
    Panel().CopySection(Section(128 + 30, QStringLiteral("Upper Tone > LFO-2")));
    CEditD50View& tree = *frame->PatchView();
    // The leaf's parent is the LFO-2 branch. The tree pastes onto its current item, so the branch
    // has to be chosen before the command runs.
    QTreeWidgetItem* lfo2 = tree.LeafItem(320 + 30)->parent();
    tree.setCurrentItem(lfo2);
    frame->RunCommand(cmd::kPatchPaste);
    d50::PatchData expected = before;
    // An LFO-2 is four bytes, 29 to 32 of a tone's common part, so 157 to 160 go to 349 to 352.
    std::copy(before.begin() + 128 + 29, before.begin() + 128 + 33, expected.begin() + 320 + 29);
    EXPECT_EQ(Bytes(), expected);

    // And the tree's copy of a partial onto the panel's.
    tree.setCurrentItem(tree.LeafItem(kCutoff)->parent()->parent());
    frame->RunCommand(cmd::kPatchCopy);
    const PanelSectionRef target = Section(kLowerPartial2, QStringLiteral("Lower Partial 2"));
    ASSERT_TRUE(Panel().CanPaste(target));
    Panel().PasteSection(target);
    const d50::PatchData pasted = Bytes();
    // The LFO paste above changed only the lower tone's common part, so the partial copied here
    // still equals the bytes in before.
    EXPECT_TRUE(std::equal(pasted.begin() + kLowerPartial2, pasted.begin() + kLowerPartial2 + 54,
                           before.begin()));
}

TEST_F(PanelCopyTest, TheContextMenuOffersLearnThenEachSectionsCopyAndPaste) {
    // With a TVF on the clipboard, Paste must be enabled for the TVF alone and off for the partial
    // and the tone around it.
    Panel().CopySection(Section(kCutoff, QStringLiteral("Upper Partial 1 > TVF")));
    QMenu menu;
    menu.addAction(QStringLiteral("Learn Controller"));
    // FillMenu adds to the entries already in the menu, so Learn Controller stays first. The
    // sections follow from the inside out, the reverse of the order SectionsAround gives.
    Panel().FillMenu(menu, 64 + kCutoff);
    QStringList texts;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            // A disabled entry is marked in its text, so one list comparison checks wording, order
            // and state together.
            texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
        }
    }
    EXPECT_EQ(texts, (QStringList{
                         QStringLiteral("Learn Controller"),
                         QStringLiteral("Copy Upper Partial 2 > TVF"),
                         QStringLiteral("Paste Upper Partial 2 > TVF"),
                         QStringLiteral("Copy Upper Partial 2"),
                         QStringLiteral("Paste Upper Partial 2 (off)"),
                         QStringLiteral("Copy Upper Tone"),
                         QStringLiteral("Paste Upper Tone (off)"),
                     }));
    // While the window compares nothing pastes.
    frame->RunCommand(cmd::kCompare);
    EXPECT_FALSE(Panel().CanPaste(Section(64 + kCutoff, QStringLiteral("Upper Partial 2 > TVF"))));
    EXPECT_FALSE(Control(kCutoff).isEnabled());
}

} // namespace panel_tests
