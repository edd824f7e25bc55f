// Bank windows against the d50sim program over a real JACK server: Download and Upload of
// whole banks, the patch the arrow keys put into the instrument, and its keys as a remote
// control. The application runs on its RtMidi backend exactly as it ships.

#include "tests/bank/bank_fixture.h"
#include "tests/tools/midi_integration/jack_test.h"

#include "bank/download_dialog.h"
#include "codec/dt1_codec.h"
#include "midi/backends/rtmidi/rtmidi_backend.h"
#include "midi/midi_engine.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes FromHex(const std::string& answer) {
    // "ok 0A1B..."
    Bytes bytes;
    if (answer.rfind("ok ", 0) != 0) {
        return bytes;
    }
    for (std::size_t i = 3; i + 1 < answer.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(answer.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Bytes NamedMemory() {
    Bytes memory(dt1::kBankImageSize, 0);
    for (int slot = 0; slot < 64; ++slot) {
        std::uint8_t* patch = memory.data() + slot * 448;
        EncodeName("Jack " + std::to_string(slot), 18, patch + 384);
        patch[11] = static_cast<std::uint8_t>(slot + 1);
    }
    return memory;
}

// The patch bytes of a slot with the two overlays the bank list puts on them.
bool IsSlotWithOverlays(const Bytes& patch, const PatchRecord& record, const std::string& slot,
                        const std::string& title) {
    if (patch.size() != 448) {
        return false;
    }
    for (std::size_t i = 0; i < 448; ++i) {
        const bool overlaid = (i >= 128 && i < 138) || (i >= 320 && i < 330);
        if (!overlaid && patch[i] != record.data[i]) {
            return false;
        }
    }
    return DecodeName(patch.data() + 128, 10) == slot &&
           DecodeName(patch.data() + 320, 10) == title;
}

} // namespace

class BankOverJack : public JackTest {
protected:
    void SetUp() override {
        JackTest::SetUp();
        if (SetUpStopped()) {
            return;
        }
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_IpDelay(0);
        Settings::Set_midi_UpdateFrequency(10);
        auto backend = std::make_unique<RtMidiBackend>();
        const int in = WaitForDevice([&] { return backend->InputDevices(); }, simulatorName);
        const int out = WaitForDevice([&] { return backend->OutputDevices(); }, simulatorName);
        ASSERT_GE(in, 0);
        ASSERT_GE(out, 0);
        Settings::Set_midi_InDevice(in);
        Settings::Set_midi_OutDevice(out);
        app = std::make_unique<CVexalApp>(std::move(backend));
        app->SetQuitHandler([] {});
        AppMessages::SetHooks({[this](QWidget*, const QString& text) { warnings.append(text); },
                               [](QWidget*, const QString&) { return SaveAnswer::No; },
                               [this](QWidget*, const QString& question) {
                                   confirmations.append(question);
                                   return true;
                               }});
        // No factory.d50 of the user's own in the way.
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.path()));
        ASSERT_TRUE(app->InitInstance({}));
        BankTest::ProcessEvents();
        ASSERT_TRUE(app->Engine().IsInputOpen());
        ASSERT_TRUE(app->Engine().IsOutputOpen());
        frame = BankTest::BankFramesOf(*app).front();
        BankTest::Activate(frame);
    }

    // The simulator's internal memory, through a bank file it reads.
    void LoadSimulator(const Bytes& memory) {
        const Bytes dump =
            dt1::Packetize(memory.data(), memory.size(), 0, dt1::kInternalMemoryAddress);
        const std::string path = (folder.path() + QStringLiteral("/sim.d50")).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(dump.data()),
                   static_cast<std::streamsize>(dump.size()));
        ASSERT_EQ(simulator->Command("read " + path).rfind("ok", 0), 0u);
    }

    // A loaded machine can spoil a dump on the way; the dialog refuses such a dump and waits
    // for the next, so a test tries up to three times as a user would, then takes it with OK
    // (or gives up with CANCEL). attempt starts one dump and tells whether it arrived whole.
    static void TakeAWholeDump(QWidget* dialog, const std::function<bool()>& attempt) {
        bool arrivedWhole = false;
        for (int i = 1; i <= 3 && !arrivedWhole; ++i) {
            arrivedWhole = attempt();
        }
        if (!arrivedWhole) {
            ADD_FAILURE() << "no dump of three arrived whole";
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
            return;
        }
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    }

    // The handshake dialog's Request. After a stop a user reads the warning first; by then the
    // D50's RJC to the dialog's ERR has arrived, and a request sent before it would meet it.
    static void Request(QWidget* dialog, int attempt) {
        if (attempt > 1) {
            QTest::qWait(300);
        }
        QTest::mouseClick(static_cast<DownloadDialog*>(dialog)->RequestButton(), Qt::LeftButton);
    }

    void TearDown() override {
        app.reset();
        BankTest::ProcessEvents();
        AppMessages::SetHooks({});
    }

    std::unique_ptr<CVexalApp> app;
    CVexalFrame* frame = nullptr;
    QStringList warnings;
    QStringList confirmations;
    QTemporaryDir folder;
};

