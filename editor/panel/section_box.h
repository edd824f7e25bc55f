#pragma once
// One section of the panel, as the D50's own programmer groups its sliders (WG, TVF, an LFO,
// the pitch envelope): a framed group named by the outline, a row for its own values and one
// for each of its groups ("Pitch", "ENV", "Mod"), every value a PanelControl under its name.
// Long rows wrap. The context menu offers Copy and Paste of the section and the ones around it.

#include <QGroupBox>

#include <span>
#include <vector>

class CEditD50Doc;
class ParamCatalogue;
class PanelControl;
struct OutlineEntry;

class SectionBox : public QGroupBox {
    Q_OBJECT

public:
    static constexpr int kCellsPerRow = 6;

    // The group at outline[group] of the section placed at byteBase, titled title, its rows
    // wrapping after cellsPerRow values.
    SectionBox(CEditD50Doc& document, const ParamCatalogue& catalogue,
               std::span<const OutlineEntry> outline, std::size_t group, int byteBase,
               const QString& title, int cellsPerRow = kCellsPerRow, QWidget* parent = nullptr);

    const std::vector<PanelControl*>& Controls() const { return m_controls; }
    // The first value's byte: the context menu names the sections around it.
    int FirstByte() const;
    // The control of byte index; nullptr when the section has none.
    PanelControl* Control(int index) const;

signals:
    void MenuRequested(const QPoint& globalPos, int index);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::vector<PanelControl*> m_controls;
};
