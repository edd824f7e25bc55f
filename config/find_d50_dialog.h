#pragma once
// "Find D50": searches every MIDI port for the instrument on a worker thread while a progress
// bar moves and Cancel stays live, then lists the D50s found ("D50 on output X, input Y, MIDI
// channel 5, playing "Fantasia"") or says in plain words why none answered. Apply stores the
// chosen D50's devices and channel; whoever opened the dialog reopens MIDI.
//
// Threads: the search runs on m_worker; its progress and its report reach the dialog as calls
// queued onto the UI thread with the dialog as context, so nothing arrives once it is gone.
// The destructor cancels the search and joins the worker.

#include "midi/finder/d50_finder.h"

#include <QDialog>

#include <memory>
#include <optional>
#include <thread>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class FindD50Dialog : public QDialog {
    Q_OBJECT
public:
    FindD50Dialog(D50Finder::BackendFactory factory, QWidget* parent = nullptr);
    ~FindD50Dialog() override;

    // Begins the search; called once, before or after the dialog is shown.
    void Start();
    bool IsSearching() const { return m_searching; }

    QProgressBar* ProgressBar() const { return m_progress; }
    QListWidget* FoundList() const { return m_foundList; }
    QLabel* Diagnosis() const { return m_diagnosis; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* CancelButton() const { return m_cancel; }

    // The D50 whose settings Apply stored; none until then.
    const std::optional<FoundD50>& Applied() const { return m_applied; }

signals:
    void SearchFinished();

private:
    void OnProgress(int done, int total);
    void OnFinished(const FindReport& report);
    void Apply();

    std::unique_ptr<D50Finder> m_finder;
    std::thread m_worker;
    bool m_searching = false;
    FindReport m_report;
    std::optional<FoundD50> m_applied;
    QLabel* m_status;
    QProgressBar* m_progress;
    QListWidget* m_foundList;
    QLabel* m_diagnosis;
    QPushButton* m_apply;
    QPushButton* m_cancel;
};

// The Find D50 command: the dialog, modal over parent, searching at once. True when a D50 was
// applied (its devices and channel are stored): the caller reopens MIDI.
bool RunFindD50Dialog(QWidget* parent, const D50Finder::BackendFactory& factory);
