#pragma once
// One tone of the panel: the tone's structure at its head (the structure panel's own view:
// choose a structure, click a partial to mute it), the tone's common sections (pitch envelope
// and modulation, the three LFOs, the EQ, the chorus, partial mute and balance), and below
// them its two partials side by side, each with its WG, TVF and TVA.
//
// It follows the tone's structure and mute bytes: a muted partial is greyed; a partial the
// structure plays as PCM greys its TVF and pulse width and its synthesizer wave form (the
// instrument ignores them), a synthesizer partial its PCM wave. Greyed values stay editable.

#include <QWidget>

#include <array>
#include <vector>

class CEditD50Doc;
class EditBufferWriter;
class PanelControl;
class ParamCatalogue;
class QGroupBox;
class SectionBox;
class ToneStructureView;
struct PatchChange;

class ToneArea : public QWidget {
    Q_OBJECT

public:
    // tone 0 upper, 1 lower.
    ToneArea(CEditD50Doc& document, const ParamCatalogue& catalogue, EditBufferWriter& editBuffer,
             int tone, QWidget* parent = nullptr);

    int Tone() const { return m_tone; }
    ToneStructureView* Structure() const { return m_structure; }
    QGroupBox* PartialBox(int partial) const;
    // Every section box, in panel order.
    const std::vector<SectionBox*>& Sections() const { return m_sections; }

    void OnPatchChanged(const PatchChange& change);
    // The greying from the structure and mute bytes now.
    void UpdateStates();

private:
    SectionBox* AddSection(std::size_t group, int byteBase, const QString& title, QWidget* parent,
                           int cellsPerRow);

    CEditD50Doc& m_document;
    const ParamCatalogue& m_catalogue;
    const int m_tone;
    ToneStructureView* m_structure = nullptr;
    std::array<QGroupBox*, 2> m_partials{};
    std::vector<SectionBox*> m_sections;
};
