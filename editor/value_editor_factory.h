#pragma once
// The editor of each parameter kind, made for the tree view's double-click.

#include "model/param_catalogue.h"

class ValueEditor;

// A new editor for kind (not yet created); nullptr for a kind that has no editor.
ValueEditor* NewValueEditor(ParamKind kind);
