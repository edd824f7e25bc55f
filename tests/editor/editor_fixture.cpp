#include "tests/editor/editor_fixture.h"

#include "editor/controllers/controller_desk.h"
#include "editor/patch_template.h"
#include "midi/midi_engine.h"
#include "midi/qt/qt_message_poster.h"
#include "midi/receiver_registry.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <thread>

EditorTest::EditorTest(Services services) {
    Settings::Set_midi_InDevice(0);
    Settings::Set_midi_OutDevice(0);
    Settings::Set_midi_D50Channel(1);
    Settings::Set_midi_IpDelay(0);
    Settings::Set_midi_UpdateFrequency(10);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    auto backend = std::make_unique<LoopbackBackend>();
    loopback = backend.get();
    loopback->SetOutputPeer(
        [this](const std::uint8_t* bytes, std::size_t length) { d50.Receive(bytes, length); });
    d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
        loopback->InjectInput(bytes, length);
    });
    if (services == Services::Application) {
        m_app = std::make_unique<CVexalApp>(std::move(backend));
        m_app->SetQuitHandler([] {});
        m_app->AddDocumentKinds();
    } else {
        m_backend = std::move(backend);
        m_receivers = std::make_unique<ReceiverRegistry>();
        m_poster = std::make_unique<QtMessagePoster>(*m_receivers);
        m_engine = std::make_unique<MidiEngine>(*m_backend, *m_poster);
        m_settingsFeed = std::make_unique<MidiSettingsFeed>(*m_engine);
        m_controllers = std::make_unique<ControllerDesk>(*m_engine, *m_receivers);
        m_host = std::make_unique<FrameworkHost>();
        m_opener = std::make_unique<PatchOnlyOpener>();
        m_patchKind = MakePatchTemplate({*m_host, *m_opener, *m_engine, *m_engine, *m_receivers,
                                         partners, m_controllers.get()});
        m_opener->patchKind = m_patchKind.get();
    }

    AppMessages::SetHooks({[this](QWidget*, const QString& text) { warnings.append(text); },
                           [this](QWidget*, const QString& question) {
                               questions.append(question);
                               return saveAnswer;
                           }});
    FileDialogs::SetHooks({[this](const FileDialogRequest& request) {
                               lastOpenRequest = request;
                               return openAnswer;
                           },
                           [this](const FileDialogRequest& request) {
                               lastSaveRequest = request;
                               return saveAnswerPath;
                           }});
}

EditorTest::~EditorTest() {
    if (m_app) {
        m_app.reset();
    } else {
        // Windows first: their views and documents still reach the engine and the registry.
        for (Document* document : m_patchKind->Documents()) {
            delete document->Frame();
        }
        m_patchKind.reset();
        m_controllers.reset();
        m_settingsFeed.reset();
        m_engine.reset();
    }
    d50.SetSender(nullptr);
    AppMessages::SetHooks({});
    FileDialogs::SetHooks({});
}

MidiEngine& EditorTest::Engine() const {
    return m_app ? m_app->Engine() : *m_engine;
}

FrameworkHost& EditorTest::Host() const {
    return m_app ? static_cast<FrameworkHost&>(*m_app) : *m_host;
}

DocumentOpener& EditorTest::Opener() const {
    return m_app ? static_cast<DocumentOpener&>(*m_app) : *m_opener;
}

DocumentTemplate& EditorTest::PatchKind() const {
    return m_app ? *m_app->PatchTemplate() : *m_patchKind;
}

ControllerDesk& EditorTest::Controllers() const {
    return m_app ? *m_app->Controllers() : *m_controllers;
}

CEditD50Frame* EditorTest::NewPatchWindow() {
    Document* document = Opener().OpenPatch();
    EXPECT_NE(document, nullptr);
    if (!document) {
        return nullptr;
    }
    auto* frame = static_cast<CEditD50Frame*>(document->Frame());
    Activate(frame);
    return frame;
}

std::size_t EditorTest::PatchDocumentCount() const {
    return PatchKind().Documents().size();
}

void EditorTest::Activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ProcessEvents();
}

void EditorTest::ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void EditorTest::OpenMidi() {
    Engine().Open();
    ASSERT_TRUE(Engine().IsOutputOpen());
    ASSERT_TRUE(Engine().IsInputOpen());
    NewPacketsWhenQuiet();
}

std::size_t EditorTest::NewPacketsWhenQuiet() {
    // Three quiet streaming periods (100 ms each) in a row: nothing is left to send.
    std::size_t count = loopback->SentCount();
    int quietPeriods = 0;
    while (quietPeriods < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ProcessEvents();
        const std::size_t now = loopback->SentCount();
        quietPeriods = now == count ? quietPeriods + 1 : 0;
        count = now;
    }
    const std::size_t fresh = count - m_packetsSeen;
    m_packetsSeen = count;
    return fresh;
}

QString EditorTest::Leaf(CEditD50Frame* frame, int index) {
    QTreeWidgetItem* leaf = ViewOf(frame).LeafItem(index);
    return leaf ? leaf->text(0) : QString();
}
