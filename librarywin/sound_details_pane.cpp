#include "librarywin/sound_details_pane.h"

#include "envelope/envelope_picture.h"
#include "envelope/patch_envelopes.h"
#include "librarywin/sound_details.h"
#include "librarywin/sound_source_text.h"
#include "model/patch_record.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// In a tone's common block.
constexpr int kStructureByte = 10;
constexpr int kToneCommonBlocks[2] = {static_cast<int>(kUpperCommon),
                                      static_cast<int>(kLowerCommon)};
// The graphs are narrower than the patch window's: two columns share a pane beside a table.
constexpr int kPictureHeight = 110;
constexpr int kSourceRowsShown = 4;

QString TonePrefix(int tone) {
    return tone == 0 ? QStringLiteral("U-Tone ") : QStringLiteral("L-Tone ");
}

} // namespace

SoundDetailsPane::SoundDetailsPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("soundDetails"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);

    m_name = new QLabel(this);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    layout->addWidget(m_name);

    layout->addWidget(new QLabel(QStringLiteral("Found in:"), this));
    m_sources = new QListWidget(this);
    m_sources->setObjectName(QStringLiteral("soundSources"));
    m_sources->setMaximumHeight(m_sources->fontMetrics().height() * kSourceRowsShown + 12);
    layout->addWidget(m_sources);

    for (int tone = 0; tone < 2; ++tone) {
        m_structures[static_cast<std::size_t>(tone)] = new QLabel(this);
        layout->addWidget(m_structures[static_cast<std::size_t>(tone)]);
    }
    m_nearest = new QLabel(this);
    m_nearest->setObjectName(QStringLiteral("soundNearest"));
    m_nearest->setWordWrap(true);
    layout->addWidget(m_nearest);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_graphArea = new QWidget(scroll);
    auto* grid = new QGridLayout(m_graphArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // One column a tone, its pitch envelope over its partials' TVF and TVA.
    std::size_t next = 0;
    for (int tone = 0; tone < 2; ++tone) {
        int row = 0;
        const auto add = [&](EnvelopeKind kind, int partial) {
            auto* picture =
                new EnvelopePicture(m_catalogue, kind, EnvelopeBlock(kind, tone, partial),
                                    EnvelopeTitle(kind, tone, partial), m_graphArea);
            picture->setMinimumHeight(kPictureHeight);
            grid->addWidget(picture, row++, tone);
            m_graphs[next++] = picture;
        };
        add(EnvelopeKind::Pitch, 0);
        for (int partial = 0; partial < 2; ++partial) {
            add(EnvelopeKind::Filter, partial);
            add(EnvelopeKind::Amplifier, partial);
        }
    }
    scroll->setWidget(m_graphArea);
    layout->addWidget(scroll, 1);
    Clear();
}

QLabel* SoundDetailsPane::StructureLabel(int tone) const {
    return m_structures.at(static_cast<std::size_t>(tone));
}

void SoundDetailsPane::ShowSound(const SoundDetails& details) {
    m_name->setText(QString::fromStdString(details.row.name));
    m_sources->clear();
    for (const SoundSource& source : details.sources) {
        auto* item = new QListWidgetItem(SoundSourceText(source.path, source.slot, source.position),
                                         m_sources);
        item->setToolTip(QString::fromStdString(source.path));
    }
    for (int tone = 0; tone < 2; ++tone) {
        const int index = kToneCommonBlocks[tone] + kStructureByte;
        StructureLabel(tone)->setText(
            TonePrefix(tone) +
            QString::fromStdString(m_catalogue.FormatLabel(index, details.bytes.data())));
    }
    if (details.nearest) {
        const SoundRow& near = details.nearest->row;
        QString text = QStringLiteral("%1 % like %2")
                           .arg(details.nearest->likeness)
                           .arg(QString::fromStdString(near.name));
        if (!near.firstPath.empty()) {
            text += QStringLiteral(" in ") +
                    SoundSourceText(near.firstPath, near.firstSlot, near.firstPosition);
        }
        m_nearest->setText(text);
    } else {
        m_nearest->setText(QStringLiteral("No other sound to compare it with"));
    }
    for (EnvelopePicture* picture : m_graphs) {
        picture->SetPatch(details.bytes);
    }
    m_graphArea->show();
}

void SoundDetailsPane::Clear() {
    m_name->setText(QStringLiteral("No sound selected"));
    m_sources->clear();
    for (QLabel* structure : m_structures) {
        structure->clear();
    }
    m_nearest->clear();
    m_graphArea->hide();
}
