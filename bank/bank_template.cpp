#include "bank/bank_template.h"

#include "bank/bank_services.h"
#include "bank/vexal_doc.h"
#include "bank/vexal_frame.h"
#include "framework/document_template.h"
#include "resources/resource_ids.h"

std::unique_ptr<DocumentTemplate> MakeBankTemplate(const BankServices& services) {
    return std::make_unique<DocumentTemplate>(
        services.host, res::kBankResource, QString::fromLatin1(res::kBankDocString),
        [services] { return std::make_unique<CVexalDoc>(services); },
        [services](Document& document) {
            return new CVexalFrame(services, static_cast<CVexalDoc&>(document));
        });
}
