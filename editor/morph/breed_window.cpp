/*
 * Keeps a stack of generations and shows the top one as a checkable grid. Breed replaces the top
 * generation, BreedFromMarked pushes a new one and Back pops it; the first two go through Make,
 * and each path ends in ShowGeneration, which refills the grid from the stack. Selecting a row
 * writes that child to the edit buffer and leaves the document alone. The stack must never be
 * empty when Children or Seed is called, which the constructor ensures by breeding once before it
 * returns.
 */
#include "editor/morph/breed_window.h"

#include "editor/edit_d50_doc.h"
#include "editor/morph/partner_chooser.h"
#include "envelope/envelope_picture.h"
#include "envelope/patch_envelopes.h"
#include "exchange/exchange_mime.h"
#include "framework/window_fit.h"
#include "midi/edit_buffer_writer.h"
#include "model/patch_bank.h"
#include "model/patch_diff.h"
#include "opener/document_opener.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kDefaultAmount = 25;
// A child's cell: its upper tone's first amplifier envelope, the shape an ear tells apart
// first, over its number and how many parameters differ from the first parent.
constexpr QSize kThumbnail(180, 100);
// Leaves 40 pixels under the 100 pixel high thumbnail for the caption, and 20 pixels of space
// across.
constexpr QSize kGridCell(200, 140);

PatchRecord RecordOf(const d50::PatchData& patch) {
    PatchRecord record;
    record.Load(patch.data());
    return record;
}

} // namespace

