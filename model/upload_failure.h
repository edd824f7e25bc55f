#pragma once
// What a user is told when a handshake upload stops part way: the packet, why, and which
// patches reached the D50, as the instrument numbers them.

#include "codec/handshake_upload.h"

#include <string>

// "The upload stopped at packet 10 (address 02-12-00): the D50 reported a communication error
// (ERR). Patches 11-25 reached the D50; patches 26-88 and the reverb part did not."
std::string DescribeUploadStop(const d50::HandshakeUpload& upload);
