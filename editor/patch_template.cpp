#include "editor/patch_template.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_frame.h"
#include "editor/patch_services.h"
#include "framework/document_template.h"
#include "resources/resource_ids.h"

std::unique_ptr<DocumentTemplate> MakePatchTemplate(const PatchServices& services) {
    return std::make_unique<DocumentTemplate>(
        services.host, res::kPatchResource, QString::fromLatin1(res::kPatchDocString),
        [services] { return std::make_unique<CEditD50Doc>(services.editBuffer); },
        [services](Document& document) {
            return new CEditD50Frame(services, static_cast<CEditD50Doc&>(document));
        });
}
