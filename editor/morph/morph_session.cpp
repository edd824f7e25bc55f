#include "editor/morph/morph_session.h"

#include "editor/edit_d50_doc.h"
#include "model/patch_blend.h"

#include <QString>

#include <algorithm>

namespace {

const QString kMorphStep = QStringLiteral("Morph");

} // namespace

MorphSession::MorphSession(CEditD50Doc& document) : m_document(document) {}

void MorphSession::Begin(const d50::PatchData& b, ParamGroupSet locks) {
    Keep();
    m_a = m_document.Bytes();
    m_b = b;
    m_locks = locks;
    m_percent = 0;
    m_active = true;
    m_edit.Restart();
}

void MorphSession::SetAmount(int percent) {
    if (!m_active) {
        return;
    }
    m_percent = std::clamp(percent, 0, kMaxPercent);
    Write(BlendPatches(m_a, m_b, m_percent / double(kMaxPercent), m_locks));
}

void MorphSession::SetLocks(ParamGroupSet locks) {
    m_locks = locks;
    SetAmount(m_percent);
}

void MorphSession::Keep() {
    m_active = false;
    m_edit.Restart();
}

void MorphSession::Cancel() {
    if (!m_active) {
        return;
    }
    Write(m_a);
    m_percent = 0;
    Keep();
}

void MorphSession::Write(const d50::PatchData& patch) {
    m_edit.Write([&](int key) { m_document.EditBytes(kMorphStep, 0, patch, key); });
}
