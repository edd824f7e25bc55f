#include "editor/edit_d50_frame.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "resources/resource_ids.h"

CEditD50Frame::CEditD50Frame(CVexalApp& app, CEditD50Doc& document)
    : DocumentFrame(app, document, {res::kPatchResource, kGeometryStep}),
      m_patchView(new CEditD50View(app, document, this)) {
    SetView(m_patchView);
    OnCommand(cmd::kPatchClose, [this] { CloseFrame(); });
}
