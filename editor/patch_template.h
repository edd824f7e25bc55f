#pragma once
// The patch document kind (resource 129): CEditD50Doc in a CEditD50Frame with a CEditD50View.

#include <cstdint>
#include <memory>

class Document;
class DocumentTemplate;
struct PatchServices;

std::unique_ptr<DocumentTemplate> MakePatchTemplate(const PatchServices& services);

// Puts 448 bytes into a document of the patch kind, as a bank slot opened in a patch window.
void SetPatchBytes(Document& patchDocument, const std::uint8_t* bytes);
