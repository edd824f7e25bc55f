#pragma once
// The patch document kind (resource 129): CEditD50Doc in a CEditD50Frame with a CEditD50View.

#include <memory>

class DocumentTemplate;
struct PatchServices;

std::unique_ptr<DocumentTemplate> MakePatchTemplate(const PatchServices& services);
