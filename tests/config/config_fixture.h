#pragma once
// A configuration dialog's surroundings for one test: a private settings store, a loopback MIDI
// service with two inputs and three outputs, and an engine that posts through a registry on the
// UI thread, as in the application.

#include "midi/backends/loopback/loopback_backend.h"
#include "midi/midi_engine.h"
#include "midi/qt/qt_message_poster.h"
#include "midi/receiver_registry.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "temp_settings_home.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

class ConfigFixture : public ::testing::Test {
protected:
    ConfigFixture() {
        backend.SetInputDevices({"In A", "In B"});
        backend.SetOutputDevices({"Out A", "Out B", "Out C"});
        engine.SetErrorHook([this](const std::string& message) {
            engineErrors.append(QString::fromStdString(message));
        });
    }

    // Plays a key on the MIDI input and lets the posted messages arrive.
    void PlayNote(int note, int velocity = 100) {
        backend.InjectInput(std::vector<std::uint8_t>{0x90, static_cast<std::uint8_t>(note),
                                                      static_cast<std::uint8_t>(velocity)});
        ASSERT_TRUE(backend.WaitInputIdle());
        QCoreApplication::processEvents();
    }

    TempSettingsHome home;
    LoopbackBackend backend;
    ReceiverRegistry receivers;
    QtMessagePoster poster{receivers};
    MidiEngine engine{backend, poster};
    // A fresh store, whose defaults are the engine's: reading them all would store them, and the
    // tests check that only what the dialog stores is there.
    MidiSettingsFeed settingsFeed{engine, MidiSettingsFeed::Start::KeepEngine};
    QStringList engineErrors;
};
