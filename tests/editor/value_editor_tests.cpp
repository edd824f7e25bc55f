// The five value editors: what each shows, what each control writes (into the document, the
// leaf and, through the EditBuffer, the D50), OK and Cancel, several editors on one byte, and
// the note editor's capture of keys played on the MIDI input.

#include "tests/editor/editor_fixture.h"

#include "editor/bias_point_editor.h"
#include "editor/choice_editor.h"
#include "editor/name_editor.h"
#include "editor/note_editor.h"
#include "editor/number_editor.h"
#include "midi/midi_engine.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

namespace {

constexpr int kCoarse = 0;          // upper partial 1, 24..96
constexpr int kFine = 1;            // upper partial 1, -50..50
constexpr int kVelocityRange = 9;   // upper partial 1, -7..7
constexpr int kTvfBiasPoint = 16;   // upper partial 1
constexpr int kWaveNo = 7;          // upper partial 1, 100 choices
constexpr int kUpperToneName = 128; // 10 codes
constexpr int kKeyMode = 402;       // 9 choices
constexpr int kSplitPoint = 403;    // 36..96
constexpr int kTvaSustain = 47;     // upper partial 1, 0..100

class ValueEditorTest : public EditorTest {
protected:
    void SetUp() override { frame = NewPatchWindow(); }

    template <class Editor> Editor* Open(int index) {
        ValueEditor* editor = ViewOf(frame).OpenEditor(ViewOf(frame).LeafItem(index));
        auto* typed = dynamic_cast<Editor*>(editor);
        EXPECT_NE(typed, nullptr) << "byte " << index;
        return typed;
    }

    CEditD50Doc& Doc() { return DocOf(frame); }
    QString LeafText(int index) { return Leaf(frame, index); }
    void Store(int index, int value) {
        Doc().SetByte(index, value);
        Doc().SetModifiedFlag(false);
    }

    CEditD50Frame* frame = nullptr;
};

TEST_F(ValueEditorTest, NumberEditorFollowsItsSliderAndCancelRestores) {
    OpenMidi();
    auto* editor = Open<NumberEditor>(kFine);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Field()->text(), QStringLiteral("-50"));
    EXPECT_EQ(editor->Slider()->minimum(), -50);
    EXPECT_EQ(editor->Slider()->maximum(), 50);
    EXPECT_EQ(editor->Slider()->value(), -50);
    EXPECT_FALSE(Doc().IsModified()); // opening writes nothing

    editor->Slider()->setValue(0);
    EXPECT_EQ(Doc().GetByte(kFine), 50);
    EXPECT_EQ(editor->Field()->text(), QStringLiteral("0"));
    EXPECT_EQ(LeafText(kFine), QStringLiteral("Fine [0]"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kFine] == 50; }));

    // The keyboard moves the slider like the mouse does.
    editor->Slider()->setFocus();
    QTest::keyClick(editor->Slider(), Qt::Key_Right);
    EXPECT_EQ(Doc().GetByte(kFine), 51);
    EXPECT_EQ(LeafText(kFine), QStringLiteral("Fine [1]"));

    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(Doc().GetByte(kFine), 0);
    EXPECT_EQ(LeafText(kFine), QStringLiteral("Fine [-50]"));
    // Back where it opened: the session's step is gone, and the D50 plays the old value again.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_FALSE(Doc().UndoStack().canUndo());
    EXPECT_TRUE(D50Eventually([](const d50::PatchData& patch) { return patch[kFine] == 0; }));
}

TEST_F(ValueEditorTest, AnOutOfRangeNumberShowsItsRawValueUntilTheSliderMoves) {
    // Published banks hold such values (a TVA sustain level of 112); nothing clamps them.
    Store(kTvaSustain, 112);
    EXPECT_EQ(LeafText(kTvaSustain), QStringLiteral("Sustain Level [112?]"));
    auto* editor = Open<NumberEditor>(kTvaSustain);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Field()->text(), QStringLiteral("112"));
    EXPECT_EQ(editor->Slider()->value(), 100); // the nearer end of the range
    EXPECT_EQ(Doc().GetByte(kTvaSustain), 112);
    EXPECT_FALSE(Doc().IsModified());

    editor->Slider()->setValue(50);
    EXPECT_EQ(Doc().GetByte(kTvaSustain), 50);
    EXPECT_EQ(LeafText(kTvaSustain), QStringLiteral("Sustain Level [50]"));
    editor->reject();
    EXPECT_EQ(Doc().GetByte(kTvaSustain), 112);
    EXPECT_EQ(LeafText(kTvaSustain), QStringLiteral("Sustain Level [112?]"));
}

