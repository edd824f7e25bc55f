#pragma once
// Making a bank of the D50 patches in a file of any layout: dumps recorded by other tools,
// single-patch dumps, MIDI files with the dumps inside. The new bank is titled after the file
// and has no path, so Save asks for a name and the file it came from is never overwritten.

#include "codec/d50_reader.h"
#include "codec/file_layout.h"

#include <QString>

#include <optional>

class Document;
class DocumentOpener;
class QWidget;

// The longest file read for D50 data: a long sequence with the sounds' dumps in it.
inline constexpr qint64 kLargestImportFile = qint64(64) << 20;

struct D50FileRead {
    // A bank or patch dump in the program's own file layout opens as that kind, on its path.
    dt1::FileLayout layout = dt1::FileLayout::Other;
    std::optional<d50::Contents> contents; // when the file holds a whole patch
    QString problem; // a sentence for the user when the file could not be read for want of memory
};

// What the reader finds in the file: no contents when it cannot be read or holds no whole patch.
// Never throws: a machine short of memory gets a problem to show, and every window stays.
D50FileRead ReadD50File(const QString& path);

// "<name> holds N D50 patches in another layout. Import them into a new bank?"
QString ImportQuestion(const QString& path, int patches);

// A new bank window with the patches of contents, titled after path; what was left out
// (damaged patches, a missing reverb part, patches without a free slot) is said in one message.
Document* ImportIntoNewBank(DocumentOpener& opener, QWidget* parent, const QString& path,
                            const d50::Contents& contents);
