#pragma once
// The common part of the five value editors: a small modeless window for one patch byte,
// opened from a leaf of the parameter tree and titled with the parameter's path. Editors are
// live: every change of a control is written into the patch document at once (which puts the
// byte into the EditBuffer, so the D50 plays it within one streaming period, and has the leaf
// relabelled). OK keeps what was written last; Cancel, Esc and a close
// request write back the value the editor saw when it opened. Several editors may be open at
// once, also on the same byte; each restores its own value on Cancel.
//
// An editor session is one undo step named by the parameter: its writes merge, and a Cancel
// back to the opening value leaves no step. An open editor shows its byte again whenever it is
// changed elsewhere (an undo, a paste, another editor), without writing anything back. While
// its window compares, the editor is disabled.
//
// An editor is owned by its patch window: it stays in front of it, and closing the window
// destroys it without its Cancel step. It deletes itself when it closes. UI thread only.

#include "editor/edit_session.h"

#include <QDialog>
#include <QString>

class CEditD50Doc;
class CEditD50View;
struct PatchChange;
class ParamCatalogue;
class QPushButton;
class QSlider;
struct ParamDescriptor;

// The dialog numbers of the editors.
inline constexpr int kNumberEditorDialog = 151;
inline constexpr int kChoiceEditorDialog = 152;
inline constexpr int kNameEditorDialog = 153;
inline constexpr int kNoteEditorDialog = 155;
inline constexpr int kBiasPointEditorDialog = 156;

class ValueEditor : public QDialog {
    Q_OBJECT

public:
    ~ValueEditor() override;

    // Makes the window (hidden) for byte index of the view's patch, titled caption, and sets
    // its controls from the document.
    void Create(const QString& caption, const ParamCatalogue& catalogue, int index,
                CEditD50View& view);

    int DialogNumber() const { return m_dialogNumber; }
    int Index() const { return m_index; }

    QPushButton* OkButton() const { return m_okButton; }
    QPushButton* CancelButton() const { return m_cancelButton; }

    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    explicit ValueEditor(int dialogNumber);

    // Builds the controls and shows the stored value; runs once, from Create.
    virtual void OnInitDialog() = 0;
    // Shows the stored value again (it was changed elsewhere); writes nothing.
    virtual void ShowStoredValue() = 0;
    // The last steps before the window closes. Cancel writes back the saved value.
    virtual void OnOk() {}
    virtual void OnCancel();

    const ParamDescriptor& Row() const;
    const ParamCatalogue& Catalogue() const { return *m_catalogue; }
    CEditD50Doc& Document() const;
    // SetByte within this editor's session.
    void WriteValue(int value);
    // SetText over the row's whole length within this editor's session.
    void WriteText(const QString& text);
    // True from the moment OK or Cancel has begun to close the window: late signals of its
    // controls (a field losing the focus as the window hides) must write nothing then.
    bool IsClosing() const { return m_closing; }

    // Cancel and OK in a row, for the editors' layouts.
    void MakeButtons();
    // A horizontal slider over low..high with tick marks above the track, one tick per
    // (high - low) / 25 + 1 values, at position (held to the range, without a notification).
    // Every change of its value afterwards reaches OnSliderMoved.
    QSlider* MakeSlider(int low, int high, int position);
    virtual void OnSliderMoved(int /*position*/) {}
    static int TickFrequency(int low, int high);
    // The slider at position (held to its range) without a notification.
    static void PlaceSlider(QSlider* slider, int position);

    int m_savedValue = 0;

private:
    void OnPatchChanged(const PatchChange& change);
    // The bytes this editor writes: one, or the whole name.
    int FieldLength() const;

    const int m_dialogNumber;
    EditSession m_session;
    const ParamCatalogue* m_catalogue = nullptr;
    int m_index = 0;
    CEditD50View* m_view = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_closing = false;
};
