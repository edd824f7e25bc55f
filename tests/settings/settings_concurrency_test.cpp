#include "settings/settings.h"
#include "temp_settings_home.h"

#include <QDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 4;
constexpr int kRounds = 20;

// The UI thread, the streaming worker and the MIDI callbacks all use the store at once: each
// thread here keeps a value of its own, all of them fight over one shared value, and all read
// the typed settings the engine reads per event.
TEST(SettingsConcurrency, ParallelReadersAndWritersLoseNothing) {
    TempSettingsHome home;
    Settings::Set_midi_IpDelay(7);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            const QString own = QStringLiteral("conc_%1").arg(t);
            for (int round = 1; round <= kRounds; ++round) {
                Settings::SetInt(Settings::kSubkey19, own, round);
                if (Settings::GetInt(Settings::kSubkey19, own, -5) != round) {
                    ++mismatches;
                }
                Settings::SetString(Settings::kSubkey12, own, QString(round, QLatin1Char(',')));
                if (Settings::GetString(Settings::kSubkey12, own, "?") !=
                    QString(round, QLatin1Char(','))) {
                    ++mismatches;
                }
                Settings::SetInt(Settings::kSubkey10, "shared", t * 1000 + round);
                const int shared = Settings::GetInt(Settings::kSubkey10, "shared", -5);
                if (shared < 1 || shared % 1000 > kRounds) {
                    ++mismatches;
                }
                if (Settings::midi_IpDelay() != 7 || Settings::rctrl_Toggle() != 96) {
                    ++mismatches;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_EQ(mismatches.load(), 0);
    home.ReopenFromCopy();
    for (int t = 0; t < kThreads; ++t) {
        const QString own = QStringLiteral("conc_%1").arg(t);
        EXPECT_EQ(Settings::GetInt(Settings::kSubkey19, own, -5), kRounds) << t;
        EXPECT_EQ(Settings::GetString(Settings::kSubkey12, own, "?"),
                  QString(kRounds, QLatin1Char(',')))
            << t;
    }
    EXPECT_EQ(Settings::GetInt(Settings::kSubkey10, "shared", -5) % 1000, kRounds);
    EXPECT_EQ(home.TakeReports(), QStringList());
}

// A MIDI thread may hit a failure while the UI thread installs its reporter.
TEST(SettingsConcurrency, ReporterCanBeReplacedWhileOtherThreadsReport) {
    TempSettingsHome home;
    ASSERT_TRUE(QDir().mkpath(home.IniPath()));
    std::atomic<int> otherReports{0};
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        while (!stop) {
            Settings::SetErrorReporter([&](const QString&) { ++otherReports; });
            Settings::SetErrorReporter([&](const QString&) { ++otherReports; });
        }
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 2; ++t) {
        readers.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                EXPECT_EQ(Settings::midi_IpDelay(), -1);
            }
        });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(otherReports.load() + home.TakeReports().size(), 400);
}

} // namespace