TEST_F(BankOverJack, DownloadOpensAWindowWithTheSimulatorsPatches) {
    const Bytes memory = NamedMemory();
    LoadSimulator(memory);

    BankTest::WhenModal([&](QWidget* dialog) {
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        TakeAWholeDump(dialog, [&] {
            EXPECT_EQ(simulator->Command("dump"), "ok dumped 136 packets");
            return BankTest::UiEventually([&] { return ok->isEnabled(); },
                                          std::chrono::seconds(30));
        });
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
    const auto frames = BankTest::BankFramesOf(*app);
    ASSERT_EQ(frames.size(), 2u);
    CVexalView& view = BankTest::ViewOf(frames.back());
    ASSERT_EQ(view.topLevelItemCount(), 64);
    for (int slot : {0, 1, 37, 63}) {
        SCOPED_TRACE(slot);
        const QString expected =
            QString::fromStdString(SlotLabel(slot)) + QStringLiteral("  ") +
            QString::fromStdString("Jack " + std::to_string(slot)).leftJustified(18);
        EXPECT_EQ(view.topLevelItem(slot)->text(0), expected);
    }
    EXPECT_EQ(BankTest::DocOf(frames.back()).Bank().MakeImage(), memory);
    EXPECT_TRUE(warnings.isEmpty());
}

// By the handshake: a dump cancelled in the middle ends on both sides (RJC), and the next one
// in a new dialog arrives whole. A packet a loaded machine loses or repeats can only stop a
// dump (the dialog says so and waits), so the test requests again as a user would.
TEST_F(BankOverJack, HandshakeDownloadAfterOneCancelledInTheMiddle) {
    Settings::Set_midi_Handshake(true);
    const Bytes memory = NamedMemory();
    LoadSimulator(memory);
    ASSERT_EQ(simulator->Command("bulkdump"), "ok bulkdump");

    int rejectionsBefore = 0;
    BankTest::WhenModal([&](QWidget* dialog) {
        auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("1005"));
        bool inTheMiddle = false;
        for (int attempt = 1; attempt <= 3 && !inTheMiddle; ++attempt) {
            const qsizetype stopsBefore = warnings.size();
            Request(dialog, attempt);
            BankTest::UiEventually(
                [&] { return progress->value() >= 10 || warnings.size() > stopsBefore; },
                std::chrono::seconds(30));
            inTheMiddle = warnings.size() == stopsBefore && progress->value() >= 10;
        }
        EXPECT_TRUE(inTheMiddle);
        rejectionsBefore = simulator->Counter("rejections");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
    EXPECT_TRUE(Eventually([&] { return simulator->Counter("rejections") > rejectionsBefore; },
                           std::chrono::seconds(5)));
    EXPECT_EQ(BankTest::BankFramesOf(*app).size(), 1u);

    BankTest::WhenModal([&](QWidget* dialog) {
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        int attempt = 0;
        TakeAWholeDump(dialog, [&] {
            const qsizetype stopsBefore = warnings.size();
            Request(dialog, ++attempt);
            return BankTest::UiEventually(
                       [&] { return ok->isEnabled() || warnings.size() > stopsBefore; },
                       std::chrono::seconds(30)) &&
                   ok->isEnabled();
        });
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kDownload));
    const auto frames = BankTest::BankFramesOf(*app);
    // What the stops said and where the simulator stands, for a failure seen only in whole runs.
    ASSERT_EQ(frames.size(), 2u) << warnings.join(QLatin1Char('\n')).toStdString() << '\n'
                                 << simulator->Command("state");
    EXPECT_EQ(BankTest::DocOf(frames.back()).Bank().MakeImage(), memory);
    // Every stop on the way was reported, never a damaged bank kept.
    for (const QString& warning : warnings) {
        EXPECT_TRUE(warning.startsWith(QStringLiteral("Packet ")) ||
                    warning.startsWith(QStringLiteral("The bulk dump stopped")))
            << warning.toStdString();
    }
}

TEST_F(BankOverJack, UploadMakesTheSimulatorsMemoryEqualToTheBank) {
    BankTest::EditBank(BankTest::DocOf(frame), [](PatchBank& bank) { bank.LoadFactory(); });
    const Bytes image = BankTest::DocOf(frame).Bank().MakeImage();
    // A byte a loaded machine loses on the way spoils that load (the D50 refuses the packet):
    // the test uploads again, as a user would, up to three times.
    bool arrivedWhole = false;
    for (int attempt = 1; attempt <= 3 && !arrivedWhole; ++attempt) {
        BankTest::WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(simulator->Command("load"), "ok load");
            ASSERT_TRUE(BankTest::UiEventually([&] { return !app->Engine().IsSendBusy(); }));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1010")),
                              Qt::LeftButton);
            auto* progress = dialog->findChild<QProgressBar*>(QStringLiteral("1011"));
            ASSERT_TRUE(BankTest::UiEventually([&] { return progress->value() == 136; },
                                               std::chrono::seconds(90)));
        });
        ASSERT_TRUE(frame->RunCommand(cmd::kUpload));
        arrivedWhole = FromHex(simulator->Command("memory")) == image;
    }
    EXPECT_TRUE(arrivedWhole);
    EXPECT_EQ(app->Engine().SuspensionCount(), 0);
    // The factory bank's reverb part is the placeholder: asked at each upload, and confirmed.
    ASSERT_FALSE(confirmations.isEmpty());
    for (const QString& question : confirmations) {
        EXPECT_TRUE(question.contains(QStringLiteral("reverb types 17-32")));
    }
}

