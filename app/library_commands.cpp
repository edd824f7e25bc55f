#include "app/library_commands.h"

#include "app/instrument_keeper.h"
#include "app/vexal_app.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "bank/vexal_view.h"
#include "codec/count_text.h"
#include "framework/app_messages.h"
#include "library/library_adder.h"
#include "library/library_sentence.h"
#include "librarywin/library_window.h"
#include "resources/resource_ids.h"

#include <chrono>
#include <exception>

namespace {

// The bank window the command came from, or the bank list that was active last.
CVexalFrame* CommandBankFrame(CVexalApp& app) {
    if (auto* frame = qobject_cast<CVexalFrame*>(app.CommandWindow())) {
        return frame;
    }
    if (auto* view = dynamic_cast<CVexalView*>(app.LastActivatedView())) {
        return qobject_cast<CVexalFrame*>(view->window());
    }
    return nullptr;
}

void AddBankToLibrary(CVexalApp& app) {
    CVexalFrame* frame = CommandBankFrame(app);
    if (!frame) {
        return;
    }
    const CVexalDoc& document = frame->BankView()->GetDocument();
    const std::vector<d50::PatchData> bySlot = SlotBytes(document.Bank());
    try {
        Library library(Library::DefaultPath());
        const FileResult result =
            document.PathName().isEmpty()
                ? AddUnsavedBankPatches(library, document.Title().toStdString(),
                                        std::chrono::system_clock::now(), bySlot)
                : AddBankPatches(library, document.PathName().toStdString(), bySlot);
        frame->SetMessageText(
            QStringLiteral("Added to the library: %1, %2 new")
                .arg(QString::fromStdString(CountText(result.patches, "patch", "patches")))
                .arg(result.newSounds));
    } catch (const std::exception& error) {
        AppMessages::Warning(frame,
                             QString::fromStdString(UserSentence(Library::DefaultPath(), error)));
        return;
    }
    if (LibraryWindow* window = app.LibraryWindowIfOpen()) {
        window->Refresh();
    }
}

} // namespace

void InstallLibraryCommands(CVexalApp& app) {
    app.OnCommand(cmd::kLibrary, [&app] { app.ShowLibraryWindow(); });
    app.OnCommand(cmd::kAddToLibrary, [&app] { AddBankToLibrary(app); });
}
