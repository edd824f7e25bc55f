#pragma once
// The structure panel beside a patch window's tree: both tones' structures (see
// ToneStructureView), the upper tone over the lower. It follows the document's change notices
// as the envelope panel does; while the window compares it takes no edits.

#include <QWidget>

#include <array>

class CEditD50Doc;
class EditBufferWriter;
class ToneStructureView;

class StructurePanel : public QWidget {
    Q_OBJECT

public:
    StructurePanel(CEditD50Doc& document, EditBufferWriter& editBuffer, QWidget* parent = nullptr);

    // tone 0 upper, 1 lower.
    ToneStructureView* Tone(int tone) const;

private:
    std::array<ToneStructureView*, 2> m_tones{};
};
