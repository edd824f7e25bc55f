#pragma once
// A patch window: menu 129, the parameter tree as its view, one status-bar pane for the path of
// the selected parameter, placed 15 pixels from the stored place while other windows exist.
// Beside the tree, the envelope graphs of the selected tone or partial in a panel that the View
// menu shows and hides; whether it shows and its width are remembered with the window's place.
// Below it, in the same way, the structure panel of both tones.

#include "framework/document_frame.h"

struct PatchServices;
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

    StructurePanel* Structures() const { return m_structures; }
    QDockWidget* StructureDock() const { return m_structureDock; }
    bool IsStructurePanelShown() const;
    void ShowStructurePanel(bool shown);

private:
    CEditD50View* m_patchView;
    EnvelopePanel* m_envelopes;
    QDockWidget* m_envelopeDock;
    StructurePanel* m_structures;
    QDockWidget* m_structureDock;
};
