#include "tests/bank/bank_fixture.h"

#include "bank/bank_template.h"
#include "framework/document_template.h"
#include "settings/settings.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <thread>

QStringList LabelTexts(QWidget* dialog) {
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts;
}

BankTestBase::BankTestBase() {
    Settings::Set_midi_InDevice(0);
    Settings::Set_midi_OutDevice(0);
    Settings::Set_midi_D50Channel(1);
    Settings::Set_midi_IpDelay(0);
    Settings::Set_midi_UpdateFrequency(10);
    Settings::Set_file_LastDir(files.path());
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));

    AppMessages::Hooks hooks{[this](QWidget*, const QString& text) { warnings.append(text); },
                             [this](QWidget*, const QString& question) {
                                 questions.append(question);
                                 return saveAnswer;
                             },
                             [this](QWidget*, const QString& question) {
                                 confirmations.append(question);
                                 return confirmAnswer;
                             },
                             [this](QWidget*, const QString& question) {
                                 offers.append(question);
                                 return offerAnswer;
                             }};
    hooks.information = [this](QWidget*, const QString& text) { informations.append(text); };
    AppMessages::SetHooks(hooks);
    FileDialogs::SetHooks({[this](const FileDialogRequest& request) {
                               openRequests.push_back(request);
                               return openAnswer;
                           },
                           [this](const FileDialogRequest& request) {
                               saveRequests.push_back(request);
                               return saveAnswerPath;
                           }});
}

BankTestBase::~BankTestBase() {
    ProcessEvents();
    AppMessages::SetHooks({});
    FileDialogs::SetHooks({});
}

std::vector<CVexalFrame*> BankTestBase::FramesOf(const DocumentTemplate* bankKind) {
    std::vector<CVexalFrame*> frames;
    if (bankKind) {
        for (Document* document : bankKind->Documents()) {
            if (auto* frame = FrameOf(document)) {
                frames.push_back(frame);
            }
        }
    }
    return frames;
}

void BankTestBase::EditBank(CVexalDoc& document, const std::function<void(PatchBank&)>& edit) {
    PatchBank bank = document.Bank();
    edit(bank);
    document.ReplaceBank(bank);
}

CVexalFrame* BankTestBase::FrameOf(Document* document) {
    return document ? dynamic_cast<CVexalFrame*>(document->Frame()) : nullptr;
}

void BankTestBase::Activate(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ProcessEvents();
}

void BankTestBase::ProcessEvents() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool BankTestBase::UiEventually(const std::function<bool()>& check,
                                std::chrono::milliseconds timeout) {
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

std::size_t BankTestBase::NewPacketsWhenQuiet() {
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

void BankTestBase::WhenModal(const std::function<void(QWidget* dialog)>& action) {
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

QString BankTestBase::FilePath(const QString& name) const {
    return files.path() + QLatin1Char('/') + name;
}

QString BankTestBase::WriteFile(const QString& name, const QByteArray& bytes) const {
    const QString path = FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QByteArray BankTestBase::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

CVexalDoc* TestOpener::OpenBank(const QString& path) {
    return bankKind ? static_cast<CVexalDoc*>(bankKind->OpenDocumentFile(path)) : nullptr;
}

CEditD50Doc* TestOpener::OpenPatch(const QString& path) {
    return patchKind ? static_cast<CEditD50Doc*>(patchKind->OpenDocumentFile(path)) : nullptr;
}

CVexalDoc* TestOpener::OpenKeptBank(const QString& title, const PatchBank& bank) {
    CVexalDoc* document = OpenBank();
    if (document) {
        document->LoadKeptBank(title, bank);
    }
    return document;
}

CVexalDoc* TestOpener::OpenNewBank(const QString& title, const PatchBank& bank) {
    newBanks.emplace_back(title, bank);
    return OpenKeptBank(title, bank);
}

CEditD50Doc* TestOpener::OpenPatchFromRecord(const PatchRecord& record, const PatchBank* /*bank*/) {
    patchesFromSlots.push_back(record);
    return nullptr;
}

BankWindowTest::BankWindowTest()
    : loopback(std::make_unique<SimulatedLoopbackBackend>()),
      engine(std::make_unique<MidiEngine>(*loopback, poster)),
      settingsFeed(std::make_unique<MidiSettingsFeed>(*engine)),
      bankKind(MakeBankTemplate(Services())) {
    backend = loopback.get();
    opener.bankKind = bankKind.get();
}

BankWindowTest::~BankWindowTest() {
    // Windows go first: their views and documents still reach the engine and the registry.
    for (DocumentTemplate* kind : {bankKind.get(), patchKind.get()}) {
        if (kind) {
            for (Document* document : kind->Documents()) {
                delete document->Frame();
            }
        }
    }
    ProcessEvents();
    bankKind.reset();
    patchKind.reset();
    engine.reset();
}

bool BankWindowTest::Start() {
    CVexalFrame* first = NewBankWindow();
    if (!first) {
        return false;
    }
    engine->Open();
    first->UpdateCommandUI();
    ProcessEvents();
    return true;
}

CVexalFrame* BankWindowTest::NewBankWindow(const QString& path) {
    return FrameOf(opener.OpenBank(path));
}

BankTest::BankTest() {
    auto simulated = std::make_unique<SimulatedLoopbackBackend>();
    backend = simulated.get();
    app = std::make_unique<CVexalApp>(std::move(simulated));
    app->SetQuitHandler([this] { ++quitRequests; });
}

BankTest::~BankTest() {
    app.reset();
}

bool BankTest::Start(const QStringList& startFiles) {
    const bool started = app->InitInstance(startFiles);
    ProcessEvents();
    return started;
}

std::vector<CVexalFrame*> BankTest::BankFramesOf(const CVexalApp& app) {
    return FramesOf(app.BankTemplate());
}
