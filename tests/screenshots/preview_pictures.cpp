// The audio previews: the Audio page of Configuration with its level, the Library window's
// Record Previews under way, and its View menu with Play Preview and Sounds Like This.

#include "tests/librarywin/library_window_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "config/config_audio.h"
#include "librarywin/record_previews_dialog.h"
#include "settings/settings.h"
#include "tests/audio/instant_instrument.h"

#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>

namespace {

using PreviewPictures = LibraryWindowTest;

class SteadyLevel : public AudioSource {
public:
    double SampleRate() const override { return 48000; }
    void Begin() override {}
    std::vector<float> End() override { return {}; }
    std::size_t Kept() const override { return 0; }
    std::size_t QuietTail() const override { return 0; }
    float TakePeak() override { return 0.3f; }
};

TEST_F(PreviewPictures, AudioPageRecordingAndViewMenu) {
    Settings::Set_audio_Input(QStringLiteral("JACK: D50 simulator audio"));
    Config_Audio page(
        Engine(), nullptr,
        [] {
            return std::vector<std::string>{"JACK: D50 simulator audio", "ALSA: hw:0,0",
                                            "ALSA: hw:1,0"};
        },
        [](const std::string&, std::string&) -> std::unique_ptr<AudioSource> {
            return std::make_unique<SteadyLevel>();
        });
    page.resize(460, 220);
    page.show();
    UiEventually([&] { return page.Meter()->value() > -60; });
    KeepPicture(&page, QStringLiteral("vexal-audio-page.png"));

    Seed({{"GLASS HORIZON"}, {"VELVET DUSK"}, {"POLAR LIGHTS"}, {"SLOW TIDE"}, {"AMBER HAZE"}});
    OpenWindow();
    window->resize(760, 420);
    InstantInstrument instrument;
    RecordPreviewsDialog dialog(DbPath(), {}, instrument, instrument, window.get());
    dialog.show();
    UiEventually([&] { return dialog.Progress()->value() >= 2; }, std::chrono::seconds(30));
    KeepPicture(&dialog, QStringLiteral("vexal-record-previews.png"));
    dialog.SetPaused(true);
    ProcessEvents();
    KeepPicture(&dialog, QStringLiteral("vexal-record-previews-paused.png"));
    dialog.Cancel();
    UiEventually([&] { return !dialog.PauseButton()->isEnabled(); }, std::chrono::seconds(30));
    KeepPicture(&dialog, QStringLiteral("vexal-record-previews-stopped.png"));

    for (QAction* action : window->menuBar()->actions()) {
        if (action->text() == QStringLiteral("&View")) {
            QMenu* menu = action->menu();
            menu->popup(window->mapToGlobal(QPoint(100, 20)));
            ProcessEvents();
            KeepPictureWithPopup(window.get(), menu, QStringLiteral("vexal-library-view-menu.png"));
            menu->close();
        }
    }
}

} // namespace
