#include "bank/vexal_frame.h"

#include "bank/vexal_doc.h"
#include "bank/vexal_view.h"
#include "resources/resource_ids.h"

CVexalFrame::CVexalFrame(CVexalApp& app, CVexalDoc& document)
    : DocumentFrame(app, document, {res::kBankResource, kGeometryStep}),
      m_bankView(new CVexalView(app, document, this)) {
    SetView(m_bankView);
    OnCommand(cmd::kFileClose, [this] { CloseFrame(); });
}
