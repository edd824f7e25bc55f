#pragma once
// A patch window: menu 129, the parameter tree as its view, one status-bar pane for the path of
// the selected parameter, placed 15 pixels from the stored place while other windows exist.
// Beside the tree, the envelope graphs of the selected tone or partial in a panel that the View
// menu shows and hides; whether it shows and its width are remembered with the window's place.
// Morph With... shows the Morph panel below the tree with the chosen second patch; Nudge Toward
// and Nudge Away move the patch a step (morph_NudgePercent) toward or away from that patch, one
// undo step each; Breed... opens a window of the patch's children.
// Below it, in the same way, the structure panel of both tones. The panel of every value
// (PatchPanel) stands beside the tree by default and takes the room the window gains; the
// envelope graphs follow the panel's selection as they follow the tree's.

#include "editor/patch_services.h"
#include "framework/document_frame.h"
#include "model/patch_blend.h"

#include <QPointer>

#include <optional>

class BreedWindow;
class MorphPanel;
class PatchPanel;
class QSplitter;
struct PartnerPatch;
class CEditD50Doc;
class CEditD50View;
class EnvelopePanel;
class QDockWidget;
class StructurePanel;

class CEditD50Frame : public DocumentFrame {
    Q_OBJECT

public:
    static constexpr int kGeometryStep = 15;

    CEditD50Frame(const PatchServices& services, CEditD50Doc& document);
    ~CEditD50Frame() override;

    CEditD50View* PatchView() const { return m_patchView; }
    EnvelopePanel* Envelopes() const { return m_envelopes; }
    QDockWidget* EnvelopeDock() const { return m_envelopeDock; }
    bool IsEnvelopePanelShown() const;
    void ShowEnvelopePanel(bool shown);

    MorphPanel* Morph() const { return m_morph; }
    QDockWidget* MorphDock() const { return m_morphDock; }
    // The second patch from the program's patches (a dialog); false when none was chosen.
    bool ChoosePartner();
    // One undo step toward or away from the morph panel's second patch, choosing one first
    // when there is none.
    void Nudge(NudgeDirection direction);
    // The Breed window of this patch, made at the first call and brought forward after.
    BreedWindow* ShowBreedWindow();

    StructurePanel* Structures() const { return m_structures; }
    QDockWidget* StructureDock() const { return m_structureDock; }
    bool IsStructurePanelShown() const;
    void ShowStructurePanel(bool shown);

    PatchPanel* Panel() const { return m_panel; }
    QSplitter* ViewSplitter() const { return m_viewSplitter; }
    bool IsPanelShown() const;
    void ShowPanel(bool shown);

private:
    PatchServices m_services;
    CEditD50View* m_patchView;
    EnvelopePanel* m_envelopes;
    QDockWidget* m_envelopeDock;
    MorphPanel* m_morph;
    QDockWidget* m_morphDock;
    QPointer<BreedWindow> m_breed;
    StructurePanel* m_structures;
    QDockWidget* m_structureDock;
    PatchPanel* m_panel;
    QSplitter* m_viewSplitter;
};
