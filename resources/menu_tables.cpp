#include "resources/menu_tables.h"

#include "resources/resource_ids.h"

#include <array>

namespace res {
namespace {

constexpr MenuItem kSeparator{0, "", ""};

constexpr std::string_view kPromptNewBank = "Creates a new window with an empty patchbank";
constexpr std::string_view kPromptNewPatch = "Creates a new window with an empty patch";
constexpr std::string_view kPromptClose = "Closes this window\nExit";
constexpr std::string_view kPromptConfiguration = "Configures Vexal";
constexpr std::string_view kPromptExit = "Quits the application; prompts to save documents";
constexpr std::string_view kPromptCopy = "Copy the selection and put it on the Clipboard\nCopy";
constexpr std::string_view kPromptPaste = "Insert Clipboard contents\nPaste";
constexpr std::string_view kPromptUndo = "Undo the last action\nUndo";
constexpr std::string_view kPromptRedo = "Redo the previously undone action\nRedo";
constexpr std::string_view kPromptGetPatch = "Opens the D50's current patch in a new window";
constexpr MenuItem kGetPatchItem{cmd::kGetPatch, "&Get Patch from D50...\tCtrl+G", kPromptGetPatch};
constexpr MenuItem kFindD50Item{
    cmd::kFindD50, "Find D&50...",
    "Searches every MIDI port for the D50 and sets the ports and channel\nFind D50"};
constexpr MenuItem kLibraryItem{cmd::kLibrary, "&Library...\tCtrl+L",
                                "Shows the library of every D50 sound in your files\nLibrary"};

// Menu 128: bank windows.
constexpr std::array kBankFile{
    MenuItem{cmd::kFileNew, "&New \tCtrl+N", kPromptNewBank},
    MenuItem{cmd::kFileOpen, "&Open...\tCtrl+O", "Open an existing patchbank in a new window"},
    MenuItem{cmd::kFileImport, "&Import...\tCtrl+I",
             "Makes a new patchbank of the D50 patches in a file of any layout\nImport"},
    MenuItem{cmd::kFileClose, "&Close", kPromptClose},
    kSeparator,
    MenuItem{cmd::kNewPatch, "Ne&w Patch\tCtrl+P", kPromptNewPatch},
    kSeparator,
    MenuItem{cmd::kFileSave, "&Save\tCtrl+S", "Save this patchbank"},
    MenuItem{cmd::kFileSaveAs, "Save &As...", "Save this patchbank with a new name\nSave As"},
    kSeparator,
    MenuItem{cmd::kDownload, "&Download...\tCtrl+D",
             "Retreives the patchbank from the D50 in a new window"},
    MenuItem{cmd::kUpload, "&Upload...\tCtrl+U", "Sends this patchbank to the D50"},
    kGetPatchItem,
    kSeparator,
    kLibraryItem,
    MenuItem{cmd::kAddToLibrary, "Add to Li&brary",
             "Adds the patches of this patchbank to the library\nAdd to Library"},
    kSeparator,
    MenuItem{cmd::kFilePrint, "&Print...", "Prints a patchsheet of this patchbank"},
    MenuItem{cmd::kFactoryPresets, "&Factory Presets",
             "Opens a new patchbank with the D50's factory supplied presets"},
    kSeparator,
    kFindD50Item,
    MenuItem{cmd::kConfiguration, "Configura&tion...", kPromptConfiguration},
    kSeparator,
    MenuItem{cmd::kAppExit, "E&xit", kPromptExit},
};
constexpr std::array kBankEdit{
    MenuItem{cmd::kEditUndo, "&Undo\tCtrl+Z", kPromptUndo},
    MenuItem{cmd::kEditRedo, "&Redo\tCtrl+Shift+Z", kPromptRedo},
    kSeparator,
    MenuItem{cmd::kEditCut, "Cu&t \tCtrl+X", "Cut the selection and put it on the Clipboard\nCut"},
    MenuItem{cmd::kEditCopy, "&Copy \tCtrl+C", kPromptCopy},
    MenuItem{cmd::kEditPaste, "&Paste \tCtrl+V", kPromptPaste},
    MenuItem{cmd::kEditDelete, "&Delete \tDel", "Deletes the selection"},
    kSeparator,
    MenuItem{cmd::kEditSelectAll, "&Select All\tCtrl+A", "Select the entire patchbank"},
    kSeparator,
    MenuItem{cmd::kComparePatches, "Co&mpare Patches...",
             "Shows what differs between the two selected patches\nCompare Patches"},
};
constexpr std::array kHelp{
    MenuItem{cmd::kHelpIndex, "&Index", ""},
    kSeparator,
    MenuItem{cmd::kAppAbout, "&About Vexal...", ""},
};
constexpr std::array kBankMenus{
    Menu{"&File", kBankFile},
    Menu{"&Edit", kBankEdit},
    Menu{"&Help", kHelp},
};
constexpr std::array kBankKeys{
    Accelerator{"Ctrl+N", cmd::kFileNew},    Accelerator{"Ctrl+B", cmd::kFileNew},
    Accelerator{"Ctrl+O", cmd::kFileOpen},   Accelerator{"Ctrl+P", cmd::kNewPatch},
    Accelerator{"Ctrl+S", cmd::kFileSave},   Accelerator{"Ctrl+D", cmd::kDownload},
    Accelerator{"Ctrl+U", cmd::kUpload},     Accelerator{"Ctrl+X", cmd::kEditCut},
    Accelerator{"Ctrl+C", cmd::kEditCopy},   Accelerator{"Ctrl+V", cmd::kEditPaste},
    Accelerator{"Del", cmd::kEditDelete},    Accelerator{"Ctrl+A", cmd::kEditSelectAll},
    Accelerator{"F6", cmd::kNextPane},       Accelerator{"Shift+F6", cmd::kPrevPane},
    Accelerator{"Ctrl+Z", cmd::kEditUndo},   Accelerator{"Ctrl+Shift+Z", cmd::kEditRedo},
    Accelerator{"Ctrl+I", cmd::kFileImport}, Accelerator{"Ctrl+G", cmd::kGetPatch},
    Accelerator{"Ctrl+L", cmd::kLibrary},
};

// Menu 129: patch windows.
constexpr std::array kPatchFile{
    MenuItem{cmd::kNewPatch, "&New \tCtrl+N", kPromptNewPatch},
    MenuItem{cmd::kPatchOpen, "&Open...\tCtrl+O", "Open an existing patch in a new  window"},
    MenuItem{cmd::kPatchClose, "&Close", kPromptClose},
    kSeparator,
    MenuItem{cmd::kFileNew, "Ne&w Bank", kPromptNewBank},
    kSeparator,
    MenuItem{cmd::kPatchSave, "&Save\tCtrl+S", "Save this patch"},
    MenuItem{cmd::kPatchSaveAs, "Save &As...", "Save this patch with a new name\nSave As"},
    kSeparator,
    kGetPatchItem,
    kSeparator,
    kLibraryItem,
    kSeparator,
    kFindD50Item,
    MenuItem{cmd::kConfiguration, "Configura&tion...", kPromptConfiguration},
    kSeparator,
    MenuItem{cmd::kAppExit, "E&xit", kPromptExit},
};
// The access keys of Undo, Redo and the patch operations come after the letters of the older
// items: "&Redo" would share R with Randomize, "Nudge A&way" W with Morph With.
constexpr std::array kPatchEdit{
    MenuItem{cmd::kEditUndo, "&Undo\tCtrl+Z", kPromptUndo},
    MenuItem{cmd::kEditRedo, "Re&do\tCtrl+Shift+Z", kPromptRedo},
    kSeparator,
    MenuItem{cmd::kPatchCopy, "&Copy \tCtrl+C", kPromptCopy},
    MenuItem{cmd::kPatchPaste, "&Paste \tCtrl+V", kPromptPaste},
    kSeparator,
    MenuItem{cmd::kExpandAll, "&Expand All", ""},
    MenuItem{cmd::kCollapseAll, "Collapse &All", ""},
    kSeparator,
    MenuItem{cmd::kRandomize, "&Randomize\tCtrl+R", ""},
    MenuItem{cmd::kMorphWith, "Morph &With...",
             "Blends this patch toward a second patch with a slider\nMorph With"},
    MenuItem{cmd::kNudgeToward, "Nudge &Toward",
             "Moves this patch a step toward the second patch\nNudge Toward"},
    MenuItem{cmd::kNudgeAway, "Nudge Awa&y",
             "Moves this patch a step away from the second patch\nNudge Away"},
    MenuItem{cmd::kBreed, "&Breed...", "Shows children of this patch to choose from\nBreed"},
    MenuItem{cmd::kCompare, "Co&mpare\tCtrl+M",
             "Plays the patch as last opened or saved while on\nCompare"},
};
constexpr std::array kPatchView{
    MenuItem{cmd::kEnvelopes, "&Envelopes\tCtrl+E",
             "Shows or hides the envelope graphs beside the tree\nEnvelopes"},
    MenuItem{cmd::kStructures, "&Structures",
             "Shows or hides the tones' structures beside the tree\nStructures"},
};
constexpr std::array kPatchMenus{
    Menu{"&File", kPatchFile},
    Menu{"&Edit", kPatchEdit},
    Menu{"&View", kPatchView},
    Menu{"&Help", kHelp},
};
constexpr std::array kPatchKeys{
    Accelerator{"Ctrl+N", cmd::kNewPatch},   Accelerator{"Ctrl+P", cmd::kNewPatch},
    Accelerator{"Ctrl+O", cmd::kPatchOpen},  Accelerator{"Ctrl+B", cmd::kFileNew},
    Accelerator{"Ctrl+S", cmd::kPatchSave},  Accelerator{"Ctrl+C", cmd::kPatchCopy},
    Accelerator{"Ctrl+V", cmd::kPatchPaste}, Accelerator{"Ctrl+R", cmd::kRandomize},
    Accelerator{"Ctrl+Z", cmd::kEditUndo},   Accelerator{"Ctrl+Shift+Z", cmd::kEditRedo},
    Accelerator{"Ctrl+M", cmd::kCompare},    Accelerator{"Ctrl+G", cmd::kGetPatch},
    Accelerator{"Ctrl+E", cmd::kEnvelopes},  Accelerator{"Ctrl+L", cmd::kLibrary},
};

// Menu 130: the Library window. Its keys show beside the items without a tab in their texts.
constexpr std::array kLibraryFile{
    MenuItem{cmd::kLibraryAddFolder, "Add &Folder...", ""},
    MenuItem{cmd::kLibraryAddFiles, "Add F&iles...", ""},
    kSeparator,
    MenuItem{cmd::kOpenSnapshot, "&Open D50 Snapshot...", ""},
    kSeparator,
    MenuItem{cmd::kLibraryRefresh, "&Refresh", ""},
    kSeparator,
    MenuItem{cmd::kRecordPreviews, "Record &Previews...", ""},
    kSeparator,
    MenuItem{cmd::kFileClose, "&Close", ""},
};
constexpr std::array kLibraryEdit{
    MenuItem{cmd::kEditCopy, "&Copy", ""},
    MenuItem{cmd::kLibraryFind, "&Find", ""},
    kSeparator,
    MenuItem{cmd::kComparePatches, "Co&mpare Patches...", ""},
};
constexpr std::array kLibraryView{
    MenuItem{cmd::kLibraryDetails, "&Details", ""},
    kSeparator,
    MenuItem{cmd::kShowVariants, "Show &Variants...", ""},
    kSeparator,
    MenuItem{cmd::kPlayPreview, "&Play Preview", ""},
    MenuItem{cmd::kSoundsLikeThis, "Sounds &Like This", ""},
};
constexpr std::array kLibraryMenus{
    Menu{"&File", kLibraryFile},
    Menu{"&Edit", kLibraryEdit},
    Menu{"&View", kLibraryView},
};
constexpr std::array kLibraryKeys{
    Accelerator{"F5", cmd::kLibraryRefresh},
    Accelerator{"Ctrl+W", cmd::kFileClose},
    Accelerator{"Ctrl+C", cmd::kEditCopy},
    Accelerator{"Ctrl+F", cmd::kLibraryFind},
    Accelerator{"Ctrl+Shift+V", cmd::kShowVariants},
    Accelerator{"Ctrl+Shift+R", cmd::kRecordPreviews},
    Accelerator{"Ctrl+Shift+P", cmd::kPlayPreview},
    Accelerator{"Ctrl+Shift+L", cmd::kSoundsLikeThis},
};

// The tables of each resource number.
struct ResourceTables {
    int resource;
    std::span<const Menu> menus;
    std::span<const Accelerator> keys;
};
constexpr std::array kResourceTables{
    ResourceTables{kBankResource, kBankMenus, kBankKeys},
    ResourceTables{kPatchResource, kPatchMenus, kPatchKeys},
    ResourceTables{kLibraryResource, kLibraryMenus, kLibraryKeys},
};

const ResourceTables* TablesOf(int resource) {
    for (const ResourceTables& tables : kResourceTables) {
        if (tables.resource == resource) {
            return &tables;
        }
    }
    return nullptr;
}

} // namespace

std::span<const Menu> MenuTable(int resource) {
    const ResourceTables* tables = TablesOf(resource);
    return tables ? tables->menus : std::span<const Menu>{};
}

std::span<const Accelerator> AcceleratorTable(int resource) {
    const ResourceTables* tables = TablesOf(resource);
    return tables ? tables->keys : std::span<const Accelerator>{};
}

std::string_view CommandPrompt(int resource, int command) {
    for (const Menu& menu : MenuTable(resource)) {
        for (const MenuItem& item : menu.items) {
            if (item.command == command && command != 0) {
                return item.prompt;
            }
        }
    }
    return {};
}

} // namespace res
