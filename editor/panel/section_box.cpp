/*
 * Lays out one outline group as a grid of names and controls. RowsOf first sorts the group's
 * values into rows, and the constructor then turns each row into one or more lines of cells,
 * wrapping long ones. The controls are collected row by row, and PatchPanel takes that order over
 * for the Tab key. A context menu request is passed on as a signal with the byte of the first
 * value.
 */
#include "editor/panel/section_box.h"

#include "editor/panel/panel_control.h"
#include "model/param_catalogue.h"
#include "model/param_outline.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace {

struct Row {
    QString caption;
    std::vector<int> positions;
};

// The group's own values first, then one row per group below it, each in outline order.
std::vector<Row> RowsOf(const ParamCatalogue& catalogue, std::span<const OutlineEntry> outline,
                        std::size_t group, int byteBase) {
    const int depth = outline[group].depth;
    // The first row is set aside for the group's own values and has no caption. A value standing
    // directly in the group joins it even when the outline lists that value after a subgroup.
    std::vector<Row> rows(1);
    // The group ends at the first entry that is no deeper than the group itself.
    for (std::size_t i = group + 1; i < outline.size() && outline[i].depth > depth; ++i) {
        const OutlineEntry& entry = outline[i];
        if (entry.position == kNoPosition) {
            rows.push_back({QString::fromLatin1(entry.label), {}});
        } else if (catalogue[byteBase + entry.position].kind == ParamKind::Name) {
            continue; // names are typed in the tree
        } else if (entry.depth == depth + 1) {
            rows.front().positions.push_back(entry.position);
        } else {
            // Groups at any depth below start a row, so a deeper value belongs to the row of the
            // group met last.
            rows.back().positions.push_back(entry.position);
        }
    }
    // Without values of its own the group would show an empty first line, so that row goes and the
    // first subgroup moves up.
    if (rows.front().positions.empty()) {
        rows.erase(rows.begin());
    }
    return rows;
}

} // namespace

SectionBox::SectionBox(CEditD50Doc& document, const ParamCatalogue& catalogue,
                       std::span<const OutlineEntry> outline, std::size_t group, int byteBase,
                       const QString& title, int cellsPerRow, QWidget* parent)
    : QGroupBox(title, parent) {
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(1);
    const std::vector<Row> rows = RowsOf(catalogue, outline, group, byteBase);
    // A single row without a caption needs no caption column, and its cells then start at column
    // 0.
    const bool captions = rows.size() > 1 || !rows.front().caption.isEmpty();
    const int firstColumn = captions ? 1 : 0;
    // Each line of cells takes two grid rows, the names in gridRow and the controls in the one
    // below, which is why it always advances by 2. The caption sits beside the controls of the
    // row's first line.
    int gridRow = 0;
    for (const Row& row : rows) {
        if (captions) {
            auto* caption = new QLabel(row.caption, this);
            QFont bold = caption->font();
            bold.setBold(true);
            bold.setPointSizeF(bold.pointSizeF() * 0.9);
            caption->setFont(bold);
            grid->addWidget(caption, gridRow + 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
        }
        for (std::size_t cell = 0; cell < row.positions.size(); ++cell) {
            // With 6 cells per row, the seventh value (cell 6) moves down one line and back to the
            // first column. Cell 0 is left out of the test, as it would otherwise wrap before
            // anything is placed.
            if (cell > 0 && cell % static_cast<std::size_t>(cellsPerRow) == 0) {
                gridRow += 2;
            }
            const int index = byteBase + row.positions[cell];
            const int column =
                firstColumn + static_cast<int>(cell % static_cast<std::size_t>(cellsPerRow));
            auto* name = new QLabel(QString::fromLatin1(catalogue[index].name), this);
            name->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
            name->setWordWrap(true);
            QFont small = name->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            name->setFont(small);
            auto* control = new PanelControl(document, catalogue, index, this);
            name->setBuddy(control);
            grid->addWidget(name, gridRow, column);
            grid->addWidget(control, gridRow + 1, column);
            m_controls.push_back(control);
        }
        gridRow += 2;
    }
    // Only columns that hold controls share the spare width; the caption column keeps its natural
    // size. Rows of 3 and 8 values at 6 per row give 6 stretched columns.
    std::size_t widest = 0;
    for (const Row& row : rows) {
        widest =
            std::max(widest, std::min(row.positions.size(), static_cast<std::size_t>(cellsPerRow)));
    }
    for (int column = firstColumn; column < firstColumn + static_cast<int>(widest); ++column) {
        grid->setColumnStretch(column, 1);
    }
}

// The box keeps no index of its own; -1 tells contextMenuEvent that there is no value to build a
// menu from.
int SectionBox::FirstByte() const {
    return m_controls.empty() ? -1 : m_controls.front()->Index();
}

PanelControl* SectionBox::Control(int index) const {
    for (PanelControl* control : m_controls) {
        if (control->Index() == index) {
            return control;
        }
    }
    return nullptr;
}

// Requests on the box outside its controls have no value under the pointer, so the first value
// stands in and the menu offers the sections around that one.
void SectionBox::contextMenuEvent(QContextMenuEvent* event) {
    if (FirstByte() >= 0) {
        emit MenuRequested(event->globalPos(), FirstByte());
        event->accept();
    }
}
