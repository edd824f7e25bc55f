#include "app/vexal_app.h"

#include "app/midi_backend_factory.h"
#include "app/single_instance.h"
#include "audio/preview_output.h"
#include "bank/bank_import.h"
#include "bank/vexal_doc.h"
#include "codec/file_layout.h"
#include "editor/edit_d50_doc.h"
#include "editor/patch_from_record.h"
#include "framework/app_messages.h"
#include "framework/document.h"
#include "framework/document_frame.h"
#include "framework/document_template.h"
#include "framework/document_view.h"
#include "library/library.h"
#include "librarywin/library_window.h"
#include "midi/controller_port.h"
#include "midi/keyboard_port.h"
#include "midi/midi_engine.h"
#include "midi/qt/qt_message_poster.h"
#include "midi/receiver_registry.h"
#include "midi/settings_feed/midi_settings_feed.h"
#include "model/patch_record.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include <cstdio>
#include <optional>
#include <utility>

namespace {

QString AbsolutePath(const QString& path) {
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

void QuitEventLoop() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                              Qt::QueuedConnection);
}

} // namespace

CVexalApp::CVexalApp(std::unique_ptr<MidiBackend> backend)
    : m_receivers(std::make_unique<ReceiverRegistry>()),
      m_poster(std::make_unique<QtMessagePoster>(*m_receivers)), m_backend(std::move(backend)),
      m_engine(std::make_unique<MidiEngine>(*m_backend, *m_poster)),
      m_offerConnection(!Settings::midi_PortsChosen() && !Settings::midi_Simulated()),
      m_settingsFeed(std::make_unique<MidiSettingsFeed>(*m_engine)),
      m_controllerPort(std::make_unique<ControllerPort>(*m_engine, ProbeBackendFactory())),
      m_keyboardPort(std::make_unique<KeyboardPort>(*m_engine, ProbeBackendFactory())),
      m_queue(std::make_unique<QObject>()) {
    // The program ends with its last window.
    SetQuitHandler(QuitEventLoop);
    m_engine->SetErrorHook([this](const std::string& message) {
        AppMessages::ReportProblem(QString::fromStdString(message), FindD50Offer());
    });
    m_simulatedListener = Settings::AddChangeListener([this](const SettingKey& key) {
        if (key == SettingKeys::midi_Simulated) {
            FollowSimulatedSetting();
        }
        if (key == SettingKeys::ctl_InDevice || key == SettingKeys::midi_InDevice) {
            FollowControllerPort();
        }
        if (key == SettingKeys::kbd_InDevice || key == SettingKeys::midi_InDevice) {
            FollowKeyboardPort();
        }
    });
    // A settings store that cannot be written may be found by a worker thread; the box must
    // come up on the UI thread, and only once while it is shown. Queued also on the UI thread:
    // the failing call may be deep inside a window's own work.
    Settings::SetErrorReporter([](const QString& message) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [message] { AppMessages::ReportProblem(message); },
            Qt::QueuedConnection);
    });
}

CVexalApp::~CVexalApp() {
    SetQuitHandler(nullptr);
    Settings::RemoveChangeListener(m_simulatedListener);
    // Before the engine it plays through; an add it runs is cancelled and waited for.
    delete m_libraryWindow.data();
    // Windows go first: their views and documents still reach the engine and the registry.
    for (DocumentTemplate* kind : Templates()) {
        for (Document* document : kind->Documents()) {
            delete document->Frame();
        }
    }
    m_templates.clear();
    m_instrumentEdits.reset(); // before the desk it asks for the patch window
    m_controllerDesk.reset();
    m_controllerPort.reset();
    m_keyboardPort.reset();
    m_engine.reset();
    Settings::SetErrorReporter([](const QString& message) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    });
}

void CVexalApp::AddDocTemplate(std::unique_ptr<DocumentTemplate> kind) {
    m_templates.push_back(std::move(kind));
}

DocumentTemplate* CVexalApp::BankTemplate() const {
    for (const auto& kind : m_templates) {
        if (kind->Resource() == res::kBankResource) {
            return kind.get();
        }
    }
    return nullptr;
}

DocumentTemplate* CVexalApp::PatchTemplate() const {
    for (const auto& kind : m_templates) {
        if (kind->Resource() == res::kPatchResource) {
            return kind.get();
        }
    }
    return nullptr;
}

std::vector<DocumentTemplate*> CVexalApp::Templates() const {
    std::vector<DocumentTemplate*> kinds;
    for (const auto& kind : m_templates) {
        kinds.push_back(kind.get());
    }
    return kinds;
}

std::vector<Document*> CVexalApp::OpenDocuments() const {
    std::vector<Document*> documents;
    for (const auto& kind : m_templates) {
        const std::vector<Document*> ofKind = kind->Documents();
        documents.insert(documents.end(), ofKind.begin(), ofKind.end());
    }
    return documents;
}

void CVexalApp::BringToFront(Document& document) {
    DocumentFrame* frame = document.Frame();
    if (!frame) {
        return;
    }
    if (frame->isMinimized()) {
        frame->showNormal();
    }
    frame->show();
    frame->raise();
    frame->activateWindow();
}

Document* CVexalApp::OpenOrActivate(DocumentTemplate& kind, const QString& path) {
    // Paths are kept absolute, so "bank.d50" and "/home/u/bank.d50" are the same file here.
    const QString absolute = AbsolutePath(path);
    if (!absolute.isEmpty()) {
        for (Document* document : kind.Documents()) {
            if (document->PathName() == absolute && !document->IsModified() && document->Frame()) {
                BringToFront(*document);
                return document;
            }
        }
    }
    return kind.OpenDocumentFile(absolute);
}

