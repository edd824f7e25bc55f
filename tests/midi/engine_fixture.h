#pragma once
// An engine on the loopback backend with a private settings store and a recording poster.

#include "midi/backends/loopback/loopback_backend.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"
#include "tests/midi/recording_poster.h"
#include "tests/settings/temp_settings_home.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class EngineTest : public ::testing::Test {
protected:
    static constexpr ReceiverHandle kDialog = 7;
    static constexpr ReceiverHandle kOther = 8;

    EngineTest() {
        // Written, not left to defaults, so that a test never depends on the store it gets.
        Settings::Set_midi_InDevice(0);
        Settings::Set_midi_OutDevice(0);
        Settings::Set_midi_D50Channel(1);
        Settings::Set_midi_IpDelay(0);
        Settings::Set_midi_UpdateFrequency(10);
        engine = std::make_unique<MidiEngine>(backend, poster);
        feed = std::make_unique<MidiSettingsFeed>(*engine);
        engine->SetErrorHook([this](const std::string& message) { errors.push_back(message); });
    }

    ~EngineTest() override {
        feed.reset();
        engine.reset();
    }

    // Opens and keeps the worker away from the send ring until a test resumes it.
    void OpenSuspended() {
        engine->SuspendStreaming();
        engine->Open();
    }

    TempSettingsHome home; // first: outlives the engine and the feed that reads settings
    LoopbackBackend backend;
    RecordingPoster poster;
    std::vector<std::string> errors;
    std::unique_ptr<MidiEngine> engine;
    std::unique_ptr<MidiSettingsFeed> feed; // the settings the tests store reach the engine
};

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int value : values) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}
