#pragma once
// The Morph panel beside a patch window's tree: the second patch (B), a slider from the
// window's patch (0 %) to B (100 %), Keep and Cancel, and a check box a parameter group that
// locks it (remembered for every window). A patch dropped onto the panel in the bank exchange
// formats becomes B. An edit made elsewhere while a morph is under way keeps the morph as it
// stands, so Cancel never undoes someone else's edit. While the window compares, the panel
// takes no input.

#include "editor/morph/morph_session.h"
#include "editor/patch_partners.h"

#include <QWidget>

#include <array>
#include <optional>

class CEditD50Doc;
class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
struct PatchChange;

class MorphPanel : public QWidget {
    Q_OBJECT

public:
    explicit MorphPanel(CEditD50Doc& document, QWidget* parent = nullptr);
    ~MorphPanel() override;

    // B for this and later morphs, nudges and breeding; a morph under way is kept first.
    void SetPartner(const PartnerPatch& partner);
    const std::optional<PartnerPatch>& Partner() const { return m_partner; }

    ParamGroupSet Locks() const;
    void SetLocked(ParamGroup group, bool locked);

    MorphSession& Session() { return m_session; }
    QSlider* Slider() const { return m_slider; }
    QPushButton* KeepButton() const { return m_keep; }
    QPushButton* CancelButton() const { return m_cancel; }

signals:
    // "Morph With..." on the panel: the frame offers the patches to choose from.
    void ChooseRequested();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnSliderMoved(int percent);
    void OnLockToggled();
    // The check boxes as the stored locks have them (another window may have changed them).
    void ShowStoredLocks();
    void OnPatchChanged();
    void EndMorph(bool keep);
    void UpdateButtons();

    CEditD50Doc& m_document;
    MorphSession m_session;
    std::optional<PartnerPatch> m_partner;
    QLabel* m_partnerLabel;
    QSlider* m_slider;
    QLabel* m_percentLabel;
    QPushButton* m_keep;
    QPushButton* m_cancel;
    std::array<QCheckBox*, kParamGroupCount> m_locks{};
    int m_settingsListener = 0;
};
