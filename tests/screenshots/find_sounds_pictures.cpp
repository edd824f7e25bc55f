// The patch window's ways to new sounds and to the structure: the Morph panel halfway to a
// second factory patch, the Breed window's first generation, and the structure panel.

#include "tests/editor/editor_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "editor/morph/breed_window.h"
#include "editor/morph/morph_panel.h"
#include "model/patch_bank.h"

#include <QDockWidget>
#include <QSlider>

#include <algorithm>

namespace {

using FindSoundsPictures = EditorTest;

PartnerPatch FactoryPartner(int slot) {
    PatchBank bank;
    bank.LoadFactory();
    PartnerPatch partner;
    partner.label = QStringLiteral("Factory %1").arg(slot);
    std::copy_n(bank.At(slot).data.data(), partner.bytes.size(), partner.bytes.begin());
    return partner;
}

TEST_F(FindSoundsPictures, MorphBreedAndStructures) {
    CEditD50Frame* frame = NewPatchWindow();
    PatchBank bank;
    bank.LoadFactory();
    frame->PatchView()->GetDocument().SetPatch(bank.At(0).data.data());
    frame->resize(900, 700);
    frame->ShowStructurePanel(true);
    frame->Morph()->SetPartner(FactoryPartner(5));
    frame->MorphDock()->show();
    frame->Morph()->Slider()->setValue(50);
    ProcessEvents();
    KeepPicture(frame, QStringLiteral("morph_and_structures.png"));

    BreedWindow* breed = frame->ShowBreedWindow();
    breed->resize(900, 640);
    breed->SelectChild(3);
    ProcessEvents();
    KeepPicture(breed, QStringLiteral("breed.png"));
    breed->close();
    frame->DestroyFrame();
    ProcessEvents();
}

} // namespace
