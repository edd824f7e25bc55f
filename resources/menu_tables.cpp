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
constexpr MenuItem kPlayItem{cmd::kPlay, "P&lay\tSpace",
                             "Sends this patch to the D50 and plays the test note\nPlay"};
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
    MenuItem{cmd::kReadMemory, "&Read Memory from D50...",
             "Reads the D50's 64 patches by selecting each in turn, without its front panel, "
             "into a new window\nRead Memory from D50"},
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
    MenuItem{cmd::kSortByName, "Sort by &Name\tCtrl+Shift+N",
             "Puts the selected patches, or all of them, in order of their names\nSort by Name"},
    MenuItem{cmd::kSortByCategory, "Sort by Cat&egory\tCtrl+Shift+E",
             "Puts the selected patches, or all of them, in order of their categories\nSort by "
             "Category"},
    MenuItem{cmd::kSortByRating, "Sort by Rat&ing\tCtrl+Shift+R",
             "Puts the selected patches, or all of them, in order of their ratings, highest "
             "first\nSort by Rating"},
    MenuItem{cmd::kRenamePatches, "Ren&ame Patches...\tF2",
             "Renames the selected patches: find and replace, numbering\nRename Patches"},
    kSeparator,
    MenuItem{cmd::kComparePatches, "Co&mpare Patches...",
             "Shows what differs between the two selected patches\nCompare Patches"},
    kSeparator,
    kPlayItem,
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
    Accelerator{"Ctrl+N", cmd::kFileNew},
    Accelerator{"Ctrl+B", cmd::kFileNew},
    Accelerator{"Ctrl+O", cmd::kFileOpen},
    Accelerator{"Ctrl+P", cmd::kNewPatch},
    Accelerator{"Ctrl+S", cmd::kFileSave},
    Accelerator{"Ctrl+D", cmd::kDownload},
    Accelerator{"Ctrl+U", cmd::kUpload},
    Accelerator{"Ctrl+X", cmd::kEditCut},
    Accelerator{"Ctrl+C", cmd::kEditCopy},
    Accelerator{"Ctrl+V", cmd::kEditPaste},
    Accelerator{"Del", cmd::kEditDelete},
    Accelerator{"Ctrl+A", cmd::kEditSelectAll},
    Accelerator{"F6", cmd::kNextPane},
    Accelerator{"Shift+F6", cmd::kPrevPane},
    Accelerator{"Ctrl+Z", cmd::kEditUndo},
    Accelerator{"Ctrl+Shift+Z", cmd::kEditRedo},
    Accelerator{"Ctrl+I", cmd::kFileImport},
    Accelerator{"Ctrl+G", cmd::kGetPatch},
    Accelerator{"Ctrl+L", cmd::kLibrary},
    Accelerator{"Ctrl+Shift+N", cmd::kSortByName},
    Accelerator{"Ctrl+Shift+E", cmd::kSortByCategory},
    Accelerator{"Ctrl+Shift+R", cmd::kSortByRating},
    Accelerator{"F2", cmd::kRenamePatches},
    Accelerator{"Space", cmd::kPlay},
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
    MenuItem{cmd::kStoreToBank, "Store to Ban&k...",
             "Copies this patch into a slot of an open patchbank\nStore to Bank"},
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
    kSeparator,
    kPlayItem,
};
constexpr std::array kPatchView{
    MenuItem{cmd::kPanel, "&Panel",
             "Shows or hides the panel of every value beside the tree\nPanel"},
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
    Accelerator{"Space", cmd::kPlay},
};

