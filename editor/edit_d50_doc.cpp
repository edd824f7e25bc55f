#include "editor/edit_d50_doc.h"

#include "app/framework/document_frame.h"
#include "app/framework/file_dialogs.h"
#include "codec/dt1_codec.h"
#include "editor/patch_folder.h"
#include "midi/edit_buffer_writer.h"
#include "model/name_code.h"
#include "resources/resource_ids.h"
#include "settings/settings.h"

#include <vector>

namespace {

const QString kSaveFilter = QStringLiteral("Default Type (*.p50)|*.p50||");
const QString kPatchExtension = QStringLiteral("p50");

} // namespace

CEditD50Doc::CEditD50Doc(EditBufferWriter& editBuffer) : m_editBuffer(editBuffer) {
    OnCommand(cmd::kPatchSave, [this] { DoFileSave(); });
    OnCommand(cmd::kPatchSaveAs, [this] { DoSave(QString()); });
}

int CEditD50Doc::GetByte(int index) const {
    return static_cast<std::int8_t>(m_bytes.at(static_cast<std::size_t>(index)));
}

void CEditD50Doc::SetByte(int index, int value) {
    const auto at = static_cast<std::size_t>(index);
    m_bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    SetModifiedFlag();
    m_editBuffer.WriteEditBuffer(&m_bytes[at], 1, at);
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

void CEditD50Doc::SetText(int index, int length, const QString& text) {
    const auto at = static_cast<std::size_t>(index);
    const auto count = static_cast<std::size_t>(length);
    if (at + count > m_bytes.size()) {
        return;
    }
    // One byte per character, so a character the D50 cannot show becomes exactly one blank and
    // the characters after it keep their places.
    const QByteArray latin = text.toLatin1();
    EncodeName(std::string_view(latin.constData(), static_cast<std::size_t>(latin.size())), count,
               &m_bytes[at]);
    m_editBuffer.WriteEditBuffer(&m_bytes[at], count, at);
    SetModifiedFlag();
}

void CEditD50Doc::SetPatch(const std::uint8_t* bytes) {
    std::copy(bytes, bytes + m_bytes.size(), m_bytes.begin());
    UpdateAllViews();
}

void CEditD50Doc::SendToEditBuffer() const {
    m_editBuffer.WriteEditBuffer(m_bytes.data(), m_bytes.size(), 0);
}

bool CEditD50Doc::OnNewDocument() {
    if (!Document::OnNewDocument()) {
        return false;
    }
    m_bytes.fill(0);
    return true;
}

bool CEditD50Doc::ReadFromBytes(const QByteArray& bytes) {
    // An empty file is a new patch; otherwise only the length is checked, so patches saved by
    // any System Exclusive tool for any device ID load as they are.
    if (bytes.isEmpty()) {
        m_bytes.fill(0);
        return true;
    }
    if (static_cast<std::size_t>(bytes.size()) != dt1::kPatchFileSize) {
        return false;
    }
    dt1::ParseDump(reinterpret_cast<const std::uint8_t*>(bytes.constData()), dt1::kPatchFileSize,
                   m_bytes.data());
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
