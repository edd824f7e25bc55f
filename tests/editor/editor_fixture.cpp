#include "tests/editor/editor_fixture.h"

#include "midi/midi_engine.h"
#include "settings/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QThread>

#include <thread>

EditorTest::EditorTest() {
    Settings::Set_midi_InDevice(0);
    Settings::Set_midi_OutDevice(0);
    Settings::Set_midi_D50Channel(1);
    Settings::Set_midi_IpDelay(0);
    Settings::Set_midi_UpdateFrequency(10);

    auto backend = std::make_unique<LoopbackBackend>();
    loopback = backend.get();
    loopback->SetOutputPeer(
        [this](const std::uint8_t* bytes, std::size_t length) { d50.Receive(bytes, length); });
    d50.SetSender([this](const std::uint8_t* bytes, std::size_t length) {
        loopback->InjectInput(bytes, length);
    });
    app = std::make_unique<CVexalApp>(std::move(backend));
    app->SetQuitHandler([] {});
    app->AddDocumentKinds();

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
    app.reset();
    d50.SetSender(nullptr);
    AppMessages::SetHooks({});
    FileDialogs::SetHooks({});
}

CEditD50Frame* EditorTest::NewPatchWindow() {
    Document* document = app->OpenPatch();
    EXPECT_NE(document, nullptr);
    if (!document) {
        return nullptr;
    }
    auto* frame = static_cast<CEditD50Frame*>(document->Frame());
    Activate(frame);
    return frame;
}

std::size_t EditorTest::PatchDocumentCount() const {
    return app->PatchTemplate()->Documents().size();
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
    app->Engine().Open();
    ASSERT_TRUE(app->Engine().IsOutputOpen());
    ASSERT_TRUE(app->Engine().IsInputOpen());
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
