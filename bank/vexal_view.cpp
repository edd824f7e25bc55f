#include "bank/vexal_view.h"

#include "bank/bank_change.h"
#include "bank/bank_drag_controller.h"
#include "bank/bank_filters.h"
#include "bank/bank_folder.h"
#include "bank/bank_import.h"
#include "bank/bank_tidy_commands.h"
#include "bank/vexal_doc.h"
#include "exchange/patch_compare_dialog.h"
#include "framework/app_messages.h"
#include "framework/document_frame.h"
#include "framework/file_dialogs.h"
#include "framework/framework_host.h"
#include "midi/midi_engine.h"
#include "midi/settings_feed/audition_feed.h"
#include "model/bank_row_text.h"
#include "model/name_code.h"
#include "model/slot_number.h"
#include "model/tone_name_overlay.h"
#include "opener/document_opener.h"
#include "print/patch_sheet_printer.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kNameColumnWidth = 200;
constexpr int kToneColumnWidth = 140;

QString SlotDigits(int slot) {
    // The D50 counts banks and numbers 1..8; a slot past 63 (a bank grown by a paste) still
    // gets digits on the instrument's display, beyond its own range.
    const std::string label = SlotLabel(slot);
    if (!label.empty()) {
        return QString::fromStdString(label);
    }
    return QStringLiteral("%1%2").arg(slot / 8 + 1).arg(slot % 8 + 1);
}

// The D50 shows only the characters of its name code; Latin-1 keeps one byte per character,
// so a character it cannot show becomes exactly one space and the rest stay in place.
std::array<std::uint8_t, kToneNameLength> EncodeDisplayText(const QString& text) {
    std::array<std::uint8_t, kToneNameLength> codes{};
    EncodeName(text.toLatin1().toStdString(), codes.size(), codes.data());
    return codes;
}

} // namespace

CVexalView::CVexalView(const BankServices& services, CVexalDoc& document, QWidget* parent)
    : QTreeWidget(parent), DocumentView(services.host, document), m_services(services),
      m_receiver(services.receivers,
                 [this](int message, int wParam) { OnMessage(message, wParam); }) {
    setColumnCount(3);
    setHeaderLabels(
        {QStringLiteral("Name & Number"), QStringLiteral("U-Tone"), QStringLiteral("L-Tone")});
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header()->setStretchLastSection(false);
    setColumnWidth(0, kNameColumnWidth);
    setColumnWidth(1, kToneColumnWidth);
    setColumnWidth(2, kToneColumnWidth);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameShape(QFrame::StyledPanel);

    // The selection shows only while the window is active, as it does in the D50 list.
    QPalette colors = palette();
    colors.setColor(QPalette::Inactive, QPalette::Highlight,
                    colors.color(QPalette::Inactive, QPalette::Base));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText,
                    colors.color(QPalette::Inactive, QPalette::Text));
    setPalette(colors);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    OnFocusChanged(current.row());
                }
            });

    // Cut, Copy, Paste, Delete, Select All and drag-and-drop of whole patches.
    m_exchange = new BankDragController(*this, *this, document);
    // Sort by name, category or rating, and Rename.
    new BankTidyCommands(*this, *this, document, m_services.sortKeys, m_services.library);
    connect(&document, &CVexalDoc::BankChanged, this,
            [this](const BankChange& change) { OnBankChange(change); });

    OnCommand(cmd::kFileOpen, [this] { OnFileOpen(); });
    OnCommand(cmd::kFileImport, [this] { OnFileImport(); });
    OnCommand(cmd::kFactoryPresets, [this] { OnFactoryPresets(); });
    OnCommand(
        cmd::kComparePatches, [this] { OnComparePatches(); },
        [this] { return selectionModel()->selectedRows().size() == 2; });
    OnCommand(cmd::kFilePrint, [this] { OnFilePrint(); });
    OnCommand(
        cmd::kPlay, [this] { OnPlay(); },
        [this] {
            return m_services.engine.Player().CanPlay() && m_currentItem >= 0 &&
                   m_currentItem < GetDocument().Bank().Count();
        });
}

CVexalView::~CVexalView() {
    // Nothing this window played goes on sounding.
    m_services.engine.Player().Silence();
    // A window that goes stops being the remote target; the engine drops commands until
    // another bank window becomes active.
    if (m_services.engine.RemoteTarget() == m_receiver.Handle()) {
        m_services.engine.SetRemoteTarget(kNoReceiver);
    }
}

CVexalDoc& CVexalView::GetDocument() const {
    return static_cast<CVexalDoc&>(DocumentView::GetDocument());
}

