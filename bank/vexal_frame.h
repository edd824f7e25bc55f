#pragma once
// A bank window: menu 128, the bank list as its view, placed 10 pixels from the stored place
// while other windows exist.

#include "framework/document_frame.h"

struct BankServices;
class CVexalDoc;
class CVexalView;

class CVexalFrame : public DocumentFrame {
    Q_OBJECT

public:
    static constexpr int kGeometryStep = 10;

    CVexalFrame(const BankServices& services, CVexalDoc& document);

    CVexalView* BankView() const { return m_bankView; }

private:
    CVexalView* m_bankView;
};
