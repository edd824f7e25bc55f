#pragma once
// The "Configuration" dialog: six tabs, "MIDI", "File Preferences", "Printing", "Remote
// Control", "Controllers", "Audition" and "Audio". A page is built when its tab is first shown and reads its
// settings then; OK lets every page that was built store its values, Cancel stores nothing. The one
// exception is a change of MIDI device, which the MIDI page stores and puts into effect at once;
// Cancel keeps it.

#include "midi/finder/d50_finder.h"

#include <QDialog>

class Config_Audition;
class Config_Audio;
class Config_Controllers;
class Config_Midi;
class Config_Misc;
class Config_Printing;
class Config_Remote;
class MidiBackend;
class MidiEngine;
class QTabWidget;
class ReceiverRegistry;

class ConfigurationDialog : public QDialog {
    Q_OBJECT
public:
    // The engine is reopened on a device change; its backend lists the devices; the Remote
    // Control page registers with receivers for the notes the engine captures.
    // probeFactory makes the backends of the MIDI page's Find D50.
    ConfigurationDialog(MidiEngine& engine, MidiBackend& backend, ReceiverRegistry& receivers,
                        QWidget* parent = nullptr, D50Finder::BackendFactory probeFactory = {});

    void accept() override;

    QTabWidget* Tabs() const { return m_tabs; }
    // nullptr until the page's tab has been shown.
    Config_Midi* MidiPage() const { return m_midi; }
    Config_Misc* MiscPage() const { return m_misc; }
    Config_Printing* PrintingPage() const { return m_printing; }
    Config_Remote* RemotePage() const { return m_remote; }
    Config_Controllers* ControllersPage() const { return m_controllers; }
    Config_Audition* AuditionPage() const { return m_audition; }
    Config_Audio* AudioPage() const { return m_audio; }

private:
    enum Tab { MidiTab, MiscTab, PrintingTab, RemoteTab, ControllersTab, AuditionTab, AudioTab };
    void CreatePage(int tab);

    MidiEngine& m_engine;
    MidiBackend& m_backend;
    ReceiverRegistry& m_receivers;
    D50Finder::BackendFactory m_probeFactory;
    QTabWidget* m_tabs;
    Config_Midi* m_midi = nullptr;
    Config_Misc* m_misc = nullptr;
    Config_Printing* m_printing = nullptr;
    Config_Remote* m_remote = nullptr;
    Config_Controllers* m_controllers = nullptr;
    Config_Audition* m_audition = nullptr;
    Config_Audio* m_audio = nullptr;
};

// The Configuration command: the dialog, modal over parent, on its first tab.
void RunConfigurationDialog(QWidget* parent, MidiEngine& engine, MidiBackend& backend,
                            ReceiverRegistry& receivers,
                            const D50Finder::BackendFactory& probeFactory = {});
