#pragma once
// The envelope panel beside a patch window's tree: the pitch envelope of a tone and the TVF and
// TVA envelopes of its partials, for the tone or partial of the item selected in the tree.
// As the panel's width allows it shows one partial (with its tone's pitch envelope), the same
// partial of both tones side by side, or all four partials at once; the graphs of the selected
// tone or partial are marked. A partial that the tone's structure plays as PCM has no TVF
// graph: the D50 sends PCM partials past the filter. It follows the document's change notices: a
// graph redraws only when the change touches its bytes. While the window compares, the graphs take
// no edits.

#include <QWidget>

#include <array>

class CEditD50Doc;
class ControllerDesk;
class EnvelopeGraph;
class ParamCatalogue;
class QTreeWidgetItem;
struct PatchChange;

class EnvelopePanel : public QWidget {
    Q_OBJECT

public:
    // Below this width a column of graphs gets hard to read.
    static constexpr int kMinColumnWidth = 190;

    // controllers: where the graphs' Learn Controller goes; none leaves it out.
    EnvelopePanel(CEditD50Doc& document, const ParamCatalogue& catalogue,
                  ControllerDesk* controllers = nullptr, QWidget* parent = nullptr);

    // tone 0 upper, 1 lower; partial 0 or 1.
    EnvelopeGraph* PitchGraph(int tone) const;
    EnvelopeGraph* FilterGraph(int tone, int partial) const;
    EnvelopeGraph* AmplifierGraph(int tone, int partial) const;

    // Follows the tree: the tone or partial of the item (a group counts as its first leaf);
    // a leaf of an envelope also selects its point. Items of the patch common part keep what
    // is shown.
    void FollowItem(const QTreeWidgetItem* item);
    // The same for the patch byte index a leaf shows.
    void FollowByte(int index);

    int FocusTone() const { return m_tone; }
    int FocusPartial() const { return m_partial; }
    // 1, 2 or 4, by the width.
    int ColumnCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnPatchChanged(const PatchChange& change);
    void Arrange();
    void MarkFocus();
    bool PlaysPcm(int tone, int partial) const;

    CEditD50Doc& m_document;
    std::array<EnvelopeGraph*, 2> m_pitch{};
    std::array<EnvelopeGraph*, 4> m_filter{};    // tone * 2 + partial
    std::array<EnvelopeGraph*, 4> m_amplifier{}; // tone * 2 + partial
    int m_tone = 0;
    int m_partial = 0;
    // A tone common item is selected: the tone's pitch envelope is marked, not a partial.
    bool m_toneOnly = false;
};
