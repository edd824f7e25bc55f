#pragma once
// The editor of each parameter kind, made for the tree view's double-click.

#include "model/param_catalogue.h"

class NoteCapture;
class ReceiverRegistry;
class ValueEditor;

// A new editor for kind (not yet created); nullptr for a kind that has no editor. The note
// editor listens for the note the engine captures for it.
ValueEditor* NewValueEditor(ParamKind kind, NoteCapture& capture, ReceiverRegistry& receivers);
