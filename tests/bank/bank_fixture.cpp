#include "tests/bank/bank_fixture.h"

#include "app/framework/document_template.h"
#include "settings/settings.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <thread>

BankTest::BankTest() {
    Settings::Set_midi_InDevice(0);
    Settings::Set_midi_OutDevice(0);
    Settings::Set_midi_D50Channel(1);
    Settings::Set_midi_IpDelay(0);
    Settings::Set_midi_UpdateFrequency(10);
    Settings::Set_file_LastDir(files.path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    auto loopback = std::make_unique<SimulatedLoopbackBackend>();
    backend = loopback.get();
    app = std::make_unique<CVexalApp>(std::move(loopback));
    app->SetQuitHandler([this] { ++quitRequests; });

    AppMessages::SetHooks({[this](QWidget*, const QString& text) { warnings.append(text); },
                           [this](QWidget*, const QString& question) {
                               questions.append(question);
                               return saveAnswer;
                           },
                           [this](QWidget*, const QString& question) {
                               confirmations.append(question);
                               return confirmAnswer;
                           }});
    FileDialogs::SetHooks({[this](const FileDialogRequest& request) {
                               openRequests.push_back(request);
                               return openAnswer;
                           },
                           [this](const FileDialogRequest& request) {
                               saveRequests.push_back(request);
                               return saveAnswerPath;
                           }});
}

BankTest::~BankTest() {
    app.reset();
    ProcessEvents();
    AppMessages::SetHooks({});
    FileDialogs::SetHooks({});
}

bool BankTest::Start(const QStringList& startFiles) {
    const bool started = app->InitInstance(startFiles);
    ProcessEvents();
    return started;
}

std::vector<CVexalFrame*> BankTest::BankFramesOf(const CVexalApp& app) {
    std::vector<CVexalFrame*> frames;
    if (DocumentTemplate* kind = app.BankTemplate()) {
        for (Document* document : kind->Documents()) {
            if (auto* frame = FrameOf(document)) {
                frames.push_back(frame);
            }
        }
    }
    return frames;
}

CVexalFrame* BankTest::FrameOf(Document* document) {
    return document ? dynamic_cast<CVexalFrame*>(document->Frame()) : nullptr;
}

void BankTest::Activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ProcessEvents();
}

void BankTest::ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool BankTest::UiEventually(const std::function<bool()>& check, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!check()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        ProcessEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::size_t BankTest::NewPacketsWhenQuiet() {
    // Three quiet streaming periods (100 ms each) in a row: nothing is left to send.
    std::size_t count = backend->SentCount();
    int quietPeriods = 0;
    while (quietPeriods < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ProcessEvents();
        const std::size_t now = backend->SentCount();
        quietPeriods = now == count ? quietPeriods + 1 : 0;
        count = now;
    }
    const std::size_t fresh = count - m_sentSeen;
    m_sentSeen = count;
    return fresh;
}

void BankTest::WhenModal(const std::function<void(QWidget* dialog)>& action) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start();
}

QString BankTest::FilePath(const QString& name) const {
    return files.path() + QLatin1Char('/') + name;
}

QString BankTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QByteArray BankTest::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}
