#include "editor/param_step_text.h"

#include "model/param_catalogue.h"
#include "model/patch_record.h"

QString ParamStepText(int index) {
    if (index == static_cast<int>(kPatchNameOffset)) {
        return QStringLiteral("Patch Name");
    }
    if (index == static_cast<int>(kUpperToneNameOffset)) {
        return QStringLiteral("U-Tone Name");
    }
    if (index == static_cast<int>(kLowerToneNameOffset)) {
        return QStringLiteral("L-Tone Name");
    }
    static const ParamCatalogue names;
    if (index < 0 || index >= ParamCatalogue::kRows || !names[index].name) {
        return {};
    }
    return QString::fromLatin1(names[index].name);
}
