#include "tools/cli/progress_bar.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kWidth = 40;

} // namespace

ProgressBar::ProgressBar(std::ostream& stream, int total)
    : m_stream(stream), m_total(std::max(total, 1)) {}

void ProgressBar::Show(int done) {
    const int clamped = std::clamp(done, 0, m_total);
    const int filled = clamped * kWidth / m_total;
    m_stream << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kWidth - filled), '.') << "] " << clamped
             << '/' << m_total << std::flush;
    m_shown = true;
}

void ProgressBar::Finish() {
    if (m_shown) {
        m_stream << '\n' << std::flush;
    }
    m_shown = false;
}
