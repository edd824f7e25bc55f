#pragma once
// Hands the engine the settings it runs on (and the controllers Learn Controller assigned): the
// whole snapshot when made, and then each of them again whenever it is stored through Settings, on
// the storing thread (the UI thread in the program), so that the engine's own threads never read
// the settings store.

#include "midi/midi_engine.h"
#include "midi/midi_options.h"
#include "settings/setting_keys.h"

#include <mutex>

// The engine's options as the settings store holds them now.
MidiOptions ReadMidiOptions();

class MidiSettingsFeed {
public:
    enum class Start {
        ReadStore,  // applies ReadMidiOptions at once
        KeepEngine, // the engine's options stand until a setting is stored: for an owner that
                    // applied them itself, or whose store holds only defaults and must stay so
    };

    // The engine must outlive the feed.
    explicit MidiSettingsFeed(MidiEngine& engine, Start start = Start::ReadStore);
    ~MidiSettingsFeed();
    MidiSettingsFeed(const MidiSettingsFeed&) = delete;
    MidiSettingsFeed& operator=(const MidiSettingsFeed&) = delete;

private:
    void OnStored(const SettingKey& key);
    // The controllers Learn Controller assigned, which the keyboard thru keeps to itself.
    void ApplyLearnedControllers();

    MidiEngine& m_engine;
    std::mutex m_mutex; // one change at a time from the engine's options to the engine
    int m_listener;
};