// The order at the end matters: the second parent is set before the first Breed reads it, and the
// window is sized last because the size depends on the number of children. Nothing is played while
// the window is being built, since the grid's signals are blocked while it is filled.
BreedWindow::BreedWindow(const Services& services, const CEditD50Doc& document,
                         const std::optional<PartnerPatch>& second, std::uint32_t seed,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(services), m_document(document),
      m_grid(new QListWidget(this)), m_amount(new QSlider(Qt::Horizontal, this)),
      m_seed(new QSpinBox(this)), m_crossover(new QComboBox(this)),
      m_secondLabel(new QLabel(QStringLiteral("Second parent: none"), this)),
      m_generationLabel(new QLabel(this)),
      m_next(new QPushButton(QStringLiteral("Next Generation"), this)),
      m_back(new QPushButton(QStringLiteral("Back"), this)),
      m_open(new QPushButton(QStringLiteral("Open"), this)),
      m_copy(new QPushButton(QStringLiteral("Copy"), this)) {
    setWindowTitle(QStringLiteral("Breed ") + document.Title());
    setAttribute(Qt::WA_DeleteOnClose);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setGridSize(kGridCell);
    m_grid->setIconSize(kThumbnail);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_amount->setRange(0, kMaxBreedAmount);
    m_amount->setValue(kDefaultAmount);
    m_seed->setRange(0, INT_MAX);
    // The spin box holds a signed int, so the top bit is dropped: 0x80000005 becomes 5. Breed
    // reads the seed back from the box, so the first generation is made with the number the user
    // sees.
    m_seed->setValue(static_cast<int>(seed & INT_MAX));
    m_crossover->addItems({QStringLiteral("Whole groups"), QStringLiteral("Whole partials")});
    auto* breed = new QPushButton(QStringLiteral("Breed"), this);
    auto* chooseSecond = new QPushButton(QStringLiteral("Second Parent..."), this);
    auto* clearSecond = new QPushButton(QStringLiteral("None"), this);

    auto* settings = new QGridLayout;
    settings->addWidget(new QLabel(QStringLiteral("Subtle"), this), 0, 0);
    settings->addWidget(m_amount, 0, 1);
    settings->addWidget(new QLabel(QStringLiteral("Wild"), this), 0, 2);
    settings->addWidget(new QLabel(QStringLiteral("Seed"), this), 1, 0);
    settings->addWidget(m_seed, 1, 1);
    settings->addWidget(breed, 1, 2);
    settings->addWidget(m_secondLabel, 2, 0, 1, 2);
    auto* secondButtons = new QHBoxLayout;
    secondButtons->addWidget(chooseSecond);
    secondButtons->addWidget(clearSecond);
    settings->addLayout(secondButtons, 2, 2);
    settings->addWidget(new QLabel(QStringLiteral("Crossover"), this), 3, 0);
    settings->addWidget(m_crossover, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_generationLabel, 1);
    for (QPushButton* button : {m_back, m_next, m_open, m_copy}) {
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    connect(breed, &QPushButton::clicked, this, [this] { Breed(); });
    connect(m_next, &QPushButton::clicked, this, [this] { BreedFromMarked(); });
    connect(m_back, &QPushButton::clicked, this, [this] { Back(); });
    connect(m_open, &QPushButton::clicked, this, [this] { OpenSelected(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { CopySelected(); });
    // A cancelled chooser returns nothing, and then both the present second parent and the
    // children stay as they are.
    connect(chooseSecond, &QPushButton::clicked, this, [this] {
        if (const std::optional<PartnerPatch> partner =
                PartnerChooser::Choose(m_services.partners, &m_document, this)) {
            SetSecondParent(partner);
            Breed();
        }
    });
    connect(clearSecond, &QPushButton::clicked, this, [this] {
        SetSecondParent(std::nullopt);
        Breed();
    });
    // The row is -1 when the selection is cleared, and then only the buttons need updating. For a
    // real row the whole child is written from offset 0, and ChildPlayed is emitted after the
    // write.
    connect(m_grid, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < static_cast<int>(Children().size())) {
            const d50::PatchData& child = Children()[static_cast<std::size_t>(row)];
            m_services.editBuffer.WriteEditBuffer(child.data(), child.size(), 0);
            emit ChildPlayed();
        }
        UpdateButtons();
    });
    // Ticking a box changes the item but not the current row, so Next Generation needs this signal
    // to follow the marks.
    connect(m_grid, &QListWidget::itemChanged, this, [this] { UpdateButtons(); });
    connect(m_grid, &QListWidget::itemDoubleClicked, this, [this] { OpenSelected(); });

    SetSecondParent(second);
    Breed();
    OpenShowingEveryChild();
}

void BreedWindow::OpenShowingEveryChild() {
    // The children in a square grid, every one in sight where the screen is large enough.
    const int count = std::max(1, static_cast<int>(Children().size()));
    // Rounded up so that the grid is at least as wide as it is high: 16 children give 4 columns
    // and 4 rows, while 10 give 4 columns and 3 rows.
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const int rows = (count + columns - 1) / columns;
    // Room for the scroll bar is included, because a viewport narrowed by one would no longer fit
    // the last column and the grid would wrap.
    const int frame = 2 * m_grid->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize grid(columns * kGridCell.width() + frame, rows * kGridCell.height() + frame);
    // The layout's hint less the grid's own hint leaves the height taken by the controls, spacing
    // and margins, to which the wanted grid height is added.
    const QSize around = layout()->sizeHint() - m_grid->sizeHint();
    const QMargins margins = layout()->contentsMargins();
    resize(FitToScreen(*this, QSize(std::max(layout()->sizeHint().width(),
                                             grid.width() + margins.left() + margins.right()),
                                    around.height() + grid.height())));
}

// Changes only the stored partner and its label. A caller that wants new children must call Breed
// afterwards, as both button handlers do.
void BreedWindow::SetSecondParent(const std::optional<PartnerPatch>& partner) {
    m_second = partner;
    m_secondLabel->setText(QStringLiteral("Second parent: ") +
                           (partner ? partner->label : QStringLiteral("none")));
}

void BreedWindow::Breed() {
    // The first generation follows the window's patch and the second parent as they are now;
    // a later one keeps the children it was bred from.
    std::vector<d50::PatchData> parents;
    // Also true for the empty stack during construction. The old generation is removed here
    // because Make pushes its replacement, so the generation count does not grow.
    if (m_generations.size() <= 1) {
        parents.push_back(m_document.Bytes());
        if (m_second) {
            parents.push_back(m_second->bytes);
        }
        m_generations.clear();
    } else {
        // Copied before the pop, which destroys the generation that owns them.
        parents = m_generations.back().parents;
        m_generations.pop_back();
    }
    Make(std::move(parents), static_cast<std::uint32_t>(m_seed->value()));
}

// The marks are checked here as well as in UpdateButtons, because this can be called without the
// button.
bool BreedWindow::BreedFromMarked() {
    const std::vector<int> marked = MarkedChildren();
    if (marked.empty() || marked.size() > static_cast<std::size_t>(kMaxBreedParents)) {
        return false;
    }
    std::vector<d50::PatchData> parents;
    for (int index : marked) {
        parents.push_back(Children()[static_cast<std::size_t>(index)]);
    }
    // Counts on from the seed of the generation shown, not from the box, so an unused number typed
    // there has no effect: after seed 7 the next generation gets 8. The parents are copies, so
    // they do not depend on the stack that Make is about to extend.
    Make(std::move(parents), Seed() + 1);
    return true;
}

// The generation left behind is discarded, not kept for going forward again. Its predecessor
// returns with its stored children and seed, but the amount and crossover controls keep their
// present settings.
bool BreedWindow::Back() {
    if (m_generations.size() < 2) {
        return false;
    }
    m_generations.pop_back();
    ShowGeneration();
    return true;
}

// Amount, crossover and locks are read at this moment, so a change to them shows only in the next
// generation made. The locks come from the same setting that the morph panel stores.
void BreedWindow::Make(std::vector<d50::PatchData> parents, std::uint32_t seed) {
    BreedOptions options;
    options.children = kDefaultChildren;
    options.amount = m_amount->value();
    options.seed = seed;
    options.locks = Settings::morph_Locks();
    options.unit = m_crossover->currentIndex() == 0 ? CrossoverUnit::Groups : CrossoverUnit::Blocks;
    Generation generation;
    // Must come before the move on the next line, which empties the parents vector.
    generation.children = BreedChildren(parents, options);
    generation.parents = std::move(parents);
    generation.seed = seed;
    m_generations.push_back(std::move(generation));
    ShowGeneration();
}

void BreedWindow::ShowGeneration() {
    const Generation& shown = m_generations.back();
    m_seed->setValue(static_cast<int>(shown.seed & INT_MAX));
    // Clearing and refilling would otherwise send row and item changes, and the row handler could
    // play a child nobody chose. With the signals blocked, the buttons have to be updated by hand
    // at the end.
    const QSignalBlocker quiet(m_grid);
    m_grid->clear();
    for (std::size_t i = 0; i < shown.children.size(); ++i) {
        // Counted against the first parent only, so whatever a child took from another parent
        // counts as changed wherever the two parents differ.
        const std::size_t changes =
            DiffPatches(shown.parents.front().data(), shown.children[i].data()).size();
        auto* item =
            new QListWidgetItem(Thumbnail(shown.children[i]),
                                QStringLiteral("%1: %2 changed").arg(i + 1).arg(changes), m_grid);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setToolTip(QStringLiteral("Check the children you like, then Next Generation"));
    }
    m_generationLabel->setText(QStringLiteral("Generation %1").arg(m_generations.size()));
    UpdateButtons();
}

// Draws the child with a temporary widget that is never shown: grab renders it off screen at the
// thumbnail size. The patch must be set before the grab.
QIcon BreedWindow::Thumbnail(const d50::PatchData& child) const {
    constexpr EnvelopeKind kind = EnvelopeKind::Amplifier;
    EnvelopePicture picture(m_catalogue, kind, EnvelopeBlock(kind, 0, 0),
                            EnvelopeTitle(kind, 0, 0));
    picture.SetPatch(child);
    picture.resize(kThumbnail);
    return QIcon(picture.grab());
}

// Goes through the same signal as a click, so the child is also played. Selecting the row that is
// already current sends no signal and does not play it again.
void BreedWindow::SelectChild(int index) {
    m_grid->setCurrentRow(index);
}

void BreedWindow::SetMarked(int index, bool marked) {
    // The grid returns null for an index outside its rows, and such a mark is ignored.
    if (QListWidgetItem* item = m_grid->item(index)) {
        item->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
    }
}

// Rows come back in ascending order, so the lowest marked child becomes the first parent, the one
// the next generation's change counts refer to.
std::vector<int> BreedWindow::MarkedChildren() const {
    std::vector<int> marked;
    for (int row = 0; row < m_grid->count(); ++row) {
        if (m_grid->item(row)->checkState() == Qt::Checked) {
            marked.push_back(row);
        }
    }
    return marked;
}

// Guards the lookups in Children for opening and copying: with no current row, both do nothing.
std::optional<int> BreedWindow::SelectedChild() const {
    const int row = m_grid->currentRow();
    if (row < 0 || row >= static_cast<int>(Children().size())) {
        return std::nullopt;
    }
    return row;
}

void BreedWindow::OpenSelected() {
    if (const std::optional<int> row = SelectedChild()) {
        m_services.opener.OpenPatchFromRecord(RecordOf(Children()[static_cast<std::size_t>(*row)]));
    }
}

void BreedWindow::CopySelected() const {
    if (const std::optional<int> row = SelectedChild()) {
        // The clipboard format carries banks, so the child is put in slot 0 of an otherwise empty
        // bank and only that row is exported.
        PatchBank bank;
        bank.InitEmpty();
        bank.At(0) = RecordOf(Children()[static_cast<std::size_t>(*row)]);
        const int rows[] = {0};
        exchange::SetClipboard(exchange::MakeBankBlocks(bank, rows));
    }
}

// Has to run after each change to the marks, the selection or the generation stack, as the enabled
// states are not worked out anywhere else.
void BreedWindow::UpdateButtons() {
    const std::size_t marked = MarkedChildren().size();
    m_next->setEnabled(marked >= 1 && marked <= static_cast<std::size_t>(kMaxBreedParents));
    m_back->setEnabled(m_generations.size() > 1);
    const bool selected = SelectedChild().has_value();
    m_open->setEnabled(selected);
    m_copy->setEnabled(selected);
}
