/*
 * Drives a MorphSession on the document from a slider, a partner patch and a set of lock boxes.
 * Choosing a partner only arms the slider; the first slider move begins the session, and later
 * moves only change its amount. The session ends through Keep, Cancel, a new partner or a foreign
 * edit of the document, and the slider then returns to 0 with its signals blocked. The locks live
 * in the settings, so the boxes both write them and follow changes made elsewhere.
 */
#include "editor/morph/morph_panel.h"

#include "editor/edit_d50_doc.h"
#include "exchange/exchange_mime.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace {

const QString kNoPartner = QStringLiteral("Morph With... or drop a patch here");

QString PercentText(int percent) {
    return QString::number(percent) + QLatin1Char('%');
}

} // namespace

MorphPanel::MorphPanel(CEditD50Doc& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_session(document),
      m_partnerLabel(new QLabel(kNoPartner, this)), m_slider(new QSlider(Qt::Horizontal, this)),
      m_percentLabel(new QLabel(PercentText(0), this)),
      m_keep(new QPushButton(QStringLiteral("Keep"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("morphPanel"));
    setAcceptDrops(true);
    auto* choose = new QPushButton(QStringLiteral("Morph With..."), this);
    m_slider->setRange(0, MorphSession::kMaxPercent);
    m_slider->setPageStep(10);

    auto* layout = new QVBoxLayout(this);
    auto* partnerRow = new QHBoxLayout;
    partnerRow->addWidget(m_partnerLabel, 1);
    partnerRow->addWidget(choose);
    layout->addLayout(partnerRow);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(new QLabel(QStringLiteral("A"), this));
    sliderRow->addWidget(m_slider, 1);
    sliderRow->addWidget(new QLabel(QStringLiteral("B"), this));
    sliderRow->addWidget(m_percentLabel);
    layout->addLayout(sliderRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_keep);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    auto* lockBox = new QGroupBox(QStringLiteral("Locked (never changed)"), this);
    auto* grid = new QGridLayout(lockBox);
    int row = 0;
    for (const ParamGroupInfo& info : ParamGroups()) {
        auto* box = new QCheckBox(QString::fromLatin1(info.title), lockBox);
        connect(box, &QCheckBox::toggled, this, [this] { OnLockToggled(); });
        // Indexed by the group's enum value, not by its place in the list, so lookups work
        // whatever order ParamGroups uses.
        m_locks[static_cast<std::size_t>(info.group)] = box;
        // Fills two columns from left to right: box 3 lands in row 1, column 1.
        grid->addWidget(box, row / 2, row % 2);
        ++row;
    }
    layout->addWidget(lockBox);
    layout->addStretch(1);

    connect(choose, &QPushButton::clicked, this, &MorphPanel::ChooseRequested);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) { OnSliderMoved(value); });
    connect(m_keep, &QPushButton::clicked, this, [this] { EndMorph(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { EndMorph(false); });
    connect(&document, &CEditD50Doc::PatchChanged, this, [this] { OnPatchChanged(); });
    connect(&document, &CEditD50Doc::ComparingChanged, this,
            [this](bool comparing) { setEnabled(!comparing); });
    // The signal reports only later changes, so a document that is already comparing has to be
    // handled here.
    setEnabled(!document.IsComparing());
    ShowStoredLocks();
    // Settings are stored on the UI thread here, so the listener runs where widgets may be
    // touched.
    m_settingsListener =
        Settings::AddChangeListener(SettingKeys::morph_Locks, [this] { ShowStoredLocks(); });
    UpdateButtons();
}

// The listener captures this, so it must be removed before the panel is gone.
MorphPanel::~MorphPanel() {
    Settings::RemoveChangeListener(m_settingsListener);
}

void MorphPanel::ShowStoredLocks() {
    const ParamGroupSet stored = Settings::morph_Locks();
    // Stops the round trip when the change came from this panel: OnLockToggled stores the set, the
    // listener calls back, and the boxes already match.
    if (stored == Locks()) {
        return;
    }
    for (const ParamGroupInfo& info : ParamGroups()) {
        QCheckBox* box = m_locks[static_cast<std::size_t>(info.group)];
        // Without the block each box would store a half-updated set while the loop runs,
        // overwriting the setting being shown. The session misses the toggles too, so it is given
        // the whole set afterwards.
        const QSignalBlocker quiet(box);
        box->setChecked(stored.Has(info.group));
    }
    if (m_session.IsActive()) {
        m_session.SetLocks(stored);
    }
}

void MorphPanel::SetPartner(const PartnerPatch& partner) {
    // A session holds the bytes of the partner it began with, so a running one is ended before the
    // partner is replaced. What it has done to the patch so far is kept.
    m_session.Keep();
    m_partner = partner;
    m_partnerLabel->setText(QStringLiteral("B: ") + partner.label);
    // Setting the slider to 0 unblocked could reach OnSliderMoved and begin a session with the new
    // partner before the user has moved anything. The percent label therefore has to be set by
    // hand.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(0);
    m_percentLabel->setText(PercentText(0));
    UpdateButtons();
}

ParamGroupSet MorphPanel::Locks() const {
    ParamGroupSet locks;
    for (const ParamGroupInfo& info : ParamGroups()) {
        locks.Set(info.group, m_locks[static_cast<std::size_t>(info.group)]->isChecked());
    }
    return locks;
}

// A real change goes through the toggled signal, so it is also stored in the settings and passed
// to a running session.
void MorphPanel::SetLocked(ParamGroup group, bool locked) {
    m_locks[static_cast<std::size_t>(group)]->setChecked(locked);
}

void MorphPanel::OnSliderMoved(int percent) {
    m_percentLabel->setText(PercentText(percent));
    if (!m_partner) {
        return;
    }
    // The locks are read at the first move. Dragging to 30 begins the session and sets 30; moving
    // on to 45 only sets the amount.
    if (!m_session.IsActive()) {
        m_session.Begin(m_partner->bytes, Locks());
    }
    m_session.SetAmount(percent);
    UpdateButtons();
}

void MorphPanel::OnLockToggled() {
    const ParamGroupSet locks = Locks();
    Settings::Set_morph_Locks(locks);
    if (m_session.IsActive()) {
        m_session.SetLocks(locks);
    }
}

void MorphPanel::OnPatchChanged() {
    // Somebody else's edit (the tree, an undo) ends the morph where it stands.
    if (m_session.IsActive() && !m_session.IsOwnEcho()) {
        EndMorph(true);
    }
}

// The session is ended before the slider is reset, and the reset is silent, because a value change
// with no active session would begin a new one. After Keep at 40 the slider shows 0 while the
// patch stays as morphed.
void MorphPanel::EndMorph(bool keep) {
    if (keep) {
        m_session.Keep();
    } else {
        m_session.Cancel();
    }
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(0);
    m_percentLabel->setText(PercentText(0));
    UpdateButtons();
}

void MorphPanel::UpdateButtons() {
    m_slider->setEnabled(m_partner.has_value());
    m_keep->setEnabled(m_session.IsActive());
    m_cancel->setEnabled(m_session.IsActive());
}

void MorphPanel::dragEnterEvent(QDragEnterEvent* event) {
    // Only data that yields at least one bank patch is accepted. The copy action tells the drag's
    // source to leave its own patch in place.
    if (exchange::FirstBankPatch(exchange::FromMimeData(event->mimeData()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}

void MorphPanel::dropEvent(QDropEvent* event) {
    // If several patches are dropped, the first becomes the partner. It is copied out of the data,
    // so later changes to the source do not reach the morph.
    if (const std::optional<PatchRecord> patch =
            exchange::FirstBankPatch(exchange::FromMimeData(event->mimeData()))) {
        PartnerPatch partner;
        partner.label = QString::fromStdString(patch->PatchName()).trimmed();
        partner.bytes = patch->data;
        SetPartner(partner);
        event->setDropAction(Qt::CopyAction);
        event->accept();
        return;
    }
    event->ignore();
}
