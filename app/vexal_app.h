#pragma once
// The application object: the one MidiEngine and the receivers of its posted messages, the two
// document kinds, opening bank and patch windows for the rest of the program, the live view
// count that ends the program with its last window, the last activated view, and the
// application-wide commands (New bank, New patch, Exit, Configuration, Help, About).
// UI thread only. Windows know it only through the services it offers them (FrameworkHost,
// DocumentOpener, the engine's interfaces).
//
// It is part of the vexal_app library, above the document kinds, which know it only through
// the services it hands them (FrameworkHost, DocumentOpener, LibraryAccess, the engine's
// interfaces). The features live with the windows and dialogs they belong to; this object makes
// the one instance of each service and wires them.
//
// Open a foreign file (a bank or patch dump under another name, patches in another layout):
//   CVexalApp::OpenDocumentFile             the kind by extension, else the first kind
//   -> DocumentTemplate::OpenFile           a new document of that kind reads the file
//   -> Document::OnOpenDocument             its ReadFromBytes refuses the bytes
//   -> Document::OfferForeignFile
//   -> CVexalApp::TakeForeignFile           ReadD50File: which layout, which patches
//        bank or patch layout               -> OpenBank / OpenPatch on the same path
//        patches in another layout          -> ImportQuestion, ImportIntoNewBank (bank/)
//   <- FrameworkHost::ForeignFile{taken, opened}  "Unexpected file format." when not taken
//   <- Document::OpenOutcome, DocumentTemplate::OpenedFile: the window opened instead comes
//      back through each call, and the command line counts the file as opened
//
// Download a bank:
//   CVexalDoc::OnDownload (the bank document's cmd::kDownload)
//   -> DownloadDialog::exec                 arms MidiEngine::StartReceive; the D50's packets
//      arrive as posted WM_MIDI_PROGRESS    (ReceiverRegistry) into a BankDumpReceiver
//   -> DocumentOpener::OpenBank             a new bank window: CVexalApp::OpenBank
//   -> PatchBank::LoadDump, CVexalDoc::ReplaceBank
//   -> BankServices::keepDownload           wired here: KeepDownloadedBank (librarywin/)
//   -> KeepFromInstrument -> KeepSnapshot   unless library_KeepSnapshots is off
//   -> LibraryAccess::NoteChanged -> Changed -> LibraryWindow::Refresh, when it is open
//   -> ShowKeptNote                         in the new window's status bar, or a warning
//
// Read Memory from D50 (cmd::kReadMemory, bank windows; ReadMemoryIntoNewBank in bank/):
//   ReadMemoryDialog::exec                  suspends streaming, arms one receive for the run
//   -> d50::ProgramMemoryRead               original patch, then per slot a program change
//                                           (MidiEngine::SendProgramChange) and an RQ1; answers
//                                           through a PatchReplyReceiver; at the end the program
//                                           change to the matching slot and the original by DT1
//   -> DocumentOpener::OpenBank             a new bank window that plays no row until one is
//                                           chosen (CVexalDoc::SetLeavesInstrumentAlone)
//   -> BankServices::keepDownload           kept as a Download's bank is
//
// An edit on the D50's side:
//   MidiTransport::OnSystemExclusive        no receive armed (nor one just ended)
//   -> InstrumentDataInbox::Offer           the D50's DT1 only; posts WM_INSTRUMENT_DATA
//   -> InstrumentEditListener (editor/)     made here; the patch window ControllerDesk names
//   -> CEditD50Doc::TakeInstrumentEdit      an InstrumentEditCommand, not sent back
//
// Get Patch (cmd::kGetPatch, both window kinds; InstallGetPatchCommand in editor/):
//   GetPatchFromD50
//   -> RequestTemporaryPatch                RQ1 for the temporary patch; the event loop runs
//                                           until a PatchReplyReceiver has it, or 2 s pass
//   -> ToneNameOverlay::OwnNames            the played slot's own tone names back
//   -> DocumentOpener::OpenPatchFromRecord  CVexalApp: OpenPatch, then LoadPatchRecord
//                                           (editor/): title, EditBuffer
//   -> GetPatchServices::keep               wired here: KeepFromInstrument(Patch), ShowKeptNote
//   No answer: the warning with Find D50 as its way out (RunFindD50, config/).

