#include "tools/cli/cli_output_file.h"

#include "tools/cli/cli_command.h"
#include "tools/cli/cli_settings_watch.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

std::string WriteProblem(const QString& path, const QString& reason) {
    return "vexal-cli: cannot write " + path.toStdString() + ": " + reason.toStdString();
}

bool SameFile(const QFileInfo& output, const QString& input) {
    const QString canonical = output.canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(input).canonicalFilePath();
}

} // namespace

CliOutputFile::CliOutputFile(const QString& path, bool force, const QStringList& inputs)
    : m_path(path) {
    const QFileInfo info(path);
    for (const QString& input : inputs) {
        if (SameFile(info, input)) {
            throw CliError(kExitRefused, "vexal-cli: " + path.toStdString() +
                                             " is an input of this command; not written over");
        }
    }
    // A dangling symbolic link counts as there: writing would create the file it points to.
    if (!force && (info.exists() || info.isSymLink())) {
        throw CliError(kExitRefused,
                       "vexal-cli: " + path.toStdString() + " exists; --force replaces it");
    }
    // Creates the temporary file the write will use, and drops it again.
    QSaveFile probe(path);
    if (!probe.open(QIODevice::WriteOnly)) {
        throw CliError(kExitFileError, WriteProblem(path, probe.errorString()));
    }
}

void CliOutputFile::Write(std::span<const std::uint8_t> bytes) const {
    ThrowIfSettingsFailed();
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw CliError(kExitFileError, WriteProblem(m_path, file.errorString()));
    }
    const auto size = static_cast<qint64>(bytes.size());
    // commit() does not report a failure of its own final flush; flushing first keeps a short
    // file from being renamed into place.
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size || !file.flush() ||
        !file.commit()) {
        throw CliError(kExitFileError, WriteProblem(m_path, file.errorString()));
    }
}