TEST_F(BankOverJack, ArrowKeysPutTheFocusedSlotWithItsOverlaysIntoTheSimulator) {
    CVexalDoc& document = BankTest::DocOf(frame);
    document.LoadFactoryPresets();
    CVexalView& view = BankTest::ViewOf(frame);
    view.ReselectCurrentItem();
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        QTest::keyClick(&view, Qt::Key_Down);
        const std::string label = SlotLabel(row) + "        ";
        EXPECT_TRUE(BankTest::UiEventually(
            [&] {
                return IsSlotWithOverlays(simulator->Patch(), document.Bank().At(row), label,
                                          "Factory Pr");
            },
            std::chrono::seconds(20)));
    }
}

TEST_F(BankOverJack, ToggleAndNextPatchKeysMoveTheList) {
    CVexalView& view = BankTest::ViewOf(frame);
    ASSERT_EQ(app->Engine().RemoteTarget(), view.ReceiverId());
    const int start = view.CurrentItem();
    simulator->Command("note 96 64");
    simulator->Command("note 95 64");
    ASSERT_TRUE(BankTest::UiEventually([&] { return view.CurrentItem() == start + 1; },
                                       std::chrono::seconds(20)));
    simulator->Command("note 95 64");
    ASSERT_TRUE(BankTest::UiEventually([&] { return view.CurrentItem() == start + 2; },
                                       std::chrono::seconds(20)));
    simulator->Command("note 93 64"); // Prev Patch
    ASSERT_TRUE(BankTest::UiEventually([&] { return view.CurrentItem() == start + 1; },
                                       std::chrono::seconds(20)));
    simulator->Command("note 96 0"); // toggle released
    simulator->Command("note 95 64");
    BankTest::UiEventually([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(view.CurrentItem(), start + 1);
    // The instrument plays the slot the list moved to.
    EXPECT_TRUE(BankTest::UiEventually(
        [&] {
            const Bytes patch = simulator->Patch();
            return patch.size() == 448 &&
                   DecodeName(patch.data() + 128, 10) == SlotLabel(start + 1) + "        ";
        },
        std::chrono::seconds(20)));
}

TEST_F(BankOverJack, ReadMemoryGivesTheSimulatorsPatchesAndLeavesItsPatchAndProgram) {
    const Bytes memory = NamedMemory();
    LoadSimulator(memory);
    ASSERT_EQ(simulator->Command("select 34"), "ok select 34");
    const Bytes patchBefore = simulator->Patch();
    ASSERT_EQ(patchBefore, Bytes(memory.begin() + 19 * 448, memory.begin() + 20 * 448)); // 34

    BankTest::WhenModal([&](QWidget* dialog) {
        EXPECT_TRUE(
            BankTest::UiEventually([&] { return !dialog->isVisible(); }, std::chrono::seconds(60)));
    });
    ASSERT_TRUE(frame->RunCommand(cmd::kReadMemory));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    const auto frames = BankTest::BankFramesOf(*app);
    ASSERT_EQ(frames.size(), 2u);
    const BankImage image = BankTest::DocOf(frames.back()).Bank().MakeImage();
    EXPECT_EQ(Bytes(image.begin(), image.begin() + 64 * 448),
              Bytes(memory.begin(), memory.begin() + 64 * 448));
    EXPECT_TRUE(Eventually(
        [&] {
            BankTest::ProcessEvents();
            return simulator->State()["program"] == "34" && simulator->Patch() == patchBefore;
        },
        std::chrono::seconds(10)))
        << simulator->Command("state");
}

TEST_F(BankOverJack, ReadMemoryFromASilentD50SaysSoAndMakesNoBank) {
    ASSERT_EQ(simulator->Command("exclusive off"), "ok exclusive off");
    ASSERT_TRUE(frame->RunCommand(cmd::kReadMemory));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("No answer from the D50.")))
        << warnings[0].toStdString();
    EXPECT_EQ(BankTest::BankFramesOf(*app).size(), 1u);
    EXPECT_EQ(simulator->Counter("program_changes"), 0);
}
