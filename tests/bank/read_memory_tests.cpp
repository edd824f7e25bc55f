// Read Memory from D50 through the bank window, with the simulated D50 on the loopback: the new
// window holds every slot byte for byte and says what it lacks, the D50's patch and program
// are put back at the end and on Cancel, and a silent D50 gives a message and no window.

#include "tests/bank/bank_fixture.h"

#include "bank/read_memory_dialog.h"
#include "codec/dt1_codec.h"
#include "midi/midi_engine.h"
#include "model/factory_dump.h"
#include "resources/resource_ids.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes DistinctMemory() {
    Bytes memory(dt1::kBankImageSize, 0);
    for (std::size_t i = 0; i < memory.size(); ++i) {
        memory[i] = static_cast<std::uint8_t>((i * 5 + i / 448) & 0x7F);
    }
    return memory;
}

Bytes SlotOf(const Bytes& memory, int slot) {
    return Bytes(memory.begin() + slot * 448, memory.begin() + (slot + 1) * 448);
}

class ReadMemoryTest : public BankWindowTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Start());
        frame = BankFrames().front();
        Activate(frame);
        // The patch the window's focused row plays goes out first, as it does long before a
        // user reaches the menu.
        NewPacketsWhenQuiet();
        backend->D50().SetMemory(memory);
    }

    Bytes Temporary() {
        const auto patch = backend->D50().TemporaryPatch();
        return Bytes(patch.begin(), patch.end());
    }

    const Bytes memory = DistinctMemory();
    CVexalFrame* frame = nullptr;
};

TEST_F(ReadMemoryTest, EverySlotArrivesInANewWindowAndTheD50IsPutBack) {
    backend->D50().SelectPatch(45);
    int progressAtEnd = -1;
    WhenModal([&](QWidget* dialog) {
        auto* progress = dialog->findChild<QProgressBar*>();
        UiEventually([&] { return !dialog->isVisible(); });
        progressAtEnd = progress->value();
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kReadMemory));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(progressAtEnd, 64);
    ASSERT_EQ(BankFrames().size(), 2u);
    CVexalDoc& read = DocOf(BankFrames().back());
    const Bytes image = read.Bank().MakeImage();
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 28672),
              Bytes(memory.begin(), memory.begin() + 28672));
    EXPECT_TRUE(IsPlaceholderReverb(read.Bank().reverb));
    EXPECT_TRUE(BankFrames().back()->IdleMessage().contains(QStringLiteral("reverb part")));
    EXPECT_FALSE(read.IsModified());

    ASSERT_TRUE(UiEventually([&] { return !Engine().IsSendBusy(); }));
    backend->WaitInputIdle();
    EXPECT_EQ(backend->D50().CurrentProgram(), 45);
    EXPECT_EQ(Temporary(), SlotOf(memory, 45));
    EXPECT_FALSE(Engine().IsReceiveArmed());
    EXPECT_EQ(Engine().SuspensionCount(), 0);

    // The new window coming to the front leaves the D50 alone; a row chosen there plays.
    Activate(BankFrames().back());
    NewPacketsWhenQuiet();
    EXPECT_EQ(Temporary(), SlotOf(memory, 45));
    CVexalView& list = ViewOf(BankFrames().back());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualItemRect(list.topLevelItem(3)).center());
    EXPECT_GT(NewPacketsWhenQuiet(), 0u);
    EXPECT_NE(Temporary(), SlotOf(memory, 45));

    // Its reverb part was never read: Upload asks before sending the placeholder.
    confirmAnswer = false;
    WhenModal([](QWidget* dialog) {
        QTest::mouseClick(Control<QPushButton>(dialog, ctl::kUploadStart), Qt::LeftButton);
    });
    BankFrames().back()->RunCommand(cmd::kUpload);
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_TRUE(confirmations[0].contains(QStringLiteral("placeholder")));
}

TEST_F(ReadMemoryTest, CancelCreatesNothingAndPutsAnEditedPatchBack) {
    backend->D50().SelectPatch(2);
    Bytes edited = SlotOf(memory, 2);
    edited[200] ^= 0x01;
    const Bytes packet = dt1::Packetize(&edited[200], 1, 0, 200);
    backend->D50().Receive(packet.data(), packet.size());

    WhenModal([&](QWidget* dialog) {
        auto* progress = dialog->findChild<QProgressBar*>();
        UiEventually([&] { return progress->value() >= 5; });
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kReadMemory));
    EXPECT_EQ(BankFrames().size(), 1u);
    EXPECT_TRUE(warnings.isEmpty());
    ASSERT_TRUE(UiEventually([&] { return !Engine().IsSendBusy(); }));
    backend->WaitInputIdle();
    ProcessEvents();
    EXPECT_EQ(Temporary(), edited);
    EXPECT_FALSE(Engine().IsReceiveArmed());
    EXPECT_EQ(Engine().SuspensionCount(), 0);
}

TEST_F(ReadMemoryTest, ASilentD50GivesAMessageAndNoWindow) {
    backend->D50().SetExclusiveReception(false);
    ReadMemoryDialog dialog(Engine(), Receivers(), frame, std::chrono::milliseconds(100));
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("No answer from the D50.")));
    EXPECT_EQ(backend->D50().GetCounters().programChanges, 0);
    EXPECT_FALSE(Engine().IsReceiveArmed());
    EXPECT_EQ(Engine().SuspensionCount(), 0);
}

} // namespace
