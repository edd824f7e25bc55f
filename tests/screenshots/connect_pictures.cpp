// The ways to reach the D50: the question of a first start, and the MIDI page with its search
// and the simulated D50 in the instrument's place; the Controllers page with a few controllers
// learned.

#include "tests/exchange/exchange_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "config/config_controllers.h"
#include "config/config_midi.h"
#include "config/connect_d50_dialog.h"
#include "settings/settings.h"

namespace {

using ConnectPictures = ExchangeTest;

TEST_F(ConnectPictures, FirstStartQuestionAndMidiPage) {
    ConnectD50Dialog question(true);
    question.show();
    ProcessEvents();
    KeepPicture(&question, QStringLiteral("connect-your-d50.png"));

    Settings::Set_midi_Simulated(true);
    Config_Midi page(Engine(), *backend, [] { return std::unique_ptr<MidiBackend>(); });
    page.resize(520, 330);
    page.show();
    ProcessEvents();
    KeepPicture(&page, QStringLiteral("midi-page-without-instrument.png"));

    ControllerAssignments::Write({{1, 74, 13, ControllerMode::Absolute},
                                  {1, 71, 14, ControllerMode::Relative64},
                                  {2, 7, 192 + 13, ControllerMode::Absolute}});
    Config_Controllers controllers(*backend);
    controllers.resize(520, 330);
    controllers.show();
    ProcessEvents();
    KeepPicture(&controllers, QStringLiteral("controllers-page.png"));
}

} // namespace
