#pragma once
// "Breed...": the children of a patch window's patch in a grid (16 unless changed), made by
// mutation (the amount from subtle to wild) and, with a second parent, by crossover of whole
// groups or whole partials. Selecting a child plays it on the D50 at once, as selecting a bank
// slot does. The musician marks the children they like and breeds the next generation from one
// to four of them; Back returns to the generation before. A child opens in a new patch window
// or is copied in the bank clipboard format, so it pastes into a bank. The seed of the
// generation shown stands in its box; Breed makes the generation again from the seed in the box.

#include "editor/patch_partners.h"
#include "model/param_catalogue.h"
#include "model/patch_breed.h"

#include <QIcon>
#include <QWidget>

#include <optional>
#include <vector>

class CEditD50Doc;
class DocumentOpener;
class EditBufferWriter;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;

class BreedWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDefaultChildren = 16;

    struct Services {
        EditBufferWriter& editBuffer;
        DocumentOpener& opener;
        const PatchPartners& partners;
    };

    // A window over document's patch (and second, when given), a top-level window owned by
    // parent; makes the first generation with seed.
    BreedWindow(const Services& services, const CEditD50Doc& document,
                const std::optional<PartnerPatch>& second, std::uint32_t seed, QWidget* parent);

    // Takes effect at the next Breed of the first generation.
    void SetSecondParent(const std::optional<PartnerPatch>& partner);
    // Makes the generation again from the parents of the one shown, with the seed, amount and
    // crossover in the window.
    void Breed();
    // The next generation from the marked children (1 to 4); false when the marks do not allow.
    bool BreedFromMarked();
    // The generation before; false when there is none.
    bool Back();

    void SelectChild(int index);
    void SetMarked(int index, bool marked);
    std::vector<int> MarkedChildren() const;
    // The selected child in a new patch window, or on the clipboard in the bank formats.
    void OpenSelected();
    void CopySelected() const;

    const std::vector<d50::PatchData>& Children() const { return m_generations.back().children; }
    int GenerationCount() const { return static_cast<int>(m_generations.size()); }
    std::uint32_t Seed() const { return m_generations.back().seed; }
    QListWidget* Grid() const { return m_grid; }
    QSlider* Amount() const { return m_amount; }
    QSpinBox* SeedBox() const { return m_seed; }

signals:
    // The D50 plays a child now, not the patch window's patch.
    void ChildPlayed();

private:
    struct Generation {
        std::vector<d50::PatchData> parents;
        std::uint32_t seed = 1;
        std::vector<d50::PatchData> children;
    };

    void Make(std::vector<d50::PatchData> parents, std::uint32_t seed);
    // Sized for the grid of the first generation, as far as the screen allows.
    void OpenShowingEveryChild();
    void ShowGeneration();
    void UpdateButtons();
    std::optional<int> SelectedChild() const;
    QIcon Thumbnail(const d50::PatchData& child) const;

    Services m_services;
    const CEditD50Doc& m_document;
    ParamCatalogue m_catalogue;
    std::optional<PartnerPatch> m_second;
    std::vector<Generation> m_generations;
    QListWidget* m_grid;
    QSlider* m_amount;
    QSpinBox* m_seed;
    QComboBox* m_crossover;
    QLabel* m_secondLabel;
    QLabel* m_generationLabel;
    QPushButton* m_next;
    QPushButton* m_back;
    QPushButton* m_open;
    QPushButton* m_copy;
};