TEST_F(ValueEditorTest, OkKeepsTheLastValue) {
    auto* editor = Open<NumberEditor>(kCutoff);
    editor->Slider()->setValue(73);
    editor->Slider()->setValue(42);
    QTest::mouseClick(editor->OkButton(), Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(Doc().GetByte(kCutoff), 42);
    EXPECT_EQ(LeafText(kCutoff), QStringLiteral("Cutoff Frequency [42]"));
    EXPECT_TRUE(ViewOf(frame).findChildren<ValueEditor*>().isEmpty()); // deleted itself
}

TEST_F(ValueEditorTest, SliderTicksAreSetByTheRangeWidth) {
    const struct {
        int index;
        int low, high, tick;
    } rows[] = {
        {kCutoff, 0, 100, 5}, {kFine, -50, 50, 5},        {kVelocityRange, -7, 7, 1},
        {kCoarse, 24, 96, 3}, {kTvfBiasPoint, 0, 127, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        ValueEditor* editor = ViewOf(frame).OpenEditor(ViewOf(frame).LeafItem(row.index));
        auto* slider = editor->findChild<QSlider*>();
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), row.low);
        EXPECT_EQ(slider->maximum(), row.high);
        EXPECT_EQ(slider->tickInterval(), row.tick);
        EXPECT_EQ(slider->tickPosition(), QSlider::TicksAbove);
        editor->accept();
    }
}