QStringList CVexalView::RowTexts(const CVexalDoc& document, int slot) {
    QStringList texts;
    for (const std::string& column : BankRowText(document.Bank(), slot)) {
        texts.append(QString::fromStdString(column));
    }
    return texts;
}

void CVexalView::OnInitialUpdate() {
    MatchRowCount();
    ShowRows(0, topLevelItemCount());
}

void CVexalView::OnBankChange(const BankChange& change) {
    // An edit step's selection replaces the old one before any row goes, so that no removed row
    // hands the focus on (and plays the patch there) on the way.
    if (change.selected) {
        m_exchange->ClearSelection();
    }
    MatchRowCount();
    // A row stays where it is while patches move through it, so when the row count changed,
    // every row from the first changed one on shows another slot's patch now.
    const int end =
        change.removed == change.inserted ? change.first + change.inserted : topLevelItemCount();
    ShowRows(change.first, end);
    // The list shows the bank as it is now before a row is focused, so the focus lands on (and
    // plays) the patch that is there now.
    if (change.selected) {
        m_exchange->Select(*change.selected);
    }
}

void CVexalView::MatchRowCount() {
    const int count = GetDocument().Bank().Count();
    while (topLevelItemCount() < count) {
        auto* item = new QTreeWidgetItem(this);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren);
    }
    while (topLevelItemCount() > count) {
        delete takeTopLevelItem(topLevelItemCount() - 1);
    }
}

void CVexalView::ShowRows(int first, int end) {
    const CVexalDoc& document = GetDocument();
    for (int slot = std::max(first, 0); slot < std::min(end, topLevelItemCount()); ++slot) {
        const QStringList texts = RowTexts(document, slot);
        QTreeWidgetItem* item = topLevelItem(slot);
        for (int column = 0; column < texts.size(); ++column) {
            item->setText(column, texts.at(column));
        }
    }
}

void CVexalView::OnFocusChanged(int row) {
    const CVexalDoc& document = GetDocument();
    if (row < 0 || row >= document.Bank().Count()) {
        return;
    }
    m_currentItem = row;
    if (m_followingInstrument || GetDocument().LeavesInstrumentAlone()) {
        return;
    }
    WriteRow(row);
    AuditionAfterChange(m_services.engine.Player());
}

void CVexalView::OnPlay() {
    if (m_currentItem < 0 || m_currentItem >= GetDocument().Bank().Count()) {
        return;
    }
    WriteRow(m_currentItem);
    PlayAudition(m_services.engine.Player());
}

void CVexalView::WriteRow(int row) {
    const CVexalDoc& document = GetDocument();
    MidiEngine& engine = m_services.engine;
    const PatchRecord& record = document.Bank().At(row);
    engine.WriteEditBuffer(record.data.data(), record.data.size(), 0);
    if (m_services.played) {
        m_services.played(record.data);
    }
    ToneNameOverlay* overlay = m_services.toneNameOverlay;
    if (!Settings::rctrl_ToneNameOverlay()) {
        if (overlay) {
            overlay->Forget();
        }
        return;
    }
    // Where the D50 shows the tone names it now shows the bank's title and the slot, so the
    // player sees where the sound came from; the bank itself is not changed.
    const auto title = EncodeDisplayText(document.Title());
    engine.WriteEditBuffer(title.data(), title.size(), kLowerToneNameOffset);
    const auto slot = EncodeDisplayText(SlotDigits(row));
    engine.WriteEditBuffer(slot.data(), slot.size(), kUpperToneNameOffset);
    if (overlay) {
        overlay->NotePlayed(record.data, ToneNameOverlay::Overlaid(record.data, slot, title));
    }
}

