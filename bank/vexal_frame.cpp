/*
 * Builds a bank's window: creates the view as the frame's child, installs it, then binds the
 * window's commands and adds the play tool bar.
 */
#include "bank/vexal_frame.h"

#include "bank/add_to_library.h"
#include "bank/bank_services.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_view.h"
#include "framework/play_tool_bar.h"
#include "resources/resource_ids.h"

CVexalFrame::CVexalFrame(const BankServices& services, CVexalDoc& document)
    : DocumentFrame(services.host, document, {res::kBankResource, kGeometryStep}),
      m_bankView(new CVexalView(services, document, this)) {
    SetView(m_bankView);
    OnCommand(cmd::kFileClose, [this] { CloseFrame(); });
    AddPlayToolBar(*this, Action(cmd::kPlay));
    // Without a library the command gets no handler here; the handler keeps the pointer, so the
    // library must outlive it.
    if (LibraryAccess* library = services.library) {
        OnCommand(cmd::kAddToLibrary,
                  [this, library, &document] { AddToLibrary(*library, document, *this); });
    }
}
