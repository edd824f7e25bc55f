#include "editor/edit_d50_frame.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "editor/patch_services.h"
#include "resources/resource_ids.h"

CEditD50Frame::CEditD50Frame(const PatchServices& services, CEditD50Doc& document)
    : DocumentFrame(services.host, document, {res::kPatchResource, kGeometryStep}),
      m_patchView(new CEditD50View(services, document, this)) {
    SetView(m_patchView);
    OnCommand(cmd::kPatchClose, [this] { CloseFrame(); });
}
