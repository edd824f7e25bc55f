#pragma once
// The editor of a Note parameter: a slider over the note range, the note name it stands at, and
// Capture, after which every key played on the MIDI input sets the note until the editor
// closes or another window takes the capture. Every change goes through the note field: the
// note is read back from its text and written. A note outside the row's range (a key played
// below or above it) is held to the nearer end, so no stored byte leaves 0..high - low.

#include "editor/value_editor.h"
#include "midi/receiver_registration.h"

class NoteCapture;
class QLineEdit;

class NoteEditor : public ValueEditor {
    Q_OBJECT

public:
    NoteEditor(NoteCapture& capture, ReceiverRegistry& receivers);
    ~NoteEditor() override;

    QLineEdit* Field() const { return m_field; }
    QSlider* Slider() const { return m_slider; }
    QPushButton* CaptureButton() const { return m_captureButton; }
    ReceiverHandle Receiver() const { return m_receiver.Handle(); }

    // WM_NOTE_CAPTURED (normally posted by the engine; tests may call it).
    void OnNoteCaptured(int note);
    // Makes this editor the engine's capture target.
    void OnCapture();

protected:
    void OnInitDialog() override;
    void ShowStoredValue() override;
    void OnSliderMoved(int position) override;
    void OnOk() override;
    void OnCancel() override;

private:
    void SetNoteField(int note);
    void OnNoteFieldChanged();
    int HeldToRange(int note) const;
    void ClearCaptureTarget();

    QLineEdit* m_field = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_captureButton = nullptr;
    NoteCapture& m_capture;
    ReceiverRegistration m_receiver;
};
