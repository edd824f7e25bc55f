#pragma once
// The menus and accelerator tables of the two window kinds and the Library window, as data: the
// windows build their menu bars and shortcuts from these tables, and tests check texts, keys and
// prompts against them. Plain C++ so that the table can be read without a GUI.

#include <span>
#include <string_view>

namespace res {

// One menu entry. command 0 is a separator. A tab in the text separates the shown shortcut.
// The prompt is the status-bar text; a part after a newline is the short tip.
struct MenuItem {
    int command;
    std::string_view text;
    std::string_view prompt;
};

struct Menu {
    std::string_view title;
    std::span<const MenuItem> items;
};

// One key of an accelerator table, in QKeySequence's portable text ("Ctrl+N", "Del").
struct Accelerator {
    std::string_view keys;
    int command;
};

// Menus of a document kind (kBankResource or kPatchResource) or of the Library window
// (kLibraryResource); empty for any other number.
std::span<const Menu> MenuTable(int resource);
std::span<const Accelerator> AcceleratorTable(int resource);

// The status-bar prompt of a command in a document kind's menu, "" when it has none.
std::string_view CommandPrompt(int resource, int command);

} // namespace res
