#include "exchange/exchange_mime.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

namespace exchange {

namespace {

QString FormatName(std::string_view format) {
    return QString::fromLatin1(format.data(), static_cast<qsizetype>(format.size()));
}

void Offer(QMimeData& data, std::string_view format, const std::optional<Block>& block) {
    if (block) {
        data.setData(FormatName(format), QByteArray(reinterpret_cast<const char*>(block->data()),
                                                    static_cast<qsizetype>(block->size())));
    }
}

std::optional<Block> Offered(const QMimeData& data, std::string_view format) {
    const QString name = FormatName(format);
    if (!data.hasFormat(name)) {
        return std::nullopt;
    }
    const QByteArray bytes = data.data(name);
    return Block(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                 reinterpret_cast<const std::uint8_t*>(bytes.constData()) + bytes.size());
}

} // namespace

std::unique_ptr<QMimeData> ToMimeData(const Blocks& blocks) {
    auto data = std::make_unique<QMimeData>();
    Offer(*data, kBankPatchCountFormat, blocks.bankPatchCount);
    Offer(*data, kBankPatchDataFormat, blocks.bankPatchData);
    Offer(*data, kEditClassFormat, blocks.editClass);
    Offer(*data, kEditDataFormat, blocks.editData);
    Offer(*data, kBankReverbFormat, blocks.bankReverb);
    return data;
}

Blocks FromMimeData(const QMimeData* data) {
    Blocks blocks;
    if (!data) {
        return blocks;
    }
    blocks.bankPatchCount = Offered(*data, kBankPatchCountFormat);
    blocks.bankPatchData = Offered(*data, kBankPatchDataFormat);
    blocks.editClass = Offered(*data, kEditClassFormat);
    blocks.editData = Offered(*data, kEditDataFormat);
    blocks.bankReverb = Offered(*data, kBankReverbFormat);
    return blocks;
}

Blocks ClipboardBlocks() {
    return FromMimeData(QGuiApplication::clipboard()->mimeData());
}

void SetClipboard(const Blocks& blocks) {
    if (!blocks.bankPatchCount && !blocks.bankPatchData && !blocks.editClass && !blocks.editData) {
        return;
    }
    // The clipboard takes the object over and keeps it after the copying window has gone.
    QGuiApplication::clipboard()->setMimeData(ToMimeData(blocks).release());
}

} // namespace exchange