#include "bank/stand_in_panel.h"
#include "framework/app_messages.h"
#include "framework/framework_host.h"
#include "library/library_access.h"
#include "model/tone_name_overlay.h"
#include "opener/document_opener.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AudioPlayer;
class ControllerDesk;
class ControllerPort;
class KeyboardPort;
struct InstrumentReach;
class Document;
class DocumentTemplate;
class LibraryWindow;
class MidiBackend;
class MidiEngine;
class MidiSettingsFeed;
class PatchRecord;
class PreviewOutput;
class QObject;
class QtMessagePoster;
class ReceiverRegistry;
class SimulatedD50;

class CVexalApp : public FrameworkHost, public DocumentOpener {
public:
    // The backend is this run's MIDI service (CreateMidiBackend, or a test's own); the engine
    // is made on it but not opened.
    explicit CVexalApp(std::unique_ptr<MidiBackend> backend);
    ~CVexalApp() override;

    MidiEngine& Engine() const { return *m_engine; }
    MidiBackend& Backend() const { return *m_backend; }
    // Where windows register for the engine's posted messages (ReceiverRegistration).
    ReceiverRegistry& Receivers() const { return *m_receivers; }
    // What learns and plays the MIDI controllers; nullptr in a build without patch windows.
    ControllerDesk* Controllers() const { return m_controllers; }
    // The controllers' port when it is not the D50's input.
    ControllerPort& ControllersPort() const { return *m_controllerPort; }

    // Document kinds. The first added is used for files whose extension matches no kind.
    void AddDocTemplate(std::unique_ptr<DocumentTemplate> kind);
    DocumentTemplate* BankTemplate() const;  // resource 128, nullptr until added
    DocumentTemplate* PatchTemplate() const; // resource 129, nullptr until added
    std::vector<DocumentTemplate*> Templates() const;
    // Every open document, kind by kind in the order of Templates, each kind's oldest first.
    std::vector<Document*> OpenDocuments() const;

    // A window for path (nullptr: a new document); an unmodified document of the same path
    // (exact comparison) is brought forward instead. nullptr on failure (already reported) and
    // when the file went elsewhere (TakeForeignFile).
    Document* OpenOrActivate(DocumentTemplate& kind, const QString& path);
    CVexalDoc* OpenBank(const QString& path = QString()) override;
    CEditD50Doc* OpenPatch(const QString& path = QString()) override;
    // nullptr while no patch kind is registered.
    CEditD50Doc* OpenPatchFromRecord(const PatchRecord& record,
                                     const PatchBank* bank = nullptr) override;
    CVexalDoc* OpenKeptBank(const QString& title, const PatchBank& bank) override;
    // As a kept bank, but modified: closing it asks to save what the user made.
    CVexalDoc* OpenNewBank(const QString& title, const PatchBank& bank) override;
    // The framework's open step (command line and the open command of a second start): the
    // kind by extension, else the first kind; a document already open from that path, modified
    // or not, is brought forward.
    Document* OpenDocumentFile(const QString& path) override;

    // A file that is not of its kind's format: a dump in the other kind's file layout opens as
    // that kind on its path; one that holds D50 patches in another layout is offered for
    // import into a new bank.
    ForeignFile TakeForeignFile(QWidget* parent, const QString& path) override;

    // Carries out "[open("path")]"; false for any other text and for a file it could not open.
    bool OnOpenCommand(const QString& commandText);

    // Exit: one save question per modified document; false when one was cancelled.
    bool SaveAllModified();
    void CloseAllDocuments();

