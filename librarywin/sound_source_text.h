#pragma once
// Where a sound lives as the Library window writes it: the file's name and the bank slot
// ("PN-D50-00.syx 14"), or the place among the patches a file sends to the temporary area
// ("Pads.syx #3"), or the file's name alone for a file of one patch.

#include <QString>

#include <optional>
#include <string>

QString SoundSourceText(const std::string& path, std::optional<int> slot,
                        std::optional<int> position);
