#include "config/connect_d50_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConnectD50Dialog::ConnectD50Dialog(bool canFind, QWidget* parent)
    : QDialog(parent), m_find(new QPushButton(QStringLiteral("Find D50..."), this)),
      m_choose(new QPushButton(QStringLiteral("Choose Ports..."), this)),
      m_without(new QPushButton(QStringLiteral("Work without an instrument"), this)) {
    setWindowTitle(QStringLiteral("Connect your D50"));

    auto* text = new QLabel(
        QStringLiteral("Vexal has not been connected to a D50 yet.\n\n"
                       "Connect the D50's MIDI OUT to an input of your MIDI interface and its "
                       "MIDI IN to an output. Find D50 then looks for it on every port; or "
                       "choose the ports yourself.\n\n"
                       "A D-550, the D50 without keys, connects the same way, and everything "
                       "works with it. To hear its sounds, press Play (Space) in a bank, patch "
                       "or Library window, turn on Play on select, or pass a keyboard through to "
                       "it: all three are on the Audition page of Configuration.\n\n"
                       "Without an instrument, a simulated D50 answers in its place, so that "
                       "transfers and edits can be tried; the status bar says so."),
        this);
    text->setWordWrap(true);

    m_find->setEnabled(canFind);
    m_find->setDefault(canFind);
    m_find->setToolTip(QStringLiteral("Searches every MIDI port for the D50"));
    m_choose->setToolTip(QStringLiteral("Opens the MIDI page of Configuration"));
    m_without->setToolTip(QStringLiteral("A simulated D50 answers until ports are chosen"));

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_find, QDialogButtonBox::ActionRole);
    buttons->addButton(m_choose, QDialogButtonBox::ActionRole);
    buttons->addButton(m_without, QDialogButtonBox::ActionRole);
    connect(m_find, &QPushButton::clicked, this, [this] { Choose(Choice::FindD50); });
    connect(m_choose, &QPushButton::clicked, this, [this] { Choose(Choice::ChoosePorts); });
    connect(m_without, &QPushButton::clicked, this, [this] { Choose(Choice::WorkWithout); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    setMinimumWidth(text->fontMetrics().averageCharWidth() * 60);
}

void ConnectD50Dialog::Choose(Choice choice) {
    m_chosen = choice;
    accept();
}
