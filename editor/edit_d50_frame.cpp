#include "editor/edit_d50_frame.h"

#include "editor/edit_d50_doc.h"
#include "editor/edit_d50_view.h"
#include "editor/envelope/envelope_panel.h"
#include "editor/patch_services.h"
#include "editor/structure/structure_panel.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QDockWidget>

CEditD50Frame::CEditD50Frame(const PatchServices& services, CEditD50Doc& document)
    : DocumentFrame(services.host, document, {res::kPatchResource, kGeometryStep}),
      m_patchView(new CEditD50View(services, document, this)),
      m_envelopes(new EnvelopePanel(document, m_patchView->Catalogue(), services.controllers)),
      m_envelopeDock(new QDockWidget(QStringLiteral("Envelopes"), this)),
      m_structures(new StructurePanel(document, services.editBuffer)),
      m_structureDock(new QDockWidget(QStringLiteral("Structures"), this)) {
    SetView(m_patchView);
    OnCommand(cmd::kPatchClose, [this] { CloseFrame(); });

    m_envelopeDock->setObjectName(QStringLiteral("envelopeDock"));
    // Docked beside the tree only: a floating panel would be a window of its own to place.
    m_envelopeDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_envelopeDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_envelopeDock->setWidget(m_envelopes);
    addDockWidget(Qt::RightDockWidgetArea, m_envelopeDock);
    m_envelopeDock->setVisible(Settings::dims_EnvShown() != 0);
    resizeDocks({m_envelopeDock}, {Settings::dims_EnvDX()}, Qt::Horizontal);
    // The dock's own close button hides it as the View command does.
    connect(m_envelopeDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (isVisible() && !visible) {
            Settings::Set_dims_EnvShown(0);
        }
    });

    connect(m_patchView, &QTreeWidget::currentItemChanged, m_envelopes,
            [this](QTreeWidgetItem* current) { m_envelopes->FollowItem(current); });
    m_structureDock->setObjectName(QStringLiteral("structureDock"));
    m_structureDock->setFeatures(m_envelopeDock->features());
    m_structureDock->setAllowedAreas(m_envelopeDock->allowedAreas());
    m_structureDock->setWidget(m_structures);
    addDockWidget(Qt::RightDockWidgetArea, m_structureDock);
    m_structureDock->setVisible(Settings::dims_StructShown() != 0);
    connect(m_structureDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (isVisible() && !visible) {
            Settings::Set_dims_StructShown(0);
        }
    });
    OnCommand(
        cmd::kStructures, [this] { ShowStructurePanel(!IsStructurePanelShown()); }, {},
        [this] { return IsStructurePanelShown(); });

    OnCommand(
        cmd::kEnvelopes, [this] { ShowEnvelopePanel(!IsEnvelopePanelShown()); }, {},
        [this] { return IsEnvelopePanelShown(); });
}

CEditD50Frame::~CEditD50Frame() {
    if (IsEnvelopePanelShown()) {
        Settings::Set_dims_EnvDX(m_envelopeDock->width());
    }
    // The graphs go while the document they read is still there.
    delete m_envelopeDock;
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
