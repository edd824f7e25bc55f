#include "editor/edit_d50_view.h"

#include "editor/controllers/controller_desk.h"
#include "editor/controllers/controller_value.h"
#include "editor/edit_d50_doc.h"
#include "editor/edit_drag_controller.h"
#include "editor/patch_folder.h"
#include "editor/value_editor.h"
#include "editor/value_editor_factory.h"
#include "framework/document_frame.h"
#include "framework/file_dialogs.h"
#include "framework/framework_host.h"
#include "midi/audition.h"
#include "midi/settings_feed/audition_feed.h"
#include "model/param_outline.h"
#include "model/randomizer.h"
#include "opener/document_opener.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <vector>

namespace {

// The path segment of a placed section's root ("/P", "/U", "/Partial 1"); empty elsewhere.
constexpr int kRootPathRole = Qt::UserRole + 1;

const QString kOpenFilter =
    QStringLiteral("Default Types (*.p50;*.syx)|*.p50;*.syx|All Files (*.*)|*.*||");
const QString kPatchExtension = QStringLiteral("p50");

std::uint32_t PackItemData(int nodeId, int byteIndex) {
    return (static_cast<std::uint32_t>(nodeId) << 16) | static_cast<std::uint32_t>(byteIndex);
}

void SetExpandedRecursively(QTreeWidgetItem* item, bool expanded) {
    item->setExpanded(expanded);
    for (int i = 0; i < item->childCount(); ++i) {
        SetExpandedRecursively(item->child(i), expanded);
    }
}

} // namespace

CEditD50View::CEditD50View(const PatchServices& services, CEditD50Doc& document, QWidget* parent)
    : QTreeWidget(parent), DocumentView(services.host, document), m_services(services) {
    setColumnCount(1);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setUniformRowHeights(true);

    BuildTree();

    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
    connect(&document, &CEditD50Doc::PatchChanged, this,
            [this](const PatchChange& change) { OnPatchChanged(change); });
    connect(&document, &CEditD50Doc::ComparingChanged, this,
            [this](bool comparing) { OnComparingChanged(comparing); });

    OnCommand(cmd::kPatchOpen, [this] { OnPatchOpen(); });
    OnCommand(cmd::kExpandAll, [this] { OnExpandAll(); });
    OnCommand(cmd::kCollapseAll, [this] { OnCollapseAll(); });
    OnCommand(
        cmd::kRandomize, [this] { OnRandomize(); },
        [this] { return !GetDocument().IsComparing(); });
    // Copy, Paste and drag-and-drop of tree nodes and whole patches.
    new EditDragController(*this);
    if (Audition* audition = m_services.audition) {
        OnCommand(
            cmd::kPlay, [this] { OnPlay(); }, [audition] { return audition->CanPlay(); });
    }
}

void CEditD50View::OnPlay() {
    Audition* audition = m_services.audition;
    if (!audition) {
        return;
    }
    // While comparing, the D50 holds the saved state, which Compare wrote; that plays.
    if (!GetDocument().IsComparing()) {
        GetDocument().SendToEditBuffer();
    }
    PlayAudition(*audition);
}

CEditD50View::~CEditD50View() {
    // Nothing this window played goes on sounding.
    if (m_services.audition) {
        m_services.audition->Silence();
    }
    // Open editors go while the view is still whole: their destruction may still reach the
    // view or the engine (a note editor gives up the capture target).
    for (ValueEditor* editor : findChildren<ValueEditor*>(Qt::FindDirectChildrenOnly)) {
        delete editor;
    }
    for (int i = 0; i < ParamCatalogue::kRows; ++i) {
        m_catalogue[i].item = nullptr;
    }
}

CEditD50Doc& CEditD50View::GetDocument() const {
    return static_cast<CEditD50Doc&>(DocumentView::GetDocument());
}

void CEditD50View::BuildTree() {
    // Built apart from the widget and added in one step: one model update instead of one per
    // item, which is most of the cost of opening a window.
    std::vector<QTreeWidgetItem*> placementRoots;
    for (const PlacedSection& placed : PatchTreeLayout()) {
        QTreeWidgetItem* parentRoot =
            placed.parent < 0 ? nullptr : placementRoots[static_cast<std::size_t>(placed.parent)];
        const int nodeBase = SectionNodeBase(placed.section);
        const std::span<const OutlineEntry> outline = SectionOutline(placed.section);
        std::vector<QTreeWidgetItem*> groups;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const OutlineEntry& entry = outline[i];
            const auto depth = static_cast<std::size_t>(entry.depth);
            QTreeWidgetItem* parentItem = depth == 0 ? parentRoot : groups[depth - 1];
            auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem;
            const int nodeId = nodeBase + static_cast<int>(i);
            if (depth == 0) {
                item->setText(0, QString::fromLatin1(placed.rootLabel));
                item->setData(0, kRootPathRole, QString::fromLatin1(placed.rootPath));
                placementRoots.push_back(item);
            } else {
                item->setText(0, QString::fromLatin1(entry.label));
            }
            if (entry.position == kNoPosition) {
                item->setData(0, kItemDataRole, PackItemData(nodeId, 0));
                groups.resize(depth);
                groups.push_back(item);
            } else {
                const int byteIndex = placed.byteBase + entry.position;
                item->setData(0, kItemDataRole, PackItemData(nodeId, byteIndex));
                m_catalogue[byteIndex].item = item;
            }
        }
        if (placed.parent < 0) {
            m_patchRoot = placementRoots.back();
        } else if (placed.section == ParamSection::Tone) {
            (placed.byteBase == static_cast<int>(kUpperCommon) ? m_upperToneRoot
                                                               : m_lowerToneRoot) =
                placementRoots.back();
        }
    }
    addTopLevelItem(m_patchRoot);
    ExpandRoots();
}

