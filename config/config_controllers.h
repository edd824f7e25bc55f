#pragma once
// The "Controllers" page: the port the MIDI controllers play on (none, any input port, the
// D50's own input among them) and the list of assignments, each a controller (channel and
// number) with the parameter it edits, that parameter's range and how the controller's values
// read (absolute, or one of two relative encodings of endless encoders). Assignments are made
// with Learn Controller in a patch window; here they can be removed or their mode changed. OK
// stores the port and the list.

#include "config/config_page.h"
#include "settings/controller_assignments.h"

#include <vector>

class MidiBackend;
class QComboBox;
class QPushButton;
class QTreeWidget;

class Config_Controllers : public ConfigPage {
    Q_OBJECT
public:
    enum Column { ControllerColumn, ParameterColumn, RangeColumn, ModeColumn };

    explicit Config_Controllers(MidiBackend& backend, QWidget* parent = nullptr);

    void OnOk() override;

    // "(none)" first, then the input ports as the MIDI page lists them.
    QComboBox* PortList() const { return m_portList; }
    QTreeWidget* AssignmentList() const { return m_list; }
    QPushButton* RemoveButton() const { return m_remove; }
    // The mode choice of a row.
    QComboBox* ModeChoice(int row) const;

    // "Ch 1 CC 74", "U Partial 1 Cutoff Frequency", "0..100".
    static QString ControllerText(const ControllerAssignment& assignment);
    static QString ParameterText(int byteIndex);
    static QString RangeText(int byteIndex);

private:
    void AddRow(const ControllerAssignment& assignment);
    void RemoveSelected();

    QComboBox* m_portList;
    QTreeWidget* m_list;
    QPushButton* m_remove;
    std::vector<ControllerAssignment> m_assignments; // in the rows' order
};
