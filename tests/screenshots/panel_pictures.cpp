// The patch window with its panel beside the tree at three sizes of screen, a factory patch in
// it: 1024x700, 1600x1000, and 2560x1440 when the run draws at scale 2 (QT_SCALE_FACTOR=2).

#include "tests/editor/editor_fixture.h"
#include "tests/screenshots/picture_folder.h"

#include "editor/panel/patch_panel.h"
#include "model/patch_bank.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

using PanelPictures = EditorTest;

TEST_F(PanelPictures, PatchWindowWithThePanel) {
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    struct Size {
        int width;
        int height;
    };
    const Size sizes[] = {{1024, 700}, {1600, 1000}, {2560, 1440}};
    PatchBank bank;
    bank.LoadFactory();
    for (const Size& size : sizes) {
        // At scale 2 only the largest screen is drawn; at scale 1 the two smaller ones.
        if ((scale > 1.5) != (size.width == 2560)) {
            continue;
        }
        CEditD50Frame* frame = NewPatchWindow();
        frame->PatchView()->GetDocument().SetPatch(bank.At(3).data.data());
        frame->resize(static_cast<int>(std::lround(size.width / scale)),
                      static_cast<int>(std::lround(size.height / scale)));
        ProcessEvents();
        KeepPicture(frame, QStringLiteral("panel-%1x%2.png").arg(size.width).arg(size.height));
        if (size.width == 1600) {
            frame->Panel()->TonePages()->setCurrentIndex(1);
            ProcessEvents();
            KeepPicture(frame,
                        QStringLiteral("panel-%1x%2-lower.png").arg(size.width).arg(size.height));
        }
        frame->DestroyFrame();
        ProcessEvents();
    }
}

} // namespace
