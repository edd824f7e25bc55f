#pragma once
// "Connect your D50": what a start shows while no MIDI port was ever chosen, instead of
// reports of ports that nobody chose. Three ways on: Find D50 (the search), Choose Ports (the
// MIDI page) and Work without an instrument (a simulated D50 answers in its place). Closing it
// chooses none of them.

#include <QDialog>

class QPushButton;

class ConnectD50Dialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { None, FindD50, ChoosePorts, WorkWithout };

    // canFind: whether this run has MIDI ports to search; without, Find D50 is off.
    explicit ConnectD50Dialog(bool canFind, QWidget* parent = nullptr);

    Choice Chosen() const { return m_chosen; }

    QPushButton* FindButton() const { return m_find; }
    QPushButton* ChooseButton() const { return m_choose; }
    QPushButton* WithoutButton() const { return m_without; }

private:
    void Choose(Choice choice);

    Choice m_chosen = Choice::None;
    QPushButton* m_find;
    QPushButton* m_choose;
    QPushButton* m_without;
};
