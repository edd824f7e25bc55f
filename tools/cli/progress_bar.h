#pragma once
// A one-line progress bar for the 136 packets of a bank transfer, redrawn in place on a
// terminal's error stream, so that the results on stdout stay clean.

#include <ostream>

class ProgressBar {
public:
    ProgressBar(std::ostream& stream, int total);

    void Show(int done);
    // Ends the line, whatever was reached.
    void Finish();

private:
    std::ostream& m_stream;
    int m_total;
    bool m_shown = false;
};