CVexalDoc* CVexalApp::OpenBank(const QString& path) {
    DocumentTemplate* kind = BankTemplate();
    // The bank kind makes bank documents only (AddDocumentKinds).
    return kind ? static_cast<CVexalDoc*>(OpenOrActivate(*kind, path)) : nullptr;
}

CEditD50Doc* CVexalApp::OpenPatch(const QString& path) {
    DocumentTemplate* kind = PatchTemplate();
    return kind ? static_cast<CEditD50Doc*>(OpenOrActivate(*kind, path)) : nullptr;
}

CVexalDoc* CVexalApp::OpenKeptBank(const QString& title, const PatchBank& bank) {
    CVexalDoc* document = OpenBank();
    if (document) {
        document->LoadKeptBank(title, bank);
    }
    return document;
}

CVexalDoc* CVexalApp::OpenNewBank(const QString& title, const PatchBank& bank) {
    CVexalDoc* document = OpenKeptBank(title, bank);
    if (document) {
        document->SetModifiedFlag(true);
    }
    return document;
}

CEditD50Doc* CVexalApp::OpenPatchFromRecord(const PatchRecord& record, const PatchBank* bank) {
    CEditD50Doc* document = OpenPatch();
    if (document) {
        LoadPatchRecord(*document, record, bank);
    }
    return document;
}

Document* CVexalApp::OpenDocumentFile(const QString& path) {
    const QString absolute = AbsolutePath(path);
    for (DocumentTemplate* kind : Templates()) {
        for (Document* document : kind->Documents()) {
            if (!absolute.isEmpty() && document->PathName() == absolute && document->Frame()) {
                BringToFront(*document);
                return document;
            }
        }
    }
    if (m_templates.empty()) {
        return nullptr;
    }
    DocumentTemplate* chosen = m_templates.front().get();
    for (DocumentTemplate* kind : Templates()) {
        if (kind->MatchesExtension(absolute)) {
            chosen = kind;
            break;
        }
    }
    const DocumentTemplate::OpenedFile opened = chosen->OpenFile(absolute);
    // A file opened as the other kind or imported into a new bank has been opened too, as far
    // as the command line goes.
    return opened.document ? opened.document : opened.openedInstead;
}

CVexalApp::ForeignFile CVexalApp::TakeForeignFile(QWidget* parent, const QString& path) {
    const D50FileRead read = ReadD50File(path);
    if (!read.problem.isEmpty()) {
        AppMessages::Warning(parent, read.problem);
        return {true, nullptr};
    }
    // A dump saved by another program under any name opens as the kind its bytes are, on its
    // path, so Save writes it back where it came from. Neither kind's reader refuses its own
    // layout, so this never comes back here.
    if (read.layout == dt1::FileLayout::BankFile && BankTemplate()) {
        return {true, OpenBank(path)};
    }
    if (read.layout == dt1::FileLayout::PatchFile && PatchTemplate()) {
        return {true, OpenPatch(path)};
    }
    if (!read.contents) {
        return {};
    }
    // Nothing is lost whichever the answer, so Enter takes the offer.
    if (AppMessages::Offer(parent, ImportQuestion(path, read.contents->PatchCount()))) {
        return {true, ImportIntoNewBank(*this, parent, path, *read.contents)};
    }
    return {true, nullptr};
}

bool CVexalApp::OnOpenCommand(const QString& commandText) {
    const std::optional<QString> path = SingleInstance::PathOfOpenCommand(commandText);
    return path && OpenDocumentFile(*path) != nullptr;
}

bool CVexalApp::SaveAllModified() {
    for (DocumentTemplate* kind : Templates()) {
        for (Document* document : kind->Documents()) {
            if (!document->SaveModified()) {
                return false;
            }
        }
    }
    return true;
}

void CVexalApp::CloseAllDocuments() {
    for (DocumentTemplate* kind : Templates()) {
        for (Document* document : kind->Documents()) {
            document->OnCloseDocument();
        }
    }
}

PreviewOutput& CVexalApp::PreviewPlayer() {
    if (!m_previewPlayer) {
        m_previewPlayer = std::make_unique<AudioPlayer>();
    }
    return *m_previewPlayer;
}

void CVexalApp::ShowLibraryWindow() {
    if (!m_libraryWindow) {
        m_libraryWindow = new LibraryWindow({*this, *this, *m_engine, &m_library, &PreviewPlayer()},
                                            m_library.Path());
        m_libraryWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (m_libraryWindow->isMinimized()) {
        m_libraryWindow->showNormal();
    }
    m_libraryWindow->show();
    m_libraryWindow->raise();
    m_libraryWindow->activateWindow();
}

LibraryWindow* CVexalApp::LibraryWindowIfOpen() const {
    return m_libraryWindow.data();
}

void CVexalApp::CloseLibraryWindow() {
    if (m_libraryWindow) {
        m_libraryWindow->close(); // deleted on close
    }
}

void CVexalApp::UpdateAllCommandUI() {
    for (DocumentTemplate* kind : Templates()) {
        for (Document* document : kind->Documents()) {
            if (DocumentFrame* frame = document->Frame()) {
                frame->UpdateCommandUI();
            }
        }
    }
}