void CEditD50View::ExpandRoots() {
    m_patchRoot->setExpanded(true);
    m_upperToneRoot->setExpanded(true);
    m_lowerToneRoot->setExpanded(true);
}

std::uint32_t CEditD50View::ItemData(const QTreeWidgetItem* item) {
    return item ? item->data(0, kItemDataRole).toUInt() : 0;
}

QTreeWidgetItem* CEditD50View::LeafItem(int index) const {
    if (index < 0 || index >= ParamCatalogue::kRows) {
        return nullptr;
    }
    return static_cast<QTreeWidgetItem*>(m_catalogue[index].item);
}

void CEditD50View::RefreshParam(int index) {
    if (!RefreshLeaf(index)) {
        return;
    }
    if (index == static_cast<int>(kPatchNameOffset) ||
        index == static_cast<int>(kUpperToneNameOffset) ||
        index == static_cast<int>(kLowerToneNameOffset)) {
        RefreshRootLabels();
    }
}

bool CEditD50View::RefreshLeaf(int index) {
    QTreeWidgetItem* leaf = LeafItem(index);
    if (!leaf) {
        return false;
    }
    const CEditD50Doc& document = GetDocument();
    m_catalogue.SetReverbNames(document.Reverbs());
    leaf->setText(0,
                  QString::fromStdString(m_catalogue.FormatLabel(index, document.Bytes().data())));
    return true;
}

void CEditD50View::RefreshRootLabels() {
    const CEditD50Doc& document = GetDocument();
    const auto name = [&document](const char* label, std::size_t offset, std::size_t length) {
        return QString::fromLatin1(label) + QStringLiteral(" [") +
               document.GetText(static_cast<int>(offset), static_cast<int>(length)) +
               QLatin1Char(']');
    };
    m_patchRoot->setText(0, name("Patch", kPatchNameOffset, kPatchNameLength));
    m_upperToneRoot->setText(0, name("U-Tone", kUpperToneNameOffset, kToneNameLength));
    m_lowerToneRoot->setText(0, name("L-Tone", kLowerToneNameOffset, kToneNameLength));
}

void CEditD50View::OnPatchChanged(const PatchChange& change) {
    if (change.IsWholePatch()) {
        RefreshAll();
        return;
    }
    for (int index = change.first; index < change.first + change.count; ++index) {
        RefreshLeaf(index);
    }
    if (change.Covers(static_cast<int>(kPatchNameOffset), static_cast<int>(kPatchNameLength)) ||
        change.Covers(static_cast<int>(kUpperToneNameOffset), static_cast<int>(kToneNameLength)) ||
        change.Covers(static_cast<int>(kLowerToneNameOffset), static_cast<int>(kToneNameLength))) {
        RefreshRootLabels();
    }
}

void CEditD50View::RefreshAll() {
    for (int index = 0; index < ParamCatalogue::kRows; ++index) {
        RefreshLeaf(index);
    }
    RefreshRootLabels();
}

QString CEditD50View::GetItemPath(const QTreeWidgetItem* item) const {
    if (!item) {
        return {};
    }
    const QString parentPath = GetItemPath(item->parent());
    const QString rootPath = item->data(0, kRootPathRole).toString();
    if (!rootPath.isEmpty()) {
        return parentPath + rootPath;
    }
    if (item->childCount() > 0) {
        return parentPath + QLatin1Char('/') + item->text(0);
    }
    return parentPath + QLatin1Char('/') +
           QString::fromLatin1(m_catalogue[ItemByteIndex(item)].name);
}

void CEditD50View::OnCurrentItemChanged(QTreeWidgetItem* current) {
    // While comparing the pane keeps saying so.
    DocumentFrame* frame = GetParentFrame();
    if (frame && !GetDocument().IsComparing()) {
        frame->SetMessageText(GetItemPath(current));
    }
}

QString CEditD50View::ComparingText() {
    return QStringLiteral("Comparing with the saved patch");
}

