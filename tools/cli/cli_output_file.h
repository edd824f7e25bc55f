#pragma once
// The file a command writes. It is claimed before the command does its work, so that a run that
// could not keep its result stops before anything happened (above all before the D50 sends a
// dump that would then be lost), and written completely or not at all at the end.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

class CliOutputFile {
public:
    // Throws CliError: kExitRefused when the file is one of the run's inputs (whatever force
    // says; ./x, x and a symbolic link to x are the same file) or exists and force is false;
    // kExitFileError when a file cannot be created beside it. Leaves nothing behind.
    CliOutputFile(const QString& path, bool force, const QStringList& inputs = {});

    const QString& Path() const { return m_path; }

    // Puts bytes in place of any earlier file in one step; a failed write leaves the earlier
    // file as it was. Throws CliError (kExitFileError), also when a setting failed during the
    // run: the bytes may carry a device ID that was not the configured one.
    void Write(std::span<const std::uint8_t> bytes) const;

private:
    QString m_path;
};
