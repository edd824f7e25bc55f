#pragma once
// Reading a user's file without trusting its size. A bank or patch file is tiny, but the name a
// user picks may be a huge file, /dev/zero or a FIFO: reading such a thing whole would exhaust
// memory or block for ever and take every open window's unsaved work with it.

#include <QByteArray>
#include <QString>

#include <string>

enum class FileReadStatus {
    Ok,
    CannotOpen,     // missing, unreadable: errorText says why
    NotRegularFile, // a directory, a device, a FIFO or a socket: never opened
    TooLarge,       // more than the limit: nothing of it is kept
    ReadFailed,     // an I/O error while reading: errorText says why
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Ok;
    QByteArray bytes;  // the whole file when status is Ok, empty otherwise
    QString errorText; // the system's reason for CannotOpen and ReadFailed
};

// The whole file when it is a regular file of at most maxBytes bytes. Reads at most
// maxBytes + 1 bytes, so a file that grows while it is read is still caught.
FileReadResult ReadBoundedFile(const QString& path, qint64 maxBytes);

// The same for a path as the file system's bytes: a name that is not UTF-8 (an old archive
// unpacked as it was) cannot be held by a QString without losing the bytes that open it.
FileReadResult ReadBoundedNativeFile(const std::string& nativePath, qint64 maxBytes);

// Who reads a failure's sentence: a window's box names the file and ends as a sentence does; a
// command line's error line names the path as it was typed, in lower case, as a program's does.
enum class SentenceFor { Window, CommandLine };

// The user's sentence for a failed read of the file at path, with the system's reason where it
// gave one; empty for a read that went well. Every layer that defines a failure says it through
// an overload of UserSentence, so windows and the command-line tool say it alike.
QString UserSentence(const QString& path, const FileReadResult& result,
                     SentenceFor reader = SentenceFor::Window);
