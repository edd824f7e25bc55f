#include "librarywin/library_preview_play.h"

#include "audio/preview_output.h"
#include "library/library_access.h"
#include "library/sound_previews.h"

bool PlayLibraryPreview(const LibraryAccess& library, PreviewOutput& output,
                        const d50::PatchData& patch) {
    if (!library.Exists()) {
        return false;
    }
    try {
        const std::unique_ptr<Library> opened = library.Open();
        const std::optional<StoredPreview> preview =
            SoundPreviews(opened->Connection()).OfPatch(patch);
        if (!preview || preview->audio.empty()) {
            return false;
        }
        return output.Play(DecodePreview(preview->audio)).empty();
    } catch (const LibraryError&) {
        return false; // the Library window says what is wrong with it
    }
}
