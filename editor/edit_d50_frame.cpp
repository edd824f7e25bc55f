#include "editor/edit_d50_frame.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "editor/envelope/envelope_panel.h"
#include "editor/morph/breed_window.h"
#include "editor/morph/morph_panel.h"
#include "editor/morph/partner_chooser.h"
#include "editor/panel/patch_panel.h"
#include "editor/store/store_to_bank_dialog.h"
#include "editor/structure/structure_panel.h"
#include "framework/framework_host.h"
#include "framework/play_tool_bar.h"
#include "model/param_title.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QDockWidget>
#include <QEvent>
#include <QRandomGenerator>
#include <QSplitter>

#include <functional>
#include <utility>

namespace {

// The tree's share of the window's middle when the panel stands beside it.
constexpr int kTreeWidth = 190;

// Runs closed when the dock's own close button closes it. Only that is the user's choice to
// remember: a dock also stops being visible while its window is minimized or closes.
class DockCloseWatch : public QObject {
public:
    DockCloseWatch(QDockWidget* dock, std::function<void()> closed)
        : QObject(dock), m_closed(std::move(closed)) {
        dock->installEventFilter(this);
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::Close) {
            m_closed();
        }
        return false;
    }

private:
    std::function<void()> m_closed;
};

} // namespace

CEditD50Frame::CEditD50Frame(const PatchServices& services, CEditD50Doc& document)
    : DocumentFrame(services.host, document, {res::kPatchResource, kGeometryStep}),
      m_services(services), m_patchView(new CEditD50View(services, document, this)),
      m_envelopes(new EnvelopePanel(document, m_patchView->Catalogue(), services.controllers)),
      m_envelopeDock(new QDockWidget(QStringLiteral("Envelopes"), this)),
      m_morph(new MorphPanel(document)),
      m_morphDock(new QDockWidget(QStringLiteral("Morph"), this)),
      m_structures(new StructurePanel(document, services.editBuffer)),
      m_structureDock(new QDockWidget(QStringLiteral("Structures"), this)),
      m_panel(new PatchPanel(document, m_patchView->Catalogue(), services.editBuffer,
                             services.controllers)),
      m_viewSplitter(new QSplitter(Qt::Horizontal, this)) {
    SetView(m_patchView);
    OnCommand(cmd::kPatchClose, [this] { CloseFrame(); });

    // The panel shares the window's middle with the tree and takes the room the window gains.
    takeCentralWidget();
    m_viewSplitter->setObjectName(QStringLiteral("viewSplitter"));
    m_viewSplitter->setChildrenCollapsible(false);
    m_viewSplitter->addWidget(m_patchView);
    m_viewSplitter->addWidget(m_panel);
    m_viewSplitter->setStretchFactor(0, 0);
    m_viewSplitter->setStretchFactor(1, 1);
    setCentralWidget(m_viewSplitter);
    m_viewSplitter->setSizes({kTreeWidth, width()});
    m_panel->setVisible(Settings::dims_PanelShown() != 0);
    OnCommand(
        cmd::kPanel, [this] { ShowPanel(!IsPanelShown()); }, {}, [this] { return IsPanelShown(); });
    connect(m_panel, &PatchPanel::SelectionChanged, this, [this](int index) {
        m_envelopes->FollowByte(index);
        if (!m_patchView->GetDocument().IsComparing()) {
            SetMessageText(QString::fromStdString(ReadableParamName(index)));
        }
    });
    // The graphs show the tone whose page comes forward, from its first partial.
    connect(m_panel, &PatchPanel::TonePageShown, this, [this](int tone) {
        if (m_envelopes->FocusTone() != tone) {
            m_envelopes->FollowByte(static_cast<int>(tone == 0 ? kUpperPartial1 : kLowerPartial1));
        }
    });
    connect(m_panel, &PatchPanel::LearningStarted, this, [this](int index) {
        SetMessageText(QStringLiteral("Move a controller to play ") +
                       QString::fromStdString(ReadableParamName(index)));
    });

    m_envelopeDock->setObjectName(QStringLiteral("envelopeDock"));
    // Docked beside the tree only: a floating panel would be a window of its own to place.
    m_envelopeDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_envelopeDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_envelopeDock->setWidget(m_envelopes);
    addDockWidget(Qt::RightDockWidgetArea, m_envelopeDock);
    m_envelopeDock->setVisible(Settings::dims_EnvShown() != 0);
    resizeDocks({m_envelopeDock}, {Settings::dims_EnvDX()}, Qt::Horizontal);
    // The dock's own close button hides it as the View command does.
    new DockCloseWatch(m_envelopeDock, [this] {
        Settings::Set_dims_EnvShown(0);
        UpdateCommandUI();
    });

    connect(m_patchView, &QTreeWidget::currentItemChanged, m_envelopes,
            [this](QTreeWidgetItem* current) { m_envelopes->FollowItem(current); });
    // A leaf chosen in the tree comes into sight in the panel, on its tone's page.
    connect(m_patchView, &QTreeWidget::currentItemChanged, m_panel,
            [this](QTreeWidgetItem* current) {
                if (current && current->childCount() == 0) {
                    m_panel->ShowByte(CEditD50View::ItemByteIndex(current));
                }
            });
    m_structureDock->setObjectName(QStringLiteral("structureDock"));
    m_structureDock->setFeatures(m_envelopeDock->features());
    m_structureDock->setAllowedAreas(m_envelopeDock->allowedAreas());
    m_structureDock->setWidget(m_structures);
    addDockWidget(Qt::RightDockWidgetArea, m_structureDock);
    m_structureDock->setVisible(Settings::dims_StructShown() != 0);
    new DockCloseWatch(m_structureDock, [this] {
        Settings::Set_dims_StructShown(0);
        UpdateCommandUI();
    });
    OnCommand(
        cmd::kStructures, [this] { ShowStructurePanel(!IsStructurePanelShown()); }, {},
        [this] { return IsStructurePanelShown(); });

    OnCommand(
        cmd::kEnvelopes, [this] { ShowEnvelopePanel(!IsEnvelopePanelShown()); }, {},
        [this] { return IsEnvelopePanelShown(); });

    m_morphDock->setObjectName(QStringLiteral("morphDock"));
    m_morphDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_morphDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::LeftDockWidgetArea |
                                 Qt::RightDockWidgetArea);
    m_morphDock->setWidget(m_morph);
    addDockWidget(Qt::BottomDockWidgetArea, m_morphDock);
    m_morphDock->hide();
    connect(m_morph, &MorphPanel::ChooseRequested, this, [this] { ChoosePartner(); });
    const auto editable = [&document] { return !document.IsComparing(); };
    OnCommand(
        cmd::kMorphWith,
        [this] {
            if (ChoosePartner()) {
                m_morphDock->show();
            }
        },
        editable);
    OnCommand(
        cmd::kNudgeToward, [this] { Nudge(NudgeDirection::Toward); }, editable);
    OnCommand(
        cmd::kNudgeAway, [this] { Nudge(NudgeDirection::Away); }, editable);
    OnCommand(cmd::kBreed, [this] { ShowBreedWindow(); });
    if (services.audition) {
        AddPlayToolBar(*this, Action(cmd::kPlay));
    }
    OnCommand(
        cmd::kStoreToBank,
        [this, &document] {
            if (m_services.openDocuments) {
                StoreToBank(document, m_services.openDocuments(), this);
            }
        },
        [this] {
            return m_services.openDocuments && !BankDocuments(m_services.openDocuments()).empty();
        });
}

