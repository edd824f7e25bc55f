#pragma once
// One tone's structure in the patch window's structure panel: a choice of the seven structures
// over the drawing of the chosen one (see PaintStructure).
//
// A click on a partial mutes or unmutes it: one undoable edit of the tone's mute byte, which
// the D50 hears at once. Shift+click solos the partial while the button is held: an audition
// that only the D50 hears (the mute bytes go to the EditBuffer, not to the document; the other
// tone is silenced meanwhile), and the release sends the document's bytes of both tones again.
// Choosing a structure is an ordinary edit. The view redraws when a change notice touches its
// tone's structure or mute byte. UI thread only.

#include <QWidget>

class CEditD50Doc;
class EditBufferWriter;
class QComboBox;
struct PatchChange;

class ToneStructureView : public QWidget {
    Q_OBJECT

public:
    // tone 0 upper, 1 lower.
    ToneStructureView(CEditD50Doc& document, EditBufferWriter& editBuffer, int tone,
                      QWidget* parent = nullptr);

    QComboBox* StructureChoice() const { return m_choice; }
    // The area the drawing takes, in this widget's coordinates.
    QRect DrawingArea() const;
    // The partial (0, 1) whose block lies under position; -1 for none.
    int PartialAt(const QPointF& position) const;
    // The partial soloed while the button is held; -1 for none.
    int SoloedPartial() const { return m_soloed; }

    void OnPatchChanged(const PatchChange& change);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A view that goes away or stops taking input mid-solo gives the D50 its byte back.
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int StoredStructure() const;
    int StoredMute() const;
    int OtherTone() const { return 1 - m_tone; }
    void ShowStructure();
    void OnStructureChosen(int row);
    void EndSolo();

    CEditD50Doc& m_document;
    EditBufferWriter& m_editBuffer;
    int m_tone;
    QComboBox* m_choice;
    int m_soloed = -1;
};
