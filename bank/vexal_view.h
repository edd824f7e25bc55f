#pragma once
// The bank window's list: one row per slot with the patch number and name and the two tone
// names. Focusing a row plays that patch on the D50 (with the bank's title and the slot
// number shown where the D50 shows tone names); Enter or a double-click opens the slot in a
// patch window; the remote control steps through the rows as the arrow keys do. A patch chosen
// on the D50 itself (its program change) selects that row without sending the patch back.

#include "bank/bank_services.h"
#include "framework/document_view.h"
#include "midi/receiver_registration.h"

#include <QStringList>
#include <QTreeWidget>

class BankDragController;
class CVexalDoc;
class PatchCompareDialog;
struct BankChange;

class CVexalView : public QTreeWidget, public DocumentView {
    Q_OBJECT

public:
    CVexalView(const BankServices& services, CVexalDoc& document, QWidget* parent = nullptr);
    ~CVexalView() override;

    CVexalDoc& GetDocument() const;
    QWidget* Widget() override { return this; }

    // Shows every row: the first showing.
    void OnInitialUpdate() override;
    // Shows only the rows that the change touched (CVexalDoc::BankChanged), and selects the rows
    // an edit step names.
    void OnBankChange(const BankChange& change);
    void OnActivateView(bool activate) override;

    // The row that last received the focus.
    int CurrentItem() const { return m_currentItem; }
    // Clears and sets again the selected and focused state of the current row, so its patch
    // is sent once more.
    void ReselectCurrentItem();

    // The three texts of slot i's row.
    static QStringList RowTexts(const CVexalDoc& document, int slot);

    // Handles WM_REMOTE_COMMAND (normally posted by the engine; tests may call it).
    void OnRemoteCommand(int code);
    // Handles WM_PROGRAM_CHANGE: program 0..63 selects slot 11..88, sending nothing.
    void OnProgramChange(int program);
    // The remote control's list of bank files (titles without extension) and this bank's
    // position in it, rebuilt on every press of the toggle key.
    const QStringList& BankFileList() const { return m_bankFiles; }
    int BankFilePosition() const { return m_bankFilePosition; }

    ReceiverHandle ReceiverId() const { return m_receiver.Handle(); }

    // The bank window's own commands.
    void OnFileOpen();
    // A new bank of the D50 patches in a file of any layout.
    void OnFileImport();
    void OnFactoryPresets();
    void OnFilePrint();
    // The two selected slots side by side, lower slot as A; nothing unless exactly two are
    // selected.
    PatchCompareDialog* OnComparePatches();
    // Play: the focused patch to the D50 again, then the test of the sound.
    void OnPlay();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    // Rows are added or taken away at the end only, so the selection and focus of the rows that
    // stay are kept.
    void MatchRowCount();
    void ShowRows(int first, int end);
    void OnFocusChanged(int row);
    // The patch of row into the EditBuffer, with the tone-name overlay when it is on.
    void WriteRow(int row);
    void OnMessage(int message, int wParam);
    void RebuildBankFileList();
    void OpenRow(int row);

    BankServices m_services;
    BankDragController* m_exchange = nullptr; // a child of this list
    int m_currentItem = 0;
    // True while a row is selected to follow the D50, which already plays its patch.
    bool m_followingInstrument = false;
    QStringList m_bankFiles;
    int m_bankFilePosition = 0;
    ReceiverRegistration m_receiver;
};
