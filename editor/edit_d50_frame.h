#pragma once
// A patch window: menu 129, the parameter tree as its view, one status-bar pane for the path of
// the selected parameter, placed 15 pixels from the stored place while other windows exist.

#include "app/framework/document_frame.h"

struct PatchServices;
class CEditD50Doc;
class CEditD50View;

class CEditD50Frame : public DocumentFrame {
    Q_OBJECT

public:
    static constexpr int kGeometryStep = 15;

    CEditD50Frame(const PatchServices& services, CEditD50Doc& document);

    CEditD50View* PatchView() const { return m_patchView; }

private:
    CEditD50View* m_patchView;
};
