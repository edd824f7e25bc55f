// CVexalApp::InitInstance and AddDocumentKinds: the start-up steps that need every document kind.

#include "app/app_commands.h"
#include "app/vexal_app.h"
#include "bank/bank_services.h"
#include "bank/bank_template.h"
#include "config/connect_on_first_start.h"
#include "config/find_d50_command.h"
#include "editor/controllers/controller_desk.h"
#include "editor/instrument/instrument_edit_listener.h"
#include "editor/morph/program_patch_partners.h"
#include "editor/patch_services.h"
#include "editor/patch_template.h"
#include "framework/app_messages.h"
#include "framework/document_template.h"
#include "librarywin/instrument_keeper.h"
#include "librarywin/library_preview_play.h"
#include "midi/midi_engine.h"
#include "settings/settings.h"
#include "settings/user_factory_dump.h"

#include <QMetaObject>
#include <QObject>

void CVexalApp::AddDocumentKinds() {
    // The patch kind first: a file whose extension matches no kind opens as a patch.
    auto partners =
        std::make_shared<ProgramPatchPartners>([this] { return OpenDocuments(); }, m_library);
    m_patchPartners = partners;
    if (!m_controllers) {
        auto desk = std::make_unique<ControllerDesk>(Engine(), Receivers());
        m_controllers = desk.get();
        m_controllerDesk = std::move(desk);
    }
    if (!m_instrumentEdits) {
        m_instrumentEdits = std::make_unique<InstrumentEditListener>(
            Engine(), Receivers(), [this] { return m_controllers->PatchDocument(); });
    }
    AddDocTemplate(
        MakePatchTemplate({*this, *this, Engine(), Engine(), Receivers(), *partners, m_controllers,
                           &Engine().Player(), [this] { return OpenDocuments(); }}));
    AddDocTemplate(MakeBankTemplate({*this, *this, Engine(), Receivers(), FindD50Offer(),
                                     [this](const PatchBank& bank, DocumentFrame* frame) {
                                         KeepDownloadedBank(m_library, bank, frame);
                                     },
                                     SimulatedPanel(), &m_toneNameOverlay, &m_library,
                                     /* sortKeys: the library's */ nullptr,
                                     [this](const d50::PatchData& patch) {
                                         if (Settings::midi_Simulated()) {
                                             PlayLibraryPreview(m_library, PreviewPlayer(), patch);
                                         }
                                     }}));
}

bool CVexalApp::InitInstance(const QStringList& files) {
    // Before the first window: every new bank takes the factory bank's reverb part. A file the
    // user put there but that cannot be used is said once, rather than silently ignored.
    QString factoryProblem;
    if (!InstallUserFactoryDump(&factoryProblem) && !factoryProblem.isEmpty()) {
        AppMessages::Warning(nullptr, factoryProblem);
    }

    AddDocumentKinds();
    InstallAppCommands(*this);

    bool opened = false;
    for (const QString& file : files) {
        opened = OpenDocumentFile(file) != nullptr || opened;
    }
    // A file declined or unreadable (its message has been shown) leaves the user the window a
    // start without files gives, rather than a program that ends without a word.
    if (!opened && OpenBank() == nullptr) {
        return false;
    }

    // MIDI last: the first window exists before any device is opened or any message box about
    // a missing device appears. Until a port was ever chosen, the user is asked how to reach
    // the D50 rather than told that a port nobody chose does not open.
    if (m_offerConnection) {
        QMetaObject::invokeMethod(
            m_queue.get(), [this] { ConnectOnFirstStart(Reach()); }, Qt::QueuedConnection);
        UpdateAllCommandUI();
        return true;
    }
    Engine().Open();
    FollowControllerPort();
    FollowKeyboardPort();
    UpdateAllCommandUI();
    // Over the first window, once it shows.
    QMetaObject::invokeMethod(
        m_queue.get(), [this] { OfferKeptOriginalAtStart(Reach()); }, Qt::QueuedConnection);
    return true;
}