void CEditD50View::OnComparingChanged(bool comparing) {
    DocumentFrame* frame = GetParentFrame();
    if (!frame) {
        return;
    }
    frame->SetIdleMessage(comparing ? ComparingText() : QString());
    frame->SetMessageText(comparing ? ComparingText() : GetItemPath(currentItem()));
    frame->UpdateCommandUI();
}

void CEditD50View::OnInitialUpdate() {
    RefreshAll();
    // Here a window is built and shown only after this update, so it gets no activation notice
    // while it is half made; from now on every notice is a real one, and the first of them
    // (the new window coming to the front) plays the new patch.
    m_firstActivation = true;
    if (m_services.controllers) {
        m_services.controllers->SetPatchDocument(&GetDocument());
    }
}

void CEditD50View::OnActivateView(bool activate) {
    if (!m_firstActivation) {
        m_firstActivation = true;
        return;
    }
    // Only coming from another window resends: returning from an editor, a dialog or another
    // application leaves the D50 with what it already plays. Another window has played its own
    // patch meanwhile, so a comparison has ended; the edited patch plays again.
    if (activate && m_services.host.LastActivatedView() != this) {
        CEditD50Doc& document = GetDocument();
        if (document.IsComparing()) {
            document.SetComparing(false);
        } else {
            document.SendToEditBuffer();
        }
    }
    if (activate) {
        m_services.host.SetLastActivatedView(this);
        if (m_services.controllers) {
            m_services.controllers->SetPatchDocument(&GetDocument());
        }
    }
    DocumentView::OnActivateView(activate);
}

ValueEditor* CEditD50View::OpenEditor(QTreeWidgetItem* item) {
    if (!item || item->childCount() > 0 || GetDocument().IsComparing()) {
        return nullptr;
    }
    const int index = ItemByteIndex(item);
    ValueEditor* editor =
        NewValueEditor(m_catalogue[index].kind, m_services.capture, m_services.receivers);
    if (!editor) {
        return nullptr;
    }
    editor->Create(GetItemPath(item), m_catalogue, index, *this);
    editor->show();
    return editor;
}

void CEditD50View::mouseDoubleClickEvent(QMouseEvent* event) {
    // The tree's own handling first: it toggles a group, and leaves a leaf alone.
    QTreeWidget::mouseDoubleClickEvent(event);
    OpenEditor(currentItem());
}

void CEditD50View::keyPressEvent(QKeyEvent* event) {
    // From the keyboard a leaf opens as a double-click opens it; a group keeps the tree's own
    // handling of these keys.
    const int key = event->key();
    const bool opens = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2;
    QTreeWidgetItem* item = currentItem();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (opens && plain && item && item->childCount() == 0) {
        OpenEditor(item);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CEditD50View::OnExpandAll() {
    if (QTreeWidgetItem* selected = currentItem()) {
        SetExpandedRecursively(selected, true);
    }
}

void CEditD50View::OnCollapseAll() {
    QTreeWidgetItem* selected = currentItem();
    if (!selected) {
        return;
    }
    SetExpandedRecursively(selected, false);
    // Collapsing from the top keeps the tree as a new window shows it.
    if (ItemNodeId(selected) == 0) {
        ExpandRoots();
    }
}

void CEditD50View::OnRandomize() {
    d50::PatchData patch{};
    RandomizePatch(m_catalogue, ProcessRandomGenerator(), patch.data());
    GetDocument().EditBytes(QStringLiteral("Randomize"), 0, patch);
}

void CEditD50View::OnPatchOpen() {
    if (!GetDocument().SaveModified()) {
        return;
    }
    FileDialogRequest request;
    request.parent = window();
    request.filter = kOpenFilter;
    request.defaultExtension = kPatchExtension;
    const auto chosen = FileDialogs::OpenIn(kPatchFolder, request);
    if (!chosen) {
        return;
    }
    // Any file opens as a patch here, whatever its extension; a failure has been reported and
    // leaves the D50 alone.
    if (auto* opened = m_services.opener.OpenPatch(*chosen)) {
        opened->SendToEditBuffer();
    }
}

bool CEditD50View::LearnController(const QTreeWidgetItem* item) {
    if (!m_services.controllers || !item || item->childCount() > 0) {
        return false;
    }
    const int index = ItemByteIndex(item);
    if (!IsControllable(m_catalogue[index])) {
        return false;
    }
    m_services.controllers->Learn(index);
    if (DocumentFrame* frame = GetParentFrame()) {
        frame->SetMessageText(QStringLiteral("Move a controller to play ") + GetItemPath(item));
    }
    return true;
}

void CEditD50View::contextMenuEvent(QContextMenuEvent* event) {
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!m_services.controllers || !item || item->childCount() > 0 ||
        !IsControllable(m_catalogue[ItemByteIndex(item)])) {
        QTreeWidget::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    menu.addAction(QStringLiteral("Learn Controller"), this,
                   [this, item] { LearnController(item); });
    menu.exec(event->globalPos());
}
