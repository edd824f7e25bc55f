#include "editor/value_editor_factory.h"

#include "editor/bias_point_editor.h"
#include "editor/choice_editor.h"
#include "editor/name_editor.h"
#include "editor/note_editor.h"
#include "editor/number_editor.h"

ValueEditor* NewValueEditor(ParamKind kind, NoteCapture& capture, ReceiverRegistry& receivers) {
    switch (kind) {
    case ParamKind::Number:
        return new NumberEditor;
    case ParamKind::Note:
        return new NoteEditor(capture, receivers);
    case ParamKind::Choice:
        return new ChoiceEditor;
    case ParamKind::BiasPoint:
        return new BiasPointEditor;
    case ParamKind::Name:
        return new NameEditor;
    case ParamKind::None:
        break;
    }
    return nullptr;
}