bool CEditD50Frame::ChoosePartner() {
    const std::optional<PartnerPatch> partner =
        PartnerChooser::Choose(m_services.partners, &m_patchView->GetDocument(), this);
    if (partner) {
        m_morph->SetPartner(*partner);
    }
    return partner.has_value();
}

void CEditD50Frame::Nudge(NudgeDirection direction) {
    if (!m_morph->Partner() && !ChoosePartner()) {
        return;
    }
    CEditD50Doc& document = m_patchView->GetDocument();
    const d50::PatchData nudged =
        NudgePatch(document.Bytes(), m_morph->Partner()->bytes,
                   Settings::morph_NudgePercent() / 100.0, direction, m_morph->Locks());
    document.EditBytes(direction == NudgeDirection::Toward ? QStringLiteral("Nudge Toward")
                                                           : QStringLiteral("Nudge Away"),
                       0, nudged);
}

BreedWindow* CEditD50Frame::ShowBreedWindow() {
    if (!m_breed) {
        // A seed of its own for every window; the window shows it, so a generation can be made
        // again.
        const auto seed = static_cast<std::uint32_t>(QRandomGenerator::global()->bounded(1 << 30));
        m_breed = new BreedWindow({m_services.editBuffer, m_services.opener, m_services.partners},
                                  m_patchView->GetDocument(), m_morph->Partner(), seed, this);
        // Coming back to this window then plays its patch again, as coming from a bank window
        // does.
        connect(m_breed, &BreedWindow::ChildPlayed, this,
                [this] { m_services.host.SetLastActivatedView(nullptr); });
    }
    m_breed->show();
    m_breed->raise();
    m_breed->activateWindow();
    return m_breed;
}

CEditD50Frame::~CEditD50Frame() {
    if (IsEnvelopePanelShown()) {
        Settings::Set_dims_EnvDX(m_envelopeDock->width());
    }
    // The graphs, the morph and the children go while the document they read is still there.
    delete m_breed;
    delete m_envelopeDock;
    delete m_morphDock;
    delete m_structureDock;
}

bool CEditD50Frame::IsEnvelopePanelShown() const {
    return m_envelopeDock->isVisibleTo(this);
}

void CEditD50Frame::ShowEnvelopePanel(bool shown) {
    m_envelopeDock->setVisible(shown);
    Settings::Set_dims_EnvShown(shown ? 1 : 0);
    UpdateCommandUI();
}

bool CEditD50Frame::IsStructurePanelShown() const {
    return m_structureDock->isVisibleTo(this);
}

void CEditD50Frame::ShowStructurePanel(bool shown) {
    m_structureDock->setVisible(shown);
    Settings::Set_dims_StructShown(shown ? 1 : 0);
    UpdateCommandUI();
}

bool CEditD50Frame::IsPanelShown() const {
    return m_panel->isVisibleTo(this);
}

void CEditD50Frame::ShowPanel(bool shown) {
    m_panel->setVisible(shown);
    Settings::Set_dims_PanelShown(shown ? 1 : 0);
    UpdateCommandUI();
}
