/*
 * Builds the scrolling panel out of section boxes and tone areas and ties their controls to the
 * document. The constructor collects the controls into an ordered list, which sets the tab order,
 * and into a table by byte index, which change notices and ShowByte use. Edits do not pass through
 * the panel; it only forwards the document's change notices to the controls and tones. Resizing
 * moves the same two tone areas between a tab widget and a side-by-side row, so controls and their
 * connections outlive each move. Copy and Paste work on the section references that SectionsAround
 * returns.
 */
#include "editor/panel/patch_panel.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_data_paste.h"
#include "editor/panel/panel_control.h"
#include "editor/panel/panel_sections.h"
#include "editor/panel/section_box.h"
#include "editor/panel/tone_area.h"
#include "exchange/exchange_mime.h"
#include "model/param_outline.h"
#include "model/patch_exchange.h"
#include "model/patch_record.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The patch's values run the panel's whole width.
constexpr int kPatchCellsPerRow = 8;

const QString kUpperPage = QStringLiteral("Upper Tone");
const QString kLowerPage = QStringLiteral("Lower Tone");

} // namespace

PatchPanel::PatchPanel(CEditD50Doc& document, const ParamCatalogue& catalogue,
                       EditBufferWriter& editBuffer, ControllerDesk* controllers, QWidget* parent)
    : QScrollArea(parent), m_document(document), m_catalogue(catalogue) {
    setObjectName(QStringLiteral("patchPanel"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("panelContent"));
    auto* layout = new QVBoxLayout(m_content);

    // The patch's common part is the outline's "Common" group of the patch section.
    const std::span<const OutlineEntry> patchOutline = SectionOutline(ParamSection::Patch);
    m_patchSection =
        new SectionBox(document, catalogue, patchOutline, 1, static_cast<int>(kPatchCommon),
                       QStringLiteral("Patch"), kPatchCellsPerRow, m_content);
    layout->addWidget(m_patchSection);

    for (int tone = 0; tone < 2; ++tone) {
        m_tones[static_cast<std::size_t>(tone)] =
            new ToneArea(document, catalogue, editBuffer, tone, m_content);
    }
    m_pages = new QTabWidget(m_content);
    m_pages->setObjectName(QStringLiteral("tonePages"));
    m_pages->setDocumentMode(true);
    m_pair = new QWidget(m_content);
    auto* pairLayout = new QHBoxLayout(m_pair);
    pairLayout->setContentsMargins(0, 0, 0, 0);
    // Both holders get the same stretch, but ArrangeTones shows only one of them at a time, and
    // that one takes the height left below the patch section.
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_pair, 1);
    setWidget(m_content);

    // Controls in panel order: the patch, then each tone's head and its partials.
    std::vector<SectionBox*> sections{m_patchSection};
    // The order built here is also the tab order, because ChainTabOrder links m_controls from
    // front to back.
    for (ToneArea* area : m_tones) {
        sections.insert(sections.end(), area->Sections().begin(), area->Sections().end());
    }
    for (SectionBox* section : sections) {
        connect(section, &SectionBox::MenuRequested, this, [this](const QPoint& at, int index) {
            // The menu can live on the stack because exec returns only after it has closed.
            QMenu menu(this);
            FillMenu(menu, index);
            menu.exec(at);
        });
        for (PanelControl* control : section->Controls()) {
            m_controls.push_back(control);
            // Bytes without a control keep the table's nullptr, so every reader of the table has
            // to test the entry.
            m_byIndex[static_cast<std::size_t>(control->Index())] = control;
            control->SetControllers(controllers);
            control->SetMenuFiller([this](QMenu& menu, int index) { FillMenu(menu, index); });
            connect(control, &PanelControl::Selected, this, &PatchPanel::SelectionChanged);
            connect(control, &PanelControl::LearningStarted, this, &PatchPanel::LearningStarted);
        }
    }
    // The pages are filled before currentChanged is connected, so adding the first tab does not
    // announce a tone page while the panel is still being built.
    ArrangeTones(false);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // Moving the tones to the side-by-side row empties the tab widget, which changes the
        // current page and ends with page -1. Neither counts as a tone coming forward.
        if (!m_sideBySide && page >= 0) {
            emit TonePageShown(page);
        }
    });

    connect(&document, &CEditD50Doc::PatchChanged, this,
            [this](const PatchChange& change) { OnPatchChanged(change); });
    connect(&document, &CEditD50Doc::ComparingChanged, this,
            [this](bool comparing) { m_content->setEnabled(!comparing); });
    // The signal reports later changes only, so a panel opened during a comparison needs its state
    // set once here.
    m_content->setEnabled(!document.IsComparing());
}

PanelControl* PatchPanel::Control(int index) const {
    if (index < 0 || index >= static_cast<int>(m_byIndex.size())) {
        return nullptr;
    }
    return m_byIndex[static_cast<std::size_t>(index)];
}

ToneArea* PatchPanel::Tone(int tone) const {
    return m_tones.at(static_cast<std::size_t>(tone));
}

