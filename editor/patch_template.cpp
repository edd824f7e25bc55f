#include "editor/patch_template.h"

#include "app/framework/document_template.h"
#include "app/vexal_app.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_frame.h"
#include "resources/resource_ids.h"

void RegisterPatchTemplate(CVexalApp& app) {
    app.AddDocTemplate(std::make_unique<DocumentTemplate>(
        app, res::kPatchResource, QString::fromLatin1(res::kPatchDocString),
        [&app] { return std::make_unique<CEditD50Doc>(app); },
        [&app](Document& document) {
            return new CEditD50Frame(app, static_cast<CEditD50Doc&>(document));
        }));
    app.SetPatchSetter([](Document& document, const std::uint8_t* bytes) {
        static_cast<CEditD50Doc&>(document).SetPatch(bytes);
    });
}