// Menu 130: the Library window. Its keys show beside the items without a tab in their texts.
constexpr std::array kLibraryFile{
    MenuItem{cmd::kLibraryAddFolder, "Add &Folder...", ""},
    MenuItem{cmd::kLibraryAddFiles, "Add F&iles...", ""},
    kSeparator,
    MenuItem{cmd::kOpenSnapshot, "&Open D50 Snapshot...", ""},
    kSeparator,
    MenuItem{cmd::kLibraryExportCatalogue, "&Export Catalogue...", ""},
    MenuItem{cmd::kLibraryImportCatalogue, "Im&port Catalogue...", ""},
    kSeparator,
    MenuItem{cmd::kLibraryRefresh, "&Refresh", ""},
    kSeparator,
    MenuItem{cmd::kRecordPreviews, "Record Pre&views...", ""},
    kSeparator,
    MenuItem{cmd::kFileClose, "&Close", ""},
};
constexpr std::array kLibraryEdit{
    MenuItem{cmd::kEditUndo, "&Undo", ""},
    MenuItem{cmd::kEditRedo, "&Redo", ""},
    kSeparator,
    MenuItem{cmd::kEditCopy, "&Copy", ""},
    MenuItem{cmd::kLibraryFind, "&Find", ""},
    kSeparator,
    MenuItem{cmd::kComparePatches, "Co&mpare Patches...", ""},
    kSeparator,
    MenuItem{cmd::kPlay, "P&lay", ""},
};
constexpr std::array kLibrarySound{
    MenuItem{cmd::kLibraryAddTag, "Add &Tag...", ""},
    MenuItem{cmd::kLibraryRemoveTag, "&Remove Tag...", ""},
    MenuItem{cmd::kLibrarySetCategory, "Set &Category...", ""},
    MenuItem{cmd::kLibraryEditNote, "Edit &Note...", ""},
    kSeparator,
    MenuItem{cmd::kLibraryRateNone, "N&o Rating", ""},
    MenuItem{cmd::kLibraryRateNone + 1, "Rate &1", ""},
    MenuItem{cmd::kLibraryRateNone + 2, "Rate &2", ""},
    MenuItem{cmd::kLibraryRateNone + 3, "Rate &3", ""},
    MenuItem{cmd::kLibraryRateNone + 4, "Rate &4", ""},
    MenuItem{cmd::kLibraryRateNone + 5, "Rate &5", ""},
    kSeparator,
    MenuItem{cmd::kLibraryNewList, "New &List from Selection...", ""},
    MenuItem{cmd::kLibraryMakeBank, "Make &Bank", ""},
    kSeparator,
    MenuItem{cmd::kLibraryCategories, "Edit Categor&ies...", ""},
};
constexpr std::array kLibraryView{
    MenuItem{cmd::kLibraryDetails, "&Details", ""},
    MenuItem{cmd::kLibraryLists, "&Lists", ""},
    kSeparator,
    MenuItem{cmd::kShowVariants, "Show &Variants...", ""},
    kSeparator,
    MenuItem{cmd::kPlayPreview, "&Play Preview", ""},
    MenuItem{cmd::kSoundsLikeThis, "&Sounds Like This", ""},
};
constexpr std::array kLibraryMenus{
    Menu{"&File", kLibraryFile},
    Menu{"&Edit", kLibraryEdit},
    Menu{"&Sound", kLibrarySound},
    Menu{"&View", kLibraryView},
};
constexpr std::array kLibraryKeys{
    Accelerator{"F5", cmd::kLibraryRefresh},
    Accelerator{"Ctrl+W", cmd::kFileClose},
    Accelerator{"Ctrl+C", cmd::kEditCopy},
    Accelerator{"Ctrl+F", cmd::kLibraryFind},
    Accelerator{"Ctrl+Shift+V", cmd::kShowVariants},
    Accelerator{"Ctrl+Z", cmd::kEditUndo},
    Accelerator{"Ctrl+Shift+Z", cmd::kEditRedo},
    Accelerator{"Ctrl+T", cmd::kLibraryAddTag},
    Accelerator{"Ctrl+Shift+B", cmd::kLibraryMakeBank},
    Accelerator{"Ctrl+0", cmd::kLibraryRateNone},
    Accelerator{"Ctrl+1", cmd::kLibraryRateNone + 1},
    Accelerator{"Ctrl+2", cmd::kLibraryRateNone + 2},
    Accelerator{"Ctrl+3", cmd::kLibraryRateNone + 3},
    Accelerator{"Ctrl+4", cmd::kLibraryRateNone + 4},
    Accelerator{"Ctrl+5", cmd::kLibraryRateNone + 5},
    Accelerator{"Space", cmd::kPlay},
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
