#pragma once
// The pane beside the Library window's table: for the selected sound, every file and slot that
// holds it, the structure of both tones in the patch tree's wording, the sound nearest to it
// ("97 % like Slow Rotor in PN-D50-00.syx 14") and its ten envelope graphs, drawn as the patch
// window draws them but only to be looked at. UI thread only.

#include "model/param_catalogue.h"

#include <QWidget>

#include <array>

class EnvelopePicture;
class QLabel;
class QListWidget;
struct SoundDetails;

class SoundDetailsPane : public QWidget {
    Q_OBJECT

public:
    explicit SoundDetailsPane(QWidget* parent = nullptr);

    void ShowSound(const SoundDetails& details);
    // No sound selected: the texts go and the graphs are hidden.
    void Clear();

    QLabel* NameLabel() const { return m_name; }
    QListWidget* SourceList() const { return m_sources; }
    // tone 0 upper, 1 lower.
    QLabel* StructureLabel(int tone) const;
    QLabel* NearestLabel() const { return m_nearest; }
    // In patch order: each tone's pitch envelope, then TVF and TVA of its partials 1 and 2.
    const std::array<EnvelopePicture*, 10>& Graphs() const { return m_graphs; }

private:
    ParamCatalogue m_catalogue;
    QLabel* m_name = nullptr;
    QListWidget* m_sources = nullptr;
    std::array<QLabel*, 2> m_structures{};
    QLabel* m_nearest = nullptr;
    QWidget* m_graphArea = nullptr;
    std::array<EnvelopePicture*, 10> m_graphs{};
};
