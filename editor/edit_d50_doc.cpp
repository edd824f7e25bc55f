#include "editor/edit_d50_doc.h"

#include "model/bank_reverb.h"

#include "codec/dt1_codec.h"
#include "editor/instrument/instrument_edit_command.h"
#include "editor/param_step_text.h"
#include "editor/patch_edit_command.h"
#include "editor/patch_folder.h"
#include "framework/document_frame.h"
#include "framework/file_dialogs.h"
#include "midi/edit_buffer_writer.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <algorithm>
#include <vector>

namespace {

const QString kSaveFilter = QStringLiteral("Default Type (*.p50)|*.p50||");
const QString kPatchExtension = QStringLiteral("p50");

} // namespace

CEditD50Doc::CEditD50Doc(EditBufferWriter& editBuffer)
    : m_editBuffer(editBuffer), m_reverbNames(ReverbNamesOutsideAnyBank()) {
    OnCommand(cmd::kPatchSave, [this] { DoFileSave(); });
    OnCommand(cmd::kPatchSaveAs, [this] { DoSave(QString()); });
    // While comparing the window plays the saved patch: nothing may change the edited one.
    OnCommand(
        cmd::kEditUndo, [this] { UndoStack().undo(); },
        [this] { return !m_comparing && UndoStack().canUndo(); });
    OnCommand(
        cmd::kEditRedo, [this] { UndoStack().redo(); },
        [this] { return !m_comparing && UndoStack().canRedo(); });
    OnCommand(
        cmd::kCompare, [this] { SetComparing(!m_comparing); }, {}, [this] { return m_comparing; });
}

int CEditD50Doc::GetByte(int index) const {
    return static_cast<std::int8_t>(m_bytes.at(static_cast<std::size_t>(index)));
}

void CEditD50Doc::SetByte(int index, int value, int session) {
    const std::uint8_t byte = static_cast<std::uint8_t>(value & 0xFF);
    PushEdit(ParamStepText(index), index, std::span(&byte, 1), session);
}

QString CEditD50Doc::GetText(int index, int length) const {
    const auto at = static_cast<std::size_t>(index);
    const auto count = static_cast<std::size_t>(length);
    if (at + count > m_bytes.size()) {
        return {};
    }
    const std::string decoded = DecodeName(&m_bytes[at], count);
    QString text = QString::fromLatin1(decoded.data(), static_cast<qsizetype>(decoded.size()));
    while (!text.isEmpty() && text.back().isSpace()) {
        text.chop(1);
    }
    return text;
}

void CEditD50Doc::EncodeText(const QString& text, int length, std::uint8_t* out) {
    // One byte per character, so a character the D50 cannot show becomes exactly one blank and
    // the characters after it keep their places.
    const QByteArray latin = text.toLatin1();
    EncodeName(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())),
               static_cast<std::size_t>(length), out);
}

void CEditD50Doc::SetText(int index, int length, const QString& text, int session) {
    if (index < 0 || length < 0 || static_cast<std::size_t>(index + length) > m_bytes.size()) {
        return;
    }
    std::vector<std::uint8_t> encoded(static_cast<std::size_t>(length));
    EncodeText(text, length, encoded.data());
    PushEdit(ParamStepText(index), index, encoded, session);
}

void CEditD50Doc::EditBytes(const QString& stepText, int first, std::span<const std::uint8_t> bytes,
                            int session) {
    PushEdit(stepText, first, bytes, session);
}

void CEditD50Doc::PushEdit(const QString& stepText, int first, std::span<const std::uint8_t> bytes,
                           int session) {
    if (m_comparing || first < 0 ||
        static_cast<std::size_t>(first) + bytes.size() > m_bytes.size()) {
        return;
    }
    const auto at = m_bytes.begin() + first;
    if (std::equal(bytes.begin(), bytes.end(), at)) {
        // Nothing changes, so no step; the D50 hears the value again all the same.
        m_editBuffer.WriteEditBuffer(bytes.data(), bytes.size(), static_cast<std::size_t>(first));
        return;
    }
    UndoStack().push(new PatchEditCommand(
        *this, stepText, first, std::vector<std::uint8_t>(at, at + bytes.size()),
        std::vector<std::uint8_t>(bytes.begin(), bytes.end()), session));
}

void CEditD50Doc::TakeInstrumentEdit(const QString& stepText, int first,
                                     std::span<const std::uint8_t> bytes, int session) {
    if (m_comparing || first < 0 ||
        static_cast<std::size_t>(first) + bytes.size() > m_bytes.size()) {
        return;
    }
    d50::PatchData after = m_bytes;
    std::copy(bytes.begin(), bytes.end(), after.begin() + first);
    // The D50 often sends what it holds already (a patch chosen again, a knob at its end).
    if (after == m_bytes) {
        return;
    }
    UndoStack().push(new InstrumentEditCommand(*this, stepText, m_bytes, after, session));
}