void CVexalView::ReselectCurrentItem() {
    QTreeWidgetItem* item = topLevelItem(m_currentItem);
    if (!item) {
        return;
    }
    const QModelIndex index = indexFromItem(item);
    QItemSelectionModel* selection = selectionModel();
    selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    selection->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void CVexalView::OnActivateView(bool activate) {
    if (activate && m_services.host.LastActivatedView() != this &&
        !GetDocument().LeavesInstrumentAlone()) {
        // Coming to the front after another window: the D50 plays this window's patch again,
        // and the remote control now steps through this bank.
        ReselectCurrentItem();
        m_services.engine.SetRemoteTarget(m_receiver.Handle());
    }
    if (activate) {
        m_services.host.SetLastActivatedView(this);
    }
    DocumentView::OnActivateView(activate);
}

void CVexalView::OpenRow(int row) {
    if (row >= 0 && row < GetDocument().Bank().Count()) {
        m_services.opener.OpenPatchFromRecord(GetDocument().Bank().At(row), &GetDocument().Bank());
    }
}

PatchCompareDialog* CVexalView::OnComparePatches() {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    const PatchBank& bank = GetDocument().Bank();
    if (rows.size() != 2 || std::max(rows[0], rows[1]) >= bank.Count()) {
        return nullptr;
    }
    std::sort(rows.begin(), rows.end());
    // Numbered as in the list, so two patches of one name stay apart.
    const auto label = [&bank](int slot) {
        return QString::fromStdString(SlotLabel(slot) + ' ' + bank.At(slot).PatchName()).trimmed();
    };
    return ShowPatchComparison(window(), label(rows[0]), bank.At(rows[0]).data.data(),
                               label(rows[1]), bank.At(rows[1]).data.data());
}

void CVexalView::keyPressEvent(QKeyEvent* event) {
    GetDocument().SetLeavesInstrumentAlone(false);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        int lowest = -1;
        for (const QModelIndex& index : selectionModel()->selectedRows()) {
            if (lowest < 0 || index.row() < lowest) {
                lowest = index.row();
            }
        }
        if (lowest >= 0) {
            OpenRow(lowest);
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void CVexalView::mousePressEvent(QMouseEvent* event) {
    GetDocument().SetLeavesInstrumentAlone(false);
    QTreeWidget::mousePressEvent(event);
}

void CVexalView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    QTreeWidget::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(point);
    if (index.isValid()) {
        OpenRow(index.row());
    }
}

void CVexalView::OnMessage(int message, int wParam) {
    if (message == WM_REMOTE_COMMAND) {
        OnRemoteCommand(wParam);
    } else if (message == WM_PROGRAM_CHANGE) {
        OnProgramChange(wParam);
    }
}

void CVexalView::OnProgramChange(int program) {
    QTreeWidgetItem* item = topLevelItem(program);
    if (program < 0 || !item) {
        return;
    }
    m_followingInstrument = true;
    setCurrentItem(item);
    scrollToItem(item);
    m_followingInstrument = false;
}

void CVexalView::OnRemoteCommand(int code) {
    // Posted, not handled here: the list moves after this message, through its ordinary key
    // handling, so it stops at the first and the last row exactly as the arrow keys do.
    if (code == kRemotePatchUp) {
        QCoreApplication::postEvent(this,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    } else if (code == kRemotePatchDown) {
        QCoreApplication::postEvent(this,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    } else if (code == kRemoteToggle) {
        RebuildBankFileList();
    }
}

void CVexalView::RebuildBankFileList() {
    const QDir folder(Settings::file_LastDir());
    const QStringList pattern{QStringLiteral("*.") + Settings::file_DefExt()};
    m_bankFiles.clear();
    m_bankFilePosition = 0;
    const QString title = GetDocument().Title();
    for (const QFileInfo& file : folder.entryInfoList(pattern, QDir::Files, QDir::Unsorted)) {
        if (file.completeBaseName().compare(title, Qt::CaseInsensitive) == 0) {
            m_bankFilePosition = static_cast<int>(m_bankFiles.size());
        }
        m_bankFiles.append(file.completeBaseName());
    }
}

void CVexalView::OnFileImport() {
    FileDialogRequest request;
    request.parent = window();
    request.filter = QStringLiteral("D50 Data (*.syx;*.mid;*.d50;*.p50)|*.syx;*.mid;*.d50;*.p50|"
                                    "All Files (*.*)|*.*||");
    const auto chosen = FileDialogs::OpenIn(kBankFolder, request);
    if (!chosen) {
        return;
    }
    const D50FileRead read = ReadD50File(*chosen);
    if (!read.contents) {
        AppMessages::Warning(window(), read.problem.isEmpty()
                                           ? QStringLiteral("Unexpected file format.")
                                           : read.problem);
        return;
    }
    ImportIntoNewBank(m_services.opener, window(), *chosen, *read.contents);
}

void CVexalView::OnFileOpen() {
    if (!GetDocument().SaveModified()) {
        return;
    }
    FileDialogRequest request;
    request.parent = window();
    request.filter = BuildOpenFilter();
    request.defaultExtension = Settings::file_DefExt();
    const auto chosen = FileDialogs::OpenIn(kBankFolder, request);
    if (!chosen) {
        return;
    }
    // Opening may show a message box; this window may not outlive its event loop.
    const QPointer<CVexalView> self(this);
    m_services.opener.OpenBank(*chosen);
    if (self) {
        ReselectCurrentItem();
    }
}

void CVexalView::OnFactoryPresets() {
    if (auto* presets = m_services.opener.OpenBank()) {
        presets->LoadFactoryPresets();
    }
}

void CVexalView::OnFilePrint() {
    const CVexalDoc& document = GetDocument();
    PrintPatchSheet(window(), document.Bank(), document.Title(), document.PathName());
}