void PatchPanel::OnPatchChanged(const PatchChange& change) {
    // A run of a few bytes touches a few controls; only the whole patch walks them all.
    if (change.IsWholePatch()) {
        for (PanelControl* control : m_controls) {
            control->OnPatchChanged(change);
        }
    } else {
        // Both ends are held to the table: a change with first 446 and count 5 would end at 451,
        // is cut to 448 and reaches bytes 446 and 447.
        const int end = std::min(change.first + change.count, static_cast<int>(m_byIndex.size()));
        for (int index = std::max(0, change.first); index < end; ++index) {
            if (PanelControl* control = m_byIndex[static_cast<std::size_t>(index)]) {
                control->OnPatchChanged(change);
            }
        }
    }
    // The tones hear of every change, whether or not it touches their bytes.
    for (ToneArea* area : m_tones) {
        area->OnPatchChanged(change);
    }
}

void PatchPanel::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The width asked for is both tones' size hints, the content's side margins and 12 pixels
    // more. With hints of 500 each and margins of 9 that is 1030, and a viewport of exactly 1030
    // already counts as wide.
    const int needed = m_tones[0]->sizeHint().width() + m_tones[1]->sizeHint().width() +
                       m_content->layout()->contentsMargins().left() +
                       m_content->layout()->contentsMargins().right() + 12;
    const bool wide = viewport()->width() >= needed;
    // Most resizes do not cross the limit, and then no widget is moved.
    if (wide != m_sideBySide) {
        ArrangeTones(wide);
    }
}

void PatchPanel::ArrangeTones(bool sideBySide) {
    // The focus stays on its control while the tones move between the two arrangements.
    QWidget* focused = m_content->focusWidget();
    // Set before any tab is touched, because the currentChanged handler reads it: removing tabs
    // then stays silent, while the first tab added on the way back announces the upper tone's
    // page.
    m_sideBySide = sideBySide;
    if (sideBySide) {
        // removeTab takes the page out without deleting it, so the tone areas survive to be placed
        // in the row.
        while (m_pages->count() > 0) {
            m_pages->removeTab(0);
        }
        for (ToneArea* area : m_tones) {
            // setParent hides the widget it moves, hence the show() after it.
            area->setParent(m_pair);
            m_pair->layout()->addWidget(area);
            area->show();
        }
        m_pages->hide();
        m_pair->show();
    } else {
        // On the first call, from the constructor, the areas are not in this layout yet and
        // removing them does nothing.
        for (ToneArea* area : m_tones) {
            m_pair->layout()->removeWidget(area);
        }
        m_pages->addTab(m_tones[0], kUpperPage);
        m_pages->addTab(m_tones[1], kLowerPage);
        m_pair->hide();
        m_pages->show();
    }
    ChainTabOrder();
    if (focused) {
        focused->setFocus(Qt::OtherFocusReason);
    }
}

// setTabOrder links one pair at a time, so the pairs must run from front to back: for A, B and C
// it is A to B, then B to C. ArrangeTones calls this after every move because new parents can
// disturb the focus chain.
void PatchPanel::ChainTabOrder() {
    for (std::size_t i = 1; i < m_controls.size(); ++i) {
        setTabOrder(m_controls[i - 1], m_controls[i]);
    }
}

void PatchPanel::ShowByte(int index) {
    PanelControl* control = Control(index);
    if (!control) {
        return;
    }
    // The page has to come forward before the scrolling, since a control on a hidden page cannot
    // be brought into sight. A control of the patch section lies in neither tone area and leaves
    // the page alone.
    if (!m_sideBySide) {
        for (ToneArea* area : m_tones) {
            if (area->isAncestorOf(control)) {
                m_pages->setCurrentWidget(area);
            }
        }
    }
    ensureWidgetVisible(control);
}

void PatchPanel::CopySection(const PanelSectionRef& section) const {
    exchange::SetClipboard(exchange::MakeEditBlocks(
        m_document.Bytes().data(), section.nodeId,
        exchange::NodeLeaves(section.sectionByte, section.nodeId), m_catalogue));
}

// Only the node id is compared, not the section byte. A TVF copied from Upper Partial 1 therefore
// fits the TVF of Lower Partial 2, but not a WG.
bool PatchPanel::CanPaste(const PanelSectionRef& section) const {
    return !m_document.IsComparing() &&
           exchange::EditNodeId(exchange::ClipboardBlocks()) == section.nodeId;
}

// The clipboard is read when the paste happens, not when the menu was filled. The comparison is
// checked again because this method can also be called without the menu.
void PatchPanel::PasteSection(const PanelSectionRef& section) {
    if (m_document.IsComparing()) {
        return;
    }
    PasteOntoNode(m_document, m_catalogue, exchange::ClipboardBlocks(), section.sectionByte,
                  section.nodeId, false, QStringLiteral("Paste ") + section.name);
}

void PatchPanel::FillMenu(QMenu& menu, int index) {
    const std::vector<PanelSectionRef> sections = SectionsAround(index);
    if (sections.empty()) {
        return;
    }
    // A control's menu may arrive with entries of its own; the menu made for a section box arrives
    // empty and gets no separator.
    if (!menu.isEmpty()) {
        menu.addSeparator();
    }
    // The innermost section first: it is what the pointer is on.
    for (auto section = sections.rbegin(); section != sections.rend(); ++section) {
        // The actions run after this function has returned and its vector is gone, so each one
        // captures its own copy of the reference.
        const PanelSectionRef ref = *section;
        menu.addAction(QStringLiteral("Copy ") + ref.name, this, [this, ref] { CopySection(ref); });
        QAction* paste = menu.addAction(QStringLiteral("Paste ") + ref.name, this,
                                        [this, ref] { PasteSection(ref); });
        paste->setEnabled(CanPaste(ref));
    }
}