TEST_F(ValueEditorTest, TypedNumbersAreTakenOnlyWhenValidAndInRange) {
    const struct {
        const char* typed;
        const char* shown;
        int stored;
    } cases[] = {
        {"10", "10", 60},  {" -7 ", "-7", 43}, {"50", "50", 100}, {"51", "-50", 0},
        {"-51", "-50", 0}, {"abc", "-50", 0},  {"", "-50", 0},    {"1.5", "-50", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Store(kFine, 0);
        auto* editor = Open<NumberEditor>(kFine);
        Activate(editor); // focus moves only inside the active window
        editor->Field()->setFocus();
        editor->Field()->selectAll();
        QTest::keyClicks(editor->Field(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Doc().GetByte(kFine), 0); // nothing before Enter or leaving the field
        editor->Slider()->setFocus();       // leaves the field
        EXPECT_EQ(editor->Field()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Doc().GetByte(kFine), c.stored);
        EXPECT_EQ(editor->Slider()->value(), c.stored - 50);
        EXPECT_EQ(LeafText(kFine), QStringLiteral("Fine [%1]").arg(c.stored - 50));
        editor->accept();
        ProcessEvents();
    }

    // Enter takes the number and closes as OK.
    Store(kFine, 0);
    auto* editor = Open<NumberEditor>(kFine);
    editor->Field()->setFocus();
    editor->Field()->selectAll();
    QTest::keyClicks(editor->Field(), QStringLiteral("25"));
    QTest::keyClick(editor->Field(), Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(Doc().GetByte(kFine), 75);
    EXPECT_TRUE(ViewOf(frame).findChildren<ValueEditor*>().isEmpty());

    // Esc while a number is typed: the restore is the last write, the typed number never lands.
    editor = Open<NumberEditor>(kFine);
    editor->Field()->setFocus();
    editor->Field()->selectAll();
    QTest::keyClicks(editor->Field(), QStringLiteral("-20"));
    QTest::keyClick(editor->Field(), Qt::Key_Escape);
    ProcessEvents();
    EXPECT_EQ(Doc().GetByte(kFine), 75);
}

TEST_F(ValueEditorTest, BiasPointEditorShowsTheBiasText) {
    const struct {
        int stored;
        const char* text;
    } cases[] = {{0, "<A1"}, {63, "<C7"}, {64, "A1>"}, {127, "C7>"}, {30, "<D#4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Store(kTvfBiasPoint, c.stored);
        auto* editor = Open<BiasPointEditor>(kTvfBiasPoint);
        EXPECT_EQ(editor->Field()->text(), QString::fromLatin1(c.text));
        EXPECT_TRUE(editor->Field()->isReadOnly());
        EXPECT_EQ(editor->Slider()->value(), c.stored);
        editor->accept();
        ProcessEvents();
    }
    auto* editor = Open<BiasPointEditor>(kTvfBiasPoint);
    editor->Slider()->setValue(64);
    EXPECT_EQ(editor->Field()->text(), QStringLiteral("A1>"));
    EXPECT_EQ(Doc().GetByte(kTvfBiasPoint), 64);
    EXPECT_EQ(LeafText(kTvfBiasPoint), QStringLiteral("Bias Point/Dir [A1>]"));
    editor->reject();
    EXPECT_EQ(Doc().GetByte(kTvfBiasPoint), 30);
}

TEST_F(ValueEditorTest, NoteEditorShowsWritesAndHoldsNotesToTheRange) {
    Store(kSplitPoint, 24);
    auto* editor = Open<NoteEditor>(kSplitPoint);
    EXPECT_EQ(editor->Field()->text(), QStringLiteral("C4"));
    EXPECT_EQ(editor->Slider()->value(), 60);
    EXPECT_EQ(editor->Slider()->minimum(), 36);
    EXPECT_EQ(editor->Slider()->maximum(), 96);
    // Showing the note writes it back once; the same value makes no undo step.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Doc().GetByte(kSplitPoint), 24);

    const struct {
        int note;
        const char* shown;
        int stored;
    } notes[] = {
        {60, "C4", 24},  {61, "C#4", 25}, {96, "C7", 60}, {97, "C7", 60},
        {127, "C7", 60}, {35, "C2", 0},   {5, "C2", 0},   {36, "C2", 0},
    };
    for (const auto& n : notes) {
        SCOPED_TRACE(n.note);
        Store(kSplitPoint, 30);
        editor->OnNoteCaptured(n.note);
        EXPECT_EQ(editor->Field()->text(), QString::fromLatin1(n.shown));
        EXPECT_EQ(editor->Slider()->value(), n.stored + 36);
        EXPECT_EQ(Doc().GetByte(kSplitPoint), n.stored);
        EXPECT_TRUE(Doc().IsModified()); // the same note again is still written
        EXPECT_EQ(LeafText(kSplitPoint),
                  QStringLiteral("Split Point [%1]").arg(QString::fromLatin1(n.shown)));
    }

    editor->Slider()->setValue(72);
    EXPECT_EQ(editor->Field()->text(), QStringLiteral("C5"));
    EXPECT_EQ(Doc().GetByte(kSplitPoint), 36);

    editor->reject();
    EXPECT_EQ(Doc().GetByte(kSplitPoint), 24);
    EXPECT_EQ(LeafText(kSplitPoint), QStringLiteral("Split Point [C4]"));
}

TEST_F(ValueEditorTest, NoteEditorOnADamagedByteWritesTheNearerEndOfTheRange) {
    // 0x80 reads as -128: its note name has no octave that reads back.
    const struct {
        int stored;
        const char* shown;
        int written;
    } cases[] = {{0x80, "C1", 0}, {0x7F, "C7", 72}, {-3, "C1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Store(kCoarse, c.stored);
        auto* editor = Open<NoteEditor>(kCoarse);
        EXPECT_EQ(editor->Field()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Doc().GetByte(kCoarse), c.written);
        editor->accept();
        ProcessEvents();
    }
}

TEST_F(ValueEditorTest, CapturedKeysFromTheD50LandInTheNoteEditorUntilOk) {
    OpenMidi();
    auto* editor = Open<NoteEditor>(kCoarse);
    QTest::mouseClick(editor->CaptureButton(), Qt::LeftButton);
    EXPECT_EQ(Engine().CaptureTarget(), editor->Receiver());
    EXPECT_TRUE(editor->isVisible()); // Capture does not close the window

    const struct {
        int note;
        const char* shown;
        int stored;
    } played[] = {{60, "C4", 36}, {67, "G4", 43}, {20, "C1", 0}};
    for (const auto& key : played) {
        SCOPED_TRACE(key.note);
        d50.NoteOn(key.note, 100);
        const int index = kCoarse;
        const int stored = key.stored;
        EXPECT_TRUE(
            D50Eventually([&](const d50::PatchData&) { return Doc().GetByte(index) == stored; }));
        EXPECT_EQ(editor->Field()->text(), QString::fromLatin1(key.shown));
        EXPECT_EQ(editor->Slider()->value(), key.stored + 24);
        EXPECT_EQ(LeafText(kCoarse), QStringLiteral("Coarse [%1]").arg(QLatin1String(key.shown)));
        EXPECT_TRUE(D50Eventually(
            [&](const d50::PatchData& patch) { return patch[kCoarse] == key.stored; }));
    }

    QTest::mouseClick(editor->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Engine().CaptureTarget(), kNoReceiver);
    d50.NoteOn(72, 100);
    NewPacketsWhenQuiet();
    EXPECT_EQ(Doc().GetByte(kCoarse), 0);
}

TEST_F(ValueEditorTest, ClosingThePatchWindowDestroysEditorsWithoutCancel) {
    OpenMidi();
    auto* note = Open<NoteEditor>(kCoarse);
    note->OnCapture();
    auto* number = Open<NumberEditor>(kCutoff);
    number->Slider()->setValue(77);
    QPointer<ValueEditor> watchNote(note);
    QPointer<ValueEditor> watchNumber(number);
    NewPacketsWhenQuiet();

    Doc().SetModifiedFlag(false);
    frame->DestroyFrame();
    ProcessEvents();
    EXPECT_TRUE(watchNote.isNull());
    EXPECT_TRUE(watchNumber.isNull());
    EXPECT_EQ(Engine().CaptureTarget(), kNoReceiver);
    EXPECT_EQ(NewPacketsWhenQuiet(), 0u); // no Cancel wrote anything back
    EXPECT_EQ(d50.TemporaryPatch()[kCutoff], 77);
}

TEST_F(ValueEditorTest, ChoiceEditorListsTheChoicesAndWritesTheSelection) {
    Store(kKeyMode, 2);
    auto* editor = Open<ChoiceEditor>(kKeyMode);
    QListWidget* list = editor->List();
    ASSERT_EQ(list->count(), 9);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Whole"));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_FALSE(Doc().IsModified());

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Doc().GetByte(kKeyMode), 3);
    EXPECT_EQ(LeafText(kKeyMode), QStringLiteral("Key Mode [%1]").arg(list->item(3)->text()));
    list->setCurrentRow(0);
    EXPECT_EQ(LeafText(kKeyMode), QStringLiteral("Key Mode [Whole]"));
    editor->reject();
    EXPECT_EQ(Doc().GetByte(kKeyMode), 2);

    // A stored value past the list selects nothing; the wave list has all its 100 entries.
    Store(kKeyMode, 9);
    editor = Open<ChoiceEditor>(kKeyMode);
    EXPECT_EQ(editor->List()->currentRow(), -1);
    EXPECT_TRUE(editor->List()->selectedItems().isEmpty());
    editor->accept();
    editor = Open<ChoiceEditor>(kWaveNo);
    EXPECT_EQ(editor->List()->count(), 100);
    editor->accept();
}

TEST_F(ValueEditorTest, NameEditorWritesEveryKeystrokeAndRelabelsTheRoot) {
    OpenMidi();
    auto* editor = Open<NameEditor>(kPatchName);
    EXPECT_FALSE(Doc().IsModified()); // filling the field is not a change
    editor->Field()->setFocus();
    editor->Field()->selectAll();
    QTest::keyClicks(editor->Field(), QStringLiteral("ABC"));
    EXPECT_EQ(ViewOf(frame).PatchRoot()->text(0), QStringLiteral("Patch [ABC]"));
    EXPECT_EQ(LeafText(kPatchName), QStringLiteral("Name [ABC]"));
    const d50::PatchData expected = [] {
        d50::PatchData bytes{};
        bytes[kPatchName] = 1;
        bytes[kPatchName + 1] = 2;
        bytes[kPatchName + 2] = 3;
        return bytes;
    }();
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(Doc().GetByte(kPatchName + i), expected[kPatchName + i]) << i;
    }
    EXPECT_TRUE(D50Eventually([&](const d50::PatchData& patch) { return patch == expected; }));
    QTest::mouseClick(editor->OkButton(), Qt::LeftButton);

    // A tone name: each keystroke relabels the leaf and the tone root; text is cut to 10.
    auto* tone = Open<NameEditor>(kUpperToneName);
    tone->Field()->setFocus();
    QTest::keyClicks(tone->Field(), QStringLiteral("P"));
    EXPECT_EQ(ViewOf(frame).UpperToneRoot()->text(0), QStringLiteral("U-Tone [P]"));
    EXPECT_EQ(LeafText(kUpperToneName), QStringLiteral("Name [P]"));
    QTest::keyClicks(tone->Field(), QStringLiteral("iano 1 is too long"));
    EXPECT_EQ(ViewOf(frame).UpperToneRoot()->text(0), QStringLiteral("U-Tone [Piano 1 is]"));
    EXPECT_EQ(tone->Field()->text(), QStringLiteral("Piano 1 is too long"));
    QTest::keyClick(tone, Qt::Key_Escape);
    EXPECT_EQ(ViewOf(frame).UpperToneRoot()->text(0), QStringLiteral("U-Tone []"));
    EXPECT_EQ(ViewOf(frame).PatchRoot()->text(0), QStringLiteral("Patch [ABC]"));
}

// The focus leaving a control, or the window being deactivated, is no edit: an editor whose
// byte was changed elsewhere since its last write (another editor, a paste, Randomize) must
// not write what it shows over it, and a list on a damaged byte must not take the entry that
// the keyboard focus makes current.
TEST_F(ValueEditorTest, FocusAndWindowChangesWriteNothing) {
    CEditD50Frame* other = NewPatchWindow();
    const struct {
        const char* what;
        int index;
        int opened;    // the stored byte when the editor opens
        bool userEdit; // the user moves its control once before the byte changes elsewhere
        int later;     // what another editor, a paste or Randomize then stores
    } cases[] = {
        {"number", kCutoff, 10, false, 30},
        {"number after a slider move", kCutoff, 10, true, 30},
        {"number at the low end after a slider move", kFine, 0, true, 60},
        {"choice", kKeyMode, 2, true, 5},
        {"choice on a damaged byte", kKeyMode, 9, false, 9},
        {"note", kSplitPoint, 24, true, 30},
        {"bias point", kTvfBiasPoint, 30, true, 64},
        {"name", kPatchName, 1, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store(c.index, c.opened);
        ValueEditor* editor = ViewOf(frame).OpenEditor(ViewOf(frame).LeafItem(c.index));
        ASSERT_NE(editor, nullptr);
        Activate(editor);
        if (c.userEdit) {
            if (auto* slider = editor->findChild<QSlider*>()) {
                slider->setValue(slider->minimum() + 1);
            } else if (auto* list = editor->findChild<QListWidget*>()) {
                list->setCurrentRow(1);
            } else {
                editor->findChild<QLineEdit*>()->setFocus();
                QTest::keyClicks(editor->findChild<QLineEdit*>(), QStringLiteral("X"));
            }
        }
        Store(c.index, c.later);

        for (QWidget* control : editor->findChildren<QWidget*>()) {
            if (control->focusPolicy() & Qt::TabFocus) {
                control->setFocus(Qt::TabFocusReason);
                ProcessEvents();
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Activate(other);
        Activate(editor);
        Activate(frame);

        EXPECT_EQ(Doc().GetByte(c.index), c.later);
        EXPECT_FALSE(Doc().IsModified());
        editor->accept();
        ProcessEvents();
    }

    // What the user does in the list on a damaged byte is still taken: the focus made the
    // first entry current, and the arrow key selects the next.
    Store(kKeyMode, 9);
    auto* choice = Open<ChoiceEditor>(kKeyMode);
    Activate(choice);
    choice->List()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(choice->List(), Qt::Key_Down);
    EXPECT_EQ(Doc().GetByte(kKeyMode), 1);
    EXPECT_EQ(LeafText(kKeyMode),
              QStringLiteral("Key Mode [%1]").arg(choice->List()->item(1)->text()));
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ValueEditorTest, EachEditorOnTheSameByteRestoresWhatItSawWhenItOpened) {
    Store(kCutoff, 10);
    auto* first = Open<NumberEditor>(kCutoff);
    first->Slider()->setValue(20);
    auto* second = Open<NumberEditor>(kCutoff);
    EXPECT_EQ(second->Slider()->value(), 20);
    second->Slider()->setValue(30);
    // An open editor shows what the other wrote, and writes nothing for it.
    EXPECT_EQ(first->Slider()->value(), 30);
    EXPECT_EQ(first->Field()->text(), QStringLiteral("30"));

    first->reject();
    EXPECT_EQ(Doc().GetByte(kCutoff), 10);
    EXPECT_EQ(LeafText(kCutoff), QStringLiteral("Cutoff Frequency [10]"));
    second->reject();
    EXPECT_EQ(Doc().GetByte(kCutoff), 20);
}

} // namespace
