#pragma once
// The patch window's parameter tree: the patch, its two tones and their four partials grouped
// as on the D50's panel, every edited byte a leaf that shows its value ("Cutoff Frequency
// [50]"). A double-click on a leaf opens the value editor of its kind; the selected item's
// parameter path shows in the status bar; coming to the front after another bank or patch
// window makes the D50 play this patch. Randomize, Open, Expand All and Collapse All arrive
// here. The view follows its document's change notices: it relabels only the bytes a notice
// names. While the window compares, the status bar says so and no editor opens. A leaf's
// context menu offers Learn Controller: the next MIDI controller moved edits that parameter.
//
// Every item carries 32 bits of item data (role kItemDataRole): the byte index of a leaf in bits
// 0-15 (0 for a group) and the node id in bits 16-31. Node ids count the items of a section in
// outline order from the section's base, so the same parameter has the same id in both tones
// and in all four partials; exchanging parameters between windows relies on that.

#include "editor/patch_change.h"
#include "editor/patch_services.h"
#include "framework/document_view.h"
#include "model/param_catalogue.h"

#include <QTreeWidget>

#include <cstdint>

class CEditD50Doc;
class ValueEditor;

class CEditD50View : public QTreeWidget, public DocumentView {
    Q_OBJECT

public:
    static constexpr int kItemDataRole = Qt::UserRole;

    CEditD50View(const PatchServices& services, CEditD50Doc& document, QWidget* parent = nullptr);
    ~CEditD50View() override;

    CEditD50Doc& GetDocument() const;
    QWidget* Widget() override { return this; }
    const ParamCatalogue& Catalogue() const { return m_catalogue; }

    // Relabels the leaf of byte index, and for the three name bytes the root showing the name.
    void RefreshParam(int index);
    // The leaves of the bytes change names, and the roots when it touches a name.
    void OnPatchChanged(const PatchChange& change);
    // Every leaf and the three roots.
    void RefreshAll();

    // "/P/U/Partial 1/TVF/Cutoff Frequency"; a leaf is named by its parameter, never its value.
    QString GetItemPath(const QTreeWidgetItem* item) const;

    static std::uint32_t ItemData(const QTreeWidgetItem* item);
    static int ItemByteIndex(const QTreeWidgetItem* item) { return ItemData(item) & 0xFFFF; }
    static int ItemNodeId(const QTreeWidgetItem* item) { return ItemData(item) >> 16; }

    QTreeWidgetItem* PatchRoot() const { return m_patchRoot; }
    QTreeWidgetItem* UpperToneRoot() const { return m_upperToneRoot; }
    QTreeWidgetItem* LowerToneRoot() const { return m_lowerToneRoot; }
    // The leaf showing byte index; nullptr for a byte no leaf shows.
    QTreeWidgetItem* LeafItem(int index) const;

    // What a double-click on item does: the editor of the leaf's kind, shown; nullptr for a
    // group, a kind without an editor or while comparing. The view keeps no reference to it.
    ValueEditor* OpenEditor(QTreeWidgetItem* item);

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;

    // "Comparing with the saved patch": the status bar while Compare is on.
    static QString ComparingText();

    // The commands of a patch window that arrive at its view.
    void OnPatchOpen();
    void OnExpandAll();
    void OnCollapseAll();
    void OnRandomize();
    // Play: this patch to the D50 again, then the test of the sound.
    void OnPlay();
    // Learn Controller for the parameter of item; false for a group or a name.
    bool LearnController(const QTreeWidgetItem* item);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildTree();
    void ExpandRoots();
    void OnCurrentItemChanged(QTreeWidgetItem* current);
    void OnComparingChanged(bool comparing);
    bool RefreshLeaf(int index); // false for a byte no leaf shows
    void RefreshRootLabels();

    PatchServices m_services;
    ParamCatalogue m_catalogue;
    QTreeWidgetItem* m_patchRoot = nullptr;
    QTreeWidgetItem* m_upperToneRoot = nullptr;
    QTreeWidgetItem* m_lowerToneRoot = nullptr;
    // Activation notices count only once the window is set up (see OnActivateView).
    bool m_firstActivation = false;
};
