#include "bank/bank_template.h"

#include "app/framework/document_template.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "resources/resource_ids.h"

std::unique_ptr<DocumentTemplate> MakeBankTemplate(CVexalApp& app) {
    return std::make_unique<DocumentTemplate>(
        app, res::kBankResource, QString::fromLatin1(res::kBankDocString),
        [&app] { return std::make_unique<CVexalDoc>(app); },
        [&app](Document& document) {
            return new CVexalFrame(app, static_cast<CVexalDoc&>(document));
        });
}
