#include "editor/note_editor.h"

#include "editor/edit_d50_doc.h"
#include "midi/note_capture.h"
#include "model/param_catalogue.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

NoteEditor::NoteEditor(NoteCapture& capture, ReceiverRegistry& receivers)
    : ValueEditor(kNoteEditorDialog), m_capture(capture),
      m_receiver(receivers, [this](int message, int wParam) {
          if (message == WM_NOTE_CAPTURED) {
              OnNoteCaptured(wParam);
          }
      }) {}

NoteEditor::~NoteEditor() {
    // Closing the patch window destroys its editors without OK or Cancel; the capture must
    // not outlive the editor that asked for it.
    ClearCaptureTarget();
}

void NoteEditor::OnInitDialog() {
    const ParamDescriptor& row = Row();
    m_savedValue = Document().GetByte(Index());

    MakeButtons();
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("noteField"));
    m_field->setReadOnly(true);
    m_captureButton = new QPushButton(QStringLiteral("Capture"), this);
    m_captureButton->setAutoDefault(false);
    connect(m_captureButton, &QPushButton::clicked, this, [this] { OnCapture(); });
    m_slider = MakeSlider(row.low, row.high, m_savedValue + row.low);
    // Showing the stored note writes it back once, as every setting of the field does.
    SetNoteField(m_savedValue + row.low);

    auto* layout = new QGridLayout(this);
    layout->addWidget(CancelButton(), 0, 0);
    layout->addWidget(m_field, 0, 1);
    layout->addWidget(m_captureButton, 0, 2);
    layout->addWidget(OkButton(), 0, 3);
    layout->addWidget(m_slider, 1, 0, 1, 4);
}

int NoteEditor::HeldToRange(int note) const {
    return std::clamp(note, Row().low, Row().high);
}

void NoteEditor::SetNoteField(int note) {
    // Names below C0 carry a minus sign that does not read back; a held note always does.
    const QString name = QString::fromStdString(NoteName::FromNumber(HeldToRange(note)));
    m_field->setText(name);
    // The same name again (a key played twice) is still a change to write.
    OnNoteFieldChanged();
}

void NoteEditor::OnNoteFieldChanged() {
    const QByteArray text = m_field->text().toLatin1();
    const int note = HeldToRange(NoteName::ToNumber(
        std::string_view(text.constData(), static_cast<std::size_t>(text.size()))));
    PlaceSlider(m_slider, note);
    WriteValue(note - Row().low);
}

void NoteEditor::ShowStoredValue() {
    const int note = HeldToRange(Document().GetByte(Index()) + Row().low);
    m_field->setText(QString::fromStdString(NoteName::FromNumber(note)));
    PlaceSlider(m_slider, note);
}

void NoteEditor::OnSliderMoved(int position) {
    SetNoteField(position);
}

void NoteEditor::OnNoteCaptured(int note) {
    // A disabled editor (its window compares) takes no notes.
    if (IsClosing() || !isEnabled()) {
        return;
    }
    SetNoteField(note);
}

void NoteEditor::OnCapture() {
    m_capture.SetCaptureTarget(m_receiver.Handle());
}

void NoteEditor::ClearCaptureTarget() {
    m_capture.SetCaptureTarget(kNoReceiver);
}

void NoteEditor::OnOk() {
    ClearCaptureTarget();
}

void NoteEditor::OnCancel() {
    ValueEditor::OnCancel();
    ClearCaptureTarget();
}