void CEditD50Doc::StoreBytes(int first, std::span<const std::uint8_t> bytes, bool toEditBuffer) {
    // Only the runs that change go to the EditBuffer: a morph step stores the whole patch but
    // moves a few values, and the D50 must hear each step within one period, not a whole
    // patch's worth of MIDI (about 150 ms) every time.
    const std::size_t start = static_cast<std::size_t>(first);
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == m_bytes[start + i]) {
            ++i;
            continue;
        }
        const std::size_t runStart = i;
        while (i < bytes.size() && bytes[i] != m_bytes[start + i]) {
            m_bytes[start + i] = bytes[i];
            ++i;
        }
        if (toEditBuffer) {
            m_editBuffer.WriteEditBuffer(&m_bytes[start + runStart], i - runStart,
                                         start + runStart);
        }
    }
    emit PatchChanged(PatchChange::Bytes(first, static_cast<int>(bytes.size())));
}

void CEditD50Doc::SetPatch(const std::uint8_t* bytes) {
    std::copy(bytes, bytes + m_bytes.size(), m_bytes.begin());
    m_savedBytes = m_bytes;
    emit PatchChanged(PatchChange::WholePatch());
}

void CEditD50Doc::SetBankReverb(ReverbPart reverb) {
    m_reverbNames = ReverbNamesOf(reverb);
    emit PatchChanged(PatchChange::Bytes(static_cast<int>(kPatchCommon) + 30, 1));
}

void CEditD50Doc::SendToEditBuffer() const {
    m_editBuffer.WriteEditBuffer(m_bytes.data(), m_bytes.size(), 0);
}

void CEditD50Doc::SetComparing(bool comparing) {
    if (comparing == m_comparing) {
        return;
    }
    m_comparing = comparing;
    const d50::PatchData& playing = m_comparing ? m_savedBytes : m_bytes;
    m_editBuffer.WriteEditBuffer(playing.data(), playing.size(), 0);
    emit ComparingChanged(m_comparing);
}

void CEditD50Doc::MakeSavedState() {
    m_savedBytes = m_bytes;
    // Saved and edited patch are the same now: there is nothing left to compare.
    SetComparing(false);
}

bool CEditD50Doc::OnNewDocument() {
    if (!Document::OnNewDocument()) {
        return false;
    }
    m_bytes.fill(0);
    MakeSavedState();
    return true;
}

bool CEditD50Doc::OnSaveDocument(const QString& path) {
    if (!Document::OnSaveDocument(path)) {
        return false;
    }
    MakeSavedState();
    return true;
}

bool CEditD50Doc::ReadFromBytes(const QByteArray& bytes) {
    // An empty file is a new patch; otherwise only the length is checked, so patches saved by
    // any System Exclusive tool for any device ID load as they are.
    if (bytes.isEmpty()) {
        m_bytes.fill(0);
        MakeSavedState();
        return true;
    }
    if (static_cast<std::size_t>(bytes.size()) != dt1::kPatchFileSize) {
        return false;
    }
    dt1::ParseDump(reinterpret_cast<const std::uint8_t*>(bytes.constData()), dt1::kPatchFileSize,
                   m_bytes.data());
    MakeSavedState();
    return true;
}

qint64 CEditD50Doc::FileSizeLimit() const {
    return static_cast<qint64>(dt1::kPatchFileSize);
}

QByteArray CEditD50Doc::WriteToBytes() {
    const std::vector<std::uint8_t> packets = dt1::Packetize(
        m_bytes.data(), m_bytes.size(), dt1::DeviceIdForChannel(Settings::midi_D50Channel()),
        dt1::kTemporaryPatchAddress);
    return QByteArray(reinterpret_cast<const char*>(packets.data()),
                      static_cast<qsizetype>(packets.size()));
}

bool CEditD50Doc::DoSave(const QString& path, bool replace) {
    if (!path.isEmpty()) {
        return Document::DoSave(path, replace);
    }
    FileDialogRequest request;
    request.parent = Frame();
    request.filter = kSaveFilter;
    request.defaultExtension = kPatchExtension;
    request.initialFileName = Title();
    const auto chosen = FileDialogs::SaveIn(kPatchFolder, request);
    if (!chosen) {
        return false;
    }
    // The framework writes to a temporary file and renames it into place, so a failed write
    // leaves the previous file whole and no partial file behind.
    return Document::DoSave(*chosen, replace);
}