    // The Library window (File > Library...): made at the first call, brought forward after.
    // It closes with the program.
    void ShowLibraryWindow();
    LibraryWindow* LibraryWindowIfOpen() const;
    // Part of Exit, after the documents: the window counts as one of the program's windows.
    void CloseLibraryWindow();

    // Recomputes the enabled states in every window (after the MIDI devices changed, ...).
    void UpdateAllCommandUI();

    // "Find D50..." as the way out of a message about the D50; none where this run has no
    // ports to search.
    AppMessages::WayOut FindD50Offer();
    // "Working without an instrument" while the simulated D50 stands in for it.
    QString StatusNote() const override;
    // The panel of the simulated D50 for the transfer dialogs: active while it answers in the
    // instrument's place (the loopback run, or "Work without an instrument").
    StandInPanel SimulatedPanel();

    // The patch a bank window played last with its title and slot over the tone names.
    ToneNameOverlay& Overlay() { return m_toneNameOverlay; }
    // The library every window of this run reads and writes, with its change notice.
    LibraryAccess& ProgramLibrary() { return m_library; }
    // Where the library's previews are heard, made at its first use.
    PreviewOutput& PreviewPlayer();
    // What Find D50 and the first start's connection use of this run (a build with the
    // configuration dialog).
    InstrumentReach Reach();

    // The patch kind (when built) and the bank kind, in that order; part of start-up.
    void AddDocumentKinds();
    // Start-up after the single-instance check: document kinds, application commands, the
    // command line (files: open each; none, or none of them opened: a new bank), then
    // MidiEngine::Open; while no MIDI port was ever chosen, the "Connect your D50" dialog
    // instead, once the event loop runs. false when not even the new bank could be made (the
    // program then ends).
    bool InitInstance(const QStringList& files);

private:
    // The simulated D50 that the engine's open devices reach now; none while the instrument's do.
    SimulatedD50* StandingInD50() const;
    void BringToFront(Document& document);
    // A change of midi_Simulated: the backend's next open, and every window's status note.
    void FollowSimulatedSetting();
    void RefreshStatusNotes();
    // The controllers' port the settings ask for, opened or closed.
    void FollowControllerPort();
    // The keyboard's port the settings ask for, passed through to the D50, opened or closed.
    void FollowKeyboardPort();

    std::unique_ptr<ReceiverRegistry> m_receivers;
    std::unique_ptr<QtMessagePoster> m_poster;
    std::unique_ptr<MidiBackend> m_backend;
    std::unique_ptr<MidiEngine> m_engine;
    // Read before the settings feed reads (and so stores) the devices.
    bool m_offerConnection;
    std::unique_ptr<MidiSettingsFeed> m_settingsFeed; // after the engine it feeds
    int m_simulatedListener = 0;
    std::unique_ptr<ControllerPort> m_controllerPort; // after the engine it hands events to
    std::unique_ptr<KeyboardPort> m_keyboardPort;     // likewise
    // Owns the ControllerDesk (a QObject, made with the patch kind).
    std::unique_ptr<QObject> m_controllerDesk;
    ControllerDesk* m_controllers = nullptr;
    // Takes the D50's unasked edits into the last active patch window (an
    // InstrumentEditListener); made with the patch kind, after the desk it asks for that window.
    std::unique_ptr<QObject> m_instrumentEdits;
    // The context of calls queued onto the event loop that reach this object.
    std::unique_ptr<QObject> m_queue;
    // What patch windows choose a second patch from; typed only where the patch kind is made,
    // as a program without patch windows has none. Before the kinds,
    // so it outlives every patch window.
    std::shared_ptr<void> m_patchPartners;
    ToneNameOverlay m_toneNameOverlay; // before the kinds, whose bank windows note into it
    LibraryAccess m_library;           // before the windows that read and write it
    std::unique_ptr<AudioPlayer> m_previewPlayer; // before the windows that play through it
    std::vector<std::unique_ptr<DocumentTemplate>> m_templates;
    QPointer<LibraryWindow> m_libraryWindow;
};
