#pragma once
// The numbers that name Vexal's commands, menus, dialogs and controls. Menus and accelerator
// tables share the number of the document kind they belong to; commands keep the numbers the
// original resource scripts gave them, so every table and handler can be checked against them.

namespace res {

// Document kinds: menu, accelerator table and document string of each.
inline constexpr int kBankResource = 128;
inline constexpr int kPatchResource = 129;
// The Library window: menu and accelerator table, no document.
inline constexpr int kLibraryResource = 130;

// The document strings: window title, document name, new-file name, filter name, filter
// extension, file type ID, file type name.
inline constexpr const char* kBankDocString =
    "Vexal\nBank\n\n\n.d50\nD50.patchbank\nVexal Patchbank";
inline constexpr const char* kPatchDocString = "Vexal\nPatch\n\n\n.p50\nD50.patch\nVexal Patch";

// Dialogs.
inline constexpr int kDownloadDialog = 133;
inline constexpr int kUploadDialog = 134;
inline constexpr int kRemoteControlPage = 154;

} // namespace res

// Commands. The 57xxx numbers are the framework's standard ones.
namespace cmd {

inline constexpr int kFileNew = 57600; // a new bank window
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFileClose = 57665;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditUndo = 57643;
inline constexpr int kEditRedo = 57644;
inline constexpr int kEditPaste = 57637;
inline constexpr int kAppAbout = 57664;
inline constexpr int kHelpIndex = 57666;
inline constexpr int kNextPane = 57680;
inline constexpr int kPrevPane = 57681;

inline constexpr int kConfiguration = 32771;
inline constexpr int kUpload = 32774;
inline constexpr int kDownload = 32775;
inline constexpr int kEditDelete = 32783;
inline constexpr int kEditSelectAll = 32784;
inline constexpr int kFactoryPresets = 32795;
inline constexpr int kExpandAll = 32800;
inline constexpr int kCollapseAll = 32801;
inline constexpr int kPatchOpen = 32803;
inline constexpr int kPatchSave = 32804;
inline constexpr int kPatchSaveAs = 32805;
inline constexpr int kNewPatch = 32806;
inline constexpr int kPatchClose = 32807;
inline constexpr int kPatchCopy = 32808;
inline constexpr int kPatchPaste = 32810;
inline constexpr int kAppExit = 32811;
inline constexpr int kRandomize = 32813;
inline constexpr int kCompare = 32814;
inline constexpr int kFileImport = 32815;
inline constexpr int kGetPatch = 32816;     // Get Patch from D50, in both window kinds
inline constexpr int kEnvelopes = 32820;    // the envelope panel of a patch window, on and off
inline constexpr int kLibrary = 32821;      // the Library window, in both window kinds
inline constexpr int kAddToLibrary = 32822; // the bank window's patches into the library
inline constexpr int kFindD50 = 32840;      // Find D50, in both window kinds
// The D50's patches read by program changes, without its front panel, into a new bank window.
inline constexpr int kReadMemory = 32841;
// A patch window's patch copied into a slot of an open bank window.
inline constexpr int kStoreToBank = 32842;
// Two patches side by side; a name of its own, as Compare in a patch window plays the saved state.
inline constexpr int kComparePatches = 32850;
// Sends the window's patch and plays the test of the sound, in all three window kinds.
inline constexpr int kPlay = 32860;
// Finding new sounds from a patch window: blending with a second patch, stepping toward or away
// from it, breeding children.
inline constexpr int kMorphWith = 32870;
inline constexpr int kNudgeToward = 32871;
inline constexpr int kNudgeAway = 32872;
inline constexpr int kBreed = 32873;
inline constexpr int kStructures = 32890; // the structure panel of a patch window, on and off
inline constexpr int kPanel = 32891;      // the panel of a patch window, on and off
// Tidying a bank window: its patches sorted, several renamed at once.
inline constexpr int kSortByName = 32880;
inline constexpr int kSortByCategory = 32881;
inline constexpr int kSortByRating = 32882;
inline constexpr int kRenamePatches = 32883;
// The Library window's own commands; it also has Close, Copy and Compare Patches.
inline constexpr int kLibraryAddFolder = 32900;
inline constexpr int kLibraryAddFiles = 32901;
inline constexpr int kOpenSnapshot = 32902;
inline constexpr int kLibraryRefresh = 32903;
inline constexpr int kLibraryFind = 32904;
inline constexpr int kLibraryDetails = 32905; // the details pane, on and off
inline constexpr int kShowVariants = 32906;
// What the musician says of the selected sounds, their lists, and a bank made of them.
inline constexpr int kLibraryAddTag = 32907;
inline constexpr int kLibraryRemoveTag = 32908;
inline constexpr int kLibrarySetCategory = 32909;
inline constexpr int kLibraryEditNote = 32910;
inline constexpr int kLibraryRateNone = 32911; // kLibraryRateNone + n rates n, 0 to 5
inline constexpr int kLibraryCategories = 32917;
inline constexpr int kLibraryNewList = 32918;
inline constexpr int kLibraryMakeBank = 32919;
inline constexpr int kLibraryLists = 32920; // the Lists pane, on and off
inline constexpr int kLibraryExportCatalogue = 32921;
inline constexpr int kLibraryImportCatalogue = 32922;
inline constexpr int kRecordPreviews = 32930;
inline constexpr int kPlayPreview = 32931;
inline constexpr int kSoundsLikeThis = 32932;

} // namespace cmd

// Controls of the transfer dialogs. 1 and 2 are the standard OK and Cancel buttons.
namespace ctl {

inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kDownloadProgress = 1005;
inline constexpr int kDownloadPackets = 1006;
inline constexpr int kDownloadBytes = 1007;
inline constexpr int kUploadStart = 1010;
inline constexpr int kUploadProgress = 1011;
inline constexpr int kUploadPackets = 1012;
inline constexpr int kUploadBytes = 1013;

} // namespace ctl
