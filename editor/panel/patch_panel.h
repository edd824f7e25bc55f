#pragma once
// The patch window's panel: the whole patch as on the D50's own programmer, every value a
// control in sight. The patch's common part on top, then the upper and the lower tone (see
// ToneArea) as two pages, or side by side where the panel is wide enough for both. It scrolls
// where the window is too small for it.
//
// The panel is a second view of the patch document, beside the tree: every control writes
// through the document and every change notice reaches the controls it covers. Tab goes
// through the controls in panel order. The control with the focus is the panel's selection:
// SelectionChanged tells the window, whose envelope graphs follow it.
//
// Every control's context menu offers Learn Controller and, for each section around it (a
// section, the partial, the tone), Copy and Paste in the tree's own clipboard formats: a
// section copied here pastes onto the same section of any partial or tone, here or in the
// tree, as one undo step. While the window compares, the panel takes no edits.

#include <QScrollArea>

#include <array>
#include <vector>

class CEditD50Doc;
class ControllerDesk;
class EditBufferWriter;
class PanelControl;
class ParamCatalogue;
class QMenu;
class QTabWidget;
class SectionBox;
class ToneArea;
struct PanelSectionRef;
struct PatchChange;

class PatchPanel : public QScrollArea {
    Q_OBJECT

public:
    PatchPanel(CEditD50Doc& document, const ParamCatalogue& catalogue, EditBufferWriter& editBuffer,
               ControllerDesk* controllers, QWidget* parent = nullptr);

    // The control of byte index; nullptr for a byte the panel does not show (names, unused
    // bytes).
    PanelControl* Control(int index) const;
    // Every control in panel order.
    const std::vector<PanelControl*>& Controls() const { return m_controls; }
    ToneArea* Tone(int tone) const;
    SectionBox* PatchSection() const { return m_patchSection; }
    // Both tones in sight at once, or one page each.
    bool ShowsTonesSideBySide() const { return m_sideBySide; }
    QTabWidget* TonePages() const { return m_pages; }
    // Brings byte index's tone page forward and its control into sight.
    void ShowByte(int index);

    // Copy and Paste of a section, as its context menu does them.
    void CopySection(const PanelSectionRef& section) const;
    bool CanPaste(const PanelSectionRef& section) const;
    void PasteSection(const PanelSectionRef& section);
    // The Learn Controller, Copy and Paste entries of byte index's control.
    void FillMenu(QMenu& menu, int index);

signals:
    void SelectionChanged(int index);
    // The page of tone 0 (upper) or 1 (lower) came forward.
    void TonePageShown(int tone);
    // Learn Controller began for byte index.
    void LearningStarted(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnPatchChanged(const PatchChange& change);
    void ArrangeTones(bool sideBySide);
    void ChainTabOrder();

    CEditD50Doc& m_document;
    const ParamCatalogue& m_catalogue;
    QWidget* m_content = nullptr;
    SectionBox* m_patchSection = nullptr;
    std::array<ToneArea*, 2> m_tones{};
    QTabWidget* m_pages = nullptr;
    QWidget* m_pair = nullptr;
    bool m_sideBySide = false;
    std::vector<PanelControl*> m_controls;
    std::array<PanelControl*, 448> m_byIndex{};
};
