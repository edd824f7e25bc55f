#include "config/config_controllers.h"

#include "config/combo_selection.h"
#include "midi/backends/midi_backend.h"
#include "model/param_catalogue.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <array>

namespace {

constexpr int kModeColumnWidth = 170;

const ParamCatalogue& Catalogue() {
    static const ParamCatalogue catalogue;
    return catalogue;
}

// The blocks of a patch in byte order, 64 bytes each.
constexpr std::array<const char*, 7> kBlockNames{
    "U Partial 1", "U Partial 2", "U Tone", "L Partial 1", "L Partial 2", "L Tone", "Patch"};

constexpr std::array<const char*, 3> kModeNames{"Absolute", "Relative (64 \u00B1 n)",
                                                "Relative (two's complement)"};

} // namespace

Config_Controllers::Config_Controllers(MidiBackend& backend, QWidget* parent)
    : ConfigPage(parent), m_portList(new QComboBox(this)), m_list(new QTreeWidget(this)),
      m_remove(new QPushButton(QStringLiteral("Remove"), this)) {
    setWindowTitle(QStringLiteral("Controllers"));
    m_portList->addItem(QStringLiteral("(none)"));
    for (const std::string& name : backend.InputDevices()) {
        m_portList->addItem(QString::fromStdString(name));
    }
    SelectEntry(m_portList, Settings::ctl_InDevice() + 1);

    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("Controller"), QStringLiteral("Parameter"),
                             QStringLiteral("Range"), QStringLiteral("Mode")});
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The parameter's name takes what the short columns leave; the mode's choice box keeps a
    // width of its own, as a column sized to its texts knows nothing of it.
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ControllerColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ParameterColumn, QHeaderView::Stretch);
    header->setSectionResizeMode(RangeColumn, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ModeColumn, QHeaderView::Fixed);
    header->resizeSection(ModeColumn, kModeColumnWidth);
    for (const ControllerAssignment& assignment : ControllerAssignments::Read()) {
        AddRow(assignment);
    }
    m_remove->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, this, [this] { RemoveSelected(); });

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Controller input:"), this), 0, 0);
    layout->addWidget(m_portList, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Assignments (Learn Controller in a patch "
                                                "window's context menu adds them):"),
                                 this),
                      1, 0, 1, 3);
    layout->addWidget(m_list, 2, 0, 1, 3);
    layout->addWidget(m_remove, 3, 0);
    layout->setColumnStretch(2, 1);
}

QString Config_Controllers::ControllerText(const ControllerAssignment& assignment) {
    return QStringLiteral("Ch %1 CC %2").arg(assignment.channel).arg(assignment.controller);
}

QString Config_Controllers::ParameterText(int byteIndex) {
    const auto block = static_cast<std::size_t>(byteIndex) / kBlockSize;
    const char* name = Catalogue()[byteIndex].name;
    return QString::fromLatin1(block < kBlockNames.size() ? kBlockNames[block] : "") +
           QLatin1Char(' ') + QString::fromLatin1(name ? name : "");
}

QString Config_Controllers::RangeText(int byteIndex) {
    const ParamDescriptor& row = Catalogue()[byteIndex];
    if (row.kind == ParamKind::Choice && row.ChoiceCount() > 0) {
        return QString::fromLatin1(row.choices[0]) + QStringLiteral("..") +
               QString::fromLatin1(row.choices[row.ChoiceCount() - 1]);
    }
    return QStringLiteral("%1..%2").arg(row.low).arg(row.high);
}

void Config_Controllers::AddRow(const ControllerAssignment& assignment) {
    auto* item = new QTreeWidgetItem(m_list, {ControllerText(assignment),
                                              ParameterText(assignment.byteIndex),
                                              RangeText(assignment.byteIndex), QString()});
    auto* mode = new QComboBox(m_list);
    for (const char* name : kModeNames) {
        mode->addItem(QString::fromUtf8(name));
    }
    mode->setCurrentIndex(static_cast<int>(assignment.mode));
    m_list->setItemWidget(item, ModeColumn, mode);
    m_assignments.push_back(assignment);
}

QComboBox* Config_Controllers::ModeChoice(int row) const {
    return qobject_cast<QComboBox*>(m_list->itemWidget(m_list->topLevelItem(row), ModeColumn));
}

void Config_Controllers::RemoveSelected() {
    for (int row = m_list->topLevelItemCount() - 1; row >= 0; --row) {
        if (m_list->topLevelItem(row)->isSelected()) {
            delete m_list->takeTopLevelItem(row);
            m_assignments.erase(m_assignments.begin() + row);
        }
    }
}

void Config_Controllers::OnOk() {
    Settings::Set_ctl_InDevice(m_portList->currentIndex() - 1);
    std::vector<ControllerAssignment> kept = m_assignments;
    for (std::size_t row = 0; row < kept.size(); ++row) {
        kept[row].mode =
            static_cast<ControllerMode>(ModeChoice(static_cast<int>(row))->currentIndex());
    }
    ControllerAssignments::Write(kept);
}
