#pragma once
// "Find D50": searches every MIDI port for the instrument on a worker thread while a progress
// bar moves and Cancel stays live, then lists the D50s found ("D50 on output X, input Y, MIDI
// channel 5, playing "Fantasia"") or says in plain words why none answered. Apply stores the
// chosen D50's devices and channel; whoever opened the dialog reopens MIDI.
// Test Transfers checks the selected D50's cable (TransferCheck): the progress bar moves again,
// Cancel ends the check (not the dialog), and the result comes in plain words with a button
// that stores the packet delay found (midi_IpDelay, which a running engine picks up itself).
//
// Threads: the search and then each check run on m_worker, one at a time (the worker is joined
// before the next starts, so m_finder and m_check are never replaced while it runs); progress
// and reports reach the dialog as calls queued onto the UI thread with the dialog as context,
// so nothing arrives once it is gone. The destructor cancels both and joins the worker; a
// cancelled check still writes the D50's patch back first, which takes a second or two.
// The check keeps the D50's patch in the user's data folder until it is back.

#include "midi/finder/d50_finder.h"
#include "midi/finder/kept_original.h"
#include "midi/finder/transfer_check.h"

#include <QDialog>

#include <functional>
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
    bool IsChecking() const { return m_checking; }

    QProgressBar* ProgressBar() const { return m_progress; }
    QListWidget* FoundList() const { return m_foundList; }
    QLabel* Diagnosis() const { return m_diagnosis; }
    QPushButton* ApplyButton() const { return m_apply; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* TestTransfersButton() const { return m_testTransfers; }
    QLabel* TransferResult() const { return m_transferResult; }
    // "Set Packet Delay to N ms", shown when the check found a delay other than the stored one.
    QPushButton* SetDelayButton() const { return m_setDelay; }

    // Escape and Cancel end a running check instead of closing the dialog.
    void reject() override;

    // The D50 whose settings Apply stored; none until then.
    const std::optional<FoundD50>& Applied() const { return m_applied; }

signals:
    void SearchFinished();
    void CheckFinished();

private:
    void OnProgress(int done, int total);
    void OnFinished(const FindReport& report);
    void Apply();
    void StartCheck();
    void OnCheckFinished(const TransferReport& report);
    void SetDelay();
    void UpdateButtons();
    void RunOnWorker(std::function<void()> work);

    D50Finder::BackendFactory m_factory;
    std::unique_ptr<D50Finder> m_finder;
    std::unique_ptr<TransferCheck> m_check;
    KeptOriginal m_kept;
    std::thread m_worker;
    bool m_searching = false;
    bool m_checking = false;
    FindReport m_report;
    std::optional<int> m_suggestedDelay;
    std::optional<FoundD50> m_applied;
    QLabel* m_status;
    QProgressBar* m_progress;
    QListWidget* m_foundList;
    QLabel* m_diagnosis;
    QPushButton* m_apply;
    QPushButton* m_cancel;
    QPushButton* m_testTransfers;
    QLabel* m_transferResult;
    QPushButton* m_setDelay;
};

// The Find D50 command: the dialog, modal over parent, searching at once. True when a D50 was
// applied (its devices and channel are stored): the caller reopens MIDI.
bool RunFindD50Dialog(QWidget* parent, const D50Finder::BackendFactory& factory);
